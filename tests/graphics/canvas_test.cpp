// Drawing on a canvas, read back from the pixels of the bitmap it draws on.
#include "Graphics.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CanvasOnBitmap : public ::testing::Test {
protected:
  static constexpr int W = 60, H = 24;

  void SetUp() override {
    Bitmap.SetSize(W, H); // white
    Canvas = Bitmap.GetCanvas();
  }
  // The smallest rectangle of the pixels that differ from Background.
  TRect Inked(TColor Background) const {
    TRect r;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (Bitmap.GetPixel(x, y) != Background) UnionRect(r, r, Rect(x, y, x + 1, y + 1));
    return r;
  }
  int Count(TColor Color, const TRect& Area) const {
    int n = 0;
    for (int y = Area.Top; y < Area.Bottom; ++y)
      for (int x = Area.Left; x < Area.Right; ++x)
        n += Bitmap.GetPixel(x, y) == Color;
    return n;
  }

  TBitmap Bitmap;
  TCanvas* Canvas = nullptr;
};

TEST_F(CanvasOnBitmap, FillRectUsesTheBrush) {
  Canvas->GetBrush()->SetColor(clRed);
  Canvas->FillRect(Rect(2, 3, 7, 9));
  EXPECT_EQ(Inked(clWhite), Rect(2, 3, 7, 9));
  EXPECT_EQ(Count(clRed, Rect(2, 3, 7, 9)), 5 * 6);
}

TEST_F(CanvasOnBitmap, FrameRectIsOnePixelInsideTheEdge) {
  Canvas->GetBrush()->SetColor(clBlue);
  Canvas->FrameRect(Rect(2, 2, 8, 6));
  EXPECT_EQ(Inked(clWhite), Rect(2, 2, 8, 6));
  EXPECT_EQ(Count(clBlue, Rect(2, 2, 8, 6)), 2 * 6 + 2 * 2);
  EXPECT_EQ(Count(clWhite, Rect(3, 3, 7, 5)), 4 * 2);
}

TEST_F(CanvasOnBitmap, SystemColoursAreResolved) {
  Canvas->GetBrush()->SetColor(clWindowFrame);
  Canvas->FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(COLORREF(Bitmap.GetPixel(0, 0)), GetSysColor(COLOR_WINDOWFRAME));
}

TEST_F(CanvasOnBitmap, TextRectFillsAndClipsToTheRectangle) {
  const TRect r = Rect(10, 4, 30, 14);
  Canvas->GetBrush()->SetColor(clYellow);
  Canvas->GetFont()->SetColor(clBlack);
  // Starts left of R and reaches below it: both ends are cut.
  Canvas->TextRect(r, 4, 0, "WWWWWWWWWW");
  EXPECT_EQ(Inked(clWhite), r);
  EXPECT_GT(Count(clBlack, r), 0);
  EXPECT_GT(Count(clYellow, r), 0);
}

TEST_F(CanvasOnBitmap, TextRectWithClearBrushLeavesTheBackground) {
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->GetFont()->SetColor(clBlack);
  Canvas->TextRect(Rect(0, 0, W, H), 2, 2, "Hi");
  const TRect ink = Inked(clWhite);
  EXPECT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.Left, 2);
  EXPECT_GE(ink.Top, 2);
}

TEST_F(CanvasOnBitmap, TextOutPaintsTheCellInTheBrushUnlessClear) {
  Canvas->GetFont()->SetColor(clBlack);
  Canvas->GetBrush()->SetColor(clSilver);
  Canvas->TextOut(0, 0, "x");
  const TSize cell = Canvas->TextExtent("x");
  EXPECT_EQ(Inked(clWhite), Rect(0, 0, cell.cx, cell.cy));
  EXPECT_EQ(Canvas->GetPenPos(), Point(cell.cx, 0));

  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->TextOut(30, 0, "x");
  const TRect right = Rect(30, 0, W, H);
  EXPECT_EQ(Count(clSilver, right), 0);
  EXPECT_LT(Count(clWhite, right), right.Width() * right.Height()); // the glyph's ink
}

// Widths count code points: "ü" is one glyph, not two bytes' worth.
TEST_F(CanvasOnBitmap, TextWidthOfUtf8Text) {
  const int width = Canvas->TextWidth("Müller");
  EXPECT_GT(width, 0);
  EXPECT_EQ(width, Canvas->TextWidth("M") + Canvas->TextWidth("ü") + Canvas->TextWidth("ller"));
  EXPECT_EQ(Canvas->TextWidth("ü"), Canvas->TextWidth("u"));
  EXPECT_EQ(Canvas->TextWidth(""), 0);
}

// A change of the canvas font reaches the context at the next drawing call.
TEST_F(CanvasOnBitmap, FontChangesTakeEffect) {
  const int small = Canvas->TextHeight("Ag");
  Canvas->GetFont()->SetHeight(-20);
  EXPECT_GT(Canvas->TextHeight("Ag"), small);
  TFont other;
  other.SetHeight(-11);
  Canvas->SetFont(&other);
  EXPECT_EQ(Canvas->TextHeight("Ag"), small);
  EXPECT_NE(Canvas->GetFont(), &other); // assigning copies
}

// The metrics are the canvas font's: a line of any text in it is as high as
// its cell, whatever the size was asked by.
TEST_F(CanvasOnBitmap, TextMetricsFollowTheFont) {
  for (int height : {0, -11, -20, 13, 30}) {
    Canvas->GetFont()->SetHeight(height);
    const TEXTMETRIC tm = Canvas->TextMetrics();
    EXPECT_EQ(tm.tmHeight, Canvas->TextHeight("W")) << height;
    EXPECT_EQ(tm.tmHeight, Canvas->TextHeight("")) << height;
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << height;
    if (height > 0) {
      EXPECT_LE(tm.tmHeight, height);
    }
  }
}

TEST_F(CanvasOnBitmap, LinesAndShapes) {
  Canvas->GetPen()->SetColor(clRed);
  Canvas->MoveTo(1, 1);
  Canvas->LineTo(6, 1);
  EXPECT_EQ(Count(clRed, Rect(0, 0, W, H)), 5); // the end point is left out
  EXPECT_EQ(Canvas->GetPenPos(), Point(6, 1));

  Canvas->GetBrush()->SetColor(clLime);
  Canvas->Rectangle(10, 2, 16, 8);
  EXPECT_EQ(Count(clRed, Rect(10, 2, 16, 8)), 2 * 6 + 2 * 4);
  EXPECT_EQ(Count(clLime, Rect(10, 2, 16, 8)), 4 * 4);

  const TPoint triangle[] = {{20, 2}, {30, 2}, {20, 12}};
  Canvas->Polygon(triangle);
  EXPECT_GT(Count(clLime, Rect(20, 2, 30, 12)), 0);
  Canvas->Ellipse(40, 2, 50, 12);
  EXPECT_EQ(Bitmap.GetPixel(45, 7), clLime);
  EXPECT_EQ(Bitmap.GetPixel(40, 2), clWhite);
}

TEST_F(CanvasOnBitmap, PixelsAndClipRect) {
  Canvas->SetPixel(3, 4, clPurple);
  EXPECT_EQ(Canvas->GetPixel(3, 4), clPurple);
  EXPECT_EQ(Canvas->GetPixel(W, 0), clNone);
  EXPECT_EQ(Canvas->GetClipRect(), Rect(0, 0, W, H));
}

TEST_F(CanvasOnBitmap, CopyRectFromAnotherCanvas) {
  TBitmap source;
  source.SetSize(4, 4);
  source.GetCanvas()->GetBrush()->SetColor(clNavy);
  source.GetCanvas()->FillRect(Rect(0, 0, 2, 2));
  Canvas->CopyRect(Rect(5, 5, 9, 9), source.GetCanvas(), Rect(0, 0, 4, 4));
  EXPECT_EQ(Count(clNavy, Rect(0, 0, W, H)), 4);
  EXPECT_EQ(Bitmap.GetPixel(5, 5), clNavy);
  EXPECT_EQ(Bitmap.GetPixel(7, 7), clWhite);
  EXPECT_THROW(Canvas->CopyRect(Rect(0, 0, 2, 2), source.GetCanvas(), Rect(0, 0, 4, 4)),
               EInvalidOperation);
}

TEST_F(CanvasOnBitmap, EveryDrawingCallReportsAChange) {
  int changes = 0;
  struct TListener : TObject {
    int* Count;
    void Changed(TObject*) { ++*Count; }
  } listener;
  listener.Count = &changes;
  TCanvas* canvas = Canvas;
  canvas->SetOnChange(TNotifyEvent(&listener, &TListener::Changed));
  canvas->FillRect(Rect(0, 0, 2, 2));
  canvas->TextOut(0, 0, "a");
  canvas->SetPixel(0, 0, clRed);
  canvas->TextWidth("measuring draws nothing");
  EXPECT_EQ(changes, 3);
}

// A canvas given someone else's context: its tools go in when needed and the
// context gets its own objects back when the canvas lets go of it.
class CanvasOnContext : public ::testing::Test {
protected:
  void SetUp() override {
    DC = CreateCompatibleDC(0);
    Image = CreateBitmap(20, 20);
    SelectObject(DC, Image);
    TLogFont lf;
    lf.Height = -30;
    lf.FaceName = "MS Sans Serif";
    OwnFont = CreateFontIndirect(lf);
    OwnBrush = CreateSolidBrush(RGB(1, 2, 3));
    SelectObject(DC, OwnFont);
    SelectObject(DC, OwnBrush);
  }
  void TearDown() override {
    DeleteDC(DC);
    DeleteObject(Image);
    DeleteObject(OwnFont);
    DeleteObject(OwnBrush);
  }
  // How many of the context's pixels in its top Rows rows are Color.
  int Count(COLORREF Color, int Rows) const {
    int n = 0;
    for (int y = 0; y < Rows; ++y)
      for (int x = 0; x < 20; ++x)
        n += GetPixel(DC, x, y) == Color;
    return n;
  }
  HDC DC = 0;
  HBITMAP Image = 0;
  HFONT OwnFont = 0;
  HBRUSH OwnBrush = 0;
};

TEST_F(CanvasOnContext, SelectsLazilyAndRestoresOnRelease) {
  TCanvas canvas;
  canvas.SetHandle(DC);
  EXPECT_TRUE(canvas.HandleAllocated());
  // Nothing drawn yet: the context still holds its own objects.
  EXPECT_EQ(SelectObject(DC, OwnFont), OwnFont);
  EXPECT_EQ(SelectObject(DC, OwnBrush), OwnBrush);
  canvas.GetBrush()->SetColor(clRed);
  canvas.TextRect(Rect(0, 0, 20, 20), 0, 0, "x");
  EXPECT_EQ(GetPixel(DC, 19, 19), RGB(255, 0, 0));
  canvas.SetHandle(0);
  EXPECT_FALSE(canvas.HandleAllocated());
  EXPECT_EQ(SelectObject(DC, OwnFont), OwnFont);
  EXPECT_EQ(SelectObject(DC, OwnBrush), OwnBrush);
}

// Fills take the brush by its handle: the context keeps its own brush until a
// shape needs the canvas's, and from then on holds the brush's current handle.
TEST_F(CanvasOnContext, FillsLeaveTheContextsBrushAndShapesSelectIt) {
  TCanvas canvas;
  canvas.SetHandle(DC);
  canvas.GetBrush()->SetColor(clRed);
  canvas.FillRect(Rect(0, 0, 20, 20));
  canvas.FrameRect(Rect(0, 0, 20, 20));
  EXPECT_EQ(GetPixel(DC, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(SelectObject(DC, OwnBrush), OwnBrush);
  canvas.Rectangle(0, 0, 20, 20);
  const HBRUSH red = canvas.GetBrush()->GetHandle();
  EXPECT_EQ(SelectObject(DC, red), red);
  canvas.GetBrush()->SetColor(clLime);
  canvas.FillRect(Rect(0, 0, 20, 20));
  EXPECT_EQ(GetPixel(DC, 5, 5), ColorToRGB(clLime));
  const HBRUSH lime = canvas.GetBrush()->GetHandle();
  EXPECT_EQ(SelectObject(DC, lime), lime);
  canvas.SetHandle(0);
  EXPECT_EQ(SelectObject(DC, OwnBrush), OwnBrush);
}

// Who draws on the handle directly draws with the canvas's tools.
TEST_F(CanvasOnContext, HandleComesWithTheToolsSelected) {
  TCanvas canvas;
  canvas.SetHandle(DC);
  canvas.GetBrush()->SetColor(clRed);
  const HDC dc = canvas.GetHandle();
  EXPECT_EQ(dc, DC);
  EXPECT_EQ(SelectObject(dc, OwnBrush), canvas.GetBrush()->GetHandle());
  EXPECT_EQ(SelectObject(dc, OwnFont), canvas.GetFont()->GetHandle());
}

// A tool changed between two drawing calls goes in once, at the next call,
// and its old handle stays alive while the context still has it selected,
// however many other handles come and go meanwhile.
TEST_F(CanvasOnContext, ChangedToolsGoInAtTheNextDrawingCall) {
  TCanvas canvas;
  canvas.SetHandle(DC);
  TPen* pen = canvas.GetPen();
  pen->SetColor(clRed);
  canvas.MoveTo(0, 1);
  canvas.LineTo(4, 1);
  const HPEN red = pen->GetHandle();
  for (TColor c : {clBlue, clLime, clNavy})
    pen->SetColor(c);
  for (int i = 0; i < int(TResourceCache::Kept) + 4; ++i) {
    TPen other;
    other.SetColor(TColor(0x300000 + i));
    other.GetHandle();
  }
  EXPECT_EQ(SelectObject(DC, red), red); // still alive, still selected
  canvas.LineTo(8, 1);
  EXPECT_EQ(GetPixel(DC, 2, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(DC, 6, 1), ColorToRGB(clNavy));
  EXPECT_EQ(SelectObject(DC, pen->GetHandle()), pen->GetHandle());

  // A font's colour is the context's text colour: the handle stays.
  const HFONT font = canvas.GetFont()->GetHandle();
  canvas.GetFont()->SetColor(clRed);
  EXPECT_EQ(canvas.GetFont()->GetHandle(), font);
  canvas.GetBrush()->SetStyle(bsClear);
  const int lines = Count(RGB(255, 0, 0), 20);
  canvas.TextOut(0, 4, "W");
  EXPECT_GT(Count(RGB(255, 0, 0), 20), lines);
  canvas.SetHandle(0);
}

// What whoever holds the handle sets in the context lasts until the canvas
// changes the same setting, as when the canvas set everything anew.
TEST_F(CanvasOnContext, TheHandleGivenOutMayBeChangedDirectly) {
  TCanvas canvas;
  canvas.SetHandle(DC);
  canvas.GetBrush()->SetColor(clRed);
  SetBkMode(canvas.GetHandle(), TRANSPARENT);
  canvas.TextOut(0, 0, "W");
  EXPECT_EQ(Count(RGB(255, 0, 0), 20), 0);
  canvas.GetBrush()->SetColor(clLime);
  canvas.TextOut(0, 0, "W");
  EXPECT_GT(Count(ColorToRGB(clLime), 20), 0);
  canvas.SetHandle(0);
}

// The pen moves with the canvas from one context to the next; a context
// given out moves it as well, and each context is left with its pen where the
// canvas's is.
TEST_F(CanvasOnContext, ThePenPositionGoesWithTheCanvas) {
  TCanvas canvas;
  canvas.SetHandle(DC);
  canvas.MoveTo(3, 4);
  canvas.TextOut(2, 5, "W");
  const int end = 2 + canvas.TextWidth("W");
  EXPECT_EQ(canvas.GetPenPos(), Point(end, 5));
  canvas.SetHandle(0);
  TPoint left;
  MoveToEx(DC, 0, 0, &left);
  EXPECT_EQ(left, Point(end, 5));

  const HDC second = CreateCompatibleDC(0);
  const HBITMAP image = CreateBitmap(20, 20);
  SelectObject(second, image);
  canvas.SetHandle(second);
  EXPECT_EQ(canvas.GetPenPos(), Point(end, 5));
  canvas.GetPen()->SetColor(clRed);
  canvas.LineTo(end, 9);
  EXPECT_EQ(GetPixel(second, end, 7), RGB(255, 0, 0));

  const HDC dc = canvas.GetHandle();
  ::LineTo(dc, 1, 1);
  EXPECT_EQ(canvas.GetPenPos(), Point(1, 1));
  canvas.MoveTo(1, 12);
  ::LineTo(dc, 5, 12);
  EXPECT_EQ(GetPixel(second, 3, 12), RGB(255, 0, 0));
  canvas.SetHandle(0);
  MoveToEx(second, 0, 0, &left);
  EXPECT_EQ(left, Point(5, 12));
  DeleteDC(second);
  DeleteObject(image);
}

TEST(Canvas, WithoutAContextItCannotDraw) {
  TCanvas canvas;
  EXPECT_THROW(canvas.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
}

// A subclass that makes its context on demand, as a control's canvas does.
class TOnDemandCanvas : public TCanvas {
public:
  explicit TOnDemandCanvas(HDC DC) : FDC(DC) {}
  int Created = 0;

protected:
  void CreateHandle() override {
    ++Created;
    SetHandle(FDC);
  }

private:
  HDC FDC;
};

TEST_F(CanvasOnContext, SubclassGivesTheContextOnDemand) {
  TOnDemandCanvas canvas(DC);
  EXPECT_FALSE(canvas.HandleAllocated());
  canvas.FillRect(Rect(0, 0, 2, 2));
  canvas.FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(canvas.Created, 1);
  EXPECT_EQ(GetPixel(DC, 0, 0), RGB(255, 255, 255));
  canvas.SetHandle(0);
}

} // namespace
