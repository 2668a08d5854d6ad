// Blits.cpp - copying pixels between contexts.
//
// The copy is clipped at both ends: to the destination's clip and to the
// source's pixels. Source and destination may be the same pixels and overlap.
#include "Gdi.h"

#include <optional>
#include <vector>

using namespace Gdi;

namespace {

// Copies the block; Transparent, when given, is a source pixel value left out.
bool Blit(HDC Dst, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
          std::optional<std::uint32_t> Transparent) {
  TDeviceContext* dst = FindDC(Dst);
  TDeviceContext* src = FindDC(Src);
  if (!dst || !src) return false;
  TRaster from;
  TPainter to(*dst);
  if (Width <= 0 || Height <= 0 || !to.CanDraw() || !ResolveRaster(*src, from)) return true;

  // The block in destination device coordinates, cut by both ends.
  const TPoint d = to.ToDevice(X, Y);
  const TPoint s{SrcX + from.Offset.X, SrcY + from.Offset.Y};
  const TRect sourcePixels{0, 0, from.Pixels.Width, from.Pixels.Height};
  TRect block = Intersection(TRect{d.X, d.Y, d.X + Width, d.Y + Height}, to.Raster().Clip);
  TRect fromBlock = sourcePixels;
  OffsetRect(fromBlock, d.X - s.X, d.Y - s.Y);
  block = Intersection(block, fromBlock);
  if (block.IsEmpty()) return true;

  // A copy first, so that overlapping blocks of one bitmap come out right.
  const int w = block.Width();
  std::vector<std::uint32_t> rows(std::size_t(w) * std::size_t(block.Height()));
  for (int y = block.Top; y < block.Bottom; ++y) {
    const std::uint32_t* in = from.Pixels.Bits + std::ptrdiff_t(y - d.Y + s.Y) * from.Pixels.Width +
                              (block.Left - d.X + s.X);
    std::copy(in, in + w, rows.begin() + std::ptrdiff_t(y - block.Top) * w);
  }
  const Fonts::TPixels& out = to.Raster().Pixels;
  to.Raster().ForEachPart(block, [&](const TRect& Part) {
    for (int y = Part.Top; y < Part.Bottom; ++y) {
      const std::uint32_t* in =
          rows.data() + std::ptrdiff_t(y - block.Top) * w + (Part.Left - block.Left);
      std::uint32_t* row = out.Bits + std::ptrdiff_t(y) * out.Width + Part.Left;
      for (int x = 0; x < Part.Width(); ++x)
        if (!Transparent || (in[x] & 0xFFFFFF) != *Transparent) row[x] = in[x];
    }
    to.Touch(Part);
  });
  return true;
}

} // namespace

bool BitBlt(HDC Dst, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
            std::uint32_t Rop) {
  if (Rop != SRCCOPY) return false;
  return Blit(Dst, X, Y, Width, Height, Src, SrcX, SrcY, std::nullopt);
}

bool TransparentBlt(HDC Dst, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
                    COLORREF Transparent) {
  return Blit(Dst, X, Y, Width, Height, Src, SrcX, SrcY, PixelOf(Transparent));
}
