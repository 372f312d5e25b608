/*
 * Returns the core version string as the SDK version.
 */
#include "language/Version.h"

namespace LanugageV4 {

std::string GetSdkVersion()
{
    return Version::CORE_VERION;
}

} // namespace LanugageV4
