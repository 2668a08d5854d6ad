// ChangedArea.cpp - the changed parts of a surface, kept few and apart.
#include "ChangedArea.h"
#include "ClipRegion.h"

#include <cstdint>
#include <limits>

namespace {

using Gdi::Union;

std::int64_t Area(const TRect& R) {
  return std::int64_t(R.Width()) * R.Height();
}

// Two parts become one where they overlap, or where the rectangle around
// both holds no pixel that neither does (side by side, one as high as the
// other): presenting it copies nothing more.
bool Joins(const TRect& A, const TRect& B) {
  TRect common;
  return IntersectRect(common, A, B) || Area(Union(A, B)) <= Area(A) + Area(B);
}

} // namespace

// R takes in every part it joins, and each union may join further parts.
// When all the places are taken, R joins the part that grows the area least.
void TChangedArea::Join(TRect R) {
  for (;;) {
    std::size_t i = 0;
    while (i < FCount && !Joins(R, FParts[i]))
      ++i;
    if (i == FCount) {
      if (FCount < MaxParts) break;
      std::int64_t least = std::numeric_limits<std::int64_t>::max();
      for (std::size_t j = 0; j < FCount; ++j) {
        const std::int64_t growth = Area(Union(R, FParts[j])) - Area(FParts[j]);
        if (growth < least) least = growth, i = j;
      }
    }
    R = Union(R, FParts[i]);
    FParts[i] = FParts[--FCount];
  }
  FParts[FCount++] = R;
}
