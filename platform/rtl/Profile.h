// Profile.h - what differs between the 16-bit and the 32-bit build of the library.
//
// Both profiles build from the same sources; KV_16BIT (set by the build) picks one.
// Everything that depends on the profile is decided here and nowhere else.
#pragma once

#include <cstddef>
#include <cstdint>

#ifndef KV_16BIT
#error "KV_16BIT must be defined by the build (0 or 1)"
#endif

using Byte = std::uint8_t;
using Word = std::uint16_t;
using SmallInt = std::int16_t;
using LongInt = std::int32_t;
using Cardinal = std::uint32_t;
using Boolean = bool;
using Char = char32_t; // one code point

#if KV_16BIT
using Integer = std::int16_t;
#else
using Integer = std::int32_t;
#endif

namespace Profile {

inline constexpr bool Is16Bit = KV_16BIT != 0;

// Short strings hold at most 255 characters and file names at most 79 in the
// 16-bit profile; 0 means "no limit".
inline constexpr std::size_t ShortStringMax = Is16Bit ? 255 : 0;
inline constexpr std::size_t FileNameMax = Is16Bit ? 79 : 0;

// Base of the library's component messages (CM_ENTER is CMBase + 0x1A).
inline constexpr unsigned CMBase = Is16Bit ? 0x0F00u : 0xB000u;

// A system colour in TColor: -(index + 1) in the 16-bit profile,
// 0x80000000 + index in the 32-bit one.
constexpr std::int32_t SysColor(int index) {
  return Is16Bit ? -(index + 1) : static_cast<std::int32_t>(0x80000000u | unsigned(index));
}
// True when the TColor value names a system colour; SysColorIndex gives the index.
constexpr bool IsSysColor(std::int32_t c) {
  return Is16Bit ? (c < 0 && c >= -32)
                 : (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0x80000000u;
}
constexpr int SysColorIndex(std::int32_t c) {
  return Is16Bit ? -c - 1 : int(static_cast<std::uint32_t>(c) & 0xFFu);
}

// The masked edit's MaxLength is always written to form files in the 16-bit
// profile; the 32-bit one declares the default 0.
inline constexpr bool MaskMaxLengthHasDefault = !Is16Bit;

// The short date format of the library's defaults: two-digit years in the
// 16-bit profile (read back through the two-digit year window).
inline constexpr const char* DefaultShortDateFormat = Is16Bit ? "M/d/yy" : "M/d/yyyy";

} // namespace Profile
