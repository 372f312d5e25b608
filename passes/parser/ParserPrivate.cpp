#include "passes/parser/ParserPrivate.h"

#include <algorithm>
#include <utility>

#include "language/ErrorCode.h"
#include "language/Operator.h"
#include "language/StringUtil.h"
#include "seedtables/LanguageData.h"

namespace LanugageV4 {

namespace {

// Every pass after the parser walks the trees recursively, so a statement nested
// or chained deeper than any rule needs would exhaust the stack; it is refused as
// a syntax error instead.
constexpr int kMaxDepth = 1000;

bool IsSign(const std::string& text)
{
    return text == OperatorDefine::Add || text == OperatorDefine::SUB;
}

} // namespace

CParserPrivate::CParserPrivate(CLanguageData* data)
    : data(data),
      operators(data ? data->GetOperatorData() : &COperatorData::Shared())
{
}

CParserPrivate::~CParserPrivate() = default;

namespace {

// Every node of a subtree, brackets included, without recursion: a failed statement
// may hold a chain as deep as the statement is long.
void CollectNodes(CSyntaxTreeNode* root, std::vector<CSyntaxTreeNode*>& nodes)
{
    nodes.assign(1, root);
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (CSyntaxTreeNode* child : nodes[i]->GetChilds())
            if (child)
                nodes.push_back(child);
        for (CSyntaxTreeNode* bracket : nodes[i]->GetBrackets())
            nodes.push_back(bracket);
    }
}

} // namespace

void CParserPrivate::NodeRelease::operator()(CSyntaxTreeNode* node) const
{
    if (parser && parser->owning) {
        std::vector<CSyntaxTreeNode*> nodes;
        CollectNodes(node, nodes);
        for (CSyntaxTreeNode* each : nodes)
            each->TakeToken();
    }
    delete node;
}

CParserPrivate::Node CParserPrivate::MakeNode(CToken* token)
{
    return Node(new CSyntaxTreeNode(token, nullptr, nullptr), NodeRelease{this});
}

CParserPrivate::Node CParserPrivate::Leaf(CToken* token)
{
    return MakeNode(owning ? token : token->Copy());
}

CParserPrivate::Node CParserPrivate::Join(CToken* op, Node left, Node right)
{
    Node node = Leaf(op);
    AddChild(*node, left);
    AddChild(*node, right);
    return node;
}

// A node is its parent's once listed there, and stays with its owner until then: a
// list that cannot grow as memory runs out loses nothing. The owner is a named node
// of the caller's, which keeps the parser's frames as small as they were.
void CParserPrivate::AddChild(CSyntaxTreeNode& parent, Node& child)
{
    parent.Add(child.get());
    child.release();
}

void CParserPrivate::AddBracket(CSyntaxTreeNode& parent, Node& bracket, bool atFront)
{
    parent.AddBracket(bracket.get(), atFront);
    bracket.release();
}

// A token read and built into no node.
void CParserPrivate::Drop(CToken* token)
{
    if (owning)
        dropped.push_back(token);
}

CSyntaxTreeNode* CParserPrivate::ParseRow(const std::vector<CToken*>& tokensOfRow)
{
    row = &tokensOfRow;
    rowNext = 0;
    cutter.reset();
    owning = false;
    return Parse();
}

CSyntaxTreeNode* CParserPrivate::ParseStatement(std::string_view text, int rowNo)
{
    row = nullptr;
    cutter.emplace(*operators, text, rowNo, rowNo);
    owning = true;
    CSyntaxTreeNode* tree = nullptr;
    try {
        tree = Parse();
    } catch (...) {
        // Memory ran out: what the statement read goes back as for a statement that failed.
        FinishStatement(nullptr);
        throw;
    }
    FinishStatement(tree);
    cutter.reset();
    return tree;
}

CSyntaxTreeNode* CParserPrivate::Parse()
{
    tokens.clear();
    index = 0;
    count = 0;
    readToEnd = false;
    depths.clear();
    level = 0;
    nestingReached = false;
    stack = CStackGuard();
    if (!Peek())
        return nullptr;

    Node root = Statement();
    // The tree listing is costly: build it only when a Debug record will be kept.
    if (root && data->IsEmitted(LEVEL_DEBUG))
        data->Logout(LEVEL_DEBUG, MODULE_PARSER, "\r" + root->ToInfoString());
    return root.release();
}

// A tree that was built holds every token read but the dropped ones; a statement
// that failed gives every token back.
void CParserPrivate::FinishStatement(CSyntaxTreeNode* tree)
{
    if (tree) {
        CToken::ReleaseTokens(dropped);
    } else {
        CToken::ReleaseTokens(tokens);
        CToken::ReleaseTokens(made);
    }
    tokens.clear();
    dropped.clear();
    made.clear();
}

CToken* CParserPrivate::ReadFromSource()
{
    if (cutter) {
        while (cutter->Advance())
            if (!cutter->IsBlank())
                return cutter->MakeToken();
        return nullptr;
    }
    while (rowNext < row->size())
        if (CToken* token = (*row)[rowNext++])
            return token;
    return nullptr;
}

// statement := condition "@" result
CParserPrivate::Node CParserPrivate::Statement()
{
    bool withPart = false;
    Node condition = Condition(withPart);
    if (!condition)
        return nullptr;
    CToken* at = Next();
    if (!at || at->GetTokenValue() != OperatorDefine::At) {
        SyntaxError(CurrentOrLast(), MODULE_SENSECHECK);
        return nullptr;
    }
    Node result = Result(withPart);
    if (!result) {
        SyntaxError(CurrentOrLast());
        return nullptr;
    }
    return Join(at, std::move(condition), std::move(result));
}

// condition := expression [ "?" expression ]
CParserPrivate::Node CParserPrivate::Condition(bool& withPart)
{
    Node event = Expression();
    if (!event || !PeekIs(OperatorDefine::ConditionSplit))
        return event;
    CToken* mark = Next();
    Node part = Expression();
    if (!part)
        return nullptr;
    withPart = true;
    return Join(mark, std::move(event), std::move(part));
}

// result := actions [ ":" actions ] end       (":" only after a "?" part)
CParserPrivate::Node CParserPrivate::Result(bool allowFalse)
{
    Node result = Actions();
    if (!result)
        return nullptr;
    if (!Peek()) {
        NoteMissing("no '!'");
        return nullptr;
    }
    if (PeekIs(OperatorDefine::TrueFalseSplit)) {
        if (!allowFalse)
            return nullptr;
        CToken* mark = Next();
        Node otherwise = Actions();
        if (!otherwise)
            return nullptr;
        if (!Peek()) {
            NoteMissing("no '!'");
            return nullptr;
        }
        result = Join(mark, std::move(result), std::move(otherwise));
    }
    if (!EndMark())
        return nullptr;
    return result;
}

// end := "!"      (the row ends with exactly one end mark)
bool CParserPrivate::EndMark()
{
    while (CToken* token = Next()) {
        if (token->GetTokenValue() != OperatorDefine::Tailed) {
            SyntaxError(token, MODULE_SENSECHECK);
            return false;
        }
        Drop(token);
    }
    if (count >= 2 && tokens[count - 2]->GetTokenValue() == OperatorDefine::Tailed) {
        NoteMissing("no end");
        return false;
    }
    return true;
}

// actions := expression { ";" expression }
CParserPrivate::Node CParserPrivate::Actions()
{
    Node list = Expression();
    while (list && PeekIs(OperatorDefine::ResultSplit)) {
        CToken* mark = Next();
        Node action = Expression();
        if (!action)
            return nullptr;
        list = Join(mark, std::move(list), std::move(action));
        if (TooDeep(list.get()))
            return nullptr;
    }
    return list;
}

// expression := primary { binary-operator primary }      (grouped by priority)
CParserPrivate::Node CParserPrivate::Expression()
{
    if (level == kMaxDepth) {
        NestingTooDeep(CurrentOrLast());
        return nullptr;
    }
    if (stack.IsLow()) {
        StackTooSmall(CurrentOrLast());
        return nullptr;
    }
    ++level;
    Node first = Primary();
    Node expression = first ? Climb(0, std::move(first)) : nullptr;
    --level;
    return expression;
}

// climb(m) := { op primary [ climb(priority(op) + 1) ] }   with priority(op) >= m
CParserPrivate::Node CParserPrivate::Climb(int minPriority, Node left)
{
    for (;;) {
        const COperator* binary = PeekBinary();
        if (!binary)
            return left;
        CToken* op = Peek();
        if (binary->HasClass(OPERATOR_ASSIGN) && left->GetToken()->GetTokenType() != TOKEN_NAME) {
            SyntaxError(left->GetToken());
            return nullptr;
        }
        const int priority = binary->GetPriority();
        if (priority < minPriority)
            return left;
        Next();
        Node right = Primary();
        if (!right) {
            SyntaxError(op);
            return nullptr;
        }
        const COperator* next = PeekBinary();
        if (next && next->GetPriority() > priority) {
            right = Climb(priority + 1, std::move(right));
            if (!right)
                return nullptr;
        }
        left = Join(op, std::move(left), std::move(right));
        if (TooDeep(left.get()))
            return nullptr;
    }
}

// primary := constant | name | call | "(" expression ")"
CParserPrivate::Node CParserPrivate::Primary()
{
    const CToken* token = Peek();
    if (!token) {
        SyntaxError(CurrentOrLast());
        return nullptr;
    }
    const std::string& text = token->GetTokenValue();
    if (CStringUtil::IsConst(text) || IsSign(text))
        return Constant();
    if (token->GetTokenType() != TOKEN_OPERATOR)
        return NameOrCall();
    if (text == OperatorDefine::LeftParenthesis)
        return Bracketed();
    SyntaxError(token);
    return nullptr;
}

// constant := literal | ("+" | "-") unsigned-number
CParserPrivate::Node CParserPrivate::Constant()
{
    CToken* token = Next();
    if (!IsSign(token->GetTokenValue())) {
        Node leaf = Leaf(token);
        leaf->GetToken()->SetTokenType(TOKEN_CONST);
        return leaf;
    }
    CToken* number = Peek();
    if (!number || !CStringUtil::IsUnsignedNumber(number->GetTokenValue())) {
        SyntaxError(CurrentOrLast());
        return nullptr;
    }
    Next();
    CToken* merged = new CToken(token->GetTokenValue() + number->GetTokenValue(), token->GetPos(), token->GetSrcRowNo(),
                                token->GetSrcRowNo(), TOKEN_CONST);
    Drop(token);
    Drop(number);
    if (owning)
        made.push_back(merged);
    return MakeNode(merged);
}

// name := identifier          call := identifier "(" [ expression { "," expression } ] ")"
CParserPrivate::Node CParserPrivate::NameOrCall()
{
    CToken* name = Next();
    if (!PeekIs(OperatorDefine::LeftParenthesis)) {
        name->SetTokenType(TOKEN_NAME);
        return Leaf(name);
    }
    name->SetTokenType(TOKEN_FUNCTION);
    Node call = Leaf(name);
    Node opening = Leaf(Next());
    AddBracket(*call, opening, false);
    if (!Peek()) {
        SyntaxError(CurrentOrLast());
        return nullptr;
    }
    if (!PeekIs(OperatorDefine::RightParenthesis)) {
        for (;;) {
            Node argument = Expression();
            if (!argument)
                return nullptr;
            AddChild(*call, argument);
            if (PeekIs(OperatorDefine::RightParenthesis))
                break;
            if (!PeekIs(OperatorDefine::FuntioncParamSplit)) {
                SyntaxError(CurrentOrLast());
                return nullptr;
            }
            Drop(Next());
        }
    }
    Node closing = Leaf(Next());
    AddBracket(*call, closing, false);
    if (TooDeep(call.get()))
        return nullptr;
    return call;
}

// bracketed := "(" expression ")"
CParserPrivate::Node CParserPrivate::Bracketed()
{
    CToken* open = Next();
    Node inner = Expression();
    if (!inner)
        return nullptr;
    Node opening = Leaf(open);
    AddBracket(*inner, opening, true);
    if (!PeekIs(OperatorDefine::RightParenthesis)) {
        SyntaxError(CurrentOrLast());
        return nullptr;
    }
    Node closing = Leaf(Next());
    AddBracket(*inner, closing, false);
    return inner;
}

CToken* CParserPrivate::Next()
{
    CToken* token = Peek();
    if (token)
        ++index;
    return token;
}

// Reads one more token from the source when the parser has taken all it read.
CToken* CParserPrivate::Peek()
{
    if (index == count) {
        if (readToEnd)
            return nullptr;
        // Room first: a token once read is in the list, which gives it back however
        // the statement ends, even when memory runs out as the list grows.
        tokens.push_back(nullptr);
        CToken* token = ReadFromSource();
        if (!token) {
            tokens.pop_back();
            readToEnd = true;
            return nullptr;
        }
        tokens.back() = token;
        ++count;
    }
    return tokens[index];
}

// A statement is parsed only when it has a token, so there always is a last one.
CToken* CParserPrivate::CurrentOrLast()
{
    return Peek() ? tokens[index] : tokens[count - 1];
}

bool CParserPrivate::PeekIs(std::string_view symbol)
{
    const CToken* token = Peek();
    return token && token->GetTokenValue() == symbol;
}

// The next token as a binary operator, or null: only binary operators continue an
// expression; ",", ";", "?", "@", ":", "!" and the brackets end it.
const COperator* CParserPrivate::PeekBinary()
{
    const CToken* token = Peek();
    if (!token || token->GetTokenType() != TOKEN_OPERATOR)
        return nullptr;
    const COperator* op = operators->GetOperator(token->GetTokenValue());
    return op && op->HasClass(OPERATOR_BINARY) ? op : nullptr;
}

// A node built before depths were kept is measured by a walk: its subtree holds no
// more nodes than the deepest allowed tree has tokens, and it is measured once, when
// it becomes the child of a node whose depth is kept.
int CParserPrivate::Depth(const CSyntaxTreeNode* node) const
{
    const auto found = depths.find(node);
    if (found != depths.end())
        return found->second;
    int depth = 0;
    std::vector<CSyntaxTreeNode*> level{const_cast<CSyntaxTreeNode*>(node)};
    std::vector<CSyntaxTreeNode*> below;
    while (!level.empty()) {
        ++depth;
        below.clear();
        for (CSyntaxTreeNode* each : level)
            for (CSyntaxTreeNode* child : each->GetChilds())
                if (child)
                    below.push_back(child);
        level.swap(below);
    }
    return depth;
}

// Records the depth of a node whose children are complete; true, after logging
// the node's token, when it is deeper than a tree may be.
bool CParserPrivate::TooDeep(CSyntaxTreeNode* node)
{
    // Each node of a path down the tree is made from a token of its own, so a
    // statement of no more tokens read than the deepest allowed tree cannot have
    // built one deeper.
    if (count <= kMaxDepth)
        return false;
    int deepest = 0;
    for (const CSyntaxTreeNode* child : node->GetChilds())
        deepest = std::max(deepest, Depth(child));
    const int depth = depths[node] = deepest + 1;
    if (depth <= kMaxDepth)
        return false;
    NestingTooDeep(node->GetToken());
    return true;
}

// Every rule around the place gives up with it: the one record says why, and the
// rest of the row logs nothing more.
void CParserPrivate::NestingTooDeep(const CToken* token)
{
    data->Logout(LEVEL_ERROR, MODULE_PARSER, ErrorCode::SyntaxError, token->GetSrcRowNo(), token->GetPos(),
                 {{"tokenValue", token->GetTokenValue()}, {kNestingLimitKey, std::to_string(kMaxDepth)}});
    nestingReached = true;
}

// The thread has too little stack left for the row's nesting: the one record says
// so where the parser stopped, and the rest of the row logs nothing more.
void CParserPrivate::StackTooSmall(const CToken* token)
{
    data->Logout(LEVEL_ERROR, MODULE_PARSER, ErrorCode::StackTooSmall, token->GetSrcRowNo(), token->GetPos(),
                 {{"tokenValue", token->GetTokenValue()}});
    nestingReached = true;
}

void CParserPrivate::SyntaxError(const CToken* token, CompileModule module)
{
    if (nestingReached)
        return;
    data->Logout(LEVEL_ERROR, module, ErrorCode::SyntaxError, token->GetSrcRowNo(), token->GetPos(),
                 {{"tokenValue", token->GetTokenValue()}});
}

// What the statement lacks, in the parser's words: its caller then reports the
// syntax error at the word where the parser stopped, which fails the statement.
void CParserPrivate::NoteMissing(const std::string& what)
{
    if (!nestingReached)
        data->Logout(LEVEL_DEBUG, MODULE_PARSER, what);
}

} // namespace LanugageV4
