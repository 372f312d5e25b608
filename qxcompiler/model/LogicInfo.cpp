#include "qxcompiler/model/LogicInfo.h"

#include <algorithm>
#include <utility>

namespace QuixaLanugage {

CLogicInfo::CLogicInfo(int srcRow, const std::string& logic, const std::string& condition, const std::string& result,
                       LogicInfoType type)
    : srcRow(srcRow),
      logic(logic),
      condition(Place(logic, condition, 0)),
      result(Place(logic, result, logic.size() - std::min(result.size(), logic.size()))),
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

CLogicInfo::Cell CLogicInfo::Place(const std::string& logic, const std::string& text, size_t at)
{
    Cell cell;
    if (logic.compare(at, text.size(), text) == 0) {
        cell.at = at;
        cell.size = text.size();
    } else {
        cell.inText = false;
        cell.apart = text;
    }
    return cell;
}

std::string_view CLogicInfo::Of(const Cell& cell) const
{
    return cell.inText ? std::string_view(logic).substr(cell.at, cell.size) : std::string_view(cell.apart);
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
