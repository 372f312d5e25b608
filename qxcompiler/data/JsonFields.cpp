/*
 * Reads an object's members through chained calls that stop once a key is missing, so Missing()
 * names the first lacking key in call order; Text needs a JSON string, while Number and Present
 * accept a member of any kind.
 */
#include "qxcompiler/data/JsonFields.h"

namespace QuixaLanugage {

JsonFields::JsonFields(const ZK_cJSON* object) : object(object), missing(nullptr) {}

JsonFields& JsonFields::Text(const char* key, std::string& field)
{
    if (missing)
        return *this;
    const char* text = JsonView::Text(JsonView::Item(object, key));
    if (text)
        field = text;
    else
        missing = key;
    return *this;
}

JsonFields& JsonFields::Number(const char* key, int& field)
{
    if (missing)
        return *this;
    const ZK_cJSON* item = JsonView::Item(object, key);
    // Any present member is taken here, and Integer reads a non-number other than true as 0, so
    // range checks are the caller's.
    if (item)
        field = JsonView::Integer(item);
    else
        missing = key;
    return *this;
}

JsonFields& JsonFields::Present(const char* key)
{
    if (!missing && !JsonView::Item(object, key))
        missing = key;
    return *this;
}

const char* JsonFields::Missing() const
{
    return missing;
}

} // namespace QuixaLanugage
