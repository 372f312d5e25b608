#ifndef QXCOMPILER_MODEL_LOGICINFO_H
#define QXCOMPILER_MODEL_LOGICINFO_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace QuixaLanugage {

// How a statement is written.
enum LogicInfoType : int { LOGIC_BASIC = 0, LOGIC_GLOSSARY = 1 };

// One statement of the user text; only its kind and its rule-language text change
// once it is made.
class CLogicInfo {
public:
    CLogicInfo(int srcRow, const std::string& logic, const std::string& condition, const std::string& result,
               LogicInfoType type);
    // A statement the pipeline wrote: its text is its rule-language text, and it
    // has no cells.
    CLogicInfo(int srcRow, std::string&& text, LogicInfoType type);
    // A statement compiled as written takes over the texts of the one read.
    CLogicInfo(CLogicInfo&& other) = default;

    // The statement's line in the user text; -1 for one composed from four parts.
    int GetSrcRow() const;
    const std::string& GetLogic() const;
    // The statement's two cells, as long as it lives.
    std::string_view GetConditionLogic() const;
    std::string_view GetResultLogic() const;
    LogicInfoType GetLogicType() const;
    void SetLogicType(LogicInfoType type);
    // The statement in rule-language text; empty until the pipeline writes it.
    const std::string& GetBasicLogic() const;
    void SetBasicLogic(const std::string& text);

private:
    // A cell is a stretch of the statement's text where it stands there, as the
    // cells of a user file's statement do; else a stretch of the cells kept apart.
    struct Cell {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
        bool inText = true;
    };
    Cell Place(const std::string& text, size_t at);
    std::string_view Of(const Cell& cell) const;

    int srcRow;
    std::string logic;
    std::string cellsApart;
    Cell condition;
    Cell result;
    LogicInfoType type;
    // The rule-language text, kept apart only where it is not the statement's own.
    std::string basicLogic;
    bool basicIsLogic;
};

} // namespace QuixaLanugage

#endif
