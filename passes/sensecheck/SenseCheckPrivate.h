#ifndef SENSECHECK_SENSECHECKPRIVATE_H
#define SENSECHECK_SENSECHECKPRIVATE_H

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "language/BasicData.h"
#include "passes/sensecheck/SenseCheck.h"

namespace LanugageV4 {

class CBasicData;
class CBasicObject;
class CFunction;
class CToken;

typedef std::map<std::string, std::string> Keywords;

// The rules of the check, one operation per kind of node. The frame, names and
// constants live in SenseCheck.cpp, operators in SenseCheckOperators.cpp and
// calls in SenseCheckCalls.cpp.
class CSenseCheck::CSenseCheckPrivate {
public:
    explicit CSenseCheckPrivate(CLanguageData* data);
    virtual ~CSenseCheckPrivate();

    bool Analyze(std::vector<CSyntaxTreeNode*>& trees);
    void InnerAnalyzer(std::vector<CSyntaxTreeNode*>& nodes);

    // Each takes the table entry of the node's name, looked up once by InnerAnalyzer
    // (the source text for names and constants, the current text for variables).
    void identiferAnalyzer(CSyntaxTreeNode* node, CBasicObject* object);
    void variableAnalyzer(CSyntaxTreeNode* node, CBasicObject* object);
    void constAnalyzer(CSyntaxTreeNode* node, CBasicObject* named);

    void operatorAnalyzer(CSyntaxTreeNode* node);
    void assignOperator(CSyntaxTreeNode* node);
    void relationalOperator1(CSyntaxTreeNode* node);
    void relationalOperator2(CSyntaxTreeNode* node);
    void logicOperator(CSyntaxTreeNode* node);
    void arithmeticOperator(CSyntaxTreeNode* node);

    void funcAnalyzer(CSyntaxTreeNode* call);
    bool funcBasicData(CSyntaxTreeNode* call, std::vector<CFunction*>& candidates);

private:
    // Every record of the pass: Error, module SenseCheck, at the token's source row.
    void LogError(int code, CToken* token, const Keywords& keywords);
    void LogTokenValue(int code, CToken* token);
    CBasicObject* FindBasicObject(const std::string& name);

    void ResolveAliasOfLeftOperand(CSyntaxTreeNode* node);
    void TypeArithmetic(CSyntaxTreeNode* node, DataType working);
    void FoldArithmetic(CSyntaxTreeNode* node, DataType working);
    CBasicData* FoldIntegers(CSyntaxTreeNode* node);
    CBasicData* FoldReals(CSyntaxTreeNode* node);
    bool ResolveAliasArgument(CSyntaxTreeNode* argument, size_t index, const std::vector<CFunction*>& candidates);
    void CoerceArguments(CSyntaxTreeNode* call, CFunction* chosen);

    // Keyword maps of the operator errors: operator and both operand texts, or the operator alone.
    static Keywords OperandKeywords(CSyntaxTreeNode* node);
    static Keywords OperatorKeywords(CSyntaxTreeNode* node);

    CLanguageData* data;
    // The post-order walk of the current tree, kept so that its room is reused.
    std::vector<CSyntaxTreeNode*> walk;
    // The overloads that fit the call being bound, kept so that its room is reused.
    std::vector<CFunction*> candidates;
    // The named objects hashed by name, made at the first look-up of a run: a
    // compile looks names up several times per statement. The views point into
    // the keys of the data object's table, which the check never changes.
    std::unordered_map<std::string_view, CBasicObject*> objectsByName;
    bool objectsIndexed = false;
};

} // namespace LanugageV4

#endif
