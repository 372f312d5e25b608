#ifndef MAKEFILE_FUNCMAKEFILE_H
#define MAKEFILE_FUNCMAKEFILE_H

#include <cstdint>
#include <string>
#include <vector>

#include "makefile/PackContext.h"

namespace LanugageV4 {

class CLanguageData;
class CFunction;
class CValueDesObject;

// Where one function's entry lies in the function table.
struct FuncIndex {
    int32_t offset = 0;
    int32_t length = 0;
};

// Packs the four function tables of a YLC file: the signatures (table 2), where each
// signature starts (table 3), the keys (table 9) and the parameter value descriptions
// (table 11), functions in ascending id order.
class CFuncMakeFile {
public:
    explicit CFuncMakeFile(CLanguageData* data);
    ~CFuncMakeFile();

    // The per-function budget of the index table.
    unsigned int GetMsgpackBufferMaxSize();

    // One function-table entry: the return type code and the array of parameter codes.
    msgpack_blob* MsgpackPack(CFunction* fn);
    // Appends every entry to bytes and one FuncIndex per entry to index; false after its packing error.
    bool GetTable(std::vector<unsigned char>& bytes, std::vector<FuncIndex>& index);
    // Each result belongs to the caller; null after the table's packing error.
    msgpack_blob* GetIndexTable(std::vector<FuncIndex>& index);
    msgpack_blob* GetConfigTable();
    msgpack_blob* GetFuncDesTable();

    // The text a parameter's value description is packed as; empty for none (packed
    // as nil). An alias list keeps every value, in item order.
    static std::string ParamDescriptionText(CValueDesObject* des);

private:
    CLanguageData* data_;
};

} // namespace LanugageV4

#endif
