#ifndef YLANGUAGEFEATURES_LANGFEATURESDATA_H
#define YLANGUAGEFEATURES_LANGFEATURESDATA_H

#include "seedtables/LanguageData.h"

namespace LanugageV4 {

// The data object of one provider call: the table loader's data, reporting
// through the provider's logger, which outlives it.
class CLangFeaturesData : public CLanguageData {
public:
    explicit CLangFeaturesData(CLanguageLogger* logger);
    ~CLangFeaturesData() override;
};

} // namespace LanugageV4

#endif
