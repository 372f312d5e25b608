#ifndef QXCOMPILER_EMIT_QXSDKVERSION_H
#define QXCOMPILER_EMIT_QXSDKVERSION_H

#include <string>

namespace QuixaLanugage {

// {"qxCompilerVersion":...,"termWeaveVersion":...,"compilerVersion":...}: this
// library, the glossary engine and the rule-language libraries.
std::string GetQxSdkVersion();
// The same without the rule-language libraries.
std::string GetQxSdkVersionTransfer();

} // namespace QuixaLanugage

#endif
