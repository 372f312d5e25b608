#include "DataTypeTable.h"

namespace LanugageV4 {

namespace {

constexpr bool RowsInTypeOrder()
{
    for (int i = 0; i < CDataTypeTable::TypeCount; ++i) {
        if (DataTypeRows[i].type != i)
            return false;
    }
    return true;
}

static_assert(RowsInTypeOrder(), "a type's row stands at its number");

} // namespace

const DataTypeRow* CDataTypeTable::FindDeclared(const std::string& name)
{
    for (const DataTypeRow& row : DataTypeRows) {
        if (row.outputCode != YLC_DATATYPE_OTHER && name == row.name)
            return &row;
    }
    return nullptr;
}

bool CDataTypeTable::HoldsInteger(DataType type, long long value)
{
    const DataTypeRow* row = Find(type);
    return row && row->kind == KIND_INTEGER && value >= row->lowest && value <= row->highest;
}

bool CDataTypeTable::HoldsReal(DataType type, double value)
{
    const DataTypeRow* row = Find(type);
    return row && row->kind == KIND_REAL && value >= -row->largest && value <= row->largest;
}

// The rows stand narrowest first.
DataType CDataTypeTable::NarrowestInteger(long long value)
{
    for (const DataTypeRow& row : DataTypeRows) {
        if (HoldsInteger(row.type, value))
            return row.type;
    }
    return TYPE_INT64;
}

} // namespace LanugageV4
