// DateTime.cpp - dates and times: encoding and reading (DateFormat.cpp writes them).
//
// A TDateTime counts days since 1899-12-30; its fraction is the time of day. For
// dates before that day the whole part is the (negative) day and the fraction's
// magnitude the time, as stored dates keep them.
#include "SysUtils.h"

#include "Utf8.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

constexpr double MSecsPerDay = 86400000.0;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(int Y, unsigned M, unsigned D) {
  Y -= M <= 2;
  const int era = (Y >= 0 ? Y : Y - 399) / 400;
  const unsigned yoe = unsigned(Y - era * 400);
  const unsigned doy = (153 * (M > 2 ? M - 3 : M + 9) + 2) / 5 + D - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097LL + doe - 719468;
}

void CivilFromDays(long long Z, int& Y, unsigned& M, unsigned& D) {
  Z += 719468;
  const long long era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const unsigned doe = unsigned(Z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  D = doy - (153 * mp + 2) / 5 + 1;
  M = mp < 10 ? mp + 3 : mp - 9;
  Y = int(yoe + era * 400 + (M <= 2));
}

const long long EpochDays = DaysFromCivil(1899, 12, 30);

bool IsLeapYear(int Year) {
  return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

unsigned DaysInMonth(int Year, unsigned Month) {
  static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return Month == 2 && IsLeapYear(Year) ? 29 : days[Month - 1];
}

bool TryEncodeTime(unsigned Hour, unsigned Min, unsigned Sec, unsigned MSec, TDateTime& Time) {
  if (Hour >= 24 || Min >= 60 || Sec >= 60 || MSec >= 1000) return false;
  Time = (((Hour * 60 + Min) * 60 + Sec) * 1000.0 + MSec) / MSecsPerDay;
  return true;
}

// Joins a date and a time of day into one value (see the note at the top).
TDateTime Combine(TDateTime Date, TDateTime Time) {
  return Date < 0 ? Date - Time : Date + Time;
}

std::tm LocalTime(std::time_t T) {
  std::tm tm{};
  localtime_r(&T, &tm);
  return tm;
}

int CurrentYear() {
  return LocalTime(std::time(nullptr)).tm_year + 1900;
}

// ---- Reading ---------------------------------------------------------------

// Reads numbers, separators and words from a text; blanks around them are skipped.
class TScanner {
public:
  explicit TScanner(std::string_view S) : FText(S) {}

  void SkipBlanks() {
    while (FPos < FText.size() && FText[FPos] == ' ')
      ++FPos;
  }
  bool AtEnd() {
    SkipBlanks();
    return FPos == FText.size();
  }
  // A number of at most four digits; Digits tells how many it had.
  bool Number(unsigned& Value, int& Digits) {
    SkipBlanks();
    Value = 0;
    Digits = 0;
    while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9') {
      if (++Digits > 4) return false;
      Value = Value * 10 + unsigned(FText[FPos++] - '0');
    }
    return Digits > 0;
  }
  bool Number(unsigned& Value) {
    int digits;
    return Number(Value, digits);
  }
  bool Separator(Char C) { return Take(Utf8::Encode(C)); }
  // Takes Text (ASCII case-insensitive) when it comes next.
  bool Take(std::string_view Text) {
    SkipBlanks();
    if (Text.empty() || !SameText(FText.substr(FPos, Text.size()), Text)) return false;
    FPos += Text.size();
    return true;
  }

private:
  std::string_view FText;
  std::size_t FPos = 0;
};

enum class TDateOrder { MDY, DMY, YMD };

TDateOrder DateOrder(std::string_view ShortDateFormat) {
  for (char c : ShortDateFormat) {
    switch (c) {
    case 'd':
    case 'D':
      return TDateOrder::DMY;
    case 'm':
    case 'M':
      return TDateOrder::MDY;
    case 'y':
    case 'Y':
      return TDateOrder::YMD;
    }
  }
  return TDateOrder::MDY;
}

// A year written with one or two digits lies within the century window around
// the current year; with window 0 it is taken in the current century.
unsigned ExpandYear(unsigned Year, int Window) {
  const int now = CurrentYear();
  if (Window <= 0) return unsigned(now / 100 * 100) + Year;
  const int threshold = now - Window;
  int year = int(Year) + threshold / 100 * 100;
  if (year < threshold) year += 100;
  return unsigned(year);
}

bool ScanDate(TScanner& Scan, TDateTime& Date) {
  const TFormatSettings& fs = FormatSettings();
  unsigned n1, n2, n3 = 0;
  int digits1, digits3 = 0;
  if (!Scan.Number(n1, digits1) || !Scan.Separator(fs.DateSeparator) || !Scan.Number(n2))
    return false;
  const bool third = Scan.Separator(fs.DateSeparator);
  if (third && !Scan.Number(n3, digits3)) return false;
  unsigned y = 0, m = 0, d = 0;
  int yearDigits = 0;
  switch (DateOrder(fs.ShortDateFormat)) {
  case TDateOrder::MDY:
    m = n1, d = n2, y = n3, yearDigits = digits3;
    break;
  case TDateOrder::DMY:
    d = n1, m = n2, y = n3, yearDigits = digits3;
    break;
  case TDateOrder::YMD:
    if (third)
      y = n1, m = n2, d = n3, yearDigits = digits1;
    else
      m = n1, d = n2; // month and day of this year
    break;
  }
  if (!third)
    y = unsigned(CurrentYear());
  else if (yearDigits <= 2)
    y = ExpandYear(y, fs.TwoDigitYearCenturyWindow);
  return y <= 9999 && TryEncodeDate(Word(y), Word(m), Word(d), Date);
}

// Reads "AM" or "PM" (or the settings' words); Base becomes the hour they add, 0 or 12.
bool ScanAmPm(TScanner& Scan, int& Base) {
  const TFormatSettings& fs = FormatSettings();
  if (Scan.Take(fs.TimeAMString) || Scan.Take("AM"))
    Base = 0;
  else if (Scan.Take(fs.TimePMString) || Scan.Take("PM"))
    Base = 12;
  else
    return false;
  return true;
}

bool ScanTime(TScanner& Scan, TDateTime& Time) {
  const TFormatSettings& fs = FormatSettings();
  int base = -1;
  ScanAmPm(Scan, base);
  unsigned h, n = 0, s = 0, z = 0;
  if (!Scan.Number(h)) return false;
  if (Scan.Separator(fs.TimeSeparator)) {
    if (!Scan.Number(n)) return false;
    if (Scan.Separator(fs.TimeSeparator)) {
      if (!Scan.Number(s)) return false;
      if (Scan.Separator(fs.DecimalSeparator) && !Scan.Number(z)) return false;
    }
  }
  if (base < 0) ScanAmPm(Scan, base);
  if (base >= 0) {
    if (h > 12) return false;
    h = h % 12 + unsigned(base);
  }
  return TryEncodeTime(h, n, s, z, Time);
}

} // namespace

// ---- Encoding ---------------------------------------------------------------

bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date) {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 ||
      Day > DaysInMonth(Year, Month))
    return false;
  Date = double(DaysFromCivil(Year, Month, Day) - EpochDays);
  return true;
}

TDateTime EncodeDate(Word Year, Word Month, Word Day) {
  TDateTime date;
  if (!TryEncodeDate(Year, Month, Day, date))
    throw EConvertError("Invalid argument to date encode");
  return date;
}

void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day) {
  Year = Month = Day = 0;
  // Only days 0001-01-01 to 9999-12-31 have a calendar date.
  const double days = std::trunc(Date);
  if (!(days >= -693593.0 && days <= 2958465.0)) return;
  int y;
  unsigned m, d;
  CivilFromDays((long long)days + EpochDays, y, m, d);
  Year = Word(y), Month = Word(m), Day = Word(d);
}

TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec) {
  TDateTime time;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, time))
    throw EConvertError("Invalid argument to time encode");
  return time;
}

void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec) {
  double ms =
      std::isfinite(Time) ? std::round(std::fabs(Time - std::trunc(Time)) * MSecsPerDay) : 0;
  if (ms >= MSecsPerDay) ms = MSecsPerDay - 1; // a fraction that rounds up to midnight
  auto total = (unsigned long)ms;
  MSec = Word(total % 1000), total /= 1000;
  Sec = Word(total % 60), total /= 60;
  Min = Word(total % 60);
  Hour = Word(total / 60);
}

TDateTime Date() {
  const std::tm tm = LocalTime(std::time(nullptr));
  return EncodeDate(Word(tm.tm_year + 1900), Word(tm.tm_mon + 1), Word(tm.tm_mday));
}

TDateTime Now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::tm tm = LocalTime(system_clock::to_time_t(now));
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return Combine(EncodeDate(Word(tm.tm_year + 1900), Word(tm.tm_mon + 1), Word(tm.tm_mday)),
                 EncodeTime(Word(tm.tm_hour), Word(tm.tm_min), Word(tm.tm_sec), Word(ms)));
}

// ---- Text -------------------------------------------------------------------

bool TryStrToDate(std::string_view S, TDateTime& Value) {
  TScanner scan(S);
  TDateTime date;
  if (!ScanDate(scan, date) || !scan.AtEnd()) return false;
  Value = date;
  return true;
}

TDateTime StrToDate(std::string_view S) {
  TDateTime date;
  if (!TryStrToDate(S, date))
    throw EConvertError(Format("'%s' is not a valid date", {std::string(S)}));
  return date;
}

TDateTime StrToTime(std::string_view S) {
  TScanner scan(S);
  TDateTime time;
  if (!ScanTime(scan, time) || !scan.AtEnd())
    throw EConvertError(Format("'%s' is not a valid time", {std::string(S)}));
  return time;
}

TDateTime StrToDateTime(std::string_view S) {
  TScanner scan(S);
  TDateTime date, time = 0;
  if (!ScanDate(scan, date) || (!scan.AtEnd() && !ScanTime(scan, time)) || !scan.AtEnd())
    throw EConvertError(Format("'%s' is not a valid date and time", {std::string(S)}));
  return Combine(date, time);
}
