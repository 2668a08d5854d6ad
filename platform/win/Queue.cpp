// Queue.cpp - the message queue and the loop's contract.
//
// One thread runs everything. PeekMessage takes, in this order:
//   1. posted messages (PostMessage, WM_CHAR from TranslateMessage), FIFO;
//   2. WM_QUIT once PostQuitMessage was called;
//   3. input the backend has already received (PollEvent), turned into
//      window messages one event at a time, so that the key state and the
//      target of each event are decided when it is taken;
//   4. WM_TIMER of a due timer (Timers.cpp);
//   5. WM_PAINT of the first invalid visible window (Paint.cpp).
// When none of these is there PeekMessage presents the changed surfaces and
// reports nothing: it only looks, so a loop of PeekMessage (ProcessMessages)
// never lets a script go on.
//
// GetMessage and WaitMessage wait in WaitEvent up to the next due timer (no
// timer: no limit), so an idle program uses no CPU. Waiting is the one place
// where a scripted backend runs its next step: the program waits for input
// there, as a user would see it. When the backend returns
// nothing and no time has passed, no input can come any more (a headless
// backend without a script): GetMessage then returns false as for WM_QUIT and
// WaitMessage returns false, rather than spinning.
//
// Keyboard input goes to the focus window, or else the active window; mouse
// input to the capture window, or else the deepest visible child under the
// pointer. Input for a window that is disabled, or inside a disabled one, is
// dropped; a disabled child under the pointer swallows the click.
//
// Characters: backends report printable text as Char events (SDL's text
// input; the headless backend after each printable key). TranslateMessage
// adds only what no backend reports: the control characters of Escape, Enter,
// Tab and Backspace (27, 13, 9, 8) and of Ctrl+letter (1-26).
#include "WindowManager.h"
#include "EndSignals.h"

#include <algorithm>
#include <climits>

namespace {

constexpr LPARAM KeyUpBits = LPARAM(0xC0000000u);
constexpr LPARAM AltBit = LPARAM(1) << 29;

MSG MakeMsg(HWND Wnd, UINT Message, WPARAM WParam, LPARAM LParam) {
  return MSG{Wnd, Message, WParam, LParam, GetTickCount()};
}

void NoteModifiers(const TInputEvent& E) {
  auto& M = WM();
  M.Shift = E.Shift;
  M.Ctrl = E.Ctrl;
  M.Alt = E.Alt;
}

WPARAM MouseKeys() {
  const auto& M = WM();
  WPARAM Keys = 0;
  if (M.LeftButton) Keys |= MK_LBUTTON;
  if (M.RightButton) Keys |= MK_RBUTTON;
  if (M.Shift) Keys |= MK_SHIFT;
  if (M.Ctrl) Keys |= MK_CONTROL;
  return Keys;
}

void TranslateKey(const TInputEvent& E) {
  auto& M = WM();
  HWND Target = IsWindow(M.Focus) ? M.Focus : M.Active;
  if (E.Kind != TInputEvent::Char) M.KeysDown[E.Key & 0xFF] = E.Kind == TInputEvent::KeyDown;
  if (!AcceptsInput(Target)) return;
  if (E.Kind == TInputEvent::Char) {
    M.Input.push_back(MakeMsg(Target, WM_CHAR, E.Character, 1));
    return;
  }
  bool Sys = E.Alt || E.Key == VK_MENU || E.Key == VK_F10;
  bool Up = E.Kind == TInputEvent::KeyUp;
  UINT Message = Up ? (Sys ? WM_SYSKEYUP : WM_KEYUP) : (Sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
  LPARAM Data = 1 | (E.Alt ? AltBit : 0) | (Up ? KeyUpBits : 0);
  M.Input.push_back(MakeMsg(Target, Message, E.Key, Data));
}

// The deepest visible child of TopLevel under the screen point; 0 when a
// disabled window on the way swallows the click.
HWND MouseTarget(HWND TopLevel, TPoint Screen) {
  if (!IsWindowEnabled(TopLevel)) return 0;
  HWND Wnd = TopLevel;
  for (;;) {
    TPoint P = Screen;
    ScreenToClient(Wnd, P);
    HWND Hit = 0;
    for (int I = GetChildCount(Wnd) - 1; I >= 0 && !Hit; --I) {
      HWND C = GetChild(Wnd, I);
      TWindowRecord* R = FindWindowRecord(C);
      if (R->IsVisible() && PtInRect(R->Bounds, P)) Hit = C;
    }
    if (!Hit) return Wnd;
    if (!IsWindowEnabled(Hit)) return 0;
    Wnd = Hit;
  }
}

HWND TopLevelAt(const TInputEvent& E) {
  TWindowRecord* R = FindWindowRecord(E.Surface);
  if (R && !R->IsChild() && R->IsVisible()) return E.Surface;
  return GetTopLevel(WindowFromPoint(E.Pos));
}

UINT MouseMessage(const TInputEvent& E) {
  bool Left = E.Button != 2;
  switch (E.Kind) {
  case TInputEvent::MouseDown:
    if (!Left) return WM_RBUTTONDOWN;
    return E.Clicks == 2 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
  case TInputEvent::MouseUp:
    return Left ? WM_LBUTTONUP : WM_RBUTTONUP;
  default:
    return WM_MOUSEMOVE;
  }
}

void TranslateMouse(const TInputEvent& E) {
  auto& M = WM();
  bool Down = E.Kind == TInputEvent::MouseDown;
  if (E.Kind != TInputEvent::MouseMove) (E.Button == 2 ? M.RightButton : M.LeftButton) = Down;

  HWND Target = IsWindow(M.Capture) ? M.Capture : 0;
  if (!Target) {
    HWND Top = TopLevelAt(E);
    if (!Top) {
      // Over none of the program's windows: whatever followed the pointer
      // (a hint) hears that it has gone.
      if (E.Kind == TInputEvent::MouseMove) M.Input.push_back(MakeMsg(0, WM_MOUSELEAVE, 0, 0));
      return;
    }
    Target = MouseTarget(Top, E.Pos);
    if (!Target) return;
    if (Down && M.Active != Top) Activate(Top, true); // a click activates its window
    if (!IsWindow(Target)) return;
  }
  TPoint P = E.Pos;
  ScreenToClient(Target, P);
  M.Input.push_back(MakeMsg(Target, MouseMessage(E), MouseKeys(), MakeLParam(P.X, P.Y)));
}

void TranslateInput(const TInputEvent& E) {
  NoteModifiers(E);
  switch (E.Kind) {
  case TInputEvent::KeyDown:
  case TInputEvent::KeyUp:
  case TInputEvent::Char:
    TranslateKey(E);
    break;
  case TInputEvent::MouseDown:
  case TInputEvent::MouseUp:
  case TInputEvent::MouseMove:
    TranslateMouse(E);
    break;
  case TInputEvent::Close: {
    TWindowRecord* R = FindWindowRecord(E.Surface);
    if (R && !R->IsChild() && R->IsEnabled())
      WM().Input.push_back(MakeMsg(E.Surface, WM_CLOSE, 0, 0));
    break;
  }
  case TInputEvent::Moved: {
    // The user moved or sized a top-level window: it takes the bounds at
    // once, and WM_MOVE and WM_SIZE tell its owner.
    TWindowRecord* R = FindWindowRecord(E.Surface);
    if (R && !R->IsChild())
      MoveWindow(E.Surface, E.Bounds.Left, E.Bounds.Top, E.Bounds.Width(), E.Bounds.Height(),
                 false);
    break;
  }
  case TInputEvent::Quit:
    WM().InputEnded = true;
    WM().Input.push_back(MakeMsg(0, WM_QUIT, 0, 0));
    break;
  case TInputEvent::None:
    break;
  }
}

bool TakeFrom(std::deque<MSG>& Queue, MSG& Msg, bool Remove) {
  if (Queue.empty()) return false;
  Msg = Queue.front();
  if (Remove) Queue.pop_front();
  return true;
}

bool TakeInput(MSG& Msg, bool Remove) {
  TInputEvent E;
  while (WM().Input.empty() && Backend().PollEvent(E))
    TranslateInput(E);
  return TakeFrom(WM().Input, Msg, Remove);
}

std::uint64_t InputTurn = 0;

bool TakePending(MSG& Msg, bool Remove) {
  auto& M = WM();
  if (TakeFrom(M.Posted, Msg, Remove)) return true;
  if (M.QuitPosted) {
    Msg = MakeMsg(0, WM_QUIT, WPARAM(M.ExitCode), 0);
    if (Remove) M.QuitPosted = false;
    return true;
  }
  if (TakeInput(Msg, Remove) || TakeDueTimer(Msg, Remove)) {
    InputTurn += Remove;
    return true;
  }
  return FindPaintMessage(Msg);
}

// Waits in the backend up to the next due timer. False when nothing came and
// no time passed: no input will ever come.
bool WaitForInput() {
  ++InputTurn;
  PresentChangedSurfaces();
  WatchEndSignals();
  // A signal asked the program to end: the input ends, as when the user
  // closes the display, whichever loop is waiting.
  if (EndRequested() && !WM().InputEnded) {
    TInputEvent Quit;
    Quit.Kind = TInputEvent::Quit;
    TranslateInput(Quit);
    return true;
  }
  int Timeout = -1;
  std::uint64_t Due;
  std::uint64_t Before = Backend().Now();
  if (NextTimerDue(Due))
    Timeout = Due <= Before ? 0 : int(std::min<std::uint64_t>(Due - Before, INT_MAX));
  TInputEvent E;
  if (Backend().WaitEvent(E, Timeout)) {
    TranslateInput(E);
    return true;
  }
  return Backend().Now() != Before;
}

} // namespace

std::uint64_t GetInputTurn() {
  return InputTurn;
}

LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R || !R->WndProc) return 0;
  return R->WndProc(Wnd, Msg, WParam, LParam);
}

// Window 0 posts a message for the loop itself; DispatchMessage ignores it.
bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Wnd && !IsWindow(Wnd)) return false;
  WM().Posted.push_back(MakeMsg(Wnd, Msg, WParam, LParam));
  return true;
}

void PostQuitMessage(int ExitCode) {
  WM().QuitPosted = true;
  WM().ExitCode = ExitCode;
}

bool InputEnded() {
  return WM().InputEnded;
}

void DropWindowMessages(HWND Wnd) {
  auto ForWnd = [Wnd](const MSG& M) { return M.hwnd == Wnd; };
  std::erase_if(WM().Posted, ForWnd);
  std::erase_if(WM().Input, ForWnd);
}

bool PeekMessage(MSG& Msg, UINT RemoveFlag) {
  bool Remove = (RemoveFlag & PM_REMOVE) != 0;
  if (TakePending(Msg, Remove)) return true;
  PresentChangedSurfaces();
  return false;
}

bool PeekMessage(MSG& Msg, HWND Wnd, UINT MsgMin, UINT MsgMax, UINT RemoveFlag) {
  auto& Posted = WM().Posted;
  auto It = std::find_if(Posted.begin(), Posted.end(), [&](const MSG& M) {
    return M.hwnd == Wnd && M.message >= MsgMin && M.message <= MsgMax;
  });
  if (It == Posted.end()) return false;
  Msg = *It;
  if (RemoveFlag & PM_REMOVE) Posted.erase(It);
  return true;
}

bool GetMessage(MSG& Msg) {
  for (;;) {
    if (PeekMessage(Msg, PM_REMOVE)) return Msg.message != WM_QUIT;
    if (!WaitForInput()) {
      Msg = MakeMsg(0, WM_QUIT, 0, 0);
      return false;
    }
  }
}

bool WaitMessage() {
  MSG Msg;
  while (!PeekMessage(Msg, PM_NOREMOVE))
    if (!WaitForInput()) return false;
  return true;
}

LRESULT DispatchMessage(const MSG& Msg) {
  if (!Msg.hwnd) return 0;
  if (Msg.message == WM_PAINT) return DispatchPaint(Msg);
  return SendMessage(Msg.hwnd, Msg.message, Msg.wParam, Msg.lParam);
}

bool TranslateMessage(const MSG& Msg) {
  const auto& M = WM();
  // Alt with a letter or digit: the character as WM_SYSCHAR, for accelerators.
  if (Msg.message == WM_SYSKEYDOWN) {
    WPARAM k = Msg.wParam;
    if (!((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9'))) return false;
    Char C = (k >= 'A' && k <= 'Z' && !M.Shift) ? Char(k - 'A' + 'a') : Char(k);
    return PostMessage(Msg.hwnd, WM_SYSCHAR, C, Msg.lParam);
  }
  if (Msg.message != WM_KEYDOWN) return false;
  Char C = 0;
  switch (Msg.wParam) {
  case VK_ESCAPE:
  case VK_RETURN:
  case VK_TAB:
  case VK_BACK:
    C = Char(Msg.wParam);
    break;
  default:
    if (M.Ctrl && !M.Alt && Msg.wParam >= 'A' && Msg.wParam <= 'Z') C = Char(Msg.wParam - 'A' + 1);
  }
  if (!C) return false;
  return PostMessage(Msg.hwnd, WM_CHAR, C, Msg.lParam);
}

SmallInt GetKeyState(int VirtKey) {
  const auto& M = WM();
  bool Down = false;
  switch (VirtKey) {
  case VK_SHIFT:
    Down = M.Shift;
    break;
  case VK_CONTROL:
    Down = M.Ctrl;
    break;
  case VK_MENU:
    Down = M.Alt;
    break;
  case VK_LBUTTON:
    Down = M.LeftButton;
    break;
  default:
    Down = VirtKey >= 0 && VirtKey < 256 && M.KeysDown[std::size_t(VirtKey)];
  }
  return Down ? SmallInt(-0x8000) : SmallInt(0);
}

std::uint32_t GetTickCount() {
  return std::uint32_t(Backend().Now());
}

std::uint64_t GetTickCount64() {
  return Backend().Now();
}
