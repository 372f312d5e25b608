/*
 * Gives the host one engine by sending every call to a single GlossaryData, created with a private
 * holder in the constructor and deleted with it in the destructor. Init loads the rules and data
 * tables and runs the script. The conversions and the script calls then work on that same state.
 * The error that GetErrorInfo returns and the lines that takeScriptOutput drains both live inside
 * that data object.
 */
#include "termweave/GlossaryCover.h"

#include "termweave/GlossaryData.h"

namespace TERMWEAVE {

class GlossaryCover::GlossaryCoverPrivate {
public:
    GlossaryCoverPrivate() : data(new GlossaryData()) {}
    // The holder owns the GlossaryData. Copying is deleted so that only one holder ever deletes
    // it.
    virtual ~GlossaryCoverPrivate() { delete data; }
    GlossaryCoverPrivate(const GlossaryCoverPrivate&) = delete;
    GlossaryCoverPrivate& operator=(const GlossaryCoverPrivate&) = delete;

    GlossaryData* data;
};

GlossaryCover::GlossaryCover() : d(new GlossaryCoverPrivate()) {}

GlossaryCover::~GlossaryCover()
{
    delete d;
}

bool GlossaryCover::Init(const std::map<DataSource, std::string>& data, const std::map<LUATYPE, std::string>& script)
{
    return d->data->init(data, script);
}

// Both conversions run one analysis and differ only in the road, which picks each rule's
// expression and conversion text.
bool GlossaryCover::GlossaryAnalyze(const std::string& in, std::string& out)
{
    return d->data->analyze(GlossaryRoad::Logic, in, out);
}

bool GlossaryCover::GlossaryAnalyzeGetTokenList(const std::string& in, std::string& out)
{
    return d->data->analyze(GlossaryRoad::Token, in, out);
}

bool GlossaryCover::contextData(const std::string& luaFunction, const std::string& value)
{
    return d->data->contextData(luaFunction, value);
}

const std::string GlossaryCover::getGlobalString(const std::string& name)
{
    return d->data->getGlobalString(name);
}

void GlossaryCover::setLogout(const std::string& name, GlossaryLogCallBack cb)
{
    d->data->setLogout(name, cb);
}

void GlossaryCover::setLogout(const std::string& name, GlossaryLogCallBackWithUser cb, void* user)
{
    d->data->setLogout(name, cb, user);
}

GlossaryErrInfo* GlossaryCover::GetErrorInfo()
{
    return d->data->lastError();
}

std::vector<std::string> GlossaryCover::takeScriptOutput()
{
    return d->data->takeScriptOutput();
}

std::string GetGlossarySdkVersion()
{
    return "1.0.1.2";
}

} // namespace TERMWEAVE
