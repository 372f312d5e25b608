#pragma once

// Statements given as texts of their own, as a data object's statement map refers to
// them; the caller keeps the texts.

#include <map>
#include <string>

#include "seedtables/LanguageData.h"

inline LanugageV4::StatementMap StatementsOf(const std::map<int, std::string>& texts)
{
    return LanugageV4::StatementMap(texts.begin(), texts.end());
}
