// The core run-time package: its units in the library's initialization order.
#include "Packages.h"

namespace {

constexpr TPackageUnitTable UnitTable{int(CoreUnits.size()), CoreUnits.data()};

} // namespace

KV_PACKAGE(vcl30, UnitTable);
