#ifndef QXCOMPILER_MODEL_LOGICINFO_H
#define QXCOMPILER_MODEL_LOGICINFO_H

#include <string>

namespace QuixaLanugage {

// How a statement is written.
enum LogicInfoType : int { LOGIC_BASIC = 0, LOGIC_GLOSSARY = 1 };

// One statement of the user text; only its kind and its rule-language text change
// once it is made.
class CLogicInfo {
public:
    CLogicInfo(int srcRow, const std::string& logic, const std::string& condition, const std::string& result,
               LogicInfoType type);

    // The statement's line in the user text; -1 for one composed from four parts.
    int GetSrcRow() const;
    const std::string& GetLogic() const;
    const std::string& GetConditionLogic() const;
    const std::string& GetResultLogic() const;
    LogicInfoType GetLogicType() const;
    void SetLogicType(LogicInfoType type);
    // The statement in rule-language text; empty until the pipeline writes it.
    const std::string& GetBasicLogic() const;
    void SetBasicLogic(const std::string& text);

private:
    int srcRow;
    std::string logic;
    std::string condition;
    std::string result;
    LogicInfoType type;
    std::string basicLogic;
};

} // namespace QuixaLanugage

#endif
