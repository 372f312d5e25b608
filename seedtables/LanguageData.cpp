/*
 * CLanguageData hands every call to its private object d: loading, lookups, listings,
 * configuration and the JSON list go to d's methods, and the logging calls go straight to the
 * logger d keeps. The data object owns d and, through it, the tables and the operator table; the
 * logger is only pointed to and is not freed here.
 */
#include "seedtables/LanguageData.h"

#include "seedtables/LanguageDataPrivate.h"

namespace LanugageV4 {

CLanguageData::CLanguageData(CLanguageLogger* logger) : d(new CLanguageDataPrivate(logger)) {}

CLanguageData::~CLanguageData()
{
    // Deleting d frees the operator table, every variable, constant and overload; the logger
    // passed to the constructor stays alive.
    delete d;
}

bool CLanguageData::LoadData(std::string_view text)
{
    return d->loadData(text);
}

std::vector<CFunction*> CLanguageData::getFuncVec()
{
    return d->getFuncVec();
}

std::vector<CBasicObject*> CLanguageData::getValueVec()
{
    return d->getBasicVec(false);
}

std::vector<CBasicObject*> CLanguageData::getConstVec()
{
    return d->getBasicVec(true);
}

std::map<std::string, CBasicObject*>& CLanguageData::GetBasicObjects()
{
    return d->basicObjects;
}

StatementMap& CLanguageData::GetLogics()
{
    return d->logics;
}

std::map<std::string, std::vector<CFunction*>>& CLanguageData::GetFunctions()
{
    return d->functions;
}

CFunction* CLanguageData::GetFunction(std::string name, const std::vector<DataType>& paramTypes)
{
    return d->getFunction(name, paramTypes);
}

bool CLanguageData::setLanguageConfig(std::map<YConfigType, std::string>& config)
{
    return d->setLanguageConfig(config);
}

// A key that was never stored answers false for any value; no default is consulted here.
bool CLanguageData::GetLanguageConfigFlag(YConfigType key, const std::string& value)
{
    auto it = d->config.find(key);
    return it != d->config.end() && it->second == value;
}

const std::string& CLanguageData::GetLanguageConfig(YConfigType key)
{
    return d->getConfig(key);
}

COperatorData* CLanguageData::GetOperatorData()
{
    return d->operatorData;
}

char* CLanguageData::serialTable()
{
    return d->serialTable();
}

void CLanguageData::Logout(CompileLogLevel level, CompileModule module, const std::string& message)
{
    d->logger->Logout(level, module, message);
}

void CLanguageData::Logout(CompileLogLevel level, CompileModule module, int code, int rowNo, int pos,
                           const std::map<std::string, std::string>& keywords)
{
    d->logger->Logout(level, module, code, rowNo, pos, keywords);
}

void CLanguageData::Logout(CompileLogLevel level, CompileModule module, int code, int rowNo, int pos)
{
    // The same record as the keyword form, with an empty keyword map.
    d->logger->Logout(level, module, code, rowNo, pos, {});
}

void CLanguageData::LogoutInfo(CompileLogLevel level, CompileModule module, int code, int rowNo, int pos,
                               const std::string& key, const std::string& value)
{
    // The one key and value become the record's only keyword.
    d->logger->Logout(level, module, code, rowNo, pos, {{key, value}});
}

CCompileLogInfo* CLanguageData::GetErr()
{
    return d->logger->GetErr();
}

bool CLanguageData::HasErr()
{
    // An error kept from an earlier load also counts, and getTablePos stops any later load on it.
    return d->logger->GetErr() != nullptr;
}

CLanguageLogger* CLanguageData::GetLogHandle()
{
    return d->logger;
}

bool CLanguageData::IsEmitted(CompileLogLevel level)
{
    // A data object built with a null logger answers false here rather than asking the logger.
    return d->logger && d->logger->IsEmitted(level);
}

} // namespace LanugageV4
