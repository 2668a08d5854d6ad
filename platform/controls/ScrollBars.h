// ScrollBars.h - the vertical scroll bar that a control draws in its own
// client area over a list of equal items (a memo's lines, an inspector's
// rows): arrow buttons at both ends and a thumb showing where the first item
// shown is. A click on an arrow scrolls by an item, one on the track above or
// below the thumb's middle by a page.
#pragma once

#include "Graphics.h"

constexpr int ScrollBarWidth = 16;

// Paints the bar in Bar for Count items, Visible of them shown from Top.
void PaintVertScrollBar(TCanvas* Canvas, const TRect& Bar, int Count, int Visible, int Top);
// The first item shown after a click at Y on the bar (kept within the items).
int VertScrollBarClick(const TRect& Bar, int Y, int Count, int Visible, int Top);
