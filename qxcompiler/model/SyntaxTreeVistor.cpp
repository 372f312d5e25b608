/*
 * Runs every tree walk except LevelOrder on one explicit stack of steps, so a deep tree does not
 * deepen the call stack. Each walk says how a visited node expands into steps: visits of its
 * children, a listing of the node, and writes of text. Walk carries these steps out in the order
 * given. The two text walks rebuild a part's text from token values and bracket counts, and list
 * nodes in the order they are written. LevelOrder and GetAllNodes go breadth-first instead.
 */
#include "qxcompiler/model/SyntaxTreeVistor.h"

#include <algorithm>
#include <string_view>

#include "qxcompiler/model/SyntaxTreeNode.h"
#include "qxcompiler/model/Token.h"

namespace QuixaLanugage {

namespace {

// One step of a walk: visit a subtree, list a node, or write a text some times.
struct Step {
    enum Kind { Visit, List, Write } kind;
    CSyntaxTreeNode* node;
    std::string_view text;
    // How many times a Write step appends its text; the other kinds ignore it.
    int times;

    static Step VisitOf(CSyntaxTreeNode* node) { return {Visit, node, {}, 0}; }
    static Step ListOf(CSyntaxTreeNode* node) { return {List, node, {}, 0}; }
    static Step WriteOf(std::string_view text, int times = 1) { return {Write, nullptr, text, times}; }
};

using Steps = std::vector<Step>;

constexpr char kOpen[] = "(";
constexpr char kClose[] = ")";

// Runs a walk whose expand(node, steps) says, in order, what visiting a node does.
template <typename Expand>
void Walk(CSyntaxTreeNode* root, Expand expand, std::vector<CSyntaxTreeNode*>& nodes, std::string* text)
{
    Steps pending{Step::VisitOf(root)};
    Steps expanded;
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        switch (step.kind) {
        case Step::Visit:
            // A null child is skipped without a step.
            if (!step.node)
                break;
            expanded.clear();
            expand(step.node, expanded);
            // The steps are pushed in reverse, so the first step of the expansion is popped next
            // and the order expand gave is kept.
            pending.insert(pending.end(), expanded.rbegin(), expanded.rend());
            break;
        case Step::List:
            nodes.push_back(step.node);
            break;
        case Step::Write:
            // With no text target, as in the walks that only order nodes, Write steps do nothing.
            for (int i = 0; i < step.times && text; ++i)
                *text += step.text;
            break;
        }
    }
}

void VisitChildren(CSyntaxTreeNode* node, size_t from, Steps& steps)
{
    const std::vector<CSyntaxTreeNode*>& childs = node->GetChilds();
    for (size_t i = from; i < childs.size(); ++i)
        steps.push_back(Step::VisitOf(childs[i]));
}

// How the statement texts are rebuilt: which text of a token is written, and how
// many brackets open before and close after a node with `count` bracket nodes.
struct TextForm {
    const std::string& (CToken::*value)() const;
    int (*opening)(int count);
    int (*closing)(int count);
};

int OnePair(int count)
{
    return count > 0 ? 1 : 0;
}

int HalfOfThem(int count)
{
    return count / 2;
}

int RestOfThem(int count)
{
    return count - count / 2;
}

// Rule-language text writes one pair of brackets for any number of bracket nodes.
const TextForm kBasicText = {&CToken::GetBasicValue, OnePair, OnePair};
// Token text splits the bracket nodes into openings and closings: 4 nodes give 2 and 2, and 3 give
// 1 and 2.
const TextForm kTokenText = {&CToken::GetTokenValue, HalfOfThem, RestOfThem};

void ExpandText(const TextForm& form, CSyntaxTreeNode* node, Steps& steps)
{
    const int count = static_cast<int>(node->GetBrackets().size());
    const int opening = form.opening(count);
    const int closing = form.closing(count);
    const std::string& value = (node->GetToken()->*form.value)();
    const std::vector<CSyntaxTreeNode*>& childs = node->GetChilds();
    if (childs.size() == 1) {
        // A call with one argument: its own pair of brackets goes around the argument.
        steps.push_back(Step::WriteOf(kOpen, std::max(opening - 1, 0)));
        steps.push_back(Step::WriteOf(value));
        steps.push_back(Step::ListOf(node));
        steps.push_back(Step::WriteOf(kOpen));
        steps.push_back(Step::VisitOf(childs[0]));
        steps.push_back(Step::WriteOf(kClose));
        steps.push_back(Step::WriteOf(kClose, std::max(closing - 1, 0)));
        return;
    }
    // Infix: for + with children a and b and 2 bracket nodes in token form, this writes "(a+b)"
    // and lists a, +, b.
    steps.push_back(Step::WriteOf(kOpen, opening));
    if (!childs.empty())
        steps.push_back(Step::VisitOf(childs[0]));
    steps.push_back(Step::WriteOf(value));
    steps.push_back(Step::ListOf(node));
    if (childs.size() > 1)
        steps.push_back(Step::VisitOf(childs[1]));
    steps.push_back(Step::WriteOf(kClose, closing));
}

} // namespace

void CSyntaxTreeVistor::PreOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& nodes)
{
    Walk(
        node,
        [](CSyntaxTreeNode* n, Steps& steps) {
            steps.push_back(Step::ListOf(n));
            VisitChildren(n, 0, steps);
        },
        nodes, nullptr);
}

void CSyntaxTreeVistor::PostOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& nodes)
{
    Walk(
        node,
        [](CSyntaxTreeNode* n, Steps& steps) {
            VisitChildren(n, 0, steps);
            steps.push_back(Step::ListOf(n));
        },
        nodes, nullptr);
}

void CSyntaxTreeVistor::InOrder(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& nodes)
{
    Walk(
        node,
        [](CSyntaxTreeNode* n, Steps& steps) {
            VisitChildren(n, 0, steps);
            // The node's listing goes after the first child's visit, or stands alone for a leaf:
            // children a, b, c give a, node, b, c.
            const size_t afterFirst = steps.empty() ? 0 : 1;
            steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(afterFirst), Step::ListOf(n));
        },
        nodes, nullptr);
}

void CSyntaxTreeVistor::LevelOrder(CSyntaxTreeNode* node, std::vector<std::vector<CSyntaxTreeNode*>>& levels)
{
    std::vector<CSyntaxTreeNode*> level;
    // A null root gives no levels. Results are appended to whatever levels already holds.
    if (node)
        level.push_back(node);
    while (!level.empty()) {
        std::vector<CSyntaxTreeNode*> next;
        for (CSyntaxTreeNode* each : level) {
            // Null children are left out of the next level.
            for (CSyntaxTreeNode* child : each->GetChilds())
                if (child)
                    next.push_back(child);
        }
        levels.push_back(std::move(level));
        level = std::move(next);
    }
}

std::vector<CSyntaxTreeNode*> CSyntaxTreeVistor::GetAllNodes(CSyntaxTreeNode* node)
{
    std::vector<std::vector<CSyntaxTreeNode*>> levels;
    LevelOrder(node, levels);
    std::vector<CSyntaxTreeNode*> nodes;
    // Concatenates the levels, so the result is in breadth-first order with the root first.
    for (const std::vector<CSyntaxTreeNode*>& level : levels)
        nodes.insert(nodes.end(), level.begin(), level.end());
    return nodes;
}

void CSyntaxTreeVistor::InOrderStr(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& nodes, std::string& text)
{
    Walk(
        node, [](CSyntaxTreeNode* n, Steps& steps) { ExpandText(kBasicText, n, steps); }, nodes, &text);
}

void CSyntaxTreeVistor::InOrderTokenStr(CSyntaxTreeNode* node, std::vector<CSyntaxTreeNode*>& nodes, std::string& text)
{
    Walk(
        node, [](CSyntaxTreeNode* n, Steps& steps) { ExpandText(kTokenText, n, steps); }, nodes, &text);
}

int CSyntaxTreeVistor::GetIndex(const std::vector<CSyntaxTreeNode*>& nodes, CSyntaxTreeNode* node)
{
    const auto at = std::find(nodes.begin(), nodes.end(), node);
    return at == nodes.end() ? -1 : static_cast<int>(at - nodes.begin());
}

void CSyntaxTreeVistor::Remove(std::vector<CSyntaxTreeNode*>& nodes, CSyntaxTreeNode* node)
{
    const auto at = std::find(nodes.begin(), nodes.end(), node);
    // Only the first occurrence is erased.
    if (at != nodes.end())
        nodes.erase(at);
}

} // namespace QuixaLanugage
