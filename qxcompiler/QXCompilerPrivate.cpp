// The compiler's private part: the compile request, from the data load to the delivered files.
#include "qxcompiler/QXCompilerPrivate.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <set>

#include "language/ErrorCode.h"
#include "passes/ycompile/Compiler.h"
#include "passes/ycompile/StageClock.h"
#include "qxcompiler/api/QxGroupId.h"
#include "qxcompiler/api/QxInputLimit.h"
#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/emit/QxBasicCompile.h"
#include "qxcompiler/emit/QxLogicData.h"
#include "qxcompiler/emit/QxRuleText.h"
#include "qxcompiler/emit/TransferTxt.h"
#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/model/SyntaxTreeNode.h"
#include "qxcompiler/model/Token.h"
#include "qxcompiler/passes/QxLexer.h"
#include "qxcompiler/passes/QxNotation.h"
#include "qxcompiler/passes/QxParser.h"
#include "qxcompiler/passes/QxPreCompiler.h"
#include "qxcompiler/passes/QxSenseCheck.h"
#include "qxcompiler/text/ErrorCode.h"
#include "qxcompiler/text/QxConstants.h"
#include "qxcompiler/text/StringUtil.h"

namespace QuixaLanugage {

namespace {

// The largest statement limit a project may set, and the largest byte limit for
// one packed file or for all of them.
constexpr uint32_t kMaxLogicCount = 500;
constexpr int kMaxYlcBytes = 262144;

// The rule-language compiler names a word that is none of its own under this key;
// a statement that mixed the notations names the word of its 结果 cell that made
// it one of the rule language under the other.
constexpr char kUnknownTokenKey[] = "token";
constexpr char kRuleLanguageKey[] = "结果中的规则语言";

std::string Numbered(const char* before, int logicNo, const char* after)
{
    return before + std::to_string(logicNo) + after;
}

// A limit of 0 or below means none; one above the largest is refused outright.
bool ExceedsByteLimit(int limit, long long size)
{
    return limit > kMaxYlcBytes || (limit > 0 && size > limit);
}

// The statement rebuilt from the converted phrases of one tree.
std::unique_ptr<CLogicInfo> TreeLogic(int srcRow, CSyntaxTreeNode* tree)
{
    return std::make_unique<CLogicInfo>(srcRow, QxRuleText().Write(tree), LOGIC_GLOSSARY);
}

using OwnedTokens = OwningList<std::vector<CToken*>, &CToken::ReleaseTokens>;

// The writer's group texts, which the compile reads and nobody else keeps.
using GroupTexts = OwningList<std::vector<QXFileInfo*>, &QXFileInfo::ReleaseFiles>;
// Files this compile produced; a null entry stands for a group that failed.
using FileList = std::vector<std::unique_ptr<QXFileInfo>>;

std::unique_ptr<QXFileInfo> ByteFile(const std::string& name, std::vector<int>& numbers,
                                     const std::vector<unsigned char>& bytes)
{
    return std::make_unique<QXFileInfo>(name, numbers, reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
}

// The list becomes the caller's. A caller that handed in a filled map keeps its
// own list, and ours goes with its owner.
void DeliverList(std::map<QX_OUTFILE_TYPE, std::vector<QXFileInfo*>>& outFiles, QX_OUTFILE_TYPE key, FileList& files)
{
    const auto [delivered, inserted] = outFiles.emplace(key, std::vector<QXFileInfo*>());
    if (!inserted)
        return;
    delivered->second.reserve(files.size());
    for (std::unique_ptr<QXFileInfo>& file : files)
        delivered->second.push_back(file.release());
}

} // namespace

// The links handed to the text writer and the bridge point into records that
// live as long as the links do.
class QXCompiler::QXCompilerPrivate::LogicLinks {
public:
    LogicLinks() = default;
    LogicLinks(const LogicLinks&) = delete;
    LogicLinks& operator=(const LogicLinks&) = delete;

    void Add(int userLogicNo, int logicNo, int srcRow)
    {
        records.emplace_back(logicNo, srcRow);
        links[userLogicNo].push_back(&records.back());
    }
    std::map<int, std::vector<QxLogicData*>>& Map() { return links; }

private:
    // A deque keeps every record where it is while more are added.
    std::deque<QxLogicData> records;
    std::map<int, std::vector<QxLogicData*>> links;
};

struct QXCompiler::QXCompilerPrivate::ProducedFiles {
    FileList ylc;
    FileList txt;
    FileList moni;
    // The packed bytes of every group that compiled.
    long long total = 0;
};

QXCompiler::QXCompilerPrivate::QXCompilerPrivate() : languageData(new QXLanguageData) {}

QXCompiler::QXCompilerPrivate::~QXCompilerPrivate()
{
    delete languageData;
}

void QXCompiler::QXCompilerPrivate::SetLogout(const std::string& sourceId, QXLogCallBack callback, void* userData)
{
    languageData->SetLogout(sourceId, callback, userData);
}

void QXCompiler::QXCompilerPrivate::SetIgnoredMembers(const std::vector<std::string>& names)
{
    ignoredMembers = names;
}

bool QXCompiler::QXCompilerPrivate::SetTextCeiling(size_t bytes)
{
    if (!IsTextCeiling(bytes))
        return false;
    languageData->SetTextCeiling(bytes);
    return true;
}

QXCompileLogInfo* QXCompiler::QXCompilerPrivate::GetErr()
{
    return languageData->GetErr();
}

void QXCompiler::QXCompilerPrivate::Progress(const std::string& text)
{
    languageData->Logout(Info, QXEGlobal, text, -1);
}

// A request on a thread without the stack that its data load and the script's
// start need fails before it starts.
bool QXCompiler::QXCompilerPrivate::StackLeft()
{
    if (!RequestStackShort())
        return true;
    languageData->Logout(Error, QXEGlobal, QXError::StackTooSmall, -1, -1, {}, -1);
    return false;
}

bool QXCompiler::QXCompilerPrivate::WithinTextCeiling(const std::map<QX_INTFILE_TYPE, std::string>& files)
{
    const size_t textCeiling = languageData->GetTextCeiling();
    for (const QxInFileKind& kind : kInFileKinds) {
        const auto file = files.find(kind.type);
        if (file == files.end() || file->second.size() <= textCeiling)
            continue;
        languageData->Logout(Error, QXELanguageData, QXError::DataOutOfRange, -1, -1,
                             {{"名称", kind.title},
                              {"字节数", std::to_string(file->second.size())},
                              {"最大字节数", std::to_string(textCeiling)}},
                             -1);
        return false;
    }
    return true;
}

void QXCompiler::QXCompilerPrivate::WarnOfIgnoredMembers()
{
    for (const std::string& name : ignoredMembers)
        languageData->Logout(Warning, QXEGlobal, QXError::RequestMemberIgnored, -1, -1, {{"成员", name}}, -1);
}

bool QXCompiler::QXCompilerPrivate::QXCompile(const std::map<QX_INTFILE_TYPE, std::string>& files,
                                              std::map<QX_OUTFILE_TYPE, std::vector<QXFileInfo*>>& outFiles)
{
    if (!StackLeft())
        return false;
    LanugageV4::CStageClock clock;
    Progress(std::string("qxcompiler version: ") + Version::CORE_VERION);
    Progress("开始家居编译!");
    WarnOfIgnoredMembers();
    // Without a user text there is nothing to compile: refused as an empty one is,
    // never answered as a success without files.
    if (files.find(QX_FILE_TYPE_USER) == files.end()) {
        languageData->Logout(Error, QXELanguageData, QXError::FileEmpty, -1, -1, {{"名称", "用户文件"}}, -1);
        return false;
    }
    if (!WithinTextCeiling(files) || !languageData->LoadData(true, files))
        return false;
    clock.Lap("qxcompiler loadData time");
    if (!GroupIdsNameFiles() || !WithinLogicCount())
        return false;
    if (languageData->GetLogics().empty())
        return true;
    Progress("开始预编译!");
    QxPreCompiler(languageData).PreCompile(languageData->GetLogics());
    if (languageData->HasErr())
        return false;
    AddDefaultGroup();

    GeneratedLogics generated;
    std::set<int> written;
    if (!GenerateLogics(generated, written))
        return false;
    clock.Lap("qxcompiler time");
    LogicLinks links;
    Renumber(generated, links);
    ProducedFiles produced;
    const bool compiled = WriteAndCompile(links, written, produced, clock);
    // Nothing at all was written: the writer has said why, or had nothing to say.
    if (produced.ylc.empty())
        return false;
    if (!Deliver(produced, outFiles))
        return false;
    clock.Lap("baseCompiler Time");
    // A group left unwritten (a statement number no statement has) is an Error
    // record too: the files of the other groups do not make the compile a success.
    return compiled && !languageData->HasErr();
}

bool QXCompiler::QXCompilerPrivate::GroupIdsNameFiles()
{
    const QxGroupId::Refusal refused =
        QxGroupId::FirstRefused(languageData->GetSystemDefine()->ylcFileInfo->fileInfoList);
    if (refused.id == nullptr)
        return true;
    languageData->Logout(Error, QXELanguageData, QXError::GroupIdUnusable, -1, -1,
                         {{"ylcId", QxGroupId::Shown(*refused.id)}, {LanugageV4::kReasonKey, refused.why}}, -1);
    return false;
}

bool QXCompiler::QXCompilerPrivate::WithinLogicCount()
{
    const int limit = languageData->GetSystemDefine()->configInfo->qxConfig->maxLogicCount;
    const size_t count = languageData->GetLogics().size();
    // A negative limit reads as a huge one and is refused like any above the most.
    if (static_cast<uint32_t>(limit) <= kMaxLogicCount && (limit == 0 || count <= static_cast<size_t>(limit)))
        return true;
    languageData->Logout(Error, QXELanguageData, QXError::LogicCountOutOfRange, -1, -1,
                         {{"QX_CONFIG_MAX_LOGICCOUNT", std::to_string(limit)}}, -1);
    return false;
}

void QXCompiler::QXCompilerPrivate::AddDefaultGroup()
{
    auto& groups = languageData->GetSystemDefine()->ylcFileInfo->fileInfoList;
    if (!groups.empty())
        return;
    auto* group = new YlcFileInfoData;
    for (const auto& [logicNo, logic] : languageData->GetLogics())
        group->logicNoList.push_back(logicNo);
    groups.push_back(group);
}

bool QXCompiler::QXCompilerPrivate::GenerateLogics(GeneratedLogics& generated, std::set<int>& written)
{
    std::set<int> grouped;
    for (const YlcFileInfoData* group : languageData->GetSystemDefine()->ylcFileInfo->fileInfoList)
        grouped.insert(group->logicNoList.begin(), group->logicNoList.end());
    WarnOfDrafts(grouped);
    WarnOfRepeats();
    // The operator words and the functions are the same for every statement: they
    // are learnt once.
    QxLexer lexer(languageData);
    const QxNotation notation(languageData);
    for (const auto& [logicNo, logic] : languageData->GetLogics()) {
        if (grouped.count(logicNo) && !GenerateLogic(lexer, notation, logicNo, logic, generated[logicNo], written))
            return false;
    }
    return true;
}

void QXCompiler::QXCompilerPrivate::WarnOfDrafts(const std::set<int>& grouped)
{
    std::string drafts;
    for (const auto& [logicNo, logic] : languageData->GetLogics()) {
        if (!grouped.count(logicNo))
            drafts += (drafts.empty() ? "" : ",") + std::to_string(logicNo);
    }
    if (!drafts.empty())
        languageData->Logout(Warning, QXEGlobal, QXError::LogicsOutsideGroups, -1, -1, {{"语句表的语句编号", drafts}},
                             -1);
}

void QXCompiler::QXCompilerPrivate::WarnOfRepeats()
{
    for (const YlcFileInfoData* group : languageData->GetSystemDefine()->ylcFileInfo->fileInfoList) {
        std::set<int> listed;
        std::set<int> told;
        for (int logicNo : group->logicNoList) {
            if (!listed.insert(logicNo).second && told.insert(logicNo).second)
                languageData->Logout(Warning, QXEGlobal, QXError::LogicNoRepeated, -1, -1,
                                     {{"ylcId", group->ylcId}, {"logicNoList", std::to_string(logicNo)}}, -1);
        }
    }
}

bool QXCompiler::QXCompilerPrivate::GenerateLogic(QxLexer& lexer, const QxNotation& notation, int logicNo,
                                                  CLogicInfo* logic,
                                                  std::vector<std::unique_ptr<CLogicInfo>>& generated,
                                                  std::set<int>& written)
{
    OwnedTokenLists tokens;
    OwnedTokenLists blanks;
    if (!Lex(lexer, logicNo, logicNo, logic, QxLexer::CellJoints(*logic), tokens.Get(), blanks.Get()))
        return false;
    Progress(Numbered("词法分析", logicNo, "结束!"));
    switch (notation.ReadingOf(tokens.Get().front())) {
    case QxNotation::READ_CONDITION_AS_WRITTEN:
        TakeConditionAsWritten(tokens.Get().front(), {std::string(logic->GetConditionLogic())});
        return TranslateGlossary(logicNo, logic, tokens.Get(), blanks.Get(), generated);
    case QxNotation::READ_AS_PHRASES:
        return TranslateGlossary(logicNo, logic, tokens.Get(), blanks.Get(), generated);
    case QxNotation::READ_AS_RULE_LANGUAGE:
        break;
    }
    WriteInRuleLanguage(logic);
    // The statement read is dropped once every statement is generated: the one
    // generated takes its texts over.
    auto taken = std::make_unique<CLogicInfo>(std::move(*logic));
    taken->SetLogicType(LOGIC_GLOSSARY);
    generated.push_back(std::move(taken));
    written.insert(logicNo);
    return true;
}

bool QXCompiler::QXCompilerPrivate::Lex(QxLexer& lexer, int logicNo, int lexerNo, CLogicInfo* logic,
                                        const QxLexer::Joints& joints, TokenLists& tokens, TokenLists& blanks)
{
    Progress(Numbered("开始词法分析", logicNo, "!"));
    return lexer.Analyze(lexerNo, logic, joints, tokens, blanks);
}

void QXCompiler::QXCompilerPrivate::WriteInRuleLanguage(CLogicInfo* logic)
{
    logic->SetLogicType(LOGIC_BASIC);
    logic->SetBasicLogic(logic->GetLogic());
}

// Every token is made before one is dropped: memory that runs out leaves the list
// as it was, each token in it once.
void QXCompiler::QXCompilerPrivate::TakeConditionAsWritten(std::vector<CToken*>& list,
                                                           const std::vector<std::string>& texts)
{
    const auto join = std::find_if(list.begin(), list.end(), CToken::IsCellJoin);
    std::vector<CToken*> taken;
    taken.reserve(list.size());
    OwnedTokens written;
    written.Get().reserve(texts.size());
    auto text = texts.begin();
    for (auto part = list.begin(); part != join; ++text) {
        const CToken* first = *part;
        written.Get().push_back(new CToken(*text, first->GetPos(), first->GetSrcRowNo(), first->GetRowNo(),
                                           TOKEN_TYPE_WORD, GLOSSARY_NONE));
        written.Get().back()->SetLogicNo(first->GetLogicNo());
        written.Get().back()->SetBasicValue(*text);
        taken.push_back(written.Get().back());
        part = std::find_if(part, join, CToken::IsPartSplit);
        if (part != join)
            taken.push_back(*part++);
    }
    taken.insert(taken.end(), join, list.end());
    for (auto token = list.begin(); token != join; ++token)
        if (!CToken::IsPartSplit(*token))
            delete *token;
    written.Get().clear();
    list.swap(taken);
}

bool QXCompiler::QXCompilerPrivate::TranslateGlossary(int logicNo, CLogicInfo* logic, TokenLists& tokens,
                                                      TokenLists& blanks,
                                                      std::vector<std::unique_ptr<CLogicInfo>>& generated)
{
    OwnedTrees trees;
    if (!AnalyzeGlossary(std::to_string(logicNo), false, tokens, blanks, trees.Get()))
        return false;
    for (CSyntaxTreeNode* tree : trees.Get())
        generated.push_back(TreeLogic(logic->GetSrcRow(), tree));
    return true;
}

bool QXCompiler::QXCompilerPrivate::AnalyzeGlossary(const std::string& logicNo, bool forTokenList, TokenLists& tokens,
                                                    TokenLists& blanks, std::vector<CSyntaxTreeNode*>& trees)
{
    Progress("开始语法分析" + logicNo + "!");
    QxParser parser(languageData);
    if (forTokenList)
        parser.NameTheParts();
    for (auto& list : tokens) {
        CSyntaxTreeNode* tree = parser.Analyze(list);
        if (!tree)
            break;
        trees.push_back(tree);
    }
    if (!languageData->HasErr()) {
        Progress("开始语义分析" + logicNo + "!");
        QxSenseCheck check(languageData);
        if (forTokenList)
            check.AnalyzeTokenList(trees, tokens, blanks);
        else
            check.Analyze(trees, tokens, blanks);
    }
    return !languageData->HasErr();
}

void QXCompiler::QXCompilerPrivate::Renumber(GeneratedLogics& generated, LogicLinks& links)
{
    auto& logics = languageData->GetLogics();
    for (auto& [logicNo, logic] : logics)
        delete logic;
    logics.clear();
    int next = 1;
    for (auto& [logicNo, made] : generated) {
        for (std::unique_ptr<CLogicInfo>& logic : made) {
            links.Add(logicNo, next, logic->GetSrcRow());
            CLogicInfo*& slot = logics[next++];
            slot = logic.release();
        }
    }
    generated.clear();
}

bool QXCompiler::QXCompilerPrivate::WriteAndCompile(LogicLinks& links, const std::set<int>& written,
                                                    ProducedFiles& produced, LanugageV4::CStageClock& clock)
{
    Progress("开始文件生成!");
    TransferTxt writer(languageData);
    GroupTexts texts;
    writer.TransferFile(links.Map(), texts.Get());
    if (texts.Get().empty())
        return false;
    clock.Lap("qxcompiler transferTxt time");
    std::map<YConfigType, std::string> config;
    for (const auto& [key, value] : writer.getConfigMap())
        config.emplace(static_cast<YConfigType>(key), value);
    Progress("开始标准编译!");
    QxBasicCompile bridge(languageData);
    bridge.SetInit(languageData->GetSourceId(), config, writer.getBeginToBasicLogicRow(), links.Map());
    bridge.SetFailureTeller([this, &links, &written](int logicNo, int srcRow, int code) {
        return TellMixedNotation(links, written, logicNo, srcRow, code);
    });
    return CompileGroups(bridge, texts.Get(), produced);
}

bool QXCompiler::QXCompilerPrivate::TellMixedNotation(LogicLinks& links, const std::set<int>& written, int logicNo,
                                                      int srcRow, int code)
{
    if (!written.count(logicNo))
        return false;
    // A statement compiled as written generated itself alone. It was cut once
    // already, without an error: the same text is cut alike.
    CLogicInfo* statement = languageData->GetLogics().at(links.Map().at(logicNo).front()->logicNo);
    OwnedTokenLists tokens;
    OwnedTokenLists blanks;
    QxLexer(languageData).Analyze(logicNo, statement, tokens.Get(), blanks.Get());
    return TellMixing(tokens.Get().front(), code, {srcRow, logicNo, -1, -1});
}

bool QXCompiler::QXCompilerPrivate::TellMixing(const std::vector<CToken*>& tokens, int code, const RecordPlace& place)
{
    if (code == LanugageV4::ErrorCode::StackTooSmall)
        return false;
    const QxNotation::Mixing mixing = QxNotation(languageData).MixingOf(tokens);
    if (mixing.cell.empty())
        return false;
    std::map<std::string, std::string> keywords{{kUnknownTokenKey, mixing.cell}};
    if (!mixing.ruleLanguage.empty())
        keywords.emplace(kRuleLanguageKey, mixing.ruleLanguage);
    languageData->Logout(Error, QXECompiler, LanugageV4::ErrorCode::UnknownTokenType, place.row,
                         mixing.side == CUT_CONDITION ? place.conditionPos : place.resultPos, keywords, place.logicNo);
    return true;
}

bool QXCompiler::QXCompilerPrivate::CompileGroups(QxBasicCompile& bridge, const std::vector<QXFileInfo*>& texts,
                                                  ProducedFiles& produced)
{
    const QxConfig& config = *languageData->GetSystemDefine()->configInfo->qxConfig;
    const bool debug = config.model == QX_MODEL_DEBUG;
    std::vector<unsigned char> ylc;
    std::vector<unsigned char> moni;
    for (QXFileInfo* file : texts) {
        const std::string& name = file->getName();
        Progress("标准输入文件id" + name + "标准编译!");
        std::vector<int>& numbers = file->getNoVec();
        // The lower compiler reads the group text as a text, up to a zero byte a
        // conversion may have put there. A group text without data would be no
        // table text at all; the lower compiler reports it as an empty input. The
        // writer's record is read once: its text is taken, not copied.
        std::string text = file->TakeText();
        ylc.clear();
        moni.clear();
        const bool compiled = bridge.BasicCompileToYlc(name, numbers, text, ylc, moni);
        const long long size = static_cast<long long>(ylc.size());
        const bool fits = compiled && !ExceedsByteLimit(config.maxYlcSegBytes, size);
        // A failed group keeps its place in every list: the text it was compiled
        // from, and null where its packed file and its list would be.
        if (debug)
            produced.txt.push_back(std::make_unique<QXFileInfo>(name, numbers, std::move(text)));
        produced.ylc.push_back(fits ? ByteFile(name, numbers, ylc) : nullptr);
        if (debug)
            produced.moni.push_back(fits ? ByteFile(name, numbers, moni) : nullptr);
        if (!fits) {
            if (compiled)
                SizeError("QX_CONFIG_MAX_YLCSEGBYTES", config.maxYlcSegBytes, size);
            return false;
        }
        produced.total += size;
    }
    return true;
}

bool QXCompiler::QXCompilerPrivate::Deliver(ProducedFiles& produced,
                                            std::map<QX_OUTFILE_TYPE, std::vector<QXFileInfo*>>& outFiles)
{
    const QxConfig& config = *languageData->GetSystemDefine()->configInfo->qxConfig;
    if (ExceedsByteLimit(config.maxAllYlcSegBytes, produced.total)) {
        SizeError("QX_CONFIG_MAX_ALL_YLCSEGBYTES", config.maxAllYlcSegBytes, produced.total);
        return false;
    }
    DeliverList(outFiles, QX_FILE_TYPE_YLC, produced.ylc);
    if (config.model == QX_MODEL_DEBUG) {
        DeliverList(outFiles, QX_FILE_TYPE_TXT, produced.txt);
        DeliverList(outFiles, QX_FILE_TYPE_MONI, produced.moni);
    }
    Progress("家居编译结束!");
    return true;
}

void QXCompiler::QXCompilerPrivate::SizeError(const char* limitKey, int limit, long long size)
{
    languageData->Logout(Error, QXEGlobal, QXError::YlcSizeOutOfRange, -1, -1,
                         {{limitKey, "设置为" + std::to_string(limit) + ",当前为" + std::to_string(size)}}, -1);
}

} // namespace QuixaLanugage
