// The core run-time package: its units in the library's initialization order.
#include "Packages.h"

#include <iterator>

namespace {

constexpr TUnitEntry Units[] = {
    UnitEntry<"System">(),   UnitEntry<"SysUtils">(), UnitEntry<"TypInfo">(),
    UnitEntry<"Classes">(),  UnitEntry<"Windows">(),  UnitEntry<"Graphics">(),
    UnitEntry<"Controls">(), UnitEntry<"StdCtrls">(), UnitEntry<"Mask">(),
    UnitEntry<"ExtCtrls">(), UnitEntry<"Buttons">(),  UnitEntry<"Forms">(),
    UnitEntry<"Dialogs">(),
};
constexpr TPackageUnitTable UnitTable{int(std::size(Units)), Units};

} // namespace

KV_PACKAGE(vcl30, UnitTable);
