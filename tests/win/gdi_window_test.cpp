// Device contexts of windows: drawing lands on the top-level surface at the
// window's place, inside its clip, and reaches the backend when presented.
#include "WmFixture.h"

namespace {

using GdiWindow = TWmFixture;

TEST_F(GdiWindow, ChildDrawingLandsInItsClientAreaAndIsPresented) {
  const HWND top = Top(Bounds(100, 50, 80, 60));
  const HWND child = Child(top, Bounds(10, 20, 30, 10));
  Pump();
  HDC dc = GetDC(top);
  FillRect(dc, Rect(0, 0, 80, 60), GetStockObject(WHITE_BRUSH));
  ReleaseDC(top, dc);
  dc = GetDC(child);
  FillRect(dc, Rect(-50, -50, 500, 500), GetStockObject(BLACK_BRUSH));
  ReleaseDC(child, dc);

  TPaintTarget target;
  ASSERT_TRUE(GetPaintTarget(child, target));
  const TSurface& surface = *GetWindowSurface(top);
  const TRect client = target.Clip;
  EXPECT_EQ(client.Width(), 30);
  EXPECT_EQ(client.Height(), 10);
  int black = 0;
  for (int i = 0; i < surface.Width * surface.Height; ++i)
    black += surface.Pixels[i] == 0;
  EXPECT_EQ(black, 30 * 10);
  EXPECT_EQ(surface.Pixels[client.Top * surface.Width + client.Left], 0u);
  EXPECT_EQ(surface.Pixels[client.Top * surface.Width + client.Left - 1], 0xFFFFFFu);

  PresentChangedSurfaces();
  const TSurface& shown = Headless->FindSurface(top)->Frame;
  ASSERT_EQ(shown.Pixels.size(), surface.Pixels.size());
  EXPECT_EQ(shown.Pixels[client.Top * surface.Width + client.Left], 0u);
}

// A context kept while its window's surface changes draws on the surface as
// it is now: resized, on its new pixels; once its window is gone, nowhere.
TEST_F(GdiWindow, AKeptContextFollowsItsSurface) {
  const HWND top = Top(Bounds(100, 50, 40, 30));
  const HWND child = Child(top, Bounds(5, 5, 10, 10));
  Pump();
  const HDC topDC = GetDC(top), childDC = GetDC(child);
  FillRect(topDC, Rect(0, 0, 40, 30), GetStockObject(WHITE_BRUSH));
  MoveWindow(top, 100, 50, 80, 60, false);
  const TSurface& surface = *GetWindowSurface(top);
  ASSERT_EQ(surface.Width, 80);
  auto pixel = [&](int X, int Y) { return surface.Pixels[std::size_t(Y * surface.Width + X)]; };
  FillRect(topDC, Rect(0, 0, 80, 60), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(pixel(39, 29), 0xFFFFFFu);
  EXPECT_EQ(pixel(50, 40), 0u); // outside the clip the context was made with
  FillRect(childDC, Rect(0, 0, 10, 10), GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(pixel(7, 7), 0u);

  DestroyWindow(child);
  FillRect(topDC, Rect(0, 0, 80, 60), GetStockObject(WHITE_BRUSH));
  FillRect(childDC, Rect(0, 0, 10, 10), GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(pixel(7, 7), 0xFFFFFFu);
  ReleaseDC(child, childDC);
  ReleaseDC(top, topDC);
}

TEST_F(GdiWindow, ScreenContextHoldsTheSystemFont) {
  HDC screen = GetDC(0);
  ASSERT_NE(screen, 0u);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(screen, tm));
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_TRUE(FillRect(screen, Rect(0, 0, 10, 10), GetStockObject(BLACK_BRUSH)));
  ReleaseDC(0, screen);
}

} // namespace
