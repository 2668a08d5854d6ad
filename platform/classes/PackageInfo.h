// PackageInfo.h - the package information resource (PACKAGEINFO): what a
// package declares about itself, and its byte layout.
//
// The layout, little-endian throughout:
//   4 bytes  "KVPI"
//   u16      layout version, 1
//   u16      profile the package was built for: 16 or 32
//   u32      flags (TPackageFlags)
//   u16      count of required packages, then each name
//   u16      count of contained units, then each name
// A name is a u8 length and that many bytes of ASCII. The resource compiler
// writes it from a package source and the loader reads it, both through this
// file, which uses nothing of the library so that the compiler can use it too.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum TPackageFlags : std::uint32_t {
  pfPackage = 0x1,    // the module is a package (a plain library has no package information)
  pfDesignOnly = 0x2, // loaded by a designer only
  pfRunOnly = 0x4,    // never loaded by a designer
};

struct TPackageInfo {
  int Profile = 32;
  std::uint32_t Flags = pfPackage;
  std::vector<std::string> Requires; // in the order they are loaded
  std::vector<std::string> Contains; // units, the package's own main unit first
};

// A name that a package or unit may have: letters, digits and '_', not
// starting with a digit, at most 63 characters (it becomes part of exported
// entry names).
bool IsPackageName(std::string_view Name);

// Fails (empty) only on a name that is not a package name.
std::optional<std::vector<std::uint8_t>> EncodePackageInfo(const TPackageInfo& Info);
// Empty when the bytes are not package information of this layout; Error
// then says why.
std::optional<TPackageInfo> DecodePackageInfo(std::span<const std::uint8_t> Data,
                                              std::string& Error);
