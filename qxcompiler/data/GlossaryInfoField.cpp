#include "qxcompiler/data/GlossaryInfoField.h"

#include <climits>
#include <memory>
#include <set>

#include "qxcompiler/data/JsonFields.h"

namespace QuixaLanugage {

namespace {

// Fills the definition from one rule object; the first key missing, or nullptr.
const char* ReadRule(const ZK_cJSON* rule, GlossaryDefineData& define)
{
    return JsonFields(rule)
        .Number("level", define.level)
        .Number("category", define.category)
        .Text("type", define.type)
        .Text("name", define.name)
        .Text("logicRegularMatch", define.logicRegularMatch)
        .Text("logicConversionRules", define.logicConversionRules)
        .Text("tokenRegularMatch", define.tokenRegularMatch)
        .Text("tokenConversionRules", define.tokenConversionRules)
        .Missing();
}

// The number keys of a rule and the least value the engine holds of each, the most
// being INT_MAX. The engine orders the rules by level as unsigned numbers, and the
// parser binds operator words from level 0 up, so that a negative level ends every
// expression at its word; a category is only compared.
struct NumberKey {
    const char* key;
    double least;
};

const NumberKey kNumberKeys[] = {{"level", 0}, {"category", INT_MIN}};

// The first number key of a complete rule whose value the engine cannot hold, or
// nullptr: the value would be clamped, rounded or guessed without a word.
const char* NumberOutOfRange(const ZK_cJSON* rule)
{
    for (const NumberKey& number : kNumberKeys)
        if (!JsonView::IsWholeNumber(JsonView::Item(rule, number.key), number.least, INT_MAX))
            return number.key;
    return nullptr;
}

} // namespace

GlossaryInfoField::GlossaryInfoField() : luaData(new LuaData) {}

GlossaryInfoField::~GlossaryInfoField()
{
    delete luaData;
    std::set<GlossaryDefineData*> owned;
    for (const auto& entry : defineByLevel)
        owned.insert(entry.second);
    for (const auto& entry : defineByName)
        owned.insert(entry.second);
    for (GlossaryDefineData* define : owned)
        delete define;
}

GlossaryInfoField::BadRule GlossaryInfoField::analysisGlossaryDefine()
{
    repeatedLevels.clear();
    OwnedJson rules(JsonView::Parse(glossaryDefineText.c_str()), cJSON_Delete);
    const ZK_cJSON* rule = nullptr;
    cJSON_ArrayForEach(rule, rules.get())
    {
        auto define = std::make_unique<GlossaryDefineData>();
        if (const char* missing = ReadRule(rule, *define))
            return {missing, "", ""};
        if (const char* key = NumberOutOfRange(rule))
            return {key, JsonView::Print(JsonView::Item(rule, key)), define->name};
        // A map that holds the rule owns it from then on, so that memory that runs out
        // on the next step leaves it owned once.
        GlossaryDefineData* kept = define.get();
        const auto [atLevel, byLevel] = defineByLevel.emplace(static_cast<unsigned int>(kept->level), kept);
        if (byLevel)
            define.release();
        else
            repeatedLevels.push_back({kept->level, atLevel->second->name, kept->name});
        if (defineByName.emplace(kept->name, kept).second)
            define.release();
    }
    return {};
}

std::string GlossaryInfoField::DefineText() const
{
    return glossaryDefineText.empty() ? "[]" : glossaryDefineText;
}

bool GlossaryInfoField::HasOperatorWord(const std::string& name) const
{
    const auto byName = defineByName.find(name);
    if (byName == defineByName.end() || !byName->second->IsOperatorWord())
        return false;
    const auto byLevel = defineByLevel.find(static_cast<unsigned int>(byName->second->level));
    return byLevel != defineByLevel.end() && byLevel->second == byName->second;
}

} // namespace QuixaLanugage
