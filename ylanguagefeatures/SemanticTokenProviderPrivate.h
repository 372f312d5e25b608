#ifndef YLANGUAGEFEATURES_SEMANTICTOKENPROVIDERPRIVATE_H
#define YLANGUAGEFEATURES_SEMANTICTOKENPROVIDERPRIVATE_H

#include <map>
#include <string>
#include <vector>

#include "language/LanguageLogger.h"
#include "language/StackGuard.h"
#include "language/SyntaxTreeVistor.h"
#include "seedtables/YConfigType.h"
#include "ylanguagefeatures/LangFeaturesData.h"
#include "ylanguagefeatures/SemanticTokenProvider.h"

namespace LanugageV4 {

class CSemanticTokenProviderBuilder;
class CSyntaxTreeNode;
class CToken;

// The provider's work. Each call loads a fresh data object, keeps the lexer's
// rows of its first statement until the next call, and converts the first tree;
// the trees themselves live for the call only.
class CSemanticTokenProvider::CSemanticTokenProviderPrivate {
public:
    CSemanticTokenProviderPrivate(CSemanticTokenProviderBuilder* builder, const std::string& partialInputTxt);
    virtual ~CSemanticTokenProviderPrivate();
    CSemanticTokenProviderPrivate(const CSemanticTokenProviderPrivate&) = delete;
    CSemanticTokenProviderPrivate& operator=(const CSemanticTokenProviderPrivate&) = delete;

    CSemanticTokens* GetSemanticTokens(const std::string& statement);
    CCompileLogInfo* GetErr();
    // For a call cut short by exhausted memory.
    void LogOutOfMemory();
    // The four parts of the first tree, kept among the results, or null when the
    // rows or trees hold no statement to convert.
    CSemanticTokens* TokensOfFirstStatement(std::vector<CSyntaxTreeNode*>& trees);

    std::map<YConfigType, std::string> config;
    void* userData;
    std::string logCtx;
    CompileLogCallBack callback;
    std::string partialInputTxt;
    // The text of the last call, which the data object's statements refer into.
    std::string loadedText;
    CLangFeaturesData* languageData = nullptr;
    CLanguageLogger* logger;
    std::vector<CSemanticTokens*> results;
    std::vector<std::vector<CToken*>> blankRows;
    std::vector<std::vector<CToken*>> tokenRows;
    // The tokens and blanks of the first row by position; a token wins over a blank.
    std::map<int, CToken*> positionMap;

private:
    std::string TextToLoad(const std::string& statement) const;
    bool Load(const std::string& text);
    bool RefuseZeroByte(const std::string& text);
    bool RunFrontHalf(std::vector<CSyntaxTreeNode*>& trees);
    void MapFirstRow();
    void Announce(const std::string& text);

    CSemanticTokens* SplitStatement(CSyntaxTreeNode* root);
    CSemanticToken* Convert(CSyntaxTreeNode* node);
    void Span(CSyntaxTreeNode* node, int* start, int* end);
    void FillTexts(CSemanticToken* token, int start, int end);
    void AddCallChildren(CSemanticToken* token, CSyntaxTreeNode* call);
    void AddOperationChildren(CSemanticToken* token, CSyntaxTreeNode* node);
    CSemanticToken* CommaAfter(CSyntaxTreeNode* argument);

    CSyntaxTreeVistor visitor;
    CStackGuard stack; // the stack of the thread of the current call
};

} // namespace LanugageV4

#endif
