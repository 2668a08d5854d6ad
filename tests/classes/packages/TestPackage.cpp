// The packages of the package tests, one library each, all from this source:
// KV_TEST_PACKAGE names the package. Its unit Kvtest has two component
// classes, which Register puts on the page "Testing"; with
// KV_TEST_REGISTER_RAISES, Register raises once it has put them there.
#include "Component.h"
#include "Packages.h"
#include "Palette.h"
#include "SysUtils.h"

#include <iterator>

namespace {

class TKvTestThing : public TComponent {
  KV_CLASS(TKvTestThing, TComponent)
public:
  using TComponent::TComponent;
};

class TKvTestOther : public TComponent {
  KV_CLASS(TKvTestOther, TComponent)
public:
  using TComponent::TComponent;
};

} // namespace

const TClassInfo& TKvTestThing::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TKvTestThing>("TKvTestThing").Build();
  return Info;
}

const TClassInfo& TKvTestOther::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TKvTestOther>("TKvTestOther").Build();
  return Info;
}

KV_UNIT_ENTRIES(Kvtest);

extern "C" void KvUnit_Kvtest_Register() {
  RegisterComponents("Testing", {&TKvTestThing::StaticClass(), &TKvTestOther::StaticClass()});
#ifdef KV_TEST_REGISTER_RAISES
  throw EComponentError("The test package refuses to register");
#endif
}

namespace {

constexpr TUnitEntry Units[] = {
    UnitEntry<"System">(),
    UnitEntry<"SysUtils">(),
    UnitEntry<"TypInfo">(),
    UnitEntry<"Classes">(),
    {&KvUnit_Kvtest_Initialization, &KvUnit_Kvtest_Finalization},
};
constexpr TPackageUnitTable UnitTable{int(std::size(Units)), Units};

} // namespace

// KV_PACKAGE pastes its argument: expand the package's name first.
#define KV_TEST_PACKAGE_ENTRIES(Package, Table) KV_PACKAGE(Package, Table)
KV_TEST_PACKAGE_ENTRIES(KV_TEST_PACKAGE, UnitTable);
