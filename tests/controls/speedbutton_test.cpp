// The speed button: a mouse click without taking the focus, the pressed look,
// the glyph with its transparent colour, and the disabled images.
#include "FormFixture.h"
#include "NotifyCounter.h"

#include "Buttons.h"
#include "Edits.h"
#include "Mask.h"

namespace {

// The fixture shows a form with an edit, which takes the focus, and an 18 by 18 speed button whose
// clicks go to a counter. Tests send mouse input or change a property, then compare single pixels
// with the colours expected there.
class SpeedButtonTest : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    Form = NewForm("Form1");
    Edit = Add<TEdit>(Form, "Edit1", Bounds(10, 10, 100, 21));
    Button = new TSpeedButton(Form);
    Button->SetName("Lock");
    Button->SetBounds(10, 50, 18, 18);
    Button->SetParent(Form);
    Button->SetOnClick(Clicks.Handler());
    // Two 8 x 8 images: red on lime (the lower-left pixel: transparent), then blue.
    TBitmap glyph;
    glyph.SetSize(16, 8);
    TCanvas* c = glyph.GetCanvas();
    c->GetBrush()->SetColor(clLime);
    c->FillRect(Rect(0, 0, 16, 8));
    // Rect leaves out its right and bottom edges, so the square covers pixels 2 to 5 each way and
    // keeps a lime border two pixels wide. The blue one sits at the same place in the second
    // image: 8 + 2 = 10.
    c->GetBrush()->SetColor(clRed);
    c->FillRect(Rect(2, 2, 6, 6));
    c->GetBrush()->SetColor(clBlue);
    c->FillRect(Rect(10, 2, 14, 6));
    Button->SetGlyph(&glyph);
    Button->SetNumGlyphs(2);
    Form->Show();
    Pump();
  }
  // The 8 pixel image is centred in 18, so it starts at (18 - 8) / 2 = 5; offset 9 is its pixel 4,
  // inside the coloured square.
  std::uint32_t Centre() { return PixelAt(Form, Button->GetLeft() + 9, Button->GetTop() + 9); }
  // Offset 5 is the image's pixel 0, in the lime border.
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
