#include "qxcompiler/api/QxTextObject.h"

#include <memory>

#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/text/StringUtil.h"

namespace QuixaLanugage {

namespace {

using Json = std::unique_ptr<ZK_cJSON, void (*)(ZK_cJSON*)>;

// The escape of the zero character inside a JSON string. "\\u0000" is an escaped
// backslash before plain text: each backslash found starts an escape of two
// characters at least, so the search goes on behind it.
constexpr char kZeroEscape[] = "u0000";

// Each reason: the words before and after the member it names, if any.
const struct {
    QxTextRefusal refusal;
    const char* before;
    const char* after;
} kReasons[] = {
    {QxTextRefusal::ZeroByte, "含有零字节", ""},    {QxTextRefusal::ZeroCharacter, "含有零字符", ""},
    {QxTextRefusal::NotObject, "不是JSON对象", ""}, {QxTextRefusal::NotText, "", "不是文本"},
    {QxTextRefusal::Missing, "缺少", ""},
};

bool HoldsZeroEscape(const std::string& text, size_t from)
{
    for (size_t at = text.find('\\', from); at != std::string::npos; at = text.find('\\', at + 2))
        if (text.compare(at + 1, sizeof(kZeroEscape) - 1, kZeroEscape) == 0)
            return true;
    return false;
}

QxTextVerdict Refused(QxTextRefusal refusal, const char* member = "")
{
    return QxTextVerdict{refusal, member};
}

} // namespace

bool QxTextVerdict::Accepted() const
{
    return refusal == QxTextRefusal::None;
}

std::string QxTextVerdict::Reason() const
{
    for (const auto& reason : kReasons)
        if (reason.refusal == refusal)
            return reason.before + std::string(member) + reason.after;
    return "";
}

QxTextVerdict QxTextObject::Read(const std::string& text, const std::vector<QxTextMember>& members,
                                 std::vector<std::string>& texts)
{
    const size_t start = CStringUtil::SkipByteOrderMark(text);
    if (text.find('\0', start) != std::string::npos)
        return Refused(QxTextRefusal::ZeroByte);
    if (HoldsZeroEscape(text, start))
        return Refused(QxTextRefusal::ZeroCharacter);
    const Json json(JsonView::Parse(text.c_str() + start), cJSON_Delete);
    if (!json)
        return Refused(QxTextRefusal::NotJson);
    if (!cJSON_IsObject(json.get()))
        return Refused(QxTextRefusal::NotObject);
    std::vector<std::string> read;
    for (const QxTextMember& member : members) {
        const ZK_cJSON* item = JsonView::Item(json.get(), member.name);
        const char* value = JsonView::Text(item);
        if (item && !value)
            return Refused(QxTextRefusal::NotText, member.name);
        if (!item && member.required)
            return Refused(QxTextRefusal::Missing, member.name);
        read.emplace_back(value ? value : "");
    }
    texts = std::move(read);
    return QxTextVerdict{};
}

} // namespace QuixaLanugage
