#include "makefile/MakeFile.h"

#include <exception>

#include "makefile/MakeFilePrivate.h"

namespace LanugageV4 {

CLanguageMakeFile::CLanguageMakeFile(CLanguageData* data) : d(new CLanguageMakeFilePrivate(data)) {}

CLanguageMakeFile::~CLanguageMakeFile()
{
    delete d;
}

bool CLanguageMakeFile::MakeFile(std::vector<CSyntaxTreeNode*>& trees, std::map<Y_FILE_TYPE, _YFile>& out)
{
    try {
        return d->MakeFile(trees, out);
    } catch (const std::exception&) {
        // Only exhausted memory gets here; the caller sees a failed packing with its
        // record, not a throw. The record itself may fail to allocate: then it is lost.
        try {
            d->LogOutOfMemory();
        } catch (const std::exception&) {
        }
        return false;
    }
}

} // namespace LanugageV4
