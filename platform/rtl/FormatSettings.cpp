// FormatSettings.cpp - the process's format settings, read from the user's locale.
//
// The settings come from the locale the environment names (LC_ALL, LC_TIME,
// LC_NUMERIC, LANG), read through a locale object of our own so that the C
// library's global locale, which printf and friends use, stays untouched. The
// "C" and "POSIX" locales keep the library's defaults (M/d/yyyy, M/d/yy in the
// 16-bit profile; h:nn:ss).
#include "SysUtils.h"

#include "Utf8.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace {

// The locale name the environment gives for a category, as setlocale would pick it.
std::string LocaleName(const char* Category) {
  for (const char* name : {"LC_ALL", Category, "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "C";
}

bool IsPlainLocale(const std::string& Name) {
  return Name == "C" || Name == "POSIX" || Name.rfind("C.", 0) == 0;
}

class TLocale {
public:
  TLocale(int Mask, const std::string& Name) : FLocale(newlocale(Mask, Name.c_str(), nullptr)) {}
  ~TLocale() {
    if (FLocale) freelocale(FLocale);
  }
  TLocale(const TLocale&) = delete;
  TLocale& operator=(const TLocale&) = delete;
  explicit operator bool() const { return FLocale != nullptr; }
  std::string Item(nl_item Item) const { return nl_langinfo_l(Item, FLocale); }

private:
  locale_t FLocale;
};

// Turns a strftime date or time format into the library's format letters.
// Separator receives the first literal character, the one between the fields.
std::string FromStrftime(std::string_view F, Char& Separator) {
  std::string out;
  bool haveSeparator = false;
  auto literal = [&](std::string_view Text) {
    if (!haveSeparator && !Text.empty() && Text[0] != ' ') {
      Separator = Utf8::At(Text, 0);
      haveSeparator = true;
    }
    for (char c : Text) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        out += '"' + std::string(1, c) + '"';
      else
        out += c;
    }
  };
  for (std::size_t i = 0; i < F.size(); ++i) {
    if (F[i] != '%') {
      const std::size_t end = F.find('%', i);
      literal(F.substr(i, end == std::string_view::npos ? end : end - i));
      if (end == std::string_view::npos) break;
      i = end - 1;
      continue;
    }
    while (i + 1 < F.size() && std::string_view("EO-_0^#").find(F[i + 1]) != std::string_view::npos)
      ++i;
    if (++i == F.size()) break;
    switch (F[i]) {
    case 'd':
      out += "dd";
      break;
    case 'e':
      out += "d";
      break;
    case 'm':
      out += "MM";
      break;
    case 'b':
    case 'h':
      out += "MMM";
      break;
    case 'B':
      out += "MMMM";
      break;
    case 'a':
      out += "ddd";
      break;
    case 'A':
      out += "dddd";
      break;
    case 'y':
      out += "yy";
      break;
    case 'Y':
    case 'G':
      out += "yyyy";
      break;
    case 'F':
      out += "yyyy";
      literal("-");
      out += "MM-dd";
      break;
    case 'D':
      out += "MM";
      literal("/");
      out += "dd/yy";
      break;
    case 'H':
    case 'I':
      out += "hh";
      break;
    case 'k':
    case 'l':
      out += "h";
      break;
    case 'M':
      out += "nn";
      break;
    case 'S':
      out += "ss";
      break;
    case 'p':
    case 'P':
      out += "ampm";
      break;
    case 'T':
      out += "hh";
      literal(":");
      out += "nn:ss";
      break;
    case 'R':
      out += "hh";
      literal(":");
      out += "nn";
      break;
    case 'r':
      out += "hh";
      literal(":");
      out += "nn:ss ampm";
      break;
    case 'n':
    case 't':
      out += ' ';
      break;
    case '%':
      literal("%");
      break;
    default:
      break; // a field the library has no letter for (time zone and the like)
    }
  }
  return out;
}

// The time format without its seconds: "hh:nn:ss ampm" gives "hh:nn ampm".
std::string WithoutSeconds(const std::string& LongTime) {
  const std::size_t s = LongTime.find("ss");
  if (s == std::string::npos) return LongTime;
  std::size_t from = s;
  while (from > 0 && LongTime[from - 1] != 'n')
    --from;
  return LongTime.substr(0, from) + LongTime.substr(s + 2);
}

Char FirstCodePoint(const std::string& S, Char Default) {
  return S.empty() ? Default : Utf8::At(S, 0);
}

TFormatSettings ReadLocale() {
  TFormatSettings fs;
  const std::string timeName = LocaleName("LC_TIME");
  if (const TLocale time(LC_TIME_MASK, timeName); !IsPlainLocale(timeName) && time) {
    fs.ShortDateFormat = FromStrftime(time.Item(D_FMT), fs.DateSeparator);
    fs.LongTimeFormat = FromStrftime(time.Item(T_FMT), fs.TimeSeparator);
    fs.ShortTimeFormat = WithoutSeconds(fs.LongTimeFormat);
    fs.TimeAMString = time.Item(AM_STR);
    fs.TimePMString = time.Item(PM_STR);
    for (int i = 0; i < 12; ++i) {
      fs.ShortMonthNames[std::size_t(i)] = time.Item(nl_item(ABMON_1 + i));
      fs.LongMonthNames[std::size_t(i)] = time.Item(nl_item(MON_1 + i));
    }
    for (int i = 0; i < 7; ++i) {
      fs.ShortDayNames[std::size_t(i)] = time.Item(nl_item(ABDAY_1 + i));
      fs.LongDayNames[std::size_t(i)] = time.Item(nl_item(DAY_1 + i));
    }
  }
  const std::string numericName = LocaleName("LC_NUMERIC");
  if (const TLocale numeric(LC_NUMERIC_MASK, numericName); !IsPlainLocale(numericName) && numeric) {
    fs.DecimalSeparator = FirstCodePoint(numeric.Item(RADIXCHAR), U'.');
    // Locales without grouping still need a separator distinct from the decimal one.
    fs.ThousandSeparator =
        FirstCodePoint(numeric.Item(THOUSEP), fs.DecimalSeparator == U',' ? U'.' : U',');
  }
  return fs;
}

} // namespace

TFormatSettings& FormatSettings() {
  static TFormatSettings Settings = ReadLocale();
  return Settings;
}

void GetFormatSettings() {
  FormatSettings() = ReadLocale();
}
