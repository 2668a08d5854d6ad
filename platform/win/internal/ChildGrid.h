// ChildGrid.h - the children of a window that has many, filed by the squares
// of a grid that their rectangles meet, so that the children meeting a small
// area are found among the few near it and not among all of them. Internal
// to win/.
#pragma once

#include "WinApi.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class TChildGrid {
public:
  // The side of a square in pixels: a control or two high, so that a control
  // lies in few squares and a square holds few controls.
  static constexpr int Cell = 64;
  // A child over more squares than this (a panel filling its form) is kept
  // apart and goes with every search.
  static constexpr int MostCells = 64;

  // Rectangles in the parent's client coordinates; a child is taken off with
  // the rectangle it was filed with.
  void Add(HWND Child, const TRect& Bounds);
  void Remove(HWND Child, const TRect& Bounds);
  // Appends the children whose rectangles meet Area, each once; false once
  // more than Most are found, when walking all the children costs no more.
  bool Find(const TRect& Area, std::size_t Most, std::vector<HWND>& Found) const;

private:
  struct TSpan {
    int Left, Top, Right, Bottom; // squares, inclusive
    std::size_t Count() const { return std::size_t(Right - Left + 1) * (Bottom - Top + 1); }
  };
  struct TEntry {
    HWND Child;
    TRect Bounds;
  };
  static TSpan SpanOf(const TRect& R);
  static std::uint64_t Key(int X, int Y) {
    return std::uint64_t(std::uint32_t(X)) << 32 | std::uint32_t(Y);
  }
  std::unordered_map<std::uint64_t, std::vector<TEntry>> FCells;
  std::vector<TEntry> FLarge;
};
