#ifndef QXCOMPILER_DATA_GLOSSARYINFOFIELD_H
#define QXCOMPILER_DATA_GLOSSARYINFOFIELD_H

#include <map>
#include <string>
#include <vector>

#include "qxcompiler/data/GlossaryDefineData.h"
#include "qxcompiler/data/LuaData.h"

namespace QuixaLanugage {

// "GlossaryInfo" of the system file: the script setting and the glossary rules,
// both as printed for the engine and as definitions by level and by name.
class GlossaryInfoField {
public:
    GlossaryInfoField();
    GlossaryInfoField(const GlossaryInfoField&) = delete;
    GlossaryInfoField& operator=(const GlossaryInfoField&) = delete;
    virtual ~GlossaryInfoField();

    // A rule whose level a rule before it holds: the engine tries one rule a level,
    // the first, so the later one is never used.
    struct RepeatedLevel {
        int level;
        std::string kept;
        std::string dropped;
    };

    // The first rule that could not be read: the key it lacks (a text key counts
    // as lacking when it is no text), or a number key whose value the engine cannot
    // hold, that value printed and the rule's name. An empty key when every rule was read.
    struct BadRule {
        std::string key;
        std::string value;
        std::string rule;
    };

    // Reads the definitions of glossaryDefineText up to the first bad rule. The
    // first definition of a level, and of a name, stays; repeatedLevels names every
    // later rule of a level, in file order.
    BadRule analysisGlossaryDefine();
    // The printed rules; the empty list until a file gives some.
    std::string DefineText() const;
    // Whether a statement's lexer cuts `name` as an operator word: the rule of that
    // name is one, and the first of its level.
    bool HasOperatorWord(const std::string& name) const;

    LuaData* luaData;
    // The "GlossaryDefine" value printed; empty until a file gives one.
    std::string glossaryDefineText;
    std::map<unsigned int, GlossaryDefineData*> defineByLevel;
    std::map<std::string, GlossaryDefineData*> defineByName;
    // What the last analysisGlossaryDefine found.
    std::vector<RepeatedLevel> repeatedLevels;
};

} // namespace QuixaLanugage

#endif
