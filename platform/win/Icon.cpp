// Icon.cpp - reading icons: the image's colours through the bitmap reader,
// then its mask.
#include "Icon.h"

#include "Dib.h"
#include "SysUtils.h"

#include <vector>

namespace {

// Turns the bytes of an icon into one surface with alpha. It picks the directory entry of largest
// area, hands a copy of that image with its height halved to ReadDib for the colours, then finds
// the mask behind the colour bits and merges the two. Header numbers go through Read, which checks
// bounds, and a failed check ends in Invalid with its one message.
constexpr std::size_t DirectorySize = 6, EntrySize = 16, InfoHeaderSize = 40;

[[noreturn]] void Invalid() {
  throw EReadError("Icon image is not valid");
}

// Little-endian: the bytes 2C 01 give 0x012C = 300. Comparing Bytes with what is left after At
// avoids a sum that could wrap round.
std::uint32_t Read(std::span<const std::uint8_t> Data, std::size_t At, int Bytes) {
  if (At > Data.size() || std::size_t(Bytes) > Data.size() - At) Invalid();
  std::uint32_t v = 0;
  for (int i = Bytes - 1; i >= 0; --i)
    v = (v << 8) | Data[At + std::size_t(i)];
  return v;
}

} // namespace

TSurface ReadIcon(std::span<const std::uint8_t> Data) {
  if (Read(Data, 0, 2) != 0 || Read(Data, 2, 2) != 1) Invalid();
  const std::uint32_t count = Read(Data, 4, 2);
  if (count == 0) Invalid();
  // The largest image: the sharpest where the system scales it down.
  std::size_t best = 0;
  std::uint32_t bestArea = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = DirectorySize + i * EntrySize;
    const std::uint32_t w = Read(Data, entry, 1), h = Read(Data, entry + 1, 1);
    // A stored 0 stands for 256, which a byte cannot hold. On equal areas the earlier entry stays.
    const std::uint32_t area = (w ? w : 256) * (h ? h : 256);
    if (area > bestArea) {
      bestArea = area;
      best = entry;
    }
  }
  const std::uint32_t size = Read(Data, best + 8, 4), offset = Read(Data, best + 12, 4);
  if (offset > Data.size() || size > Data.size() - offset || size < InfoHeaderSize) Invalid();
  std::vector<std::uint8_t> image(Data.begin() + offset, Data.begin() + offset + size);
  const std::int32_t width = std::int32_t(Read(image, 4, 4));
  const std::int32_t doubled = std::int32_t(Read(image, 8, 4));
  if (width <= 0 || doubled <= 0 || doubled % 2 != 0) Invalid();
  const int height = doubled / 2;
  // The colour bits are a bitmap of half the stored height.
  image[8] = std::uint8_t(height);
  image[9] = std::uint8_t(height >> 8);
  image[10] = std::uint8_t(height >> 16);
  image[11] = 0;
  TDibImage colours;
  try {
    colours = ReadDib(image);
  } catch (const EReadError&) {
    Invalid();
  }
  // The mask follows the colour bits: one bit a pixel, rows bottom up, set
  // where the pixel is transparent.
  const std::uint32_t headerSize = Read(image, 0, 4);
  const int bitCount = int(Read(image, 14, 2));
  std::size_t paletteSize = 0;
  if (bitCount <= 8) {
    // A count of 0 means the full palette: 4 bits give 16 entries of 4 bytes, 64 in all.
    const std::uint32_t used = Read(image, 32, 4);
    paletteSize = std::size_t(used ? used : 1u << bitCount) * 4;
  }
  const std::size_t colourStride = (std::size_t(width) * std::size_t(bitCount) + 31) / 32 * 4;
  // For 32 x 32 pixels at 4 bits with a full palette: 40 + 64 + 16 * 32 = 616.
  const std::size_t maskAt = headerSize + paletteSize + colourStride * std::size_t(height);
  const std::size_t maskStride = (std::size_t(width) + 31) / 32 * 4;
  if (maskAt > image.size() || maskStride * std::size_t(height) > image.size() - maskAt) Invalid();
  TSurface icon;
  icon.Resize(width, height);
  for (int y = 0; y < height; ++y) {
    const std::size_t row = maskAt + std::size_t(height - 1 - y) * maskStride;
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel is the highest bit of its byte: x = 10 is bit 5 of byte 1.
      const bool clear = (image[row + std::size_t(x / 8)] >> (7 - x % 8)) & 1;
      const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
      icon.Pixels[at] = clear ? 0 : 0xFF000000u | colours.Pixels[at];
    }
  }
  return icon;
}
