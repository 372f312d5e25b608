#include "qxcompiler/emit/QxSdkVersion.h"

#include "language/Version.h"
#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/text/QxConstants.h"
#include "termweave/CheckedJson.h"
#include "termweave/GlossaryCover.h"

namespace QuixaLanugage {

namespace {

using TERMWEAVE::CheckedJson;

std::string VersionJson(bool withCompiler)
{
    const OwnedJson versions(CheckedJson::Made(cJSON_CreateObject()), cJSON_Delete);
    CheckedJson::Add(versions.get(), "qxCompilerVersion", cJSON_CreateString(Version::CORE_VERION));
    CheckedJson::Add(versions.get(), "termWeaveVersion", cJSON_CreateString(TERMWEAVE::GetGlossarySdkVersion().c_str()));
    if (withCompiler)
        CheckedJson::Add(versions.get(), "compilerVersion", cJSON_CreateString(LanugageV4::GetSdkVersion().c_str()));
    return JsonView::Print(versions.get());
}

} // namespace

std::string GetQxSdkVersion()
{
    return VersionJson(true);
}

std::string GetQxSdkVersionTransfer()
{
    return VersionJson(false);
}

} // namespace QuixaLanugage
