#include "qxcompiler/passes/QxParserPrivate.h"

#include "language/ErrorCode.h"

#include <algorithm>

#include "qxcompiler/data/GlossaryInfoField.h"
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/model/SyntaxTreeNode.h"
#include "qxcompiler/model/Token.h"
#include "qxcompiler/text/ErrorCode.h"
#include "qxcompiler/text/QxConstants.h"
#include "qxcompiler/text/StringUtil.h"

namespace QuixaLanugage {

namespace {

// Trees nested or chained deeper than any rule needs are refused: later stages,
// and the host's small thread stack, must not pay for them.
constexpr int kMaxDepth = 1000;

const char kTokenValueKey[] = "tokenValue";
const char kPriorityKey[] = "nCurrPriority";
const char kUnreadKey[] = "未读内容";

bool IsBracket(const std::string& text)
{
    return text == OperatorDefine::LeftParenthesis || text == OperatorDefine::RightParenthesis;
}

// The glossary's bracket word of the text given.
bool IsBracketWord(const CToken* token, const char* bracket)
{
    return token->GetClassType() == GLOSSARY_OPERATOR && token->GetTokenValue() == bracket;
}

// The 条件 cell read from its start: the brackets open and whether the split came.
// A "@" or a "!", a second "?" or one inside brackets, or a ")" that closes no
// bracket would end the condition before its cell ends.
struct ConditionScan {
    int depth = 0;
    bool split = false;

    bool Ends(char symbol)
    {
        switch (symbol) {
        case '@':
        case '!':
            return true;
        case '?': {
            const bool second = split || depth > 0;
            split = true;
            return second;
        }
        case '(':
            ++depth;
            return false;
        case ')':
            if (depth == 0)
                return true;
            --depth;
            return false;
        default:
            return false;
        }
    }

    // The byte of the token's text where the condition would end; npos where it
    // goes on. A phrase's brackets count only as the glossary's bracket words. A
    // cell written in the rule language (a token that holds its rule-language text
    // already) is read a character at a time: text between double quotes is a
    // literal, and "!=" is an operator.
    size_t EndIn(const CToken& token)
    {
        const std::string& text = token.GetTokenValue();
        if (token.GetBasicValue().empty()) {
            const bool symbol =
                CToken::IsStructural(text) || (token.GetClassType() == GLOSSARY_OPERATOR && IsBracket(text));
            return symbol && Ends(text[0]) ? 0 : std::string::npos;
        }
        bool literal = false;
        for (size_t at = 0; at < text.size(); ++at) {
            if (CStringUtil::IsQuoteMark(text, at))
                literal = !literal;
            else if (literal)
                continue;
            else if (text[at] == '!' && at + 1 < text.size() && text[at + 1] == '=')
                ++at;
            else if (Ends(text[at]))
                return at;
        }
        return std::string::npos;
    }
};

} // namespace

QxParserPrivate::QxParserPrivate(QXLanguageData* data) : data(data) {}

QxParserPrivate::~QxParserPrivate() = default;

CSyntaxTreeNode* QxParserPrivate::Analyze(std::vector<CToken*>& list)
{
    if (list.empty())
        return nullptr;
    // The statement's list is borrowed for the parse, not copied: a statement may
    // be cut into as many tokens as it has characters.
    tokens.swap(list);
    struct GiveBack {
        std::vector<CToken*>& borrowed;
        std::vector<CToken*>& owner;
        ~GiveBack() { borrowed.swap(owner); }
    } giveBack{tokens, list};
    index = 0;
    count = static_cast<int>(tokens.size());
    level = 0;
    depths.clear();
    inResult = false;
    refused = false;
    openBrackets = 0;
    stack = LanugageV4::CStackGuard();
    Node root = ParseStatement();
    // The tree listing is costly: build it only when a Debug record will be kept.
    if (root && data->GetLogLevel() <= Debug)
        data->Logout(Debug, QXEParser, "\r" + root->ToInfoString(), root->GetToken()->GetLogicNo());
    return root.release();
}

// statement := condition "@" result [ "!" ]      (nothing follows)
// The "@" is the one that joins the 条件 and the 结果 cell, where the statement has
// such cells.
QxParserPrivate::Node QxParserPrivate::ParseStatement()
{
    if (!ConditionCellIsWhole())
        return nullptr;
    Node condition = ParseCondition();
    if (!condition) {
        SyntaxError(GetToken());
        return nullptr;
    }
    const CToken* at = EatToken();
    if (!at || at->GetTokenValue() != OperatorDefine::At) {
        SyntaxError(GetToken());
        return nullptr;
    }
    inResult = true;
    Node result = ParseResult();
    if (!result) {
        SyntaxError(GetToken());
        return nullptr;
    }
    if (!ReadToTheEnd())
        return nullptr;
    return Join(at, std::move(condition), std::move(result));
}

// The 条件 cell is one condition. A "@" or a "!" in it, a ")" that closes no
// bracket, or a "?" other than the one split outside brackets would end what the
// parser reads of the cell, and the rest of the cell would be taken for the result.
// The statement is refused, quoting the cell from there on; where a token list
// split its two conditions, a "?" written in either splits nothing, and the quote
// ends where its part does.
bool QxParserPrivate::ConditionCellIsWhole()
{
    const auto join = std::find_if(tokens.begin(), tokens.end(), CToken::IsCellJoin);
    if (join == tokens.end())
        return true;
    const int end = static_cast<int>(join - tokens.begin());
    ConditionScan scan;
    scan.split = std::any_of(tokens.begin(), join, CToken::IsPartSplit);
    for (int at = 0; at < end; ++at) {
        if (CToken::IsPartSplit(tokens[at]) || IsNotEqual(at, end))
            continue;
        const size_t stray = scan.EndIn(*tokens[at]);
        if (stray != std::string::npos) {
            RefuseUnread(at, stray, NextBoundary(at, end));
            return false;
        }
    }
    return true;
}

// The token that ends the part of the 条件 cell in which token `from` stands.
int QxParserPrivate::NextBoundary(int from, int end) const
{
    const auto split = std::find_if(tokens.begin() + from, tokens.begin() + end, CToken::IsPartSplit);
    return static_cast<int>(split - tokens.begin());
}

// The token that ends the part of the statement in which token `from` stands: the
// result ends where the statement does, a condition where its part of the 条件 cell does.
int QxParserPrivate::PartEnd(int from) const
{
    if (inResult)
        return ResultEnd();
    const auto join = std::find_if(tokens.begin() + from, tokens.end(), CToken::IsCellJoin);
    return NextBoundary(from, static_cast<int>(join - tokens.begin()));
}

// A "!" that the lexer cut from a "=" behind it: the rule language's "!=", which ends
// nothing.
bool QxParserPrivate::IsNotEqual(int at, int end) const
{
    return at + 1 < end && tokens[at]->GetTokenValue() == OperatorDefine::Tailed &&
        tokens[at + 1]->GetTokenValue().compare(0, 1, "=") == 0;
}

// A result ends where no operator word joins on, and a statement may end with its
// end mark. Whatever else stands there would be dropped unread: a second "@", a "?"
// or a "!" in a cell, a bracket that closes nothing. The statement is refused,
// quoting it.
bool QxParserPrivate::ReadToTheEnd()
{
    const int end = ResultEnd();
    if (index == end)
        return true;
    RefuseUnread(index, 0, end);
    return false;
}

// Where the result ends: at the end mark that may close the statement, or with it.
int QxParserPrivate::ResultEnd() const
{
    return count > index && tokens[count - 1]->GetTokenValue() == OperatorDefine::Tailed ? count - 1 : count;
}

// Error 131, quoting the statement as written from byte `offset` of token `from` up
// to token `to`. (The user file's cells, and a token list's parts, hold no blanks by
// now: they were taken out when the statement was read.)
void QxParserPrivate::RefuseUnread(int from, size_t offset, int to)
{
    const CToken* first = tokens[from];
    std::string unread = first->GetTokenValue().substr(offset);
    for (int at = from + 1; at < to; ++at)
        unread += tokens[at]->GetTokenValue();
    const int pos = PlaceOf(first).pos;
    const int shown = pos < 0
        ? -1
        : pos + static_cast<int>(CStringUtil::CountCharacters(std::string_view(first->GetTokenValue()).substr(0, offset)));
    data->Logout(Error, QXEParser, QXError::UnreadText, first->GetSrcRowNo(), shown, {{kUnreadKey, unread}},
                 first->GetLogicNo());
    refused = true;
}

// condition := expression [ "?" expression ]
QxParserPrivate::Node QxParserPrivate::ParseCondition()
{
    Node event = ParseExpression();
    if (!event || !LookIs(OperatorDefine::ConditionSplit))
        return event;
    const CToken* split = EatToken();
    Node part = ParseExpression();
    if (!part)
        return nullptr;
    return Join(split, std::move(event), std::move(part));
}

// result := expression
QxParserPrivate::Node QxParserPrivate::ParseResult()
{
    return ParseResultExpression();
}

QxParserPrivate::Node QxParserPrivate::ParseResultExpression()
{
    return ParseExpression();
}

// expression := primary { operator primary }      (grouped by level)
QxParserPrivate::Node QxParserPrivate::ParseExpression()
{
    if (!Enter())
        return nullptr;
    Node primary = ParsePrimary();
    Node expression = primary ? ParseOpreatorRHS(0, std::move(primary)) : nullptr;
    --level;
    return expression;
}

// rhs(m) := { operator primary [ rhs(level + 1) ] }      with level(operator) >= m
// An operator is a token of class 0 other than "@", "?" and the brackets.
QxParserPrivate::Node QxParserPrivate::ParseOpreatorRHS(int minPriority, Node left)
{
    for (;;) {
        const CToken* op = LookToken();
        if (!op || op->GetClassType() != GLOSSARY_OPERATOR || op->GetTokenValue() == OperatorDefine::At ||
            op->GetTokenValue() == OperatorDefine::ConditionSplit)
            return left;
        const int priority = Priority(op);
        if (priority < minPriority)
            return left;
        EatToken();
        Node right = ParsePrimary();
        if (!right) {
            SyntaxError(op);
            return nullptr;
        }
        if (BindsTighterNext(priority)) {
            if (!Enter())
                return nullptr;
            right = ParseOpreatorRHS(priority + 1, std::move(right));
            --level;
            if (!right)
                return nullptr;
        }
        left = Join(op, std::move(left), std::move(right));
        if (!left)
            return nullptr;
    }
}

// primary := "(" expression ")" | call | operand
QxParserPrivate::Node QxParserPrivate::ParsePrimary()
{
    const CToken* token = LookToken();
    if (!token) {
        SyntaxError(GetToken());
        return nullptr;
    }
    if (CToken::IsStructural(token->GetTokenValue()) || IsBracketWord(token, OperatorDefine::RightParenthesis))
        return StructureWhereAPhraseIsDue(token);
    if (IsBracketWord(token, OperatorDefine::LeftParenthesis))
        return ParseParenExpression();
    return ParseIdentifierExpression();
}

// A "@", "?", "!" or ")" where a phrase is due. In the result, short of the end mark,
// it is the user's text, which would be taken for a phrase, and what follows it read
// as what follows a phrase: refused, quoting the result from there on. Anywhere else,
// and a ")" that closes a bracket, it is the statement's structure, and the phrase
// before it is missing.
QxParserPrivate::Node QxParserPrivate::StructureWhereAPhraseIsDue(const CToken* token)
{
    const bool closes = token->GetTokenValue() == OperatorDefine::RightParenthesis && openBrackets > 0;
    if (inResult && index < ResultEnd() && !closes)
        RefuseUnread(index, 0, ResultEnd());
    else
        SyntaxError(token);
    refused = true;
    return nullptr;
}

// Brackets that hold nothing bracket nothing: a phrase written as a call without
// arguments is a slip, which the statement would pack bracketed. Refused, quoting
// the part from the "(" on; true when the "(" at the place opens such a pair.
bool QxParserPrivate::EmptyBrackets()
{
    if (index + 1 >= count || tokens[index + 1]->GetTokenValue() != OperatorDefine::RightParenthesis)
        return false;
    RefuseUnread(index, 0, PartEnd(index));
    return true;
}

// "(" expression ")": the brackets stay on the inner expression's node. Brackets
// that hold nothing behind them are the slip they are behind a phrase.
QxParserPrivate::Node QxParserPrivate::ParseParenExpression()
{
    if (EmptyBrackets())
        return nullptr;
    const CToken* open = EatToken();
    ++openBrackets;
    Node inner = ParseExpression();
    if (!inner)
        return nullptr;
    inner->AddBracket(MakeNode(open).release(), true);
    if (!LookIs(OperatorDefine::RightParenthesis)) {
        SyntaxError(GetToken());
        return nullptr;
    }
    inner->AddBracket(MakeNode(EatToken()).release(), false);
    --openBrackets;
    if (LookIs(OperatorDefine::LeftParenthesis) && EmptyBrackets())
        return nullptr;
    return inner;
}

// call := name "(" expression { separator expression } ")"      operand := any token
// A separator is whatever single token follows an argument.
QxParserPrivate::Node QxParserPrivate::ParseIdentifierExpression()
{
    CToken* name = EatToken();
    if (!LookIs(OperatorDefine::LeftParenthesis)) {
        name->SetTokenType(TOKEN_TYPE_WORD);
        return MakeNode(name);
    }
    if (EmptyBrackets())
        return nullptr;
    name->SetTokenType(TOKEN_TYPE_CALL);
    Node call = MakeNode(name);
    call->AddBracket(MakeNode(EatToken()).release(), true);
    ++openBrackets;
    if (!LookToken()) {
        SyntaxError(GetToken());
        return nullptr;
    }
    for (;;) {
        Node argument = ParseExpression();
        if (!argument)
            return nullptr;
        call->Add(argument.release());
        if (!LookToken()) {
            SyntaxError(GetToken());
            return nullptr;
        }
        if (LookIs(OperatorDefine::RightParenthesis))
            break;
        EatToken();
    }
    call->AddBracket(MakeNode(EatToken()).release(), false);
    --openBrackets;
    if (TooDeep(call.get()))
        return nullptr;
    return call;
}

// The token at the current position, or the last one past the end.
CToken* QxParserPrivate::GetToken() const
{
    return index < count ? tokens[index] : tokens[count - 1];
}

CToken* QxParserPrivate::LookToken() const
{
    return index < count ? tokens[index] : nullptr;
}

CToken* QxParserPrivate::EatToken()
{
    return index < count ? tokens[index++] : nullptr;
}

bool QxParserPrivate::LookIs(const char* text) const
{
    const CToken* token = LookToken();
    return token && token->GetTokenValue() == text;
}

const GlossaryDefineData* QxParserPrivate::Definition(const std::string& name) const
{
    const auto& byName = data->GetSystemDefine()->glossaryInfo->defineByName;
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

// The level of an operator word; -1, which ends any expression, for a bracket and,
// after logging, for a word that no definition names.
int QxParserPrivate::Priority(const CToken* op)
{
    if (IsBracket(op->GetTokenValue()))
        return -1;
    if (const GlossaryDefineData* define = Definition(op->GetTokenValue()))
        return define->level;
    LogAt(QXError::SyntaxError, op, kPriorityKey);
    return -1;
}

// Whether the next token is an operator word of a level above the one given.
bool QxParserPrivate::BindsTighterNext(int priority) const
{
    const CToken* next = LookToken();
    if (!next || next->GetClassType() != GLOSSARY_OPERATOR || IsBracket(next->GetTokenValue()))
        return false;
    const GlossaryDefineData* define = Definition(next->GetTokenValue());
    return define && priority < define->level;
}

// A node of its own over a copy of the token.
QxParserPrivate::Node QxParserPrivate::MakeNode(const CToken* token) const
{
    return Node(new CSyntaxTreeNode(token->Copy(), nullptr, nullptr));
}

// The operator's node over its two operands; null, after logging, when that makes
// the tree too deep.
QxParserPrivate::Node QxParserPrivate::Join(const CToken* op, Node left, Node right)
{
    Node node = MakeNode(op);
    node->Add(left.release());
    node->Add(right.release());
    if (TooDeep(node.get()))
        return nullptr;
    return node;
}

// One more expression inside the ones being parsed; false, after logging the
// current token, when that is deeper than a statement may nest or than the
// thread's stack has room for.
bool QxParserPrivate::Enter()
{
    if (level == kMaxDepth) {
        NestingTooDeep(GetToken());
        return false;
    }
    if (stack.IsLow()) {
        StackTooSmall(GetToken());
        return false;
    }
    ++level;
    return true;
}

// Records the depth of a node whose children are complete; true, after logging
// the node's token, when it is deeper than a tree may be.
bool QxParserPrivate::TooDeep(CSyntaxTreeNode* node)
{
    // Each node of a path down the tree is made from a token of its own, so a
    // statement of no more tokens than the deepest allowed tree cannot build one deeper.
    if (count <= kMaxDepth)
        return false;
    int deepest = 0;
    for (const CSyntaxTreeNode* child : node->GetChilds()) {
        const auto found = depths.find(child);
        deepest = std::max(deepest, found == depths.end() ? 1 : found->second);
    }
    const int depth = depths[node] = deepest + 1;
    if (depth <= kMaxDepth)
        return false;
    NestingTooDeep(node->GetToken());
    return true;
}

// Every rule around the place gives up with it: the one record says why, and the
// rest of the statement logs nothing more.
void QxParserPrivate::NestingTooDeep(const CToken* token)
{
    LogAt(QXError::SyntaxError, token, kTokenValueKey, {{LanugageV4::kNestingLimitKey, std::to_string(kMaxDepth)}});
    refused = true;
}

// The thread has too little stack left for the statement's nesting: the one record
// says so where the parser stopped, and the rest of the statement logs nothing more.
void QxParserPrivate::StackTooSmall(const CToken* token)
{
    LogAt(QXError::StackTooSmall, token, kTokenValueKey);
    refused = true;
}

void QxParserPrivate::SyntaxError(const CToken* token)
{
    if (!refused)
        LogAt(QXError::SyntaxError, token, kTokenValueKey);
}

void QxParserPrivate::LogAt(int code, const CToken* token, const char* key, std::map<std::string, std::string> keywords)
{
    const Place place = PlaceOf(token);
    keywords[key] = place.token->GetTokenValue();
    data->Logout(Error, QXEParser, code, token->GetSrcRowNo(), place.pos, keywords, token->GetLogicNo());
}

// A compile's records name the token where the parser stopped, at no place (the
// statement's line is named by its row). A token list's name the user's text: what
// the compiler put between the parts, or the end mark or placeholder it added, is
// no text of the user, and the statement breaks at the user's token before it. Its
// place counts in the parts written one after another, so the characters the
// compiler put before it do not count.
QxParserPrivate::Place QxParserPrivate::PlaceOf(const CToken* token) const
{
    if (!namesParts)
        return {token, -1};
    // A node holds a copy of its token; both stand at one place.
    int at = count - 1;
    while (at > 0 && tokens[at]->GetPos() > token->GetPos())
        --at;
    while (at >= 0 && IsComposed(at))
        --at;
    if (at < 0)
        return {token, -1};
    int pos = tokens[at]->GetPos();
    for (int before = 0; before < at; ++before)
        if (IsComposed(before))
            pos -= static_cast<int>(CStringUtil::CountCharacters(tokens[before]->GetTokenValue()));
    return {tokens[at], pos};
}

bool QxParserPrivate::IsComposed(int at) const
{
    const CToken* token = tokens[at];
    const std::string& text = token->GetTokenValue();
    return CToken::IsCellJoin(token) || CToken::IsPartSplit(token) || text == OperatorDefine::Placeholder ||
        (at == count - 1 && text == OperatorDefine::Tailed);
}

} // namespace QuixaLanugage
