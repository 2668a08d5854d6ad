// Packages loaded and unloaded by name: the test packages of classes/packages
// and the library's run-time packages. ctest runs each test in a process of
// its own, so each starts with nothing loaded.
#include "Packages.h"
#include "Palette.h"
#include "TypInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One entry for each event the observer reports, oldest first: "+Classes" when that unit is
// initialized, "-Classes" when it is finalized. One list holds both kinds, so the tests can check
// their order relative to each other.
std::vector<std::string> UnitLog;

// Unit is turned into a std::string first because a string_view cannot be appended to a character
// pointer with +.
void Record(std::string_view Unit, bool Initialized) {
  UnitLog.push_back((Initialized ? "+" : "-") + std::string(Unit));
}

// The units of vcl30 in their order of initialization. Whole logs are compared with this list, so
// a unit added to vcl30 or moved within it needs the same change here.
const std::vector<std::string> CoreUnits = {
    "System",   "SysUtils", "TypInfo",  "Classes", "Windows", "Graphics", "Controls",
    "StdCtrls", "Mask",     "ExtCtrls", "Buttons", "Forms",   "Dialogs"};

// Units is taken by value: the loop changes the copy and CoreUnits stays as it is.
std::vector<std::string> Marked(const char* Mark, std::vector<std::string> Units) {
  for (std::string& u : Units)
    u = Mark + u;
  return Units;
}

// The braces select the constructor from an iterator range, since a reverse iterator cannot become
// a string.
std::vector<std::string> Reversed(std::vector<std::string> V) {
  return {V.rbegin(), V.rend()};
}

class Packages : public ::testing::Test {
protected:
  void SetUp() override {
    // A skip ends SetUp before the observer is set and keeps the test body from running. TearDown
    // still runs.
    if (Profile::Is16Bit) GTEST_SKIP() << "packages belong to the 32-bit profile";
    UnitLog.clear();
    SetUnitObserver(Record);
  }
  void TearDown() override { SetUnitObserver(nullptr); }
};

TEST_F(Packages, LoadInitializesRequiredPackagesFirstAndUnloadReverses) {
  const HMODULE module = LoadPackage("KVTEST");
  // Thirteen entries from CoreUnits and one for the package's own unit, which comes last because
  // it may use the others.
  std::vector<std::string> expected = Marked("+", CoreUnits);
  expected.push_back("+Kvtest");
  EXPECT_EQ(UnitLog, expected) << "vcl30's units, then the package's own; Classes only once";
  EXPECT_TRUE(IsModuleRegistered(module));
  EXPECT_EQ(InitializedUnits().back(), "Kvtest");

  // Without this the second comparison would also see the fourteen entries of the load.
  UnitLog.clear();
  UnloadPackage(module);
  // Unloading mirrors loading: first Kvtest, then Dialogs back to System.
  expected = {"-Kvtest"};
  for (const std::string& u : Marked("-", Reversed(CoreUnits)))
    expected.push_back(u);
  EXPECT_EQ(UnitLog, expected);
  EXPECT_FALSE(IsModuleRegistered(module));
  EXPECT_TRUE(InitializedUnits().empty());
}

TEST_F(Packages, InformationAndOptionsComeFromTheResources) {
  const HMODULE module = LoadPackage("KVTEST");
  const TPackageInfo info = GetPackageInfo(module);
  EXPECT_EQ(info.Flags, pfPackage | pfDesignOnly);
  EXPECT_EQ(info.Profile, 32);
  EXPECT_EQ(info.Requires, (std::vector<std::string>{"vcl30"}));
  EXPECT_EQ(info.Contains, (std::vector<std::string>{"KVTEST", "Kvtest", "SysInit"}));
  EXPECT_EQ(GetPackageOptions(module),
            (std::vector<std::pair<std::string, std::string>>{
                {"UnitAliases", "A=B;C=D;"}, {"Description", "Package of the package tests"}}));
  UnloadPackage(module);
}

// What a run-time package declares that it contains is what its unit table
// initializes, in the same order.
TEST_F(Packages, RunTimePackagesInitializeTheUnitsTheyDeclare) {
  // Grows over both rounds. No package is unloaded in the loop, so after the second round
  // InitializedUnits holds the units of vcl30 followed by those of VCLDB30. The table must
  // therefore list vcl30 first.
  std::vector<std::string> units;
  const struct {
    const char* Name;
    std::vector<std::string> Requires;
  } packages[] = {{"vcl30", {}}, {"VCLDB30", {"vcl30"}}};
  for (const auto& p : packages) {
    SCOPED_TRACE(p.Name);
    const HMODULE module = LoadPackage(p.Name);
    const TPackageInfo info = GetPackageInfo(module);
    EXPECT_EQ(info.Flags, pfPackage | pfRunOnly);
    EXPECT_EQ(info.Requires, p.Requires);
    // The range below leaves out one entry at either end and would be invalid with fewer than two.
    // With exactly two it is empty.
    ASSERT_GE(info.Contains.size(), 2u);
    EXPECT_EQ(info.Contains.front(), p.Name);
    EXPECT_EQ(info.Contains.back(), "SysInit");
    // The first entry is the package's own name and the last is SysInit. Neither shows up among
    // the initialized units, so both are cut off.
    units.insert(units.end(), info.Contains.begin() + 1, info.Contains.end() - 1);
    EXPECT_EQ(InitializedUnits(), units);
  }
}

TEST_F(Packages, RegisterPutsTheClassesOnThePaletteUntilUnload) {
  const HMODULE module = LoadPackage("KVTEST");
  EXPECT_EQ(GetClass("TKvTestThing"), nullptr) << "nothing is registered before Register";
  RegisterPackage(module);
  const std::vector<TPaletteEntry> entries = PaletteClasses("Testing");
  // Must stop the test on failure, as the lines below index both entries.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Class->ClassName, "TKvTestThing");
  EXPECT_EQ(entries[1].Class->ClassName, "TKvTestOther");
  EXPECT_EQ(entries[0].Module, module);
  EXPECT_EQ(GetClass("TKvTestThing"), entries[0].Class);

  // thing.pix, compiled: 4 x 2 pixels of 4 bits, rows padded to 4 bytes, bottom row first.
  const TResource* picture = PalettePicture(entries[0]);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Module, module);
  // A header of 40 bytes, 16 colours of 4 bytes (64) and 2 rows of 4 bytes (8) make 112.
  ASSERT_EQ(picture->Data.size(), 40u + 64u + 8u);
  const auto at = [&](std::size_t I) { return picture->Data[I]; };
  EXPECT_EQ(at(0), 40);
  EXPECT_EQ(at(4), 4);  // width
  EXPECT_EQ(at(8), 2);  // height, positive: bottom row first
  EXPECT_EQ(at(14), 4); // bits a pixel
  // Colours are stored as blue, green, red and a spare byte. The 13th starts at 40 + 4 * 12 = 88,
  // so its blue is byte 88 and its red byte 90.
  EXPECT_EQ(at(40 + 4 * 12 + 0), 0xFF) << "blue of the 13th standard colour";
  EXPECT_EQ(at(40 + 4 * 12 + 2), 0x00);
  // Pixels start after header and colours, at 40 + 64 = 104. Two pixels share a byte, the left one
  // in the high half: A7 E4 is the bottom row A, 7, E, 4, and the two zeros after it are padding.
  const std::vector<std::uint8_t> rows(picture->Data.begin() + 104, picture->Data.end());
  EXPECT_EQ(rows, (std::vector<std::uint8_t>{0xA7, 0xE4, 0, 0, 0x0C, 0x9F, 0, 0}));
  // A class without a picture gives null and no error.
  EXPECT_EQ(PalettePicture(entries[1]), nullptr);

  // The checks after this ask again by name and do not follow the pointers in entries, which may
  // no longer be valid.
  UnloadPackage(module);
  EXPECT_TRUE(PaletteClasses("Testing").empty());
  EXPECT_EQ(GetClass("TKvTestThing"), nullptr) << "no class refers into an unloaded library";
}

TEST_F(Packages, LoadsAreCounted) {
  const HMODULE module = LoadPackage("KVTEST");
  // Case does not matter, and a full path leads to the same loaded package. These are three loads
  // in all, so three unloads are needed before the unit is finalized.
  EXPECT_EQ(LoadPackage("kvtest"), module);
  EXPECT_EQ(LoadPackage(PackageFolders().back() + "/libKVTEST.so"), module);
  EXPECT_EQ(std::count(UnitLog.begin(), UnitLog.end(), "+Kvtest"), 1);
  UnloadPackage(module);
  UnloadPackage(module);
  EXPECT_EQ(std::count(UnitLog.begin(), UnitLog.end(), "-Kvtest"), 0);
  UnloadPackage(module);
  EXPECT_EQ(std::count(UnitLog.begin(), UnitLog.end(), "-Kvtest"), 1);
  EXPECT_TRUE(InitializedUnits().empty());
  UnloadPackage(module); // no longer loaded: nothing happens
}

TEST_F(Packages, RefusalsNameThePackageAndLeaveNothingBehind) {
#ifdef KV_RESOURCE_MODULE
  const std::string plain = KV_RESOURCE_MODULE;
  const std::string text = KV_SOURCE_DIR "/tests/classes/resources/hello.txt";
  const struct {
    std::string Name, Message;
  } cases[] = {
      {"NOSUCHPKG", "Package NOSUCHPKG not found"},
      {"/no/such/libPKG.so", "Package /no/such/libPKG.so not found"},
      {plain, plain + " is not a package: it has no package information"},
      {text, "Package " + text + " cannot be loaded: "},
      {"KVNEEDSMISSING", "Package KVNEEDSMISSING requires NOSUCHPKG: Package NOSUCHPKG not found"},
      {"KVPROFILE16", "Package KVPROFILE16 was built for the 16-bit profile, not this 32-bit one"},
      {"KVSELF", "Package KVSELF requires KVSELF: Package KVSELF requires itself"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      LoadPackage(c.Name);
      // Does not end the test, so the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const EPackageError& e) {
      // Compares just the start, because the message for the text file goes on with a reason that
      // the table leaves open. A message that is too short fails the comparison and does not
      // throw.
      EXPECT_EQ(e.Message().substr(0, c.Message.size()), c.Message);
    }
    EXPECT_TRUE(InitializedUnits().empty()) << "what it loaded is unloaded again";
  }
  // The host goes on.
  const HMODULE module = LoadPackage("KVTEST");
  EXPECT_EQ(InitializedUnits().back(), "Kvtest");
  UnloadPackage(module);
#else
  GTEST_SKIP() << "the 16-bit profile builds no shared library";
#endif
}

// The package-load routine: when an initialization fails, the units that
// were initialized are finalized in reverse, and the failure goes on.
std::vector<std::string> TableLog;
// The lambdas capture nothing and so log to a variable at namespace scope. This test does not use
// the fixture and runs in both profiles.
TEST(UnitTable, AFailedInitializationFinalizesWhatRanInReverse) {
  static const TUnitEntry units[] = {
      {[] { TableLog.push_back("+A"); }, [] { TableLog.push_back("-A"); }},
      {[] { TableLog.push_back("+B"); }, [] { TableLog.push_back("-B"); }},
      {[] { throw EPackageError("C fails"); }, [] { TableLog.push_back("-C"); }},
      {[] { TableLog.push_back("+D"); }, [] { TableLog.push_back("-D"); }},
  };
  TableLog.clear();
  // C throws before it is initialized, so "-C" must not appear, and D is never reached.
  EXPECT_THROW(InitializePackage({4, units}), EPackageError);
  EXPECT_EQ(TableLog, (std::vector<std::string>{"+A", "+B", "-B", "-A"}));
  TableLog.clear();
  // The count of 2 stops before the entry that throws, so the same table also serves for the
  // normal course.
  InitializePackage({2, units});
  FinalizePackage({2, units});
  EXPECT_EQ(TableLog, (std::vector<std::string>{"+A", "+B", "-B", "-A"}));
}

} // namespace
