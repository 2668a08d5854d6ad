/*
 * Checks conversion between double and text in both directions: strict parsing, shortest output
 * and formatting by a picture string. Tables pair an input with the exact result; the picture
 * table runs as a parameterised suite, so each row is a test of its own, while the other tables
 * loop under SCOPED_TRACE. Separators come from FormatSettings(), state the whole process shares,
 * so each test class here builds on TSettingsFixture, and a test wanting other separators assigns
 * them before it converts.
 */
#include "SettingsFixture.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

class Floats : public TSettingsFixture {};

TEST_F(Floats, StrToFloatReadsSignedDecimalsWithExponents) {
  // Range errors are not symmetric: "1e-400" underflows and is accepted as 0, but "1e400"
  // overflows and is refused. Blanks may surround the number but not split it, and an exponent
  // needs at least one digit.
  const struct {
    const char* Text;
    std::optional<double> Value;
  } cases[] = {
      {"1.5", 1.5},
      {" 1.5 ", 1.5},
      {"-2", -2},
      {"+3.", 3},
      {".5", 0.5},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"2.5e-2", 0.025},
      {"1e-400", 0},
      {"", std::nullopt},
      {" ", std::nullopt},
      {".", std::nullopt},
      {"abc", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1,5", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"1e400", std::nullopt},
      {"1 5", std::nullopt},
      {"--1", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // No accepted row expects -1, so a call that reports success without storing a result is
    // caught, even where 0 is expected.
    double value = -1;
    ASSERT_EQ(TryStrToFloat(c.Text, value), c.Value.has_value());
    if (c.Value)
      EXPECT_DOUBLE_EQ(value, *c.Value);
    else
      EXPECT_THROW(StrToFloat(c.Text), EConvertError);
  }
}

TEST_F(Floats, StrToFloatUsesTheDecimalSeparator) {
  // The separator replaces the point instead of joining it, which is why "1.25" must fail below.
  FormatSettings().DecimalSeparator = U',';
  EXPECT_DOUBLE_EQ(StrToFloat("1,25"), 1.25);
  try {
    StrToFloat("1.25");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'1.25' is not a valid floating point value");
  }
}

TEST_F(Floats, FloatToStrGivesTheShortestTextThatReadsBack) {
  // The rows pin where notation changes: 0.0001 and the 15-digit 123456789012345 stay plain, while
  // 0.00001 and 1e15 take an exponent.
  const struct {
    double Value;
    const char* Text;
  } cases[] = {
      {0, "0"},
      {1.5, "1.5"},
      {-2.25, "-2.25"},
      {0.1, "0.1"},
      {100, "100"},
      {-40000, "-40000"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {1.5e-7, "1.5E-7"},
      {123456789012345, "123456789012345"},
      {1e15, "1E15"},
      {-1e20, "-1E20"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(FloatToStr(c.Value), c.Text);
  }
  // Compared with EXPECT_EQ, not EXPECT_DOUBLE_EQ, since reading back must restore exactly the
  // same double, not a near one.
  for (double v : {1.0 / 3, 2.0 / 3 * 1e-3, 6.02214076e23, -123.456}) {
    EXPECT_EQ(StrToFloat(FloatToStr(v)), v);
  }
}

struct TPictureCase {
  const char* Format;
  double Value;
  const char* Text;
};

// Cases are listed by name, not as bytes.
void PrintTo(const TPictureCase& C, std::ostream* Os) {
  *Os << '"' << C.Format << "\" of " << C.Value;
}

// Rounding comes before the sign and section are chosen: 0.04 under "0.0" becomes 0.0 and so takes
// the third section, and -0.4 under "0" prints without a minus. The double nearest 1.005 lies
// slightly below it, so rounding the binary value would give 1.00 where 1.01 is expected. In
// exponent pictures the digits before the point set the scale: "00.0E+0" turns 1234 into 12.3E+2,
// and 9.999 rounds up to 10.00 and is rescaled to 1.00E+01.
const TPictureCase PictureCases[] = {
    {"0", 0, "0"},
    {"0", 1234.5, "1235"}, // half away from zero
    {"0", -2.5, "-3"},
    {"0.00", 1234.5, "1234.50"},
    {"0.00", 1.005, "1.01"}, // rounded on the decimal form
    {"0.00", 0.125, "0.13"},
    {"0.0", 9.96, "10.0"},
    {"#.##", 1234.5, "1234.5"},
    {"#.##", 0.5, ".5"},
    {"#", 0, ""},
    {"0.###", 1.5, "1.5"},
    {"0.000", 1.5, "1.500"},
    {"000", 7, "007"},
    {"0", 1e20, "100000000000000000000"},
    {"#,##0.00", 1234567.891, "1,234,567.89"},
    {"#,##0.00", -1234.5, "-1,234.50"},
    {"#,##0", 999.5, "1,000"},
    {"#,##0", 12, "12"},
    {"000-0000", 5551234, "555-1234"},
    {"'$'#,##0.00", 1234.5, "$1,234.50"},
    {"0 'items'", 3, "3 items"},
    {"\"No. \"0", 3, "No. 3"},
    {"'0.#'0", 3, "0.#3"},
    {"0.00E+00", 1234, "1.23E+03"},
    {"0.00E-00", 1234, "1.23E03"},
    {"0.00E+00", 0.000123, "1.23E-04"},
    {"0.00e-0", 0.000123, "1.23e-4"},
    {"00.0E+0", 1234, "12.3E+2"},
    {"0.0E+00", 0, "0.0E+00"},
    {"0.00E+00", 9.999, "1.00E+01"},
    {"0.00E+00 'm'", 1500, "1.50E+03 m"},
    {"0;(0)", -5, "(5)"},
    {"0;(0)", 5, "5"},
    {"0;;'zero'", -5, "-5"}, // an empty negative section uses the positive one
    {"0;(0);'zero'", 0, "zero"},
    {"0.0;(0.0);'nil'", 0.04, "nil"}, // zero after rounding
    {"0.0;(0.0);'nil'", -0.04, "nil"},
    {"0", -0.4, "0"},
    {"0.00", -0.001, "0.00"},
    {"", 1.5, "1.5"},
};

class FormatFloatCases : public TSettingsFixture,
                         public ::testing::WithParamInterface<TPictureCase> {};

TEST_P(FormatFloatCases, Formats) {
  const TPictureCase& c = GetParam();
  EXPECT_EQ(FormatFloat(c.Format, c.Value), c.Text)
      << "format " << c.Format << ", value " << c.Value;
}

// Test names must be unique and made of word characters, which pictures are not, so the row index
// is used; inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, FormatFloatCases, ::testing::ValuesIn(PictureCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(Floats, FormatFloatUsesTheSettingsSeparators) {
  FormatSettings().DecimalSeparator = U',';
  FormatSettings().ThousandSeparator = U'\u00A0'; // a two-byte separator
  // In the picture, comma and point only mark grouping and the decimal place, so they stay the
  // same whatever the settings print.
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1\u00A0234,50");
  EXPECT_EQ(FloatToStr(-0.5), "-0,5");
}

} // namespace
