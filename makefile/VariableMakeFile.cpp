#include "VariableMakeFile.h"

#include <set>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "ErrorCode.h"
#include "LanguageData.h"
#include "LanguageObject.h"
#include "MakefileMethod.h"
#include "StringUtil.h"
#include "TablePacker.h"

namespace LanugageV4 {

namespace {

const std::string VARIABLE_TABLE = "变量表";
const std::string VARIABLE_CONFIG_TABLE = "变量配置表";
const std::string VARIABLE_DES_TABLE = "变量值描述表";
const char* const ARRAY_LABEL = "数组元素";

CValueDesObject* ValueDesOf(CBasicObject* variable)
{
    CLanguageField* field = variable->GetLf();
    return field == nullptr ? nullptr : field->GetValueDes();
}

DataType DataTypeOf(CBasicObject* variable)
{
    CLanguageField* field = variable->GetLf();
    return field == nullptr ? TYPE_UNKNOW : field->GetDataType();
}

std::string KeyOf(CBasicObject* variable)
{
    CLanguageField* field = variable->GetLf();
    return field == nullptr ? std::string() : CStringUtil::AnsiToUtf8(field->GetKey());
}

} // namespace

CVariableMakeFile::CVariableMakeFile(CLanguageData* data) : data_(data) {}

CVariableMakeFile::~CVariableMakeFile() = default;

unsigned int CVariableMakeFile::GetMsgpackBufferMaxSize()
{
    return 9;
}

std::string CVariableMakeFile::DescriptionText(CValueDesObject* des)
{
    if (des == nullptr || des->GetSrcName().empty())
        return std::string();
    if (des->GetType() != DesAliasList)
        return des->GetSrcName();
    std::set<std::string> values;
    for (const CValue& item : des->GetData())
        values.insert(item.value);
    std::string text = "{";
    for (const std::string& value : values) {
        if (text.size() > 1)
            text += ",";
        text += value;
    }
    return text + "}";
}

msgpack_blob* CVariableMakeFile::GetTable()
{
    MakefileMethod::LogTableBanner(data_, VARIABLE_TABLE);
    const std::vector<CBasicObject*> variables = data_->getValueVec();
    TablePacker packer(data_, static_cast<uint64_t>(variables.size()) + GetMsgpackBufferMaxSize());
    packer.PackArraySize(static_cast<uint32_t>(variables.size()), ARRAY_LABEL);
    for (CBasicObject* variable : variables) {
        const int code = CCommonMethod::DataTypeToYLCDataType(DataTypeOf(variable));
        packer.PackSigned(code, "数据类型", code);
    }
    return packer.Finish(ErrorCode::VariableTablePackFailed, VARIABLE_TABLE);
}

msgpack_blob* CVariableMakeFile::GetConfigTable()
{
    MakefileMethod::LogTableBanner(data_, VARIABLE_CONFIG_TABLE);
    const std::vector<CBasicObject*> variables = data_->getValueVec();
    std::vector<std::string> keys;
    uint64_t capacity = GetMsgpackBufferMaxSize();
    for (CBasicObject* variable : variables) {
        keys.push_back(KeyOf(variable));
        capacity += TablePacker::StrBudget(keys.back().size());
    }
    TablePacker packer(data_, capacity);
    packer.PackArraySize(static_cast<uint32_t>(keys.size()), ARRAY_LABEL);
    for (const std::string& key : keys)
        packer.PackStr(key, "变量唯一标识");
    return packer.Finish(ErrorCode::VariableConfigTablePackFailed, VARIABLE_CONFIG_TABLE);
}

msgpack_blob* CVariableMakeFile::GetVariableDesTable()
{
    MakefileMethod::LogTableBanner(data_, VARIABLE_DES_TABLE);
    struct Record {
        int id;
        std::string text;
    };
    std::vector<Record> records;
    uint64_t capacity = GetMsgpackBufferMaxSize();
    for (CBasicObject* variable : data_->getValueVec()) {
        std::string text = DescriptionText(ValueDesOf(variable));
        if (text.empty())
            continue;
        capacity += TablePacker::INT_BUDGET + TablePacker::StrBudget(text.size());
        records.push_back({variable->GetId(), std::move(text)});
    }
    TablePacker packer(data_, capacity);
    packer.PackArraySize(static_cast<uint32_t>(records.size()), ARRAY_LABEL);
    for (const Record& record : records) {
        packer.PackSigned(record.id, "变量ID", static_cast<long long>(record.id));
        packer.PackStr(record.text, "变量值描述");
    }
    return packer.Finish(ErrorCode::VariableDesTablePackFailed, VARIABLE_DES_TABLE);
}

} // namespace LanugageV4
