/*
 * Deletes each property record the product's map holds when the product goes.
 */
#include "qxcompiler/data/DeviceProductAttribute.h"

namespace QuixaLanugage {

DeviceProductAttribute::~DeviceProductAttribute()
{
    for (const auto& entry : attributes)
        delete entry.second;
}

} // namespace QuixaLanugage
