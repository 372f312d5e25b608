#ifndef MAKEFILE_MAKEFILE_H
#define MAKEFILE_MAKEFILE_H

#include <map>
#include <vector>

#include "makefile/YFile.h"

namespace LanugageV4 {

class CLanguageData;
class CSyntaxTreeNode;
class CLanguageMakeFilePrivate;

// The YLC packer of one compile: packs the checked statement trees and the loaded
// tables into a YLC file and hands it out beside the JSON list of variables and
// functions.
class CLanguageMakeFile {
public:
    explicit CLanguageMakeFile(CLanguageData* data);
    virtual ~CLanguageMakeFile();
    CLanguageMakeFile(const CLanguageMakeFile&) = delete;
    CLanguageMakeFile& operator=(const CLanguageMakeFile&) = delete;

    // Inserts key 0 (the YLC bytes) and key 1 (the JSON text with its zero byte), both
    // calloc'ed for the caller to free; false with nothing inserted on failure. The
    // trees are only read.
    bool MakeFile(std::vector<CSyntaxTreeNode*>& trees, std::map<Y_FILE_TYPE, _YFile>& out);

private:
    CLanguageMakeFilePrivate* d;
};

} // namespace LanugageV4

#endif
