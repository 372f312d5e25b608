#ifndef QXCOMPILER_PASSES_QXNOTATION_H
#define QXCOMPILER_PASSES_QXNOTATION_H

#include <string>
#include <unordered_set>
#include <vector>

#include "qxcompiler/model/SyntaxTreeNode.h"

namespace QuixaLanugage {

class CToken;
class QXLanguageData;

// Which notation the words of a statement are written in. A word of the rule
// language holds one of its operators outside its quote pairs, is a literal of it
// (what its compiler reads as a value: a number, a quoted text, true, false or null)
// or calls a function of the home: the function's name directly before "(", in the
// word itself or as the glossary's bracket word behind it. Any other word is a
// glossary phrase, or one of the glossary's operator words. A compile and a token
// list read a statement alike.
class QxNotation {
public:
    // How a statement is read.
    enum Reading {
        // Every word a phrase: the glossary converts them.
        READ_AS_PHRASES,
        // A 条件 cell in the rule language beside a 结果 cell of phrases: the cell
        // stands as written, and the phrases are converted.
        READ_CONDITION_AS_WRITTEN,
        // An action of the rule language in the 结果 cell, or a statement without
        // two cells that holds a word of it: compiled as written, as a whole.
        READ_AS_RULE_LANGUAGE
    };

    // A statement read as the rule language that its compiler refused: the first cell,
    // 条件 before 结果, that reads as glossary phrases, and the word of the 结果 cell
    // that made the statement one of the rule language (empty where none did).
    struct Mixing {
        std::string cell; // empty where no cell reads so
        CutType side = CUT_UNSET;
        std::string ruleLanguage;
    };

    explicit QxNotation(QXLanguageData* data);

    // The statement's tokens as its lexer cut them.
    Reading ReadingOf(const std::vector<CToken*>& tokens) const;
    // A cell reads as phrases when, cut at the glossary's operator words and at
    // brackets (and the 条件 cell at a "?" too), it holds phrases and nothing else,
    // no word of the rule language among them, and each phrase converts with the
    // glossary's rules without an error. The script converts each phrase of a cell
    // once, and a cell that is no list of phrases is not converted at all.
    Mixing MixingOf(const std::vector<CToken*>& tokens) const;

private:
    bool IsRuleLanguageWord(const std::vector<CToken*>& tokens, size_t at) const;
    // The first word of the 结果 cell (the tokens behind the "@" that joins the cells)
    // in the rule language; null where there is none.
    const CToken* RuleLanguageOfResult(const std::vector<CToken*>& tokens) const;
    // The phrases of a cell, new tokens at their places in the statement; false
    // where the cell holds anything but phrases.
    bool Phrases(const std::vector<CToken*>& tokens, size_t begin, size_t end, bool condition,
                 std::vector<CToken*>& phrases) const;

    QXLanguageData* data;
    std::unordered_set<std::string> functions;
};

} // namespace QuixaLanugage

#endif
