// Gdi.h - the drawing objects and device contexts behind the handles of
// WinApi.h, shared by the files of the drawing code. Internal to win/.
//
// Handles index tables (HandleTable.h); a context keeps the handles of what is
// selected into it and looks them up on each use, so deleting a selected
// object leaves the context on its stock default instead of a dangling one.
#pragma once

#include "ClipRegion.h"
#include "Fonts.h"
#include "HandleTable.h"
#include "PaintTarget.h"

#include <cstdint>
#include <variant>
#include <vector>

struct TWindowRecord;

namespace Gdi {

// 0x00BBGGRR (COLORREF) to 0x00RRGGBB (surface pixels) and back.
constexpr std::uint32_t PixelOf(COLORREF C) {
  return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}
constexpr COLORREF ColorOf(std::uint32_t Pixel) {
  return PixelOf(Pixel & 0xFFFFFF);
}

constexpr COLORREF InvalidColor = 0xFFFFFFFF;

// ---- objects -----------------------------------------------------------------------
struct TFontObject {
  TLogFont LogFont;
  Fonts::TFontFace* Face = nullptr;
};
struct TBrushObject {
  COLORREF Color = 0;
  bool Null = false;
};
struct TPenObject {
  int Style = PS_SOLID, Width = 1;
  COLORREF Color = 0;
};
struct TBitmapObject {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;
};
using TGdiObject = std::variant<TFontObject, TBrushObject, TPenObject, TBitmapObject>;

// Objects and contexts: 24-bit slot numbers, tags 1 and 2 above them (so a
// handle is never a small integer, nor an object's one a context's), 32-bit
// generations.
template <class T, std::uintptr_t Tag>
using TGdiTable = THandleTable<std::uintptr_t, T, 24, 32, Tag << 24>;
constexpr std::uintptr_t ObjectTag = 1, ContextTag = 2;

struct TObjectEntry {
  TGdiObject Object;
  bool Stock = false; // never deleted
};
using TObjectTable = TGdiTable<TObjectEntry, ObjectTag>;
// Inline, as is FindDC: nearly every drawing call looks up its objects.
inline TObjectTable& Objects() {
  static TObjectTable objects;
  return objects;
}
inline TGdiObject* FindObject(HGDIOBJ Object) {
  TObjectEntry* entry = Objects().Find(Object);
  return entry ? &entry->Object : nullptr;
}
template <class T> T* Find(HGDIOBJ Object) {
  TGdiObject* o = FindObject(Object);
  return o ? std::get_if<T>(o) : nullptr;
}
// The 1x1 bitmap that a memory context holds until another is selected.
HBITMAP DefaultBitmap();

// ---- contexts ----------------------------------------------------------------------
// What SaveDC keeps. Clip is in device (surface or bitmap) coordinates.
struct TDCState {
  HFONT Font = 0;
  HBRUSH Brush = 0;
  HPEN Pen = 0;
  HBITMAP Bitmap = 0; // memory contexts
  COLORREF TextColor = RGB(0, 0, 0), BkColor = RGB(255, 255, 255);
  int BkMode = OPAQUE;
  TClipRegion Clip;
  TPoint ViewportOrg;
  TPoint PenPos;
};

struct TDeviceContext {
  HWND Wnd = 0;
  TPaintTarget Target; // window contexts
  bool Memory = false;
  TDCState State;
  // What SaveDC kept: the first SavedCount of Saved. The storage of the
  // others waits for the next SaveDC, so that saving and restoring around the
  // painting of each control allocates nothing.
  std::vector<TDCState> Saved;
  std::size_t SavedCount = 0;
  // The surface a window context last found for its window (ResolveRaster),
  // and the window manager's SurfaceChanges then: it holds while that stays
  // the same, so a context finds its surface once, not at every drawing call.
  // A resized surface is the same one with new pixels, read at each call.
  struct TFoundSurface {
    std::uint64_t At = 0; // SurfaceChanges starts at 1: nothing found yet
    TWindowRecord* Owner = nullptr;
    TSurface* Surface = nullptr;
  } Found;
};

using TContextTable = TGdiTable<TDeviceContext, ContextTag>;
inline TContextTable& Contexts() {
  static TContextTable contexts;
  return contexts;
}
inline TDeviceContext* FindDC(HDC DC) {
  return Contexts().Find(DC);
}
// The font selected into DC, or the system font when that one was deleted.
const TFontObject& SelectedFont(TDeviceContext& DC);

// The pixels a context draws on, with the device offset of its logical origin.
struct TRaster {
  Fonts::TPixels Pixels;
  TRect Clip;                          // inside Pixels: the bounds of Region there
  const TClipRegion* Region = nullptr; // the context's, while the drawing lasts
  TPoint Offset;
  // The top-level window whose surface Pixels are (none for bitmaps), while
  // the drawing lasts: no window goes away inside a drawing call.
  TWindowRecord* Owner = nullptr;

  bool Visible(int X, int Y) const {
    return PtInRect(Clip, TPoint{X, Y}) && Region->Contains(X, Y);
  }
  // Calls F with each part of R (device) that may be drawn on.
  template <class F> void ForEachPart(const TRect& R, F f) const {
    const TRect inside = Intersection(R, Clip);
    if (!inside.IsEmpty()) Region->ForEachPart(inside, f);
  }
};
// False when DC has nothing to draw on (the screen, a memory context without
// pixels, a window that is gone).
bool ResolveRaster(TDeviceContext& DC, TRaster& Raster);

// The drawing of one call: device-space primitives clipped to the context's
// clip, and the touched part reported to the window manager at the end.
class TPainter {
public:
  explicit TPainter(TDeviceContext& DC) : FCanDraw(ResolveRaster(DC, FRaster)) {}
  ~TPainter();
  TPainter(const TPainter&) = delete;
  TPainter& operator=(const TPainter&) = delete;

  bool CanDraw() const { return FCanDraw; }
  const TRaster& Raster() const { return FRaster; }
  TPoint ToDevice(int X, int Y) const { return {X + FRaster.Offset.X, Y + FRaster.Offset.Y}; }
  TRect ToDevice(const TRect& R) const;

  void Fill(const TRect& DeviceRect, std::uint32_t Pixel);
  void Plot(int X, int Y, std::uint32_t Pixel);
  // Inverts the pixels of DeviceRect whose X + Y has the parity of Parity.
  void InvertEveryOther(const TRect& DeviceRect, int Parity);
  // Marks a part as changed that was drawn directly on Raster().Pixels.
  void Touch(const TRect& DeviceRect) {
    FTouched = Union(FTouched, Intersection(DeviceRect, FRaster.Clip));
  }

private:
  TRaster FRaster;
  bool FCanDraw;
  TRect FTouched;
};

} // namespace Gdi
