#pragma once

// Loaded table texts and a decoder that reads packed tables back with msgpack-c.

#include <gtest/gtest.h>
#include <msgpack.h>

#include <string>
#include <vector>

#include "tests/support/StatementTreeFixture.h"

namespace packtest {

struct VariableRow {
    std::string name;
    std::string type;
    std::string key;
    std::string description;
};

struct FunctionRow {
    std::string name;
    std::string params;
    std::string returnType;
    std::string key;
    std::string description;
};

// A table text with a value-description column in both tables and one statement row
// (the packer reads statements from the trees, never from this text).
inline std::string TableText(const std::vector<VariableRow>& variables, const std::vector<FunctionRow>& functions)
{
    std::string text = "<<变量表>>\n变量名称|数据类型|唯一标识|值描述\n";
    for (const VariableRow& row : variables)
        text += row.name + "|" + row.type + "|" + row.key + "|" + row.description + "\n";
    if (!functions.empty()) {
        text += "<<函数表>>\n函数名称|参数列表|返回值类型|唯一标识|参数值描述\n";
        for (const FunctionRow& row : functions)
            text += row.name + "|" + row.params + "|" + row.returnType + "|" + row.key + "|" + row.description + "\n";
    }
    return text + "<<语句表>>\n语句内容\na>1?@b=1!\n";
}

// n int8 variables v0, v1, ... with keys k0, k1, ...
inline std::vector<VariableRow> PlainVariables(int n)
{
    std::vector<VariableRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({"v" + std::to_string(i), "int8", "k" + std::to_string(i), ""});
    return rows;
}

inline ::testing::AssertionResult Load(PackerData& data, const std::string& text)
{
    if (data.get()->LoadData(text))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "table text rejected, errors: "
                                         << ::testing::PrintToString(data.log.ErrorCodes());
}

// Every value of the bytes in file order, an array header standing as "A<count>" before
// the values it announces: "7" an integer, "s:text" a string, "nil", "true", "false".
// Fails the test when the bytes do not decode to their end.
inline void FlattenObject(const msgpack_object& object, std::vector<std::string>& out)
{
    switch (object.type) {
    case MSGPACK_OBJECT_POSITIVE_INTEGER:
        out.push_back(std::to_string(object.via.u64));
        break;
    case MSGPACK_OBJECT_NEGATIVE_INTEGER:
        out.push_back(std::to_string(object.via.i64));
        break;
    case MSGPACK_OBJECT_STR:
        out.push_back("s:" + std::string(object.via.str.ptr, object.via.str.size));
        break;
    case MSGPACK_OBJECT_NIL:
        out.push_back("nil");
        break;
    case MSGPACK_OBJECT_BOOLEAN:
        out.push_back(object.via.boolean ? "true" : "false");
        break;
    case MSGPACK_OBJECT_ARRAY:
        out.push_back("A" + std::to_string(object.via.array.size));
        for (uint32_t i = 0; i < object.via.array.size; ++i)
            FlattenObject(object.via.array.ptr[i], out);
        break;
    default:
        out.push_back("?");
    }
}

inline std::vector<std::string> Flatten(const Bytes& bytes)
{
    std::vector<std::string> values;
    msgpack_unpacked result;
    msgpack_unpacked_init(&result);
    size_t offset = 0;
    const char* data = reinterpret_cast<const char*>(bytes.data());
    while (offset < bytes.size()) {
        if (msgpack_unpack_next(&result, data, bytes.size(), &offset) != MSGPACK_UNPACK_SUCCESS) {
            ADD_FAILURE() << "undecodable at byte " << offset << " of " << bytes.size();
            break;
        }
        FlattenObject(result.data, values);
    }
    msgpack_unpacked_destroy(&result);
    return values;
}

// Takes the blob and frees it.
inline Bytes Take(msgpack_blob* blob)
{
    Bytes bytes = BlobBytes(blob);
    FreeMsgpackBlob(blob);
    return bytes;
}

} // namespace packtest
