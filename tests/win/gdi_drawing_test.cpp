// The drawing primitives, checked pixel by pixel in a memory bitmap.
#include "GdiFixture.h"

#include <functional>

namespace {

// Draws each table case into the fixture's bitmap and compares the whole of it with a picture in
// text, where '.' is white, '#' black and 'r' red. A case is a function that receives the context;
// helpers select a temporary brush or pen around its drawing and put the old one back. The tests
// after the table check what such pictures suit less well: the symmetry of an ellipse, a context
// without a surface, and one that draws into part of a larger surface.
struct TDrawCase {
  const char* Name;
  std::function<void(HDC)> Draw;
  std::vector<std::string> Expected; // the top rows; the rest stay white
};

// Cases are listed by name, not as bytes.
void PrintTo(const TDrawCase& C, std::ostream* Os) {
  *Os << C.Name;
}

// Googletest makes a new fixture object for each case, so a case may leave a stock object
// selected, the origin moved or the clip narrowed without disturbing the next.
class GdiDrawing : public TGdiFixture, public ::testing::WithParamInterface<TDrawCase> {};

// A red brush selected for the duration of a drawing.
void WithRedBrush(HDC DC, const std::function<void()>& Draw) {
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(DC, brush);
  Draw();
  // The old brush returns before the red one is deleted, so the context is not left with a deleted
  // brush.
  SelectObject(DC, old);
  DeleteObject(brush);
}

// Selects a black pen, one pixel wide, of the given style while Draw runs. It can be nested with
// WithRedBrush, since each puts back only what it replaced itself.
void WithPen(HDC DC, int Style, const std::function<void()>& Draw) {
  HPEN pen = CreatePen(Style, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(DC, pen);
  Draw();
  SelectObject(DC, old);
  DeleteObject(pen);
}

TEST_P(GdiDrawing, SetsExactlyThesePixels) {
  GetParam().Draw(DC);
  std::vector<std::string> expected = GetParam().Expected;
  // Adds white rows up to the bitmap's height. A case with no rows at all therefore expects a
  // wholly white bitmap.
  expected.resize(H, std::string(W, '.'));
  EXPECT_EQ(Picture(), expected);
}

const TDrawCase DrawCases[] = {
    {"FillRectRightBottomExclusive",
     [](HDC dc) {
       HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
       FillRect(dc, Rect(1, 1, 4, 3), red);
       DeleteObject(red);
     },
     {"..........", ".rrr......", ".rrr......"}},
    {"FrameRectInsideEdge",
     [](HDC dc) { FrameRect(dc, Rect(1, 1, 6, 5), GetStockObject(BLACK_BRUSH)); },
     {"..........", ".#####....", ".#...#....", ".#...#....", ".#####...."}},
    {"RectanglePenOutlineBrushInside",
     [](HDC dc) { WithRedBrush(dc, [&] { Rectangle(dc, 1, 1, 6, 5); }); },
     {"..........", ".#####....", ".#rrr#....", ".#rrr#....", ".#####...."}},
    {"RectangleNullBrushOutlineOnly",
     [](HDC dc) {
       SelectObject(dc, GetStockObject(NULL_BRUSH));
       Rectangle(dc, 1, 1, 5, 4);
     },
     {"..........", ".####.....", ".#..#.....", ".####....."}},
    {"RectangleNullPenFillsOneLess",
     [](HDC dc) {
       // With a visible pen this rectangle would cover columns 1 to 4 and rows 1 to 3. Without
       // one, the fill stops one pixel short on the right and at the bottom: columns 1 to 3, rows
       // 1 and 2.
       WithPen(dc, PS_NULL, [&] { WithRedBrush(dc, [&] { Rectangle(dc, 1, 1, 5, 4); }); });
     },
     {"..........", ".rrr......", ".rrr......"}},
    {"LineLeavesOutLastPoint",
     [](HDC dc) {
       MoveToEx(dc, 1, 1, nullptr);
       LineTo(dc, 6, 1);
     },
     {"..........", ".#####...."}},
    {"LineRightToLeft",
     [](HDC dc) {
       MoveToEx(dc, 6, 1, nullptr);
       // The end point is left out in this direction too: column 6 is drawn and column 1 is not.
       LineTo(dc, 1, 1);
     },
     {"..........", "..#####..."}},
    {"LineVertical",
     [](HDC dc) {
       MoveToEx(dc, 2, 0, nullptr);
       LineTo(dc, 2, 3);
     },
     {"..#.......", "..#.......", "..#......."}},
    {"LineDiagonal",
     [](HDC dc) {
       MoveToEx(dc, 0, 0, nullptr);
       LineTo(dc, 4, 4);
     },
     {"#.........", ".#........", "..#.......", "...#......"}},
    {"LinesJoinWithoutGaps",
     [](HDC dc) {
       MoveToEx(dc, 1, 1, nullptr);
       LineTo(dc, 4, 1);
       // Starts at (4, 1), the point the first line left out, so the corner is filled by this
       // line.
       LineTo(dc, 4, 4);
     },
     {"..........", ".####.....", "....#.....", "....#....."}},
    {"PolylineDrawsAsLinesAndLeavesThePenPosition",
     [](HDC dc) {
       MoveToEx(dc, 9, 4, nullptr);
       // The last point, (4, 3), is left out as with LineTo, which is why row 3 has only its left
       // pixel.
       const TPoint corner[] = {{1, 3}, {1, 1}, {4, 1}, {4, 3}};
       EXPECT_TRUE(Polyline(dc, corner, 4));
       // A single point makes no line and is refused.
       EXPECT_FALSE(Polyline(dc, corner, 1));
       TPoint at;
       // MoveToEx hands back the position it replaces. It is still (9, 4), so Polyline neither
       // started from it nor moved it.
       MoveToEx(dc, 0, 0, &at);
       EXPECT_EQ(at, Point(9, 4));
     },
     {"..........", ".####.....", ".#..#.....", ".#........"}},
    // The pixels of two polylines, light then dark, that a one-pixel bevel replaces.
    {"BevelLightTopLeftDarkBottomRight",
     [](HDC dc) { EXPECT_TRUE(DrawBevel(dc, Rect(1, 1, 6, 5), RGB(255, 0, 0), RGB(0, 0, 0))); },
     {"..........", ".rrrr#....", ".r...#....", ".r...#....", ".#####...."}},
    {"BevelOnePixelWideIsDark",
     [](HDC dc) { DrawBevel(dc, Rect(2, 1, 3, 4), RGB(255, 0, 0), RGB(0, 0, 0)); },
     {"..........", "..#.......", "..#.......", "..#......."}},
    {"DottedLine",
     [](HDC dc) {
       WithPen(dc, PS_DOT, [&] {
         // The dots fall on every other pixel counted from the start: 0, 2, 4, 6 and 8. Column 9
         // is the end point and would be left out anyway.
         MoveToEx(dc, 0, 0, nullptr);
         LineTo(dc, 9, 0);
       });
     },
     {"#.#.#.#.#."}},
    {"NullPenLineDrawsNothing",
     [](HDC dc) {
       WithPen(dc, PS_NULL, [&] {
         MoveToEx(dc, 0, 0, nullptr);
         LineTo(dc, 9, 0);
       });
     },
     {}},
    {"PolygonArrowWithoutOutline",
     [](HDC dc) {
       WithPen(dc, PS_NULL, [&] {
         SelectObject(dc, GetStockObject(BLACK_BRUSH));
         // The rows are 5, 3 and 1 pixels wide. The tip at row 4 has no width and so gets no pixel
         // when there is no outline.
         const TPoint arrow[] = {{1, 1}, {7, 1}, {4, 4}};
         Polygon(dc, arrow, 3);
       });
     },
     {"..........", ".#####....", "..###.....", "...#......"}},
    {"PolygonOutlinedAndFilled",
     [](HDC dc) {
       WithRedBrush(dc, [&] {
         // The outline passes through the points themselves, so column 5 and row 4 are drawn,
         // unlike the right and bottom edges given to Rectangle. The side from the last point back
         // to the first is added.
         const TPoint square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
         Polygon(dc, square, 4);
       });
     },
     {"..........", ".#####....", ".#rrr#....", ".#rrr#....", ".#####...."}},
    {"SetPixel",
     [](HDC dc) { EXPECT_EQ(SetPixel(dc, 3, 2, RGB(255, 0, 0)), RGB(255, 0, 0)); },
     {"..........", "..........", "...r......"}},
    {"FocusRectInvertsEveryOtherEdgePixel",
     [](HDC dc) { DrawFocusRect(dc, Rect(0, 0, 5, 3)); },
     {"#.#.#.....", "..........", "#.#.#....."}},
    // Sides of odd and even length keep the alternation going round the corners.
    {"FocusRectOddWidthEvenHeight",
     [](HDC dc) { DrawFocusRect(dc, Rect(1, 1, 6, 5)); },
     {"..........", ".#.#.#....", "..........", ".#...#....", "..#.#....."}},
    {"FocusRectOneWideIsALine",
     [](HDC dc) { DrawFocusRect(dc, Rect(2, 0, 3, 4)); },
     {"..#.......", "..........", "..#......."}},
    {"FocusRectClippedKeepsItsPattern",
     [](HDC dc) {
       // The alternation counts from the corner of the focus rectangle at column 1, not from the
       // clip's edge at column 2. Row 1 thus keeps columns 3 and 5, and row 4 is cut off.
       IntersectClipRect(dc, 2, 0, 10, 4);
       DrawFocusRect(dc, Rect(1, 1, 6, 5));
     },
     {"..........", "...#.#....", "..........", ".....#...."}},
    {"FocusRectTwiceErases",
     [](HDC dc) {
       DrawFocusRect(dc, Rect(1, 1, 7, 6));
       // Inverting the same pixels again restores them, so a focus rectangle is removed by drawing
       // it once more with the same bounds.
       DrawFocusRect(dc, Rect(1, 1, 7, 6));
     },
     {}},
    {"ViewportOriginMovesDrawing",
     [](HDC dc) {
       SetViewportOrgEx(dc, 2, 1, nullptr);
       FillRect(dc, Rect(0, 0, 2, 2), GetStockObject(BLACK_BRUSH));
     },
     {"..........", "..##......", "..##......"}},
    {"ClipRectCutsEveryPrimitive",
     [](HDC dc) {
       // Only columns 2 to 4 of rows 1 and 2 stay open. The line on row 4 and the pixel at the
       // corner fall outside and must leave no trace.
       IntersectClipRect(dc, 2, 1, 5, 3);
       FillRect(dc, Rect(0, 0, 10, 8), GetStockObject(BLACK_BRUSH));
       MoveToEx(dc, 0, 4, nullptr);
       LineTo(dc, 9, 4);
       SetPixel(dc, 0, 0, 0);
     },
     {"..........", "..###.....", "..###....."}},
    {"ClipIsInLogicalCoordinates",
     [](HDC dc) {
       SetViewportOrgEx(dc, 3, 0, nullptr);
       // The clip is fixed with the origin in force now, so columns 0 and 1 become 3 and 4 of the
       // bitmap. Moving the origin back afterwards does not move the clip.
       IntersectClipRect(dc, 0, 0, 2, 1);
       SetViewportOrgEx(dc, 0, 0, nullptr);
       FillRect(dc, Rect(0, 0, 10, 8), GetStockObject(BLACK_BRUSH));
     },
     {"...##....."}},
    {"DrawingOutsideTheBitmapIsCut",
     [](HDC dc) {
       FillRect(dc, Rect(-5, -5, 2, 1), GetStockObject(BLACK_BRUSH));
       FillRect(dc, Rect(9, 0, 20, 1), GetStockObject(BLACK_BRUSH));
       // Both ends lie far outside, yet the part that crosses the bitmap must fill its row from
       // edge to edge.
       MoveToEx(dc, -100000, 2, nullptr);
       LineTo(dc, 100000, 2);
     },
     {"##.......#", "..........", "##########"}},
};

// The case names become part of the test names, so they must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Primitives, GdiDrawing, ::testing::ValuesIn(DrawCases),
                         [](const auto& info) { return std::string(info.param.Name); });

using GdiShapes = TGdiFixture;

TEST_F(GdiShapes, EllipseIsSymmetricOutlinedAndFilled) {
  HBRUSH red = CreateSolidBrush(Red);
  SelectObject(DC, red);
  // The box covers columns 0 to 8 and rows 0 to 6, so x mirrors to 8 - x and y to 6 - y, with the
  // centre at (4, 3).
  Ellipse(DC, 0, 0, 9, 7);
  const auto picture = Picture();
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(picture[y][x], picture[y][8 - x]) << x << "," << y;
      EXPECT_EQ(picture[y][x], picture[6 - y][x]) << x << "," << y;
    }
  EXPECT_EQ(picture[0][0], '.');              // corners are outside
  EXPECT_EQ(picture[3][4], 'r');              // the centre is filled
  EXPECT_EQ(picture[3][0], '#');              // the widest row reaches the box
  EXPECT_EQ(picture[0][4], '#');              // so does the middle column
  EXPECT_EQ(picture[7], std::string(W, '.')); // nothing beyond the bottom (exclusive)
  for (const auto& row : picture)
    EXPECT_EQ(row[9], '.');
  DeleteObject(red);
}

TEST_F(GdiShapes, ScreenContextDrawsNothingButAnswers) {
  TPaintTarget screen; // no surface: the screen
  HDC dc = GdiCreateDC(0, screen);
  EXPECT_TRUE(Rectangle(dc, 0, 0, 10, 10));
  EXPECT_TRUE(TextOut(dc, 0, 0, "text"));
  // Without a surface there is no pixel to read, and the answer is the same as for a point outside
  // a bitmap.
  EXPECT_EQ(GetPixel(dc, 0, 0), 0xFFFFFFFFu);
  TEXTMETRIC tm;
  EXPECT_TRUE(GetTextMetrics(dc, tm));
  GdiDeleteDC(dc);
}

TEST_F(GdiShapes, WindowTargetDrawsAtTheClientOriginInsideItsClip) {
  TSurface surface;
  surface.Resize(12, 6);
  TPaintTarget target;
  target.Surface = &surface;
  target.Origin = Point(4, 1);
  // The clip is in surface coordinates, like the origin, and is 4 by 2, which gives the 8 painted
  // pixels counted below.
  target.Clip = Rect(4, 1, 8, 3);
  HDC dc = GdiCreateDC(0, target);
  // Shifted by the origin, this covers columns 2 to 23 from row -1 down, more than the clip on
  // each side, so the clip alone decides what is painted.
  FillRect(dc, Rect(-2, -2, 20, 20), GetStockObject(WHITE_BRUSH));
  int painted = 0;
  for (int y = 0; y < surface.Height; ++y)
    for (int x = 0; x < surface.Width; ++x) {
      const bool inside = PtInRect(target.Clip, Point(x, y));
      EXPECT_EQ(surface.Pixels[y * 12 + x], inside ? 0xFFFFFFu : 0u) << x << "," << y;
      painted += inside;
    }
  EXPECT_EQ(painted, 8);
  // Point (0, 0) of the context is (4, 1) on the surface, the first pixel inside the clip.
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  GdiDeleteDC(dc);
}

} // namespace
