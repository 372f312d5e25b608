#ifndef LANGUAGE_VALUEDESOBJECT_H
#define LANGUAGE_VALUEDESOBJECT_H

#include <string>
#include <vector>

#include "language/BasicData.h"
#include "language/Value.h"

namespace LanugageV4 {

class CLanguageLogger;
class CValueDesObjectPrivate;

// Kind of a parsed value description.
enum DesType { DesValueList = 0, DesAliasList = 1, DesInterval = 2, DesNone = 255 };

// The description of the values one object may take: a list of values, a list
// of name=value aliases or an interval, checked against the object's type.
class CValueDesObject {
public:
    CValueDesObject(int srcRow, int pos, CLanguageLogger* logger);
    ~CValueDesObject();

    CValueDesObject(const CValueDesObject&) = delete;
    CValueDesObject& operator=(const CValueDesObject&) = delete;

    bool Analyze(DataType type, const std::string& text);

    DesType GetType();
    std::vector<CValue>& GetData();
    // The item of the alias, or null. Lists can be long and every use of an alias in a
    // statement asks, so both questions are answered from an index of the items.
    const CValue* FindAlias(const std::string& alias);
    // Whether an item's value is written exactly as the text.
    bool HasValue(const std::string& text);
    bool GetInLeft();
    bool GetInRight();
    const std::string& GetSrcName();
    int GetSrcRow();
    int GetPos();

private:
    CValueDesObjectPrivate* d;
};

} // namespace LanugageV4

#endif
