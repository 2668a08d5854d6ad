// The package QUENDEL as a designer meets it: this program links only the
// run-time packages, so TKorvane is known here only through the package. ctest
// runs each test in a process of its own.
#include "FormFixture.h"
#include "Packages.h"
#include "Palette.h"
#include "Process.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The log is a global because the unit observer is a plain function and has no object to keep its
// entries in.
std::vector<std::string> Log;

// An initialization is logged as "+Unit" and a finalization as "-Unit", so one list holds both
// kinds in the order they happened.
void Record(std::string_view Unit, bool Initialized) {
  Log.push_back((Initialized ? "+" : "-") + std::string(Unit));
}

// The library's units in their initialization order, data access last.
const std::vector<std::string> LibraryUnits = {
    "System", "SysUtils", "TypInfo", "Classes", "Windows", "Graphics", "Controls", "StdCtrls",
    "Mask",   "ExtCtrls", "Buttons", "Forms",   "Dialogs", "Db",       "DBTables", "DBCtrls"};

// Each test starts with QUENDEL loaded but not yet registered. Those that need the palette or the
// class by name call RegisterPackage themselves.
class QuendelPackage : public TFormFixture {
protected:
  void SetUp() override {
#ifndef KV_PKGHOST
    // The skip returns from SetUp at once. Module is then still 0, so TearDown, which runs even
    // for a skipped test, has no package to unload.
    GTEST_SKIP() << "the package belongs to the 32-bit profile";
#endif
    TFormFixture::SetUp();
    Log.clear();
    // The observer has to be in place before LoadPackage, or the initializations that the load
    // brings about would be missing from the log.
    SetUnitObserver(Record);
    Module = LoadPackage("QUENDEL");
  }
  void TearDown() override {
    // A test that has unloaded the package itself leaves 0 here. The unloading comes before the
    // observer is taken away and before the base fixture is torn down.
    if (Module) UnloadPackage(Module);
    SetUnitObserver(nullptr);
    TFormFixture::TearDown();
  }
  HMODULE Module = 0;
};

TEST_F(QuendelPackage, DeclaresItselfDesignOnlyWithItsRequiresUnitsAndAliases) {
  const TPackageInfo info = GetPackageInfo(Module);
  EXPECT_EQ(info.Flags, pfPackage | pfDesignOnly);
  EXPECT_EQ(info.Profile, 32);
  EXPECT_EQ(info.Requires, (std::vector<std::string>{"VCLDB30", "vcl30"}));
  // "QUENDEL" and "Quendel" are separate entries that differ only in case, so the comparison has
  // to be case-sensitive.
  EXPECT_EQ(info.Contains, (std::vector<std::string>{"QUENDEL", "Quendel", "SysInit"}));
  EXPECT_EQ(GetPackageOptions(Module),
            (std::vector<std::pair<std::string, std::string>>{
                {"UnitAliases",
                 "WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE;"}}));
}

TEST_F(QuendelPackage, InitializesTheLibraryThenQuendelAndFinalizesInReverse) {
  std::vector<std::string> expected;
  for (const std::string& u : LibraryUnits)
    expected.push_back("+" + u);
  expected.push_back("+Quendel");
  EXPECT_EQ(Log, expected);
  EXPECT_TRUE(IsModuleRegistered(Module));

  Log.clear();
  // Module is zeroed before the unloading so that TearDown does not unload a second time. The
  // local copy keeps the handle for the question whether it is still registered.
  const HMODULE module = std::exchange(Module, 0);
  UnloadPackage(module);
  expected = {"-Quendel"};
  for (auto u = LibraryUnits.rbegin(); u != LibraryUnits.rend(); ++u)
    expected.push_back("-" + *u);
  EXPECT_EQ(Log, expected);
  EXPECT_FALSE(IsModuleRegistered(module));
  EXPECT_EQ(GetClass("TKorvane"), nullptr) << "the class went with the package";
}

TEST_F(QuendelPackage, RegisterPutsExactlyTKorvaneOnSpecialsWithItsPicture) {
  // Loading alone puts nothing on the palette; the entry appears only with RegisterPackage.
  EXPECT_TRUE(PaletteClasses("Specials").empty());
  RegisterPackage(Module);
  const std::vector<TPaletteEntry> entries = PaletteClasses("Specials");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Class->ClassName, "TKorvane");
  EXPECT_EQ(entries[0].Module, Module);

  const TResource* picture = PalettePicture(entries[0]);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Name, "TKORVANE");
  EXPECT_EQ(picture->Module, Module);
  const std::span<const std::uint8_t> dib = picture->Data;
  // The size is 40 bytes of header, 16 colours of 4 bytes and 32 rows of 16 bytes: 40 + 64 + 512 =
  // 616. This is an ASSERT because the reads below index up to the last byte and would run past a
  // shorter picture.
  ASSERT_EQ(dib.size(), 616u);
  const auto u32 = [&](std::size_t At) {
    // The value is put together byte by byte, lowest first, so it depends neither on the host's
    // byte order nor on the data's alignment.
    return std::uint32_t(dib[At]) | std::uint32_t(dib[At + 1]) << 8 |
           std::uint32_t(dib[At + 2]) << 16 | std::uint32_t(dib[At + 3]) << 24;
  };
  EXPECT_EQ(u32(0), 40u);       // header size
  EXPECT_EQ(u32(4), 32u);       // width
  EXPECT_EQ(u32(8), 32u);       // height, positive: bottom row first
  EXPECT_EQ(u32(12), 0x40001u); // one plane, 4 bits a pixel
  EXPECT_EQ(u32(16), 0u);       // uncompressed
  EXPECT_EQ(u32(20), 512u);     // bytes of pixels
  // The standard 16 colours in their usual order, blue green red and a zero.
  const std::array<std::uint32_t, 16> standard = {
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  // A colour stored as blue, green, red, zero reads as 0x00RRGGBB. The second one's bytes 00 00 80
  // 00 therefore give 0x800000, a dark red.
  for (std::size_t i = 0; i < 16; ++i)
    EXPECT_EQ(u32(40 + 4 * i), standard[i]) << "colour " << i;
  // A pixel's colour index, the top row being y 0.
  const auto pixel = [&](int X, int Y) {
    // Pixels start at 104, after header and colours. Rows are 16 bytes and stored bottom first,
    // hence 31 - Y. The point 3,2 is in stored row 29, at byte 104 + 464 + 1 = 569.
    const std::uint8_t b = dib[104 + std::size_t(31 - Y) * 16 + std::size_t(X) / 2];
    // A byte holds two pixels, the left one in its high half. X 3 is odd and so takes the low four
    // bits.
    return X % 2 ? b & 0x0F : b >> 4;
  };
  const struct {
    int X, Y, Colour;
    const char* What;
  } points[] = {
      {0, 0, 7, "silver background"},
      {31, 31, 7, "silver background"},
      {3, 2, 8, "the grey table"},
      {5, 6, 15, "a cell of the table"},
      {2, 16, 0, "the box's frame"},
      {4, 18, 15, "inside the box"},
      {6, 20, 4, "the a"},
      {11, 18, 4, "the b"},
      {17, 20, 0, "the caret"},
      {26, 22, 2, "the check mark"},
  };
  for (const auto& p : points)
    EXPECT_EQ(pixel(p.X, p.Y), p.Colour) << p.What << " at " << p.X << "," << p.Y;
}

TEST_F(QuendelPackage, AFormFileReadsATKorvaneThroughThePackagesClass) {
  RegisterPackage(Module);
  const TClassInfo* registered = GetClass("TKorvane");
  ASSERT_NE(registered, nullptr);
  EXPECT_EQ(ModuleOf(registered), Module);
  TForm* form = NewForm("KForm");
  form->LoadFromText(R"(object KForm: TForm
  Caption = 'Package'
  object Korvane1: TKorvane
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    EditMask = '999;0;_'
    Required = True
    CtlNames.Strings = (
      'Cancel')
  end
end
)",
                     "package.dfm");
  TComponent* korvane = form->FindComponent("Korvane1");
  ASSERT_NE(korvane, nullptr);
  // The addresses are compared, not the names: the object must have been made from the very class
  // the package registered.
  EXPECT_EQ(&korvane->ClassType(), registered);
  // With no declaration of TKorvane to compile against, the properties are read by name through
  // their type information. A Boolean comes back as an integer, so True is 1.
  EXPECT_EQ(std::get<std::string>(GetPropValue(korvane, "EditMask")), "999;0;_");
  EXPECT_EQ(std::get<std::int64_t>(GetPropValue(korvane, "Required")), 1);
  delete form; // before the package goes
}

// pkghost, as a person runs it on the package.
TEST_F(QuendelPackage, PkghostListsThePackageAndItsPalette) {
#ifdef KV_PKGHOST
  // The leading :: is needed because inside a test the plain name Run finds the test class's own
  // member first.
  const TRunResult run = ::Run({.Argv = {KV_PKGHOST, "QUENDEL"}}, 20000);
  ASSERT_EQ(DescribeStatus(run.Ended, run.Status), "exit 0");
  EXPECT_EQ(run.Output, "package QUENDEL\n"
                        "  flags: package, design-only\n"
                        "  profile: 32-bit\n"
                        "  requires: VCLDB30, vcl30\n"
                        "  contains: QUENDEL, Quendel, SysInit\n"
                        "  options:\n"
                        "    UnitAliases=WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;"
                        "DbiProcs=BDE;DbiErrs=BDE;\n"
                        "palette\n"
                        "  Specials\n"
                        "    TKorvane (picture TKORVANE, 616 bytes)\n"
                        "unloaded\n");
#endif
}

} // namespace
