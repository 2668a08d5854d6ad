// PaintTarget.h - what the window manager and the drawing code of win/ tell
// each other. Internal to win/.
#pragma once

#include "Backend.h"
#include "WinApi.h"

#include <vector>

// ---- window manager -> drawing ----------------------------------------------------
// Where a window's pixels are: its top-level surface, the surface position of
// its client origin, and the part of the surface it may draw on (its visible
// client area, clipped by its parents). Frame: the whole window instead, its
// origin at the window's top-left corner.
struct TPaintTarget {
  TSurface* Surface = nullptr;
  HWND TopLevel = 0;
  TPoint Origin;
  TRect Clip;
  std::vector<TRect> Excluded; // surface rectangles left out of Clip
};
bool GetPaintTarget(HWND Wnd, TPaintTarget& Target, bool Frame = false);
// The drawing code reports the parts of a top-level surface that it changed
// with SurfaceChanged (WindowManager.h).

// ---- drawing -> window manager ----------------------------------------------------
// A device context drawing on Target (Wnd 0 with no surface: the screen, for metrics).
HDC GdiCreateDC(HWND Wnd, const TPaintTarget& Target);
void GdiDeleteDC(HDC DC);
