/*
 * Forwards every call to a QxParserPrivate that it creates on construction and deletes on
 * destruction.
 */
#include "qxcompiler/passes/QxParser.h"

#include "qxcompiler/passes/QxParserPrivate.h"

namespace QuixaLanugage {

QxParser::QxParser(QXLanguageData* data) : d(new QxParserPrivate(data)) {}

QxParser::~QxParser()
{
    delete d;
}

CSyntaxTreeNode* QxParser::Analyze(std::vector<CToken*>& tokens)
{
    return d->Analyze(tokens);
}

void QxParser::NameTheParts()
{
    // The flag stays set for every later Analyze.
    d->namesParts = true;
}

} // namespace QuixaLanugage
