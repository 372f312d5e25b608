#include "qxcompiler/emit/QxSdkVersion.h"

#include "language/Version.h"
#include "qxcompiler/data/JsonView.h"
#include "qxcompiler/text/QxConstants.h"
#include "termweave/GlossaryCover.h"

namespace QuixaLanugage {

namespace {

std::string VersionJson(bool withCompiler)
{
    ZK_cJSON* versions = cJSON_CreateObject();
    cJSON_AddStringToObject(versions, "qxCompilerVersion", Version::CORE_VERION);
    cJSON_AddStringToObject(versions, "termWeaveVersion", TERMWEAVE::GetGlossarySdkVersion().c_str());
    if (withCompiler)
        cJSON_AddStringToObject(versions, "compilerVersion", LanugageV4::GetSdkVersion().c_str());
    const std::string printed = JsonView::Print(versions);
    cJSON_Delete(versions);
    return printed;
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
