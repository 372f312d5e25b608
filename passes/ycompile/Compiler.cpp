#include "passes/ycompile/Compiler.h"

#include <vector>

#include "language/ErrorCode.h"
#include "language/StackGuard.h"
#include "language/SyntaxTreeNode.h"
#include "makefile/MakeFile.h"
#include "passes/lexer/Lexer.h"
#include "passes/midform/MidForm.h"
#include "passes/optimizer/Optimizer.h"
#include "passes/outforge/OutForge.h"
#include "passes/parser/Parser.h"
#include "passes/precompile/PreCompiler.h"
#include "passes/sensecheck/ActionCheck.h"
#include "passes/sensecheck/SenseCheck.h"
#include "passes/ycompile/StageClock.h"
#include "seedtables/LanguageData.h"

namespace LanugageV4 {

class CCompiler::CCompilerPrivate {
public:
    CCompilerPrivate() : logger(new CLanguageLogger()), data(new CLanguageData(logger)) {}
    virtual ~CCompilerPrivate()
    {
        delete logger;
        delete data;
    }

    bool Compile(const _YFile& in, std::map<Y_FILE_TYPE, _YFile>& out);

    CLanguageLogger* logger;
    CLanguageData* data;

private:
    bool RunPasses(std::vector<CSyntaxTreeNode*>& trees);
    bool Lex();
    bool Parse(std::vector<CSyntaxTreeNode*>& trees);
    bool RunTreeStages(std::vector<CSyntaxTreeNode*>& trees);
    bool ToTargetCode(std::vector<CSyntaxTreeNode*>& trees);
    bool Pack(std::vector<CSyntaxTreeNode*>& trees, std::map<Y_FILE_TYPE, _YFile>& out);
    void Announce(const char* text) { data->Logout(LEVEL_INFO, MODULE_GLOBAL, text); }
    bool Finished(const char* lap);

    CStageClock clock;
};

bool CCompiler::CCompilerPrivate::Compile(const _YFile& in, std::map<Y_FILE_TYPE, _YFile>& out)
{
    // A thread that has not even the reserve left fails before anything starts.
    if (CStackGuard().IsLow()) {
        data->Logout(LEVEL_ERROR, MODULE_GLOBAL, ErrorCode::StackTooSmall, -1, -1, {});
        return false;
    }
    clock.Restart();
    // A missing text is loaded as an empty one, so that the loader's own error reports it.
    // The caller's text outlives the compile: the statements are read where they stand.
    const std::string_view text = in.data ? std::string_view(in.data) : std::string_view();
    bool loaded = data->LoadData(text);
    clock.Lap("数据加载总耗时");
    if (!loaded)
        return false;
    data->Logout(LEVEL_INFO, MODULE_GLOBAL, std::string("compiler core version: ") + Version::CORE_VERION);

    std::vector<CSyntaxTreeNode*> trees;
    clock.Restart();
    if (!RunPasses(trees)) {
        CSyntaxTreeNode::ReleaseSyntaxNode(trees);
        return false;
    }
    Announce("开始打包");
    bool packed = Pack(trees, out);
    Announce(packed ? "编译完成" : "编译失败");
    return packed;
}

bool CCompiler::CCompilerPrivate::RunPasses(std::vector<CSyntaxTreeNode*>& trees)
{
    Announce("开始预编译!");
    CPreCompiler precompiler(data);
    precompiler.PreCompile(data->GetLogics());
    if (!Finished("预编译耗时"))
        return false;

    return Lex() && Parse(trees) && RunTreeStages(trees);
}

// A stage that left an Error record stops the compile; otherwise its time is noted.
bool CCompiler::CCompilerPrivate::Finished(const char* lap)
{
    if (data->HasErr())
        return false;
    clock.Lap(lap);
    return true;
}

// Every statement is checked and listed here, before the parser reports on any; no
// token is kept: the parser has each statement cut again as it reads it.
bool CCompiler::CCompilerPrivate::Lex()
{
    Announce("开始词法分析!");
    CLexer lexer(data);
    if (!lexer.Scan(data->GetLogics()))
        return false;
    clock.Lap("词法分析耗时");
    return true;
}

// No stage reads the statements after the parser; their map goes with its stage.
bool CCompiler::CCompilerPrivate::Parse(std::vector<CSyntaxTreeNode*>& trees)
{
    Announce("开始语法分析!");
    CParser parser(data);
    const bool parsed = parser.Analyze(data->GetLogics(), trees);
    data->GetLogics().clear();
    return parsed && Finished("语法分析耗时");
}

bool CCompiler::CCompilerPrivate::RunTreeStages(std::vector<CSyntaxTreeNode*>& trees)
{
    Announce("开始语义分析!");
    CSenseCheck senseCheck(data);
    senseCheck.Analyze(trees);
    if (!Finished("语义分析耗时"))
        return false;
    // Every compile passes here, whoever asked for it; an editor's token list does not.
    CActionCheck(data).Analyze(trees);
    // It is the last to read the brackets: the later stages and the packer keep every
    // tree to the end of the compile, without the brackets' nodes.
    CSyntaxTreeNode::ReleaseBrackets(trees);

    Announce("开始中间代码分析!");
    CMidForm midForm(data);
    midForm.MidForm(trees);
    if (!Finished("中间代码耗时"))
        return false;

    Announce("开始代码优化!");
    COptimizer optimizer(data);
    optimizer.Optimizer(trees);
    if (!Finished("代码优化耗时"))
        return false;

    return ToTargetCode(trees);
}

bool CCompiler::CCompilerPrivate::ToTargetCode(std::vector<CSyntaxTreeNode*>& trees)
{
    Announce("开始生成目标代码!");
    COutForge outForge(data);
    for (CSyntaxTreeNode* root : trees) {
        if (!outForge.ToTargetCode(root))
            break;
    }
    return Finished("目标代码耗时");
}

bool CCompiler::CCompilerPrivate::Pack(std::vector<CSyntaxTreeNode*>& trees, std::map<Y_FILE_TYPE, _YFile>& out)
{
    clock.Restart();
    CLanguageMakeFile* makeFile = new CLanguageMakeFile(data);
    bool packed = makeFile->MakeFile(trees, out);
    delete makeFile;
    CSyntaxTreeNode::ReleaseSyntaxNode(trees);
    clock.Lap("打包耗时");
    return packed;
}

CCompiler::CCompiler() : d(new CCompilerPrivate())
{
    std::map<YConfigType, std::string> defaults;
    SetConfig(defaults);
}

CCompiler::~CCompiler()
{
    delete d;
}

bool CCompiler::Compile(const _YFile& in, std::map<Y_FILE_TYPE, _YFile>& out)
{
    return d->Compile(in, out);
}

CCompileLogInfo* CCompiler::GetErr()
{
    return d->data->GetErr();
}

bool CCompiler::SetConfig(std::map<YConfigType, std::string>& config)
{
    return d->data->setLanguageConfig(config);
}

void CCompiler::SetLogout(const std::string& sourceId, CompileLogCallBack callback, void* userData)
{
    d->logger->SetCallBack(callback);
    d->logger->SetSourceId(sourceId);
    d->logger->SetUserdata(userData);
}

} // namespace LanugageV4
