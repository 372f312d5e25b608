#include "qxcompiler/model/LogicInfo.h"

#include <algorithm>
#include <utility>

namespace QuixaLanugage {

CLogicInfo::CLogicInfo(int srcRow, const std::string& logic, const std::string& condition, const std::string& result,
                       LogicInfoType type)
    : srcRow(srcRow),
      logic(logic),
      condition(Place(condition, 0)),
      result(Place(result, logic.size() - std::min(result.size(), logic.size()))),
      type(type),
      basicIsLogic(false)
{
}

CLogicInfo::CLogicInfo(int srcRow, std::string&& text, LogicInfoType type)
    : srcRow(srcRow),
      logic(std::move(text)),
      type(type),
      basicIsLogic(true)
{
}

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
    return Of(condition);
}

std::string_view CLogicInfo::GetResultLogic() const
{
    return Of(result);
}

// A statement of the user file is read whole, within the input ceiling, so that
// its places fit the cell's numbers.
CLogicInfo::Cell CLogicInfo::Place(const std::string& text, size_t at)
{
    Cell cell;
    cell.size = static_cast<std::uint32_t>(text.size());
    if (logic.compare(at, text.size(), text) == 0) {
        cell.at = static_cast<std::uint32_t>(at);
        return cell;
    }
    cell.inText = false;
    cell.at = static_cast<std::uint32_t>(cellsApart.size());
    cellsApart += text;
    return cell;
}

std::string_view CLogicInfo::Of(const Cell& cell) const
{
    return std::string_view(cell.inText ? logic : cellsApart).substr(cell.at, cell.size);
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
    return basicIsLogic ? logic : basicLogic;
}

void CLogicInfo::SetBasicLogic(const std::string& text)
{
    basicIsLogic = text == logic;
    basicLogic = basicIsLogic ? std::string() : text;
}

} // namespace QuixaLanugage
