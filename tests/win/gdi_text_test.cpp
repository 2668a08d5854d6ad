// Fonts, text metrics and text drawing.
#include "WinApi.h"
#include "Fonts.h"
#include "PaintTarget.h"
#include "WinInternal.h"
#include "Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Pins text drawing to exact numbers and pixels. The fixture draws through a memory context onto a
// white 160 by 40 bitmap, and the tests read the result back as 32-bit values in which RGB(255, 0,
// 0) appears as 0xFF0000. A test selects a font first, because Metrics, Width and TextOut all work
// with whatever font the context holds at that moment. White means untouched, so a test that draws
// twice wipes the bitmap in between. The glyph test bypasses the context and hands a font face its
// own pixel buffer.
TLogFont Font(const char* Face, int Height, int Weight = 400) {
  TLogFont font;
  font.FaceName = Face;
  font.Height = Height;
  font.Weight = Weight;
  return font;
}

// A memory context on a white bitmap with a font selected.
class GdiText : public ::testing::Test {
protected:
  // Rows follow each other without padding, so pixel (x, y) is Bits()[y * W + x].
  static constexpr int W = 160, H = 40;

  void SetUp() override {
    DC = CreateCompatibleDC(0);
    Bitmap = CreateBitmap(W, H);
    SelectObject(DC, Bitmap);
    std::fill(Bits(), Bits() + W * H, 0xFFFFFFu);
  }
  // The context goes first, so that neither the bitmap nor a font is still selected when it is
  // deleted.
  void TearDown() override {
    DeleteDC(DC);
    DeleteObject(Bitmap);
    for (HFONT f : Fonts)
      DeleteObject(f);
  }
  // Earlier fonts stay alive until TearDown, so a test can switch fonts without deleting any
  // itself.
  void Select(const TLogFont& F) {
    Fonts.push_back(CreateFontIndirect(F));
    SelectObject(DC, Fonts.back());
  }
  TEXTMETRIC Metrics() {
    TEXTMETRIC tm;
    EXPECT_TRUE(GetTextMetrics(DC, tm));
    return tm;
  }
  int Width(const std::string& S) {
    TSize size;
    EXPECT_TRUE(GetTextExtentPoint(DC, S, size));
    return size.cx;
  }
  // Always the fixture's own bitmap, even while a test has another one selected into the context.
  std::uint32_t* Bits() { return GetBitmapBits(Bitmap); }
  // The smallest rectangle holding every pixel that is not white.
  TRect Inked() {
    // Starts empty, and a union with an empty rectangle yields the other one. Right and Bottom are
    // exclusive: ink at (3, 4) and (7, 9) gives Rect(3, 4, 8, 10). An all-white bitmap leaves it
    // empty.
    TRect r;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (Bits()[y * W + x] != 0xFFFFFF) UnionRect(r, r, Rect(x, y, x + 1, y + 1));
    return r;
  }

  HDC DC = 0;
  HBITMAP Bitmap = 0;
  // Newest last. TearDown deletes what is listed here, so a test that deletes a font itself must
  // also remove its entry.
  std::vector<HFONT> Fonts;
};

TEST_F(GdiText, SystemFontOfAFreshScreenContextIs16High) {
  HDC screen = GdiCreateDC(0, TPaintTarget{});
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(screen, tm));
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_EQ(tm.tmWeight, 700);
  GdiDeleteDC(screen);
}

// A negative Height asks for the em height, and the cell adds the internal leading to it: -11
// gives 11 + 2 = 13, -24 gives 24 + 4 = 28. A positive Height is the cell height itself.
struct THeightCase {
  const char* Face;
  int Height, CellHeight, InternalLeading;
};

TEST_F(GdiText, HeightsFromTheLogicalFont) {
  const THeightCase cases[] = {
      {"MS Sans Serif", -11, 13, 2}, // em height
      {"MS Sans Serif", 0, 13, 2},   // the default is MS Sans Serif 8pt
      {"MS Sans Serif", 13, 13, 2},  // cell height
      {"Arial", -11, 13, 2},         {"No Such Face Anywhere", -11, 13, 2},
      {"MS Sans Serif", -24, 28, 4},
  };
  for (const auto& c : cases) {
    Select(Font(c.Face, c.Height));
    const TEXTMETRIC tm = Metrics();
    EXPECT_EQ(tm.tmHeight, c.CellHeight) << c.Face << " " << c.Height;
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << c.Face << " " << c.Height;
    EXPECT_EQ(tm.tmInternalLeading, c.InternalLeading) << c.Face << " " << c.Height;
    EXPECT_GT(tm.tmAveCharWidth, 0);
  }
}

TEST_F(GdiText, TextWidthIsTheSumOfItsCharacters) {
  for (const TLogFont& f :
       {Font("MS Sans Serif", -11), Font("Arial", -13, 700), Font("Courier New", -12)}) {
    Select(f);
    // The literal is split because a hex escape takes in every hex digit after it, and the "e"
    // would become part of \x9F.
    const std::string text = "Wendrel, 1200 gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC";
    int sum = 0;
    // Goes by code point, since cutting the UTF-8 bytes apart would measure broken halves of the
    // two- and three-byte characters.
    for (Char c : Utf8::Decode(text))
      sum += Width(Utf8::Encode(c));
    EXPECT_EQ(Width(text), sum) << f.FaceName;
    TSize size;
    GetTextExtentPoint(DC, text, size);
    EXPECT_EQ(size.cy, Metrics().tmHeight);
  }
}

TEST_F(GdiText, FacesMapToTheirKind) {
  Select(Font("Courier New", -12));
  EXPECT_EQ(Width("i"), Width("W")); // monospaced
  Select(Font("MS Sans Serif", -12));
  EXPECT_LT(Width("i"), Width("W"));
  // Measured before the bold font is selected, as Width uses the current font.
  const int regular = Width("Bold text");
  Select(Font("MS Sans Serif", -12, 700));
  EXPECT_GT(Width("Bold text"), regular);
  EXPECT_EQ(Metrics().tmWeight, 700);
}

// The background mode is not set here, so this also checks that a fresh context starts out opaque.
TEST_F(GdiText, OpaqueTextFillsItsCellWithTheBackground) {
  Select(Font("MS Sans Serif", -11));
  SetBkColor(DC, RGB(255, 0, 0));
  TextOut(DC, 5, 7, "Salary");
  const TRect cell = Bounds(5, 7, Width("Salary"), Metrics().tmHeight);
  // Background inside the cell only; a glyph may overhang it a little.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const std::uint32_t p = Bits()[y * W + x];
      if (PtInRect(cell, Point(x, y)))
        EXPECT_NE(p, 0xFFFFFFu) << x << "," << y;
      else
        EXPECT_NE(p, 0xFF0000u) << x << "," << y;
    }
  EXPECT_EQ(Bits()[cell.Top * W + cell.Left], 0xFF0000u);
  // The text is black, the lowest possible value, so the minimum is 0 only if some pixel is fully
  // covered rather than blended with the red.
  const std::uint32_t darkest = *std::min_element(Bits(), Bits() + W * H);
  EXPECT_EQ(darkest, 0u); // stems are whole pixels of ink
}

TEST_F(GdiText, TransparentTextSitsOnTheBaseline) {
  Select(Font("MS Sans Serif", -11));
  SetBkMode(DC, TRANSPARENT);
  TextOut(DC, 5, 7, "HELT");
  const TEXTMETRIC tm = Metrics();
  const TRect ink = Inked();
  // Bottom is exclusive, so the last inked row is 7 + tmAscent - 1.
  EXPECT_EQ(ink.Bottom, 7 + tm.tmAscent); // flat-bottomed capitals end on the baseline
  EXPECT_GE(ink.Top, 7 + tm.tmInternalLeading - 1);
  EXPECT_GE(ink.Left, 5);
  EXPECT_LE(ink.Right, 5 + Width("HELT"));
  EXPECT_EQ(Bits()[7 * W + 5], 0xFFFFFFu); // no background
}

// One fully covered pixel is enough; blended edge pixels would not equal the pure colour.
TEST_F(GdiText, TextColourIsUsed) {
  Select(Font("MS Sans Serif", -11));
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, RGB(0, 0, 255));
  TextOut(DC, 2, 2, "llll");
  bool blue = false;
  for (int i = 0; i < W * H; ++i)
    blue |= Bits()[i] == 0x0000FFu;
  EXPECT_TRUE(blue);
}

TEST_F(GdiText, ExtTextOutOpaqueAndClipped) {
  Select(Font("MS Sans Serif", -11));
  SetBkMode(DC, TRANSPARENT);
  SetBkColor(DC, RGB(255, 0, 0));
  const TRect r = Rect(10, 5, 30, 20);
  // ETO_OPAQUE fills the rectangle although the background mode is transparent, and ETO_CLIPPED
  // cuts the text at its edges. A missing fill would make the inked area smaller than r, leaking
  // text would make it larger.
  ExtTextOut(DC, 12, 6, ETO_OPAQUE | ETO_CLIPPED, &r, "A long text that runs far beyond");
  EXPECT_EQ(Inked(), r);
  EXPECT_EQ(Bits()[5 * W + 10], 0xFF0000u);
}

// Drawing a text in pieces, each clipped to one part, gives the same pixels as drawing it whole.
TEST_F(GdiText, ClippedTextIsStable) {
  Select(Font("MS Sans Serif", -11));
  const std::string text = "Higher then expected";
  TextOut(DC, 3, 4, text);
  const std::vector<std::uint32_t> whole(Bits(), Bits() + W * H);
  std::fill(Bits(), Bits() + W * H, 0xFFFFFFu);
  // The parts cover the full width without gap or overlap, and one is a single pixel wide.
  const std::pair<int, int> parts[] = {{0, 17}, {17, 40}, {40, 41}, {41, 77}, {77, W}};
  for (auto [left, right] : parts) {
    const TRect part = Rect(left, 0, right, H);
    // IntersectClipRect can only shrink the clip. Without the restore, the second part would meet
    // the first, 0 to 17 with 17 to 40, and nothing more would be drawn.
    SaveDC(DC);
    IntersectClipRect(DC, part.Left, part.Top, part.Right, part.Bottom);
    TextOut(DC, 3, 4, text);
    RestoreDC(DC, -1);
  }
  EXPECT_EQ(std::vector<std::uint32_t>(Bits(), Bits() + W * H), whole);
}

// Glyphs keep where their pixels go in a row of one width: text drawn on
// pixels of another width, and back, lands the same.
TEST_F(GdiText, TextIsTheSameOnPixelsOfAnyWidth) {
  Select(Font("MS Sans Serif", -11));
  const std::string text = "Wig & Quill";
  TextOut(DC, 2, 3, text);
  const std::vector<std::uint32_t> wide(Bits(), Bits() + W * H);
  constexpr int narrow = 97;
  HBITMAP other = CreateBitmap(narrow, H);
  std::uint32_t* bits = GetBitmapBits(other);
  std::fill(bits, bits + narrow * H, 0xFFFFFFu);
  // From here on the drawing goes to the narrow bitmap, where a row is 97 pixels long, so it is
  // read through bits and not Bits().
  SelectObject(DC, other);
  TextOut(DC, 2, 3, text);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < narrow; ++x)
      ASSERT_EQ(bits[y * narrow + x], wide[std::size_t(y * W + x)]) << x << "," << y;
  // Returns to the first width after glyphs were drawn at the other one, and frees the narrow
  // bitmap for deletion.
  SelectObject(DC, Bitmap);
  std::fill(Bits(), Bits() + W * H, 0xFFFFFFu);
  TextOut(DC, 2, 3, text);
  EXPECT_EQ(std::vector<std::uint32_t>(Bits(), Bits() + W * H), wide);
  DeleteObject(other);
}

// A text drawn inside a clip and parts (a region with holes, parts that cut
// glyphs or reach past the pixels) is the whole text's pixels inside them,
// none outside, and the part reported touched holds every pixel changed.
TEST(GlyphDrawing, PartsShowTheWholeTextInsideThemOnly) {
  constexpr int w = 90, h = 24;
  Fonts::TFontFace& face = Fonts::FaceFor(Font("MS Sans Serif", -11));
  const std::string text = "Wig \xC3\x85 Quill \xE2\x82\xAC";
  // Each call draws on a fresh white buffer. The text starts at x = -3, so its beginning is cut by
  // the left edge.
  auto draw = [&](const TRect& Clip, std::vector<TRect> Parts, TRect* Touched = nullptr) {
    std::vector<std::uint32_t> bits(w * h, 0xFFFFFFu);
    const TRect touched =
        face.DrawText(Fonts::TPixels{bits.data(), w, h}, Clip, Parts, -3, 14, text, 0x000080u);
    if (Touched) *Touched = touched;
    return bits;
  };
  const std::vector<std::uint32_t> whole = draw(Rect(0, 0, w, h), {Rect(0, 0, w, h)});
  // Guards the comparisons below, which would pass trivially if the reference picture were blank.
  ASSERT_NE(std::count(whole.begin(), whole.end(), 0x000080u), 0);

  struct TCase {
    const char* What;
    TRect Clip;
    std::vector<TRect> Parts;
  };
  // The first case leaves out columns 20 to 32 of rows 7 to 11. The third has a clip and a part
  // larger than the buffer, so drawing has to stop at the pixels themselves.
  const TCase cases[] = {
      {"a hole in the middle",
       Rect(0, 0, w, h),
       {Rect(0, 0, w, 7), Rect(0, 7, 20, 12), Rect(33, 7, w, 12), Rect(0, 12, w, h)}},
      {"side by side, cutting glyphs", Rect(0, 0, w, h), {Rect(0, 0, 11, h), Rect(11, 0, 50, h)}},
      {"past the pixels", Rect(-50, -50, 200, 200), {Rect(-50, -50, 200, 200)}},
      {"a clip narrower than the parts",
       Rect(5, 6, 61, 13),
       {Rect(0, 0, 40, h), Rect(40, 0, w, h)}},
      {"no part meets the text", Rect(0, 0, w, h), {Rect(0, 0, w, 2)}},
  };
  for (const TCase& c : cases) {
    TRect touched;
    const std::vector<std::uint32_t> bits = draw(c.Clip, c.Parts, &touched);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const TPoint at = Point(x, y);
        const bool shown = PtInRect(c.Clip, at) &&
                           std::any_of(c.Parts.begin(), c.Parts.end(),
                                       [&](const TRect& Part) { return PtInRect(Part, at); });
        const std::uint32_t p = bits[std::size_t(y * w + x)];
        ASSERT_EQ(p, shown ? whole[std::size_t(y * w + x)] : 0xFFFFFFu)
            << c.What << " at " << x << "," << y;
        // The touched rectangle may be larger than the ink, but never smaller.
        if (p != 0xFFFFFFu) {
          ASSERT_TRUE(PtInRect(touched, at)) << c.What << " at " << x << "," << y;
        }
      }
  }
}

TEST_F(GdiText, UnderlineAndStrikeOutAreOnePixelLines) {
  TLogFont f = Font("MS Sans Serif", -11);
  f.Underline = true;
  Select(f);
  SetBkMode(DC, TRANSPARENT);
  TextOut(DC, 0, 0, "a b");
  const TEXTMETRIC tm = Metrics();
  int underlineRows = 0;
  // Looks below the baseline only, where "a b" has no ink of its own. A row counts if it is black
  // across the whole width, so a gap under the space would fail.
  for (int y = tm.tmAscent; y < tm.tmHeight; ++y) {
    bool full = true;
    for (int x = 0; x < Width("a b"); ++x)
      full &= Bits()[y * W + x] == 0;
    underlineRows += full;
  }
  EXPECT_EQ(underlineRows, 1);

  std::fill(Bits(), Bits() + W * H, 0xFFFFFFu);
  f.Underline = false;
  f.StrikeOut = true;
  Select(f);
  // Spaces leave no ink, so the inked area is the strike-out line alone.
  TextOut(DC, 0, 0, "   ");
  EXPECT_EQ(Inked().Height(), 1);
  EXPECT_EQ(Inked().Width(), Width("   "));
  EXPECT_LT(Inked().Top, tm.tmAscent);
}

// The extent that TextOut gives while drawing is what GetTextExtentPoint
// measures, however much of the text is drawn and whatever is drawn across it.
TEST_F(GdiText, TextOutGivesTheExtentItDrew) {
  const std::string text = "Wig \xC3\x85 Quill \xE2\x82\xAC";
  struct TCase {
    const char* What;
    int X, Y, BkMode;
    bool Underline;
    std::string Text;
  } cases[] = {
      {"whole", 2, 2, TRANSPARENT, false, text},
      {"cut by the right edge", W - 20, 2, TRANSPARENT, false, text},
      {"beyond the pixels", W + 10, H + 10, TRANSPARENT, false, text},
      {"opaque", 2, 2, OPAQUE, false, text},
      {"underlined", -5, 2, TRANSPARENT, true, text},
      {"empty", 2, 2, TRANSPARENT, false, ""},
  };
  for (const TCase& c : cases) {
    TLogFont f = Font("MS Sans Serif", -11);
    f.Underline = c.Underline;
    Select(f);
    SetBkMode(DC, c.BkMode);
    // Starts at -1 so that a call which leaves the extent unwritten fails, even for the empty
    // text, whose width is 0.
    TSize measured, drawn{-1, -1};
    ASSERT_TRUE(GetTextExtentPoint(DC, c.Text, measured));
    EXPECT_TRUE(TextOut(DC, c.X, c.Y, c.Text, drawn)) << c.What;
    EXPECT_EQ(drawn.cx, measured.cx) << c.What;
    EXPECT_EQ(drawn.cy, measured.cy) << c.What;
  }
  // Without a context the call fails, yet it must still overwrite the 5s with zero.
  TSize none{5, 5};
  EXPECT_FALSE(TextOut(0, 0, 0, text, none));
  EXPECT_EQ(none.cx, 0);
  EXPECT_EQ(none.cy, 0);
}

TEST_F(GdiText, DeletedSelectedFontFallsBackToTheSystemFont) {
  Select(Font("MS Sans Serif", -11));
  DeleteObject(Fonts.back());
  // Keeps TearDown from deleting the same handle again.
  Fonts.pop_back();
  EXPECT_EQ(Metrics().tmHeight, 16);
  EXPECT_TRUE(TextOut(DC, 0, 0, "still draws"));
}

} // namespace
