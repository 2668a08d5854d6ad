// Buttons.cpp - the speed button.
#include "Buttons.h"

#include "Forms.h"

#include <algorithm>

namespace {
constexpr int GlyphSpacing = 4; // between the glyph and the caption
} // namespace

const TClassInfo& TSpeedButton::StaticClass() {
  using C = TSpeedButton;
  // The names in PublishAll take over accessors that TControl declared, while Glyph and NumGlyphs
  // bring their own. The local static is built on first use, so registration at load time finds it
  // ready.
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
  // csClickEvents is left out, or TControl::WMLButtonUp would call Click as well and one press
  // would click twice. csOpaque spares the background erase, since Paint fills the whole
  // rectangle.
  ControlStyle = {csCaptureMouse, csDoubleClicks, csOpaque}; // it clicks itself, in MouseUp
  FGlyph->SetOnChange(TNotifyEvent(this, &TSpeedButton::GlyphChanged));
}

TSpeedButton::~TSpeedButton() {
  delete FGlyph;
}

void TSpeedButton::SetGlyph(TBitmap* Value) {
  // The repaint is left to the bitmap's OnChange, hooked up in the constructor.
  FGlyph->Assign(Value);
}

void TSpeedButton::GlyphChanged(TObject*) {
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(Integer Value) {
  // Keeping the count at 1 or more also keeps the divisions in the painting code valid.
  if (Value < 1 || Value > 4 || Value == FNumGlyphs) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TSpeedButton::CMTextChanged(TMessage&) {
  Invalidate();
}

void TSpeedButton::SetPressed(bool Value) {
  // MouseMove calls this for each move while tracking; the test limits repaints to crossings of
  // the edge.
  if (FPressed == Value) return;
  FPressed = Value;
  Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A double click arrives here too, after DblClick, so its second press is tracked and can click
  // again.
  if (Button == mbLeft && FEnabled) {
    FTracking = true;
    SetPressed(true);
  }
  inherited::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  // The captured mouse reports positions outside as well: X = 30 on a button 25 wide shows it
  // released, and moving back presses it again.
  if (FTracking) SetPressed(PtInRect(GetClientRect(), Point(X, Y)));
  inherited::MouseMove(Shift, X, Y);
}

// Up first, then the click: an action that opens a dialog shows the button released.
void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || !FTracking) return;
  FTracking = false;
  SetPressed(false);
  // Click comes last, so the button's state is settled before the handler runs.
  if (PtInRect(GetClientRect(), Point(X, Y))) Click();
}

// A glyph's pixels are a screen's of 96 pixels an inch, as its images are
// made; on a form of another density each is drawn at the form's scale.
int TSpeedButton::GlyphPixelsPerInch() const {
  const TCustomForm* form = GetParentForm(this);
  return form && form->GetPixelsPerInch() > 0 ? form->GetPixelsPerInch() : 96;
}

void TSpeedButton::DrawGlyph(const TRect& Dest, TImage Image) {
  const int w = FGlyph->GetWidth() / FNumGlyphs;
  TransparentBlt(FCanvas->GetHandle(), Dest.Left, Dest.Top, Dest.Width(), Dest.Height(),
                 FGlyph->GetCanvas()->GetHandle(), w * int(Image), 0, w, FGlyph->GetHeight(),
                 ColorToRGB(FGlyph->GetTransparentColor()));
}

// A disabled glyph shows only the up image's shape, embossed so that it reads
// as unavailable on any face colour: a highlight copy one pixel down and right
// under a shadow one. The emboss is drawn at the glyph's size, then stretched
// as the glyph is, so that its pixel of offset grows with it.
void TSpeedButton::DrawEmbossed(const TRect& Dest) {
  const int w = FGlyph->GetWidth() / FNumGlyphs, h = FGlyph->GetHeight();
  const TColor transparent = FGlyph->GetTransparentColor();
  // The emboss's background: a colour neither of its own two.
  const COLORREF highlight = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
  COLORREF background = highlight ^ 0x010101;
  if (background == shadow) background ^= 0x020202;
  TBitmap emboss;
  emboss.SetSize(w + 1, h + 1);
  TCanvas* canvas = emboss.GetCanvas();
  canvas->GetBrush()->SetColor(TColor(background));
  canvas->FillRect(Rect(0, 0, w + 1, h + 1));
  for (auto [dx, colour] : {std::pair{1, clBtnHighlight}, std::pair{0, clBtnShadow}})
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (ColorToRGB(FGlyph->GetPixel(x, y)) != ColorToRGB(transparent))
          canvas->SetPixel(x + dx, y + dx, colour);
  emboss.SetTransparentColor(TColor(background));
  emboss.SetTransparent(true);
  FCanvas->StretchDraw(Rect(Dest.Left, Dest.Top, Dest.Left + MulDiv(w + 1, Dest.Width(), w),
                            Dest.Top + MulDiv(h + 1, Dest.Height(), h)),
                       &emboss);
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
  const int ppi = GlyphPixelsPerInch();
  const int glyphW = FGlyph->Empty() ? 0 : MulDiv(FGlyph->GetWidth() / FNumGlyphs, ppi, 96);
  const int glyphH = FGlyph->Empty() ? 0 : MulDiv(FGlyph->GetHeight(), ppi, 96);
  const int spacing = MulDiv(GlyphSpacing, ppi, 96);
  const int textW = caption.Text.empty() ? 0 : CaptionWidth(FCanvas, caption);
  const int textH = caption.Text.empty() ? 0 : FCanvas->TextMetrics().tmHeight;
  const int total = glyphW + textW + (glyphW && textW ? spacing : 0);
  int x = (FWidth - total) / 2 + offset;

  if (glyphW && glyphH) {
    const TRect glyph = Bounds(x, (FHeight - glyphH) / 2 + offset, glyphW, glyphH);
    if (!enabled && FNumGlyphs < 2)
      DrawEmbossed(glyph);
    else
      DrawGlyph(glyph, !enabled                      ? TImage::Disabled
                       : FPressed && FNumGlyphs >= 3 ? TImage::Down
                                                     : TImage::Up);
    x += glyphW + spacing;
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
