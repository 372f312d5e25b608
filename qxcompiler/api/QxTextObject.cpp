#include "qxcompiler/api/QxTextObject.h"

#include <cstring>

#include "qxcompiler/api/QxInputLimit.h"
#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/text/StringUtil.h"
#include "termweave/RecordText.h"

namespace QuixaLanugage {

namespace {

// Each reason: the words before and after the member it names, if any.
const struct {
    QxTextRefusal refusal;
    const char* before;
    const char* after;
} kReasons[] = {
    {QxTextRefusal::ZeroByte, "含有零字节", ""},    {QxTextRefusal::ZeroCharacter, "含有零字符", ""},
    {QxTextRefusal::NotObject, "不是JSON对象", ""}, {QxTextRefusal::NotText, "", "不是文本"},
    {QxTextRefusal::Missing, "缺少", ""},           {QxTextRefusal::DuplicateKey, "", "重复"},
};

QxTextVerdict Refused(QxTextRefusal refusal, const std::string& member = "")
{
    return QxTextVerdict{refusal, member, {}};
}

bool Asked(const char* name, const std::vector<QxTextMember>& members)
{
    for (const QxTextMember& member : members)
        if (std::strcmp(member.name, name) == 0)
            return true;
    return false;
}

// The names of the object's members that are not asked for, in the object's order.
std::vector<std::string> Unasked(const ZK_cJSON* object, const std::vector<QxTextMember>& members)
{
    std::vector<std::string> names;
    for (const ZK_cJSON* item = object->child; item; item = item->next)
        if (!Asked(item->string, members))
            names.emplace_back(item->string);
    return names;
}

} // namespace

bool QxTextVerdict::Accepted() const
{
    return refusal == QxTextRefusal::None;
}

std::string QxTextVerdict::Reason() const
{
    // The member may be a name the caller wrote: it is shown as a record quotes
    // what a user wrote.
    for (const auto& reason : kReasons)
        if (reason.refusal == refusal)
            return reason.before + TERMWEAVE::RecordText::forRecord(member) + reason.after;
    return "";
}

QxTextVerdict QxTextObject::Read(const std::string& text, const std::vector<QxTextMember>& members,
                                 std::vector<std::string>& texts)
{
    // cJSON reads by recursion, as deep as the text nests: on a thread without the
    // stack a request needs, nothing is read, and the compile or token list that the
    // front end runs next fails where it starts, with the stack record.
    if (RequestStackShort())
        return QxTextVerdict{};
    const size_t start = CStringUtil::SkipByteOrderMark(text);
    if (text.find('\0', start) != std::string::npos)
        return Refused(QxTextRefusal::ZeroByte);
    if (JsonView::ZeroEscapeAt(text, start) != std::string::npos)
        return Refused(QxTextRefusal::ZeroCharacter);
    const OwnedJson json(JsonView::Parse(text.c_str() + start), cJSON_Delete);
    if (!json)
        return Refused(QxTextRefusal::NotJson);
    if (!cJSON_IsObject(json.get()))
        return Refused(QxTextRefusal::NotObject);
    if (const char* duplicate = JsonView::DuplicateKey(json.get()))
        return Refused(QxTextRefusal::DuplicateKey, duplicate);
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
    return QxTextVerdict{QxTextRefusal::None, "", Unasked(json.get(), members)};
}

} // namespace QuixaLanugage
