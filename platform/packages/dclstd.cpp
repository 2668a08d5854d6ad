// The design-time package dclstd: puts the library's own components on a
// designer's palette, each with its picture from this package's resources.
// Programs never load it; the designer loads it as it loads any package.
#include "Buttons.h"
#include "DBCtrls.h"
#include "DBTables.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "Packages.h"
#include "Palette.h"
#include "StdCtrls.h"

KV_UNIT_ENTRIES(StdReg);

extern "C" void KvUnit_StdReg_Register() {
  RegisterComponents("Standard",
                     {&TLabel::StaticClass(), &TEdit::StaticClass(), &TMemo::StaticClass(),
                      &TButton::StaticClass(), &TGroupBox::StaticClass(), &TPanel::StaticClass()});
  RegisterComponents("Additional", {&TMaskEdit::StaticClass(), &TSpeedButton::StaticClass()});
  RegisterComponents("Data Access", {&TTable::StaticClass(), &TDataSource::StaticClass()});
  RegisterComponents("Data Controls", {&TDBEdit::StaticClass(), &TDBNavigator::StaticClass()});
  RegisterComponents("System", {&TTimer::StaticClass()});
}

namespace {

// The library's units, which StdReg uses, then StdReg itself.
constexpr auto Units =
    LibraryUnitsThen({&KvUnit_StdReg_Initialization, &KvUnit_StdReg_Finalization});
constexpr TPackageUnitTable UnitTable{int(Units.size()), Units.data()};

} // namespace

KV_PACKAGE(dclstd, UnitTable);
