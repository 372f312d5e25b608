/*
 * Builds the three variable tables from data_->getValueVec(): a data-type code per variable, a
 * UTF-8 key per variable, and id and text pairs for the variables that have a value description.
 * Each table first sums its buffer room, which is the fixed 9 bytes for the array header plus a
 * budget per record. It then packs the header and the records and ends with Finish, which gives
 * null and logs the table's packing error if a value did not fit. A variable with no language
 * field yields TYPE_UNKNOW, an empty key or no description record.
 */
#include "makefile/VariableMakeFile.h"

#include <set>
#include <vector>

#include "language/BasicData.h"
#include "language/CommonMethod.h"
#include "language/ErrorCode.h"
#include "language/LanguageObject.h"
#include "language/StringUtil.h"
#include "makefile/MakefileMethod.h"
#include "makefile/TablePacker.h"
#include "makefile/VmFileFormat.h"
#include "seedtables/LanguageData.h"

namespace LanugageV4 {

namespace {

// Each reference is looked up once; it gives the table's banner name and its packing error.
const VmTableRow& kVariableTable = VmTableOf(VM_TABLE_VARIABLE);
const VmTableRow& kVariableConfigTable = VmTableOf(VM_TABLE_VARIABLE_CONFIG);
const VmTableRow& kVariableDesTable = VmTableOf(VM_TABLE_VARIABLE_DES);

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
    // This is TablePacker::INT_BUDGET, room for an array header of any count.
    return 9;
}

std::string CVariableMakeFile::DescriptionText(CValueDesObject* des)
{
    // Empty text makes GetVariableDesTable skip the variable entirely.
    if (des == nullptr || des->GetSrcName().empty())
        return std::string();
    if (des->GetType() != DesAliasList)
        return des->GetSrcName();
    // The set drops repeats and sorts them, so the values b, a, b give {a,b}.
    std::set<std::string> values;
    for (const CValue& item : des->GetData())
        values.insert(item.value);
    std::string text = "{";
    for (const std::string& value : values) {
        // More than the opening brace means a value is already written, so the first value gets no
        // comma.
        if (text.size() > 1)
            text += ",";
        text += value;
    }
    return text + "}";
}

msgpack_blob* CVariableMakeFile::GetTable()
{
    MakefileMethod::LogTableBanner(data_, kVariableTable.name);
    const std::vector<CBasicObject*> variables = data_->getValueVec();
    // Each type code is budgeted one byte, which fits only codes that MessagePack packs in a
    // single byte. For example, 3 variables get 12 bytes.
    TablePacker packer(data_, static_cast<uint64_t>(variables.size()) + GetMsgpackBufferMaxSize());
    packer.PackArraySize(static_cast<uint32_t>(variables.size()), kTableArrayLabel);
    for (CBasicObject* variable : variables) {
        const int code = CCommonMethod::DataTypeToYLCDataType(DataTypeOf(variable));
        packer.PackSigned(code, "数据类型", code);
    }
    return packer.Finish(kVariableTable.packingError, kVariableTable.name);
}

msgpack_blob* CVariableMakeFile::GetConfigTable()
{
    MakefileMethod::LogTableBanner(data_, kVariableConfigTable.name);
    const std::vector<CBasicObject*> variables = data_->getValueVec();
    std::vector<std::string> keys;
    // The keys are converted once and then used both to size the buffer and to pack it, so the
    // budget matches the bytes written.
    uint64_t capacity = GetMsgpackBufferMaxSize();
    for (CBasicObject* variable : variables) {
        keys.push_back(KeyOf(variable));
        capacity += TablePacker::StrBudget(keys.back().size());
    }
    TablePacker packer(data_, capacity);
    packer.PackArraySize(static_cast<uint32_t>(keys.size()), kTableArrayLabel);
    for (const std::string& key : keys)
        packer.PackStr(key, "变量唯一标识");
    return packer.Finish(kVariableConfigTable.packingError, kVariableConfigTable.name);
}

msgpack_blob* CVariableMakeFile::GetVariableDesTable()
{
    MakefileMethod::LogTableBanner(data_, kVariableDesTable.name);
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
        // For the text {a,b}, which is 5 bytes, the record adds 9 + 10 = 19 bytes.
        capacity += TablePacker::INT_BUDGET + TablePacker::StrBudget(text.size());
        records.push_back({variable->GetId(), std::move(text)});
    }
    TablePacker packer(data_, capacity);
    packer.PackArraySize(static_cast<uint32_t>(records.size()), kTableArrayLabel);
    for (const Record& record : records) {
        packer.PackSigned(record.id, "变量ID", static_cast<long long>(record.id));
        packer.PackStr(record.text, "变量值描述");
    }
    return packer.Finish(kVariableDesTable.packingError, kVariableDesTable.name);
}

} // namespace LanugageV4
