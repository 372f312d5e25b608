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
    ++rows;
}

void InputTxt::MoveLinesTo(std::string& text)
{
    size_t size = text.size();
    for (const std::string& line : tableList)
        size += line.size();
    text.reserve(size);
    for (std::string& line : tableList) {
        text += line;
        std::string().swap(line);
    }
    tableList.clear();
}

int InputTxt::getRow()
{
    return rows;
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
    tableList.clear();
    rows = 0;
    noVec.clear();
    covered.clear();
}

} // namespace QuixaLanugage
