// Rects.cpp - rectangle helpers. A rectangle covers [Left, Right) x [Top, Bottom);
// one with no area is empty.
#include "WinApi.h"

#include <algorithm>

bool InflateRect(TRect& R, int dx, int dy) {
  R = TRect{R.Left - dx, R.Top - dy, R.Right + dx, R.Bottom + dy};
  return true;
}

bool OffsetRect(TRect& R, int dx, int dy) {
  R = TRect{R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy};
  return true;
}

bool IntersectRect(TRect& Dst, const TRect& A, const TRect& B) {
  const TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                std::min(A.Bottom, B.Bottom)};
  Dst = r.IsEmpty() ? TRect{} : r;
  return !r.IsEmpty();
}

// An empty rectangle adds nothing to the union.
bool UnionRect(TRect& Dst, const TRect& A, const TRect& B) {
  if (A.IsEmpty())
    Dst = B.IsEmpty() ? TRect{} : B;
  else if (B.IsEmpty())
    Dst = A;
  else
    Dst = TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                std::max(A.Bottom, B.Bottom)};
  return !Dst.IsEmpty();
}

bool PtInRect(const TRect& R, TPoint P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

bool IsRectEmpty(const TRect& R) {
  return R.IsEmpty();
}
