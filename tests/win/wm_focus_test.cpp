// Focus, activation and their messages.
#include "WmFixture.h"

namespace {

// Checks who holds the focus, the capture and the activation, and the exact order of the messages
// a change sends. FocusLog reduces the fixture's log to focus and activation messages, so that
// others do not disturb the comparison. Tests clear the log once their windows stand, because
// showing a new top-level window activates it. Some install a handler that moves the focus from
// inside a notification.
class TFocus : public TWmFixture {
protected:
  std::vector<TLogged> FocusLog() const {
    std::vector<TLogged> R;
    for (const TLogged& L : Log)
      if (L.Msg == WM_SETFOCUS || L.Msg == WM_KILLFOCUS || L.Msg == WM_ACTIVATE) R.push_back(L);
    return R;
  }
};

TEST_F(TFocus, KillThenSetWithTheOtherWindowInWParam) {
  HWND T = Top();
  HWND A = Child(T, Bounds(0, 0, 10, 10));
  HWND B = Child(T, Bounds(20, 0, 10, 10));
  SetFocus(A);
  Log.clear();
  EXPECT_EQ(SetFocus(B), A);
  EXPECT_EQ(GetFocus(), B);
  // The loser is told first and finds the gainer in wParam, then the gainer finds the loser there.
  std::vector<TLogged> Expected = {{A, WM_KILLFOCUS, B, 0}, {B, WM_SETFOCUS, A, 0}};
  EXPECT_EQ(FocusLog(), Expected);
  Log.clear();
  // Setting the focus where it already is returns the same window and sends nothing at all.
  EXPECT_EQ(SetFocus(B), B);
  EXPECT_TRUE(Log.empty());
}

TEST_F(TFocus, FocusInAnotherTopLevelWindowActivatesItFirst) {
  HWND T1 = Top();
  HWND A = Child(T1, Bounds(0, 0, 10, 10));
  HWND T2 = Top();
  HWND B = Child(T2, Bounds(0, 0, 10, 10));
  ASSERT_EQ(GetActiveWindow(), T2);
  SetFocus(B);
  Log.clear();
  SetFocus(A);
  std::vector<TLogged> Expected = {{T2, WM_ACTIVATE, WA_INACTIVE, LPARAM(T1)},
                                   {T1, WM_ACTIVATE, WA_ACTIVE, LPARAM(T2)},
                                   {B, WM_KILLFOCUS, A, 0},
                                   {A, WM_SETFOCUS, B, 0}};
  EXPECT_EQ(FocusLog(), Expected);
  EXPECT_EQ(GetActiveWindow(), T1);
}

TEST_F(TFocus, ActivationMovesTheFocusInUnlessTheWindowDidSo) {
  HWND T1 = Top();
  HWND A = Child(T1, Bounds(0, 0, 10, 10));
  HWND T2 = Top();
  EXPECT_EQ(GetFocus(), T2) << "a window without a control of its own takes the focus";
  Handlers[T1] = [&](UINT Msg, WPARAM W, LPARAM) -> LRESULT {
    // By the time the activation would place the focus itself, it is already inside T1 and has to
    // stay on A.
    if (Msg == WM_ACTIVATE && W == WA_ACTIVE) SetFocus(A);
    return 0;
  };
  EXPECT_EQ(SetActiveWindow(T1), T2);
  EXPECT_EQ(GetFocus(), A);
}

// A focus change made inside a notification wins; the one under way stops.
TEST_F(TFocus, SetFocusInsideKillFocusAbandonsTheChangeUnderWay) {
  HWND T = Top();
  HWND A = Child(T, Bounds(0, 0, 10, 10));
  HWND B = Child(T, Bounds(20, 0, 10, 10));
  HWND C = Child(T, Bounds(40, 0, 10, 10));
  SetFocus(A);
  Handlers[A] = [&](UINT Msg, WPARAM, LPARAM) -> LRESULT {
    // The focus already reads as B while A is being told, and the check limits the handler to that
    // one change.
    if (Msg == WM_KILLFOCUS && GetFocus() == B) SetFocus(C);
    return 0;
  };
  Log.clear();
  SetFocus(B);
  EXPECT_EQ(GetFocus(), C);
  EXPECT_TRUE(WindowsOf(WM_SETFOCUS) == (std::vector<HWND>{C}));
  std::vector<TLogged> Kills = Only(WM_KILLFOCUS);
  ASSERT_EQ(Kills.size(), 2u);
  EXPECT_EQ(Kills[0], (TLogged{A, WM_KILLFOCUS, B, 0}));
  // B is told it lost the focus although it never received WM_SETFOCUS.
  EXPECT_EQ(Kills[1], (TLogged{B, WM_KILLFOCUS, C, 0}));
}

TEST_F(TFocus, DestroyingForgetsFocusCaptureAndActivatesAnother) {
  HWND T1 = Top();
  HWND T2 = Top();
  HWND B = Child(T2, Bounds(0, 0, 10, 10));
  SetFocus(B);
  SetCapture(B);
  // The child B goes down with T2, taking both focus and capture with it.
  DestroyWindow(T2);
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(GetActiveWindow(), T1);
  EXPECT_EQ(GetFocus(), T1);
}

TEST_F(TFocus, HidingTheActiveWindowActivatesTheNextOne) {
  HWND T1 = Top();
  HWND T2 = Top();
  ShowWindow(T2, false);
  EXPECT_EQ(GetActiveWindow(), T1);
  ShowWindow(T2, true);
  EXPECT_EQ(GetActiveWindow(), T2);
  HWND Hint = Top(Bounds(0, 0, 10, 10), WS_VISIBLE | WS_POPUP);
  EXPECT_EQ(GetActiveWindow(), T2) << "a popup is shown without activation";
  EXPECT_TRUE(IsWindowVisible(Hint));
}

} // namespace
