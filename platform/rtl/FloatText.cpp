// FloatText.cpp - floating point numbers to and from text.
//
// Numbers are turned into decimal digits once (TDecimal) and every format works
// on those digits, rounding half away from zero on the decimal form as the
// platform does: FormatFloat("0.00", 1.005) is "1.01" although the nearest
// double lies below 1.005. Nothing here depends on the C locale; separators come
// from FormatSettings().
#include "SysUtils.h"

#include "Utf8.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Value = 0.Digits x 10^Exponent; no digits means zero. No trailing zeros.
struct TDecimal {
  std::string Digits;
  int Exponent = 0;
};

void StripTrailingZeros(TDecimal& D) {
  while (!D.Digits.empty() && D.Digits.back() == '0')
    D.Digits.pop_back();
  if (D.Digits.empty()) D.Exponent = 0;
}

// Digits of |Value|: the shortest that read back (Precision 0) or Precision significant ones.
TDecimal ToDecimal(double Value, int Precision) {
  char buf[64];
  const double v = std::fabs(Value);
  const auto res =
      Precision > 0
          ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, Precision - 1)
          : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const std::string_view text(buf, std::size_t(res.ptr - buf));
  const std::size_t e = text.find('e');
  TDecimal d;
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') d.Digits += c;
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  d.Exponent = exponent + 1;
  StripTrailingZeros(d);
  return d;
}

// Keeps the first Keep digits, rounding half away from zero.
void RoundDigits(TDecimal& D, int Keep) {
  if (Keep >= int(D.Digits.size())) return;
  if (Keep < 0) {
    D.Digits.clear();
    D.Exponent = 0;
    return;
  }
  const bool up = D.Digits[std::size_t(Keep)] >= '5';
  D.Digits.resize(std::size_t(Keep));
  if (up) {
    int i = Keep - 1;
    for (; i >= 0 && D.Digits[std::size_t(i)] == '9'; --i)
      D.Digits[std::size_t(i)] = '0';
    if (i < 0) {
      D.Digits.insert(D.Digits.begin(), '1');
      ++D.Exponent;
    } else {
      ++D.Digits[std::size_t(i)];
    }
  }
  StripTrailingZeros(D);
}

char DigitAt(const TDecimal& D, int Index) {
  return Index >= 0 && Index < int(D.Digits.size()) ? D.Digits[std::size_t(Index)] : '0';
}

std::string Separator(Char C) {
  return Utf8::Encode(C);
}

std::vector<std::string_view> SplitSections(std::string_view Format) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < Format.size(); ++i) {
    const char c = Format[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(Format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(Format.substr(start));
  return sections;
}

// What one section of a picture asks for.
struct TPicture {
  int IntPlaces = 0;   // 0 and # before the decimal point
  int IntRequired = 0; // integer digits always shown (from the first 0)
  int DecPlaces = 0;   // 0 and # after the decimal point
  int DecRequired = 0; // decimal digits always shown (up to the last 0)
  bool Thousands = false;
  bool Scientific = false;
};

// True when Section[I] starts an exponent (E+, E-, e+, e-).
bool IsExponent(std::string_view Section, std::size_t I) {
  return (Section[I] == 'E' || Section[I] == 'e') && I + 1 < Section.size() &&
         (Section[I + 1] == '+' || Section[I + 1] == '-');
}

TPicture Analyse(std::string_view Section) {
  TPicture p;
  bool point = false;
  int firstZero = -1;
  char quote = 0;
  for (std::size_t i = 0; i < Section.size(); ++i) {
    const char c = Section[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '0' || c == '#') {
      if (!point) {
        if (c == '0' && firstZero < 0) firstZero = p.IntPlaces;
        ++p.IntPlaces;
      } else {
        ++p.DecPlaces;
        if (c == '0') p.DecRequired = p.DecPlaces;
      }
    } else if (c == '.') {
      point = true;
    } else if (c == ',') {
      p.Thousands = true;
    } else if (IsExponent(Section, i)) {
      p.Scientific = true;
      break; // what follows are the exponent's digits and literal text
    }
  }
  p.IntRequired = firstZero < 0 ? 0 : p.IntPlaces - firstZero;
  return p;
}

// Formats |Value| by one section; Zero tells whether it rounded to zero.
std::string FormatSection(std::string_view Section, double Value, bool& Zero) {
  const TPicture p = Analyse(Section);
  const TFormatSettings& fs = FormatSettings();
  TDecimal d = ToDecimal(Value, 15);
  int point, exponent = 0;
  if (p.Scientific) {
    RoundDigits(d, p.IntPlaces + p.DecPlaces);
    point = p.IntPlaces;
    if (!d.Digits.empty()) exponent = d.Exponent - p.IntPlaces;
  } else {
    RoundDigits(d, d.Exponent + p.DecPlaces);
    point = d.Exponent;
  }
  Zero = d.Digits.empty();

  std::string intDigits;
  for (int i = 0; i < point; ++i)
    intDigits += DigitAt(d, i);
  if (int(intDigits.size()) < p.IntRequired)
    intDigits.insert(0, std::size_t(p.IntRequired) - intDigits.size(), '0');
  std::string decDigits;
  for (int j = 0; j < p.DecPlaces; ++j)
    decDigits += DigitAt(d, point + j);
  while (int(decDigits.size()) > p.DecRequired && decDigits.back() == '0')
    decDigits.pop_back();

  // Walk the picture: the first integer placeholder takes every digit beyond the
  // placeholders; each other one takes the digit of its place, counted from the point.
  std::string out;
  const int len = int(intDigits.size());
  int intSeen = 0, decSeen = 0;
  bool pointSeen = false, exponentSeen = false; // after the exponent all is literal
  auto emitInt = [&](int from, int to) { // digits with places from..to-1 counted from the right
    for (int r = to - 1; r >= from; --r) {
      if (r >= len) continue;
      out += intDigits[std::size_t(len - 1 - r)];
      if (p.Thousands && r > 0 && r % 3 == 0) out += Separator(fs.ThousandSeparator);
    }
  };
  char quote = 0;
  for (std::size_t i = 0; i < Section.size(); ++i) {
    const char c = Section[i];
    if (quote) {
      if (c == quote)
        quote = 0;
      else
        out += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (exponentSeen) {
      out += c;
    } else if ((c == '0' || c == '#') && !pointSeen) {
      const int place = p.IntPlaces - 1 - intSeen++;
      emitInt(place, intSeen == 1 ? std::max(len, place + 1) : place + 1);
    } else if (c == '0' || c == '#') {
      if (decSeen < int(decDigits.size())) out += decDigits[std::size_t(decSeen)];
      ++decSeen;
    } else if (c == '.' && !pointSeen) {
      pointSeen = true;
      if (p.IntPlaces == 0) emitInt(0, len); // a picture such as ".00"
      if (!decDigits.empty()) out += Separator(fs.DecimalSeparator);
    } else if (c == ',') {
      // only switches the thousands separators on
    } else if (IsExponent(Section, i)) {
      exponentSeen = true;
      out += c;
      const bool always = Section[++i] == '+';
      if (exponent < 0)
        out += '-';
      else if (always)
        out += '+';
      int places = 0;
      while (i + 1 < Section.size() && Section[i + 1] == '0') {
        ++places;
        ++i;
      }
      std::string digits = std::to_string(std::abs(exponent));
      if (int(digits.size()) < places) digits.insert(0, std::size_t(places) - digits.size(), '0');
      out += digits;
    } else {
      out += c;
    }
  }
  return out;
}

} // namespace

bool TryStrToFloat(std::string_view S, double& Value) {
  const std::string decimal = Separator(FormatSettings().DecimalSeparator);
  std::size_t i = 0;
  auto digits = [&](std::string& to) {
    while (i < S.size() && S[i] >= '0' && S[i] <= '9')
      to += S[i++];
  };
  while (i < S.size() && S[i] == ' ')
    ++i;
  std::string text; // the number in the form from_chars reads
  if (i < S.size() && (S[i] == '+' || S[i] == '-'))
    if (S[i++] == '-') text += '-';
  std::string mantissa;
  digits(mantissa);
  if (S.substr(i, decimal.size()) == decimal) {
    i += decimal.size();
    mantissa += '.';
    digits(mantissa);
  }
  if (mantissa.empty() || mantissa == ".") return false;
  text += mantissa;
  bool negativeExponent = false;
  if (i < S.size() && (S[i] == 'e' || S[i] == 'E')) {
    ++i;
    text += 'e';
    if (i < S.size() && (S[i] == '+' || S[i] == '-')) {
      negativeExponent = S[i] == '-';
      if (S[i++] == '-') text += '-';
    }
    std::string exponent;
    digits(exponent);
    if (exponent.empty()) return false;
    text += exponent;
  }
  while (i < S.size() && S[i] == ' ')
    ++i;
  if (i != S.size()) return false;
  double v = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    if (!negativeExponent) return false; // overflow
    v = text[0] == '-' ? -0.0 : 0.0;     // underflow reads as zero
  } else if (res.ec != std::errc()) {
    return false;
  }
  Value = v;
  return true;
}

double StrToFloat(std::string_view S) {
  double value;
  if (!TryStrToFloat(S, value))
    throw EConvertError(Format("'%s' is not a valid floating point value", {std::string(S)}));
  return value;
}

std::string FloatToStr(double Value) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  if (Value == 0) return "0";
  // A whole number below 10^15 shows all its digits and no more: written as
  // an integer, without finding the shortest digits first.
  if (std::fabs(Value) < 1e15 && Value == std::trunc(Value)) {
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, (long long)Value).ptr);
  }
  const TDecimal d = ToDecimal(Value, 0);
  const std::string decimal = Separator(FormatSettings().DecimalSeparator);
  std::string out = Value < 0 ? "-" : "";
  const int e = d.Exponent - 1; // as in d.ddd x 10^e
  if (e < -4 || e >= 15) {
    out += d.Digits[0];
    if (d.Digits.size() > 1) out.append(decimal).append(d.Digits, 1);
    out.append("E").append(std::to_string(e));
    return out;
  }
  if (d.Exponent <= 0) {
    out.append("0").append(decimal).append(std::size_t(-d.Exponent), '0').append(d.Digits);
    return out;
  }
  for (int i = 0; i < d.Exponent; ++i)
    out += DigitAt(d, i);
  if (int(d.Digits.size()) > d.Exponent)
    out.append(decimal).append(d.Digits, std::size_t(d.Exponent));
  return out;
}

// Sections: positive;negative;zero. An empty or missing negative section uses
// the positive one with a minus sign; an empty or missing zero section uses the
// one the sign chose. The negative section gives the sign itself.
std::string FormatFloat(std::string_view Format, double Value) {
  if (Format.empty() || !std::isfinite(Value)) return FloatToStr(Value);
  const std::vector<std::string_view> sections = SplitSections(Format);
  const bool negative = Value < 0;
  const bool ownSign = negative && sections.size() >= 2 && !sections[1].empty();
  bool zero = false;
  std::string out = FormatSection(sections[ownSign ? 1 : 0], Value, zero);
  if (zero && sections.size() >= 3 && !sections[2].empty())
    return FormatSection(sections[2], 0.0, zero);
  if (negative && !ownSign && !zero) out.insert(out.begin(), '-');
  return out;
}
