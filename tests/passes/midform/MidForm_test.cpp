/*
 * Checks that CMidForm::MidForm succeeds on an empty list and on a list holding one small tree and
 * a null entry. The list, the tree's dump and the log all stay as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/LanguageLogger.h"
#include "language/SyntaxTreeNode.h"
#include "language/Token.h"
#include "passes/midform/MidForm.h"
#include "seedtables/LanguageData.h"
#include "tests/support/LogRecorder.h"

using namespace LanugageV4;
using logtest::LogRecorder;

namespace {

TEST(MidFormTest, LeavesTreesAsTheyAreAndLogsNothing)
{
    LogRecorder log;
    CLanguageLogger logger("test", LEVEL_DEBUG, &LogRecorder::Record, &log);
    CLanguageData data(&logger);

    // An empty list must be accepted and stay empty; no tree is needed for the pass to report
    // success.
    std::vector<CSyntaxTreeNode*> none;
    EXPECT_TRUE(CMidForm(&data).MidForm(none));
    EXPECT_TRUE(none.empty());

    auto* root = new CSyntaxTreeNode(new CToken("@", 2, 1, 1, TOKEN_OPERATOR), nullptr, nullptr);
    root->Add(new CSyntaxTreeNode(new CToken("a", 0, 1, 1, TOKEN_NAME), nullptr, nullptr));
    root->Add(new CSyntaxTreeNode(new CToken("b", 4, 1, 1, TOKEN_NAME), nullptr, nullptr));
    // The null entry sits beside a real tree, as the parser leaves for a refused row. The pass
    // must keep it in place rather than drop or replace it.
    std::vector<CSyntaxTreeNode*> trees = {root, nullptr};
    // The dump is taken before the pass so that any rewrite of a node, its children or its order
    // shows up as a changed string.
    const std::string dump = root->ToInfoString();

    EXPECT_TRUE(CMidForm(&data).MidForm(trees));
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_EQ(trees[0], root);
    EXPECT_EQ(trees[1], nullptr);
    EXPECT_EQ(root->ToInfoString(), dump);
    EXPECT_EQ(log.records.size(), 0u);
    // ReleaseSyntaxNode is handed the null entry along with the root.
    CSyntaxTreeNode::ReleaseSyntaxNode(trees);
}

} // namespace
