// Packages.h - packages: shared libraries of the 32-bit profile that a host
// loads by name, with the packages they require loaded first.
//
// A package carries
// - the resource PACKAGEINFO (PackageInfo.h): flags, the profile it was built
//   for, the packages it requires in load order, the units it contains with
//   its own main unit, named after the package, first;
// - optionally PACKAGEOPTIONS: text, one NAME=VALUE option a line;
// - a unit table: each unit's initialization and finalization, in
//   initialization order, the library's units that it uses included;
// - the entries of KV_PACKAGE below, named by PackageEntryName, and for each
//   unit that has them the entries named by UnitEntryName ("Register" puts
//   the unit's components on the palette).
//
// Loading: the shared library is opened, which registers its module and its
// resources (the module's start-up, KV_PACKAGE's TSysInit); its package
// information is checked; its required packages are loaded; then its load
// entry runs the initializations. Unloading runs the finalizations in
// reverse, unregisters the module and with it the module's classes and
// palette entries, closes the library, and then unloads what it required.
// Loads are counted: a package required by two others is loaded once.
#pragma once

#include "PackageInfo.h"
#include "Resources.h"
#include "SysUtils.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A package that a host cannot load; the message names the package and why.
class EPackageError : public Exception {
public:
  using Exception::Exception;
};

// ---- Units -------------------------------------------------------------------
struct TUnitEntry {
  void (*Initialization)();
  void (*Finalization)();
};

struct TPackageUnitTable {
  int UnitCount;
  const TUnitEntry* Units;
};

// The library's package-load routine: the initializations in order. When one
// fails, those that ran are finalized in reverse and the exception goes on.
void InitializePackage(const TPackageUnitTable& Table);
// The package-unload routine: the finalizations in reverse order.
void FinalizePackage(const TPackageUnitTable& Table);

// The bookkeeping of a unit's initialization, which every unit entry does: a
// unit is initialized once however many packages list it, and finalized when
// the last of them is unloaded.
void InitializeUnit(std::string_view Name);
void FinalizeUnit(std::string_view Name);
// The units initialized now, in the order of their initialization.
std::vector<std::string> InitializedUnits();
// Told of each unit as it is initialized (true) and finalized (false); a
// designer lists them, tests check their order. nullptr: nobody.
using TUnitObserver = void (*)(std::string_view Unit, bool Initialized);
void SetUnitObserver(TUnitObserver Observer);

// A unit entry that does nothing but the bookkeeping, for the library's own
// units in a unit table: UnitEntry<"Classes">().
template <std::size_t N> struct TUnitName {
  char Value[N];
  constexpr TUnitName(const char (&S)[N]) { std::copy_n(S, N, Value); }
};
template <TUnitName Name> constexpr TUnitEntry UnitEntry() {
  return {[] { InitializeUnit(Name.Value); }, [] { FinalizeUnit(Name.Value); }};
}

// The library's own units in their initialization order: those of the core
// run-time package, then those of the data-access one.
inline constexpr std::array<TUnitEntry, 13> CoreUnits = {
    UnitEntry<"System">(),   UnitEntry<"SysUtils">(), UnitEntry<"TypInfo">(),
    UnitEntry<"Classes">(),  UnitEntry<"Windows">(),  UnitEntry<"Graphics">(),
    UnitEntry<"Controls">(), UnitEntry<"StdCtrls">(), UnitEntry<"Mask">(),
    UnitEntry<"ExtCtrls">(), UnitEntry<"Buttons">(),  UnitEntry<"Forms">(),
    UnitEntry<"Dialogs">(),
};
inline constexpr std::array<TUnitEntry, 3> DataUnits = {UnitEntry<"Db">(), UnitEntry<"DBTables">(),
                                                        UnitEntry<"DBCtrls">()};

// The unit table of a package on both run-time packages: the library's units,
// then the package's own unit.
constexpr std::array<TUnitEntry, CoreUnits.size() + DataUnits.size() + 1>
LibraryUnitsThen(TUnitEntry Own) {
  std::array<TUnitEntry, CoreUnits.size() + DataUnits.size() + 1> units{};
  auto end = std::copy(CoreUnits.begin(), CoreUnits.end(), units.begin());
  end = std::copy(DataUnits.begin(), DataUnits.end(), end);
  *end = Own;
  return units;
}

// ---- Entry names ---------------------------------------------------------------
// Exported entries are plain C symbols qualified by the package or unit:
// PackageEntryName("QUENDEL", "PackageLoad") is "KvPackage_QUENDEL_PackageLoad",
// UnitEntryName("Quendel", "Register") is "KvUnit_Quendel_Register".
std::string PackageEntryName(std::string_view Package, std::string_view Entry);
std::string UnitEntryName(std::string_view Unit, std::string_view Entry);

// ---- Modules -----------------------------------------------------------------------
// The modules started in this process, registered by their start-up code.
void RegisterModule(HMODULE Module);
// Also takes the module's classes off the class registry and the palette, so
// that nothing refers into a library that is going.
void UnregisterModule(HMODULE Module);
bool IsModuleRegistered(HMODULE Module);

// The module's start-up: one object in each package (KV_PACKAGE makes it).
struct TSysInit {
  TSysInit() { RegisterModule(ModuleOf(this)); }
  ~TSysInit() { UnregisterModule(ModuleOf(this)); }
  TSysInit(const TSysInit&) = delete;
  TSysInit& operator=(const TSysInit&) = delete;
};

// The entries of package Package (its main unit's name) with unit table
// Table: Initialize and Finalize, once more as PackageLoad and PackageUnload,
// and GetPackageInfoTable, each qualified by the package name and plain.
#define KV_PACKAGE_ALIAS(Type, Name, Target) extern "C" Type Name() __attribute__((alias(Target)))
#define KV_PACKAGE(Package, Table)                                                                 \
  extern "C" void KvPackage_##Package##_Initialize() {                                             \
    InitializePackage(Table);                                                                      \
  }                                                                                                \
  extern "C" void KvPackage_##Package##_Finalize() {                                               \
    FinalizePackage(Table);                                                                        \
  }                                                                                                \
  extern "C" const TPackageUnitTable* KvPackage_##Package##_GetPackageInfoTable() {                \
    return &(Table);                                                                               \
  }                                                                                                \
  KV_PACKAGE_ALIAS(void, KvPackage_##Package##_PackageLoad, "KvPackage_" #Package "_Initialize");  \
  KV_PACKAGE_ALIAS(void, KvPackage_##Package##_PackageUnload, "KvPackage_" #Package "_Finalize");  \
  KV_PACKAGE_ALIAS(void, Initialize, "KvPackage_" #Package "_Initialize");                         \
  KV_PACKAGE_ALIAS(void, Finalize, "KvPackage_" #Package "_Finalize");                             \
  KV_PACKAGE_ALIAS(const TPackageUnitTable*, GetPackageInfoTable,                                  \
                   "KvPackage_" #Package "_GetPackageInfoTable");                                  \
  static const TSysInit KvSysInit_##Package

// A unit's own initialization and finalization entries, which do only the
// bookkeeping: KvUnit_Unit_Initialization and KvUnit_Unit_Finalization.
#define KV_UNIT_ENTRIES(Unit)                                                                      \
  extern "C" void KvUnit_##Unit##_Initialization() {                                               \
    InitializeUnit(#Unit);                                                                         \
  }                                                                                                \
  extern "C" void KvUnit_##Unit##_Finalization() {                                                 \
    FinalizeUnit(#Unit);                                                                           \
  }                                                                                                \
  static_assert(true)

// ---- Hosts ---------------------------------------------------------------------------
// Folders searched for a package's file, lib<Name>.so, in order; at first the
// folder of the library itself, where the build puts every package. After
// them the system's loader looks in its own places (and finds a package
// already in the process). A name holding a '/' is the file itself.
std::vector<std::string>& PackageFolders();

// Loads the package and what it requires; its module. EPackageError naming
// the package when it is missing, is not a package, was built for the other
// profile, or needs a package that cannot be loaded: nothing of it stays.
HMODULE LoadPackage(std::string_view Name);
// Undoes one LoadPackage; a module that is no loaded package is left alone.
void UnloadPackage(HMODULE Module);
// Runs the Register entry of each unit of the loaded package that has one.
void RegisterPackage(HMODULE Module);

// Read from the module's resources; EPackageError when it has no valid
// package information. The options are empty when it has none.
TPackageInfo GetPackageInfo(HMODULE Module);
std::vector<std::pair<std::string, std::string>> GetPackageOptions(HMODULE Module);
