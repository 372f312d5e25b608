#include "termweave/RegexCache.h"

#include "termweave/BoundedMatch.h"
#include "termweave/RegexRefusal.h"

namespace TERMWEAVE {

namespace {

// A regex compiled anew into an object that has its traits (the locale's
// character classes) keeps them, while one made from nothing looks them up in
// Boost's process-wide cache under a lock, which compiles on many threads would
// wait on. Every rule's expression is compiled into a copy of this one, made on
// first use, and so shares the traits Boost's cache would give it.
const boost::regex& TraitsHolder()
{
    static const boost::regex holder(".");
    return holder;
}

// The texts of the outcomes one request keeps: the phrases of a large home take a
// small share, and a request of phrases all different stops keeping at it.
const size_t kKeptBytesCeiling = 1024 * 1024;
// What an outcome costs beside its texts: its place in the table and its strings.
const size_t kOutcomeOverhead = 64;
// The places an expression's text may be met at before they are all forgotten.
const size_t kPlacesPerExpression = 4;

// The library compiles some expressions (alternatives, conditions, named groups
// referred to) at microseconds a byte: an expression is charged for its bytes
// before it is compiled.
const unsigned long long kCompileStepsPerByte = 1000;

} // namespace

bool RegexCache::matchWhole(const std::string& expression, const std::string& text, std::vector<std::string>* captures,
                            MatchBudget& budget)
{
    Expression& entry = compiledOf(expression, budget);
    if (entry.refusal)
        throw *entry.refusal;
    Outcomes* outcomes = outcomesOf(text);
    if (outcomes != nullptr && outcomes->size() <= entry.slot && !grow(*outcomes, entry.slot))
        outcomes = nullptr;
    Outcome* kept = outcomes != nullptr ? &(*outcomes)[entry.slot] : nullptr;
    if (kept != nullptr && kept->state != Outcome::UNKNOWN) {
        const bool matched = kept->state == Outcome::MATCHED;
        if (captures != nullptr && matched) {
            BoundedMatch::chargeCaptures(kept->captures, entry.regex, budget);
            *captures = kept->captures;
        }
        return matched;
    }
    std::vector<std::string> caught;
    const bool matched = BoundedMatch::whole(text, entry.regex, &caught, budget);
    if (kept != nullptr)
        keep(*kept, matched, caught);
    if (captures != nullptr && matched)
        *captures = std::move(caught);
    return matched;
}

void RegexCache::clear()
{
    byPlace.clear();
    compiled.clear();
    lastText = nullptr;
    lastOutcomes = nullptr;
    texts.clear();
    keptBytes = 0;
}

// The caller's text of the expression may move or change between calls; it is
// taken for the one met there before only when it still reads the same.
RegexCache::Expression& RegexCache::compiledOf(const std::string& expression, MatchBudget& budget)
{
    const auto met = byPlace.find(&expression);
    if (met != byPlace.end() && *met->second.text == expression)
        return *met->second.compiled;
    auto found = compiled.find(expression);
    if (found == compiled.end())
        found = compiled.emplace(expression, compile(expression, budget)).first;
    // Rules hold their expressions for the request; a caller that hands them from
    // ever new places would otherwise grow this table without end.
    if (byPlace.size() > kPlacesPerExpression * compiled.size())
        byPlace.clear();
    byPlace[&expression] = Place{&found->first, &found->second};
    return found->second;
}

RegexCache::Expression RegexCache::compile(const std::string& expression, MatchBudget& budget) const
{
    Expression entry{boost::regex(TraitsHolder()), compiled.size(), RegexRefusal::ofText(expression)};
    if (entry.refusal)
        return entry;
    budget.spend(kCompileStepsPerByte * expression.size());
    try {
        entry.regex.assign(expression, RegexRefusal::kCompiledAs);
        entry.refusal = RegexRefusal::ofCompiled(expression, entry.regex);
    } catch (const boost::regex_error& e) {
        entry.refusal = e;
    }
    return entry;
}

RegexCache::Outcomes* RegexCache::outcomesOf(const std::string& text)
{
    if (lastText != nullptr && *lastText == text)
        return lastOutcomes;
    auto found = texts.find(text);
    if (found == texts.end()) {
        if (!withinCeiling(kOutcomeOverhead + text.size()))
            return nullptr;
        found = texts.emplace(text, Outcomes()).first;
    }
    lastText = &found->first;
    lastOutcomes = &found->second;
    return lastOutcomes;
}

// A text's row grows to the slot of each expression met, within the ceiling too.
bool RegexCache::grow(Outcomes& outcomes, size_t slot)
{
    if (!withinCeiling((slot + 1 - outcomes.size()) * sizeof(Outcome)))
        return false;
    outcomes.resize(slot + 1);
    return true;
}

void RegexCache::keep(Outcome& outcome, bool matched, const std::vector<std::string>& captures)
{
    size_t bytes = kOutcomeOverhead;
    for (const std::string& capture : captures)
        bytes += kOutcomeOverhead + capture.size();
    if (!withinCeiling(bytes))
        return;
    outcome.state = matched ? Outcome::MATCHED : Outcome::MISSED;
    if (matched)
        outcome.captures = captures;
}

bool RegexCache::withinCeiling(size_t bytes)
{
    if (bytes > kKeptBytesCeiling - keptBytes)
        return false;
    keptBytes += bytes;
    return true;
}

} // namespace TERMWEAVE
