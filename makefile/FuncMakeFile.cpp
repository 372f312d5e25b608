/*
 * Packs function data from the language data into msgpack blobs for the YLC tables, each through a
 * TablePacker whose capacity is computed beforehand. GetTable writes every function's signature
 * entry into one byte vector and records each entry's offset and length. GetIndexTable then packs
 * those offsets, so it needs the index vector GetTable filled. The config and description tables
 * are built in two passes: first the texts and the buffer budget are gathered, then the packer is
 * created with that capacity and filled.
 */
#include "makefile/FuncMakeFile.h"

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

// Name and packing-error code of each table, used for banners and error logs.
const VmTableRow& kFunctionTable = VmTableOf(VM_TABLE_FUNCTION);
const VmTableRow& kFunctionIndexTable = VmTableOf(VM_TABLE_FUNCTION_INDEX);
const VmTableRow& kFunctionConfigTable = VmTableOf(VM_TABLE_FUNCTION_CONFIG);
const VmTableRow& kFunctionDesTable = VmTableOf(VM_TABLE_FUNCTION_DES);

int TypeCode(DataType type)
{
    return CCommonMethod::DataTypeToYLCDataType(type);
}

// The parameter descriptions of a function that has a description text; null otherwise.
CFuncDesObject* DescribedParams(CFunction* fn)
{
    CFuncDesObject* des = fn->GetFuncDes();
    // A description with an empty source name counts as none, so that function is left out of the
    // description table.
    return des != nullptr && !des->GetSrcName().empty() ? des : nullptr;
}

} // namespace

CFuncMakeFile::CFuncMakeFile(CLanguageData* data) : data_(data) {}

CFuncMakeFile::~CFuncMakeFile() = default;

unsigned int CFuncMakeFile::GetMsgpackBufferMaxSize()
{
    // Per-entry budget for the index table and the base budget of the config table. For example,
    // three functions give an index capacity of 54.
    return 18;
}

std::string CFuncMakeFile::ParamDescriptionText(CValueDesObject* des)
{
    // Null or empty becomes the empty string, which the description table packs as nil.
    if (des == nullptr || des->GetSrcName().empty())
        return std::string();
    // Value lists and intervals keep their source text as written. An alias list is rebuilt from
    // its values only, so "{a=1, b=2}" becomes "{1,2}".
    if (des->GetType() != DesAliasList)
        return des->GetSrcName();
    std::string text = "{";
    bool first = true;
    for (const CValue& item : des->GetData()) {
        if (!first)
            text += ",";
        text += item.value;
        first = false;
    }
    return text + "}";
}

msgpack_blob* CFuncMakeFile::MsgpackPack(CFunction* fn)
{
    const std::vector<DataType> params = fn->GetParamsList();
    // Capacity grows with the parameter count; for example, three parameters give 8.
    TablePacker packer(data_, 2 * static_cast<uint64_t>(params.size()) + 2);
    const int returnCode = TypeCode(fn->GetReturnDT());
    packer.PackSigned(returnCode, "返参类型", returnCode);
    packer.PackArraySize(static_cast<uint32_t>(params.size()), "入参列表");
    for (DataType param : params)
        packer.PackSigned(TypeCode(param), "入参类型", TypeCode(param));
    return packer.TakeBlob();
}

bool CFuncMakeFile::GetTable(std::vector<unsigned char>& bytes, std::vector<FuncIndex>& index)
{
    MakefileMethod::LogTableBanner(data_, kFunctionTable.name);
    // Each entry starts where the previous one ended. For example, lengths 4 and 6 give offsets 0
    // and 4, and the next entry starts at 10.
    int32_t offset = 0;
    for (CFunction* fn : data_->getFuncVec()) {
        msgpack_blob* entry = MsgpackPack(fn);
        // A packing failure stops the whole table, and bytes and index keep the entries appended
        // before it.
        if (entry == nullptr) {
            MakefileMethod::LogTableError(data_, kFunctionTable.packingError, kFunctionTable.name);
            return false;
        }
        CCommonMethod::PushBackBuffer2Vector(entry->data, entry->length, bytes);
        index.push_back({offset, static_cast<int32_t>(entry->length)});
        offset += static_cast<int32_t>(entry->length);
        // The blob is freed once its bytes have been copied into the vector.
        FreeMsgpackBlob(entry);
        MakefileMethod::LogEmptyDebug(data_);
    }
    MakefileMethod::LogEmptyDebug(data_);
    return true;
}

msgpack_blob* CFuncMakeFile::GetIndexTable(std::vector<FuncIndex>& index)
{
    MakefileMethod::LogTableBanner(data_, kFunctionIndexTable.name);
    TablePacker packer(data_, static_cast<uint64_t>(GetMsgpackBufferMaxSize()) * index.size());
    packer.PackArraySize(static_cast<uint32_t>(index.size()), kTableArrayLabel);
    for (const FuncIndex& entry : index)
        packer.PackSigned(entry.offset, "偏移量", static_cast<int>(entry.offset));
    return packer.Finish(kFunctionIndexTable.packingError, kFunctionIndexTable.name);
}

msgpack_blob* CFuncMakeFile::GetConfigTable()
{
    MakefileMethod::LogTableBanner(data_, kFunctionConfigTable.name);
    std::vector<std::string> keys;
    uint64_t capacity = GetMsgpackBufferMaxSize();
    for (CFunction* fn : data_->getFuncVec()) {
        // Keys are converted to UTF-8 before their size enters the budget, so the budget counts
        // the bytes actually packed.
        keys.push_back(CStringUtil::AnsiToUtf8(fn->GetFunctionKey()));
        capacity += TablePacker::StrBudget(keys.back().size());
    }
    TablePacker packer(data_, capacity);
    packer.PackArraySize(static_cast<uint32_t>(keys.size()), kTableArrayLabel);
    for (const std::string& key : keys)
        packer.PackStr(key, "唯一标识");
    return packer.Finish(kFunctionConfigTable.packingError, kFunctionConfigTable.name);
}

msgpack_blob* CFuncMakeFile::GetFuncDesTable()
{
    MakefileMethod::LogTableBanner(data_, kFunctionDesTable.name);
    struct Record {
        int id;
        std::vector<std::string> params;
    };
    std::vector<Record> records;
    // Starts at 10 and adds two integer budgets per described function plus each parameter text's
    // string budget.
    uint64_t capacity = 10;
    for (CFunction* fn : data_->getFuncVec()) {
        CFuncDesObject* des = DescribedParams(fn);
        if (des == nullptr)
            continue;
        Record record{fn->GetId(), {}};
        capacity += 2 * TablePacker::INT_BUDGET;
        for (CValueDesObject* param : des->GetParamList()) {
            record.params.push_back(ParamDescriptionText(param));
            capacity += TablePacker::StrBudget(record.params.back().size());
        }
        records.push_back(std::move(record));
    }
    TablePacker packer(data_, capacity);
    packer.PackArraySize(static_cast<uint32_t>(records.size()), kTableArrayLabel);
    for (const Record& record : records) {
        packer.PackSigned(record.id, "函数ID", static_cast<long long>(record.id));
        packer.PackArraySize(static_cast<uint32_t>(record.params.size()), "参数数组元素");
        for (const std::string& text : record.params) {
            // An empty text is packed as nil, so a parameter without a description still takes its
            // slot and positions stay aligned with the parameter list.
            if (text.empty())
                packer.PackNil("参数");
            else
                packer.PackStr(text, "参数");
        }
    }
    return packer.Finish(kFunctionDesTable.packingError, kFunctionDesTable.name);
}

} // namespace LanugageV4
