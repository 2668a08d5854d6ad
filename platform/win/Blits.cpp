// Blits.cpp - copying pixels between contexts.
//
// The copy is clipped at both ends: to the destination's clip and to the
// source's pixels. Source and destination may be the same pixels and overlap.
//
// A block copied to another size is stretched by its nearest pixels: each
// destination pixel takes the source pixel under its centre. At a whole
// factor every source pixel becomes a square of that many pixels, so a glyph
// drawn twice its size stays as crisp as it was; at other factors the
// squares are of the two nearest whole sizes, spread evenly. No colour is
// mixed, so a transparent colour stays exactly that colour and is left out
// as at its own size.
#include "Gdi.h"

#include <optional>
#include <vector>

using namespace Gdi;

namespace {

// The source pixel under the centre of pixel I of a block of Length pixels
// stretched from one of SourceLength.
int Sample(int I, int Length, int SourceLength) {
  return int((2 * std::int64_t(I) + 1) * SourceLength / (2 * std::int64_t(Length)));
}

// For the pixels Block.Left..Block.Right of a destination block starting at
// Start, Length long, stretched from SourceLength source pixels starting at
// SourceStart: the source index of each, Block's ends drawn in to the pixels
// whose source lies in 0..Limit - 1.
std::vector<int> Samples(int& First, int& Last, int Start, int Length, int SourceStart,
                         int SourceLength, int Limit) {
  std::vector<int> at;
  at.reserve(std::size_t(std::max(0, Last - First)));
  for (int i = First; i < Last; ++i)
    at.push_back(SourceStart + Sample(i - Start, Length, SourceLength));
  // The samples grow with i: those outside the source are at the ends.
  std::size_t lo = 0, hi = at.size();
  while (lo < hi && at[lo] < 0)
    ++lo;
  while (hi > lo && at[hi - 1] >= Limit)
    --hi;
  First += int(lo);
  Last = First + int(hi - lo);
  return {at.begin() + std::ptrdiff_t(lo), at.begin() + std::ptrdiff_t(hi)};
}

// Copies the source block SrcWidth x SrcHeight at (SrcX, SrcY) to the block
// Width x Height at (X, Y); Transparent, when given, is a source pixel value
// left out.
bool Blit(HDC Dst, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY, int SrcWidth,
          int SrcHeight, std::optional<std::uint32_t> Transparent) {
  TDeviceContext* dst = FindDC(Dst);
  TDeviceContext* src = FindDC(Src);
  if (!dst || !src) return false;
  TRaster from;
  TPainter to(*dst);
  if (Width <= 0 || Height <= 0 || SrcWidth <= 0 || SrcHeight <= 0 || !to.CanDraw() ||
      !ResolveRaster(*src, from))
    return true;

  // The block in destination device coordinates, cut by both ends; a copy of
  // its pixels first, so that overlapping blocks of one bitmap come out right.
  const TPoint d = to.ToDevice(X, Y);
  const TPoint s{SrcX + from.Offset.X, SrcY + from.Offset.Y};
  TRect block = Intersection(TRect{d.X, d.Y, d.X + Width, d.Y + Height}, to.Raster().Clip);
  std::vector<std::uint32_t> rows;
  if (Width == SrcWidth && Height == SrcHeight) {
    TRect fromBlock{0, 0, from.Pixels.Width, from.Pixels.Height};
    OffsetRect(fromBlock, d.X - s.X, d.Y - s.Y);
    block = Intersection(block, fromBlock);
    if (block.IsEmpty()) return true;
    const int w = block.Width();
    rows.resize(std::size_t(w) * std::size_t(block.Height()));
    for (int y = block.Top; y < block.Bottom; ++y) {
      const std::uint32_t* in = from.Pixels.Bits +
                                std::ptrdiff_t(y - d.Y + s.Y) * from.Pixels.Width +
                                (block.Left - d.X + s.X);
      std::copy(in, in + w, rows.begin() + std::ptrdiff_t(y - block.Top) * w);
    }
  } else {
    if (block.IsEmpty()) return true;
    const std::vector<int> columns = Samples(block.Left, block.Right, d.X, Width, s.X, SrcWidth,
                                             from.Pixels.Width),
                           lines = Samples(block.Top, block.Bottom, d.Y, Height, s.Y, SrcHeight,
                                           from.Pixels.Height);
    if (block.IsEmpty()) return true;
    rows.reserve(columns.size() * lines.size());
    for (int line : lines) {
      const std::uint32_t* in = from.Pixels.Bits + std::ptrdiff_t(line) * from.Pixels.Width;
      for (int column : columns)
        rows.push_back(in[column]);
    }
  }

  const int w = block.Width();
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
  return Blit(Dst, X, Y, Width, Height, Src, SrcX, SrcY, Width, Height, std::nullopt);
}

bool StretchBlt(HDC Dst, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
                int SrcWidth, int SrcHeight, std::uint32_t Rop) {
  if (Rop != SRCCOPY) return false;
  return Blit(Dst, X, Y, Width, Height, Src, SrcX, SrcY, SrcWidth, SrcHeight, std::nullopt);
}

bool TransparentBlt(HDC Dst, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
                    int SrcWidth, int SrcHeight, COLORREF Transparent) {
  return Blit(Dst, X, Y, Width, Height, Src, SrcX, SrcY, SrcWidth, SrcHeight, PixelOf(Transparent));
}
