#ifndef QXCOMPILER_PASSES_QXPRECOMPILER_H
#define QXCOMPILER_PASSES_QXPRECOMPILER_H

#include <map>

namespace QuixaLanugage {

class CLogicInfo;
class QXLanguageData;

// The pre-compile stage of a compile and of a token list. Statements need no
// preparation before they are cut, so it leaves them as they are.
class QxPreCompiler {
public:
    class QxPreCompilerPrivate;

    explicit QxPreCompiler(QXLanguageData* data);
    QxPreCompiler(const QxPreCompiler&) = delete;
    QxPreCompiler& operator=(const QxPreCompiler&) = delete;
    virtual ~QxPreCompiler();

    void PreCompile(std::map<int, CLogicInfo*>& logics);

private:
    QxPreCompilerPrivate* d;
};

} // namespace QuixaLanugage

#endif
