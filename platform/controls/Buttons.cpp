// Buttons.cpp - the speed button.
#include "Buttons.h"

#include <algorithm>

namespace {
constexpr int GlyphSpacing = 4; // between the glyph and the caption
} // namespace

const TClassInfo& TSpeedButton::StaticClass() {
  using C = TSpeedButton;
  static const TClassInfo Info =
      TClassBuilder<C>("TSpeedButton")
          .PublishAll({"Caption", "Enabled", "Font"})
          .Publish("Glyph", &C::GetGlyph, &C::SetGlyph)
          .Publish("NumGlyphs", &C::GetNumGlyphs, &C::SetNumGlyphs, Integer(1))
          .PublishAll({"ParentFont", "ParentShowHint", "ShowHint", "Visible", "OnClick",
                       "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Build();
  return Info;
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(new TBitmap) {
  FWidth = 25;
  FHeight = 25;
  FParentColor = true;
  ControlStyle = {csCaptureMouse, csDoubleClicks, csOpaque}; // it clicks itself, in MouseUp
  FGlyph->SetOnChange(TNotifyEvent(this, &TSpeedButton::GlyphChanged));
}

TSpeedButton::~TSpeedButton() {
  delete FGlyph;
}

void TSpeedButton::SetGlyph(TBitmap* Value) {
  FGlyph->Assign(Value);
}

void TSpeedButton::GlyphChanged(TObject*) {
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(Integer Value) {
  if (Value < 1 || Value > 4 || Value == FNumGlyphs) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TSpeedButton::CMTextChanged(TMessage&) {
  Invalidate();
}

void TSpeedButton::SetPressed(bool Value) {
  if (FPressed == Value) return;
  FPressed = Value;
  Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && FEnabled) {
    FTracking = true;
    SetPressed(true);
  }
  inherited::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  if (FTracking) SetPressed(PtInRect(GetClientRect(), Point(X, Y)));
  inherited::MouseMove(Shift, X, Y);
}

// Up first, then the click: an action that opens a dialog shows the button released.
void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || !FTracking) return;
  FTracking = false;
  SetPressed(false);
  if (PtInRect(GetClientRect(), Point(X, Y))) Click();
}

void TSpeedButton::DrawGlyph(int X, int Y, TImage Image) {
  const int w = FGlyph->GetWidth() / FNumGlyphs;
  TransparentBlt(FCanvas->GetHandle(), X, Y, w, FGlyph->GetHeight(),
                 FGlyph->GetCanvas()->GetHandle(), w * int(Image), 0,
                 ColorToRGB(FGlyph->GetTransparentColor()));
}

// A disabled glyph shows only the up image's shape, embossed so that it reads
// as unavailable on any face colour: a highlight copy one pixel down and right
// under a shadow one.
void TSpeedButton::DrawEmbossed(int X, int Y) {
  const int w = FGlyph->GetWidth() / FNumGlyphs, h = FGlyph->GetHeight();
  const TColor transparent = FGlyph->GetTransparentColor();
  for (auto [dx, colour] : {std::pair{1, clBtnHighlight}, std::pair{0, clBtnShadow}})
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (ColorToRGB(FGlyph->GetPixel(x, y)) != ColorToRGB(transparent))
          FCanvas->SetPixel(X + x + dx, Y + y + dx, colour);
}

void TSpeedButton::Paint() {
  TRect r = GetClientRect();
  TBrush* brush = FCanvas->GetBrush();
  brush->SetColor(clBtnFace);
  FCanvas->FillRect(r);
  if (FPressed) {
    Frame3D(FCanvas, r, cl3DDkShadow, clBtnHighlight, 1);
    Frame3D(FCanvas, r, clBtnShadow, cl3DLight, 1);
  } else {
    Frame3D(FCanvas, r, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(FCanvas, r, cl3DLight, clBtnShadow, 1);
  }
  const int offset = FPressed ? 1 : 0;
  const bool enabled = IsEnabledInParents();
  const TShownCaption caption(GetText());

  FCanvas->SetFont(FFont);
  const int glyphW = FGlyph->Empty() ? 0 : FGlyph->GetWidth() / FNumGlyphs;
  const int glyphH = FGlyph->Empty() ? 0 : FGlyph->GetHeight();
  const int textW = caption.Text.empty() ? 0 : CaptionWidth(FCanvas, caption);
  const int textH = caption.Text.empty() ? 0 : FCanvas->TextMetrics().tmHeight;
  const int total = glyphW + textW + (glyphW && textW ? GlyphSpacing : 0);
  int x = (FWidth - total) / 2 + offset;

  if (glyphW) {
    const int y = (FHeight - glyphH) / 2 + offset;
    if (!enabled && FNumGlyphs < 2)
      DrawEmbossed(x, y);
    else
      DrawGlyph(x, y,
                !enabled                      ? TImage::Disabled
                : FPressed && FNumGlyphs >= 3 ? TImage::Down
                                              : TImage::Up);
    x += glyphW + GlyphSpacing;
  }
  if (textW) {
    brush->SetStyle(bsClear);
    const int y = (FHeight - textH) / 2 + offset;
    TFont* font = FCanvas->GetFont();
    if (enabled)
      DrawCaption(FCanvas, x, y, caption);
    else {
      font->SetColor(clBtnHighlight);
      DrawCaption(FCanvas, x + 1, y + 1, caption);
      font->SetColor(clBtnShadow);
      DrawCaption(FCanvas, x, y, caption);
    }
    brush->SetStyle(bsSolid);
  }
}

namespace {
const TRegisterClasses ButtonsClasses{&TSpeedButton::StaticClass()};
} // namespace
