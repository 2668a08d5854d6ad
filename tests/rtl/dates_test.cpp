/*
 * Checks the conversions between dates, times and their text in both directions: numbers of days
 * from calendar parts, parsing under a given date order and separator, and formatting by letters.
 * Most tests walk a table of cases and trace the current one, so a failure names its input. The
 * parsing and formatting rules come from the process-wide FormatSettings, which the tests change
 * freely because their fixture puts it back. StrToDateTest sends its cases through Use and then
 * Check, which holds the trying and the throwing function to the same answer. Some expected years
 * are worked out from today's date.
 */
#include "SettingsFixture.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

struct TYmd {
  Word Year, Month, Day;
  friend bool operator==(const TYmd&, const TYmd&) = default;
};

// The test library prints a TYmd through this operator, both in failed comparisons and in the
// traces made with PrintToString.
std::ostream& operator<<(std::ostream& Out, const TYmd& D) {
  return Out << D.Year << "-" << D.Month << "-" << D.Day;
}

TYmd Decoded(TDateTime Date) {
  TYmd d{};
  DecodeDate(Date, d.Year, d.Month, d.Day);
  return d;
}

// The clock is read on each call, so what the tests expect for missing and two-digit years moves
// along with the current year.
int ThisYear() {
  return Decoded(Date()).Year;
}

TEST(EncodeDate, CountsDaysFromTheEpochAndDecodesBack) {
  // Day 0 is 30 December 1899. The serial 61 for 1 March 1900 is 2 for 1 January plus 31 and 28
  // days, so 1900 has no leap day.
  const struct {
    TYmd Date;
    double Serial;
  } cases[] = {
      {{1899, 12, 30}, 0},       {{1899, 12, 31}, 1},     {{1900, 1, 1}, 2},
      {{1899, 12, 29}, -1},      {{1900, 3, 1}, 61},      {{2000, 1, 1}, 36526},
      {{2000, 2, 29}, 36585},    {{2024, 12, 31}, 45657}, {{1, 1, 1}, -693593},
      {{9999, 12, 31}, 2958465},
  };
  // The last check of each round adds a time of day. For serial -1 it decodes -1.75, still 29
  // December; adding 0.75 instead would give -0.25, which belongs to day 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Date));
    EXPECT_EQ(EncodeDate(c.Date.Year, c.Date.Month, c.Date.Day), c.Serial);
    EXPECT_EQ(Decoded(c.Serial), c.Date);
    // The time of day is not part of the date; before the epoch it counts away from zero.
    EXPECT_EQ(Decoded(c.Serial < 0 ? c.Serial - 0.75 : c.Serial + 0.75), c.Date);
  }
}

TEST(EncodeDate, RefusesImpossibleDates) {
  // The refused years 0 and 10000 lie just outside the range 1 to 9999. 29 February fails in 1900
  // as well as in 2001, because a century year needs to divide by 400.
  const TYmd cases[] = {{2001, 2, 29}, {1900, 2, 29}, {2000, 13, 1}, {2000, 0, 1},
                        {2000, 1, 0},  {2000, 4, 31}, {0, 1, 1},     {10000, 1, 1}};
  for (const TYmd& d : cases) {
    SCOPED_TRACE(testing::PrintToString(d));
    // Seven is a marker: a refused date must leave the caller's variable untouched.
    TDateTime date = 7;
    EXPECT_FALSE(TryEncodeDate(d.Year, d.Month, d.Day, date));
    EXPECT_EQ(date, 7);
    // A try block is used in place of EXPECT_THROW because the message is checked too. The failure
    // inside it is reached only when nothing was thrown.
    try {
      EncodeDate(d.Year, d.Month, d.Day);
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid argument to date encode");
    }
  }
}

TEST(EncodeTime, RoundTripsAndRefusesOutOfRange) {
  Word h, n, s, z;
  DecodeTime(EncodeTime(13, 45, 30, 250), h, n, s, z);
  EXPECT_EQ((std::array{h, n, s, z}), (std::array<Word, 4>{13, 45, 30, 250}));
  // Six hours are a quarter of a day, which a double holds exactly, so plain equality is enough.
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  // Before the epoch the fraction's magnitude is the time of day.
  DecodeTime(-1.25, h, n, s, z);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(Decoded(-1.25), (TYmd{1899, 12, 29}));
  // This is less than a thousandth of a millisecond short of midnight. Rounded to whole
  // milliseconds it would make 24:00, an hour that EncodeTime refuses.
  DecodeTime(0.99999999999, h, n, s, z);
  EXPECT_EQ(h, 23) << "a fraction that rounds to midnight stays in its day";
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

// The date orders and separators StrToDate must follow.
struct TDateSettings {
  const char* ShortDateFormat;
  Char Separator;
};

struct TDateCase {
  const char* Text;
  std::optional<TYmd> Date; // nothing: refused
};

class StrToDateTest : public TSettingsFixture {
protected:
  // Only the date order and the separator change; the other settings keep the defaults the fixture
  // installed. The change lasts until the next Use or the end of the test.
  void Use(const TDateSettings& S) {
    FormatSettings().ShortDateFormat = S.ShortDateFormat;
    FormatSettings().DateSeparator = S.Separator;
  }
  void Check(const TDateCase& C) {
    SCOPED_TRACE(std::string("'") + C.Text + "' under " + FormatSettings().ShortDateFormat);
    TDateTime date = -7;
    // A disagreement ends the check here, since date means nothing when the parser refused a text
    // that should have been read, and there is no expected date in the opposite case.
    ASSERT_EQ(TryStrToDate(C.Text, date), C.Date.has_value());
    if (C.Date) {
      EXPECT_EQ(Decoded(date), *C.Date);
      EXPECT_EQ(StrToDate(C.Text), date);
    } else {
      try {
        StrToDate(C.Text);
        ADD_FAILURE() << "no exception";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), std::string("'") + C.Text + "' is not a valid date");
      }
    }
  }
};

TEST_F(StrToDateTest, MonthFirstWithSlashes) {
  Use({"M/d/yyyy", U'/'});
  // Blanks around the parts are accepted, but a wrong separator, an empty or fourth part, or
  // anything after the year is refused. The parts are not swapped to make a date fit: "15/3/2024"
  // stays month 15.
  const TDateCase cases[] = {
      {"3/15/2024", TYmd{2024, 3, 15}},
      {"03/05/2024", TYmd{2024, 3, 5}},
      {" 3 / 15 / 2024 ", TYmd{2024, 3, 15}},
      {"2/29/2000", TYmd{2000, 2, 29}},
      {"12/31/9999", TYmd{9999, 12, 31}},
      {"15/3/2024", std::nullopt}, // month 15
      {"2/30/2024", std::nullopt},
      {"3-15-2024", std::nullopt},
      {"3/15/2024x", std::nullopt},
      {"3/15/2024 1", std::nullopt},
      {"3/15/", std::nullopt},
      {"/3/15", std::nullopt},
      {"3//2024", std::nullopt},
      {"1/2/3/4", std::nullopt},
      {"3/15/20245", std::nullopt},
      {"3", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"abc", std::nullopt},
      {"0/0/0", std::nullopt},
  };
  for (const TDateCase& c : cases)
    Check(c);
}

TEST_F(StrToDateTest, DayFirstWithDashes) {
  Use({"dd-MM-yyyy", U'-'});
  // The order works the other way round here: "3-15-2024", with day 3 and month 15, is refused.
  // The slash is no longer a separator.
  const TDateCase cases[] = {
      {"15-3-2024", TYmd{2024, 3, 15}}, {"05-03-2024", TYmd{2024, 3, 5}},
      {"29-2-2001", std::nullopt},      {"15/3/2024", std::nullopt},
      {"3-15-2024", std::nullopt},
  };
  for (const TDateCase& c : cases)
    Check(c);
}

TEST_F(StrToDateTest, YearFirst) {
  Use({"yyyy-MM-dd", U'-'});
  Check({"2024-03-15", TYmd{2024, 3, 15}});
  Check({"2024-15-03", std::nullopt});
}

TEST_F(StrToDateTest, MissingYearIsThisYear) {
  // With two parts the year is what is missing in each of the three orders, also where the format
  // puts it first.
  const Word year = Word(ThisYear());
  Use({"M/d/yyyy", U'/'});
  Check({"3/15", TYmd{year, 3, 15}});
  Use({"dd-MM-yyyy", U'-'});
  Check({"15-3", TYmd{year, 3, 15}});
  Use({"yyyy-MM-dd", U'-'});
  Check({"3-15", TYmd{year, 3, 15}}); // month and day
}

// A year of one or two digits is the one within Window years before now or
// Window - 1 after; window 0 takes it in the current century.
Word ExpectedYear(int TwoDigits, int Window) {
  const int now = ThisYear();
  if (Window == 0) return Word(now / 100 * 100 + TwoDigits);
  // Any hundred years in a row hold each two-digit ending once, so the loop ends for every value
  // from 0 to 99. In 2024 a window of 50 starts at 1974: 74 gives 1974 and 73 gives 2073.
  for (int y = now - Window;; ++y)
    if (y % 100 == TwoDigits) return Word(y);
}

TEST_F(StrToDateTest, TwoDigitYearsFollowTheCenturyWindow) {
  Use({"M/d/yyyy", U'/'});
  const int now = ThisYear();
  for (int window : {50, 20, 0}) {
    FormatSettings().TwoDigitYearCenturyWindow = window;
    // The offsets lie on both sides of the window's edges. With a window of 50, the years 50
    // before and 50 after now share their two digits and both read as the earlier one, while 49
    // after is still read as ahead.
    for (int offset : {-60, -50, -49, -1, 0, 1, 10, 19, 20, 49, 50}) {
      const int yy = ((now + offset) % 100 + 100) % 100;
      // A one-digit year is tried both bare and with a leading zero, "5" and "05"; from 10 on the
      // two texts are the same.
      for (const std::string& text :
           {std::to_string(yy), (yy < 10 ? "0" : "") + std::to_string(yy)}) {
        SCOPED_TRACE("window " + std::to_string(window) + ", year " + text);
        // The case keeps only a pointer into this temporary string. That holds because the string
        // lives until the whole statement, Check included, is done; a case stored for later would
        // point at freed text.
        Check({("1/2/" + text).c_str(), TYmd{ExpectedYear(yy, window), 1, 2}});
      }
    }
  }
  // Three or four digits are taken as written.
  Check({"1/2/099", TYmd{99, 1, 2}});
  Check({"1/2/0099", TYmd{99, 1, 2}});
}

// The 16-bit profile writes two-digit years; the window reads them back as
// the same dates, so a stored year survives an edit of its text.
TEST_F(StrToDateTest, TheDefaultFormatReadsBackWhatItWrites) {
  EXPECT_EQ(FormatSettings().ShortDateFormat, Profile::Is16Bit ? "M/d/yy" : "M/d/yyyy");
  for (TYmd d : {TYmd{1988, 12, 28}, TYmd{2012, 3, 4}, TYmd{2040, 1, 1}}) {
    const TDateTime date = EncodeDate(d.Year, d.Month, d.Day);
    const std::string text = DateToStr(date);
    SCOPED_TRACE(text);
    EXPECT_EQ(StrToDate(text), date);
  }
  EXPECT_EQ(DateToStr(EncodeDate(1988, 12, 28)), Profile::Is16Bit ? "12/28/88" : "12/28/1988");
}

TEST_F(StrToDateTest, DateToStrWritesTheShortFormatWithTheSeparator) {
  const TDateTime date = EncodeDate(2024, 3, 5);
  Use({"M/d/yyyy", U'/'});
  EXPECT_EQ(DateToStr(date), "3/5/2024");
  Use({"dd/MM/yyyy", U'.'}); // '/' in a format stands for the separator
  EXPECT_EQ(DateToStr(date), "05.03.2024");
  EXPECT_EQ(StrToDate(DateToStr(date)), date);
  Use({"yyyy-MM-dd", U'-'});
  EXPECT_EQ(DateToStr(date), "2024-03-05");
}

// The letters on the 32-bit profile's short date format, in both profiles.
class FormatDateTimeTest : public TSettingsFixture {
protected:
  void SetUp() override {
    TSettingsFixture::SetUp();
    FormatSettings().ShortDateFormat = "M/d/yyyy";
  }
};

TEST_F(FormatDateTimeTest, Letters) {
  // Tuesday, 5 March 2024, 14:07:09.045
  const TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
  // An m means minutes after an hour and the month elsewhere, and quoted text is copied as it
  // stands. The form "am/pm" follows the case it is written in, whereas "ampm" gives the settings'
  // PM.
  const struct {
    const char* Format;
    const char* Text;
  } cases[] = {
      {"yyyy-mm-dd hh:nn:ss", "2024-03-05 14:07:09"},
      {"d/m/yy", "5/3/24"},
      {"ddd dddd mmm mmmm", "Tue Tuesday Mar March"},
      {"ddddd", "3/5/2024"},
      {"h:mm", "14:07"}, // m after h is minutes
      {"hh:mm:ss.zzz", "14:07:09.045"},
      {"s z", "9 45"},
      {"h:nn am/pm", "2:07 pm"},
      {"h:nn AM/PM", "2:07 PM"},
      {"h a/p", "2 p"},
      {"hh ampm", "02 PM"},
      {"'Today is' dddd", "Today is Tuesday"},
      {"\"dd\"dd", "dd05"},
      {"c", "3/5/2024 14:07:09"},
      {"t|tt", "14:07|14:07:09"},
      {"YYYY MM DD", "2024 03 05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Format);
    EXPECT_EQ(FormatDateTime(c.Format, t), c.Text);
  }
  EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5)), "3/5/2024") << "no time at midnight";
  EXPECT_EQ(FormatDateTime("h am/pm", EncodeTime(0, 30, 0, 0)), "12 am");
}

TEST_F(FormatDateTimeTest, SeparatorsAndNamesComeFromTheSettings) {
  TFormatSettings& fs = FormatSettings();
  fs.DateSeparator = U'.';
  // The separator is itself a format letter here. It has to come out as a plain h between hour and
  // minutes, not be read as another hour.
  fs.TimeSeparator = U'h';
  // The names count from 0, so index 2 is March.
  fs.LongMonthNames[2] = "März";
  const TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 0, 0);
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", t), "05.03.2024 14h07");
  EXPECT_EQ(FormatDateTime("d. mmmm", t), "5. März");
}

TEST_F(FormatDateTimeTest, ValuesWithoutACalendarDateGiveZeros) {
  // The value lies past 2958465, the last day of 9999. Numbers turn into zeros and both month
  // names into nothing, which leaves the two spaces before the bar.
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd mmm mmmm|", 3e6), "0000-00-00  |");
  EXPECT_EQ(FormatDateTime("d/m/yy", std::numeric_limits<double>::quiet_NaN()), "0/0/00");
  EXPECT_EQ(FormatDateTime("dddd yyyy", 1e300), "Saturday 0000") << "the epoch's weekday";
}

// Formats are read once and kept by their text; what a format takes from the
// settings is taken when the text is made. More formats than are kept, each
// naming settings' formats that change between calls, are each written right.
TEST_F(FormatDateTimeTest, FormatsReadBeforeFollowTheSettings) {
  TFormatSettings& fs = FormatSettings();
  const TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
  EXPECT_EQ(DateToStr(t), "3/5/2024");
  EXPECT_EQ(FormatDateTime("dd/mm hh:nn", t), "05/03 14:07");
  fs.ShortDateFormat = "yyyy-mm-dd";
  fs.DateSeparator = U'.';
  fs.TimeSeparator = U'h';
  EXPECT_EQ(DateToStr(t), "2024-03-05");
  // The same format text was used before with "/" and ":". Had the separators been kept along with
  // the parsed format, the old ones would show up here.
  EXPECT_EQ(FormatDateTime("dd/mm hh:nn", t), "05.03 14h07");
  fs.TimeSeparator = U':';
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const std::string n = std::to_string(i);
    fs.ShortDateFormat = "'" + n + "' d/m tt";
    fs.LongTimeFormat = "h:nn '" + n + "'";
    // For i = 3, "c" writes the short date "3 5.3 14:07 3", whose tt brings in the long time, then
    // a space and the long time "14:07 3" again. The bar and the 3 come from the format itself.
    EXPECT_EQ(FormatDateTime("c|" + n, t), n + " 5.3 14:07 " + n + " 14:07 " + n + "|" + n);
  }
}

TEST_F(FormatDateTimeTest, FormatsThatNameThemselvesEnd) {
  // The letters "ddddd" stand for the short date format, which here is "ddddd" again. The
  // expansion must stop by itself, and it leaves nothing.
  FormatSettings().ShortDateFormat = "ddddd";
  EXPECT_EQ(FormatDateTime("ddddd", 0), "");
}

TEST_F(FormatDateTimeTest, TimesReadBack) {
  const struct {
    const char* Text;
    std::optional<double> MSecs;
  } cases[] = {
      {"13:45", (13 * 60 + 45) * 60000.0},
      {"1:05:09", (65 * 60 + 9) * 1000.0},
      {"12:30:15.250", ((12 * 60 + 30) * 60 + 15) * 1000.0 + 250},
      {" 7:30 PM", (19 * 60 + 30) * 60000.0},
      {"7:30pm", (19 * 60 + 30) * 60000.0},
      {"12:00 AM", 0},
      {"12:00 PM", 12 * 3600000.0},
      {"9", 9 * 3600000.0},
      {"25:00", std::nullopt},
      {"10:61", std::nullopt},
      {"13:45 PM", std::nullopt},
      {"10:", std::nullopt},
      {"10:00 x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    if (c.MSecs) {
      // The result is a fraction of a day, which most times cannot hit exactly. It is therefore
      // compared in milliseconds, with a tolerance of a thousandth.
      EXPECT_NEAR(StrToTime(c.Text) * 86400000.0, *c.MSecs, 1e-3);
    } else {
      try {
        StrToTime(c.Text);
        ADD_FAILURE() << "no exception";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), std::string("'") + c.Text + "' is not a valid time");
      }
    }
  }
  EXPECT_EQ(TimeToStr(EncodeTime(9, 5, 7, 0)), "9:05:07");
}

TEST_F(FormatDateTimeTest, DateAndTimeTogether) {
  const TDateTime t = StrToDateTime("3/15/2024 13:45");
  EXPECT_EQ(t, EncodeDate(2024, 3, 15) + EncodeTime(13, 45, 0, 0));
  EXPECT_EQ(DateTimeToStr(t), "3/15/2024 13:45:00");
  EXPECT_EQ(StrToDateTime("3/15/2024"), EncodeDate(2024, 3, 15));
  EXPECT_THROW(StrToDateTime("3/15/2024 xx"), EConvertError);
}

TEST(FormatSettings, CLocaleGivesTheLibraryDefaults) {
  // This test has no settings fixture, and GetFormatSettings overwrites the process-wide settings.
  // The object puts them back when the test ends.
  const TKeptSettings kept;
  const char* old = std::getenv("LC_ALL");
  // The text is copied because the pointer from getenv may no longer be valid after the setenv
  // below.
  const std::string previous = old ? old : "";
  setenv("LC_ALL", "C", 1);
  GetFormatSettings();
  // The settings are copied while LC_ALL is still "C", and the checks below look at this copy
  // after the environment has been put back.
  const TFormatSettings fs = FormatSettings();
  // A variable that was not set is removed again and not left behind as an empty one.
  if (old)
    setenv("LC_ALL", previous.c_str(), 1);
  else
    unsetenv("LC_ALL");
  EXPECT_EQ(fs.ShortDateFormat, Profile::DefaultShortDateFormat);
  EXPECT_EQ(fs.DateSeparator, U'/');
  EXPECT_EQ(fs.DecimalSeparator, U'.');
  EXPECT_EQ(fs.TimeSeparator, U':');
}

} // namespace
