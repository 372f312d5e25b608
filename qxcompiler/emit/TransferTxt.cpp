/*
 * Forwards each public call to the private object made here, which holds the data pointer, the row
 * count and any data object Init makes. The destructor deletes that object, and copying is deleted
 * so it is never freed twice.
 */
#include "qxcompiler/emit/TransferTxt.h"

#include "qxcompiler/data/LanguageData.h"
#include "qxcompiler/emit/TransferTxtPrivate.h"

namespace QuixaLanugage {

TransferTxt::TransferTxt(QXLanguageData* data) : d(new TransferTxtPrivate(data)) {}

TransferTxt::~TransferTxt()
{
    delete d;
}

void TransferTxt::TransferFile(std::map<int, std::vector<QxLogicData*>>& logicMap, std::vector<QXFileInfo*>& files)
{
    d->TransferFile(logicMap, files);
}

std::map<TransferConfigType, std::string> TransferTxt::getConfigMap()
{
    return d->getConfigMap();
}

int TransferTxt::getBeginToBasicLogicRow()
{
    // Counts the declaration lines and the statement table's two header lines that TransferFile
    // adds. It grows with each TransferFile call and stays 0 when the variables cannot be written.
    return d->logicRow;
}

std::string TransferTxt::tansferGetTokenList()
{
    return d->tansferGetTokenList();
}

bool TransferTxt::SetLogout(const std::string& sourceId, QXLogCallBack callback, void* user)
{
    // Fails when no data object was given and Init has not made one.
    if (!d->languageData)
        return false;
    d->languageData->SetLogout(sourceId, callback, user);
    return true;
}

bool TransferTxt::Init(bool compileMode, const std::map<QX_INTFILE_TYPE, std::string>& files)
{
    return d->Init(compileMode, files);
}

} // namespace QuixaLanugage
