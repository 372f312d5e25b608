/*
 * Parses the value descriptions of a function's parameters. Analyze splits the text at ';' into
 * one piece per parameter type, keeping empty pieces, and gives each piece with its type to a new
 * CValueDesObject, which the private part owns and deletes. A wrong piece count is logged as
 * ParamDesCountMismatch with the whole text. The source name is kept only when every piece
 * analyzes.
 */
#include "language/FuncDesObject.h"

#include "language/ErrorCode.h"
#include "language/LanguageLogger.h"

namespace LanugageV4 {

class CFuncDesObjectPrivate {
public:
    CFuncDesObjectPrivate(int srcRow, int pos, CLanguageLogger* logger) : logger(logger), srcRow(srcRow), pos(pos) {}

    ~CFuncDesObjectPrivate()
    {
        for (CValueDesObject* param : params)
            delete param;
    }

    std::vector<CValueDesObject*> params;
    CLanguageLogger* logger;
    int srcRow;
    int pos;
    std::string srcName;
};

namespace {

// Every piece is kept, empty ones included: ";" alone describes two parameters.
std::vector<std::string> SplitKeepingEmpty(const std::string& text, char separator)
{
    // "a;;b" gives "a", "" and "b", and a text without ';' gives one piece, so the count is always
    // the number of separators plus one.
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace

CFuncDesObject::CFuncDesObject(int srcRow, int pos, CLanguageLogger* logger)
    : d(new CFuncDesObjectPrivate(srcRow, pos, logger))
{
}

CFuncDesObject::~CFuncDesObject()
{
    delete d;
}

bool CFuncDesObject::Analyze(const std::vector<DataType>& paramTypes, const std::string& text)
{
    // An empty text describes no parameter and succeeds without checking the count, leaving the
    // list and the source name empty.
    if (text.empty())
        return true;
    std::vector<std::string> pieces = SplitKeepingEmpty(text, ';');
    if (pieces.size() != paramTypes.size()) {
        if (d->logger != nullptr) {
            d->logger->Logout(LEVEL_ERROR, MODULE_LANGUAGEDATA, ErrorCode::ParamDesCountMismatch, d->srcRow, d->pos,
                              {{"值描述", text}});
        }
        return false;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        CValueDesObject* param = new CValueDesObject(d->srcRow, d->pos, d->logger);
        // The piece is listed before it is analyzed, so it is still owned and deleted when Analyze
        // fails; a failure leaves the pieces before it in the list.
        d->params.push_back(param);
        if (!param->Analyze(paramTypes[i], pieces[i]))
            return false;
    }
    d->srcName = text;
    return true;
}

std::vector<CValueDesObject*>& CFuncDesObject::GetParamList()
{
    return d->params;
}
const std::string& CFuncDesObject::GetSrcName()
{
    return d->srcName;
}

} // namespace LanugageV4
