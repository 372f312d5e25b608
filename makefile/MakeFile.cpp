#include "MakeFile.h"

#include <exception>

#include "MakeFilePrivate.h"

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
        // Only exhausted memory gets here; the caller sees a failed packing, not a throw.
        return false;
    }
}

}  // namespace LanugageV4
