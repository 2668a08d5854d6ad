// The package QUENDEL (32-bit profile): the unit table, the entries of the
// unit Quendel and of the package, and Register. The unit has no
// initialization work of its own; its entries only do the library's
// bookkeeping.
#include "Packages.h"
#include "Palette.h"
#include "Quendel.h"

#include <iterator>

KV_UNIT_ENTRIES(Quendel);

// The designer's palette shows TKorvane on "Specials", with the picture
// TKORVANE of this package's resources.
extern "C" void KvUnit_Quendel_Register() {
  RegisterComponents("Specials", {&TKorvane::StaticClass()});
}

namespace {

// The library units that Quendel uses, directly or through others, in the
// library's initialization order, then Quendel itself.
constexpr TUnitEntry Units[] = {
    UnitEntry<"System">(),
    UnitEntry<"SysUtils">(),
    UnitEntry<"TypInfo">(),
    UnitEntry<"Classes">(),
    UnitEntry<"Windows">(),
    UnitEntry<"Graphics">(),
    UnitEntry<"Controls">(),
    UnitEntry<"StdCtrls">(),
    UnitEntry<"Mask">(),
    UnitEntry<"ExtCtrls">(),
    UnitEntry<"Buttons">(),
    UnitEntry<"Forms">(),
    UnitEntry<"Dialogs">(),
    UnitEntry<"Db">(),
    UnitEntry<"DBTables">(),
    UnitEntry<"DBCtrls">(),
    {&KvUnit_Quendel_Initialization, &KvUnit_Quendel_Finalization},
};
constexpr TPackageUnitTable UnitTable{int(std::size(Units)), Units};

} // namespace

KV_PACKAGE(QUENDEL, UnitTable);
