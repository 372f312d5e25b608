/*
 * Keeps a table's lines with their byte and row counts and the statement numbers the table covers.
 * setTable adds lines, MoveLinesTo drains them into one text, and clear resets all of it.
 */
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
    bytes += line.size();
    tableList.push_back(std::move(line));
    ++rows;
}

void InputTxt::MoveLinesTo(std::string& text)
{
    text.reserve(text.size() + bytes);
    for (std::string& line : tableList) {
        text += line;
        // Swapping with an empty string frees each line's memory now rather than at the clear
        // below.
        std::string().swap(line);
    }
    tableList.clear();
    // rows is kept, so getRow still counts the lines already moved out.
    bytes = 0;
}

int InputTxt::getRow()
{
    return rows;
}

size_t InputTxt::getBytes() const
{
    return bytes;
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
    // With noVec {3, 5}, adding 5 changes nothing and adding 7 gives {3, 5, 7}.
    if (covered.insert(no).second)
        noVec.push_back(no);
}

void InputTxt::clear()
{
    tableList.clear();
    rows = 0;
    bytes = 0;
    noVec.clear();
    covered.clear();
}

} // namespace QuixaLanugage
