// Xwd.cpp - the XWD format: a header of big-endian 32-bit fields, the window
// name, the colour table (12 bytes an entry), then the rows of pixels, each
// bytes_per_line long, in the byte order that the header gives.
#include "Xwd.h"

#include <bit>
#include <cstdint>

namespace {

// Each name is the index of a 32-bit word in the header, so the order must follow the format.
// NColors is word 19; the five words after it are not used, but they count towards the 25 words,
// or 100 bytes, that a header must have.
enum : std::size_t {
  HeaderSize,
  FileVersion,
  PixmapFormat,
  PixmapDepth,
  PixmapWidth,
  PixmapHeight,
  XOffset,
  ByteOrder,
  BitmapUnit,
  BitmapBitOrder,
  BitmapPad,
  BitsPerPixel,
  BytesPerLine,
  VisualClass,
  RedMask,
  GreenMask,
  BlueMask,
  BitsPerRgb,
  ColormapEntries,
  NColors,
  FieldCount = 25
};
enum { ZPixmap = 2, TrueColor = 4, DirectColor = 5, MSBFirst = 1 };
constexpr std::size_t ColorSize = 12;

std::uint32_t Big32(const std::string& D, std::size_t At) {
  // Goes through unsigned char, because a plain char of 0x80 or more may be negative and would
  // fill the upper bits with ones.
  auto B = [&](std::size_t I) { return std::uint32_t(static_cast<unsigned char>(D[At + I])); };
  return B(0) << 24 | B(1) << 16 | B(2) << 8 | B(3);
}

// One channel of a pixel, scaled to 8 bits.
std::uint32_t Channel(std::uint32_t Pixel, std::uint32_t Mask) {
  // A zero mask has 32 trailing zeros, and shifting a 32-bit value that far is undefined.
  if (!Mask) return 0;
  int Shift = std::countr_zero(Mask);
  int Bits = std::popcount(Mask);
  std::uint32_t V = (Pixel & Mask) >> Shift;
  // A 5-bit channel with mask 0xF800 and value 16 gives 16 * 255 / 31 = 131, and its maximum 31
  // gives 255. A 10-bit 1023 is shifted right by 2, also to 255.
  return Bits >= 8 ? V >> (Bits - 8) : V * 255 / ((1u << Bits) - 1);
}

} // namespace

bool ReadXwd(const std::string& Data, TSurface& Image, std::string& Error) {
  if (Data.size() < FieldCount * 4) {
    Error = "shorter than an XWD header";
    return false;
  }
  std::uint32_t H[FieldCount];
  for (std::size_t I = 0; I < FieldCount; ++I)
    H[I] = Big32(Data, I * 4);
  // The header size in the file includes the window name, so it may exceed 100 bytes; the colour
  // table starts where it ends.
  if (H[FileVersion] != 7 || H[HeaderSize] < FieldCount * 4) {
    Error = "not an XWD file of version 7";
    return false;
  }
  if (H[PixmapFormat] != ZPixmap ||
      (H[VisualClass] != TrueColor && H[VisualClass] != DirectColor) ||
      (H[BitsPerPixel] != 24 && H[BitsPerPixel] != 32)) {
    Error = "format " + std::to_string(H[PixmapFormat]) + ", visual class " +
            std::to_string(H[VisualClass]) + ", " + std::to_string(H[BitsPerPixel]) +
            " bits a pixel: only 24 or 32-bit colour ZPixmaps are read";
    return false;
  }
  std::size_t Width = H[PixmapWidth], Height = H[PixmapHeight], Line = H[BytesPerLine];
  std::size_t Bytes = H[BitsPerPixel] / 8;
  std::size_t Colors = std::size_t(H[HeaderSize]) + std::size_t(H[NColors]) * ColorSize;
  // A row may be longer than its pixels because of padding, but not shorter. The check comes
  // before Resize, so a refused dump leaves Image unchanged.
  if (Line < Width * Bytes || Data.size() < Colors + Line * Height) {
    Error = "the pixels do not fit the file";
    return false;
  }
  // A direct-colour pixel indexes the colour table once for each channel.
  auto Lookup = [&](std::uint32_t Index, std::size_t Offset) {
    // With a header of 107 bytes, entry 2 and offset 6 give byte 107 + 24 + 6 = 137. Offsets 4, 6
    // and 8 are the entry's red, green and blue, after its 4-byte pixel value.
    std::size_t At = std::size_t(H[HeaderSize]) + Index * ColorSize + Offset;
    return std::uint32_t(static_cast<unsigned char>(Data[At])); // the high byte of 16 bits
  };
  auto Mapped = [&](std::uint32_t Pixel, std::uint32_t Mask, std::size_t Offset) {
    if (!Mask) return std::uint32_t(0);
    std::uint32_t Index = (Pixel & Mask) >> std::countr_zero(Mask);
    // True-colour pixels carry the channel values themselves. A direct-colour index beyond the
    // table is scaled the same way, so Lookup stays within the entries.
    if (H[VisualClass] != DirectColor || Index >= H[NColors]) return Channel(Pixel, Mask);
    return Lookup(Index, Offset);
  };

  Image.Resize(int(Width), int(Height));
  bool Msb = H[ByteOrder] == MSBFirst;
  for (std::size_t Y = 0; Y < Height; ++Y) {
    const char* Row = Data.data() + Colors + Y * Line;
    for (std::size_t X = 0; X < Width; ++X) {
      std::uint32_t Pixel = 0;
      for (std::size_t B = 0; B < Bytes; ++B) {
        std::uint32_t Byte = static_cast<unsigned char>(Row[X * Bytes + B]);
        // The bytes 11 22 33 make 0x112233 with the most significant byte first, and 0x332211
        // otherwise.
        Pixel |= Msb ? Byte << (8 * (Bytes - 1 - B)) : Byte << (8 * B);
      }
      std::uint32_t R = Mapped(Pixel, H[RedMask], 4), G = Mapped(Pixel, H[GreenMask], 6),
                    Bl = Mapped(Pixel, H[BlueMask], 8);
      Image.Pixels[Y * Width + X] = R << 16 | G << 8 | Bl;
    }
  }
  return true;
}
