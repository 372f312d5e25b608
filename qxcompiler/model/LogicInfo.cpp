#include "qxcompiler/model/LogicInfo.h"

#include <utility>

namespace QuixaLanugage {

CLogicInfo::CLogicInfo(int srcRow, const std::string& logic, const std::string& condition, const std::string& result,
                       LogicInfoType type)
    : srcRow(srcRow),
      logic(logic),
      condition(condition),
      result(result),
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

const std::string& CLogicInfo::GetConditionLogic() const
{
    return condition;
}

const std::string& CLogicInfo::GetResultLogic() const
{
    return result;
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
