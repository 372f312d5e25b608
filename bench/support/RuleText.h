#ifndef BENCH_SUPPORT_RULETEXT_H
#define BENCH_SUPPORT_RULETEXT_H

#include <string>

// A group of a realistic size: the variables and functions stay the same while
// the number of rules grows, so that time per rule shows any non-linear cost.
constexpr int kVariables = 300;
constexpr int kFunctions = 40;

// Rule i reads two variables, tests a third and calls two functions; the names
// move with i so that consecutive rules are not copies of each other.
struct RuleNames {
    std::string a, b, c, f, g;
};

inline RuleNames NamesOf(int i)
{
    const int v = kVariables / 3;
    return {"a" + std::to_string(i % v), "b" + std::to_string((i * 7 + 1) % v), "c" + std::to_string((i * 13 + 2) % v),
            "f" + std::to_string(i % kFunctions), "g" + std::to_string((i * 3 + 1) % kFunctions)};
}

inline std::string RuleText(int rules)
{
    std::string text = "<<变量表>>\n变量名称|数据类型|唯一标识|值描述\n";
    for (int i = 0; i < kVariables / 3; ++i) {
        const std::string n = std::to_string(i);
        text += "a" + n + "|int16|dev-a" + n + "|[0,100]\n";
        text += "b" + n + "|double|dev-b" + n + "|\n";
        text += "c" + n + "|int8|dev-c" + n + "|{关=0,开=1}\n";
    }
    text += "<<函数表>>\n函数名称|参数列表|返回值类型|唯一标识\n";
    for (int i = 0; i < kFunctions; ++i) {
        const std::string n = std::to_string(i);
        text += "f" + n + "|int32|void|fn-f" + n + "\n";
        text += "g" + n + "|int32|void|fn-g" + n + "\n";
    }
    text += "<<语句表>>\n语句内容\n";
    for (int i = 0; i < rules; ++i) {
        const RuleNames n = NamesOf(i);
        text += n.a + "==3&&" + n.b + ">=25.5?" + n.c + "==1@" + n.f + "(1):" + n.g + "(0)!\n";
    }
    return text;
}

#endif
