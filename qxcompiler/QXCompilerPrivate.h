#ifndef QXCOMPILER_QXCOMPILERPRIVATE_H
#define QXCOMPILER_QXCOMPILERPRIVATE_H

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qxcompiler/QXCompiler.h"
#include "qxcompiler/api/QxStatementPart.h"
#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/model/OwningList.h"
#include "qxcompiler/model/SyntaxTreeNode.h"
#include "qxcompiler/model/Token.h"
#include "qxcompiler/passes/QxLexer.h"

namespace LanugageV4 {
class CStageClock;
} // namespace LanugageV4

namespace QuixaLanugage {

class CLogicInfo;
class QXLanguageData;
class QxBasicCompile;
class QxNotation;
class QxTokenTrees;

class QXCompiler::QXCompilerPrivate {
public:
    QXCompilerPrivate();
    QXCompilerPrivate(const QXCompilerPrivate&) = delete;
    QXCompilerPrivate& operator=(const QXCompilerPrivate&) = delete;
    virtual ~QXCompilerPrivate();

    bool QXCompile(const std::map<QX_INTFILE_TYPE, std::string>& files,
                   std::map<QX_OUTFILE_TYPE, std::vector<QXFileInfo*>>& outFiles);
    std::string GetTokenList(const std::map<QX_INTFILE_TYPE, std::string>& files, const std::string& eventCondition,
                             const std::string& partCondition, const std::string& trueResult,
                             const std::string& falseResult);
    void SetLogout(const std::string& sourceId, QXLogCallBack callback, void* userData);
    void SetIgnoredMembers(const std::vector<std::string>& names);
    bool SetTextCeiling(size_t bytes);
    QXCompileLogInfo* GetErr();

    QXLanguageData* languageData;

private:
    // What the host's request held besides the texts it read, told where a request starts.
    std::vector<std::string> ignoredMembers;

    using TokenLists = std::vector<std::vector<CToken*>>;
    // The token lists of one statement, or its blanks, and the trees parsed from
    // them: released with their owner, whichever way the statement's work ends.
    using OwnedTokenLists = OwningList<TokenLists, &CToken::ReleaseTokens>;
    using OwnedTrees = OwningList<std::vector<CSyntaxTreeNode*>, &CSyntaxTreeNode::ReleaseSyntaxNode>;
    // User statement number -> the rule-language statements made from it.
    using GeneratedLogics = std::map<int, std::vector<std::unique_ptr<CLogicInfo>>>;
    // User statement number -> the running numbers of its generated statements.
    class LogicLinks;
    // The produced files of every group handled, one list per kind.
    struct ProducedFiles;

    void Progress(const std::string& text);
    bool StackLeft();
    // Each text of the request within the ceiling, or the request is refused before
    // any of them is read.
    bool WithinTextCeiling(const std::map<QX_INTFILE_TYPE, std::string>& files);
    // One Warning for each member of the host's request that it did not read.
    void WarnOfIgnoredMembers();
    // Cuts a statement composed at the joints given into its token and blank lists,
    // logging it as statement logicNo and handing the lexer lexerNo.
    bool Lex(QxLexer& lexer, int logicNo, int lexerNo, CLogicInfo* logic, const QxLexer::Joints& joints,
             TokenLists& tokens, TokenLists& blanks);
    // Marks the statement as one to compile as it was written.
    void WriteInRuleLanguage(CLogicInfo* logic);
    // Parses a glossary statement's token lists into trees and converts their
    // phrases, for a compile or for an editor's token list. False after an Error
    // record.
    bool AnalyzeGlossary(const std::string& logicNo, bool forTokenList, TokenLists& tokens, TokenLists& blanks,
                         std::vector<CSyntaxTreeNode*>& trees);
    // Every output group's id names a file of its own, or the compile is refused
    // before any work: each road makes file names of the ids.
    bool GroupIdsNameFiles();
    bool WithinLogicCount();
    void AddDefaultGroup();
    // Turns every statement of an output group into rule-language statements.
    // written: the user statements compiled as they were written, in the rule language.
    bool GenerateLogics(GeneratedLogics& generated, std::set<int>& written);
    // The statements no group names are drafts, left uncompiled: one Warning names
    // them all, so that one forgotten in the project file is seen.
    void WarnOfDrafts(const std::set<int>& grouped);
    // A statement a group names twice is packed twice, as the group lists it: a
    // Warning names the group and the number, once for each such number.
    void WarnOfRepeats();
    // A 结果 cell that holds an action of the rule language (an operator of it, a
    // literal, a call) makes the statement one of the rule language, compiled as
    // written.
    bool GenerateLogic(QxLexer& lexer, const QxNotation& notation, int logicNo, CLogicInfo* logic,
                       std::vector<std::unique_ptr<CLogicInfo>>& generated, std::set<int>& written);
    // A 条件 cell in the rule language may stand beside a 结果 cell of phrases: each
    // part of the cell (the whole cell; in a token list, each condition given) becomes
    // one token that holds the part's text as given, its rule-language text already,
    // and the statement is parsed as a glossary one.
    void TakeConditionAsWritten(std::vector<CToken*>& tokens, const std::vector<std::string>& texts);
    // Parses a glossary statement, converts its phrases and writes one statement
    // per tree.
    bool TranslateGlossary(int logicNo, CLogicInfo* logic, TokenLists& tokens, TokenLists& blanks,
                           std::vector<std::unique_ptr<CLogicInfo>>& generated);
    // The data object's statements become the generated ones, numbered from 1.
    void Renumber(GeneratedLogics& generated, LogicLinks& links);
    // Writes one rule-language text per output group and compiles them; nothing
    // is produced when no text could be written.
    bool WriteAndCompile(LogicLinks& links, const std::set<int>& written, ProducedFiles& produced,
                         LanugageV4::CStageClock& clock);
    // A statement compiled as written that the rule-language compiler refused, where
    // a cell of it reads as glossary phrases, mixed the two notations by mistake:
    // error 6003 names that cell, whatever the rule language made of its words, and
    // the word of the 结果 cell that made the statement one of the rule language. A
    // thread short of stack is told as it is. True when it told the failure.
    bool TellMixedNotation(LogicLinks& links, const std::set<int>& written, int logicNo, int srcRow, int code);
    // Where a record about a statement points: its row and number, and the place of
    // each of its cells.
    struct RecordPlace {
        int row;
        int logicNo;
        int conditionPos;
        int resultPos;
    };
    // The same for the tokens of a statement read as the rule language that its
    // compiler refused with the code given.
    bool TellMixing(const std::vector<CToken*>& tokens, int code, const RecordPlace& place);
    // Compiles the group texts in order up to the first that fails or is too
    // large; true when every one compiled.
    bool CompileGroups(QxBasicCompile& bridge, const std::vector<QXFileInfo*>& texts, ProducedFiles& produced);
    // Hands the lists out unless all packed files together are too large.
    bool Deliver(ProducedFiles& produced, std::map<QX_OUTFILE_TYPE, std::vector<QXFileInfo*>>& outFiles);
    // Error 114: the packed bytes exceed the named limit.
    void SizeError(const char* limitKey, int limit, long long size);

    // A part longer than the token list's ceiling is refused before it is read, as
    // one longer than the project's limit is; a project limit within the ceiling is
    // left to the data load, which names it.
    bool WithinPartCeiling(const std::string& eventCondition, const std::string& partCondition,
                           const std::string& trueResult, const std::string& falseResult);
    // The token list of a glossary statement: its trees with the token rules'
    // conversions of every phrase. A glossary statement has no false result.
    std::string GlossaryTokenList(TokenLists& tokens, TokenLists& blanks, const std::string& falseResult);
    // The token list of a statement in the rule language, from the rule-language
    // compiler's tokens; a statement that mixed the notations is refused as a compile
    // refuses it.
    std::string RuleLanguageTokenList(const std::vector<CToken*>& tokens, const QxStatementTexts& parts);
    // The token list of conditions in the rule language beside a result of phrases
    // and no false result, read as a compile reads the statement: the conditions'
    // trees are the rule-language compiler's, as they are written, and the result's
    // the glossary's.
    std::string WrittenConditionsTokenList(TokenLists& tokens, TokenLists& blanks, const QxStatementTexts& parts);
    // The glossary's answer of a statement cut into tokens; false after an Error record,
    // and where the statement makes no tree of two sides.
    bool GlossaryTrees(TokenLists& tokens, TokenLists& blanks, QxTokenTrees& answer);
    // The four members of one statement tree; false where it has no two sides.
    bool GlossaryAnswer(CSyntaxTreeNode* tree, QxTokenTrees& answer);
    // A subtree as an editor sees it: one converted phrase as the script made it,
    // anything larger as an "Expression" over its pieces in text order.
    ZK_cJSON* getCJSON_Order(CSyntaxTreeNode* node);
    // {} where the statement had no result.
    ZK_cJSON* getCJSONResult(CSyntaxTreeNode* node);
};

} // namespace QuixaLanugage

#endif
