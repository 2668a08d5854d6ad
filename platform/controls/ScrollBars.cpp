/*
 * Draws a vertical scroll bar and works out the new first item after a click on it. Neither
 * function keeps state: the caller holds Top and passes the same Bar, Count and Visible to both.
 */
#include "ScrollBars.h"

#include "Controls.h"

#include <algorithm>

void PaintVertScrollBar(TCanvas* Canvas, const TRect& Bar, int Count, int Visible, int Top) {
  TBrush* brush = Canvas->GetBrush();
  brush->SetColor(clScrollBar);
  Canvas->FillRect(Bar);
  const bool scrollable = Count > Visible;
  auto button = [&](TRect R) {
    brush->SetColor(clBtnFace);
    Canvas->FillRect(R);
    Frame3D(Canvas, R, clBtnHighlight, cl3DDkShadow, 1);
  };
  auto arrow = [&](const TRect& R, bool Up) {
    const int cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
    const int d = Up ? -1 : 1; // the tip's side
    const TPoint pts[] = {{cx - 3, cy - d}, {cx + 3, cy - d}, {cx, cy + 2 * d}};
    TColor c = scrollable ? clBtnText : clGrayText;
    brush->SetColor(c);
    Canvas->GetPen()->SetColor(c);
    Canvas->Polygon(pts);
  };
  const TRect up = Rect(Bar.Left, Bar.Top, Bar.Right, Bar.Top + ScrollBarWidth);
  const TRect down = Rect(Bar.Left, Bar.Bottom - ScrollBarWidth, Bar.Right, Bar.Bottom);
  button(up);
  arrow(up, true);
  button(down);
  arrow(down, false);
  // With everything in view there is no thumb, and Count is above zero for the division below.
  if (!scrollable) return;
  const int track = down.Top - up.Bottom;
  const int thumb = std::max(8, track * Visible / Count);
  // For a track of 100, Count 50, Visible 10 and Top 20, the thumb is 20 long and starts 80 * 20 /
  // 40 = 40 down the track.
  const int top = up.Bottom + (track - thumb) * Top / std::max(1, Count - Visible);
  button(Rect(Bar.Left, top, Bar.Right, top + thumb));
}

int VertScrollBarClick(const TRect& Bar, int Y, int Count, int Visible, int Top) {
  if (Y < Bar.Top + ScrollBarWidth)
    --Top;
  else if (Y >= Bar.Bottom - ScrollBarWidth)
    ++Top;
  else
    Top += Y < (Bar.Top + Bar.Bottom) / 2 ? -Visible : Visible;
  // The inner max keeps the upper bound from falling below 0 when the items fit.
  return std::clamp(Top, 0, std::max(0, Count - Visible));
}
