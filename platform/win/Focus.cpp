// Focus.cpp - the focus window, the capture window and the active top-level
// window.
//
// A change records the new window first and then notifies, so a window that
// moves the focus again from inside a notification starts a new change; the
// change under way then sends nothing more.
#include "WindowManager.h"

#include <algorithm>

namespace {

// The topmost shown, enabled top-level window other than Except.
HWND NextActiveCandidate(HWND Except) {
  const auto& Z = WM().ZOrder;
  for (auto It = Z.rbegin(); It != Z.rend(); ++It) {
    TWindowRecord* R = FindWindowRecord(*It);
    if (*It != Except && R->IsVisible() && R->IsEnabled() && !(R->Style & WS_POPUP)) return *It;
  }
  return 0;
}

} // namespace

// Order: WM_ACTIVATE (inactive) to the old window, WM_ACTIVATE (active) to
// the new one, then, as the default handling of activation, the focus moves
// into the new window unless it is there already: a window the user brings
// forward takes the keyboard.
void Activate(HWND TopLevel, bool FocusIt) {
  auto& M = WM();
  HWND Old = M.Active;
  if (Old == TopLevel) return;
  M.Active = TopLevel;
  if (IsWindow(Old)) SendMessage(Old, WM_ACTIVATE, WA_INACTIVE, LPARAM(TopLevel));
  if (M.Active != TopLevel) return;
  if (TopLevel) SendMessage(TopLevel, WM_ACTIVATE, WA_ACTIVE, LPARAM(Old));
  if (M.Active != TopLevel || !FocusIt) return;
  if (!TopLevel) {
    if (M.Focus) SetFocus(0);
  } else if (IsWindow(TopLevel) && !IsWithin(M.Focus, TopLevel)) {
    SetFocus(TopLevel);
  }
}

// Order: the focus is recorded, WM_KILLFOCUS goes to the old window, then
// WM_SETFOCUS to the new one unless the old one moved the focus meanwhile.
// A window in another top-level window activates that window first.
HWND SetFocus(HWND Wnd) {
  auto& M = WM();
  if (Wnd && !IsWindow(Wnd)) return 0;
  HWND Previous = M.Focus;
  if (Wnd == Previous) return Previous;
  if (Wnd) {
    HWND Top = GetTopLevel(Wnd);
    if (Top != M.Active) Activate(Top, false);
    if (!IsWindow(Wnd)) return Previous;
  }
  HWND Old = M.Focus;
  if (Wnd == Old) return Previous;
  M.Focus = Wnd;
  // A focus message posted before this change asked for a move that is over:
  // arriving now it would undo this one, and two in flight between windows
  // that each post the next on leaving would hand the focus back and forth
  // for ever. What this change's own notifications post stays.
  std::erase_if(M.Posted, [](const MSG& Posted) { return Posted.message == WM_SETFOCUS; });
  if (IsWindow(Old)) SendMessage(Old, WM_KILLFOCUS, Wnd, 0);
  if (Wnd && M.Focus == Wnd && IsWindow(Wnd)) SendMessage(Wnd, WM_SETFOCUS, Old, 0);
  return Previous;
}

HWND GetFocus() {
  return WM().Focus;
}

HWND SetCapture(HWND Wnd) {
  HWND Old = WM().Capture;
  WM().Capture = IsWindow(Wnd) ? Wnd : 0;
  return Old;
}

bool ReleaseCapture() {
  WM().Capture = 0;
  return true;
}

HWND GetCapture() {
  return WM().Capture;
}

HWND SetActiveWindow(HWND Wnd) {
  HWND Old = WM().Active;
  if (Wnd && !IsWindow(Wnd)) return 0;
  Activate(GetTopLevel(Wnd), true);
  return Old;
}

HWND GetActiveWindow() {
  return WM().Active;
}

// The window is about to go; it is no longer in the top-level lists.
void ForgetWindow(HWND Wnd) {
  auto& M = WM();
  if (M.Focus == Wnd) M.Focus = 0;
  if (M.Capture == Wnd) M.Capture = 0;
  if (M.Active == Wnd) {
    M.Active = 0;
    Activate(NextActiveCandidate(Wnd), true);
  }
}

void WindowHidden(HWND Wnd) {
  auto& M = WM();
  if (M.Capture && IsWithin(M.Capture, Wnd)) M.Capture = 0;
  if (M.Active == Wnd) Activate(NextActiveCandidate(Wnd), true);
}
