// One statement through the upper passes (lexer, parser, glossary semantic check)
// over the fixture home's loaded data. The first byte chooses:
//   bit 0   the road: 0 a compile's statement, 1 a token list's four parts, which
//           the rest of the input gives one per line;
//   bit 1   the glossary: 0 the home's own, 1 the richer one of the semantic-check
//           fixture (brackets, calls, "或", "同时", delay phrases, further statements);
//   bits 2-3 the log level, so that the Debug listings run too.
// Operator words and their levels come from the system file and steer the lexer and
// the parser, so an input "rules\fstatement" puts its own JSON in place of the
// glossary's rules (the glossary's script stays).
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fuzz/qxcompiler/FuzzHome.h"
#include "qxcompiler/data/BasicConfig.h"
#include "qxcompiler/data/ConfigInfoField.h"
#include "qxcompiler/data/SystemDefine.h"
#include "qxcompiler/emit/QxRuleText.h"
#include "qxcompiler/model/LogicInfo.h"
#include "qxcompiler/model/SyntaxTreeNode.h"
#include "qxcompiler/model/SyntaxTreeVistor.h"
#include "qxcompiler/model/Token.h"
#include "qxcompiler/passes/QxLexer.h"
#include "qxcompiler/passes/QxParser.h"
#include "qxcompiler/passes/QxPreCompiler.h"
#include "qxcompiler/passes/QxSenseCheck.h"

using namespace fuzz_home;

namespace {

using Lists = std::vector<std::vector<CToken*>>;

const int kLogicNo = 1;
const int kSourceRow = 30;

// The system text with the rules spliced in as they stand, broken ones included.
std::string WithRules(const std::string& system, const std::string& rules)
{
    const std::string marker = "\"GlossaryDefine\":[]";
    cJSON* root = cJSON_Parse(system.c_str());
    cJSON_ReplaceItemInObject(cJSON_GetObjectItem(root, "GlossaryInfo"), "GlossaryDefine", cJSON_CreateArray());
    char* printed = cJSON_PrintUnformatted(root);
    std::string text(printed);
    cJSON_free(printed);
    cJSON_Delete(root);
    const size_t at = text.find(marker);
    if (at == std::string::npos)
        std::abort();
    return text.replace(at, marker.size(), "\"GlossaryDefine\":" + rules);
}

std::map<QX_INTFILE_TYPE, std::string> Request(bool richGlossary, const std::string* rules, unsigned logLevel)
{
    static const std::string richSystem =
        SystemText(kFixtureHome, "tests/qxcompiler/fixtures/sensecheck_glossary.json");
    std::map<QX_INTFILE_TYPE, std::string> request = HomeRequest();
    std::string& system = request[QX_FILE_TYPE_SYSTEM];
    if (richGlossary)
        system = richSystem;
    if (rules)
        system = WithRules(system, *rules);
    SetLogLevel(request[QX_FILE_TYPE_PROJECT], logLevel);
    return request;
}

// Both walks that rebuild a statement from its tree, as the compile and the token
// list write it.
void Rebuild(const std::vector<CSyntaxTreeNode*>& trees)
{
    for (CSyntaxTreeNode* tree : trees) {
        std::string text = QxRuleText().Write(tree);
        std::vector<CSyntaxTreeNode*> nodes;
        CSyntaxTreeVistor().InOrderTokenStr(tree, nodes, text);
    }
}

// Lexes, parses and checks one statement; a pass that gives up must leave an Error
// record, and a checked statement keeps at least one tree unless one was logged.
bool PassesKeepContract(QXLanguageData& data, CLogicInfo& logic, bool tokenRoad)
{
    Lists tokens;
    Lists blanks;
    std::vector<CSyntaxTreeNode*> trees;
    bool kept = true;
    if (QxLexer(&data).Analyze(kLogicNo, &logic, tokens, blanks)) {
        CSyntaxTreeNode* tree = QxParser(&data).Analyze(tokens.back());
        if (tree != nullptr)
            trees.push_back(tree);
        else
            kept = tokens.back().empty() || data.HasErr();
    }
    if (!trees.empty() && !data.HasErr()) {
        if (tokenRoad)
            QxSenseCheck(&data).AnalyzeTokenList(trees, tokens, blanks);
        else
            QxSenseCheck(&data).Analyze(trees, tokens, blanks);
        kept = data.HasErr() || !trees.empty();
        Rebuild(trees);
    }
    CSyntaxTreeNode::ReleaseSyntaxNode(trees);
    CToken::ReleaseTokens(tokens);
    CToken::ReleaseTokens(blanks);
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned mode = bytes[0];
    const bool tokenRoad = mode & 1;
    std::string input(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    const size_t split = input.find('\f');
    const std::string rules = split == std::string::npos ? std::string() : input.substr(0, split);
    if (split != std::string::npos)
        input.erase(0, split + 1);

    QXLanguageData data;
    Quiet(data);
    const auto request = Request(mode & 2, split == std::string::npos ? nullptr : &rules, (mode >> 2) % 4);
    if (!LoadKeepsContract(data, !tokenRoad, request, QX_FILE_TYPE_SYSTEM))
        std::abort();
    if (data.HasErr()) {
        if (split == std::string::npos)
            std::abort(); // the fixture home must load, or nothing below runs
        return 0;
    }
    QxPreCompiler(&data).PreCompile(data.GetLogics());
    if (tokenRoad) {
        const std::vector<std::string> parts = StatementParts(input);
        data.CreateLogic(parts[0], parts[1], parts[2], parts[3]);
        if (data.GetLogics().empty()) {
            const int limit = data.GetSystemDefine()->configInfo->basicConfig->maxLogicSegBytes;
            if (!data.HasErr() || !(HasZeroByte(parts) || HasNonUtf8(parts) || HasPartLongerThan(parts, limit)))
                std::abort();
            return 0;
        }
        if (!PassesKeepContract(data, *data.GetLogics().at(1), true))
            std::abort();
        return 0;
    }
    CLogicInfo logic(kSourceRow, input, "", "", LOGIC_GLOSSARY);
    if (!PassesKeepContract(data, logic, false))
        std::abort();
    return 0;
}
