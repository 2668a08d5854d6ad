/*
 * Turns the text of a picture or of a package description into the bytes stored for that resource.
 * Both entry points first pass the text through Statements, which drops blank and comment lines
 * but keeps the original line numbers, so that a TSourceError can point at the faulty line. A
 * picture is checked in full before its header, palette and rows are written; package statements
 * are gathered into a TPackageInfo, checked as a whole and then encoded. Nothing is shared between
 * calls, and a fault throws before any bytes are returned.
 */
#include "Compile.h"

#include "PackageInfo.h"

#include <array>
#include <sstream>

namespace {

// The standard 16 colours in their usual order, as red, green, blue.
// clang-format off
constexpr std::array<std::array<std::uint8_t, 3>, 16> StandardColors = {{
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
}};
// clang-format on

void Put(std::vector<std::uint8_t>& Out, std::uint32_t V, int Bytes) {
  // Lowest byte first whatever the host's byte order: 40 in 4 bytes becomes 28 00 00 00.
  for (int i = 0; i < Bytes; ++i)
    Out.push_back(std::uint8_t(V >> (8 * i)));
}

// Gives -1 for anything but a hex digit. CompilePicture rejects such characters before it packs
// pixels, so the packing needs no check.
int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

// The source's lines that are neither blank nor comments, with their numbers.
std::vector<std::pair<int, std::string>> Statements(const std::string& Text) {
  std::vector<std::pair<int, std::string>> lines;
  std::istringstream in(Text);
  std::string line;
  // Skipped lines are counted too, so the numbers match what an editor shows.
  for (int n = 1; std::getline(in, line); ++n) {
    // With CRLF line ends the '\r' would otherwise stay on the row and count as a pixel.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    // '#' marks a comment only as the first non-blank character; later in a line it stays part of
    // the statement.
    if (first == std::string::npos || line[first] == '#') continue;
    const std::size_t last = line.find_last_not_of(" \t");
    lines.emplace_back(n, line.substr(first, last - first + 1));
  }
  return lines;
}

} // namespace

std::vector<std::uint8_t> CompilePicture(const std::string& Text) {
  const auto rows = Statements(Text);
  if (rows.empty()) throw TSourceError{1, "a picture needs at least one row"};
  // At least 1, since Statements returns no empty text.
  const std::size_t width = rows.front().second.size();
  for (const auto& [line, row] : rows) {
    if (row.size() != width)
      throw TSourceError{line, "row of " + std::to_string(row.size()) + " pixels, expected " +
                                   std::to_string(width)};
    for (char c : row)
      if (HexDigit(c) < 0)
        throw TSourceError{line, std::string("'") + c + "' is not a colour (0-9, A-F)"};
  }
  // For 10 pixels: 17 / 8 * 4 = 8 bytes, 5 of them pixels and 3 padding.
  const std::size_t stride = (width + 7) / 8 * 4; // 4 bits a pixel, rows padded to 4 bytes
  const std::size_t height = rows.size();
  std::vector<std::uint8_t> out;
  Put(out, 40, 4); // header size
  Put(out, std::uint32_t(width), 4);
  Put(out, std::uint32_t(height), 4); // positive: bottom row first
  Put(out, 1, 2);                     // planes
  Put(out, 4, 2);                     // bits a pixel
  Put(out, 0, 4);                     // uncompressed
  Put(out, std::uint32_t(stride * height), 4);
  Put(out, 0, 4); // pixels a metre, both ways: not given
  Put(out, 0, 4);
  Put(out, 0, 4); // colours used: all 16
  Put(out, 0, 4); // all important
  for (const auto& c : StandardColors) {
    out.push_back(c[2]); // blue, green, red, reserved
    out.push_back(c[1]);
    out.push_back(c[0]);
    out.push_back(0);
  }
  for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
    // The zeros matter twice: pixels are ORed in, and the padding is never written. The left pixel
    // takes the high half of its byte, so the row "1F3" becomes 1F 30 00 00.
    std::vector<std::uint8_t> bytes(stride, 0);
    for (std::size_t x = 0; x < width; ++x)
      bytes[x / 2] |= std::uint8_t(HexDigit(r->second[x]) << (x % 2 ? 0 : 4));
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

std::vector<std::uint8_t> CompilePackageInfo(const std::string& Text, int Profile) {
  TPackageInfo info;
  // The caller's profile is only a default; a profile statement replaces it, and the last one
  // wins.
  info.Profile = Profile;
  bool sawContains = false;
  for (const auto& [line, statement] : Statements(Text)) {
    std::istringstream words(statement);
    std::string keyword, word;
    words >> keyword;
    std::vector<std::string> args;
    while (words >> word)
      args.push_back(word);
    // Flags add up over repeated lines, so the clash between the two can only be judged after the
    // loop.
    if (keyword == "flags") {
      for (const std::string& f : args) {
        if (f == "design-only")
          info.Flags |= pfDesignOnly;
        else if (f == "run-only")
          info.Flags |= pfRunOnly;
        else
          throw TSourceError{line, "unknown flag '" + f + "'"};
      }
    } else if (keyword == "requires" || keyword == "contains") {
      for (const std::string& n : args)
        if (!IsPackageName(n)) throw TSourceError{line, "invalid name '" + n + "'"};
      // Repeated lines extend the same list, keeping the names in source order.
      auto& list = keyword == "requires" ? info.Requires : info.Contains;
      list.insert(list.end(), args.begin(), args.end());
      sawContains = sawContains || keyword == "contains";
    } else if (keyword == "profile") {
      if (args.size() != 1 || (args[0] != "16" && args[0] != "32"))
        throw TSourceError{line, "the profile is 16 or 32"};
      // The check above leaves only "16" or "32", so std::stoi cannot throw here.
      info.Profile = std::stoi(args[0]);
    } else {
      throw TSourceError{line, "unknown statement '" + keyword + "'"};
    }
  }
  if (!sawContains || info.Contains.empty())
    throw TSourceError{1, "a package contains at least its main unit"};
  if ((info.Flags & pfDesignOnly) && (info.Flags & pfRunOnly))
    throw TSourceError{1, "a package is not both design-only and run-only"};
  auto bytes = EncodePackageInfo(info);
  if (!bytes) throw TSourceError{1, "too many names"};
  return *bytes;
}
