#ifndef LANGUAGE_COMPILELOGINFO_H
#define LANGUAGE_COMPILELOGINFO_H

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace LanugageV4 {

// Severity of a record; a logger drops records below its own level.
enum CompileLogLevel : int { LEVEL_DEBUG = 0, LEVEL_INFO = 1, LEVEL_WARNING = 2, LEVEL_ERROR = 3 };

// The stage that logged a record.
enum CompileModule : int {
    MODULE_GLOBAL = 0,
    MODULE_LANGUAGEDATA = 1,
    MODULE_PRECOMPILE = 2,
    MODULE_LEXER = 3,
    MODULE_PARSER = 4,
    MODULE_SENSECHECK = 5,
    MODULE_MIDFORM = 6,
    MODULE_OPTIMIZER = 7,
    MODULE_OUTFORGE = 8,
    MODULE_MAKEFILE = 9
};

class CCompileLogInfoPrivate;

// One log record. A coded record (code above 0) always shows the error-code
// table's text as its message; a free-text record has code 0, row and position -1.
class CCompileLogInfo {
public:
    CCompileLogInfo(CompileLogLevel level, const std::string& message, CompileModule module, int code, int rowNo,
                    int pos, const std::map<std::string, std::string>& keywords);
    virtual ~CCompileLogInfo();
    CCompileLogInfo(const CCompileLogInfo&) = delete;
    CCompileLogInfo& operator=(const CCompileLogInfo&) = delete;

    CompileLogLevel GetLevel() const;
    int GetCode() const;
    int GetRowNo() const;
    int GetPos() const;
    CompileModule GetModule() const;
    const std::map<std::string, std::string>& GetKeywords() const;
    // For a code above 0 this is the error-code table's text, not the given message.
    const std::string& GetMessageInfo() const;
    // "Module:row:pos: Level(code) key:value;... message"
    std::string ToString() const;

    // A record shows no more of one field than its ceiling and a cut mark, so a text
    // built for a record need not run much past this many bytes.
    static const std::size_t kShownAtMost;
    // The beginning of a text that a record shows as it shows the whole text: no
    // longer than kShownAtMost and the line breaks and character after it, as a
    // record leaves out the line breaks that end a message.
    static std::string_view ShownPart(std::string_view text);

private:
    CCompileLogInfoPrivate* d;
};

} // namespace LanugageV4

#endif
