#include "qxcompiler/passes/QxLexerPrivate.h"

#include <string_view>
#include <utility>

#include "qxcompiler/data/GlossaryInfoField.h"
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/model/Token.h"
#include "qxcompiler/text/ErrorCode.h"
#include "qxcompiler/text/QxConstants.h"
#include "qxcompiler/text/StringUtil.h"

namespace QuixaLanugage {

namespace {

// The room a word's token may hold beyond its text; a long word gives back the rest.
constexpr size_t kWordSlack = 4096;
// The characters whose facts a lexer keeps: a home's texts use a few hundred.
constexpr size_t kCharactersKept = 4096;

} // namespace

// A statement of the user file is its 条件 cell, the "@" that joins the cells (blanks
// around it) and its 结果 cell; the place of that "@" in characters. None for a
// statement that does not begin so, as a token list's, whose parts run together.
QxLexer::Joints QxLexer::CellJoints(const CLogicInfo& logic)
{
    Joints joints;
    const std::string& text = logic.GetLogic();
    const std::string_view condition = logic.GetConditionLogic();
    if (condition.empty() || text.compare(0, condition.size(), condition) != 0)
        return joints;
    size_t at = condition.size();
    while (at < text.size() && CStringUtil::IsBlank(text.substr(at, 1)))
        ++at;
    if (text.compare(at, sizeof(OperatorDefine::At) - 1, OperatorDefine::At) == 0)
        joints.join = static_cast<int>(CStringUtil::CountCharacters(std::string_view(text).substr(0, at)));
    return joints;
}

// One statement being cut: the text read so far, the place of the scan, the word
// being collected and the tokens made so far.
struct QxLexer::QxLexerPrivate::Scan {
    Scan(const std::string& text, const QxOperatorWords& words, QxOperatorWords::Reader::Room& room, int logicNo,
         int srcRow, int row, const QxLexer::Joints& joints, std::vector<CToken*>& tokens)
        : reader(words, text, room),
          logicNo(logicNo),
          srcRow(srcRow),
          row(row),
          joints(joints),
          tokens(tokens)
    {
    }

    QxOperatorWords::Reader reader;
    int logicNo;
    int srcRow;
    int row;
    QxLexer::Joints joints;
    std::vector<CToken*>& tokens;
    size_t at = 0;
    std::string character; // the character at `at`, as narrow text
    const CharacterFacts* facts = nullptr; // and what the cut rules ask of it
    bool escaped = false;  // whether a backslash stands right before it
    std::string word;
    size_t wordStart = 0;

    CToken* Append(std::string text, size_t pos, TokenTypeE type, GlossaryClass cls)
    {
        CToken* token = new CToken(std::move(text), static_cast<int>(pos), srcRow, row, type, cls);
        token->SetLogicNo(logicNo);
        tokens.push_back(token);
        return token;
    }

    void Advance(size_t count)
    {
        escaped = reader.Narrow(count - 1) == "\\";
        reader.Advance(count);
        at = reader.Place();
    }

    bool IsJoint(size_t place) const
    {
        return static_cast<int>(place) == joints.split || static_cast<int>(place) == joints.join;
    }

    // How many characters past the place the quote that closes the one there stands;
    // 0 where none does before the part of the statement ends. The text is read as the
    // reader reads it, without the reader holding what it passes: a quote that none
    // closes costs no more than its part's length.
    size_t ClosingQuote() const
    {
        const std::string& text = reader.Text();
        size_t byte = reader.Byte();
        CStringUtil::DecodeUtf8Character(text, byte);
        for (size_t ahead = 1; byte < text.size() && !IsJoint(at + ahead); ++ahead) {
            const size_t start = byte;
            CStringUtil::DecodeUtf8Character(text, byte);
            if (CStringUtil::IsQuoteMark(text, start))
                return ahead;
        }
        return 0;
    }

    // A word ended by a structural character or an operator is a word (type 0),
    // one ended by a blank or by the end of the text a mark (type 2). Its token
    // holds a copy of its size, and the room the word grew in serves the next one;
    // a word may be as long as its statement: its token takes that one over, no
    // larger than it is.
    void CloseWord(TokenTypeE type)
    {
        if (word.empty())
            return;
        if (word.size() <= kWordSlack) {
            Append(word, wordStart, type, GLOSSARY_NONE);
            word.clear();
            return;
        }
        if (word.capacity() - word.size() > kWordSlack)
            word.shrink_to_fit();
        Append(std::exchange(word, std::string()), wordStart, type, GLOSSARY_NONE);
    }
};

const QxLexer::QxLexerPrivate::CutRule QxLexer::QxLexerPrivate::CutRules[] = {
    &QxLexerPrivate::CutQuotedText, &QxLexerPrivate::CutStructural, &QxLexerPrivate::CutOperator,
    &QxLexerPrivate::CutBlank, &QxLexerPrivate::CollectWordCharacter};

QxLexer::QxLexerPrivate::QxLexerPrivate(QXLanguageData* data) : data(data)
{
    for (const auto& [level, define] : data->GetSystemDefine()->glossaryInfo->defineByLevel) {
        if (!define->IsOperatorWord())
            continue;
        operators.push_back(define);
        names.insert(define->name);
        matchTexts.insert(define->logicRegularMatch);
        words.Add(define->name);
    }
}

QxLexer::QxLexerPrivate::~QxLexerPrivate() = default;

bool QxLexer::QxLexerPrivate::Analyze(int logicNo, CLogicInfo* logic, std::vector<std::vector<CToken*>>& tokenLists,
                                      std::vector<std::vector<CToken*>>& blankLists)
{
    return Analyze(logicNo, logic, logic ? CellJoints(*logic) : Joints(), tokenLists, blankLists);
}

bool QxLexer::QxLexerPrivate::Analyze(int logicNo, CLogicInfo* logic, const Joints& joints,
                                      std::vector<std::vector<CToken*>>& tokenLists,
                                      std::vector<std::vector<CToken*>>& blankLists)
{
    std::vector<CToken*> tokens;
    std::vector<CToken*> blanks;
    if (logic)
        Analyze(logic->GetLogic(), logicNo, logic->GetSrcRow(), logic->GetSrcRow(), joints, tokens, blanks);
    tokenLists.push_back(std::move(tokens));
    blankLists.push_back(std::move(blanks));
    return !data->HasErr();
}

void QxLexer::QxLexerPrivate::Analyze(const std::string& text, int logicNo, int srcRow, int row, const Joints& joints,
                                      std::vector<CToken*>& tokens, std::vector<CToken*>& blanks)
{
    Scan scan(text, words, readRoom, logicNo, srcRow, row, joints, tokens);
    while (scan.reader.Has(0)) {
        scan.character.assign(scan.reader.Narrow(0));
        scan.facts = &FactsOf(scan);
        for (CutRule rule : CutRules)
            if ((this->*rule)(scan))
                break;
    }
    EndAnalyze(tokens, blanks);
}

// Past the characters kept, a text of ever new characters has each one's facts found
// where it stands, and costs no table as large as the characters it could use.
const QxLexer::QxLexerPrivate::CharacterFacts& QxLexer::QxLexerPrivate::FactsOf(const Scan& scan)
{
    const wchar_t wide = scan.reader.Wide(0);
    const auto found = facts.find(wide);
    if (found != facts.end())
        return found->second;
    const std::string& character = scan.character;
    unkept = CharacterFacts{character == OperatorDefine::Quotes, CToken::IsStructural(character),
                            words.Begins(wide), GetOperator(character), matchTexts.count(character) > 0,
                            CStringUtil::IsBlank(character)};
    if (facts.size() < kCharactersKept)
        facts.emplace(wide, unkept);
    return unkept;
}

// A character inside a quoted text is text, whatever it would be outside: the text,
// its quotes included, goes into the word being collected. A quote that no other
// closes is a character like any.
bool QxLexer::QxLexerPrivate::CutQuotedText(Scan& scan) const
{
    if (!scan.facts->quote || scan.escaped)
        return false;
    const size_t closing = scan.ClosingQuote();
    if (closing == 0)
        return false;
    if (scan.word.empty())
        scan.wordStart = scan.at;
    for (size_t character = 0; character <= closing && scan.reader.Has(0); ++character) {
        scan.word += scan.reader.Narrow(0);
        scan.Advance(1);
    }
    if (!scan.reader.Has(0))
        scan.CloseWord(TOKEN_TYPE_MARK);
    return true;
}

// "@", "?" and "!" stand alone; those the compiler put between the parts of the
// statement are told from the others.
bool QxLexer::QxLexerPrivate::CutStructural(Scan& scan) const
{
    if (!scan.facts->structural)
        return false;
    scan.CloseWord(TOKEN_TYPE_WORD);
    const int at = static_cast<int>(scan.at);
    const TokenTypeE type = at == scan.joints.join ? TOKEN_TYPE_JOIN
        : at == scan.joints.split                  ? TOKEN_TYPE_SPLIT
                                                   : TOKEN_TYPE_MARK;
    scan.Append(scan.character, scan.at, type, GLOSSARY_NONE);
    scan.Advance(1);
    return true;
}

// The first operator name that begins with the character says how many characters
// to read; they are an operator word when they spell any operator name. Failing
// that, the character alone may be an operator name.
bool QxLexer::QxLexerPrivate::CutOperator(Scan& scan) const
{
    const size_t length = scan.facts->beginsOperatorWord ? words.WordAt(scan.reader) : 0;
    if (length > 0) {
        scan.CloseWord(TOKEN_TYPE_WORD);
        std::string text;
        for (size_t character = 0; character < length; ++character)
            text += scan.reader.Narrow(character);
        scan.Append(std::move(text), scan.at, TOKEN_TYPE_WORD, GLOSSARY_OPERATOR);
        scan.Advance(length);
        return true;
    }
    if (!scan.facts->operatorName)
        return false;
    scan.CloseWord(TOKEN_TYPE_WORD);
    scan.Append(scan.character, scan.at, TOKEN_TYPE_WORD, scan.facts->operatorMatch ? GLOSSARY_OPERATOR : GLOSSARY_NONE);
    scan.Advance(1);
    return true;
}

// A blank ends the word and is kept apart, marked to be moved out.
bool QxLexer::QxLexerPrivate::CutBlank(Scan& scan) const
{
    if (!scan.facts->blank)
        return false;
    scan.CloseWord(TOKEN_TYPE_MARK);
    scan.Append(scan.character, scan.at, TOKEN_TYPE_MARK, GLOSSARY_NONE)->SetSkip();
    scan.Advance(1);
    return true;
}

bool QxLexer::QxLexerPrivate::CollectWordCharacter(Scan& scan) const
{
    if (scan.word.empty())
        scan.wordStart = scan.at;
    scan.word += scan.character;
    scan.Advance(1);
    if (!scan.reader.Has(0))
        scan.CloseWord(TOKEN_TYPE_MARK);
    return true;
}

bool QxLexer::QxLexerPrivate::GetOperator(const std::string& text) const
{
    return names.count(text) > 0;
}

// A quote that stands as a token of its own, not escaped by the token before it.
bool QxLexer::QxLexerPrivate::IsStringOutterQuotes(std::vector<CToken*>& tokens, int index) const
{
    if (std::string_view(tokens[index]->GetTokenValue()) != OperatorDefine::Quotes)
        return false;
    return index == 0 || !CStringUtil::StringEndWith(tokens[index - 1]->GetTokenValue(), "\\");
}

// Each quoted range takes in the token in front of its opening quote. An opening
// quote left open spoils the whole statement: nothing of it is joined.
void QxLexer::QxLexerPrivate::StringCombine(std::vector<CToken*>& tokens)
{
    const int count = static_cast<int>(tokens.size());
    std::map<int, int> ranges;
    for (int open = 0; open < count;) {
        if (!IsStringOutterQuotes(tokens, open)) {
            ++open;
            continue;
        }
        int close = open + 1;
        while (close < count && !IsStringOutterQuotes(tokens, close))
            ++close;
        if (close < count) {
            ranges.emplace(open > 0 ? open - 1 : 0, close);
            open = close + 1;
            continue;
        }
        if (open + 1 == count)
            break;
        const CToken* quote = tokens[open];
        data->Logout(Error, QXELexer, QXError::SyntaxError, quote->GetSrcRowNo(), quote->GetPos(),
                     {{"tokenValue", quote->GetTokenValue()}}, quote->GetLogicNo());
        return;
    }
    CombinTokens(tokens, ranges);
}

void QxLexer::QxLexerPrivate::CombinTokens(std::vector<CToken*>& tokens, std::map<int, int>& ranges)
{
    if (ranges.empty())
        return;
    std::vector<CToken*> combined;
    const int count = static_cast<int>(tokens.size());
    for (int k = 0; k < count; ++k) {
        const auto range = ranges.find(k);
        if (range == ranges.end()) {
            combined.push_back(tokens[k]);
            continue;
        }
        const CToken* first = tokens[k];
        std::string text;
        for (int each = k; each <= range->second; ++each)
            text += tokens[each]->GetTokenValue();
        CToken* joined =
            new CToken(text, first->GetPos(), first->GetSrcRowNo(), first->GetRowNo(), TOKEN_TYPE_MARK, GLOSSARY_NONE);
        joined->SetLogicNo(first->GetLogicNo());
        for (int each = k; each <= range->second; ++each)
            delete tokens[each];
        combined.push_back(joined);
        k = range->second;
    }
    tokens.swap(combined);
}

// The blanks move out in place: a statement may be cut into as many tokens as it
// has characters, and a second list as long would double what the cut holds.
void QxLexer::QxLexerPrivate::RemoveEmpty(std::vector<CToken*>& tokens, std::vector<CToken*>& blanks)
{
    size_t kept = 0;
    for (CToken* token : tokens) {
        if (token->IsSkip())
            blanks.push_back(token);
        else
            tokens[kept++] = token;
    }
    tokens.resize(kept);
}

void QxLexer::QxLexerPrivate::EndAnalyze(std::vector<CToken*>& tokens, std::vector<CToken*>& blanks)
{
    StringCombine(tokens);
    RemoveEmpty(tokens, blanks);
}

} // namespace QuixaLanugage
