// TKorvane's own drawing while unfocused, read back from the headless
// framebuffer: the frame, the indent of the text margin, the right edge,
// centring, clipping, password characters, the disabled look and a paint
// message that brings its own context.
#include "KorvaneFixture.h"

namespace {

class KorvanePaintTest : public KorvaneTest {
protected:
  // Form client coordinates of a point of K's client area.
  TPoint At(int X, int Y) const {
    const int inset = (K->GetWidth() - K->GetClientWidth()) / 2;
    return Point(K->GetLeft() + inset + X, K->GetTop() + inset + Y);
  }
  std::uint32_t Pixel(int X, int Y) {
    const TPoint p = At(X, Y);
    return Forms.PixelAt(Form, p.X, p.Y);
  }
  // The first and last columns of K's client area (inside any frame) that
  // hold something other than its colour; -1, -1 when none.
  std::pair<int, int> Ink(int Inside) {
    const std::uint32_t back = TFormHarness::Rgb(K->GetColor());
    int first = -1, last = -1;
    for (int x = Inside; x < K->GetClientWidth() - Inside; ++x)
      for (int y = Inside; y < K->GetClientHeight() - Inside; ++y)
        if (Pixel(x, y) != back) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
  int InkTop(int Inside) {
    const std::uint32_t back = TFormHarness::Rgb(K->GetColor());
    for (int y = Inside; y < K->GetClientHeight() - Inside; ++y)
      for (int x = Inside; x < K->GetClientWidth() - Inside; ++x)
        if (Pixel(x, y) != back) return y;
    return -1;
  }
  int TextWidth(const std::string& Text) {
    TControlCanvas c;
    c.SetControl(K);
    c.SetFont(K->GetFont());
    return c.TextWidth(Text);
  }
  void Repaint() {
    K->Invalidate();
    Forms.Pump();
  }
};

TEST_F(KorvanePaintTest, RightAlignedTextIsFramedAndIndentedByTheMargin) {
  LoadKorvane("I"); // 100, right-aligned
  const int w = K->GetClientWidth(), m = K->GetTextMargin();
  ASSERT_GT(m, 0);
  Forms.Headless->Screenshot(TFormHarness::ShotPath("korvane-right.png"));
  const std::uint32_t frame = TFormHarness::Rgb(clWindowFrame);
  EXPECT_EQ(Pixel(0, 0), frame);
  EXPECT_EQ(Pixel(w - 1, 5), frame);
  EXPECT_EQ(Pixel(5, K->GetClientHeight() - 1), frame);
  const auto [first, last] = Ink(1);
  // The text's cell ends margin + 1 pixels before the right edge.
  const int cellRight = w - 1 - m;
  EXPECT_GE(first, cellRight - TextWidth("100"));
  EXPECT_LE(first, cellRight - TextWidth("100") + 2);
  EXPECT_LE(last, cellRight - 1);
  EXPECT_GE(last, cellRight - 3);
  EXPECT_GE(InkTop(1), m) << "the text starts margin pixels below the top";
}

TEST_F(KorvanePaintTest, FocusedTheEditWindowPaintsItselfLeftAligned) {
  LoadKorvane("I");
  const int right = Ink(1).first;
  K->SetFocus();
  Forms.Pump();
  EXPECT_LT(Ink(2).first, 6);
  EXPECT_LT(Ink(2).first, right);
  EXPECT_NE(Pixel(0, 0), TFormHarness::Rgb(clWindowFrame)) << "no frame while focused";
  Other->SetFocus();
  Forms.Pump();
  EXPECT_EQ(Ink(1).first, right);
}

TEST_F(KorvanePaintTest, CentredTextSplitsTheRoomAndWideTextIsClipped) {
  LoadKorvane("I");
  Table->FieldByName("I")->SetAlignment(taCenter);
  Forms.Pump();
  Forms.Headless->Screenshot(TFormHarness::ShotPath("korvane-centre.png"));
  const int w = K->GetClientWidth();
  auto [first, last] = Ink(1);
  const int expectedLeft = (1 + (w - 1) - TextWidth("100")) / 2;
  EXPECT_NEAR(first, expectedLeft, 1);
  // Wider than the control: both ends go; the middle stays inside the frame.
  Table->Edit();
  Table->FieldByName("I")->SetAsInteger(1234567890);
  K->SetWidth(30);
  Forms.Pump();
  std::tie(first, last) = Ink(1);
  EXPECT_LE(first, 3); // the digits run on past both ends of the frame
  EXPECT_GE(last, K->GetClientWidth() - 4);
  EXPECT_EQ(Pixel(0, 3), TFormHarness::Rgb(clWindowFrame));
  EXPECT_EQ(Pixel(K->GetClientWidth() - 1, 3), TFormHarness::Rgb(clWindowFrame));
}

TEST_F(KorvanePaintTest, WithoutABorderNoFrameAndNoIndent) {
  LoadKorvane("I", "    BorderStyle = bsNone\n");
  const int w = K->GetClientWidth();
  EXPECT_EQ(Pixel(0, 0), TFormHarness::Rgb(K->GetColor()));
  const auto [first, last] = Ink(0);
  EXPECT_LE(last, w - 1);
  EXPECT_GE(last, w - 3);
  EXPECT_LT(InkTop(0), K->GetTextMargin() + 3);
}

TEST_F(KorvanePaintTest, PasswordCharactersAreAlignedByTheirOwnWidth) {
  LoadKorvane("I", "    PasswordChar = '*'\n");
  const auto [first, last] = Ink(1);
  const int cellRight = K->GetClientWidth() - 1 - K->GetTextMargin();
  EXPECT_GE(first, cellRight - TextWidth("***"));
  EXPECT_LE(last, cellRight);
  EXPECT_LT(last - first, TextWidth("***"));
  EXPECT_GT(last - first, TextWidth("**"));
}

TEST_F(KorvanePaintTest, DisabledItDrawsInItsFontColour) {
  LoadKorvane("I");
  K->GetFont()->SetColor(clRed);
  K->SetEnabled(false);
  Forms.Pump();
  bool red = false;
  for (int x = 1; x < K->GetClientWidth() - 1 && !red; ++x)
    for (int y = 1; y < K->GetClientHeight() - 1 && !red; ++y)
      red = Pixel(x, y) == TFormHarness::Rgb(clRed);
  EXPECT_TRUE(red);
}

TEST_F(KorvanePaintTest, EmptyTextFillsWithTheColourInsideTheFrame) {
  LoadKorvane("I");
  Table->Edit();
  Table->FieldByName("I")->Clear();
  K->SetColor(clYellow);
  Forms.Pump();
  EXPECT_EQ(Ink(1), std::make_pair(-1, -1));
  EXPECT_EQ(Pixel(3, 3), TFormHarness::Rgb(clYellow));
  EXPECT_EQ(Pixel(0, 3), TFormHarness::Rgb(clWindowFrame));
}

// A paint message with a context of its own draws there and leaves the
// window's own update region alone (no BeginPaint).
TEST_F(KorvanePaintTest, APaintMessageWithItsOwnContextDrawsThere) {
  LoadKorvane("I");
  const int w = K->GetClientWidth(), h = K->GetClientHeight();
  HDC screen = GetDC(0);
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(0, screen);
  HBITMAP bitmap = CreateBitmap(w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  InvalidateRect(K->GetHandle(), nullptr, false);
  K->Perform(WM_PAINT, WPARAM(memory), 0);
  TRect update;
  EXPECT_TRUE(GetUpdateRect(K->GetHandle(), update));
  const std::uint32_t* bits = GetBitmapBits(bitmap);
  EXPECT_EQ(bits[0], TFormHarness::Rgb(clWindowFrame));
  EXPECT_EQ(bits[std::size_t(w) + 1], TFormHarness::Rgb(K->GetColor()));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

} // namespace
