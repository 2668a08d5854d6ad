// Clip regions: a window that clips its children leaves their rectangles out
// of every kind of drawing, and the region's rectangles cover exactly what
// is left.
#include "ClipRegion.h"
#include "WmFixture.h"

#include <string>
#include <vector>

namespace {

// The region as rows of '#' (inside) and '.' over a W x H area.
std::vector<std::string> Picture(const Gdi::TClipRegion& Region, int W, int H) {
  std::vector<std::string> rows(std::size_t(H), std::string(std::size_t(W), '.'));
  for (const TRect& r : Region.Rects())
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        char& c = rows[std::size_t(y)][std::size_t(x)];
        c = c == '.' ? '#' : '2'; // '2': covered twice, which a region never is
      }
  return rows;
}

TEST(ClipRegion, SubtractAndIntersectKeepDisjointRectangles) {
  Gdi::TClipRegion region(Rect(0, 0, 8, 6));
  region.Subtract(Rect(2, 1, 5, 3));     // a hole
  region.Subtract(Rect(6, -1, 10, 2));   // a corner
  region.Subtract(Rect(20, 20, 30, 30)); // outside: nothing
  EXPECT_EQ(Picture(region, 8, 6), (std::vector<std::string>{
                                       "######..",
                                       "##...#..",
                                       "##...###",
                                       "########",
                                       "########",
                                       "########",
                                   }));
  EXPECT_EQ(region.Bounds(), Rect(0, 0, 8, 6));
  EXPECT_TRUE(region.Contains(0, 1));
  EXPECT_FALSE(region.Contains(3, 2));
  EXPECT_FALSE(region.Contains(7, 0));

  region.Intersect(Rect(1, 0, 4, 3));
  EXPECT_EQ(Picture(region, 8, 6), (std::vector<std::string>{
                                       ".###....",
                                       ".#......",
                                       ".#......",
                                       "........",
                                       "........",
                                       "........",
                                   }));
  EXPECT_EQ(region.Bounds(), Rect(1, 0, 4, 3));
  region.Subtract(Rect(0, 0, 8, 6));
  EXPECT_TRUE(region.IsEmpty());
  EXPECT_EQ(region.Bounds(), TRect{});
}

// A region made in one sweep covers the points that subtracting its holes
// one by one leaves, each once.
TEST(ClipRegion, SweepCoversWhatSubtractingLeaves) {
  struct TCase {
    const char* Name;
    TRect Clip;
    std::vector<TRect> Holes;
  };
  std::vector<TRect> grid;
  for (int y = 1; y < 12; y += 4)
    for (int x = 1; x < 15; x += 5)
      grid.push_back(Rect(x, y, x + 3, y + 3));
  const std::vector<TCase> cases{
      {"none", Rect(1, 2, 15, 11), {}},
      {"a grid", Rect(0, 0, 16, 13), grid},
      {"overlapping",
       Rect(0, 0, 16, 13),
       {Rect(2, 2, 8, 8), Rect(5, 4, 12, 10), Rect(5, 4, 12, 10), Rect(3, 6, 6, 12),
        Rect(9, 1, 10, 3)}},
      {"sharing edges",
       Rect(0, 0, 16, 13),
       {Rect(2, 2, 6, 6), Rect(6, 2, 9, 6), Rect(2, 6, 6, 9), Rect(6, 6, 9, 9)}},
      {"partly outside",
       Rect(3, 3, 13, 10),
       {Rect(-4, -4, 5, 5), Rect(10, 8, 20, 20), Rect(6, 0, 8, 13), Rect(20, 20, 30, 30)}},
      {"one covering all", Rect(2, 2, 10, 10), {Rect(4, 4, 6, 6), Rect(0, 0, 16, 13)}},
      {"an empty clip", Rect(5, 5, 5, 9), {Rect(0, 0, 3, 3)}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Gdi::TClipRegion subtracted(c.Clip);
    for (const TRect& hole : c.Holes)
      subtracted.Subtract(hole);
    const Gdi::TClipRegion swept(c.Clip, c.Holes);
    EXPECT_EQ(Picture(swept, 16, 13), Picture(subtracted, 16, 13));
    EXPECT_EQ(swept.Bounds(), subtracted.Bounds());
    const Gdi::TClipRegion* const made[] = {&swept, &subtracted};
    for (const Gdi::TClipRegion* region : made) {
      const std::vector<std::string> whole = Picture(*region, 16, 13);
      for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 16; ++x)
          EXPECT_EQ(region->Contains(x, y), whole[std::size_t(y)][std::size_t(x)] == '#')
              << x << "," << y;
      // What a small rectangle cuts out of the region, and the parts that
      // a drawing call in it is given, wherever in the region it lies.
      for (const TRect& probe : {Rect(0, 0, 4, 3), Rect(3, 4, 9, 9), Rect(10, 9, 16, 13)}) {
        std::vector<std::string> expected = whole;
        for (int y = 0; y < 13; ++y)
          for (int x = 0; x < 16; ++x)
            if (!PtInRect(probe, Point(x, y))) expected[std::size_t(y)][std::size_t(x)] = '.';
        Gdi::TClipRegion cut = *region;
        cut.Intersect(probe);
        EXPECT_EQ(Picture(cut, 16, 13), expected);
        std::vector<std::string> parts(13, std::string(16, '.'));
        region->ForEachPart(probe, [&](const TRect& r) {
          for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
              parts[std::size_t(y)][std::size_t(x)] = '#';
        });
        EXPECT_EQ(parts, expected);
      }
    }
  }

  // Children stacked in columns leave one rectangle per gap between them.
  const Gdi::TClipRegion columns(
      Rect(0, 0, 10, 9),
      std::vector<TRect>{Rect(1, 0, 3, 4), Rect(1, 4, 3, 9), Rect(5, 0, 7, 5), Rect(5, 5, 7, 9)});
  EXPECT_EQ(columns.Rects().size(), 3u);
}

using ClipChildren = TWmFixture;

// A parent with WS_CLIPCHILDREN over a shown child, a hidden child and a
// child that reaches out of it: fills, text, single pixels and copies all
// stop at the shown children's rectangles, frames included.
TEST_F(ClipChildren, ParentDrawingLeavesOutShownChildren) {
  const HWND top = Top(Bounds(100, 50, 60, 40), WS_VISIBLE | WS_CLIPCHILDREN);
  const HWND shown = CreateWindow(
      TCreateParams{top, Bounds(10, 10, 20, 12), WS_VISIBLE | WS_CHILD, "", &Proc, nullptr, 1});
  Child(top, Bounds(40, 5, 10, 10), 0); // hidden
  const HWND edge = Child(top, Bounds(50, 30, 20, 20));
  Pump();
  for (HWND w : {shown, edge}) {
    HDC dc = GetWindowDC(w);
    FillRect(dc, Rect(0, 0, 100, 100), GetStockObject(WHITE_BRUSH));
    ReleaseDC(w, dc);
  }

  HDC dc = GetDC(top);
  TRect box;
  ASSERT_TRUE(GetClipBox(dc, box));
  EXPECT_EQ(box, Rect(0, 0, 60, 40));
  EXPECT_EQ(IntersectClipRect(dc, 0, 0, 60, 40), 3); // more than one rectangle
  FillRect(dc, Rect(0, 0, 60, 40), GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(GetPixel(dc, 12, 12), 0xFFFFFFFFu); // inside the child: not the parent's
  EXPECT_EQ(SetPixel(dc, 10, 10, RGB(255, 0, 0)), 0xFFFFFFFFu);
  EXPECT_EQ(GetPixel(dc, 9, 10), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 42, 7), RGB(0, 0, 0)); // the hidden child's place is the parent's
  SetTextColor(dc, RGB(255, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 8, 10, "MMMMMM");
  HDC memory = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateBitmap(60, 40); // black
  SelectObject(memory, bitmap);
  BitBlt(dc, 0, 0, 60, 40, memory, 0, 0, SRCCOPY);
  ReleaseDC(top, dc);
  DeleteDC(memory);
  DeleteObject(bitmap);

  const TSurface& surface = *GetWindowSurface(top);
  int white = 0, red = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      const std::uint32_t p =
          surface.Pixels[std::size_t(y) * std::size_t(surface.Width) + std::size_t(x)];
      white += p == 0xFFFFFF;
      red += p == 0xFF0000;
    }
  EXPECT_EQ(white, 20 * 12 + 10 * 10); // the shown child and the visible part of the edge one
  EXPECT_EQ(red, 0);
}

} // namespace
