// Device context state, memory bitmaps and blits.
#include "GdiFixture.h"

namespace {

using GdiContexts = TGdiFixture;

// Each setter returns the value it replaces, so the first call on a new context reveals its
// default.
TEST_F(GdiContexts, FreshContextDefaults) {
  HDC dc = CreateCompatibleDC(0);
  EXPECT_EQ(SetTextColor(dc, Red), RGB(0, 0, 0));
  EXPECT_EQ(SetBkColor(dc, Red), RGB(255, 255, 255));
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  HBRUSH brush = CreateSolidBrush(Red);
  HPEN pen = CreatePen(PS_SOLID, 1, Red);
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  // Selecting the font that is already selected returns that same font, which shows it was the
  // default.
  EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), GetStockObject(SYSTEM_FONT));
  // The context goes first, as the brush and pen are still selected in it.
  DeleteDC(dc);
  DeleteObject(brush);
  DeleteObject(pen);
}

// A deleted object's or context's handle finds nothing, even once another
// took its place; a context's handle is no object's and the other way round.
TEST_F(GdiContexts, HandlesOfWhatWasDeletedFindNothing) {
  HBRUSH Old = CreateSolidBrush(Red);
  HDC OldDC = CreateCompatibleDC(0);
  ASSERT_TRUE(DeleteObject(Old));
  ASSERT_TRUE(DeleteDC(OldDC));
  // New objects of the same kinds are made straight after the deletions, when a reused handle
  // value would show up.
  HBRUSH New = CreateSolidBrush(Red);
  HDC NewDC = CreateCompatibleDC(0);
  EXPECT_NE(New, Old);
  EXPECT_NE(NewDC, OldDC);
  EXPECT_EQ(SelectObject(NewDC, Old), 0u);
  // 0 means failure here; it is neither TRANSPARENT nor OPAQUE.
  EXPECT_EQ(SetBkMode(OldDC, TRANSPARENT), 0);
  EXPECT_FALSE(DeleteObject(Old));
  EXPECT_FALSE(DeleteDC(OldDC));
  EXPECT_FALSE(DeleteObject(NewDC));
  EXPECT_FALSE(DeleteDC(New));
  EXPECT_EQ(SelectObject(NewDC, NewDC), 0u);
  // Getting the white brush back shows that the refused selections above left the context's brush
  // as it was.
  EXPECT_EQ(SelectObject(NewDC, New), GetStockObject(WHITE_BRUSH));
  DeleteDC(NewDC);
  DeleteObject(New);
}

TEST_F(GdiContexts, NewBitmapsAreBlack) {
  HBITMAP b = CreateBitmap(3, 2);
  TSize size;
  ASSERT_TRUE(GetBitmapSize(b, size));
  EXPECT_EQ(size, (TSize{3, 2}));
  const std::uint32_t* bits = GetBitmapBits(b);
  EXPECT_TRUE(std::all_of(bits, bits + 6, [](std::uint32_t p) { return p == 0; }));
  // A bitmap without width is not made: the handle is 0.
  EXPECT_EQ(CreateBitmap(0, 5), 0u);
  DeleteObject(b);
}

TEST_F(GdiContexts, PixelsAreRRGGBBAndColoursBBGGRR) {
  // Three different bytes show up any swap: the COLORREF is 0x563412, the stored pixel 0x123456.
  SetPixel(DC, 0, 0, RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(Pixel(0, 0), 0x123456u);
  EXPECT_EQ(GetPixel(DC, 0, 0), RGB(0x12, 0x34, 0x56));
  // Column W is the first one outside. The result cannot be mistaken for white, which is
  // 0x00FFFFFF as a COLORREF.
  EXPECT_EQ(GetPixel(DC, W, 0), 0xFFFFFFFFu); // outside
}

TEST_F(GdiContexts, RestoreDCBringsBackSelectionsColoursClipAndOrigin) {
  HBRUSH red = CreateSolidBrush(Red);
  const int saved = SaveDC(DC);
  EXPECT_EQ(saved, 1);
  SelectObject(DC, red);
  SetTextColor(DC, Red);
  SetBkMode(DC, TRANSPARENT);
  SetViewportOrgEx(DC, 4, 4, nullptr);
  IntersectClipRect(DC, 0, 0, 1, 1);
  // SaveDC returns the level it made, counted from 1, so this second save sits on top of the
  // first.
  EXPECT_EQ(SaveDC(DC), 2);
  SetTextColor(DC, RGB(1, 2, 3));
  ASSERT_TRUE(RestoreDC(DC, saved)); // past the later level too
  // -1 asks for the latest save; restoring level 1 used up level 2 as well.
  EXPECT_FALSE(RestoreDC(DC, -1));   // nothing left

  EXPECT_EQ(SetTextColor(DC, 0), RGB(0, 0, 0));
  EXPECT_EQ(SetBkMode(DC, OPAQUE), OPAQUE);
  // Starts at a value the context never had, so that (0, 0) must have been written by the call.
  TPoint origin{-1, -1};
  SetViewportOrgEx(DC, 0, 0, &origin);
  EXPECT_EQ(origin, Point(0, 0));
  TRect clip;
  GetClipBox(DC, clip);
  EXPECT_EQ(clip, Rect(0, 0, W, H));
  EXPECT_EQ(SelectObject(DC, GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH));

  // Saving again keeps the state of now, not one restored past before.
  SetTextColor(DC, RGB(7, 8, 9));
  // The level is 1 again, because the restore above emptied the stack.
  EXPECT_EQ(SaveDC(DC), 1);
  SetTextColor(DC, Red);
  ASSERT_TRUE(RestoreDC(DC, -1));
  EXPECT_EQ(SetTextColor(DC, 0), RGB(7, 8, 9));
  DeleteObject(red);
}

TEST_F(GdiContexts, ClipBoxAndRegionKinds) {
  EXPECT_EQ(IntersectClipRect(DC, 2, 2, 20, 5), 2); // simple
  TRect clip;
  GetClipBox(DC, clip);
  // The right edge, 20, is cut to the bitmap's width, 10.
  EXPECT_EQ(clip, Rect(2, 2, W, 5));
  SetViewportOrgEx(DC, 1, 1, nullptr);
  GetClipBox(DC, clip);
  // The clip stays where it was on the bitmap, but the box is told relative to the new origin: 2 -
  // 1 = 1, 10 - 1 = 9 and 5 - 1 = 4.
  EXPECT_EQ(clip, Rect(1, 1, W - 1, 4));
  EXPECT_EQ(IntersectClipRect(DC, 100, 100, 101, 101), 1); // nothing left
}

TEST_F(GdiContexts, SelectingABitmapMakesItTheTargetAndResetsTheClip) {
  IntersectClipRect(DC, 0, 0, 1, 1);
  HBITMAP other = CreateBitmap(4, 4);
  EXPECT_EQ(SelectObject(DC, other), Bitmap);
  FillRect(DC, Rect(0, 0, 4, 4), GetStockObject(WHITE_BRUSH));
  // Index 15 is the last pixel, (3, 3). Had the one-pixel clip outlived the selection, it would
  // still be black.
  EXPECT_EQ(GetBitmapBits(other)[15], 0xFFFFFFu);
  // Puts the fixture's bitmap back, so that the other one is no longer selected when it is
  // deleted.
  EXPECT_EQ(SelectObject(DC, Bitmap), other);
  DeleteObject(other);
}

// A second bitmap of distinct pixels to copy from.
class GdiBlits : public TGdiFixture {
protected:
  void SetUp() override {
    // The base comes first: it makes the white destination, DC, that the blits draw on.
    TGdiFixture::SetUp();
    Src = CreateCompatibleDC(0);
    SrcBitmap = CreateBitmap(4, 3);
    SelectObject(Src, SrcBitmap);
    std::uint32_t* bits = GetBitmapBits(SrcBitmap);
    // The width of 4 is even, so every row starts with black and all three rows are alike.
    for (int i = 0; i < 12; ++i)
      bits[i] = i % 2 ? 0xFF0000u : 0x000000u; // r#r# rows
  }
  void TearDown() override {
    DeleteDC(Src);
    DeleteObject(SrcBitmap);
    TGdiFixture::TearDown();
  }
  HDC Src = 0;
  HBITMAP SrcBitmap = 0;
};

TEST_F(GdiBlits, CopiesTheBlock) {
  ASSERT_TRUE(BitBlt(DC, 1, 1, 4, 3, Src, 0, 0, SRCCOPY));
  EXPECT_EQ(Picture()[0], "..........");
  EXPECT_EQ(Picture()[1], ".#r#r.....");
  EXPECT_EQ(Picture()[3], ".#r#r.....");
  EXPECT_EQ(Picture()[4], "..........");
}

TEST_F(GdiBlits, ClippedAtBothEnds) {
  // The source block runs off the source bitmap; the destination block off the destination.
  BitBlt(DC, 8, -1, 10, 10, Src, 1, 0, SRCCOPY);
  // Only columns 8 and 9 exist, and they take source columns 1 and 2. The block starts at row -1,
  // so rows 0 and 1 take source rows 1 and 2; row 2 would need a fourth source row and stays
  // white.
  EXPECT_EQ(Picture()[0], "........r#");
  EXPECT_EQ(Picture()[1], "........r#");
  EXPECT_EQ(Picture()[2], "..........");
  // The destination clip holds as well.
  IntersectClipRect(DC, 0, 0, 2, 8);
  BitBlt(DC, 0, 4, 4, 3, Src, 0, 0, SRCCOPY);
  EXPECT_EQ(Picture()[4], "#r........");
}

TEST_F(GdiBlits, OverlappingCopyInOneBitmap) {
  for (int x = 0; x < W; ++x)
    SetPixel(DC, x, 0, x < 3 ? RGB(0, 0, 0) : RGB(255, 255, 255));
  // Columns 0 to 4, "###..", go to columns 1 to 5. Copying left to right in place would read
  // pixels already overwritten and smear black as far as column 5.
  BitBlt(DC, 1, 0, 5, 1, DC, 0, 0, SRCCOPY);
  EXPECT_EQ(Picture()[0], "####......");
}

TEST_F(GdiBlits, TransparentBltLeavesOutTheTransparentColour) {
  TransparentBlt(DC, 0, 0, 4, 3, Src, 0, 0, 4, 3, RGB(255, 0, 0));
  EXPECT_EQ(Picture()[0], "#.#.......");
  EXPECT_EQ(Picture()[2], "#.#.......");
}

// A block copied to another size takes, for each pixel, the source pixel
// under its centre: squares at a whole factor, the two nearest sizes spread
// evenly at others, and the ends cut as a copy's are. The first row of the
// source is "#r#r".
TEST_F(GdiBlits, StretchingTakesTheNearestPixels) {
  // The source column is SrcX plus the whole part of (i + 0.5) * SrcWidth / Width. From 4 to 6
  // pixels this gives 0, 1, 1, 2, 3, 3, hence "#rr#rr"; from 4 to 2 it gives 1 and 3, both red.
  const struct {
    const char* Name;
    int X, Width, SrcX, SrcWidth;
    bool Transparent; // red left out
    const char* Row;
  } Cases[] = {
      {"twice", 0, 8, 0, 4, false, "##rr##rr.."},
      {"one and a half", 0, 6, 0, 4, false, "#rr#rr...."},
      {"half", 0, 2, 0, 4, false, "rr........"},
      {"off the destination's start", -1, 8, 0, 4, false, "#rr##rr..."},
      {"off the source's end", 0, 8, 2, 4, false, "##rr......"},
      {"off the destination's end", 6, 8, 0, 4, false, "......##rr"},
      {"transparent, twice", 0, 8, 0, 4, true, "##..##...."},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Wipes the previous case's pixels, which could otherwise pass for this one's.
    Clear(0xFFFFFF);
    if (C.Transparent)
      ASSERT_TRUE(TransparentBlt(DC, C.X, 0, C.Width, 2, Src, C.SrcX, 0, C.SrcWidth, 1, Red));
    else
      ASSERT_TRUE(StretchBlt(DC, C.X, 0, C.Width, 2, Src, C.SrcX, 0, C.SrcWidth, 1, SRCCOPY));
    EXPECT_EQ(Picture()[0], C.Row);
    EXPECT_EQ(Picture()[1], C.Row) << "each source row twice";
    EXPECT_EQ(Picture()[2], "..........");
  }
}

TEST_F(GdiBlits, OnlySourceCopyIsKnown) {
  EXPECT_FALSE(BitBlt(DC, 0, 0, 1, 1, Src, 0, 0, 0x1234));
  EXPECT_FALSE(StretchBlt(DC, 0, 0, 2, 2, Src, 0, 0, 1, 1, 0x1234));
}

TEST(GdiSystem, ClassicColoursAsColorRef) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), 0x800000u); // navy: blue in the high byte
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_WINDOWFRAME), RGB(0, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
  EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
  EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
  // The screen's size depends on the backend in use, so it is compared with that and not with a
  // fixed number.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), Backend().ScreenSize().cx);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), Backend().ScreenSize().cy);
}

TEST(GdiRects, Helpers) {
  TRect r;
  EXPECT_TRUE(IntersectRect(r, Rect(0, 0, 5, 5), Rect(3, 2, 8, 8)));
  EXPECT_EQ(r, Rect(3, 2, 5, 5));
  // Right and bottom edges are exclusive: the first rectangle ends with column 4 and the second
  // starts at column 5.
  EXPECT_FALSE(IntersectRect(r, Rect(0, 0, 5, 5), Rect(5, 0, 8, 8))); // touching is not meeting
  // A failed intersection also clears the result, which still held the rectangle from before.
  EXPECT_EQ(r, TRect{});
  EXPECT_TRUE(UnionRect(r, Rect(0, 0, 2, 2), Rect(4, 4, 6, 6)));
  EXPECT_EQ(r, Rect(0, 0, 6, 6));
  UnionRect(r, Rect(9, 9, 9, 20), Rect(1, 1, 2, 2)); // an empty one adds nothing
  EXPECT_EQ(r, Rect(1, 1, 2, 2));
  EXPECT_TRUE(PtInRect(Rect(0, 0, 2, 2), Point(1, 1)));
  EXPECT_FALSE(PtInRect(Rect(0, 0, 2, 2), Point(2, 1)));
  r = Rect(5, 5, 10, 10);
  // A negative amount shrinks and a positive one grows, on both sides: 5 to 6 and 10 to 9 across,
  // 5 to 3 and 10 to 12 down.
  InflateRect(r, -1, 2);
  EXPECT_EQ(r, Rect(6, 3, 9, 12));
  OffsetRect(r, -6, 1);
  EXPECT_EQ(r, Rect(0, 4, 3, 13));
  // No width is enough to be empty, whatever the height.
  EXPECT_TRUE(IsRectEmpty(Rect(3, 3, 3, 9)));
}

} // namespace
