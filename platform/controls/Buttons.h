// Buttons.h - TSpeedButton: a windowless button with a glyph.
//
// A speed button never takes the focus: it has no window, so a click leaves
// the focus where it was. While the mouse holds it down inside, it is drawn
// pushed in (sunken frame, glyph one pixel down and right); releasing inside
// clicks.
//
// The glyph holds NumGlyphs images of equal width side by side: up, disabled,
// down and exclusive. A disabled button without its own image shows the up
// image embossed in grey. The colour of the glyph's lower-left pixel is
// transparent. A glyph is made for 96 pixels an inch: on a form of another
// density it is drawn at the form's scale, each of its pixels a square at a
// whole factor (twice its size, and as crisp, at 192).
#pragma once

#include "Controls.h"

class TSpeedButton : public TGraphicControl {
  KV_CLASS(TSpeedButton, TGraphicControl)
public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  TBitmap* GetGlyph() const { return FGlyph; }
  void SetGlyph(TBitmap* Value); // copies the image
  // 1..4; other values are not taken.
  Integer GetNumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(Integer Value);

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMTextChanged(TMessage& Message) override;

private:
  enum class TImage { Up, Disabled, Down, Exclusive };
  void SetPressed(bool Value);
  void GlyphChanged(TObject* Sender);
  int GlyphPixelsPerInch() const;
  // Draws image Image of the glyph stretched to Dest.
  void DrawGlyph(const TRect& Dest, TImage Image);
  void DrawEmbossed(const TRect& Dest);

  TBitmap* FGlyph;
  Integer FNumGlyphs = 1;
  bool FPressed = false;  // drawn pushed in
  bool FTracking = false; // the mouse went down on the button
};
