// WinInternal.h - what the library's own loop and driver, and the tests of
// the library, need of win/ beyond WinApi.h. Not for components.
#pragma once

#include "Backend.h"
#include "WinApi.h"

#include <cstdint>
#include <functional>

// ---- loop and driver -----------------------------------------------------------------
// The time at which the next timer is due; false when no timer runs.
bool NextTimerDue(std::uint64_t& At);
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
