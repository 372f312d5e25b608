#ifndef QXCOMPILER_QXCOMPILERPRIVATE_H
#define QXCOMPILER_QXCOMPILERPRIVATE_H

#include <map>
#include <string>
#include <vector>

#include "QXCompiler.h"

namespace LanugageV4 {
class CStageClock;
} // namespace LanugageV4

namespace QuixaLanugage {

class CLogicInfo;
class CToken;
class QXLanguageData;
class QxBasicCompile;
class QxLogicData;

class QXCompiler::QXCompilerPrivate {
public:
    QXCompilerPrivate();
    QXCompilerPrivate(const QXCompilerPrivate&) = delete;
    QXCompilerPrivate& operator=(const QXCompilerPrivate&) = delete;
    virtual ~QXCompilerPrivate();

    bool QXCompile(const std::map<QX_INTFILE_TYPE, std::string>& files,
                   std::map<QX_OUTFILE_TYPE, std::vector<QXFileInfo*>>& outFiles);
    void SetLogout(const std::string& sourceId, QXLogCallBack callback, void* userData);
    QXCompileLogInfo* GetErr();

    QXLanguageData* languageData;

private:
    using TokenLists = std::vector<std::vector<CToken*>>;
    // User statement number -> the rule-language statements made from it.
    using GeneratedLogics = std::map<int, std::vector<CLogicInfo*>>;
    // User statement number -> the running numbers of its generated statements.
    using LogicLinks = std::map<int, std::vector<QxLogicData*>>;
    // The produced files of every group handled, one list per kind.
    struct ProducedFiles;

    void Progress(const std::string& text);
    bool WithinLogicCount();
    void AddDefaultGroup();
    // Turns every statement of an output group into rule-language statements.
    bool GenerateLogics(GeneratedLogics& generated);
    bool GenerateLogic(int logicNo, CLogicInfo* logic, std::vector<CLogicInfo*>& generated);
    // Parses a glossary statement, converts its phrases and writes one statement
    // per tree; the token lists are released.
    bool TranslateGlossary(int logicNo, CLogicInfo* logic, TokenLists& tokens, TokenLists& blanks,
                           std::vector<CLogicInfo*>& generated);
    // The data object's statements become the generated ones, numbered from 1.
    void Renumber(GeneratedLogics& generated, LogicLinks& links);
    // Writes one rule-language text per output group and compiles them; nothing
    // is produced when no text could be written.
    bool WriteAndCompile(LogicLinks& links, ProducedFiles& produced, LanugageV4::CStageClock& clock);
    // Compiles the group texts in order up to the first that fails or is too
    // large; true when every one compiled.
    bool CompileGroups(QxBasicCompile& bridge, const std::vector<QXFileInfo*>& texts, ProducedFiles& produced);
    // Hands the lists out unless all packed files together are too large.
    bool Deliver(ProducedFiles& produced, std::map<QX_OUTFILE_TYPE, std::vector<QXFileInfo*>>& outFiles);
    // Error 114: the packed bytes exceed the named limit.
    void SizeError(const char* limitKey, int limit, long long size);
};

} // namespace QuixaLanugage

#endif
