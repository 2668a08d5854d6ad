// The data-access run-time package: its units in the library's initialization order.
#include "Packages.h"

#include <iterator>

namespace {

constexpr TUnitEntry Units[] = {UnitEntry<"Db">(), UnitEntry<"DBTables">(), UnitEntry<"DBCtrls">()};
constexpr TPackageUnitTable UnitTable{int(std::size(Units)), Units};

} // namespace

KV_PACKAGE(VCLDB30, UnitTable);
