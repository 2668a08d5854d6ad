// ClipRegion.cpp - clip regions as lists of rectangles that do not overlap.
#include "ClipRegion.h"

#include <algorithm>
#include <utility>

namespace Gdi {

namespace {

struct TEdge {
  int Y;
  bool Opens;
  int Left, Right;
};

// The sweep's working lists, kept from one region to the next: making the
// clip of each paint allocates nothing for them once they have grown to the
// usual count of children. The window manager's one thread makes regions,
// one at a time.
struct TSweepLists {
  std::vector<TEdge> Edges;
  std::vector<std::pair<int, int>> Standing, Gaps, Above;
};

TSweepLists& SweepLists() {
  static TSweepLists lists;
  return lists;
}

} // namespace

// The holes' top and bottom edges cut R into bands in which the same holes
// stand. Across the sweep a list of the holes standing, sorted by their left
// edge, is kept; each band's gaps between their merged x intervals become
// rectangles, and a band whose gaps are those of the band above lengthens
// the rectangles above instead, so a grid of holes leaves one rectangle per
// gap rather than one per cell.
TClipRegion::TClipRegion(const TRect& R, std::span<const TRect> Holes) {
  if (R.IsEmpty()) return;
  TSweepLists& lists = SweepLists();
  std::vector<TEdge>& edges = lists.Edges;
  edges.clear();
  for (const TRect& hole : Holes) {
    const TRect h = Intersection(hole, R);
    if (h.IsEmpty()) continue;
    edges.push_back(TEdge{h.Top, true, h.Left, h.Right});
    edges.push_back(TEdge{h.Bottom, false, h.Left, h.Right});
  }
  if (edges.empty()) {
    FBounds = R; // no hole meets R, as with most windows
    return;
  }
  std::sort(edges.begin(), edges.end(), [](const TEdge& A, const TEdge& B) { return A.Y < B.Y; });

  std::vector<std::pair<int, int>>& standing = lists.Standing; // x intervals, by left edge
  std::vector<std::pair<int, int>>& gaps = lists.Gaps;
  std::vector<std::pair<int, int>>& above = lists.Above;
  standing.clear();
  above.clear();
  // Room at once for what children in a few rows leave, the usual case.
  FRects.reserve(edges.size() + 1);
  std::size_t next = 0;
  int top = R.Top;
  while (top < R.Bottom) {
    for (; next < edges.size() && edges[next].Y == top; ++next) {
      const std::pair<int, int> x{edges[next].Left, edges[next].Right};
      const auto at = std::lower_bound(standing.begin(), standing.end(), x);
      if (edges[next].Opens)
        standing.insert(at, x);
      else
        standing.erase(at); // the hole opened at a smaller Y, so it stands
    }
    const int bottom = next < edges.size() ? edges[next].Y : R.Bottom;

    gaps.clear();
    int x = R.Left;
    for (const auto& [left, right] : standing) {
      if (x < left) gaps.emplace_back(x, left);
      x = std::max(x, right);
    }
    if (x < R.Right) gaps.emplace_back(x, R.Right);

    // The band above's rectangles are the last ones made.
    if (gaps == above && !gaps.empty())
      for (std::size_t i = FRects.size() - gaps.size(); i < FRects.size(); ++i)
        FRects[i].Bottom = bottom;
    else
      for (const auto& [left, right] : gaps)
        FRects.push_back(TRect{left, top, right, bottom});
    std::swap(gaps, above);
    top = bottom;
  }
  Normalize();
}

bool TClipRegion::Contains(int X, int Y) const {
  const TPoint p{X, Y};
  if (!PtInRect(FBounds, p)) return false;
  if (FRects.empty()) return true;
  for (const TRect& rect : FRects) {
    if (rect.Top > Y) break;
    if (PtInRect(rect, p)) return true;
  }
  return false;
}

void TClipRegion::Intersect(const TRect& R) {
  if (FRects.empty()) {
    FBounds = Intersection(FBounds, R);
    return;
  }
  // The parts keep the order of their rectangles' tops.
  std::size_t kept = 0;
  for (const TRect& rect : FRects) {
    if (rect.Top >= R.Bottom) break;
    const TRect part = Intersection(rect, R);
    if (!part.IsEmpty()) FRects[kept++] = part;
  }
  FRects.resize(kept);
  Normalize();
}

// Each rectangle that R cuts leaves up to four: the bands above and below R
// at the rectangle's full width, and the parts left and right of R between
// them. The first takes the rectangle's place, the others go to the end,
// past the rectangles still to be cut.
void TClipRegion::Subtract(const TRect& R) {
  if (Intersection(R, FBounds).IsEmpty()) return;
  if (FRects.empty()) FRects.push_back(FBounds);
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
  std::stable_sort(FRects.begin(), FRects.end(),
                   [](const TRect& A, const TRect& B) { return A.Top < B.Top; });
  Normalize();
}

void TClipRegion::Normalize() {
  FBounds = TRect{};
  for (const TRect& rect : FRects)
    FBounds = Union(FBounds, rect);
  if (FRects.size() == 1) FRects.clear();
}

} // namespace Gdi
