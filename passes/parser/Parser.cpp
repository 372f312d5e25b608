#include "passes/parser/Parser.h"

#include "passes/parser/ParserPrivate.h"

namespace LanugageV4 {

CParser::CParser(CLanguageData* data) : d(new CParserPrivate(data)) {}

CParser::~CParser()
{
    delete d;
}

bool CParser::Analyze(std::vector<std::vector<CToken*>>& rows, std::vector<CSyntaxTreeNode*>& trees)
{
    return d->ParseRows(rows, trees, false);
}

bool CParser::AnalyzeTakingTokens(std::vector<std::vector<CToken*>>& rows, std::vector<CSyntaxTreeNode*>& trees)
{
    return d->ParseRows(rows, trees, true);
}

} // namespace LanugageV4
