#ifndef MAKEFILE_VARIABLEMAKEFILE_H
#define MAKEFILE_VARIABLEMAKEFILE_H

#include <string>

#include "makefile/PackContext.h"

namespace LanugageV4 {

class CLanguageData;
class CValueDesObject;

// Packs the three variable tables of a YLC file: the data types (table 0), the keys
// (table 8) and the value descriptions (table 10), variables in ascending id order.
class CVariableMakeFile {
public:
    explicit CVariableMakeFile(CLanguageData* data);
    ~CVariableMakeFile();

    // The fixed part of every table's buffer.
    unsigned int GetMsgpackBufferMaxSize();

    // Each result belongs to the caller; null after the table's packing error.
    msgpack_blob* GetTable();
    msgpack_blob* GetConfigTable();
    msgpack_blob* GetVariableDesTable();

    // The text a variable's value description is packed as; empty for none. An alias
    // list keeps only its distinct values, in ascending byte order.
    static std::string DescriptionText(CValueDesObject* des);

private:
    CLanguageData* data_;
};

} // namespace LanugageV4

#endif
