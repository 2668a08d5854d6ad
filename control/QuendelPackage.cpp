// The package QUENDEL (32-bit profile): the unit table, the entries of the
// unit Quendel and of the package, and Register. The unit has no
// initialization work of its own; its entries only do the library's
// bookkeeping.
#include "Packages.h"
#include "Palette.h"
#include "Quendel.h"

KV_UNIT_ENTRIES(Quendel);

// The designer's palette shows TKorvane on "Specials", with the picture
// TKORVANE of this package's resources.
extern "C" void KvUnit_Quendel_Register() {
  RegisterComponents("Specials", {&TKorvane::StaticClass()});
}

namespace {

// The library's units, which Quendel uses directly or through others, then
// Quendel itself.
constexpr auto Units =
    LibraryUnitsThen({&KvUnit_Quendel_Initialization, &KvUnit_Quendel_Finalization});
constexpr TPackageUnitTable UnitTable{int(Units.size()), Units.data()};

} // namespace

KV_PACKAGE(QUENDEL, UnitTable);
