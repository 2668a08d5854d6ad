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
  TRect r;
  IntersectRect(r, A, B);
  return r;
}
// The smallest rectangle around A and B; an empty one adds nothing.
inline TRect Union(const TRect& A, const TRect& B) {
  TRect r;
  UnionRect(r, A, B);
  return r;
}

class TClipRegion {
public:
  TClipRegion() = default;
  explicit TClipRegion(const TRect& R) : FBounds(R.IsEmpty() ? TRect{} : R) {}
  // R without Holes, built in one sweep: the same points as subtracting the
  // holes one by one, whose cost grows with the square of their count.
  TClipRegion(const TRect& R, std::span<const TRect> Holes);

  bool IsEmpty() const { return FBounds.IsEmpty(); }
  // The smallest rectangle around the region; all zero when it is empty.
  const TRect& Bounds() const { return FBounds; }
  std::span<const TRect> Rects() const {
    if (!FRects.empty()) return FRects;
    return {&FBounds, FBounds.IsEmpty() ? 0u : 1u};
  }
  bool Contains(int X, int Y) const;

  void Intersect(const TRect& R);
  void Subtract(const TRect& R);

  // Calls F with each part of R inside the region that is not empty.
  template <class F> void ForEachPart(const TRect& R, F f) const {
    for (const TRect& rect : Rects()) {
      if (rect.Top >= R.Bottom) break; // this one and the rest lie below R
      const TRect part = Intersection(R, rect);
      if (!part.IsEmpty()) f(part);
    }
  }

private:
  // Sets the bounds from FRects, and keeps a lone rectangle in them alone.
  void Normalize();

  // A region of one rectangle is its bounds alone, FRects staying empty, so
  // that the usual region, and copying it (SaveDC does), allocates nothing;
  // otherwise FRects holds two rectangles or more, in the order of their top
  // edges, so that a walk for what meets a rectangle stops at the first one
  // below it: a small control's part of a region of many holes is found
  // without looking at the rectangles further down.
  std::vector<TRect> FRects;
  TRect FBounds;
};

} // namespace Gdi
