#include "termweave/RegexRefusal.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace TERMWEAVE {

namespace {

namespace detail = boost::BOOST_REGEX_DETAIL_NS;

// The library compiles some expressions (alternatives, conditions, named groups
// referred to) at microseconds a byte, and some in time that grows with the square
// of their length: a longer one than any rule needs is never compiled.
const size_t kExpressionCeiling = 64 * 1024;
const char kTooLong[] = "正则表达式超过上限(字节):";

// Each group's captures are set up and copied at every try of a match, and handed
// to the script: a rule needs a handful.
const unsigned kGroupCeiling = 1000;

bool callsItself(const std::string&, const boost::regex& regex)
{
    return regex.get_data().m_has_recursions;
}

bool hasTooManyGroups(const std::string&, const boost::regex& regex)
{
    return regex.mark_count() > kGroupCeiling;
}

// A bracket set that the library cannot keep as a table of the 256 bytes (one that
// holds an element of several letters, such as [[.ae.]] or [[=ae=]]) is kept as a
// list, and each byte it meets is compared with every range and element of it.
bool keepsASetAsList(const std::string&, const boost::regex& regex)
{
    for (const detail::re_syntax_base* state = regex.get_data().m_first_state; state != nullptr;
         state = state->next.p)
        if (state->type == detail::syntax_element_long_set || state->type == detail::syntax_element_long_set_rep)
            return true;
    return false;
}

// Where two groups share a name, a reference to it (\k<n>, (?(<n>)…)) walks every
// group of that name at each of its steps. The library keeps where each group
// opens, and each group's name in a table by its hash: a named group's name is
// read where it opens, and looked up there.
bool namesAGroupTwice(const std::string& expression, const boost::regex& regex)
{
    static const struct {
        const char* opening;
        char closing;
    } kNameSpellings[] = {{"(?<", '>'}, {"(?'", '\''}};
    for (const auto& group : regex.get_data().m_subs)
        for (const auto& spelling : kNameSpellings) {
            const size_t opening = std::strlen(spelling.opening);
            if (expression.compare(group.first, opening, spelling.opening) != 0)
                continue;
            const size_t begin = group.first + opening;
            const size_t end = expression.find(spelling.closing, begin);
            const char* text = expression.data();
            const auto named = regex.get_data().equal_range(
                detail::hash_value_from_capture_name(text + begin, text + std::min(end, expression.size())));
            if (std::distance(named.first, named.second) > 1)
                return true;
        }
    return false;
}

// The message names the limit, when there is one, and the expression.
const struct {
    bool (*applies)(const std::string& expression, const boost::regex& regex);
    const char* reason;
    unsigned limit;
} kRefusals[] = {
    // A match that calls a group of its own expression keeps every call's captures
    // and counters, and spends on each step time that grows with their depth.
    {callsItself, "正则表达式不可调用自身的子表达式:", 0},
    {hasTooManyGroups, "正则表达式的捕获组超过上限(个):", kGroupCeiling},
    {keepsASetAsList, "正则表达式的字符集不可含多字符的元素:", 0},
    {namesAGroupTwice, "正则表达式的组名不可重复:", 0},
};

} // namespace

std::optional<boost::regex_error> RegexRefusal::ofText(const std::string& expression)
{
    if (expression.size() <= kExpressionCeiling)
        return std::nullopt;
    return boost::regex_error(kTooLong + std::to_string(kExpressionCeiling), boost::regex_constants::error_size, 0);
}

std::optional<boost::regex_error> RegexRefusal::ofCompiled(const std::string& expression, const boost::regex& regex)
{
    for (const auto& refusal : kRefusals) {
        if (!refusal.applies(expression, regex))
            continue;
        const std::string limit = refusal.limit != 0 ? std::to_string(refusal.limit) + ":" : "";
        return boost::regex_error(refusal.reason + limit + expression, boost::regex_constants::error_bad_pattern, 0);
    }
    return std::nullopt;
}

} // namespace TERMWEAVE
