#include "qxcompiler/api/QxGroupId.h"

#include <set>
#include <string_view>

#include "qxcompiler/data/YlcFileInfoData.h"
#include "qxcompiler/text/StringUtil.h"
#include "termweave/RecordText.h"
#include "termweave/UnsafeCharacters.h"

namespace QuixaLanugage {

namespace {

bool HoldsUnsafeCharacter(const std::string& id)
{
    // An ill-formed sequence decodes to U+FFFD and is the UTF-8 check's to refuse; a
    // control byte within one still counts here.
    for (size_t at = 0; at < id.size();)
        if (TERMWEAVE::isUnsafeToShow(static_cast<char32_t>(CStringUtil::DecodeUtf8Character(id, at))))
            return true;
    return false;
}

// Each rule an id must keep, in the order they are told, with the words that say
// which it broke.
const struct IdRule {
    bool (*breaks)(const std::string& id);
    const char* why;
} kIdRules[] = {
    {[](const std::string& id) { return id.empty(); }, "为空"},
    {[](const std::string& id) { return id.find_first_of("/\\") != std::string::npos; }, "含有路径分隔符"},
    {[](const std::string& id) { return id.find("..") != std::string::npos; }, "含有.."},
    {HoldsUnsafeCharacter, "含有无法显示的字符"},
    {[](const std::string& id) { return !CStringUtil::IsUtf8(id); }, "不是有效的UTF-8文本"},
};

constexpr char kRepeated[] = "重复";

// A record quotes at most kScriptTextInRecord bytes of a value: the id, its cut mark
// and its quotes fit, so that the closing quote shows where the id was cut.
constexpr size_t kShownIdBytes = TERMWEAVE::kScriptTextInRecord - 2 - (sizeof TERMWEAVE::kCutMark - 1);

} // namespace

std::string QxGroupId::Shown(const std::string& id)
{
    return "\"" + TERMWEAVE::RecordText::forRecord(id, kShownIdBytes) + "\"";
}

const char* QxGroupId::WhyNoFileName(const std::string& id)
{
    for (const IdRule& rule : kIdRules)
        if (rule.breaks(id))
            return rule.why;
    return nullptr;
}

QxGroupId::Refusal QxGroupId::FirstRefused(const std::vector<YlcFileInfoData*>& groups)
{
    // The ids stay where the groups keep them: a project may hold long ones.
    std::set<std::string_view> seen;
    for (const YlcFileInfoData* group : groups) {
        const char* why = WhyNoFileName(group->ylcId);
        if (why == nullptr && !seen.insert(group->ylcId).second)
            why = kRepeated;
        if (why != nullptr)
            return {&group->ylcId, why};
    }
    return {nullptr, nullptr};
}

} // namespace QuixaLanugage
