// Compile.h - the resource sources that kvrc compiles instead of copying:
//
//   NAME.pix  a 16-colour picture, one row a line, top row first, one hex
//             digit a pixel naming a colour of the standard 16-colour
//             palette; '#' starts a comment line. It becomes a device-
//             independent bitmap of 4 bits a pixel: a 40-byte header, the
//             palette and the rows, bottom row first, each padded to 4 bytes.
//   NAME.pkg  package information, one statement a line:
//               flags design-only | run-only (none: both uses)
//               requires NAME...   (in load order)
//               contains NAME...   (the package's main unit first)
//               profile 16 | 32    (the build's when absent)
//             It becomes the layout of PackageInfo.h.
// Every other file is taken as it stands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fault in a source, with the line of the source where it is.
struct TSourceError {
  int Line;
  std::string Message;
};

std::vector<std::uint8_t> CompilePicture(const std::string& Text);
std::vector<std::uint8_t> CompilePackageInfo(const std::string& Text, int Profile);
