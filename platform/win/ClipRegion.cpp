// ClipRegion.cpp - clip regions as lists of rectangles that do not overlap.
#include "ClipRegion.h"

#include <algorithm>

namespace Gdi {

TClipRegion::TClipRegion(const TRect& R) {
  if (!R.IsEmpty()) FRects.push_back(R);
  UpdateBounds();
}

bool TClipRegion::Contains(int X, int Y) const {
  const TPoint p{X, Y};
  return PtInRect(FBounds, p) &&
         std::any_of(FRects.begin(), FRects.end(), [&](const TRect& R) { return PtInRect(R, p); });
}

void TClipRegion::Intersect(const TRect& R) {
  std::vector<TRect> kept;
  for (const TRect& rect : FRects) {
    const TRect part = Intersection(rect, R);
    if (!part.IsEmpty()) kept.push_back(part);
  }
  FRects = std::move(kept);
  UpdateBounds();
}

// Each rectangle that R cuts leaves up to four: the bands above and below R
// at the rectangle's full width, and the parts left and right of R between them.
void TClipRegion::Subtract(const TRect& R) {
  if (Intersection(R, FBounds).IsEmpty()) return;
  std::vector<TRect> kept;
  for (const TRect& rect : FRects) {
    const TRect cut = Intersection(rect, R);
    if (cut.IsEmpty()) {
      kept.push_back(rect);
      continue;
    }
    if (rect.Top < cut.Top) kept.push_back(TRect{rect.Left, rect.Top, rect.Right, cut.Top});
    if (rect.Left < cut.Left) kept.push_back(TRect{rect.Left, cut.Top, cut.Left, cut.Bottom});
    if (cut.Right < rect.Right) kept.push_back(TRect{cut.Right, cut.Top, rect.Right, cut.Bottom});
    if (cut.Bottom < rect.Bottom)
      kept.push_back(TRect{rect.Left, cut.Bottom, rect.Right, rect.Bottom});
  }
  FRects = std::move(kept);
  UpdateBounds();
}

void TClipRegion::UpdateBounds() {
  FBounds = TRect{};
  for (const TRect& rect : FRects)
    UnionRect(FBounds, FBounds, rect);
}

} // namespace Gdi
