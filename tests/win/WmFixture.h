// WmFixture.h - a fresh window manager on a fresh headless backend, and
// windows whose procedure logs what they receive.
#pragma once

#include "WinApi.h"
#include "PaintTarget.h"
#include "WinInternal.h"
#include "Headless.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// The default comparison covers all four fields, so tests can compare whole logs with EXPECT_EQ.
struct TLogged {
  HWND Wnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  friend bool operator==(const TLogged&, const TLogged&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a mismatch; messages
// appear in hexadecimal.
inline void PrintTo(const TLogged& L, std::ostream* Os) {
  *Os << "{" << L.Wnd << ", 0x" << std::hex << L.Msg << std::dec << ", " << L.WParam << ", "
      << L.LParam << "}";
}

class TWmFixture : public ::testing::Test {
protected:
  // Messages that every window gets and most tests do not look at.
  static bool IsHousekeeping(UINT Msg) {
    return Msg == WM_CREATE || Msg == WM_SHOWWINDOW || Msg == WM_ERASEBKGND;
  }

  void SetUp() override {
    ResetWindowing();
    auto B = std::make_unique<THeadlessBackend>();
    // The plain pointer is taken before ownership moves to SetBackend, so that tests can still
    // push events. It must not be used after the backend is replaced.
    Headless = B.get();
    SetBackend(std::move(B));
    Current = this;
  }
  void TearDown() override {
    ResetWindowing();
    // Cleared last, because Proc dereferences Current and a reset that sends messages would still
    // need it.
    Current = nullptr;
  }

  static LRESULT Proc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    TWmFixture& F = *Current;
    // Logging comes before the handler runs, so messages sent from within a handler appear after
    // the one that caused them.
    if (!IsHousekeeping(Msg) || F.LogAll) F.Log.push_back({Wnd, Msg, WParam, LParam});
    auto It = F.Handlers.find(Wnd);
    // A handler takes over completely: its result is returned and the default painting below is
    // skipped, so one that receives WM_PAINT must do its own BeginPaint and EndPaint.
    if (It != F.Handlers.end() && It->second) {
      auto Handler = It->second; // the handler may replace itself
      return Handler(Msg, WParam, LParam);
    }
    if (Msg == WM_PAINT) {
      PAINTSTRUCT Ps;
      BeginPaint(Wnd, Ps);
      EndPaint(Wnd, Ps);
    }
    return 0;
  }

  HWND Top(const TRect& R = Bounds(100, 50, 200, 150), std::uint32_t Style = WS_VISIBLE) {
    return CreateWindow(TCreateParams{0, R, Style, "Top", &Proc, nullptr});
  }
  HWND Child(HWND Parent, const TRect& R, std::uint32_t Style = WS_VISIBLE) {
    return CreateWindow(TCreateParams{Parent, R, Style | WS_CHILD, "", &Proc, nullptr});
  }

  // Dispatches everything pending, as a program's message loop would.
  void Pump() {
    MSG M;
    // The limit of 1000 ends the loop when handling a message keeps producing another, such as a
    // window that invalidates itself while painting.
    for (int Guard = 0; Guard < 1000 && PeekMessage(M, PM_REMOVE); ++Guard) {
      TranslateMessage(M);
      DispatchMessage(M);
    }
  }
  // Messages of one kind from the log, in order.
  std::vector<TLogged> Only(UINT Msg) const {
    std::vector<TLogged> R;
    for (const TLogged& L : Log)
      if (L.Msg == Msg) R.push_back(L);
    return R;
  }
  // One entry for each message, so a window that got two appears twice.
  std::vector<HWND> WindowsOf(UINT Msg) const {
    std::vector<HWND> R;
    for (const TLogged& L : Only(Msg))
      R.push_back(L.Wnd);
    return R;
  }
  void PushMouse(TInputEvent::TKind Kind, TPoint Screen, int Clicks = 1, int Button = 1) {
    TInputEvent E;
    E.Kind = Kind;
    E.Pos = Screen;
    E.Clicks = Clicks;
    E.Button = Button;
    Headless->PushEvent(E);
  }

  // A window procedure is a plain function without an object, so Proc reaches the running test's
  // log and handlers through this.
  static inline TWmFixture* Current = nullptr;
  THeadlessBackend* Headless = nullptr;
  std::vector<TLogged> Log;
  bool LogAll = false;
  // Keyed by window handle, so a handler is normally set after creation and the messages sent
  // during creation reach only the default path.
  std::map<HWND, std::function<LRESULT(UINT, WPARAM, LPARAM)>> Handlers;
};
