#ifndef TERMWEAVE_REGEXCACHE_H
#define TERMWEAVE_REGEXCACHE_H

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/regex.hpp>

#include "termweave/MatchBudget.h"

namespace TERMWEAVE {

// The rules' regular expressions, compiled and kept by their text, so that
// converting a phrase costs matching, not compiling; and what each matched of
// the phrases met so far, since a home's statements say the same phrases again
// and again, and every phrase meets every rule. An expression that cannot be
// matched (malformed, or refused by RegexRefusal) is kept with its error,
// compiled once at most, and throws the error again on every try; so does a
// match that spends its steps.
//
// A phrase meets the rules one after another, each expression held by its rule
// for the whole request: the text met last and each expression's place are
// found again by a comparison, not by hashing their texts once per rule.
class RegexCache {
public:
    // True when the expression matches the whole text, its captures 1 to n in
    // `captures` when given. Compiling the expression and making the match take
    // the steps they spend from the budget; a kept outcome spends only those of
    // copying its captures. Throws boost::regex_error for an expression that
    // cannot be matched, a match past its steps or captures too large, and once
    // the budget is spent.
    bool matchWhole(const std::string& expression, const std::string& text, std::vector<std::string>* captures,
                    MatchBudget& budget);
    void clear();

private:
    struct Expression {
        boost::regex regex;
        size_t slot;                               // its outcomes' place in each text's row
        std::optional<boost::regex_error> refusal; // why it cannot be matched
    };
    struct Outcome {
        enum State : unsigned char { UNKNOWN, MISSED, MATCHED } state = UNKNOWN;
        std::vector<std::string> captures;
    };
    // What the expressions matched of one text, by their slots.
    using Outcomes = std::vector<Outcome>;
    // Where an expression was last met: the caller's text of it, and the compiled one.
    struct Place {
        const std::string* text;
        Expression* compiled;
    };

    Expression& compiledOf(const std::string& expression, MatchBudget& budget);
    Expression compile(const std::string& expression, MatchBudget& budget) const;
    // The row of the text's outcomes, null when the kept texts are at their ceiling.
    Outcomes* outcomesOf(const std::string& text);
    // Grows a text's row to the slot; false when it cannot within the ceiling.
    bool grow(Outcomes& outcomes, size_t slot);
    // Keeps an outcome while the kept texts stay within their ceiling.
    void keep(Outcome& outcome, bool matched, const std::vector<std::string>& captures);
    bool withinCeiling(size_t bytes);

    std::unordered_map<std::string, Expression> compiled;
    std::unordered_map<const std::string*, Place> byPlace;
    std::unordered_map<std::string, Outcomes> texts;
    const std::string* lastText = nullptr;
    Outcomes* lastOutcomes = nullptr;
    size_t keptBytes = 0;
};

} // namespace TERMWEAVE

#endif
