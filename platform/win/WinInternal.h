// WinInternal.h - what the window manager and the drawing code of win/ tell
// each other, and what the library's own loop and driver need beyond WinApi.h.
// Not for components.
#pragma once

#include "Backend.h"
#include "WinApi.h"

#include <cstdint>
#include <functional>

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
};
bool GetPaintTarget(HWND Wnd, TPaintTarget& Target, bool Frame = false);
// The drawing code reports the part of a top-level surface that it changed.
void SurfaceChanged(HWND TopLevel, const TRect& SurfaceRect);

// ---- drawing -> window manager ----------------------------------------------------
// A device context drawing on Target (Wnd 0 with no surface: the screen, for metrics).
HDC GdiCreateDC(HWND Wnd, const TPaintTarget& Target);
void GdiDeleteDC(HDC DC);

// ---- loop and driver -----------------------------------------------------------------
// The time at which the next timer is due; false when no timer runs.
bool NextTimerDue(std::uint32_t& At);
// True once the backend has reported the end of its input (a script that has
// ended, the system asking the program to quit): no user acts any more.
bool InputEnded();
// Counts the loop's turns: it moves when the loop takes an input or timer
// message and when it goes idle, and nowhere else. What one input message sets
// off runs within one turn, so a source that others may change (another
// program's commits) need be looked at only once a turn.
std::uint64_t GetInputTurn();
// Presents every surface whose pixels changed since it was last presented.
void PresentChangedSurfaces();
// Top-level windows in creation order.
int GetTopLevelCount();
HWND GetTopLevelWindow(int Index);
// The pixels of a top-level window.
const TSurface* GetWindowSurface(HWND TopLevel);
// Drops every window, timer and queued message (between tests).
void ResetWindowing();
