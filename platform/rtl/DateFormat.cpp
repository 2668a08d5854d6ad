// DateFormat.cpp - dates and times to text: FormatDateTime and the texts of
// the settings' formats.
//
// A format is read once into pieces (a run of letters, a quoted text, a
// separator) and kept under its own text, so that a field shown on every move
// of a dataset does not read its format again each time. A piece names the
// settings' formats (c, ddddd, t, tt), their separators and names instead of
// holding them, and a settings' format is looked up by its text when it is
// used: a change of the settings shows in the next text without telling the
// cache.
#include "SysUtils.h"

#include "Utf8.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

struct TDateParts {
  int Year;
  unsigned Month, Day, DayOfWeek; // DayOfWeek 0 is Sunday
  unsigned Hour, Min, Sec, MSec;
};

TDateParts Split(TDateTime DateTime) {
  TDateParts p{};
  Word y, m, d, h, n, s, z;
  DecodeDate(DateTime, y, m, d);
  DecodeTime(DateTime, h, n, s, z);
  p.Year = y, p.Month = m, p.Day = d, p.Hour = h, p.Min = n, p.Sec = s, p.MSec = z;
  const long long days = p.Month != 0 ? (long long)std::trunc(DateTime) : 0; // in range
  p.DayOfWeek = unsigned(((days + 6) % 7 + 7) % 7);
  return p;
}

// Value in decimal, with leading zeros to at least Width digits (at most 4),
// appended at once: a date's text is three of these.
void AppendNumber(std::string& Out, unsigned Value, int Width) {
  char digits[16];
  char* const end = digits + sizeof digits;
  char* p = end;
  do {
    *--p = char('0' + Value % 10);
    Value /= 10;
  } while (Value != 0);
  while (end - p < Width)
    *--p = '0';
  Out.append(p, end);
}

// A separator is a character of the settings; most are ASCII and need no encoding.
void AppendChar(std::string& Out, Char C) {
  if (C < 0x80)
    Out += char(C);
  else
    Out += Utf8::Encode(C);
}

// Text is lower case; its first letter is tested first, as most positions of a
// format start no such group.
bool StartsWithText(std::string_view S, std::size_t Pos, std::string_view Text) {
  return Pos < S.size() && char(S[Pos] | 0x20) == Text[0] &&
         SameText(S.substr(Pos, Text.size()), Text);
}

// Whether an AM/PM letter group follows, which makes h show the 12-hour clock.
bool HasAmPm(std::string_view Format, std::size_t From) {
  for (std::size_t i = From; i < Format.size(); ++i)
    if (StartsWithText(Format, i, "am/pm") || StartsWithText(Format, i, "a/p") ||
        StartsWithText(Format, i, "ampm"))
      return true;
  return false;
}

enum class TPieceKind : unsigned char {
  Text,     // Text as it stands: a quoted text or a character that is no letter group
  DateTime, // c: the short date, then the long time unless the time is midnight
  ShortDate,
  ShortTime,
  LongTime,
  Day,
  DayName, // Width 3 short, 4 long
  Month,
  MonthName, // Width 3 short, 4 or more long
  Year,      // Width 2 or 4
  Hour,
  Hour12,
  Minute,
  Second,
  MSec,
  AmPm,      // am/pm, AM/PM; Upper as the first letter
  AP,        // a/p, A/P
  AmPmNames, // ampm: the settings' texts
  DateSeparator,
  TimeSeparator,
};

struct TPiece {
  TPieceKind Kind;
  int Width = 1; // the digits at least; for names, which name
  bool Upper = false;
  std::string Text;
};

using TPieces = std::vector<TPiece>;

// Where a piece reads the letters of a run: m right after h means minutes.
TPieces Parse(std::string_view F) {
  TPieces pieces;
  auto add = [&](TPieceKind Kind, int Width = 1, bool Upper = false) {
    pieces.push_back({Kind, Width, Upper, {}});
  };
  auto text = [&](std::string_view Text) {
    if (pieces.empty() || pieces.back().Kind != TPieceKind::Text) add(TPieceKind::Text);
    pieces.back().Text += Text;
  };
  bool afterHour = false;
  std::size_t i = 0;
  auto run = [&](char Letter) {
    int n = 0;
    while (i < F.size() && (F[i] | 0x20) == Letter)
      ++i, ++n;
    return n;
  };
  while (i < F.size()) {
    const char c = F[i];
    const char lower = char(c | 0x20);
    bool hour = false;
    if (c == '\'' || c == '"') {
      const std::size_t end = F.find(c, i + 1);
      text(F.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
      i = end == std::string_view::npos ? F.size() : end + 1;
    } else if (lower == 'c') {
      ++i;
      add(TPieceKind::DateTime);
    } else if (lower == 'd') {
      const int n = run('d');
      if (n <= 2)
        add(TPieceKind::Day, n);
      else if (n <= 4)
        add(TPieceKind::DayName, n);
      else
        add(TPieceKind::ShortDate);
    } else if (lower == 'm') {
      const int n = run('m');
      if (afterHour && n <= 2)
        add(TPieceKind::Minute, n);
      else if (n <= 2)
        add(TPieceKind::Month, n);
      else
        add(TPieceKind::MonthName, n);
    } else if (lower == 'y') {
      add(TPieceKind::Year, run('y') <= 2 ? 2 : 4);
    } else if (lower == 'h') {
      const bool twelve = HasAmPm(F, i);
      add(twelve ? TPieceKind::Hour12 : TPieceKind::Hour, run('h') == 1 ? 1 : 2);
      hour = true;
    } else if (lower == 'n') {
      add(TPieceKind::Minute, run('n') == 1 ? 1 : 2);
    } else if (lower == 's') {
      add(TPieceKind::Second, run('s') == 1 ? 1 : 2);
    } else if (lower == 'z') {
      add(TPieceKind::MSec, run('z') < 3 ? 1 : 3);
    } else if (lower == 't') {
      add(run('t') == 1 ? TPieceKind::ShortTime : TPieceKind::LongTime);
    } else if (StartsWithText(F, i, "am/pm")) {
      add(TPieceKind::AmPm, 1, c == 'A');
      i += 5;
    } else if (StartsWithText(F, i, "a/p")) {
      add(TPieceKind::AP, 1, c == 'A');
      i += 3;
    } else if (StartsWithText(F, i, "ampm")) {
      add(TPieceKind::AmPmNames);
      i += 4;
    } else if (c == '/') {
      add(TPieceKind::DateSeparator);
      ++i;
    } else if (c == ':') {
      add(TPieceKind::TimeSeparator);
      ++i;
    } else {
      text(std::string_view(&F[i], 1));
      ++i;
    }
    if (hour)
      afterHour = true;
    else if (lower != ' ' && c != ':')
      afterHour = false;
  }
  return pieces;
}

// The formats read last, by their text. An entry in use (a format that names
// a settings' format being written) is not given to another format, so the
// pieces being walked stay where they are.
class TFormatCache {
public:
  struct TEntry {
    std::string Format;
    TPieces Pieces;
    int InUse = 0;
  };
  TEntry& Find(std::string_view Format) {
    for (TEntry& e : FEntries)
      if (e.Format == Format) return e;
    TPieces pieces = Parse(Format);
    // The nesting is at most three deep, so an entry is always free.
    while (FEntries[FNext].InUse > 0)
      FNext = (FNext + 1) % FEntries.size();
    TEntry& e = FEntries[FNext];
    FNext = (FNext + 1) % FEntries.size();
    e.Format.assign(Format); // leaves the entry as it was when it raises
    e.Pieces = std::move(pieces);
    return e;
  }

private:
  std::array<TEntry, 8> FEntries{};
  std::size_t FNext = 0;
};

// Level counts how deep the settings' own formats nest, so a format that
// names itself ends instead of recursing forever.
void AppendFormatted(std::string& Out, std::string_view F, const TDateParts& P, TFormatCache& Cache,
                     int Level) {
  TFormatCache::TEntry& entry = Cache.Find(F);
  struct TUse {
    int& InUse;
    explicit TUse(int& N) : InUse(N) { ++InUse; }
    ~TUse() { --InUse; }
  } use{entry.InUse};
  const TFormatSettings& fs = FormatSettings();
  auto nested = [&](std::string_view Format) {
    if (Level < 2) AppendFormatted(Out, Format, P, Cache, Level + 1);
  };
  for (const TPiece& piece : entry.Pieces) {
    const int w = piece.Width;
    switch (piece.Kind) {
    case TPieceKind::Text:
      Out += piece.Text;
      break;
    case TPieceKind::DateTime:
      nested(fs.ShortDateFormat);
      if (P.Hour || P.Min || P.Sec || P.MSec) {
        Out += ' ';
        nested(fs.LongTimeFormat);
      }
      break;
    case TPieceKind::ShortDate:
      nested(fs.ShortDateFormat);
      break;
    case TPieceKind::ShortTime:
      nested(fs.ShortTimeFormat);
      break;
    case TPieceKind::LongTime:
      nested(fs.LongTimeFormat);
      break;
    case TPieceKind::Day:
      AppendNumber(Out, P.Day, w);
      break;
    case TPieceKind::DayName:
      Out += (w == 3 ? fs.ShortDayNames : fs.LongDayNames)[P.DayOfWeek];
      break;
    case TPieceKind::Month:
      AppendNumber(Out, P.Month, w);
      break;
    case TPieceKind::MonthName:
      if (P.Month != 0) // a value without a calendar date has no month name
        Out += (w == 3 ? fs.ShortMonthNames : fs.LongMonthNames)[P.Month - 1];
      break;
    case TPieceKind::Year:
      AppendNumber(Out, w == 2 ? unsigned(P.Year % 100) : unsigned(P.Year), w);
      break;
    case TPieceKind::Hour:
      AppendNumber(Out, P.Hour, w);
      break;
    case TPieceKind::Hour12:
      AppendNumber(Out, P.Hour % 12 == 0 ? 12 : P.Hour % 12, w);
      break;
    case TPieceKind::Minute:
      AppendNumber(Out, P.Min, w);
      break;
    case TPieceKind::Second:
      AppendNumber(Out, P.Sec, w);
      break;
    case TPieceKind::MSec:
      AppendNumber(Out, P.MSec, w);
      break;
    case TPieceKind::AmPm:
      Out += P.Hour < 12 ? (piece.Upper ? "AM" : "am") : (piece.Upper ? "PM" : "pm");
      break;
    case TPieceKind::AP:
      Out += P.Hour < 12 ? (piece.Upper ? "A" : "a") : (piece.Upper ? "P" : "p");
      break;
    case TPieceKind::AmPmNames:
      Out += P.Hour < 12 ? fs.TimeAMString : fs.TimePMString;
      break;
    case TPieceKind::DateSeparator:
      AppendChar(Out, fs.DateSeparator);
      break;
    case TPieceKind::TimeSeparator:
      AppendChar(Out, fs.TimeSeparator);
      break;
    }
  }
}

} // namespace

std::string FormatDateTime(std::string_view Format, TDateTime DateTime) {
  thread_local TFormatCache Cache;
  std::string out;
  AppendFormatted(out, Format, Split(DateTime), Cache, 0);
  return out;
}

std::string DateToStr(TDateTime Date) {
  return FormatDateTime("ddddd", Date);
}

std::string TimeToStr(TDateTime Time) {
  return FormatDateTime("tt", Time);
}

std::string DateTimeToStr(TDateTime DateTime) {
  return FormatDateTime("c", DateTime);
}
