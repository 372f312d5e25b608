// Tables, a provider whose records are kept and a compact dump of token trees, shared by the
// provider's tests.
#ifndef TESTS_YLANGUAGEFEATURES_PROVIDERFIXTURE_H
#define TESTS_YLANGUAGEFEATURES_PROVIDERFIXTURE_H

#include <map>
#include <string>
#include <vector>

#include "language/LanguageLogger.h"
#include "tests/support/LogRecorder.h"
#include "ylanguagefeatures/SemanticTokenProvider.h"
#include "ylanguagefeatures/SemanticTokenProviderBuilder.h"

namespace providertest {

using namespace LanugageV4;
using logtest::LoggedRecord;
using logtest::LogRecorder;

inline const std::string& Tables()
{
    static const std::string tables = "<<变量表>>\n"
                                      "变量名称|数据类型|唯一标识|值描述\n"
                                      "a|int8|k_a|{关=0,开=1}\n"
                                      "b|int16|k_b|\n"
                                      "c|int32|k_c|\n"
                                      "s|string|k_s|\n"
                                      "灯|int8|k_light|\n"
                                      "<<常量表>>\n"
                                      "常量名称|数据类型|常量值\n"
                                      "K|int16|26\n"
                                      "<<函数表>>\n"
                                      "函数名称|参数列表|返回值类型|唯一标识|参数值描述\n"
                                      "f|int32|bool|k_f|\n"
                                      "n|int32|int32|k_n|\n"
                                      "g||int32|k_g|\n"
                                      "h|int8,int16|bool|k_h|\n"
                                      "t|int32,int32,int32|int32|k_t|\n";
    return tables;
}

// The line the provider gives the statement: after the tables, "<<语句表>>" and "语句内容".
inline int StatementRow(const std::string& tables)
{
    int lines = 0;
    for (char c : tables)
        lines += c == '\n';
    return lines + 3;
}

// A provider over the tables whose records go to the recorder, at the given log level.
inline CSemanticTokenProvider* BuildProvider(LogRecorder& collector, const std::string& level = "3",
                                             const std::string& tables = Tables())
{
    CSemanticTokenProviderBuilder builder;
    std::map<YConfigType, std::string> config{{Y_CONFIG_LOGOUT_LEVEL, level}};
    builder.SetConfig(config);
    builder.SetLogout("editor", &LogRecorder::Record, &collector);
    CSemanticTokenProvider* provider = builder.Build();
    provider->SetPartiallnputTxt(tables);
    return provider;
}

// kind.role@pos'source', then ='value' when the analysed text differs, a row other
// than -1, and the children in brackets.
inline std::string Dump(CSemanticToken* token)
{
    if (!token)
        return "-";
    std::string text = std::to_string(token->GetTokenType()) + "." + std::to_string(token->GetChildType()) + "@" +
        std::to_string(token->GetSrcPos()) + "'" + token->GetSrcValue() + "'";
    if (token->GetTokenValue() != token->GetSrcValue())
        text += "='" + token->GetTokenValue() + "'";
    if (token->GetSrcRow() != -1)
        text += "#" + std::to_string(token->GetSrcRow());
    const std::vector<CSemanticToken*>& children = token->GetChildren();
    for (size_t i = 0; i < children.size(); ++i)
        text += (i == 0 ? "(" : " ") + Dump(children[i]);
    if (!children.empty())
        text += ")";
    return text;
}

} // namespace providertest

#endif
