// Runs statements through the front passes, the semantic check and the optimizer
// over one small table text, and prints trees in a compact form for golden checks.
#ifndef TESTS_SUPPORT_PASSPIPELINE_H
#define TESTS_SUPPORT_PASSPIPELINE_H

#include <string>
#include <vector>

#include "language/BasicData.h"
#include "language/CommonMethod.h"
#include "language/LanguageLogger.h"
#include "language/SyntaxTreeNode.h"
#include "language/Token.h"
#include "passes/lexer/Lexer.h"
#include "passes/optimizer/Optimizer.h"
#include "passes/parser/Parser.h"
#include "passes/sensecheck/SenseCheck.h"
#include "seedtables/LanguageData.h"
#include "tests/support/LogRecorder.h"

namespace passtest {

using namespace LanugageV4;
using logtest::LoggedRecord;
using logtest::LogRecorder;

// Variables 0 to 10, constants 11 to 14, functions 0 to 14 in row order.
inline const std::string& TableHead()
{
    // The text is built once and handed out by reference, so every caller and StatementRow see the
    // same bytes. It ends with the statement section's column line, so each statement that Parse
    // appends becomes one statement row.
    static const std::string head = "<<变量表>>\n"
                                    "变量名称|数据类型|唯一标识|值描述\n"
                                    "light|int8|k_light|{关=0,开=1}\n"
                                    "level|int16|k_level|[0,100)\n"
                                    "b|bool|k_b|\n"
                                    "s|string|k_s|\n"
                                    "ratio|float|k_ratio|\n"
                                    "big|int64|k_big|\n"
                                    "n|int32|k_n|\n"
                                    "d|double|k_d|\n"
                                    "mode|int8|k_mode|{1,2,3}\n"
                                    "pct|int8|k_pct|(0,10]\n"
                                    "temp|double|k_temp|[-10.5,40]\n"
                                    "<<常量表>>\n"
                                    "常量名称|数据类型|常量值\n"
                                    "MAX|int32|5\n"
                                    "PI|double|3.14\n"
                                    "NAME|string|\"abc\"\n"
                                    "ON|bool|true\n"
                                    "<<函数表>>\n"
                                    "函数名称|参数列表|返回值类型|唯一标识|参数值描述\n"
                                    "f|int32|bool|k_f1|\n"
                                    "f|double|bool|k_f2|\n"
                                    "g||int32|k_g|\n"
                                    "h|int8,int8|int32|k_h|\n"
                                    "sw|int8|void|k_sw|{关=0,开=1}\n"
                                    "range|int16|bool|k_range|[0,100]\n"
                                    "str|string|bool|k_str|\n"
                                    "z||int32|k_z1|\n"
                                    "z||bool|k_z2|\n"
                                    "p|int16|bool|k_p1|\n"
                                    "p|int8|bool|k_p2|{1,2}\n"
                                    "pick|int8|bool|k_pick|{1,2}\n"
                                    "tri|int8,int8,int8|bool|k_tri|{1,2};{1,2};{1,2}\n"
                                    "q|int8|bool|k_q1|{1,2}\n"
                                    "q|int8,int8|bool|k_q2|\n"
                                    "<<语句表>>\n"
                                    "语句内容\n";
    return head;
}

class PassPipeline {
public:
    // Records at `level` or above go through LogRecorder::Record into `log`. `data` takes the
    // logger's address, so `logger` must be declared, and so constructed, before `data`, and `log`
    // before both.
    explicit PassPipeline(CompileLogLevel level = LEVEL_ERROR)
        : logger("test", level, &LogRecorder::Record, &log),
          data(&logger)
    {
    }
    // Frees whatever trees Parse left, so a test needs no cleanup of its own.
    ~PassPipeline() { CSyntaxTreeNode::ReleaseSyntaxNode(trees); }

    // Loads the table text with one statement per line and parses them.
    bool Parse(const std::vector<std::string>& statements)
    {
        std::string text = TableHead();
        for (const std::string& statement : statements)
            text += statement + "\n";
        // A table text that fails to load stops here, before any token or tree exists.
        if (!data.LoadData(text))
            return false;
        std::vector<std::vector<CToken*>> rows;
        CLexer lexer(&data);
        // Each logic text is cut into one row of tokens.
        bool cut = lexer.Analyze(data.GetLogics(), rows);
        CParser parser(&data);
        // The parser runs only when lexing succeeded.
        bool parsed = cut && parser.Analyze(rows, trees);
        // The token rows are released in every case, whether parsing ran or not.
        CToken::ReleaseTokens(rows);
        // Success also needs the data object to hold no error record, since a pass may log one and
        // still return true.
        return parsed && !data.HasErr();
    }
    bool Check()
    {
        CSenseCheck check(&data);
        // The analyzer's own return value is ignored: the outcome is read from the error state
        // that `data` keeps, which Parse may already have set.
        check.Analyze(trees);
        return !data.HasErr();
    }
    bool Optimize()
    {
        COptimizer optimizer(&data);
        // Like Check, this works on the trees Parse produced, so it is meant to be called after
        // Parse.
        optimizer.Optimizer(trees);
        return !data.HasErr();
    }

    // The line of the i-th statement in the table text.
    static int StatementRow(size_t index)
    {
        // The head ends with a line break, so its count of breaks equals its count of lines. Here
        // that is 38: 2+11 variable lines, 2+4 constant lines, 2+15 function lines and 2
        // statement-section lines.
        int lines = 0;
        for (char c : TableHead())
            lines += c == '\n';
        // Rows are 1-based, so with 38 head lines, index 0 gives row 39.
        return lines + 1 + static_cast<int>(index);
    }
    std::string ErrorLine()
    {
        CCompileLogInfo* err = data.GetErr();
        // Empty when no error has been recorded.
        return err ? err->ToString() : std::string();
    }

    LogRecorder log;
    CLanguageLogger logger;
    CLanguageData data;
    std::vector<CSyntaxTreeNode*> trees;
};

// text{kind#id:result type=value/value type}(children...); kinds V variable,
// C constant, O operator, F function, N unresolved name, ? unclassified.
inline std::string Dump(CSyntaxTreeNode* node)
{
    // Token types 1 to 5 index this string. Position 0 and any type outside 1..5 print '?'.
    static const std::string kinds = "?VCOFN";
    CToken* token = node->GetToken();
    int type = token->GetTokenType();
    std::string text = token->GetTokenValue() + "{" + (type >= 1 && type <= 5 ? kinds[type] : '?');
    // An id of "-1" means the token has none, and then the '#' part is omitted.
    if (token->GetTokenID() != "-1")
        text += "#" + token->GetTokenID();
    if (node->GetReturnType() != TYPE_UNKNOW)
        text += ":" + CCommonMethod::dataTypeToString(node->GetReturnType());
    // The constant's value is followed by its own data type, which can differ from the node's
    // return type printed before it.
    if (CBasicData* value = node->GetBasicData())
        text += "=" + value->ToString() + "/" + CCommonMethod::dataTypeToString(value->GetDataType());
    text += "}";
    if (!node->GetChilds().empty()) {
        text += "(";
        // Children are dumped recursively in order and separated by single spaces, e.g. an
        // operator node of type 3 with two leaves gives "x{O}(a{…} b{…})".
        for (size_t i = 0; i < node->GetChilds().size(); ++i)
            text += (i ? " " : "") + Dump(node->GetChilds()[i]);
        text += ")";
    }
    return text;
}

} // namespace passtest

#endif
