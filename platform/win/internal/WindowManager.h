// WindowManager.h - the state of the window manager, shared by the files that
// make it up (windows, focus, painting, timers, the queue). One thread owns it.
//
// Records are looked up by handle every time: a window procedure may destroy
// any window, so no record pointer is kept across a SendMessage.
#pragma once

#include "ChangedArea.h"
#include "ChildGrid.h"
#include "HandleTable.h"
#include "PaintTarget.h"
#include "WinInternal.h"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <vector>

// For the children of a window as they stood at Layout, which of them a
// later sibling overlaps (Later): an area inside a child that none overlaps
// reaches none of its later siblings, which an invalidation then need not
// walk. Built when the walks it would have saved since the last change cost
// as much as building it did last time.
struct TSiblingOverlaps {
  std::uint64_t Layout = ~std::uint64_t(0);
  std::vector<bool> Later;
  std::uint64_t Seen = ~std::uint64_t(0); // the layout that Walked counts for
  std::size_t Walked = 0;                 // siblings walked since the children last changed
  std::size_t Cost = 0;                   // rectangles compared the last time it was built
};

struct TWindowRecord {
  HWND Handle = 0;
  HWND Parent = 0;            // 0 for top-level windows
  std::vector<HWND> Children; // creation order is z-order: later ones on top
  std::size_t Index = 0;      // the place among the parent's children
  TRect Bounds;               // parent client coordinates; screen for top-level windows
  int Border = 0;             // the frame around the client area, on each side
  std::uint32_t Style = 0;    // WS_VISIBLE and WS_DISABLED hold the state
  std::string Caption;
  WNDPROC WndProc = nullptr;
  void* UserData = nullptr;
  bool Destroying = false;

  // The update region, as one rectangle in client coordinates; the frame
  // needs WM_NCPAINT apart from it.
  bool Invalid = false;
  bool FrameInvalid = false;
  bool Erase = false;
  TRect Update;
  unsigned PaintCount = 0; // BeginPaint calls, to spot a WM_PAINT that did not paint
  // The windows of this one's subtree, itself included, that need paint; and
  // how many of the first children the search for the next window to paint
  // may pass over: none of them holds a visible window that needs paint.
  std::size_t NeedPaintBelow = 0;
  std::size_t PaintScanFrom = 0;
  // The window manager's Changes when the whole client area was last
  // invalidated with erasing: while nothing has changed since, a further
  // invalidation of the client area has nothing left to mark.
  std::uint64_t WholeInvalidAt = 0;

  // Counts the changes of the children and of their bounds; and, made for a
  // parent the first time an invalidation inside one of its children could
  // reach their later siblings, which of them a later sibling overlaps.
  std::uint64_t ChildLayout = 0;
  std::unique_ptr<TSiblingOverlaps> Overlaps;
  // The children by the place they lie at, made for a window with many the
  // first time an area is looked up among them (ChildGrid.cpp).
  std::unique_ptr<TChildGrid> Grid;

  // Top-level windows only: the pixels, and the part changed since last presented.
  std::unique_ptr<TSurface> Surface;
  TChangedArea Dirty;

  bool IsChild() const { return (Style & WS_CHILD) != 0; }
  bool IsVisible() const { return (Style & WS_VISIBLE) != 0; }
  bool IsEnabled() const { return (Style & WS_DISABLED) == 0; }
  int ClientWidth() const { return std::max(0, Bounds.Width() - 2 * Border); }
  int ClientHeight() const { return std::max(0, Bounds.Height() - 2 * Border); }
};

struct TTimer {
  HWND Wnd = 0;
  UINT Id = 0;
  UINT Elapse = 0;
  std::uint64_t Due = 0; // on the backend's clock, which never wraps
};

// A window handle is a 16-bit slot number and a 16-bit generation; 256
// emptied slots wait before one is taken again, so a handle comes back only
// after some 16 million windows.
using TWindowTable = THandleTable<HWND, TWindowRecord, 16, 16, 0, 256>;

struct TWindowManager {
  TWindowTable Windows;
  std::vector<HWND> TopLevels;  // creation order
  std::vector<HWND> ZOrder;     // top-level windows, bottom first
  std::size_t InvalidCount = 0; // windows with Invalid or FrameInvalid set
  // Some top-level window's Dirty may be set: the surfaces are to be looked at.
  bool SurfacesChanged = false;
  // Counts validations and changes of the window tree and its geometry: each
  // may leave a window drawn after another valid where that one is invalid.
  std::uint64_t Changes = 1;
  // Counts the surfaces made and dropped and the windows destroyed: the
  // surface that a device context found for its window holds while this
  // stays the same. It goes on counting across a reset of the window manager.
  std::uint64_t SurfaceChanges = 1;

  HWND Focus = 0, Capture = 0, Active = 0;

  std::deque<MSG> Posted; // PostMessage, FIFO
  std::deque<MSG> Input;  // backend input already turned into messages
  bool QuitPosted = false;
  bool InputEnded = false; // the backend reported Quit
  int ExitCode = 0;

  std::vector<TTimer> Timers;

  // Input state as last reported by the backend.
  std::array<bool, 256> KeysDown{};
  bool Shift = false, Ctrl = false, Alt = false;
  bool LeftButton = false, RightButton = false;
};

// Inline: nearly every call of the window manager looks up a window.
inline TWindowManager& WM() {
  static TWindowManager Manager;
  return Manager;
}
inline TWindowRecord* FindWindowRecord(HWND Wnd) {
  return WM().Windows.Find(Wnd);
}
// The drawing code changed Part (inside the surface) of a top-level window's
// surface. Inline: every drawing call reports what it touched.
inline void SurfaceChanged(TWindowRecord& TopLevel, const TRect& Part) {
  WM().SurfacesChanged = true;
  TopLevel.Dirty.Add(Part);
}
// Wnd is Ancestor or lies inside it.
bool IsWithin(HWND Wnd, HWND Ancestor);
// The client origin of a window in the coordinates of its top-level surface.
TPoint SurfaceOrigin(HWND Wnd);
// Where a window lies on its top-level surface, found in one walk up its
// parents. Frame: the whole window is clipped, not its client area.
struct TSurfacePlace {
  TWindowRecord* Top = nullptr; // none when the window or a parent is gone
  TPoint Origin;                // of the client area
  TRect Clip;                   // empty when the window or a parent is hidden
};
TSurfacePlace PlaceOnSurface(HWND Wnd, bool Frame);
// The window's part of the surface, frame included, clipped by every
// ancestor's client area; empty when it or an ancestor is hidden.
TRect SurfaceWindowClip(HWND Wnd);
// The window and all its ancestors are enabled: it may take input.
bool AcceptsInput(HWND Wnd);

// ---- painting (Paint.cpp) ------------------------------------------------------
// Marks R (client coordinates of Wnd) invalid in Wnd and in every visible
// window drawn after it that overlaps R, since those are drawn over it, their
// frames included; Frame: Wnd's own frame too (R may then reach into it).
void InvalidateArea(HWND Wnd, const TRect& R, bool Erase, bool Frame = false);
// The whole window, frame and client.
void InvalidateWindow(HWND Wnd);
// The first visible window needing paint, parents before children.
bool FindPaintMessage(MSG& Msg);
// What the search for that window keeps up to date as the tree changes: R's
// subtree leaves its parent (Joins false) or joins it; R's ancestors are to
// look at all their children again (R was shown, its siblings changed); R
// goes, and its need of paint with it.
void CountPaintNeedInParents(TWindowRecord& R, bool Joins);
// Children come and go through these, which keep their places numbered.
void AddChild(TWindowRecord& Parent, TWindowRecord& Child);
void RemoveChild(TWindowRecord& Parent, TWindowRecord& Child);
void RestartPaintScan(const TWindowRecord& R);
void DropPaintNeed(TWindowRecord& R);
// Sends WM_PAINT; validates the window when its procedure did not paint it.
LRESULT DispatchPaint(const MSG& Msg);

// ---- children by place (ChildGrid.cpp) ----------------------------------------------
// The children of Parent from its From-th on whose rectangles meet Area (the
// parent's client coordinates), in drawing order, found by the grid; false
// when there are too few to look up so, or too many meet Area: walk them all.
bool ChildrenMeeting(TWindowRecord& Parent, std::size_t From, const TRect& Area,
                     std::vector<TWindowRecord*>& Met);

// ---- cleanup when a window goes away or is hidden ------------------------------
void KillWindowTimers(HWND Wnd);   // Timers.cpp
void DropWindowMessages(HWND Wnd); // Queue.cpp
void ForgetWindow(HWND Wnd);       // Focus.cpp: focus, capture, active window
void WindowHidden(HWND Wnd);       // Focus.cpp: capture inside; activates another window

// ---- timers (Timers.cpp) ----------------------------------------------------------
// WM_TIMER of the first due timer; Remove reschedules it from now.
bool TakeDueTimer(MSG& Msg, bool Remove);

// ---- activation (Focus.cpp) -------------------------------------------------------
// Activates a top-level window; FocusIt moves the focus into it when it is elsewhere.
void Activate(HWND TopLevel, bool FocusIt);
