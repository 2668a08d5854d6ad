// ClipRegion.h - the part of a device a context may draw on: a few
// rectangles that do not overlap. Internal to win/.
//
// A window that clips its children leaves their rectangles out of its own
// painting, so its clip is its update area with holes; most contexts keep
// one rectangle.
#pragma once

#include "WinApi.h"

#include <algorithm>
#include <span>
#include <vector>

namespace Gdi {

// The common part of A and B; all zero when they do not meet.
inline TRect Intersection(const TRect& A, const TRect& B) {
  const TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                std::min(A.Bottom, B.Bottom)};
  return r.IsEmpty() ? TRect{} : r;
}

class TClipRegion {
public:
  TClipRegion() = default;
  explicit TClipRegion(const TRect& R);
  // R without Holes, built in one sweep: the same points as subtracting the
  // holes one by one, whose cost grows with the square of their count.
  TClipRegion(const TRect& R, std::span<const TRect> Holes);

  bool IsEmpty() const { return FRects.empty(); }
  // The smallest rectangle around the region; all zero when it is empty.
  const TRect& Bounds() const { return FBounds; }
  const std::vector<TRect>& Rects() const { return FRects; }
  bool Contains(int X, int Y) const;

  void Intersect(const TRect& R);
  void Subtract(const TRect& R);

  // Calls F with each part of R inside the region that is not empty.
  template <class F> void ForEachPart(const TRect& R, F f) const {
    if (FRects.size() == 1) {
      const TRect part = Intersection(R, FRects.front());
      if (!part.IsEmpty()) f(part);
      return;
    }
    for (const TRect& rect : FRects) {
      const TRect part = Intersection(R, rect);
      if (!part.IsEmpty()) f(part);
    }
  }

private:
  void UpdateBounds();

  std::vector<TRect> FRects;
  TRect FBounds;
};

} // namespace Gdi
