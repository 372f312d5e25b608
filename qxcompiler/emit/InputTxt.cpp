#include "qxcompiler/emit/InputTxt.h"

namespace QuixaLanugage {

InputTxt::InputTxt(std::string name, std::vector<int>& noVec)
    : name(std::move(name)),
      noVec(noVec),
      covered(noVec.begin(), noVec.end())
{
}

InputTxt::~InputTxt()
{
    clear();
}

void InputTxt::setTable(std::string line)
{
    line += '\n';
    tableList.push_back(std::move(line));
}

std::string& InputTxt::getFile()
{
    fileText.clear();
    for (const std::string& line : tableList)
        fileText += line;
    return fileText;
}

int InputTxt::getRow()
{
    return static_cast<int>(tableList.size());
}

std::string& InputTxt::GetName()
{
    return name;
}

std::vector<int> InputTxt::getNoVec()
{
    return noVec;
}

void InputTxt::setNoVec(int no)
{
    if (covered.insert(no).second)
        noVec.push_back(no);
}

void InputTxt::clear()
{
    fileText.clear();
    tableList.clear();
    noVec.clear();
    covered.clear();
}

} // namespace QuixaLanugage
