/*
 * MidForm returns true without reading the trees; the private part holds only the data object
 * pointer that the stage is built with.
 */
#include "passes/midform/MidForm.h"

namespace LanugageV4 {

class CMidForm::CMidFormPrivate {
public:
    explicit CMidFormPrivate(CLanguageData* data) : data(data) {}
    virtual ~CMidFormPrivate() = default;

    CLanguageData* data;
};

CMidForm::CMidForm(CLanguageData* data) : d(new CMidFormPrivate(data)) {}

CMidForm::~CMidForm()
{
    delete d;
}

bool CMidForm::MidForm(std::vector<CSyntaxTreeNode*>& /*trees*/)
{
    return true;
}

} // namespace LanugageV4
