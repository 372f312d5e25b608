#include "Parser.h"

#include "ParserPrivate.h"

namespace LanugageV4 {

CParser::CParser(CLanguageData* data) : d(new CParserPrivate(data)) {}

CParser::~CParser()
{
    delete d;
}

bool CParser::Analyze(std::vector<std::vector<CToken*>>& rows,
                      std::vector<CSyntaxTreeNode*>& trees)
{
    if (rows.empty())
        return false;
    for (const std::vector<CToken*>& row : rows)
        trees.push_back(d->ParseRow(row));
    return true;
}

} // namespace LanugageV4
