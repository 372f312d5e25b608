#ifndef QXCOMPILER_MODEL_LOGICINFO_H
#define QXCOMPILER_MODEL_LOGICINFO_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace QuixaLanugage {

// How a statement is written.
enum LogicInfoType : int { LOGIC_BASIC = 0, LOGIC_GLOSSARY = 1 };

// One statement of the user text; only its kind and its rule-language text change
// once it is made.
class CLogicInfo {
public:
    // Takes the text, which a caller moves in when it is made for the statement.
    CLogicInfo(int srcRow, std::string logic, const std::string& condition, const std::string& result,
               LogicInfoType type);
    // A statement the pipeline wrote: its text is its rule-language text, and it
    // has no cells.
    CLogicInfo(int srcRow, std::string&& text, LogicInfoType type);
    // A statement compiled as written takes over the texts of the one read.
    CLogicInfo(CLogicInfo&& other) noexcept;
    ~CLogicInfo();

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
    // What few statements hold: a cell that does not stand in the statement's text,
    // a rule-language text that is not the statement's own.
    struct Apart;
    // A stretch of the statement's text, or of the cells kept apart.
    struct Cell {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
    };
    Apart& ApartOf();
    Cell Place(const std::string& text, size_t at, bool& apartFlag);
    std::string_view Of(const Cell& cell, bool apartFlag) const;

    std::string logic;
    std::unique_ptr<Apart> apart;
    int srcRow;
    LogicInfoType type;
    Cell condition;
    Cell result;
    bool basicIsLogic;
};

} // namespace QuixaLanugage

#endif
