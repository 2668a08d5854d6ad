#include "RubberBand.h"

#include "Graphics.h"

#include <algorithm>

namespace {

// One edge: its pixels black and white by turns, counted from the parent's
// origin so that the four edges join into one dotted line.
class TBandEdge : public TCustomControl {
  KV_CLASS(TBandEdge, TCustomControl)
public:
  using TCustomControl::TCustomControl;

protected:
  void Paint() override {
    TCanvas* canvas = GetCanvas();
    for (int y = 0; y < GetHeight(); ++y)
      for (int x = 0; x < GetWidth(); ++x)
        canvas->SetPixel(x, y, (GetLeft() + x + GetTop() + y) % 2 ? clWhite : clBlack);
  }
};

} // namespace

const TClassInfo& TBandEdge::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TBandEdge>("TBandEdge").Build();
  return Info;
}

void TRubberBand::Show(TWinControl* Parent, const TRect& R) {
  if (FEdges[0] && FEdges[0]->GetParent() != Parent) Hide();
  if (!FEdges[0])
    for (TWinControl*& edge : FEdges) {
      edge = new TBandEdge(nullptr);
      edge->SetParent(Parent);
    }
  const int w = std::max(1, int(R.Width())), h = std::max(1, int(R.Height()));
  FEdges[0]->SetBounds(R.Left, R.Top, w, 1);
  FEdges[1]->SetBounds(R.Left, R.Top + h - 1, w, 1);
  FEdges[2]->SetBounds(R.Left, R.Top, 1, h);
  FEdges[3]->SetBounds(R.Left + w - 1, R.Top, 1, h);
}

void TRubberBand::Hide() {
  for (TWinControl*& edge : FEdges) {
    delete edge;
    edge = nullptr;
  }
}
