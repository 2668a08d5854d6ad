// Utf8.h - strings are UTF-8; everything that counts characters counts code points.
#pragma once

#include "Profile.h"

#include <string>
#include <string_view>

namespace Utf8 {

// Decodes the code point at S[Pos] (Pos < S.size()) into C; returns the number
// of bytes it takes, at least 1.
std::size_t Next(std::string_view S, std::size_t Pos, Char& C);
// Number of code points.
std::size_t Length(std::string_view S);
// Byte offset of code point Index (Length(S) gives S.size()).
std::size_t Offset(std::string_view S, std::size_t Index);
// Code points [Index, Index + Count) of S.
std::string Copy(std::string_view S, std::size_t Index, std::size_t Count);
// S cut to at most MaxChars code points.
std::string Truncate(std::string_view S, std::size_t MaxChars);
// Code point at Index; 0 past the end.
Char At(std::string_view S, std::size_t Index);
std::string Encode(Char C);
std::u32string Decode(std::string_view S); // invalid bytes become U+FFFD
// Decode into Out, whose storage a caller that decodes often keeps for the next text.
void Decode(std::string_view S, std::u32string& Out);
std::string Encode(std::u32string_view S);
// Whether S decodes to Chars; compares without building either form.
bool Equal(std::string_view S, std::u32string_view Chars);
// Printable: no control character (C0, DEL, C1); every other code point from #32 up.
bool IsPrintable(Char C);

} // namespace Utf8
