// GraphicsObjects.cpp - TFont, TBrush, TPen and their handles.
#include "GraphicsObjects.h"

#include "SysUtils.h"

#include <cstdlib>

namespace {

// What a form file may give a font's height: the window manager's limit.
const TTypeInfo* FontHeightTypeInfo() {
  static const TTypeInfo* Info = MakeIntegerTypeInfo("Integer", -MaxFontHeight, MaxFontHeight);
  return Info;
}

} // namespace

// ---- TGraphicsObject -------------------------------------------------------

const TClassInfo& TGraphicsObject::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TGraphicsObject>("TGraphicsObject").Build();
  return Info;
}

TGraphicsObject::~TGraphicsObject() {
  if (FHandle) TResourceCache::Instance().Release(FHandle);
}

// The new handle is taken before the old one is given back, so that settings
// changed back find their handle still there.
HGDIOBJ TGraphicsObject::GetObjectHandle() {
  if (FHandle && !FStale) return FHandle;
  TResourceCache& cache = TResourceCache::Instance();
  const HGDIOBJ old = FHandle;
  FHandle = cache.Acquire(ResourceKey(), [this] { return CreateObjectHandle(); });
  FStale = false;
  if (old) cache.Release(old);
  return FHandle;
}

void TGraphicsObject::Changed(bool HandleChanged) {
  if (HandleChanged) FStale = true;
  FOnChange(this);
}

// ---- TFont -----------------------------------------------------------------

const TClassInfo& TFont::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TFont>("TFont")
                                     .Publish("Color", &TFont::GetColor, &TFont::SetColor)
                                     .Publish("Height", &TFont::GetHeight, &TFont::SetHeight)
                                     .WithType(FontHeightTypeInfo())
                                     .Publish("Name", &TFont::GetName, &TFont::SetName)
                                     .Publish("Style", &TFont::GetStyle, &TFont::SetStyle)
                                     .Build();
  return Info;
}

void TFont::Assign(TPersistent* Source) {
  if (auto* font = dynamic_cast<TFont*>(Source)) return AssignFont(*font);
  inherited::Assign(Source);
}

void TFont::AssignFont(const TFont& Source) {
  if (&Source == this) return;
  const bool handleChanged =
      FHeight != Source.FHeight || FName != Source.FName || FStyle != Source.FStyle;
  if (!handleChanged && FColor == Source.FColor) return;
  FColor = Source.FColor;
  FHeight = Source.FHeight;
  FName = Source.FName;
  FStyle = Source.FStyle;
  Changed(handleChanged);
}

// The colour is the context's text colour: the font's handle stays.
void TFont::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Changed(false);
}

// A taller font's glyphs would take gigabytes: refused, never cut.
void TFont::SetHeight(Integer Value) {
  if (FHeight == Value) return;
  if (Value < -MaxFontHeight || Value > MaxFontHeight)
    throw EInvalidOperation(Format(
        "Font height %s is out of range (%s..%s)",
        {std::to_string(Value), std::to_string(-MaxFontHeight), std::to_string(MaxFontHeight)}));
  FHeight = Value;
  Changed();
}

void TFont::SetName(const std::string& Value) {
  if (FName == Value) return;
  FName = Value;
  Changed();
}

Integer TFont::GetSize() const {
  return Integer(-MulDiv(FHeight, 72, ScreenPixelsPerInch()));
}

void TFont::SetSize(Integer Value) {
  // Beyond the tallest font's size the height could not even be computed.
  const int maxSize = MulDiv(MaxFontHeight, 72, ScreenPixelsPerInch());
  if (Value < -maxSize || Value > maxSize)
    throw EInvalidOperation(
        Format("Font size %s is out of range (%s..%s)",
               {std::to_string(Value), std::to_string(-maxSize), std::to_string(maxSize)}));
  SetHeight(Integer(-MulDiv(Value, ScreenPixelsPerInch(), 72)));
}

void TFont::SetStyle(TFontStyles Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Changed();
}

// The colour is the context's text colour, not part of the font object.
TResourceKey TFont::ResourceKey() const {
  return TResourceKey{1,
                      {std::uint32_t(FHeight), FStyle.Contains(fsBold), FStyle.Contains(fsItalic),
                       std::uint32_t(FStyle.Contains(fsUnderline)) |
                           std::uint32_t(FStyle.Contains(fsStrikeOut)) << 1},
                      FName};
}

HGDIOBJ TFont::CreateObjectHandle() const {
  TLogFont lf;
  lf.Height = FHeight;
  lf.Weight = FStyle.Contains(fsBold) ? 700 : 400;
  lf.Italic = FStyle.Contains(fsItalic);
  lf.Underline = FStyle.Contains(fsUnderline);
  lf.StrikeOut = FStyle.Contains(fsStrikeOut);
  lf.FaceName = FName;
  return CreateFontIndirect(lf);
}

// ---- TBrush ----------------------------------------------------------------

const TClassInfo& TBrush::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TBrush>("TBrush")
          .Publish("Color", &TBrush::GetColor, &TBrush::SetColor, clWhite)
          .Publish("Style", &TBrush::GetStyle, &TBrush::SetStyle, bsSolid)
          .Build();
  return Info;
}

void TBrush::Assign(TPersistent* Source) {
  auto* brush = dynamic_cast<TBrush*>(Source);
  if (!brush) return inherited::Assign(Source);
  if (FColor == brush->FColor && FStyle == brush->FStyle) return;
  const bool colorChanged = FColor != brush->FColor;
  FColor = brush->FColor;
  FStyle = brush->FStyle;
  Changed(colorChanged);
}

// Every clear brush is the one stock brush, whatever its colour. The handle
// of its colour is kept meanwhile: a paint that clears its brush and makes it
// solid again, as most controls' paints do, finds that handle at once.
HBRUSH TBrush::GetHandle() {
  return FStyle == bsClear ? HBRUSH(GetStockObject(NULL_BRUSH)) : GetObjectHandle();
}

void TBrush::SetColor(TColor Value) {
  if (FColor == Value && FStyle == bsSolid) return;
  // Giving a clear brush a colour makes it solid: a colour asked for is one
  // to be seen.
  const bool colorChanged = FColor != Value;
  FColor = Value;
  FStyle = bsSolid;
  Changed(colorChanged);
}

// The style is not the handle's: a clear brush has none of its own.
void TBrush::SetStyle(TBrushStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Changed(false);
}

TResourceKey TBrush::ResourceKey() const {
  return TResourceKey{2, {ColorToRGB(FColor)}, {}};
}

HGDIOBJ TBrush::CreateObjectHandle() const {
  return CreateSolidBrush(ColorToRGB(FColor));
}

// ---- TPen ------------------------------------------------------------------

const TClassInfo& TPen::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TPen>("TPen")
                                     .Publish("Color", &TPen::GetColor, &TPen::SetColor, clBlack)
                                     .Publish("Style", &TPen::GetStyle, &TPen::SetStyle, psSolid)
                                     .Publish("Width", &TPen::GetWidth, &TPen::SetWidth, Integer(1))
                                     .Build();
  return Info;
}

void TPen::Assign(TPersistent* Source) {
  auto* pen = dynamic_cast<TPen*>(Source);
  if (!pen) return inherited::Assign(Source);
  if (FColor == pen->FColor && FWidth == pen->FWidth && FStyle == pen->FStyle) return;
  FColor = pen->FColor;
  FWidth = pen->FWidth;
  FStyle = pen->FStyle;
  Changed();
}

void TPen::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Changed();
}

void TPen::SetWidth(Integer Value) {
  if (Value < 1) Value = 1;
  if (FWidth == Value) return;
  FWidth = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Changed();
}

TResourceKey TPen::ResourceKey() const {
  return TResourceKey{3, {std::uint32_t(FStyle), std::uint32_t(FWidth), ColorToRGB(FColor)}, {}};
}

HGDIOBJ TPen::CreateObjectHandle() const {
  static constexpr int Styles[] = {PS_SOLID, PS_DOT, PS_NULL};
  return CreatePen(Styles[FStyle], FWidth, ColorToRGB(FColor));
}
