#ifndef QXCOMPILER_PASSES_QXNOTATION_H
#define QXCOMPILER_PASSES_QXNOTATION_H

#include <string>
#include <unordered_set>
#include <vector>

namespace QuixaLanugage {

class CLogicInfo;
class CToken;
class QXLanguageData;

// Which notation the words of a statement are written in. A word of the rule
// language holds one of its operators, is a literal of it (a number, a quoted text,
// true, false or null) or calls a function of the home: the function's name
// directly before "(", in the word itself or as the glossary's bracket word behind
// it. Any other word is a glossary phrase, or one of the glossary's operator words.
class QxNotation {
public:
    explicit QxNotation(QXLanguageData* data);

    bool IsRuleLanguageWord(const std::vector<CToken*>& tokens, size_t at) const;
    // Whether the 结果 cell (the tokens behind the "@" that joins the cells) holds a
    // word of the rule language: an action of the rule language makes the statement
    // one of the rule language as a whole.
    bool ResultHoldsRuleLanguage(const std::vector<CToken*>& tokens) const;
    // The first cell of a statement, 条件 before 结果, that reads as glossary phrases;
    // empty where neither does. A cell reads so when, cut at the glossary's operator
    // words and at brackets (and the 条件 cell at a "?" too), it holds phrases and
    // nothing else, no word of the rule language among them, and each phrase
    // converts with the glossary's rules without an error. The script converts each
    // phrase of a cell once, and a cell that is no list of phrases is not converted
    // at all.
    std::string CellOfPhrases(CLogicInfo& statement, int logicNo) const;

private:
    // The phrases of a cell, new tokens at their places in the statement; false
    // where the cell holds anything but phrases.
    bool Phrases(const std::vector<CToken*>& tokens, size_t begin, size_t end, bool condition,
                 std::vector<CToken*>& phrases) const;

    QXLanguageData* data;
    std::unordered_set<std::string> functions;
};

} // namespace QuixaLanugage

#endif
