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
// transparent.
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
  // Draws image Index of the glyph with its top-left corner at (X, Y).
  void DrawGlyph(int X, int Y, TImage Image);
  void DrawEmbossed(int X, int Y);

  TBitmap* FGlyph;
  Integer FNumGlyphs = 1;
  bool FPressed = false;  // drawn pushed in
  bool FTracking = false; // the mouse went down on the button
};
