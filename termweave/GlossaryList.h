#ifndef TERMWEAVE_GLOSSARYLIST_H
#define TERMWEAVE_GLOSSARYLIST_H

#include <string>

struct cJSON;

namespace TERMWEAVE {

// The two conversions a rule offers: rule-language text for the compile, the
// script's token description for the editor.
enum class GlossaryRoad { Logic, Token };

// One glossary rule as written in the rule JSON.
class GlossaryList {
public:
    // Category of the rules that convert the single actions of a delay phrase.
    static const int DELAY_PIECE_CATEGORY = 1;

    GlossaryList();
    virtual ~GlossaryList();

    // Reads the eight keys in their fixed order; returns the first key that is
    // missing (or not of its kind), or null when the rule is complete.
    const char* load(const cJSON* item);

    unsigned int tableLevel() const { return static_cast<unsigned int>(level); }
    const std::string& regex(GlossaryRoad road) const;
    const std::string& conversion(GlossaryRoad road) const;

    int level;
    int category;
    std::string type;
    std::string name;
    std::string logicRegularMatch;
    std::string logicConversionRules;
    std::string tokenRegularMatch;
    std::string tokenConversionRules;
};

} // namespace TERMWEAVE

#endif
