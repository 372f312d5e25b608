/*
 * Keeps a statement's text and finds its condition and result cells inside it. A cell found at its
 * expected place is stored as an offset and length into that text. Only a cell that is not found
 * there is copied into a side block, made on first need, which also holds a rule-language text
 * that differs from the statement's own.
 */
#include "qxcompiler/model/LogicInfo.h"

#include <algorithm>
#include <utility>

#include "language/StringUtil.h"

namespace QuixaLanugage {

struct CLogicInfo::Apart {
    std::string cells;
    bool conditionApart = false;
    bool resultApart = false;
    std::string basicLogic;
};

CLogicInfo::CLogicInfo(int srcRow, std::string logic, const std::string& condition, const std::string& result,
                       LogicInfoType type)
    : logic(std::move(logic)),
      srcRow(srcRow),
      type(type),
      basicIsLogic(false)
{
    // These stay local until Place has run, since only a mismatched cell creates the side block
    // that keeps the flags.
    bool conditionApart = false;
    bool resultApart = false;
    this->condition = Place(condition, 0, conditionApart);
    const size_t size = this->logic.size();
    // The result is looked for at the end: for logic "IF a@b" and result "b" it is compared at 6 -
    // 1 = 5. A result longer than the text is compared at 0.
    this->result = Place(result, size - std::min(result.size(), size), resultApart);
    if (apart) {
        apart->conditionApart = conditionApart;
        apart->resultApart = resultApart;
    }
}

CLogicInfo::CLogicInfo(int srcRow, std::string&& text, LogicInfoType type)
    : logic(std::move(text)),
      srcRow(srcRow),
      type(type),
      basicIsLogic(true)
{
}

CLogicInfo::CLogicInfo(CLogicInfo&& other) noexcept = default;

CLogicInfo::~CLogicInfo() = default;

int CLogicInfo::GetSrcRow() const
{
    return srcRow;
}

const std::string& CLogicInfo::GetLogic() const
{
    return logic;
}

std::string_view CLogicInfo::GetConditionLogic() const
{
    return Of(condition, apart && apart->conditionApart);
}

std::string_view CLogicInfo::GetResultLogic() const
{
    return Of(result, apart && apart->resultApart);
}

CLogicInfo::Apart& CLogicInfo::ApartOf()
{
    if (!apart)
        apart = std::make_unique<Apart>();
    return *apart;
}

// A statement of the user file is read whole, within the input ceiling, so that
// its places fit the cell's numbers.
CLogicInfo::Cell CLogicInfo::Place(const std::string& text, size_t at, bool& apartFlag)
{
    Cell cell;
    cell.size = static_cast<std::uint32_t>(text.size());
    if (logic.compare(at, text.size(), text) == 0) {
        cell.at = static_cast<std::uint32_t>(at);
        return cell;
    }
    std::string& cells = ApartOf().cells;
    apartFlag = true;
    // Offsets, not views, are kept, so later growth of cells does not spoil earlier cells.
    cell.at = static_cast<std::uint32_t>(cells.size());
    cells += text;
    return cell;
}

std::string_view CLogicInfo::Of(const Cell& cell, bool apartFlag) const
{
    return std::string_view(apartFlag ? apart->cells : logic).substr(cell.at, cell.size);
}

LogicInfoType CLogicInfo::GetLogicType() const
{
    return type;
}

void CLogicInfo::SetLogicType(LogicInfoType logicType)
{
    type = logicType;
}

const std::string& CLogicInfo::GetBasicLogic() const
{
    if (basicIsLogic)
        return logic;
    return apart ? apart->basicLogic : LanugageV4::CStringUtil::Empty();
}

void CLogicInfo::SetBasicLogic(const std::string& text)
{
    // An equal text is kept by the flag alone. The side block is made only for a differing
    // non-empty text, and an existing one is overwritten so no stale text is returned.
    basicIsLogic = text == logic;
    const std::string& kept = basicIsLogic ? LanugageV4::CStringUtil::Empty() : text;
    if (apart || !kept.empty())
        ApartOf().basicLogic = kept;
}

} // namespace QuixaLanugage
