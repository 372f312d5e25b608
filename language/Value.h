#ifndef LANGUAGE_VALUE_H
#define LANGUAGE_VALUE_H

#include <string>

namespace LanugageV4 {

// One item of a value description: an alias (empty outside alias lists) and
// the value text as written.
class CValue {
public:
    CValue() = default;
    CValue(const std::string& alias, const std::string& value) : alias(alias), value(value) {}

    const std::string& GetAlias() const { return alias; }
    const std::string& GetValue() const { return value; }

    std::string alias;
    std::string value;
};

} // namespace LanugageV4

#endif
