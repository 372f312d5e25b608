/*
 * Hands each row or statement to the private parser in input order and appends one tree, or a null
 * for a failure, to the caller's list. Earlier entries stay in place.
 */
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
    if (rows.empty())
        return false;
    // Room for every tree first: a tree once parsed is in the caller's list.
    trees.reserve(trees.size() + rows.size());
    for (std::vector<CToken*>& row : rows)
        trees.push_back(d->ParseRow(row));
    return true;
}

bool CParser::Analyze(const StatementMap& statements, std::vector<CSyntaxTreeNode*>& trees)
{
    if (statements.empty())
        return false;
    trees.reserve(trees.size() + statements.size());
    // Statements are parsed in map order, each with its row number.
    for (const auto& [row, text] : statements)
        trees.push_back(d->ParseStatement(text, row));
    return true;
}

} // namespace LanugageV4
