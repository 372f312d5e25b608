#include "qxcompiler/model/LogicInfo.h"

namespace QuixaLanugage {

CLogicInfo::CLogicInfo(int srcRow, const std::string& logic, const std::string& condition, const std::string& result,
                       LogicInfoType type)
    : srcRow(srcRow),
      logic(logic),
      condition(condition),
      result(result),
      type(type)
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
    return basicLogic;
}

void CLogicInfo::SetBasicLogic(const std::string& text)
{
    basicLogic = text;
}

} // namespace QuixaLanugage
