#ifndef LANGUAGE_VERSION_H
#define LANGUAGE_VERSION_H

#include <string>

namespace LanugageV4 {
namespace Version {
inline constexpr char CORE_VERION[] = "4.00.04.30";
// The VM file version that the compiler configuration accepts.
inline constexpr char VERSION[] = "4.1";
} // namespace Version

// The version of the rule-language libraries.
std::string GetSdkVersion();

} // namespace LanugageV4

#endif
