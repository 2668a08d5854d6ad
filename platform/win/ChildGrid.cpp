// ChildGrid.cpp - the children of a window found by the place they lie at.
//
// A window gets its grid the first time an area is looked up among its
// children once they are many, and keeps it as they come, go and move: a form
// of a thousand controls then finds the few under a changed area in the time
// that a form of ten takes.
#include "WindowManager.h"

#include <algorithm>
#include <cassert>

namespace {

template <class TEntry> void EraseOne(std::vector<TEntry>& List, HWND Wnd) {
  auto It = std::find_if(List.begin(), List.end(), [&](const TEntry& E) { return E.Child == Wnd; });
  assert(It != List.end());
  if (It == List.end()) return;
  *It = List.back();
  List.pop_back();
}

bool Meets(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

} // namespace

// Squares are numbered by their left and top edges, downwards from 0 for
// negative coordinates too (an arithmetic shift).
TChildGrid::TSpan TChildGrid::SpanOf(const TRect& R) {
  static_assert(Cell == 64);
  return {R.Left >> 6, R.Top >> 6, (R.Right - 1) >> 6, (R.Bottom - 1) >> 6};
}

void TChildGrid::Add(HWND Child, const TRect& Bounds) {
  if (Bounds.IsEmpty()) return; // meets nothing
  const TSpan S = SpanOf(Bounds);
  if (S.Count() > std::size_t(MostCells)) {
    FLarge.push_back({Child, Bounds});
    return;
  }
  for (int Y = S.Top; Y <= S.Bottom; ++Y)
    for (int X = S.Left; X <= S.Right; ++X)
      FCells[Key(X, Y)].push_back({Child, Bounds});
}

void TChildGrid::Remove(HWND Child, const TRect& Bounds) {
  if (Bounds.IsEmpty()) return;
  const TSpan S = SpanOf(Bounds);
  if (S.Count() > std::size_t(MostCells)) {
    EraseOne(FLarge, Child);
    return;
  }
  for (int Y = S.Top; Y <= S.Bottom; ++Y)
    for (int X = S.Left; X <= S.Right; ++X) {
      auto It = FCells.find(Key(X, Y));
      assert(It != FCells.end());
      if (It == FCells.end()) continue;
      EraseOne(It->second, Child);
      if (It->second.empty()) FCells.erase(It);
    }
}

// A child filed in several of the squares searched is taken in the first of
// them, top left, alone.
bool TChildGrid::Find(const TRect& Area, std::size_t Most, std::vector<HWND>& Found) const {
  if (Area.IsEmpty()) return true;
  const TSpan S = SpanOf(Area);
  if (S.Count() > Most) return false;
  for (const TEntry& E : FLarge)
    if (Meets(E.Bounds, Area)) Found.push_back(E.Child);
  for (int Y = S.Top; Y <= S.Bottom; ++Y)
    for (int X = S.Left; X <= S.Right; ++X) {
      auto It = FCells.find(Key(X, Y));
      if (It == FCells.end()) continue;
      for (const TEntry& E : It->second)
        if (Meets(E.Bounds, Area) && X == std::max(S.Left, E.Bounds.Left >> 6) &&
            Y == std::max(S.Top, E.Bounds.Top >> 6))
          Found.push_back(E.Child);
      if (Found.size() > Most) return false;
    }
  return Found.size() <= Most;
}

namespace {

// Fewer children than this are walked: the grid would cost more than it saves.
constexpr std::size_t GridFrom = 16;

} // namespace

bool ChildrenMeeting(TWindowRecord& Parent, std::size_t From, const TRect& Area,
                     std::vector<TWindowRecord*>& Met) {
  const auto& Children = Parent.Children;
  if (Children.size() - std::min(From, Children.size()) < GridFrom) return false;
  if (!Parent.Grid) {
    Parent.Grid = std::make_unique<TChildGrid>();
    for (HWND Child : Children)
      Parent.Grid->Add(Child, FindWindowRecord(Child)->Bounds);
  }
  // Taken whole before anything is visited, so one list serves every search.
  static std::vector<HWND> Found;
  Found.clear();
  // Finding more than the children from From on costs more than walking them.
  if (!Parent.Grid->Find(Area, Children.size() - From, Found)) return false;
  for (HWND Wnd : Found)
    if (TWindowRecord* C = FindWindowRecord(Wnd); C->Index >= From) Met.push_back(C);
  std::sort(Met.begin(), Met.end(),
            [](const TWindowRecord* A, const TWindowRecord* B) { return A->Index < B->Index; });
  // The same as walking them all finds.
  assert(std::count_if(Children.begin() + std::ptrdiff_t(From), Children.end(), [&](HWND Wnd) {
           return Meets(FindWindowRecord(Wnd)->Bounds, Area);
         }) == std::ptrdiff_t(Met.size()));
  return true;
}
