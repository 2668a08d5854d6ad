// The data-access run-time package: its units in the library's initialization order.
#include "Packages.h"

namespace {

constexpr TPackageUnitTable UnitTable{int(DataUnits.size()), DataUnits.data()};

} // namespace

KV_PACKAGE(VCLDB30, UnitTable);
