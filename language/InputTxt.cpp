#include "language/InputTxt.h"

#include <vector>

namespace LanugageV4 {

class CInputTxtPrivate {
public:
    explicit CInputTxtPrivate(std::string name) : name(std::move(name)) {}

    std::string name;
    std::string text;
    std::vector<std::string> tables;
};

CInputTxt::CInputTxt(std::string name) : d(new CInputTxtPrivate(std::move(name))) {}

CInputTxt::~CInputTxt()
{
    delete d;
}

void CInputTxt::setTable(std::string line)
{
    line += "\n";
    d->tables.push_back(std::move(line));
}

// The text is assembled anew from the stored lines, so asking twice gives the
// same text rather than the lines twice.
std::string CInputTxt::getFile()
{
    d->text.clear();
    for (const std::string& line : d->tables)
        d->text += line;
    return d->text;
}

void CInputTxt::clear()
{
    d->text.clear();
    d->tables.clear();
}

} // namespace LanugageV4
