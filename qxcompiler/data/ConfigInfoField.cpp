/*
 * Owns both settings objects: made in the constructor, deleted in the destructor.
 */
#include "qxcompiler/data/ConfigInfoField.h"

namespace QuixaLanugage {

ConfigInfoField::ConfigInfoField() : basicConfig(new BasicConfig), qxConfig(new QxConfig) {}

ConfigInfoField::~ConfigInfoField()
{
    delete basicConfig;
    delete qxConfig;
}

} // namespace QuixaLanugage
