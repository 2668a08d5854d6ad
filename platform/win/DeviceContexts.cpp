// DeviceContexts.cpp - window and memory device contexts: what is selected,
// colours, clipping, the viewport origin, saved states, and the pixels a
// context draws on.
#include "Gdi.h"
#include "WindowManager.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Gdi {

namespace {

HDC AddContext(TDeviceContext&& DC) {
  DC.State.Font = GetStockObject(SYSTEM_FONT);
  DC.State.Brush = GetStockObject(WHITE_BRUSH);
  DC.State.Pen = GetStockObject(BLACK_PEN);
  return Contexts().Add(std::move(DC));
}

TRect BitmapBounds(HBITMAP Bitmap) {
  const TBitmapObject* bitmap = Find<TBitmapObject>(Bitmap);
  return bitmap ? TRect{0, 0, bitmap->Width, bitmap->Height} : TRect{};
}

// Device position of the logical origin: the client origin (none for bitmaps) plus the viewport's.
TPoint DeviceOffset(const TDeviceContext& DC) {
  const TPoint org = DC.State.ViewportOrg;
  return DC.Memory ? org : Point(DC.Target.Origin.X + org.X, DC.Target.Origin.Y + org.Y);
}

// Eight pixels at a time: one store where the processor has AVX2, two
// otherwise. The compiler does not widen a loop of single stores by itself
// at this optimisation level, so the fill says so.
using TEightPixels = std::uint32_t __attribute__((vector_size(32)));

// Rows rows of Width pixels from First, Stride pixels apart, each row one
// loop of stores: a row copied from a filled one would cost a call and a
// read a row. It is also built for AVX2 and chosen when the program starts.
__attribute__((target_clones("avx2", "default"))) void FillRows(std::uint32_t* First,
                                                                std::ptrdiff_t Stride,
                                                                std::size_t Width, int Rows,
                                                                std::uint32_t Pixel) {
  if (Width == 1) {
    // A vertical line, the most common narrow fill: one store a row.
    for (; Rows > 0; --Rows, First += Stride)
      *First = Pixel;
    return;
  }
  const TEightPixels eight = TEightPixels{} + Pixel;
  for (; Rows > 0; --Rows, First += Stride) {
    std::uint32_t* p = First;
    std::size_t left = Width;
    for (; left >= 8; left -= 8, p += 8)
      std::memcpy(p, &eight, sizeof eight);
    for (; left > 0; --left)
      *p++ = Pixel;
  }
}

} // namespace

const TFontObject& SelectedFont(TDeviceContext& DC) {
  if (const TFontObject* font = Find<TFontObject>(DC.State.Font)) return *font;
  return *Find<TFontObject>(GetStockObject(SYSTEM_FONT));
}

bool ResolveRaster(TDeviceContext& DC, TRaster& Raster) {
  const TDCState& s = DC.State;
  if (DC.Memory) {
    TBitmapObject* bitmap = Find<TBitmapObject>(s.Bitmap);
    if (!bitmap) return false;
    Raster.Pixels = Fonts::TPixels{bitmap->Pixels.data(), bitmap->Width, bitmap->Height};
  } else {
    // A window's surface may have been replaced since the context was made,
    // and its window may be gone, so it is looked up again after any such
    // change; the clip stays the context's own, and so does the top-level
    // window it was made for.
    TDeviceContext::TFoundSurface& found = DC.Found;
    if (found.At != WM().SurfaceChanges) {
      found.At = WM().SurfaceChanges;
      found.Surface = DC.Target.Surface;
      if (DC.Wnd != 0) {
        found.Owner = FindWindowRecord(DC.Wnd) ? FindWindowRecord(DC.Target.TopLevel) : nullptr;
        found.Surface = found.Owner ? found.Owner->Surface.get() : nullptr;
      }
    }
    Raster.Owner = found.Owner;
    TSurface* surface = found.Surface;
    if (!surface) return false;
    Raster.Pixels = Fonts::TPixels{surface->Pixels.data(), surface->Width, surface->Height};
  }
  Raster.Offset = DeviceOffset(DC);
  Raster.Clip =
      Intersection(s.Clip.Bounds(), TRect{0, 0, Raster.Pixels.Width, Raster.Pixels.Height});
  Raster.Region = &s.Clip;
  return !Raster.Clip.IsEmpty();
}

TPainter::~TPainter() {
  if (FRaster.Owner && !FTouched.IsEmpty()) SurfaceChanged(*FRaster.Owner, FTouched);
}

TRect TPainter::ToDevice(const TRect& R) const {
  return TRect{R.Left + FRaster.Offset.X, R.Top + FRaster.Offset.Y, R.Right + FRaster.Offset.X,
               R.Bottom + FRaster.Offset.Y};
}

void TPainter::Fill(const TRect& DeviceRect, std::uint32_t Pixel) {
  if (!FCanDraw) return;
  const std::ptrdiff_t stride = FRaster.Pixels.Width;
  std::uint32_t* const bits = FRaster.Pixels.Bits;
  FRaster.ForEachPart(DeviceRect, [&](const TRect& r) {
    FillRows(bits + r.Top * stride + r.Left, stride, std::size_t(r.Right - r.Left),
             r.Bottom - r.Top, Pixel);
    Touch(r);
  });
}

void TPainter::Plot(int X, int Y, std::uint32_t Pixel) {
  Fill(TRect{X, Y, X + 1, Y + 1}, Pixel);
}

void TPainter::InvertEveryOther(const TRect& DeviceRect, int Parity) {
  if (!FCanDraw) return;
  FRaster.ForEachPart(DeviceRect, [&](const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y) {
      const int first = r.Left + ((r.Left + y + Parity) & 1);
      if (first >= r.Right) continue;
      const int last = first + (r.Right - 1 - first) / 2 * 2;
      std::uint32_t* row = FRaster.Pixels.Bits + std::ptrdiff_t(y) * FRaster.Pixels.Width;
      for (int x = first; x <= last; x += 2)
        row[x] ^= 0xFFFFFF;
      Touch(TRect{first, y, last + 1, y + 1});
    }
  });
}

} // namespace Gdi

using namespace Gdi;

HDC GdiCreateDC(HWND Wnd, const TPaintTarget& Target) {
  TDeviceContext dc;
  dc.Wnd = Wnd;
  // The region is the context's own; the rectangles it was made from are not kept.
  dc.Target = TPaintTarget{Target.Surface, Target.TopLevel, Target.Origin, Target.Clip, {}};
  dc.State.Clip = TClipRegion(Target.Clip, Target.Excluded);
  return AddContext(std::move(dc));
}

HWND WindowFromDC(HDC DC) {
  const TDeviceContext* dc = FindDC(DC);
  return dc && !dc->Memory ? dc->Wnd : 0;
}

void GdiDeleteDC(HDC DC) {
  Contexts().Remove(DC);
}

HDC CreateCompatibleDC(HDC DC) {
  TDeviceContext dc;
  dc.Memory = true;
  dc.State.Bitmap = DefaultBitmap();
  dc.State.Clip = TClipRegion(BitmapBounds(dc.State.Bitmap));
  return AddContext(std::move(dc));
}

bool DeleteDC(HDC DC) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc || !dc->Memory) return false; // window contexts go back through ReleaseDC or EndPaint
  Contexts().Remove(DC);
  return true;
}

HGDIOBJ SelectObject(HDC DC, HGDIOBJ Object) {
  TDeviceContext* dc = FindDC(DC);
  TGdiObject* object = FindObject(Object);
  if (!dc || !object) return 0;
  TDCState& s = dc->State;
  HGDIOBJ old = 0;
  if (std::holds_alternative<TFontObject>(*object)) {
    old = std::exchange(s.Font, Object);
  } else if (std::holds_alternative<TBrushObject>(*object)) {
    old = std::exchange(s.Brush, Object);
  } else if (std::holds_alternative<TPenObject>(*object)) {
    old = std::exchange(s.Pen, Object);
  } else if (dc->Memory) {
    // A newly selected bitmap is wholly visible again: a clip set for the
    // bitmap before belongs to that bitmap, not to this one.
    old = std::exchange(s.Bitmap, Object);
    s.Clip = TClipRegion(BitmapBounds(Object));
  }
  return old;
}

COLORREF SetTextColor(HDC DC, COLORREF Color) {
  TDeviceContext* dc = FindDC(DC);
  return dc ? std::exchange(dc->State.TextColor, Color & 0xFFFFFF) : InvalidColor;
}

COLORREF SetBkColor(HDC DC, COLORREF Color) {
  TDeviceContext* dc = FindDC(DC);
  return dc ? std::exchange(dc->State.BkColor, Color & 0xFFFFFF) : InvalidColor;
}

int SetBkMode(HDC DC, int Mode) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc || (Mode != TRANSPARENT && Mode != OPAQUE)) return 0;
  return std::exchange(dc->State.BkMode, Mode);
}

namespace {

// Region kinds that the clipping calls return (values that callers compare).
enum : int { RegionError = 0, NullRegion = 1, SimpleRegion = 2, ComplexRegion = 3 };

int RegionKind(const TClipRegion& Clip) {
  return Clip.IsEmpty() ? NullRegion : Clip.Rects().size() == 1 ? SimpleRegion : ComplexRegion;
}

} // namespace

int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc) return RegionError;
  TDCState& s = dc->State;
  const TPoint offset = DeviceOffset(*dc);
  s.Clip.Intersect(TRect{Left + offset.X, Top + offset.Y, Right + offset.X, Bottom + offset.Y});
  return RegionKind(s.Clip);
}

bool GetClipBox(HDC DC, TRect& R) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc) return false;
  const TDCState& s = dc->State;
  const TPoint offset = DeviceOffset(*dc);
  const TRect& box = s.Clip.Bounds();
  R = box.IsEmpty() ? TRect{}
                    : TRect{box.Left - offset.X, box.Top - offset.Y, box.Right - offset.X,
                            box.Bottom - offset.Y};
  return true;
}

bool SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Old) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc) return false;
  if (Old) *Old = dc->State.ViewportOrg;
  dc->State.ViewportOrg = Point(X, Y);
  return true;
}

int SaveDC(HDC DC) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc) return 0;
  if (dc->SavedCount < dc->Saved.size())
    dc->Saved[dc->SavedCount] = dc->State;
  else
    dc->Saved.push_back(dc->State);
  return int(++dc->SavedCount);
}

// Saved > 0 names the level SaveDC returned; Saved < 0 counts back from the latest.
bool RestoreDC(HDC DC, int Saved) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc) return false;
  const int count = int(dc->SavedCount);
  const int level = Saved < 0 ? count + Saved + 1 : Saved;
  if (level < 1 || level > count) return false;
  dc->State = dc->Saved[std::size_t(level - 1)];
  dc->SavedCount = std::size_t(level - 1);
  return true;
}
