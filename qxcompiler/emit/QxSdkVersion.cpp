/*
 * Builds the SDK version report as printed JSON text. The two public calls share one builder and
 * differ only in whether the rule-language libraries' version is included.
 */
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
    // Held by an owner that frees the object with cJSON_Delete when the builder returns, after
    // Print has made the returned string.
    const OwnedJson versions(CheckedJson::Made(cJSON_CreateObject()), cJSON_Delete);
    CheckedJson::AddString(versions.get(), "qxCompilerVersion", Version::CORE_VERION);
    CheckedJson::AddString(versions.get(), "termWeaveVersion", TERMWEAVE::GetGlossarySdkVersion());
    // The transfer report leaves this key out rather than writing it empty.
    if (withCompiler)
        CheckedJson::AddString(versions.get(), "compilerVersion", LanugageV4::GetSdkVersion());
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
