#ifndef QXCOMPILER_QXCOMPILER_H
#define QXCOMPILER_QXCOMPILER_H

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "qxcompiler/QXFileType.h"
#include "qxcompiler/emit/QXFileInfo.h"
#include "qxcompiler/model/SLogInfo.h"

namespace QuixaLanugage {

// The home-automation compiler for C++ hosts: include this header (an install's
// include/ folder, or the repository's root, on the include path) and link the library
// qxcompiler (libqxcompiler.so), as docs/embedding.md builds docs/compile_threads.cpp,
// a whole host.
//
// One object answers one request, a compile or a token list: its data is never
// cleared, so a second request on it would meet the tables and the kept error of the
// first (116 after a good one, that error again after a failed one). Make one for each
// request. Objects on different threads compile at once, each used by one thread at a
// time; the thread needs the stack docs/safety.md gives, and with less the request
// fails with error 137 or 6004. Nothing is thrown out of a request.
class QXCompiler {
public:
    class QXCompilerPrivate;

    QXCompiler();
    QXCompiler(const QXCompiler&) = delete;
    QXCompiler& operator=(const QXCompiler&) = delete;
    virtual ~QXCompiler();

    // Compiles the user, project and system texts (a project left out: its defaults)
    // into one YLC file per output group, and in the Debug model also its
    // rule-language text (TXT) and its list of variables and functions (MONI). Hand
    // in an empty map: every QXFileInfo put into it is the caller's to delete
    // (QXFileInfo::ReleaseFiles deletes a list's); a null entry stands for a group
    // that failed, at the same index in every list. True only when every group
    // compiled, fitted its limits and no Error record was logged.
    bool QXCompile(const std::map<QX_INTFILE_TYPE, std::string>& files,
                   std::map<QX_OUTFILE_TYPE, std::vector<QXFileInfo*>>& outFiles);
    // An editor's view of one statement given as its four parts, read against the
    // tables of the user, project and system texts: one JSON object with a token
    // tree for each part ("eventCondition", "partCondition", "trueResult",
    // "falseResult"), positions counted in the parts written one after another.
    // Phrases are answered with their conversions by the glossary's token rules,
    // rule-language text with its semantic tokens. Empty on failure, whose reason
    // is logged.
    std::string GetTokenList(const std::map<QX_INTFILE_TYPE, std::string>& files, const std::string& eventCondition,
                             const std::string& partCondition, const std::string& trueResult,
                             const std::string& falseResult);
    // Where the records of the request go, before the request: the callback gets each
    // record, valid during the call only, with the source id and userData, on the
    // request's thread. Without one every record is printed on standard output. The
    // source id also names the rule-language compiler's records.
    void SetLogout(const std::string& sourceId, QXLogCallBack callback, void* userData);
    // For a host that takes the request as JSON of named texts: the names of its
    // members that the host did not read (a misspelt "QX_FILE_TYPE_PROJET", a split
    // statement's "trueresult"), before the request. The compile or token list names
    // each in a Warning record (code 138) where it starts, so that a text left out by
    // a typo is seen.
    void SetIgnoredMembers(const std::vector<std::string>& names);
    // The most bytes the user, project or system text of a request may hold, before
    // the request: a larger one is refused before it is read, with Error 123 naming
    // it (a token list's parts have a ceiling of their own, 64 KiB). Until set it is
    // kDefaultTextCeiling (qxcompiler/api/QxInputLimit.h), at which no compile needs
    // more than about 2 GB of memory. False, and nothing changes, for 0 or a ceiling
    // above kMaxInputTextBytes.
    bool SetTextCeiling(size_t bytes);
    // The last Error record, owned by the compiler and valid while it lives; null
    // when none was logged.
    QXCompileLogInfo* GetErr();

private:
    QXCompilerPrivate* d;
};

} // namespace QuixaLanugage

#endif
