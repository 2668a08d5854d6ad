// GdiObjects.cpp - fonts, brushes, pens and memory bitmaps, and the stock objects.
#include "Gdi.h"

#include <array>

namespace Gdi {

namespace {

// Stock marks an entry that DeleteObject must leave in the table.
HGDIOBJ Add(TGdiObject Object, bool Stock = false) {
  return Objects().Add(TObjectEntry{std::move(Object), Stock});
}

// The object holds only a pointer to the face, so the face that FaceFor returns has to outlive it.
TFontObject MakeFont(const TLogFont& Font) {
  TFontObject font;
  font.LogFont = Font;
  font.Face = &Fonts::FaceFor(Font);
  return font;
}

// Both sizes must not be negative, as the casts would turn them into huge counts; CreateBitmap
// checks this first.
TBitmapObject MakeBitmap(int Width, int Height) {
  TBitmapObject bitmap;
  bitmap.Width = Width;
  bitmap.Height = Height;
  bitmap.Pixels.assign(std::size_t(Width) * std::size_t(Height), 0);
  return bitmap;
}

// The system font, which captions and stock text use, is a bold sans of cell
// height 16.
TLogFont SystemLogFont() {
  TLogFont font;
  font.Height = 16;
  font.Weight = 700;
  font.FaceName = "System";
  return font;
}

} // namespace

// Made on the first call and shared by all later ones; being stock, it survives DeleteObject.
HBITMAP DefaultBitmap() {
  static const HBITMAP bitmap = Add(MakeBitmap(1, 1), true);
  return bitmap;
}

} // namespace Gdi

using namespace Gdi;

HFONT CreateFontIndirect(const TLogFont& Font) {
  return Add(MakeFont(Font));
}

HBRUSH CreateSolidBrush(COLORREF Color) {
  // Only the low 24 bits are kept: 0x02123456 becomes 0x123456.
  return Add(TBrushObject{Color & 0xFFFFFF, false});
}

HPEN CreatePen(int Style, int Width, COLORREF Color) {
  // A width of 0 or less becomes a pen one pixel wide.
  return Add(TPenObject{Style, Width < 1 ? 1 : Width, Color & 0xFFFFFF});
}

HGDIOBJ GetStockObject(int Object) {
  // The array below ends at SYSTEM_FONT, so each other index used here must be smaller.
  static_assert(WHITE_BRUSH < SYSTEM_FONT && BLACK_BRUSH < SYSTEM_FONT &&
                NULL_BRUSH < SYSTEM_FONT && BLACK_PEN < SYSTEM_FONT);
  static std::array<HGDIOBJ, SYSTEM_FONT + 1> stock{};
  if (Object < 0 || Object > SYSTEM_FONT) return 0;
  // A reference into the cache: assigning it in the switch stores the handle for later calls, and
  // 0 means not made yet.
  HGDIOBJ& handle = stock[std::size_t(Object)];
  if (handle) return handle;
  switch (Object) {
  case WHITE_BRUSH:
    handle = Add(TBrushObject{RGB(255, 255, 255), false}, true);
    break;
  case BLACK_BRUSH:
    handle = Add(TBrushObject{RGB(0, 0, 0), false}, true);
    break;
  case NULL_BRUSH:
    handle = Add(TBrushObject{0, true}, true);
    break;
  case BLACK_PEN:
    handle = Add(TPenObject{PS_SOLID, 1, RGB(0, 0, 0)}, true);
    break;
  case SYSTEM_FONT:
    handle = Add(MakeFont(SystemLogFont()), true);
    break;
  default:
    return 0;
  }
  return handle;
}

// A stock object reports success but stays, since GetStockObject keeps handing out its cached
// handle.
bool DeleteObject(HGDIOBJ Object) {
  const TObjectEntry* entry = Objects().Find(Object);
  if (!entry) return false;
  if (!entry->Stock) Objects().Remove(Object);
  return true;
}

// Pixels start black, so that a new bitmap never shows stale memory.
HBITMAP CreateBitmap(int Width, int Height) {
  if (Width <= 0 || Height <= 0) return 0;
  return Add(MakeBitmap(Width, Height));
}

// Size is left untouched when the handle is not a bitmap.
bool GetBitmapSize(HBITMAP Bitmap, TSize& Size) {
  const TBitmapObject* bitmap = Find<TBitmapObject>(Bitmap);
  if (!bitmap) return false;
  Size = TSize{bitmap->Width, bitmap->Height};
  return true;
}

// The pointer leads into the bitmap's own storage, so it must not be used after DeleteObject.
std::uint32_t* GetBitmapBits(HBITMAP Bitmap) {
  TBitmapObject* bitmap = Find<TBitmapObject>(Bitmap);
  return bitmap ? bitmap->Pixels.data() : nullptr;
}
