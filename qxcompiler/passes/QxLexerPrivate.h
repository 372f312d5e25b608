#ifndef QXCOMPILER_PASSES_QXLEXERPRIVATE_H
#define QXCOMPILER_PASSES_QXLEXERPRIVATE_H

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "qxcompiler/passes/QxLexer.h"
#include "qxcompiler/passes/QxOperatorWords.h"

namespace QuixaLanugage {

class GlossaryDefineData;

// The scan of one statement: every character is taken by the first cut rule that
// fits it, and the quoted strings are joined once the whole text is cut.
class QxLexer::QxLexerPrivate {
public:
    explicit QxLexerPrivate(QXLanguageData* data);
    QxLexerPrivate(const QxLexerPrivate&) = delete;
    QxLexerPrivate& operator=(const QxLexerPrivate&) = delete;
    virtual ~QxLexerPrivate();

    bool Analyze(int logicNo, CLogicInfo* logic, std::vector<std::vector<CToken*>>& tokenLists,
                 std::vector<std::vector<CToken*>>& blankLists);
    bool Analyze(int logicNo, CLogicInfo* logic, const Joints& joints, std::vector<std::vector<CToken*>>& tokenLists,
                 std::vector<std::vector<CToken*>>& blankLists);
    void Analyze(const std::string& text, int logicNo, int srcRow, int row, const Joints& joints,
                 std::vector<CToken*>& tokens, std::vector<CToken*>& blanks);
    bool GetOperator(const std::string& text) const;
    bool IsStringOutterQuotes(std::vector<CToken*>& tokens, int index) const;
    void StringCombine(std::vector<CToken*>& tokens);
    void CombinTokens(std::vector<CToken*>& tokens, std::map<int, int>& ranges);
    void RemoveEmpty(std::vector<CToken*>& tokens, std::vector<CToken*>& blanks);
    void EndAnalyze(std::vector<CToken*>& tokens, std::vector<CToken*>& blanks);

    // The operator definitions (category 0), by ascending level.
    std::vector<GlossaryDefineData*> operators;
    QXLanguageData* data;

private:
    struct Scan;
    // What the cut rules ask of a character alone, whatever stands around it.
    struct CharacterFacts {
        bool quote;
        bool structural;
        bool beginsOperatorWord;
        bool operatorName;
        bool operatorMatch; // an operator name that its rule's pattern is
        bool blank;
    };
    using CutRule = bool (QxLexerPrivate::*)(Scan& scan) const;
    static const CutRule CutRules[];

    bool CutQuotedText(Scan& scan) const;
    bool CutStructural(Scan& scan) const;
    bool CutOperator(Scan& scan) const;
    bool CutBlank(Scan& scan) const;
    bool CollectWordCharacter(Scan& scan) const;
    // The facts of the character at the scan's place, found once for each character
    // a lexer meets: a statement says the same few characters again and again. Valid
    // until the next call.
    const CharacterFacts& FactsOf(const Scan& scan);

    QxOperatorWords words;
    QxOperatorWords::Reader::Room readRoom;
    std::unordered_set<std::string> names;
    std::unordered_set<std::string> matchTexts;
    std::unordered_map<wchar_t, CharacterFacts> facts;
    CharacterFacts unkept{}; // the facts of the character at hand when they are not kept
};

} // namespace QuixaLanugage

#endif
