/*
 * Checks at compile time that each row of kDataTypeRows sits at the index equal to its type
 * number, which Find's direct indexing relies on, and finds a declarable type by its exact name.
 */
#include "language/DataTypeTable.h"

namespace LanugageV4 {

namespace {

constexpr bool RowsInTypeOrder()
{
    for (int i = 0; i < CDataTypeTable::TypeCount; ++i) {
        if (kDataTypeRows[i].type != i)
            return false;
    }
    return true;
}

static_assert(RowsInTypeOrder(), "a type's row stands at its number");

} // namespace

const DataTypeRow* CDataTypeTable::FindDeclared(const std::string& name)
{
    for (const DataTypeRow& row : kDataTypeRows) {
        if (row.outputCode != YLC_DATATYPE_OTHER && name == row.name)
            return &row;
    }
    return nullptr;
}

} // namespace LanugageV4
