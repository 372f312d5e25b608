/*
 * Hands the pre-compile stage to a private object made with the language data and deleted with the
 * wrapper; its PreCompile returns without reading or changing the statements.
 */
#include "qxcompiler/passes/QxPreCompiler.h"

namespace QuixaLanugage {

class QxPreCompiler::QxPreCompilerPrivate {
public:
    explicit QxPreCompilerPrivate(QXLanguageData* data) : data(data) {}
    QxPreCompilerPrivate(const QxPreCompilerPrivate&) = delete;
    QxPreCompilerPrivate& operator=(const QxPreCompilerPrivate&) = delete;
    virtual ~QxPreCompilerPrivate() = default;

    void PreCompile(std::map<int, CLogicInfo*>&) {}

    QXLanguageData* data;
};

QxPreCompiler::QxPreCompiler(QXLanguageData* data) : d(new QxPreCompilerPrivate(data)) {}

QxPreCompiler::~QxPreCompiler()
{
    // Copying is deleted, so each private object has one owner and is deleted once.
    delete d;
}

void QxPreCompiler::PreCompile(std::map<int, CLogicInfo*>& logics)
{
    d->PreCompile(logics);
}

} // namespace QuixaLanugage
