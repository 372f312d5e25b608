#ifndef QXCOMPILER_DATA_JSONFIELDS_H
#define QXCOMPILER_DATA_JSONFIELDS_H

#include <string>

#include "qxcompiler/data/JsonView.h"

namespace QuixaLanugage {

// Reads the members of one JSON object in a fixed order into their fields and
// remembers the first one that is missing; the readers report that key. A text
// member of another JSON kind counts as missing. Nothing is read once one is missing.
class JsonFields {
public:
    explicit JsonFields(const ZK_cJSON* object);

    JsonFields& Text(const char* key, std::string& field);
    JsonFields& Number(const char* key, int& field);
    // Asks only that the member be there.
    JsonFields& Present(const char* key);
    // The first key missing, or nullptr when every one was read.
    const char* Missing() const;

private:
    const ZK_cJSON* object;
    const char* missing;
};

} // namespace QuixaLanugage

#endif
