// The semantic-token provider over broken input. The first byte picks the log level
// and which text is fuzzed: the statement behind fixed tables, or the tables in
// front of a fixed statement. Each input is asked for twice on one provider, as an
// editor asks again after every keystroke.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "ylanguagefeatures/SemanticTokenProvider.h"
#include "ylanguagefeatures/SemanticTokenProviderBuilder.h"

namespace {

using namespace LanugageV4;

const char* const kTables = "<<变量表>>\n"
                            "变量名称|数据类型|唯一标识|值描述\n"
                            "a|int8|k_a|{关=0,开=1}\n"
                            "b|int16|k_b|[-40,80]\n"
                            "c|int32|k_c|\n"
                            "s|string|k_s|\n"
                            "<<常量表>>\n"
                            "常量名称|数据类型|常量值\n"
                            "K|int16|26\n"
                            "<<函数表>>\n"
                            "函数名称|参数列表|返回值类型|唯一标识|参数值描述\n"
                            "f|int32|bool|k_f|\n"
                            "g||int32|k_g|\n"
                            "h|int8,int16|bool|k_h|{关=0,开=1};[0,100]\n"
                            "t|int32,int32,int32|int32|k_t|\n";
const char* const kStatement = "a==开?b>-5@c=t(g(),2,3);s=\"x\":c=K!";

void Ignore(const std::string&, const CCompileLogInfo* record, void*)
{
    (void)record->ToString();
}

// Every token the provider makes has row -1, a position and children that are tokens.
bool WellFormed(CSemanticToken* token)
{
    if (!token)
        return true;
    if (token->GetSrcRow() != -1 || token->GetSrcPos() < 0)
        return false;
    for (CSemanticToken* child : token->GetChildren())
        if (!child || !WellFormed(child))
            return false;
    return true;
}

bool KeepsContract(CSemanticTokenProvider& provider, CSemanticTokens* tokens)
{
    if (!tokens)
        return true;
    return provider.SemanticTokenProviderGetErr() == nullptr && WellFormed(tokens->GetEventCondition()) &&
        WellFormed(tokens->GetActionCondition()) && WellFormed(tokens->GetTrueAction()) &&
        WellFormed(tokens->GetFalseAction());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned mode = bytes[0];
    const std::string input(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    const bool fuzzTables = mode & 4;

    CSemanticTokenProviderBuilder builder;
    std::map<YConfigType, std::string> config{{Y_CONFIG_LOGOUT_LEVEL, std::to_string(mode % 4)}};
    builder.SetConfig(config);
    builder.SetLogout("fuzz", &Ignore, nullptr);
    CSemanticTokenProvider* provider = builder.Build();
    provider->SetPartiallnputTxt(fuzzTables ? input : std::string(kTables));
    const std::string statement = fuzzTables ? std::string(kStatement) : input;

    CSemanticTokens* first = provider->GetSemanticTokens(statement);
    CSemanticTokens* second = provider->GetSemanticTokens(statement);
    // The first result must outlive the second call.
    if (!KeepsContract(*provider, second) || !WellFormed(first ? first->GetTrueAction() : nullptr))
        std::abort();
    delete provider;
    return 0;
}
