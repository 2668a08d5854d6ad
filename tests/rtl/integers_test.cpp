/*
 * Checks integer parsing, decimal and hexadecimal output, and Format's filling of placeholders
 * from text arguments. One table drives TryStrToInt, StrToIntDef and StrToInt together, so the
 * three must agree on which texts are numbers and differ only in how they report a refusal.
 */
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct TIntCase {
  const char* Text;
  std::optional<LongInt> Value; // nothing: the text is refused
};

// Cases are listed by name, not as bytes.
void PrintTo(const TIntCase& C, std::ostream* Os) {
  *Os << '"' << C.Text << '"';
}

// Decimal text must fit the signed 32-bit range, while hexadecimal may use all 32 bits: $FFFFFFFF
// reads as -1, and $100000000 needs a 33rd bit and is refused. The lowest value is written as a
// subtraction because 2147483648 does not fit a 32-bit int.
const TIntCase IntCases[] = {
    {"0", 0},
    {"123", 123},
    {"   42", 42},
    {"+7", 7},
    {"-7", -7},
    {" -7", -7},
    {"007", 7},
    {"$FF", 255},
    {"$ff", 255},
    {"-$10", -16},
    {"$7FFFFFFF", 2147483647},
    {"$FFFFFFFF", -1}, // hexadecimal gives the 32-bit pattern
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999999", std::nullopt},
    {"$100000000", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"12 ", std::nullopt}, // trailing blanks are not skipped
    {"1 2", std::nullopt},
    {"12a", std::nullopt},
    {"abc", std::nullopt},
    {"$", std::nullopt},
    {"$G", std::nullopt},
    {"-", std::nullopt},
    {"+-1", std::nullopt},
    {"- 1", std::nullopt},
    {"0x10", std::nullopt},
    {"1.0", std::nullopt},
    {"\xD9\xA3", std::nullopt}, // an Arabic-Indic digit is no digit here
};

class StrToIntCases : public ::testing::TestWithParam<TIntCase> {};

TEST_P(StrToIntCases, ReadsOrRefuses) {
  const TIntCase& c = GetParam();
  // No row expects 12345 or the default -99 below, so either one showing up proves that the text
  // was refused.
  LongInt value = 12345;
  EXPECT_EQ(TryStrToInt(c.Text, value), c.Value.has_value());
  EXPECT_EQ(StrToIntDef(c.Text, -99), c.Value.value_or(-99));
  if (c.Value) {
    EXPECT_EQ(value, *c.Value);
    EXPECT_EQ(StrToInt(c.Text), *c.Value);
  } else {
    EXPECT_EQ(value, 12345) << "a refused text leaves the value alone";
    EXPECT_THROW(StrToInt(c.Text), EConvertError);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, StrToIntCases, ::testing::ValuesIn(IntCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(StrToInt, MessageRepeatsTheTextWithItsBlanks) {
  try {
    StrToInt(" 2x");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "' 2x' is not a valid integer value");
  }
}

TEST(IntToText, DecimalAndHex) {
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(0), "0");
  // The second argument is a minimum width: 255 is padded to four digits, but ABCDEF is not cut to
  // two.
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(IntToHex(0xABCDEF, 2), "ABCDEF");
  EXPECT_EQ(IntToHex(0, 0), "0");
}

TEST(Format, FillsArgumentsInOrder) {
  // Arguments are text even for numeric placeholders, and %% prints a percent sign without using
  // one up.
  EXPECT_EQ(Format("'%s' is %d%%", {"x", "5"}), "'x' is 5%");
  EXPECT_EQ(Format("$%x", {"255"}), "$FF");
  // The text is read as a number and shown as its 32-bit pattern, hence eight digits for -1.
  EXPECT_EQ(Format("%x", {"-1"}), "FFFFFFFF");
  EXPECT_EQ(Format("no arguments", {}), "no arguments");
}

TEST(Format, RefusesBadFormats) {
  // With one argument given, these fail in turn for a missing second argument, an unknown letter
  // and a percent sign with nothing after it.
  for (const char* f : {"%s %s", "%q", "trailing %"}) {
    SCOPED_TRACE(f);
    EXPECT_THROW(Format(f, {"a"}), EConvertError);
  }
  EXPECT_THROW(Format("%x", {"abc"}), EConvertError);
}

} // namespace
