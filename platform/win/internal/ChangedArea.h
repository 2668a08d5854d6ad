// ChangedArea.h - the part of a top-level surface changed since it was last
// presented: a few rectangles, so that changes far apart (the edits of a
// form moved to another record) are presented without the space between
// them. Internal to win/.
#pragma once

#include "WinApi.h"

#include <array>
#include <cstddef>
#include <span>

class TChangedArea {
public:
  static constexpr std::size_t MaxParts = 8;

  bool IsEmpty() const { return FCount == 0; }
  // Parts that do not overlap, none empty.
  std::span<const TRect> Parts() const { return {FParts.data(), FCount}; }
  void Clear() { FCount = 0; }
  // Inline: every drawing call reports what it touched, and mostly inside a
  // part already changed.
  void Add(const TRect& R) {
    for (std::size_t i = 0; i < FCount; ++i)
      if (R.Left >= FParts[i].Left && R.Top >= FParts[i].Top && R.Right <= FParts[i].Right &&
          R.Bottom <= FParts[i].Bottom)
        return;
    if (!R.IsEmpty()) Join(R);
  }

private:
  void Join(TRect R);

  std::array<TRect, MaxParts> FParts{};
  std::size_t FCount = 0;
};
