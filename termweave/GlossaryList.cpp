#include "termweave/GlossaryList.h"

#include <cjson/cJSON.h>

namespace TERMWEAVE {

namespace {

// The keys in the order they are read; the first one missing names the error.
struct RuleKey {
    const char* key;
    int GlossaryList::*number;
    std::string GlossaryList::*text;
};

const RuleKey kRuleKeys[] = {
    {"level", &GlossaryList::level, nullptr},
    {"category", &GlossaryList::category, nullptr},
    {"type", nullptr, &GlossaryList::type},
    {"name", nullptr, &GlossaryList::name},
    {"logicRegularMatch", nullptr, &GlossaryList::logicRegularMatch},
    {"logicConversionRules", nullptr, &GlossaryList::logicConversionRules},
    {"tokenRegularMatch", nullptr, &GlossaryList::tokenRegularMatch},
    {"tokenConversionRules", nullptr, &GlossaryList::tokenConversionRules},
};

} // namespace

GlossaryList::GlossaryList() : level(0), category(0) {}

GlossaryList::~GlossaryList() = default;

const char* GlossaryList::load(const cJSON* item)
{
    for (const RuleKey& k : kRuleKeys) {
        const cJSON* value = cJSON_GetObjectItemCaseSensitive(item, k.key);
        if (value == nullptr)
            return k.key;
        if (k.number != nullptr) {
            // The integer view: a number's integer part, 0 for any other kind.
            this->*k.number = value->valueint;
        } else {
            // A text key holding another kind is as good as missing.
            if (!cJSON_IsString(value) || value->valuestring == nullptr)
                return k.key;
            this->*k.text = value->valuestring;
        }
    }
    return nullptr;
}

const std::string& GlossaryList::regex(GlossaryRoad road) const
{
    return road == GlossaryRoad::Logic ? logicRegularMatch : tokenRegularMatch;
}

const std::string& GlossaryList::conversion(GlossaryRoad road) const
{
    return road == GlossaryRoad::Logic ? logicConversionRules : tokenConversionRules;
}

} // namespace TERMWEAVE
