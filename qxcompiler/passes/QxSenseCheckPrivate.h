#ifndef QXCOMPILER_PASSES_QXSENSECHECKPRIVATE_H
#define QXCOMPILER_PASSES_QXSENSECHECKPRIVATE_H

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "qxcompiler/model/SyntaxTreeNode.h"
#include "qxcompiler/passes/QxSenseCheck.h"

namespace TERMWEAVE {
class GlossaryCover;
} // namespace TERMWEAVE

namespace QuixaLanugage {

// The two roads of the semantic check over one statement's trees. Every phrase is
// converted in post-order, its brackets first; the first failed conversion ends
// the pass.
class QxSenseCheck::QxSenseCheckPrivate {
public:
    explicit QxSenseCheckPrivate(QXLanguageData* data);
    QxSenseCheckPrivate(const QxSenseCheckPrivate&) = delete;
    QxSenseCheckPrivate& operator=(const QxSenseCheckPrivate&) = delete;
    virtual ~QxSenseCheckPrivate();

    void Analyze(std::vector<CSyntaxTreeNode*>& trees, std::vector<std::vector<CToken*>>& tokenLists,
                 std::vector<std::vector<CToken*>>& blankLists);
    void AnalyzeTokenList(std::vector<CSyntaxTreeNode*>& trees, std::vector<std::vector<CToken*>>& tokenLists,
                          std::vector<std::vector<CToken*>>& blankLists);
    bool Converts(const std::vector<CToken*>& phrases, CutType side);
    // Both false once a conversion failed.
    bool InnerAnalyzer(std::vector<CSyntaxTreeNode*>& nodes);
    bool InnerAnalyzerTokenList(std::vector<CSyntaxTreeNode*>& nodes);
    // Tells the script where the next phrase stands.
    void ContextData(TERMWEAVE::GlossaryCover* glossary, CutType cutType, CToken* token);
    // Each tree's nodes in post-order. No pass changes the shape of a tree, so the
    // passes over the same trees walk them once.
    using PostOrders = std::vector<std::vector<CSyntaxTreeNode*>>;
    static PostOrders PostOrderOf(const std::vector<CSyntaxTreeNode*>& trees);
    // The statements the conversions of one tree, its nodes in post-order, ask for,
    // as new trees.
    std::vector<CSyntaxTreeNode*> addNodeAnalyzer(CSyntaxTreeNode* root, const std::vector<CSyntaxTreeNode*>& nodes);
    // Each tree followed by the trees it asked for; the orders follow alike.
    std::vector<CSyntaxTreeNode*> GetAddAnalyzerVec(const std::vector<CSyntaxTreeNode*>& trees, PostOrders& orders);

    QXLanguageData* data;
    std::vector<std::vector<CToken*>> tokenLists;
    std::vector<std::vector<CToken*>> blankLists;

private:
    // Whether the statement is a token list's, whose records place a phrase in its
    // parts as the answer counts places; a compile's name its line alone.
    bool placesPhrases = false;
    // The tokens that held their rule-language text before the conversions: a 条件
    // cell written in the rule language, which is the user's text and no conversion.
    std::unordered_set<const CToken*> written;

    using Conversion = bool (TERMWEAVE::GlossaryCover::*)(const std::string& in, std::string& out);
    using Converter = bool (QxSenseCheckPrivate::*)(std::vector<CSyntaxTreeNode*>& nodes);

    bool RefuseEmpty(const std::vector<CSyntaxTreeNode*>& trees);
    bool MarkSides(std::vector<CSyntaxTreeNode*>& trees);
    bool ShiftPositions(std::vector<CSyntaxTreeNode*>& trees);
    bool ConvertTrees(PostOrders& orders, Converter converter);
    bool ConvertNodes(std::vector<CSyntaxTreeNode*>& nodes, Conversion conversion, bool passPlaceholder);
    bool ConvertToken(Conversion conversion, CSyntaxTreeNode* node, CToken* token);
    bool ReadRequests(CSyntaxTreeNode* node, std::map<std::string, CSyntaxTreeNode*>& requests);
    // False, after reporting the first, when a conversion is no text a line of
    // rule language may hold, or no operand of one.
    bool ConversionsAreSound(const PostOrders& orders);
    bool IsPlainConversion(CSyntaxTreeNode* node, const CToken* token);
    bool BracketsPair(CSyntaxTreeNode* node);
    void WarnOfMixedJoins(const std::vector<CSyntaxTreeNode*>& trees);
    CSyntaxTreeNode* RequestedStatement(CSyntaxTreeNode* root, CSyntaxTreeNode* node,
                                        const std::vector<std::string>& sides) const;
    void LogTrees(std::vector<CSyntaxTreeNode*>& trees, bool packed);
};

} // namespace QuixaLanugage

#endif
