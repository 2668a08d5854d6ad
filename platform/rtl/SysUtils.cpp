// SysUtils.cpp - exceptions, message formatting, integer conversion and strings.
#include "SysUtils.h"

#include "Utf8.h"

#include <algorithm>

namespace {

// Builds the prefix of a parser message: "main.txt", 12, 5 gives "main.txt:12:5:". An empty file
// name or a column of 0 or less drops its part; the line number stays in every case.
std::string PlaceOf(const std::string& FileName, int Line, int Column) {
  std::string place = FileName.empty() ? std::string() : FileName + ":";
  place += std::to_string(Line) + ":";
  if (Column > 0) place += std::to_string(Column) + ":";
  return place;
}

// Case mapping by code point for the alphabets the library's users write:
// Latin-1, Latin Extended-A, Greek and Cyrillic. Other code points stay as they are.
Char ToUpper(Char C) {
  if (C >= U'a' && C <= U'z') return C - 32;
  if (C < 0x80) return C;
  // 0xF7 is the division sign, which sits among the small letters but has no case.
  if ((C >= 0xE0 && C <= 0xFE && C != 0xF7)) return C - 0x20;
  if (C == 0xFF) return 0x178;
  // In these ranges the capital is the even code point and its small letter the odd one after it,
  // so clearing the low bit gives the capital: 0x101 becomes 0x100. The gaps leave out code points
  // that break the pairing, such as the dotted and dotless i at 0x130 and 0x131.
  if ((C >= 0x100 && C <= 0x12F) || (C >= 0x132 && C <= 0x137) || (C >= 0x14A && C <= 0x177) ||
      (C >= 0x460 && C <= 0x481) || (C >= 0x48A && C <= 0x4BF))
    return C & ~Char(1);
  // Here the pairing is the other way round, capitals being odd: 0x13A becomes 0x139.
  if ((C >= 0x139 && C <= 0x148) || (C >= 0x179 && C <= 0x17E)) return (C & 1) ? C : C - 1;
  if ((C >= 0x3B1 && C <= 0x3C1) || (C >= 0x3C3 && C <= 0x3CB)) return C - 0x20;
  if (C == 0x3C2) return 0x3A3; // final sigma
  if (C == 0x3AC) return 0x386;
  if (C >= 0x3AD && C <= 0x3AF) return C - 0x25;
  if (C == 0x3CC) return 0x38C;
  if (C == 0x3CD || C == 0x3CE) return C - 0x3F;
  if (C >= 0x430 && C <= 0x44F) return C - 0x20;
  if (C >= 0x450 && C <= 0x45F) return C - 0x50;
  return C;
}

// Mirrors the ranges of ToUpper, so a pair added to one belongs in the other. Final sigma does not
// survive a round trip: 0x3C2 goes up to 0x3A3, which comes down as the ordinary 0x3C3.
Char ToLower(Char C) {
  if (C >= U'A' && C <= U'Z') return C + 32;
  if (C < 0x80) return C;
  if ((C >= 0xC0 && C <= 0xDE && C != 0xD7)) return C + 0x20;
  if (C == 0x178) return 0xFF;
  if ((C >= 0x100 && C <= 0x12F) || (C >= 0x132 && C <= 0x137) || (C >= 0x14A && C <= 0x177) ||
      (C >= 0x460 && C <= 0x481) || (C >= 0x48A && C <= 0x4BF))
    return C | 1;
  if ((C >= 0x139 && C <= 0x148) || (C >= 0x179 && C <= 0x17E)) return (C & 1) ? C + 1 : C;
  if ((C >= 0x391 && C <= 0x3A1) || (C >= 0x3A3 && C <= 0x3AB)) return C + 0x20;
  if (C == 0x386) return 0x3AC;
  if (C >= 0x388 && C <= 0x38A) return C + 0x25;
  if (C == 0x38C) return 0x3CC;
  if (C == 0x38E || C == 0x38F) return C + 0x3F;
  if (C >= 0x410 && C <= 0x42F) return C + 0x20;
  if (C >= 0x400 && C <= 0x40F) return C + 0x50;
  return C;
}

// Maps one code point to one, so a letter whose capital would take two characters stays as it is.
// Ill-formed bytes come back as U+FFFD, not as they were.
std::string MapCodePoints(std::string_view S, Char (*Map)(Char)) {
  std::u32string text = Utf8::Decode(S);
  for (Char& c : text)
    c = Map(c);
  return Utf8::Encode(text);
}

// Leaves bytes from 0x80 up alone, so a multi-byte UTF-8 sequence passes through whole.
char AsciiUpper(char C) {
  return C >= 'a' && C <= 'z' ? char(C - 32) : C;
}

bool IsAsciiLetter(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

bool IsAsciiDigit(char C) {
  return C >= '0' && C <= '9';
}

} // namespace

// The base is initialised before the members, so it copies Msg and FileName into the full text
// before they are moved from.
EParserError::EParserError(std::string Msg, std::string FileName, int Line, int Column)
    : EReadError(PlaceOf(FileName, Line, Column) + " " + Msg), FReason(std::move(Msg)),
      FFileName(std::move(FileName)), FLine(Line), FColumn(Column) {}

// Arguments arrive as text, and %s and %d both insert them unchanged. An inserted value is not
// scanned again, so a % inside it is harmless; arguments left over are ignored.
std::string Format(std::string_view Fmt, std::initializer_list<std::string> Args) {
  auto invalid = [&] {
    return EConvertError("Format '" + std::string(Fmt) + "' invalid or incompatible with argument");
  };
  std::string out;
  auto arg = Args.begin();
  for (std::size_t i = 0; i < Fmt.size(); ++i) {
    if (Fmt[i] != '%') {
      out += Fmt[i];
      continue;
    }
    // A % that ends the format has no conversion letter to read.
    if (++i == Fmt.size()) throw invalid();
    const char conversion = Fmt[i];
    if (conversion == '%') {
      out += '%';
      continue;
    }
    if (arg == Args.end()) throw invalid();
    const std::string& value = *arg++;
    switch (conversion) {
    case 's':
    case 'd':
      out += value;
      break;
    // The text is parsed first, then shown as its 32-bit pattern: "255" gives FF and "-1" gives
    // FFFFFFFF. The cast to Cardinal keeps a negative number from widening to 16 digits.
    case 'x': {
      LongInt n;
      if (!TryStrToInt(value, n)) throw invalid();
      out += IntToHex(static_cast<Cardinal>(n), 0);
      break;
    }
    default:
      throw invalid();
    }
  }
  return out;
}

// ---- Integers -------------------------------------------------------------

bool TryStrToInt(std::string_view S, LongInt& Value) {
  std::size_t i = 0;
  while (i < S.size() && S[i] == ' ')
    ++i;
  bool negative = false;
  // The sign comes before the $, so "-$10" reads as -16.
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) negative = S[i++] == '-';
  const bool hex = i < S.size() && S[i] == '$';
  if (hex) ++i;
  // Refuses text with no digits at all: empty, blank, or just a sign or $. Value is left untouched
  // on every failure.
  if (i == S.size()) return false;
  // Hexadecimal text gives the 32-bit pattern, so that a mask or colour written
  // in hex reads back ($FFFFFFFF is -1); decimal text must fit the signed range.
  const std::uint64_t limit = hex ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
  std::uint64_t acc = 0;
  for (; i < S.size(); ++i) {
    const char c = S[i];
    unsigned digit;
    if (IsAsciiDigit(c))
      digit = unsigned(c - '0');
    else if (hex && c >= 'a' && c <= 'f')
      digit = unsigned(c - 'a' + 10);
    else if (hex && c >= 'A' && c <= 'F')
      digit = unsigned(c - 'A' + 10);
    else
      return false;
    acc = acc * (hex ? 16 : 10) + digit;
    // Checked after each digit, so acc is at most 0xFFFFFFFF before the next multiplication and
    // cannot overflow 64 bits, however long the text.
    if (acc > limit) return false;
  }
  const std::uint32_t bits = static_cast<std::uint32_t>(acc);
  // Negated as unsigned, because 2147483648 has no positive LongInt: for "-2147483648" the bits
  // 0x80000000 negate to themselves and convert to the lowest value.
  Value = static_cast<LongInt>(negative ? 0u - bits : bits);
  return true;
}

LongInt StrToInt(std::string_view S) {
  LongInt value;
  if (!TryStrToInt(S, value))
    throw EConvertError(Format("'%s' is not a valid integer value", {std::string(S)}));
  return value;
}

// Default also stands in for a number that is out of range, not just for malformed text.
LongInt StrToIntDef(std::string_view S, LongInt Default) {
  LongInt value;
  return TryStrToInt(S, value) ? value : Default;
}

std::string IntToStr(long long Value) {
  return std::to_string(Value);
}

// Digits is a minimum: 0x1A with 4 gives "001A", while 0x12345 with 4 keeps all five digits.
std::string IntToHex(unsigned long long Value, int Digits) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  // The body runs once even for zero, which therefore gives "0" and not an empty string.
  do {
    out.insert(out.begin(), hex[Value & 0xF]);
    Value >>= 4;
  } while (Value != 0);
  // Compared as int, so a negative Digits means no padding; as an unsigned size it would be huge.
  if (int(out.size()) < Digits) out.insert(0, std::size_t(Digits) - out.size(), '0');
  return out;
}

// ---- Strings --------------------------------------------------------------
// Trimming removes blanks and control characters: none of them shows, and a
// stray tab or line break must not make two texts differ.

std::string TrimLeft(std::string_view S) {
  std::size_t i = 0;
  // Without the cast, where char is signed, the bytes of non-ASCII letters would be negative and
  // be trimmed as control characters.
  while (i < S.size() && static_cast<unsigned char>(S[i]) <= ' ')
    ++i;
  return std::string(S.substr(i));
}

std::string TrimRight(std::string_view S) {
  std::size_t n = S.size();
  while (n > 0 && static_cast<unsigned char>(S[n - 1]) <= ' ')
    --n;
  return std::string(S.substr(0, n));
}

std::string Trim(std::string_view S) {
  return TrimLeft(TrimRight(S));
}

std::string UpperCase(std::string_view S) {
  std::string out(S);
  for (char& c : out)
    c = AsciiUpper(c);
  return out;
}

std::string LowerCase(std::string_view S) {
  std::string out(S);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return out;
}

std::string AnsiUpperCase(std::string_view S) {
  return MapCodePoints(S, ToUpper);
}

std::string AnsiLowerCase(std::string_view S) {
  return MapCodePoints(S, ToLower);
}

// Only the sign of the result has meaning. Letters compare as capitals, so "_" sorts after them,
// and bytes count as unsigned, which puts non-ASCII text after ASCII. When one text begins the
// other, the shorter comes first.
int CompareText(std::string_view A, std::string_view B) {
  const std::size_t n = std::min(A.size(), B.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int a = static_cast<unsigned char>(AsciiUpper(A[i]));
    const int b = static_cast<unsigned char>(AsciiUpper(B[i]));
    if (a != b) return a - b;
  }
  return A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
}

bool SameText(std::string_view A, std::string_view B) {
  // Folding keeps the byte length, so texts of different sizes cannot match and need no scan.
  return A.size() == B.size() && CompareText(A, B) == 0;
}

bool IsValidIdent(std::string_view Ident) {
  // The empty test must come first, since Ident[0] needs a character. A digit is refused here but
  // accepted by the loop for later places.
  if (Ident.empty() || !(IsAsciiLetter(Ident[0]) || Ident[0] == '_')) return false;
  for (char c : Ident)
    if (!(IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_')) return false;
  return true;
}

std::string QuotedStr(std::string_view S) {
  std::string out = "'";
  for (char c : S) {
    // Doubles a quote inside the text: it's becomes 'it''s'.
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

std::string ShortString(std::string_view S) {
  // A limit of 0 means none and needs its own branch, as Truncate would cut to an empty text. The
  // limit counts code points, so 255 Cyrillic letters are kept whole though they take 510 bytes.
  if constexpr (Profile::ShortStringMax == 0)
    return std::string(S);
  else
    return Utf8::Truncate(S, Profile::ShortStringMax);
}

std::string FileNameString(std::string_view S) {
  if constexpr (Profile::FileNameMax == 0)
    return std::string(S);
  else
    return Utf8::Truncate(S, Profile::FileNameMax);
}
