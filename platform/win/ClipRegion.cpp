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
  std::size_t kept = 0;
  for (const TRect& rect : FRects) {
    const TRect part = Intersection(rect, R);
    if (!part.IsEmpty()) FRects[kept++] = part;
  }
  FRects.resize(kept);
  UpdateBounds();
}

// Each rectangle that R cuts leaves up to four: the bands above and below R
// at the rectangle's full width, and the parts left and right of R between
// them. The first takes the rectangle's place, the others go to the end,
// past the rectangles still to be cut.
void TClipRegion::Subtract(const TRect& R) {
  if (Intersection(R, FBounds).IsEmpty()) return;
  const std::size_t count = FRects.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const TRect rect = FRects[i];
    const TRect cut = Intersection(rect, R);
    if (cut.IsEmpty()) {
      FRects[kept++] = rect;
      continue;
    }
    TRect pieces[4];
    int n = 0;
    if (rect.Top < cut.Top) pieces[n++] = TRect{rect.Left, rect.Top, rect.Right, cut.Top};
    if (rect.Left < cut.Left) pieces[n++] = TRect{rect.Left, cut.Top, cut.Left, cut.Bottom};
    if (cut.Right < rect.Right) pieces[n++] = TRect{cut.Right, cut.Top, rect.Right, cut.Bottom};
    if (cut.Bottom < rect.Bottom)
      pieces[n++] = TRect{rect.Left, cut.Bottom, rect.Right, rect.Bottom};
    if (n > 0) FRects[kept++] = pieces[0];
    for (int j = 1; j < n; ++j)
      FRects.push_back(pieces[j]);
  }
  // Kept rectangles sit in [0, kept), new pieces from count on.
  FRects.erase(FRects.begin() + std::ptrdiff_t(kept), FRects.begin() + std::ptrdiff_t(count));
  UpdateBounds();
}

void TClipRegion::UpdateBounds() {
  FBounds = TRect{};
  for (const TRect& rect : FRects)
    FBounds =
        FBounds.IsEmpty()
            ? rect
            : TRect{std::min(FBounds.Left, rect.Left), std::min(FBounds.Top, rect.Top),
                    std::max(FBounds.Right, rect.Right), std::max(FBounds.Bottom, rect.Bottom)};
}

} // namespace Gdi
