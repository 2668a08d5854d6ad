// The speed button: a mouse click without taking the focus, the pressed look,
// the glyph with its transparent colour, and the disabled images.
#include "FormFixture.h"
#include "NotifyCounter.h"

#include "Buttons.h"
#include "Edits.h"
#include "Mask.h"

namespace {

class SpeedButtonTest : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    Form = NewForm("Form1");
    Edit = Add<TEdit>(Form, "Edit1", Bounds(10, 10, 100, 21));
    Button = AddButton(Form);
    Button->SetOnClick(Clicks.Handler());
    Form->Show();
    Pump();
  }
  // An 18 x 18 button with two 8 x 8 images: red on lime (the lower-left
  // pixel: transparent), then blue.
  static TSpeedButton* AddButton(TForm* Form) {
    auto* button = new TSpeedButton(Form);
    button->SetName("Lock");
    button->SetBounds(10, 50, 18, 18);
    button->SetParent(Form);
    TBitmap glyph;
    glyph.SetSize(16, 8);
    TCanvas* c = glyph.GetCanvas();
    c->GetBrush()->SetColor(clLime);
    c->FillRect(Rect(0, 0, 16, 8));
    c->GetBrush()->SetColor(clRed);
    c->FillRect(Rect(2, 2, 6, 6));
    c->GetBrush()->SetColor(clBlue);
    c->FillRect(Rect(10, 2, 14, 6));
    button->SetGlyph(&glyph);
    button->SetNumGlyphs(2);
    return button;
  }
  std::uint32_t Centre() { return PixelAt(Form, Button->GetLeft() + 9, Button->GetTop() + 9); }
  std::uint32_t GlyphCorner() { return PixelAt(Form, Button->GetLeft() + 5, Button->GetTop() + 5); }

  TForm* Form = nullptr;
  TEdit* Edit = nullptr;
  TSpeedButton* Button = nullptr;
  TNotifyCounter Clicks;
};

TEST_F(SpeedButtonTest, ClickFiresOnClickAndLeavesTheFocus) {
  ASSERT_TRUE(Edit->Focused());
  Click(Button);
  EXPECT_EQ(Clicks.Count, 1);
  EXPECT_TRUE(Edit->Focused());
}

TEST_F(SpeedButtonTest, GlyphIsDrawnWithItsTransparentColourLeftOut) {
  // Pixels read as red, green, blue from the high byte down, so this is red.
  EXPECT_EQ(Centre(), 0xFF0000u);
  EXPECT_EQ(GlyphCorner(), Rgb(clBtnFace));
  EXPECT_EQ(PixelAt(Form, Button->GetLeft(), Button->GetTop()), Rgb(clBtnHighlight));
}

TEST_F(SpeedButtonTest, HeldDownItLooksPressedAndReleasingOutsideDoesNotClick) {
  Mouse(Button, TInputEvent::MouseDown, Point(9, 9));
  EXPECT_EQ(PixelAt(Form, Button->GetLeft(), Button->GetTop()), Rgb(cl3DDkShadow));
  EXPECT_EQ(PixelAt(Form, Button->GetLeft() + 10, Button->GetTop() + 10), 0xFF0000u)
      << "glyph one pixel down";
  // The point lies outside the button, which has to rise again while the mouse button is still
  // down.
  Mouse(Button, TInputEvent::MouseMove, Point(40, 40));
  EXPECT_EQ(PixelAt(Form, Button->GetLeft(), Button->GetTop()), Rgb(clBtnHighlight));
  Mouse(Button, TInputEvent::MouseUp, Point(40, 40));
  EXPECT_EQ(Clicks.Count, 0);
}

TEST_F(SpeedButtonTest, DisabledShowsItsOwnImageOrAnEmbossedOne) {
  Button->SetEnabled(false);
  Pump();
  EXPECT_EQ(Centre(), 0x0000FFu) << "the second image";
  Button->SetNumGlyphs(1);
  Pump();
  // As one image the bitmap is 16 wide and starts at (18 - 16) / 2 = 1. The red square begins 2
  // further in, and the last 1 steps inside it.
  EXPECT_EQ(PixelAt(Form, Button->GetLeft() + 1 + 2 + 1, Button->GetTop() + 5 + 2 + 1),
            Rgb(clBtnShadow))
      << "one image: embossed";
  Click(Button);
  EXPECT_EQ(Clicks.Count, 0);
}

// On a form scaled to twice the density the glyph is drawn twice its size,
// each of its pixels a square of four, its transparent colour still left out:
// its own image, and the embossed one of a disabled button.
TEST_F(SpeedButtonTest, OnAFormOfTwiceTheDensityEachGlyphPixelIsASquare) {
  const struct {
    int Images;
    TPoint Inside; // of the large button, on a pixel of the image's shape
    TColor Colour;
  } Cases[] = {{2, {18, 18}, clRed}, {1, {24, 18}, clBtnShadow}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Images);
    Button->SetEnabled(C.Images == 2);
    Button->SetNumGlyphs(C.Images);
    Pump();
    SetScreenPixelsPerInch(192);
    TForm* large = NewForm("Form2");
    TSpeedButton* button = AddButton(large);
    button->SetEnabled(C.Images == 2);
    button->SetNumGlyphs(C.Images);
    large->Show();
    Pump();
    SetScreenPixelsPerInch(0);
    ASSERT_EQ(button->GetWidth(), 36);
    // From (4, 4) of the small button: its glyph, and face around it.
    int differences = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        differences += PixelAt(large, button->GetLeft() + 8 + x, button->GetTop() + 8 + y) !=
                       PixelAt(Form, Button->GetLeft() + 4 + x / 2, Button->GetTop() + 4 + y / 2);
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(PixelAt(large, button->GetLeft() + C.Inside.X, button->GetTop() + C.Inside.Y),
              Rgb(C.Colour));
    delete large;
  }
}

TEST_F(SpeedButtonTest, HiddenIsNotPaintedNorClicked) {
  Button->SetVisible(false);
  Pump();
  EXPECT_EQ(Centre(), Rgb(clBtnFace));
  Click(Button);
  EXPECT_EQ(Clicks.Count, 0);
  EXPECT_NE(GetClass("TSpeedButton"), nullptr);
}

} // namespace

namespace {

// A form with each editing control, for looking at: an edit with a selection,
// a masked edit, a memo with a scroll bar and a speed button.
TEST_F(SpeedButtonTest, ScreenshotOfTheEditingControls) {
  Edit->SetText("Müller Łukasz");
  // Counted in characters, start 7 and length 6 select the second word.
  Edit->SetSelStart(7);
  Edit->SetSelLength(6);
  auto* mask = new TMaskEdit(Form);
  mask->SetBounds(120, 10, 80, 21);
  mask->SetParent(Form);
  mask->SetEditMask("!99/99/00;1;_");
  mask->SetText("31/12/99");
  auto* memo = new TMemo(Form);
  memo->SetBounds(10, 80, 193, 89);
  memo->SetParent(Form);
  memo->SetScrollBars(ssVertical);
  memo->GetLines()->Add(
      "This Form is an example of doing \r\nsomething completely different. This "
      "form can only be shown when the validation procedure lets you escape the validation "
      "for a while");
  Button->SetCaption("");
  Pump();
  Headless->Screenshot(ShotPath("editing_controls.png"));
  EXPECT_EQ(PixelAt(Form, mask->GetLeft(), mask->GetTop()), Rgb(clBtnShadow));
}

} // namespace
