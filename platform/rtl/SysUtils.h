// SysUtils.h - exceptions, conversions, strings and dates of the run-time library.
#pragma once

#include "Profile.h"

#include <array>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

// ---- Exceptions -----------------------------------------------------------
// Every failure of the library is an exception derived from Exception and
// carries the text that the default error report shows.
class Exception : public std::exception {
public:
  explicit Exception(std::string Msg) : FMessage(std::move(Msg)) {}
  const std::string& Message() const noexcept { return FMessage; }
  void SetMessage(std::string Msg) { FMessage = std::move(Msg); }
  const char* what() const noexcept override { return FMessage.c_str(); }

private:
  std::string FMessage;
};

#define KV_EXCEPTION(Name, Base)                                                                   \
  class Name : public Base {                                                                       \
  public:                                                                                          \
    using Base::Base;                                                                              \
  }

KV_EXCEPTION(EAbort, Exception); // a silent exception: the error report shows nothing
KV_EXCEPTION(EConvertError, Exception);
KV_EXCEPTION(EInvalidOperation, Exception);
KV_EXCEPTION(EInOutError, Exception);
KV_EXCEPTION(EFOpenError, Exception);
KV_EXCEPTION(EFCreateError, Exception);
KV_EXCEPTION(EReadError, Exception);
KV_EXCEPTION(EWriteError, Exception);
KV_EXCEPTION(EClassNotFound, EReadError);
KV_EXCEPTION(EComponentError, Exception);
KV_EXCEPTION(EListError, Exception);
KV_EXCEPTION(EStringListError, Exception);
KV_EXCEPTION(EInvalidCast, Exception);
KV_EXCEPTION(EDatabaseError, Exception);
// The database engine refused: the message says it in the library's words,
// the details keep what the engine itself said (for a log or a report).
class EDBEngineError : public EDatabaseError {
public:
  explicit EDBEngineError(std::string Msg, std::string Details = {})
      : EDatabaseError(std::move(Msg)), FDetails(std::move(Details)) {}
  const std::string& Details() const noexcept { return FDetails; }

private:
  std::string FDetails;
};
KV_EXCEPTION(EDBEditError, Exception);
KV_EXCEPTION(EResNotFound, Exception);

// A fault in a text being parsed (a form file, a resource script), with its place.
class EParserError : public EReadError {
public:
  EParserError(std::string Msg, std::string FileName, int Line, int Column);
  const std::string& FileName() const noexcept { return FFileName; }
  int Line() const noexcept { return FLine; }
  int Column() const noexcept { return FColumn; }
  // The bare message without the place.
  const std::string& Reason() const noexcept { return FReason; }

private:
  std::string FReason, FFileName;
  int FLine, FColumn;
};

#undef KV_EXCEPTION

// printf-style formatting of a message text (%s, %d, %x, %%).
std::string Format(std::string_view Fmt, std::initializer_list<std::string> Args);

// ---- Integers -------------------------------------------------------------
// StrToInt: signed 32-bit; leading blanks skipped, optional sign, $ for
// hexadecimal. Anything else, or a value out of range, raises EConvertError
// "'%s' is not a valid integer value".
LongInt StrToInt(std::string_view S);
LongInt StrToIntDef(std::string_view S, LongInt Default);
bool TryStrToInt(std::string_view S, LongInt& Value);
std::string IntToStr(long long Value);
std::string IntToHex(unsigned long long Value, int Digits);

// ---- Floats ---------------------------------------------------------------
double StrToFloat(std::string_view S); // EConvertError "'%s' is not a valid floating point value"
bool TryStrToFloat(std::string_view S, double& Value);
std::string FloatToStr(double Value); // shortest form that reads back, DecimalSeparator
// FormatFloat with the picture syntax that forms store: 0 # . , E+ and literal text in quotes.
std::string FormatFloat(std::string_view Format, double Value);

// ---- Strings --------------------------------------------------------------
std::string Trim(std::string_view S);
std::string TrimLeft(std::string_view S);
std::string TrimRight(std::string_view S);
std::string UpperCase(std::string_view S); // ASCII letters only, for names and keys
std::string LowerCase(std::string_view S);
std::string AnsiUpperCase(std::string_view S); // every letter, by code point
std::string AnsiLowerCase(std::string_view S);
int CompareText(std::string_view A, std::string_view B); // ASCII case-insensitive
bool SameText(std::string_view A, std::string_view B);
bool IsValidIdent(std::string_view Ident);
std::string QuotedStr(std::string_view S);

// Cut a text to the profile's short-string limit (no-op in the 32-bit profile).
std::string ShortString(std::string_view S);
// Cut a file name to the profile's limit of 79 characters.
std::string FileNameString(std::string_view S);

// ---- Dates ----------------------------------------------------------------
// TDateTime counts days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;

struct TFormatSettings {
  Char DateSeparator = U'/';
  Char TimeSeparator = U':';
  Char DecimalSeparator = U'.';
  Char ThousandSeparator = U',';
  std::string ShortDateFormat = Profile::DefaultShortDateFormat;
  std::string ShortTimeFormat = "h:nn";
  std::string LongTimeFormat = "h:nn:ss";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  int TwoDigitYearCenturyWindow = 50;
};
// The process's settings, read from the user's locale at start-up.
TFormatSettings& FormatSettings();
// Re-reads the settings from the locale (LC_TIME, LC_NUMERIC).
void GetFormatSettings();

TDateTime EncodeDate(Word Year, Word Month, Word Day); // EConvertError on an invalid date
void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day);
bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date);
TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec);
void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec);
TDateTime Date(); // today
TDateTime Now();
// StrToDate reads the order of day, month and year from ShortDateFormat and the
// separator DateSeparator; text it cannot read raises EConvertError "'%s' is not a valid date".
TDateTime StrToDate(std::string_view S);
bool TryStrToDate(std::string_view S, TDateTime& Value);
std::string DateToStr(TDateTime Date);
TDateTime StrToTime(std::string_view S); // "'%s' is not a valid time"
std::string TimeToStr(TDateTime Time);
TDateTime StrToDateTime(std::string_view S);
std::string DateTimeToStr(TDateTime DateTime);
// FormatDateTime with the format letters that forms store (d dd ddd m mm yy yyyy h hh n nn s ss /
// :).
std::string FormatDateTime(std::string_view Format, TDateTime DateTime);

// ---- Files ----------------------------------------------------------------
// Configuration and form files are read whole, and never grow that large.
constexpr std::size_t MaxTextFileSize = std::size_t(64) << 20;
// The whole of a configuration or form file. Refuses with EFOpenError "Cannot
// open file NAME: reason" what cannot be read, a directory, anything but a
// regular file (a device or a pipe never ends, or blocks) and a file larger
// than MaxSize.
std::string ReadTextFile(const std::string& FileName, std::size_t MaxSize = MaxTextFileSize);
// Lines of input that may come through a pipe (a script on standard input),
// read one at a time as they are asked for, so that the writer can wait for
// what one line does before it writes the next. Anything but a directory is
// read; a line is at most MaxTextFileSize bytes.
class TLineStream {
public:
  // EFOpenError "Cannot open file NAME: reason" as ReadTextFile.
  explicit TLineStream(const std::string& FileName);
  ~TLineStream();
  TLineStream(const TLineStream&) = delete;
  TLineStream& operator=(const TLineStream&) = delete;

  // The next line, without its end (LF or CR LF); false at the end of the
  // input, and once the interrupting descriptor is readable. With Wait false,
  // also false when no whole line has come yet. EReadError when the input
  // fails.
  bool ReadLine(std::string& Line, bool Wait = true);
  // A descriptor whose becoming readable ends a wait for a line (-1: none).
  void InterruptWith(int Fd) { FInterrupt = Fd; }

private:
  int FFd;
  int FInterrupt = -1;
  std::string FBuffer; // read, not yet taken as lines
  bool FEnded = false;
};
// The text without the UTF-8 byte-order mark that some editors put first.
std::string_view SkipByteOrderMark(std::string_view Text);
