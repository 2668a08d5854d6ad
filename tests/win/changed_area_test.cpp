// The changed parts of a surface: few, apart, and covering all that changed.
#include "ChangedArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Feeds each table case's rectangles, in order, to a fresh TChangedArea and compares the parts it
// ends up with to the expected ones. Both sides are sorted first, because the order of the parts
// is not promised. A last check outside the table clears an area that held one part and expects it
// to be empty.
struct TCase {
  const char* Name;
  std::vector<TRect> Added;
  std::vector<TRect> Parts; // in any order
};

std::vector<TRect> Sorted(std::span<const TRect> Parts) {
  std::vector<TRect> v(Parts.begin(), Parts.end());
  std::sort(v.begin(), v.end(), [](const TRect& A, const TRect& B) {
    return std::tie(A.Top, A.Left, A.Bottom, A.Right) < std::tie(B.Top, B.Left, B.Bottom, B.Right);
  });
  return v;
}

TEST(TChangedArea, KeepsPartsApartAndJoinsThoseThatMeet) {
  std::vector<TRect> nine; // one more than there are places
  for (int i = 0; i < 9; ++i)
    nine.push_back(Rect(20 * i, 0, 20 * i + 1, 1));
  nine.back() = Rect(161, 0, 162, 1); // nearest the one before it
  // The first eight rectangles fill the places, the last of them at 140 to 141. The ninth, ending
  // at 162, would stretch that one to a width of 22 but the one at 120 to 42. So both are dropped
  // here and their union, 140 to 162, is expected instead.
  std::vector<TRect> eight(nine.begin(), nine.end() - 2);
  eight.push_back(Rect(140, 0, 162, 1));
  const TCase cases[] = {
      {"inside a part", {Rect(0, 0, 10, 10), Rect(2, 2, 5, 5)}, {Rect(0, 0, 10, 10)}},
      {"overlapping", {Rect(0, 0, 10, 10), Rect(5, 5, 15, 15)}, {Rect(0, 0, 15, 15)}},
      {"side by side", {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)}, {Rect(0, 0, 20, 10)}},
      {"apart",
       {Rect(0, 0, 10, 10), Rect(0, 20, 10, 30)},
       {Rect(0, 0, 10, 10), Rect(0, 20, 10, 30)}},
      {"a union that reaches a third part",
       {Rect(0, 0, 10, 10), Rect(20, 0, 30, 10), Rect(5, 0, 25, 10)},
       {Rect(0, 0, 30, 10)}},
      {"empty", {Rect(0, 0, 10, 10), Rect(40, 40, 40, 50)}, {Rect(0, 0, 10, 10)}},
      {"more parts than places: the last joins the one it grows least", nine, eight},
  };
  for (const TCase& c : cases) {
    TChangedArea area;
    for (const TRect& r : c.Added)
      area.Add(r);
    EXPECT_EQ(Sorted(area.Parts()), Sorted(c.Parts)) << c.Name;
  }
  TChangedArea area;
  area.Add(Rect(0, 0, 1, 1));
  area.Clear();
  EXPECT_TRUE(area.IsEmpty());
}

} // namespace
