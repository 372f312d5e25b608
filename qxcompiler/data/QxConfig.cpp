/*
 * Holds the compiler's integer settings and build model and loads them from a JSON object. A
 * single table pairs each JSON key with its field and default, so the constructor and SetConfig
 * walk the same list. The model is matched by exact text against "Debug" and "Release".
 */
#include "qxcompiler/data/QxConfig.h"

namespace QuixaLanugage {

namespace {

struct IntSetting {
    const char* key;
    int QxConfig::*field;
    int byDefault;
};

// For example, an absent QX_CONFIG_LOGOUT_LEVEL gives logLevel 2.
const IntSetting kIntSettings[] = {
    {"QX_CONFIG_NOEMBEDDED", &QxConfig::noEmbedded, 0},
    {"QX_CONFIG_LOGOUT_LEVEL", &QxConfig::logLevel, 2},
    {kMaxLogicSegBytesKey, &QxConfig::maxLogicSegBytes, 3072},
    {"QX_CONFIG_MAX_LOGIC_TRIGGERED", &QxConfig::maxLogicTriggered, 500},
    {"QX_CONFIG_MAX_YLCSEGBYTES", &QxConfig::maxYlcSegBytes, 262144},
    {"QX_CONFIG_MAX_ALL_YLCSEGBYTES", &QxConfig::maxAllYlcSegBytes, 262144},
    {"QX_CONFIG_MAX_LOGICCOUNT", &QxConfig::maxLogicCount, 500},
};

const char kModelKey[] = "QX_CONFIG_MODEL";

const std::pair<const char*, int> kModels[] = {{"Debug", QX_MODEL_DEBUG}, {"Release", QX_MODEL_RELEASE}};

// The model of a text, or -1 for a text that names none.
int ModelOf(const std::string& text)
{
    for (const auto& [name, model] : kModels) {
        if (text == name)
            return model;
    }
    return -1;
}

} // namespace

QxConfig::QxConfig() : model(QX_MODEL_RELEASE)
{
    for (const IntSetting& setting : kIntSettings)
        this->*setting.field = setting.byDefault;
}

std::map<std::string, std::string>& QxConfig::SetConfig(ZK_cJSON* qxConfig)
{
    if (!qxConfig)
        return errorMap;
    for (const IntSetting& setting : kIntSettings) {
        const ZK_cJSON* item = JsonView::Item(qxConfig, setting.key);
        this->*setting.field = item ? JsonView::Integer(item) : setting.byDefault;
    }
    const ZK_cJSON* modelItem = JsonView::Item(qxConfig, kModelKey);
    if (!modelItem) {
        // An absent model resets to Release and leaves errorMap as it is.
        model = QX_MODEL_RELEASE;
        return errorMap;
    }
    // A value that is no text names no model either; it is shown as written.
    const char* text = JsonView::Text(modelItem);
    const std::string shown = text ? text : JsonView::Print(modelItem);
    const int named = text ? ModelOf(text) : -1;
    // An unmatched text such as "debug" keeps the current model. std::map::emplace does not
    // overwrite, so errorMap keeps the first rejected text.
    if (named < 0)
        errorMap.emplace(kModelKey, shown);
    else
        model = named;
    return errorMap;
}

} // namespace QuixaLanugage
