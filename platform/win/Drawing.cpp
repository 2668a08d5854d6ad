// Drawing.cpp - rectangles, lines, ellipses, polygons and single pixels.
//
// Shapes follow half-open pixel rules, so that shapes that share an edge
// neither overlap nor leave a gap: a shape given by Left, Top, Right, Bottom
// covers [Left, Right) x [Top, Bottom), and a line leaves out its last point. Outlines of ellipses
// and polygons are one pixel wide.
#include "Gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace Gdi;

namespace {

TRect Normalized(int Left, int Top, int Right, int Bottom) {
  return TRect{std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right),
               std::max(Top, Bottom)};
}

// The pen to draw with, or nullptr for none (PS_NULL, or a deleted pen: the stock black one).
const TPenObject* PenOf(TDeviceContext& DC) {
  const TPenObject* pen = Find<TPenObject>(DC.State.Pen);
  if (!pen) pen = Find<TPenObject>(GetStockObject(BLACK_PEN));
  return pen->Style == PS_NULL ? nullptr : pen;
}

// The brush to fill with, or nullptr for none.
const TBrushObject* BrushOf(HBRUSH Brush) {
  const TBrushObject* brush = Find<TBrushObject>(Brush);
  return brush && !brush->Null ? brush : nullptr;
}

// Calls F(x, y, i) for each pixel on the edge of R (device, not empty) once,
// clockwise from the top-left corner; i counts the pixels.
template <class F> void ForEachEdgePixel(const TRect& R, F f) {
  int i = 0;
  if (R.Height() == 1 || R.Width() == 1) {
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        f(x, y, i++);
    return;
  }
  for (int x = R.Left; x < R.Right; ++x)
    f(x, R.Top, i++);
  for (int y = R.Top + 1; y < R.Bottom; ++y)
    f(R.Right - 1, y, i++);
  for (int x = R.Right - 2; x >= R.Left; --x)
    f(x, R.Bottom - 1, i++);
  for (int y = R.Bottom - 2; y > R.Top; --y)
    f(R.Left, y, i++);
}

// A pen point: a Width x Width square around (X, Y).
void PenDot(TPainter& P, const TPenObject& Pen, int X, int Y) {
  const int half = Pen.Width / 2;
  P.Fill(TRect{X - half, Y - half, X - half + Pen.Width, Y - half + Pen.Width}, PixelOf(Pen.Color));
}

// A line from A to B (device), B left out; PS_DOT paints every other pixel.
void PenLine(TPainter& P, const TPenObject& Pen, TPoint A, TPoint B) {
  const TRect& clip = P.Raster().Clip;
  const int reach = Pen.Width;
  if (!P.CanDraw() || std::max(A.X, B.X) + reach < clip.Left ||
      std::min(A.X, B.X) - reach >= clip.Right || std::max(A.Y, B.Y) + reach < clip.Top ||
      std::min(A.Y, B.Y) - reach >= clip.Bottom)
    return;
  if (Pen.Style != PS_DOT && (A.X == B.X || A.Y == B.Y)) {
    // Straight solid lines in one clipped fill, however long they are.
    // The pixels from A up to, not including, B along each axis.
    auto range = [](int a, int b) {
      return a == b ? std::pair{a, a + 1} : a < b ? std::pair{a, b} : std::pair{b + 1, a + 1};
    };
    const auto [x0, x1] = range(A.X, B.X);
    const auto [y0, y1] = range(A.Y, B.Y);
    const int half = Pen.Width / 2, extra = Pen.Width - 1 - half;
    P.Fill(TRect{x0 - half, y0 - half, x1 + extra, y1 + extra}, PixelOf(Pen.Color));
    return;
  }
  const int dx = std::abs(B.X - A.X), dy = -std::abs(B.Y - A.Y);
  const int sx = A.X < B.X ? 1 : -1, sy = A.Y < B.Y ? 1 : -1;
  int err = dx + dy;
  for (int i = 0; A.X != B.X || A.Y != B.Y; ++i) {
    if (Pen.Style != PS_DOT || i % 2 == 0) PenDot(P, Pen, A.X, A.Y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      A.X += sx;
    }
    if (e2 <= dx) {
      err += dx;
      A.Y += sy;
    }
  }
}

// Spans [First, Last] of a shape, one per row from Top; empty rows have Last < First.
struct TSpans {
  int Top = 0;
  std::vector<std::pair<int, int>> Rows;
  bool Inside(int X, int Y) const {
    if (Y < Top || Y >= Top + int(Rows.size())) return false;
    const auto& row = Rows[std::size_t(Y - Top)];
    return X >= row.first && X <= row.second;
  }
};

// Fills the spans with the brush and outlines them with the pen: an outline
// pixel is one of the shape's with a neighbour outside it.
void PaintSpans(TPainter& P, const TSpans& S, const TPenObject* Pen, const TBrushObject* Brush) {
  const TRect& clip = P.Raster().Clip;
  for (std::size_t i = 0; i < S.Rows.size(); ++i) {
    const int y = S.Top + int(i);
    const auto [first, last] = S.Rows[i];
    for (int x = std::max(first, clip.Left); x <= std::min(last, clip.Right - 1); ++x) {
      const bool edge = x == first || x == last || !S.Inside(x, y - 1) || !S.Inside(x, y + 1);
      if (edge && Pen)
        P.Plot(x, y, PixelOf(Pen->Color));
      else if (Brush)
        P.Plot(x, y, PixelOf(Brush->Color));
    }
  }
}

} // namespace

int FillRect(HDC DC, const TRect& R, HBRUSH Brush) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc || !Find<TBrushObject>(Brush)) return 0;
  TPainter p(*dc);
  if (const TBrushObject* brush = BrushOf(Brush)) p.Fill(p.ToDevice(R), PixelOf(brush->Color));
  return 1;
}

int FrameRect(HDC DC, const TRect& R, HBRUSH Brush) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc || !Find<TBrushObject>(Brush)) return 0;
  const TBrushObject* brush = BrushOf(Brush);
  if (R.IsEmpty() || !brush) return 1;
  TPainter p(*dc);
  const TRect r = p.ToDevice(R);
  const std::uint32_t pixel = PixelOf(brush->Color);
  p.Fill(TRect{r.Left, r.Top, r.Right, r.Top + 1}, pixel);
  p.Fill(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, pixel);
  p.Fill(TRect{r.Left, r.Top, r.Left + 1, r.Bottom}, pixel);
  p.Fill(TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, pixel);
  return 1;
}

bool Rectangle(HDC DC, int Left, int Top, int Right, int Bottom) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc) return false;
  TPainter p(*dc);
  const TRect r = p.ToDevice(Normalized(Left, Top, Right, Bottom));
  if (r.IsEmpty()) return true;
  const TPenObject* pen = PenOf(*dc);
  const TBrushObject* brush = BrushOf(dc->State.Brush);
  if (!pen) {
    // Without an outline the fill stops one pixel short of the right and
    // bottom, where the fill inside a one-pixel outline stops too: the right
    // and bottom edges belong to the outline, so a rectangle covers the same
    // pixels inside whether it has one or not.
    if (brush) p.Fill(TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1}, PixelOf(brush->Color));
    return true;
  }
  const int w = pen->Style == PS_DOT ? 1 : pen->Width;
  if (brush) p.Fill(TRect{r.Left + w, r.Top + w, r.Right - w, r.Bottom - w}, PixelOf(brush->Color));
  const std::uint32_t pixel = PixelOf(pen->Color);
  if (pen->Style == PS_DOT) {
    ForEachEdgePixel(r, [&](int x, int y, int i) {
      if (i % 2 == 0) p.Plot(x, y, pixel);
    });
    return true;
  }
  p.Fill(TRect{r.Left, r.Top, r.Right, std::min(r.Top + w, r.Bottom)}, pixel);
  p.Fill(TRect{r.Left, std::max(r.Bottom - w, r.Top), r.Right, r.Bottom}, pixel);
  p.Fill(TRect{r.Left, r.Top, std::min(r.Left + w, r.Right), r.Bottom}, pixel);
  p.Fill(TRect{std::max(r.Right - w, r.Left), r.Top, r.Right, r.Bottom}, pixel);
  return true;
}

bool Ellipse(HDC DC, int Left, int Top, int Right, int Bottom) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc) return false;
  TPainter p(*dc);
  const TRect r = p.ToDevice(Normalized(Left, Top, Right, Bottom));
  if (r.IsEmpty()) return true;
  // The pixels whose centres lie inside the ellipse inscribed in r.
  const double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
  const double a = r.Width() / 2.0, b = r.Height() / 2.0;
  // Rows beyond the clip are left out, but for one each side that tells the edge.
  const TRect& clip = p.Raster().Clip;
  TSpans spans;
  spans.Top = std::max(r.Top, clip.Top - 1);
  for (int y = spans.Top; y < std::min(r.Bottom, clip.Bottom + 1); ++y) {
    const double dy = (y + 0.5 - cy) / b;
    const double half = a * std::sqrt(std::max(0.0, 1 - dy * dy));
    spans.Rows.emplace_back(int(std::ceil(cx - half - 0.5)), int(std::floor(cx + half - 0.5)));
  }
  PaintSpans(p, spans, PenOf(*dc), BrushOf(dc->State.Brush));
  return true;
}

bool Polygon(HDC DC, const TPoint* Points, int Count) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc || !Points || Count < 2) return false;
  TPainter p(*dc);
  std::vector<TPoint> pts;
  for (int i = 0; i < Count; ++i)
    pts.push_back(p.ToDevice(Points[i].X, Points[i].Y));
  const TPenObject* pen = PenOf(*dc);
  if (const TBrushObject* brush = BrushOf(dc->State.Brush)) {
    // Even-odd fill of the pixels whose centres lie inside.
    auto [lo, hi] =
        std::minmax_element(pts.begin(), pts.end(), [](TPoint a, TPoint b) { return a.Y < b.Y; });
    const int top = std::max(lo->Y, p.Raster().Clip.Top);
    const int bottom = std::min(hi->Y, p.Raster().Clip.Bottom);
    std::vector<double> xs;
    for (int y = top; y < bottom; ++y) {
      const double yc = y + 0.5;
      xs.clear();
      for (std::size_t i = 0; i < pts.size(); ++i) {
        const TPoint a = pts[i], b = pts[(i + 1) % pts.size()];
        if ((a.Y <= yc && yc < b.Y) || (b.Y <= yc && yc < a.Y))
          xs.push_back(a.X + (yc - a.Y) * (b.X - a.X) / double(b.Y - a.Y));
      }
      std::sort(xs.begin(), xs.end());
      for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
        p.Fill(TRect{int(std::ceil(xs[i] - 0.5)), y, int(std::ceil(xs[i + 1] - 0.5)), y + 1},
               PixelOf(brush->Color));
    }
  }
  if (pen)
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const TPoint a = pts[i], b = pts[(i + 1) % pts.size()];
      if (a == b)
        PenDot(p, TPenObject{PS_SOLID, 1, pen->Color}, a.X, a.Y);
      else
        PenLine(p, TPenObject{pen->Style, 1, pen->Color}, a, b);
    }
  return true;
}

bool MoveToEx(HDC DC, int X, int Y, TPoint* Old) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc) return false;
  if (Old) *Old = dc->State.PenPos;
  dc->State.PenPos = Point(X, Y);
  return true;
}

bool LineTo(HDC DC, int X, int Y) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc) return false;
  const TPoint from = dc->State.PenPos;
  dc->State.PenPos = Point(X, Y);
  if (const TPenObject* pen = PenOf(*dc)) {
    TPainter p(*dc);
    PenLine(p, *pen, p.ToDevice(from.X, from.Y), p.ToDevice(X, Y));
  }
  return true;
}

bool Polyline(HDC DC, const TPoint* Points, int Count) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc || !Points || Count < 2) return false;
  if (const TPenObject* pen = PenOf(*dc)) {
    TPainter p(*dc);
    for (int i = 1; i < Count; ++i)
      PenLine(p, *pen, p.ToDevice(Points[i - 1].X, Points[i - 1].Y),
              p.ToDevice(Points[i].X, Points[i].Y));
  }
  return true;
}

bool DrawBevel(HDC DC, const TRect& R, COLORREF TopLeft, COLORREF BottomRight) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc) return false;
  TPainter p(*dc);
  const TPenObject light{PS_SOLID, 1, TopLeft & 0xFFFFFF},
      dark{PS_SOLID, 1, BottomRight & 0xFFFFFF};
  const int left = R.Left, top = R.Top, right = R.Right - 1, bottom = R.Bottom - 1;
  PenLine(p, light, p.ToDevice(left, bottom), p.ToDevice(left, top));
  PenLine(p, light, p.ToDevice(left, top), p.ToDevice(right, top));
  PenLine(p, dark, p.ToDevice(right, top), p.ToDevice(right, bottom));
  PenLine(p, dark, p.ToDevice(right, bottom), p.ToDevice(left - 1, bottom));
  return true;
}

COLORREF SetPixel(HDC DC, int X, int Y, COLORREF Color) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc) return InvalidColor;
  TPainter p(*dc);
  const TPoint d = p.ToDevice(X, Y);
  if (!p.CanDraw() || !p.Raster().Visible(d.X, d.Y)) return InvalidColor;
  p.Plot(d.X, d.Y, PixelOf(Color));
  return Color & 0xFFFFFF;
}

COLORREF GetPixel(HDC DC, int X, int Y) {
  TDeviceContext* dc = FindDC(DC);
  TRaster raster;
  if (!dc || !ResolveRaster(*dc, raster)) return InvalidColor;
  const TPoint d{X + raster.Offset.X, Y + raster.Offset.Y};
  if (!raster.Visible(d.X, d.Y)) return InvalidColor;
  return ColorOf(raster.Pixels.Bits[std::ptrdiff_t(d.Y) * raster.Pixels.Width + d.X]);
}

// Inverting every other edge pixel makes a second call erase the first.
// Counted clockwise from the top-left corner, each edge pixel is a step from
// the one before, so the pixels at even counts are those whose X + Y has the
// parity of the corner's: each side is inverted as one rectangle.
bool DrawFocusRect(HDC DC, const TRect& R) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc) return false;
  if (R.IsEmpty()) return true;
  TPainter p(*dc);
  const TRect r = p.ToDevice(R);
  const int parity = r.Left + r.Top;
  if (r.Width() <= 2 || r.Height() <= 2) {
    p.InvertEveryOther(r, parity);
    return true;
  }
  p.InvertEveryOther(TRect{r.Left, r.Top, r.Right, r.Top + 1}, parity);
  p.InvertEveryOther(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, parity);
  p.InvertEveryOther(TRect{r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, parity);
  p.InvertEveryOther(TRect{r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, parity);
  return true;
}
