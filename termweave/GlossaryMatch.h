#ifndef TERMWEAVE_GLOSSARYMATCH_H
#define TERMWEAVE_GLOSSARYMATCH_H

#include <map>
#include <string>
#include <vector>

#include "termweave/GlossaryList.h"
#include "termweave/GlossaryTypes.h"
#include "termweave/MatchBudget.h"
#include "termweave/RegexCache.h"
#include "termweave/sandbox/LuaScript.h"

namespace TERMWEAVE {

class GlossaryData;

// Runs the conversion script and matches phrases against the rule table of its
// owner: full matches in ascending level, delay phrases split into actions.
class GlossaryMatch {
public:
    explicit GlossaryMatch(GlossaryData* owner);
    virtual ~GlossaryMatch();
    GlossaryMatch(const GlossaryMatch&) = delete;
    GlossaryMatch& operator=(const GlossaryMatch&) = delete;

    void clearDataTables() { dataTables.clear(); }
    void addDataTable(DataSource source, const std::string& text) { dataTables.emplace(source, text); }
    void setScriptMap(const std::map<LUATYPE, std::string>& script) { scriptMap = script; }
    // Starts a new interpreter, runs the script and hands it the data tables.
    bool initLua();
    // Lets the tests meet the budget of the steps the rules' matches spend, and
    // their ceiling of CPU time, with small homes; engines started afterwards use
    // them. Each answers what it replaces.
    static unsigned long long setStepBudgetForTests(unsigned long long steps);
    static double setCpuCeilingForTests(double seconds);

    // The converted phrase, or the empty text with the reason logged.
    std::string analyze(GlossaryRoad road, const std::string& phrase);
    bool contextData(const std::string& luaFunction, const std::string& value);
    std::string getGlobalString(const std::string& name);
    std::vector<std::string> takeScriptOutput() { return interpreter.takeOutput(); }

private:
    bool runScript();
    std::string convert(GlossaryRoad road, const std::string& phrase, const GlossaryList& rule, int depth);
    std::string convertAction(GlossaryRoad road, const std::string& action, int depth);
    // True once a limit of the script, or the rules' budget, ended the request.
    bool requestEnded() const;
    // True once the phrase's conversion must end: its delay phrases went too far,
    // or the request ended.
    bool stopped() const;
    bool enterDelay(int depth);
    // Spends one try of a rule on a delay action; false, after logging, once the
    // phrase has spent them all, which ends its conversion.
    bool tryAction();
    bool replaceDelayActions(std::vector<std::string>& captures, int depth);
    bool describeDelayActions(const std::vector<std::string>& captures, int depth);
    std::string callLuaGlossary(const GlossaryList& rule, GlossaryRoad road, const std::vector<std::string>& captures);

    // What the rules' tries, compiles and matches may still spend for this
    // request, and the reason once it is spent.
    MatchBudget budget;
    std::string budgetSpent;
    GlossaryData* owner;
    LuaScript interpreter;
    LUATYPE scriptKind;
    std::string scriptText;
    std::map<LUATYPE, std::string> scriptMap;
    std::map<DataSource, std::string> dataTables;
    RegexCache regexes;
    // Set when delay phrases nest too deep or their actions spend every try;
    // ends the conversion of the phrase.
    bool abandoned;
    // Set when a handler answered what is no text; the phrase fails for it.
    bool answeredNoText;
    size_t actionTries;
};

} // namespace TERMWEAVE

#endif
