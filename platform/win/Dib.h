// Dib.h - the Windows device-independent bitmap (.bmp) format: whole files
// (BITMAPFILEHEADER first) and the bare BITMAPINFOHEADER + palette + bits
// block that bitmap resources hold. Uncompressed, 1, 4, 8 and 24 bits a pixel.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// A decoded image. Pixels are 0x00RRGGBB, top row first, Width * Height of
// them, whatever the depth of the file: the same form as memory bitmaps and
// surfaces, so an image is blitted without conversion. Palette (0x00RRGGBB)
// is the file's colour table, empty for 24 bits.
struct TDibImage {
  int Width = 0, Height = 0;
  int BitCount = 24;
  std::vector<std::uint32_t> Pixels;
  std::vector<std::uint32_t> Palette;
};

// The 16 standard colours in their usual order (black, maroon, green, olive,
// navy, purple, teal, silver, grey, red, lime, yellow, blue, fuchsia, aqua,
// white), 0x00RRGGBB.
extern const std::array<std::uint32_t, 16> StandardPalette16;

// Reads a file or a bare resource block; raises EReadError "Bitmap image is
// not valid" for anything malformed, cut short or of another kind.
TDibImage ReadDib(std::span<const std::uint8_t> Data);

// Writes Image uncompressed at BitCount 1, 4, 8 or 24. The colour table of
// 4 bits is the standard one when the image's colours are all in it; other
// depths use the image's palette when it holds every colour, else the
// image's own colours. Raises EWriteError when the image has more colours
// than BitCount can hold, or BitCount is none of those.
std::vector<std::uint8_t> WriteDib(const TDibImage& Image, int BitCount, bool WithFileHeader);
