#include "termweave/GlossaryMatch.h"

#include <cjson/cJSON.h>

#include <locale>
#include <new>
#include <sstream>
#include <utility>

#include <boost/regex.hpp>

#include "termweave/CheckedJson.h"
#include "termweave/GlossaryData.h"
#include "termweave/GlossaryText.h"

namespace TERMWEAVE {

namespace {

const char* const kActionSeparator = "、";
const char* const kMatchError = "术语转换匹配异常: ";
const char kNoRuleMatched[] = "匹配失败";
// A phrase that no rule converts is quoted cut short enough that the message, its
// words and all (the blank before them is the terminator's byte here), stays whole
// where a record quotes it.
const size_t kPhraseInMessage = kScriptTextInRecord - (sizeof kCutMark - 1) - sizeof kNoRuleMatched;
const char kNoTextAnswered[] = "术语规则的处理函数没有返回文本：";
const char* const kCallFailed = "调用lua脚本的lua_pcall failed:";
// The script's message that the phrase at hand cannot be converted.
const char kErrorGlobal[] = "g_errorStr";
const unsigned long long kNeverRead = ~0ULL;

// After some seconds, some actions; the whole phrase must match. Each engine
// compiles it into its own regex: matching one regex on many threads at once
// has them all write the same reference count inside it. The text is one
// object, made on first use, which the cache finds again by its place.
const std::string& DelayRegex()
{
    static const std::string regex = "延时\\S+秒后\\S+";
    return regex;
}

// A delay phrase inside a delay phrase is converted through its own actions;
// rules that capture a whole delay phrase as one action would recurse forever.
const int kMaxDelayNesting = 16;

// A phrase meets the rules one by one until one converts it, so a glossary of many
// rules over a home of many phrases costs their product, which no text's size
// bounds, and one match may spend many steps on a costly expression. What the
// rules cost one request is therefore held to a budget of steps: compiling an
// expression and making a match take the steps they spend (RegexCache), and each
// try kTrySteps more, and a step for each byte of its phrase and expression, for
// finding them again. A step takes 2 to 6 ns, the budget some 6 s of CPU time;
// the home of 20,000 statements (1 MB) spends 2.5% of it with the example's
// sixteen rules, an ordinary home at the text ceiling 9%.
const unsigned long long kRequestSteps = 1ULL << 30;
const unsigned long long kTrySteps = 64;
const char kStepsSpent[] = "术语规则的匹配超过一次请求的上限(步数):";
unsigned long long configuredSteps = kRequestSteps;
// Where the library works without reading the phrase, a step may take tens of µs
// instead of a few ns: the rules' compiles and matches are also held to a ceiling
// of CPU time a request, far above what an ordinary home at the text ceiling spends
// (half a second), and low enough that a request never ends much later for them.
const double kRulesCpuCeilingSeconds = 5.0;
const char kCpuSpent[] = "术语规则的匹配超过一次请求的上限(CPU秒):";
double configuredCpuSeconds = kRulesCpuCeilingSeconds;

// The record of the limit that ended the request.
std::string spentMessage(MatchBudget::Spent spent)
{
    if (spent == MatchBudget::CPU_TIME) {
        std::ostringstream seconds;
        seconds.imbue(std::locale::classic());
        seconds << configuredCpuSeconds;
        return kCpuSpent + seconds.str();
    }
    return kStepsSpent + std::to_string(configuredSteps);
}

// Every rule of the delay-piece category may be tried on an action, and an action
// may itself be a delay phrase: each level of nesting that fails multiplies the
// tries by the number of rules. A phrase is therefore granted tries in proportion
// to its rules and its length, which no phrase nesting without failures exceeds.
size_t actionTriesFor(size_t rules, const std::string& phrase)
{
    return (rules + 1) * (phrase.size() + 1);
}

bool isDelay(RegexCache& regexes, const std::string& phrase, MatchBudget& budget)
{
    return regexes.matchWhole(DelayRegex(), phrase, nullptr, budget);
}

// The texts an action's conversion gives to the delay phrase: a JSON result
// gives the "SrcValue" of each element of "Type" 0, any other result itself.
void collectActionTexts(const std::string& converted, std::vector<std::string>& texts)
{
    cJSON* root = GlossaryText::parseJson(converted);
    if (root == nullptr) {
        texts.push_back(converted);
        return;
    }
    const cJSON* element = nullptr;
    cJSON_ArrayForEach(element, root)
    {
        const cJSON* type = cJSON_GetObjectItemCaseSensitive(element, "Type");
        const cJSON* source = cJSON_GetObjectItemCaseSensitive(element, "SrcValue");
        if (cJSON_IsNumber(type) && type->valuedouble == 0 && cJSON_IsString(source))
            texts.push_back(source->valuestring);
    }
    cJSON_Delete(root);
}

std::string jsonArrayOf(const std::vector<std::string>& values)
{
    const OwnedJson array(CheckedJson::Made(cJSON_CreateArray()), cJSON_Delete);
    for (const std::string& value : values)
        if (cJSON* item = GlossaryText::parseJson(value))
            CheckedJson::Append(array.get(), item);
    return CheckedJson::Print(array.get());
}

} // namespace

GlossaryMatch::GlossaryMatch(GlossaryData* owner)
    : owner(owner),
      scriptKind(SCRIPT_FILE_PATH),
      scriptText("./lua/GlossaryCover.lua"),
      abandoned(false),
      answeredNoText(false),
      actionTries(0)
{
}

GlossaryMatch::~GlossaryMatch() = default;

unsigned long long GlossaryMatch::setStepBudgetForTests(unsigned long long steps)
{
    return std::exchange(configuredSteps, steps);
}

double GlossaryMatch::setCpuCeilingForTests(double seconds)
{
    return std::exchange(configuredCpuSeconds, seconds);
}

bool GlossaryMatch::initLua()
{
    regexes.clear();
    budgetSpent.clear();
    std::string message;
    const LuaScript::Status started = interpreter.start(message);
    LuaWatchdog::Watch& watch = interpreter.cpuWatch();
    LuaWatchdog::limit(&watch, LuaWatchdog::RULES, configuredCpuSeconds);
    budget.reset(configuredSteps, &watch.ledgers[LuaWatchdog::RULES].expired);
    if (started != LuaScript::OK || interpreter.keepName(kErrorGlobal, message) != LuaScript::OK) {
        owner->logout(GLOSSARY_ERROR, kCallFailed + message);
        return false;
    }
    if (!scriptMap.empty()) {
        scriptKind = scriptMap.begin()->first;
        scriptText = scriptMap.begin()->second;
    }
    if (!runScript())
        return false;
    int n = 0;
    for (const auto& table : dataTables)
        if (!contextData("UserDataInit" + std::to_string(n++), table.second))
            return false;
    return true;
}

bool GlossaryMatch::runScript()
{
    std::string message;
    LuaScript::Status status;
    if (scriptKind == SCRIPT_FILE_PATH) {
        status = interpreter.runFile(scriptText, message);
    } else {
        std::string chunk = GlossaryText::decodeBase64(scriptText);
        if (chunk.empty()) {
            // No script runs; a data table then finds its function missing.
            owner->logout(GLOSSARY_ERROR, "不是base64编码的字符串：" + GlossaryText::forRecord(scriptText));
            return true;
        }
        status = interpreter.runText(chunk, "GlossaryCover", message);
    }
    if (status == LuaScript::OK)
        return true;
    owner->logout(GLOSSARY_ERROR, kCallFailed + message);
    return false;
}

std::string GlossaryMatch::analyze(GlossaryRoad road, const std::string& phrase)
{
    if (requestEnded()) {
        owner->logout(GLOSSARY_ERROR, budgetSpent.empty() ? kCallFailed + interpreter.ended() : budgetSpent);
        return std::string();
    }
    // The rules' work on the phrase is timed as theirs, but for its calls into
    // the script, which are timed as the script's.
    const LuaWatchdog::Turn rulesWork(&interpreter.cpuWatch(), LuaWatchdog::RULES);
    abandoned = false;
    answeredNoText = false;
    actionTries = actionTriesFor(owner->rules().rules().size(), phrase);
    // g_errorStr was read empty with no script code run since: a rule whose
    // pattern failed ran none either, and a read now would find the same.
    unsigned long long readEmptyAt = kNeverRead;
    for (const auto& entry : owner->rules().rules()) {
        // A limit met on the way has been logged where it was met.
        std::string result = convert(road, phrase, *entry.second, 0);
        if (requestEnded())
            return std::string();
        if (interpreter.touchCount() == readEmptyAt)
            continue;
        const unsigned long long before = interpreter.touchCount();
        std::string error = getGlobalString(kErrorGlobal);
        if (requestEnded())
            return std::string();
        readEmptyAt = interpreter.touchCount() == before ? before : kNeverRead;
        if (!error.empty()) {
            owner->logout(GLOSSARY_ERROR, GlossaryText::forRecord(error));
            return std::string();
        }
        if (!result.empty())
            return result;
    }
    // A handler that answered no text has said why the phrase failed: no rule's
    // pattern need have failed it.
    if (!answeredNoText)
        owner->logout(GLOSSARY_ERROR, GlossaryText::forRecord(phrase, kPhraseInMessage) + " " + kNoRuleMatched,
                      kNoRuleMatched);
    return std::string();
}

std::string GlossaryMatch::convert(GlossaryRoad road, const std::string& phrase, const GlossaryList& rule, int depth)
{
    const std::string& expression = rule.regex(road);
    try {
        budget.spend(kTrySteps + phrase.size() + expression.size());
        std::vector<std::string> captures;
        if (!regexes.matchWhole(expression, phrase, &captures, budget))
            return std::string();
        // A rule without captures has no action list to split: it converts the
        // delay phrase as a whole.
        if (!captures.empty() && isDelay(regexes, phrase, budget)) {
            bool complete = road == GlossaryRoad::Logic ? replaceDelayActions(captures, depth)
                                                        : describeDelayActions(captures, depth);
            if (!complete)
                return std::string();
        }
        return callLuaGlossary(rule, road, captures);
    } catch (const std::bad_alloc&) {
        // Memory that ran out is the request's failure, which no phrase caused.
        throw;
    } catch (const boost::regex_error& e) {
        // A try, compile or match that ran out of the request's steps or CPU
        // time ends the request, whatever the match's own bound would have allowed.
        if (budget.spent() != MatchBudget::NOTHING) {
            budgetSpent = spentMessage(budget.spent());
            owner->logout(GLOSSARY_ERROR, budgetSpent);
            return std::string();
        }
        // The library's description quotes the rule's expression.
        std::string message = kMatchError + GlossaryText::forRecord(e.what()) + "\n";
        if (e.code() == boost::regex_constants::error_brack)
            message += "The code was error_brack\n";
        owner->logout(GLOSSARY_ERROR, message);
    } catch (const std::exception& e) {
        owner->logout(GLOSSARY_ERROR, kMatchError + GlossaryText::forRecord(e.what()) + "\n");
    }
    return std::string();
}

// The first non-empty conversion of one action by the rules of the delay-piece category.
std::string GlossaryMatch::convertAction(GlossaryRoad road, const std::string& action, int depth)
{
    for (const auto& entry : owner->rules().rules()) {
        if (stopped())
            break;
        const GlossaryList& rule = *entry.second;
        if (rule.category != GlossaryList::DELAY_PIECE_CATEGORY)
            continue;
        if (!tryAction())
            break;
        std::string converted = convert(road, action, rule, depth + 1);
        if (!converted.empty())
            return converted;
    }
    return std::string();
}

bool GlossaryMatch::requestEnded() const
{
    return !interpreter.ended().empty() || !budgetSpent.empty();
}

bool GlossaryMatch::stopped() const
{
    return abandoned || requestEnded();
}

bool GlossaryMatch::enterDelay(int depth)
{
    if (stopped())
        return false;
    if (depth < kMaxDelayNesting)
        return true;
    abandoned = true;
    owner->logout(GLOSSARY_ERROR,
                  std::string(kMatchError) + "延时短语嵌套超过" + std::to_string(kMaxDelayNesting) + "层\n");
    return false;
}

bool GlossaryMatch::tryAction()
{
    if (actionTries > 0) {
        --actionTries;
        return true;
    }
    abandoned = true;
    owner->logout(GLOSSARY_ERROR, std::string(kMatchError) + "延时短语的动作转换尝试次数超过上限\n");
    return false;
}

bool GlossaryMatch::replaceDelayActions(std::vector<std::string>& captures, int depth)
{
    if (!enterDelay(depth))
        return false;
    std::vector<std::string> actions = GlossaryText::split(captures.back(), kActionSeparator);
    std::vector<std::string> texts;
    for (const std::string& action : actions) {
        std::string converted = convertAction(GlossaryRoad::Logic, action, depth);
        if (!converted.empty())
            collectActionTexts(converted, texts);
    }
    if (texts.size() != actions.size())
        return false;
    captures.back() = GlossaryText::join(texts, kActionSeparator);
    return true;
}

bool GlossaryMatch::describeDelayActions(const std::vector<std::string>& captures, int depth)
{
    if (!enterDelay(depth))
        return false;
    std::vector<std::string> actions = GlossaryText::split(captures.back(), kActionSeparator);
    size_t position = GlossaryText::countChars(captures.front());
    contextData("contextStartPos", "-1");
    std::vector<std::string> descriptions;
    for (const std::string& action : actions) {
        if (stopped())
            return false;
        contextData("contextDelayPosFunc", std::to_string(position));
        std::string converted = convertAction(GlossaryRoad::Token, action, depth);
        if (converted.empty())
            continue;
        descriptions.push_back(converted);
        position = GlossaryText::countChars(action + kActionSeparator);
    }
    if (descriptions.size() != actions.size())
        return false;
    contextData("contextDelayFunc", jsonArrayOf(descriptions));
    return true;
}

std::string GlossaryMatch::callLuaGlossary(const GlossaryList& rule, GlossaryRoad road,
                                           const std::vector<std::string>& captures)
{
    std::string result;
    std::string message;
    switch (interpreter.call("LuaGlossary", rule.conversion(road), &captures, &result, message)) {
    case LuaScript::OK:
        return result;
    case LuaScript::MISSING:
        owner->logout(GLOSSARY_ERROR, "调用lua脚本的lua_getglobal failed: luaFunc not exit");
        return "error";
    case LuaScript::FAILED:
    case LuaScript::LIMIT:
        owner->logout(GLOSSARY_ERROR, kCallFailed + message);
        return "error";
    case LuaScript::NOT_TEXT:
        break;
    }
    // nil (a handler without a return), a table or a boolean: the phrase fails
    // under the rule, whatever later rules answer.
    answeredNoText = true;
    owner->logout(GLOSSARY_ERROR, kNoTextAnswered + GlossaryText::forRecord(rule.name));
    return std::string();
}

bool GlossaryMatch::contextData(const std::string& luaFunction, const std::string& value)
{
    std::string message;
    switch (interpreter.call(luaFunction, value, nullptr, nullptr, message)) {
    case LuaScript::OK:
        return true;
    case LuaScript::MISSING:
        owner->logout(GLOSSARY_ERROR, "调用lua脚本的(" + luaFunction + ")failed: luaFunc not exit");
        return false;
    case LuaScript::FAILED:
    case LuaScript::NOT_TEXT:
    case LuaScript::LIMIT:
        break;
    }
    owner->logout(GLOSSARY_ERROR, "调用lua脚本的(" + luaFunction + ")failed:" + message);
    return false;
}

std::string GlossaryMatch::getGlobalString(const std::string& name)
{
    std::string value;
    std::string message;
    switch (interpreter.readGlobal(name, value, message)) {
    case LuaScript::OK:
        return value;
    case LuaScript::LIMIT:
        owner->logout(GLOSSARY_ERROR, "调用lua脚本的(" + name + ")failed:" + message);
        return std::string();
    case LuaScript::MISSING:
    case LuaScript::FAILED:
    case LuaScript::NOT_TEXT:
        break;
    }
    owner->logout(GLOSSARY_WARNING, "调用lua脚本的(" + name + ")failed: not exit\n");
    return std::string();
}

} // namespace TERMWEAVE
