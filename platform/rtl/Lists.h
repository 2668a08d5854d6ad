// Lists.h - small helpers for the lists of pointers and handles that the
// library keeps in vectors.
#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

// Takes the last occurrence of Item out of List, looking from the end:
// components, controls and windows mostly go in the reverse order of their
// making, so a form of many is torn down in linear time.
template <class T, class U> void EraseFromEnd(std::vector<T>& List, const U& Item) {
  auto It = std::find(List.rbegin(), List.rend(), Item);
  if (It != List.rend()) List.erase(std::next(It).base());
}
