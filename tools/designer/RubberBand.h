// RubberBand.h - the frame that a drag on the designed form draws while the
// mouse moves (the band that selects, the rectangle that a component is
// placed in): a dotted line over the form and its components, gone when the
// drag ends.
//
// Its edges are four thin windows above every component: a windowed
// component would hide whatever its parent drew under it, and a window that
// moves has the library repaint what it uncovers, so nothing of an old frame
// stays behind.
#pragma once

#include "Controls.h"

#include <array>

class TRubberBand {
public:
  TRubberBand() = default;
  ~TRubberBand() { Hide(); }
  TRubberBand(const TRubberBand&) = delete;
  TRubberBand& operator=(const TRubberBand&) = delete;

  // Shows the frame along the inside of R, in Parent's client coordinates.
  void Show(TWinControl* Parent, const TRect& R);
  void Hide();
  bool Visible() const { return FEdges[0] != nullptr; }

private:
  std::array<TWinControl*, 4> FEdges{};
};
