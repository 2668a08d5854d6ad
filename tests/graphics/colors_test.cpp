// Colour identifiers, system colour encodings and the type information of TColor.
#include "Graphics.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// Checks colours in both directions between number, identifier and text, then the numeric encoding
// behind system colours and the type information built on it. The table drives one round trip
// through the four conversion functions, and the later tests cover what it leaves out: other
// letter case, colours with no identifier, and text that is no colour. System colours are checked
// twice, as raw numbers and as the RGB value the system gives for them.
struct TIdentCase {
  TColor Color;
  const char* Ident;
};

const TIdentCase IdentCases[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clNavy, "clNavy"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clBlue, "clBlue"},
    {clWhite, "clWhite"},
    {clBtnFace, "clBtnFace"},
    {clWindowText, "clWindowText"},
    {clWindowFrame, "clWindowFrame"},
    {clInfoBk, "clInfoBk"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

TEST(ColorIdents, BothWays) {
  for (const auto& c : IdentCases) {
    // The trace puts the identifier into a failure message, since the rows share the same lines of
    // code. A failed ASSERT leaves the whole test, so later rows are then not tried.
    SCOPED_TRACE(c.Ident);
    std::string ident;
    ASSERT_TRUE(ColorToIdent(c.Color, ident));
    EXPECT_EQ(ident, c.Ident);
    // The result is 64 bits wide, so a system colour must arrive sign-extended: 0x8000000F has to
    // read as -2147483633, not as 2147483663, to equal the colour.
    std::int64_t value = 0;
    ASSERT_TRUE(IdentToColor(c.Ident, value));
    EXPECT_EQ(value, c.Color);
    EXPECT_EQ(ColorToString(c.Color), c.Ident);
    EXPECT_EQ(StringToColor(c.Ident), c.Color);
  }
}

TEST(ColorIdents, IdentsAreCaseInsensitive) {
  std::int64_t value = 0;
  ASSERT_TRUE(IdentToColor("CLBTNFACE", value));
  EXPECT_EQ(value, clBtnFace);
}

TEST(ColorIdents, ColoursWithoutIdentAreHexNumbers) {
  std::string ident;
  EXPECT_FALSE(ColorToIdent(0xFF8000, ident));
  EXPECT_EQ(ColorToString(TColor(0xFF8000)), "$00FF8000");
  EXPECT_EQ(StringToColor("$00FF8000"), TColor(0xFF8000));
  // Decimal text works too: red is the lowest byte, so 255 is 0x0000FF.
  EXPECT_EQ(StringToColor("255"), clRed);
  EXPECT_THROW(StringToColor("clNoSuchColour"), EConvertError);
  std::int64_t value = 0;
  EXPECT_FALSE(IdentToColor("clNoSuchColour", value));
}

TEST(SystemColors, EncodingOfTheProfile) {
  // Both encodings carry the system colour index. The 16-bit one stores -(index + 1), so the
  // button face, index 15, is -16 and the scroll bar, index 0, is -1. The other sets the top bit
  // above the index, giving 0x8000000F and 0x80000000.
  if (Profile::Is16Bit) {
    EXPECT_EQ(clBtnFace, -16);
    EXPECT_EQ(clWindowText, -9);
    EXPECT_EQ(clWindowFrame, -7);
    EXPECT_EQ(clScrollBar, -1);
    EXPECT_EQ(clInfoBk, -25);
  } else {
    EXPECT_EQ(std::uint32_t(clBtnFace), 0x8000000Fu);
    EXPECT_EQ(std::uint32_t(clWindowText), 0x80000008u);
    EXPECT_EQ(std::uint32_t(clWindowFrame), 0x80000006u);
    EXPECT_EQ(std::uint32_t(clScrollBar), 0x80000000u);
    EXPECT_EQ(std::uint32_t(clInfoBk), 0x80000018u);
  }
  // The hexadecimal text of a system colour reads back as the same colour.
  EXPECT_EQ(StringToColor("$" + IntToHex(std::uint32_t(clBtnFace), 8)), clBtnFace);
}

TEST(SystemColors, ResolvedThroughTheSystem) {
  EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ColorToRGB(clWindowFrame), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(ColorToRGB(clInfoBk), GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
  // A plain RGB value has no system index to look up and comes back unchanged.
  EXPECT_EQ(ColorToRGB(TColor(0x123456)), 0x123456u);
}

TEST(ColorTypeInfo, ReadsAndWritesIdentifiers) {
  const TTypeInfo* t = TypeInfoOf<TColor>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Name, "TColor");
  EXPECT_EQ(t->Kind, TTypeKind::Integer);
  // The range must reach below zero, because system colours are negative as signed 32-bit numbers.
  EXPECT_EQ(t->MinValue, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(t->MaxValue, std::numeric_limits<std::int32_t>::max());
  ASSERT_TRUE(t->IntToIdent && t->IdentToInt);
  std::string ident;
  EXPECT_TRUE(t->IntToIdent(clBtnFace, ident));
  EXPECT_EQ(ident, "clBtnFace");
  std::int64_t value = 0;
  EXPECT_TRUE(t->IdentToInt("clWindowFrame", value));
  EXPECT_EQ(value, clWindowFrame);
  EXPECT_FALSE(t->IntToIdent(0xFF8000, ident));
}

} // namespace
