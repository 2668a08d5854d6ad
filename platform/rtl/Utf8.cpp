// Utf8.cpp - code point access to UTF-8 text.
//
// Every function here walks the text with Next(), so all of them agree on what
// one code point is, invalid text included: each maximal ill-formed part of a
// sequence counts as one code point, U+FFFD (the Unicode recommended practice).
#include "Utf8.h"

namespace Utf8 {

namespace {

constexpr Char Replacement = 0xFFFD;

} // namespace

std::size_t Next(std::string_view S, std::size_t Pos, Char& C) {
  const unsigned char lead = static_cast<unsigned char>(S[Pos]);
  if (lead < 0x80) {
    C = lead;
    return 1;
  }
  // Expected length and the allowed range of the second byte, which rules out
  // overlong forms, surrogates and values above U+10FFFF.
  std::size_t len;
  unsigned char lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    C = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    C = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    C = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    C = Replacement;
    return 1;
  }
  std::size_t n = 1;
  for (; n < len; ++n) {
    if (Pos + n >= S.size()) break;
    const unsigned char b = static_cast<unsigned char>(S[Pos + n]);
    if (n == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) break;
    C = (C << 6) | (b & 0x3F);
  }
  if (n < len) C = Replacement;
  return n;
}

std::size_t Length(std::string_view S) {
  std::size_t count = 0;
  Char c;
  for (std::size_t pos = 0; pos < S.size(); pos += Next(S, pos, c))
    ++count;
  return count;
}

std::size_t Offset(std::string_view S, std::size_t Index) {
  std::size_t pos = 0;
  Char c;
  for (; Index > 0 && pos < S.size(); --Index)
    pos += Next(S, pos, c);
  return pos;
}

std::string Copy(std::string_view S, std::size_t Index, std::size_t Count) {
  const std::size_t from = Offset(S, Index);
  const std::size_t to = from + Offset(S.substr(from), Count);
  return std::string(S.substr(from, to - from));
}

std::string Truncate(std::string_view S, std::size_t MaxChars) {
  return std::string(S.substr(0, Offset(S, MaxChars)));
}

Char At(std::string_view S, std::size_t Index) {
  const std::size_t pos = Offset(S, Index);
  Char c = 0;
  if (pos < S.size()) Next(S, pos, c);
  return c;
}

namespace {

// Appends C in UTF-8: one string grows, no string a character.
void Append(std::string& Out, Char C) {
  if (C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) C = Replacement;
  if (C < 0x80) {
    Out += char(C);
  } else if (C < 0x800) {
    Out += char(0xC0 | (C >> 6));
    Out += char(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    Out += char(0xE0 | (C >> 12));
    Out += char(0x80 | ((C >> 6) & 0x3F));
    Out += char(0x80 | (C & 0x3F));
  } else {
    Out += char(0xF0 | (C >> 18));
    Out += char(0x80 | ((C >> 12) & 0x3F));
    Out += char(0x80 | ((C >> 6) & 0x3F));
    Out += char(0x80 | (C & 0x3F));
  }
}

} // namespace

std::string Encode(Char C) {
  std::string out;
  Append(out, C);
  return out;
}

std::u32string Decode(std::string_view S) {
  std::u32string out;
  Decode(S, out);
  return out;
}

// Sized for one code point a byte, the most there can be, and cut to what came.
void Decode(std::string_view S, std::u32string& Out) {
  Out.resize(S.size());
  std::size_t n = 0;
  Char c;
  for (std::size_t pos = 0; pos < S.size();) {
    const auto b = static_cast<unsigned char>(S[pos]);
    if (b < 0x80) { // most text is ASCII: no call a byte
      Out[n++] = b;
      ++pos;
      continue;
    }
    pos += Next(S, pos, c);
    Out[n++] = c;
  }
  Out.resize(n);
}

std::string Encode(std::u32string_view S) {
  std::string out;
  out.reserve(S.size());
  for (Char c : S)
    Append(out, c);
  return out;
}

bool Equal(std::string_view S, std::u32string_view Chars) {
  std::size_t pos = 0;
  Char c;
  for (Char expected : Chars) {
    if (pos >= S.size()) return false;
    const auto b = static_cast<unsigned char>(S[pos]);
    if (b < 0x80) {
      c = b;
      ++pos;
    } else {
      pos += Next(S, pos, c);
    }
    if (c != expected) return false;
  }
  return pos == S.size();
}

bool IsPrintable(Char C) {
  return C >= 32 && C != 127 && !(C >= 0x80 && C <= 0x9F) && C <= 0x10FFFF;
}

} // namespace Utf8
