/*
 * Builds a provider's data object on the table loader's base, reporting through the logger it is
 * given.
 */
#include "ylanguagefeatures/LangFeaturesData.h"

namespace LanugageV4 {

CLangFeaturesData::CLangFeaturesData(CLanguageLogger* logger) : CLanguageData(logger) {}

CLangFeaturesData::~CLangFeaturesData() = default;

} // namespace LanugageV4
