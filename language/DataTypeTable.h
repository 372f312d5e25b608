#ifndef LANGUAGE_DATATYPETABLE_H
#define LANGUAGE_DATATYPETABLE_H

#include <cfloat>
#include <cstdint>
#include <string>

#include "language/BasicData.h"

namespace LanugageV4 {

// Type codes of the YLC file.
enum VMFILE_YLC_Datatype {
    YLC_DATATYPE_VOID = 32,
    YLC_DATATYPE_INT8 = 33,
    YLC_DATATYPE_INT16 = 34,
    YLC_DATATYPE_INT32 = 35,
    YLC_DATATYPE_INT64 = 36,
    YLC_DATATYPE_FLOAT = 37,
    YLC_DATATYPE_DOUBLE = 38,
    YLC_DATATYPE_BOOL = 39,
    YLC_DATATYPE_STRING = 40,
    YLC_DATATYPE_OTHER = 41
};

// How the values of a type are held, read and compared.
enum DataKind { KIND_NONE, KIND_BOOL, KIND_INTEGER, KIND_REAL, KIND_STRING };

// The facts of one value type.
struct DataTypeRow {
    DataType type;
    const char* name; // as tables and lists write it
    VMFILE_YLC_Datatype outputCode;
    DataKind kind;
    long long lowest; // integers: the values the type holds
    long long highest;
    double largest; // reals: the largest finite magnitude
};

// Every type, one row each, in the order of DataType. Only the types that have a
// code of their own in the YLC file may be named in a table.
inline constexpr DataTypeRow kDataTypeRows[] = {
    {TYPE_UNKNOW, "unknow", YLC_DATATYPE_OTHER, KIND_NONE, 0, 0, 0},
    {TYPE_VOID, "void", YLC_DATATYPE_VOID, KIND_NONE, 0, 0, 0},
    {TYPE_BOOL, "bool", YLC_DATATYPE_BOOL, KIND_BOOL, 0, 0, 0},
    {TYPE_INT8, "int8", YLC_DATATYPE_INT8, KIND_INTEGER, INT8_MIN, INT8_MAX, 0},
    {TYPE_INT16, "int16", YLC_DATATYPE_INT16, KIND_INTEGER, INT16_MIN, INT16_MAX, 0},
    {TYPE_INT32, "int32", YLC_DATATYPE_INT32, KIND_INTEGER, INT32_MIN, INT32_MAX, 0},
    {TYPE_INT64, "int64", YLC_DATATYPE_INT64, KIND_INTEGER, INT64_MIN, INT64_MAX, 0},
    {TYPE_FLOAT, "float", YLC_DATATYPE_FLOAT, KIND_REAL, 0, 0, FLT_MAX},
    {TYPE_DOUBLE, "double", YLC_DATATYPE_DOUBLE, KIND_REAL, 0, 0, DBL_MAX},
    {TYPE_STRING, "string", YLC_DATATYPE_STRING, KIND_STRING, 0, 0, 0},
    {TYPE_ARRAY, "array", YLC_DATATYPE_OTHER, KIND_NONE, 0, 0, 0},
    {TYPE_EOVERRANGE, "EOVERRANGE", YLC_DATATYPE_OTHER, KIND_NONE, 0, 0, 0},
};

// Lookups in the rows, which every type rule, literal conversion, list and packer reads.
class CDataTypeTable {
public:
    CDataTypeTable() = delete;

    static constexpr int TypeCount = sizeof(kDataTypeRows) / sizeof(kDataTypeRows[0]);

    // The row of the type, or null for a number that is no type.
    static const DataTypeRow* Find(DataType type)
    {
        return type >= 0 && type < TypeCount ? &kDataTypeRows[type] : nullptr;
    }
    // The row of a type a table may name, by its exact name; null for any other text.
    static const DataTypeRow* FindDeclared(const std::string& name);
    static DataKind KindOf(DataType type)
    {
        const DataTypeRow* row = Find(type);
        return row ? row->kind : KIND_NONE;
    }
    static bool IsInteger(DataType type) { return KindOf(type) == KIND_INTEGER; }
    static bool IsReal(DataType type) { return KindOf(type) == KIND_REAL; }
    static bool IsNumeric(DataType type) { return IsInteger(type) || IsReal(type); }
    // Whether the integer type holds the value.
    static bool HoldsInteger(DataType type, long long value)
    {
        const DataTypeRow* row = Find(type);
        return row && row->kind == KIND_INTEGER && value >= row->lowest && value <= row->highest;
    }
    // Whether the real type holds the value as a finite number.
    static bool HoldsReal(DataType type, double value)
    {
        const DataTypeRow* row = Find(type);
        return row && row->kind == KIND_REAL && value >= -row->largest && value <= row->largest;
    }
    // The narrowest integer type that holds the value; the rows stand narrowest first.
    static DataType NarrowestInteger(long long value)
    {
        for (const DataTypeRow& row : kDataTypeRows) {
            if (row.kind == KIND_INTEGER && value >= row.lowest && value <= row.highest)
                return row.type;
        }
        return TYPE_INT64;
    }
};

} // namespace LanugageV4

#endif
