#ifndef QXCOMPILER_DATA_GLOSSARYDEFINEDATA_H
#define QXCOMPILER_DATA_GLOSSARYDEFINEDATA_H

#include <string>

namespace QuixaLanugage {

// One glossary rule as the lexer and the parser see it; category 0 marks the
// operator words, whose level is their binding strength.
class GlossaryDefineData {
public:
    virtual ~GlossaryDefineData() = default;

    bool IsOperatorWord() const { return category == 0; }

    int level = 0;
    int category = 0;
    std::string type;
    std::string name;
    std::string logicRegularMatch;
    std::string logicConversionRules;
    std::string tokenRegularMatch;
    std::string tokenConversionRules;
};

} // namespace QuixaLanugage

#endif
