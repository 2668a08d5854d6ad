// The window tree, geometry and what the backend is told about top-level windows.
#include "WmFixture.h"

#include <set>

namespace {

using TWindows = TWmFixture;

TEST_F(TWindows, TreeKeepsCreationOrderAndCoordinatesAddUp) {
  HWND T = Top(Bounds(100, 50, 200, 150));
  HWND Panel = Child(T, Bounds(10, 20, 100, 80));
  HWND A = Child(Panel, Bounds(5, 5, 20, 20));
  HWND B = Child(Panel, Bounds(30, 5, 20, 20));

  EXPECT_EQ(GetParent(A), Panel);
  EXPECT_EQ(GetParent(T), 0u);
  EXPECT_EQ(GetTopLevel(B), T);
  ASSERT_EQ(GetChildCount(Panel), 2);
  EXPECT_EQ(GetChild(Panel, 0), A);
  EXPECT_EQ(GetChild(Panel, 1), B);

  TPoint P{1, 2};
  ClientToScreen(B, P);
  // The sums are the left and top offsets of T, Panel and B, then the point itself: 141, 77.
  EXPECT_EQ(P, Point(100 + 10 + 30 + 1, 50 + 20 + 5 + 2));
  ScreenToClient(B, P);
  EXPECT_EQ(P, Point(1, 2));
  TRect R;
  GetWindowRect(A, R);
  EXPECT_EQ(R, Bounds(115, 75, 20, 20));
  GetClientRect(A, R);
  EXPECT_EQ(R, Rect(0, 0, 20, 20));

  // B covers 140 to 160 across and 75 to 95 down on the screen. The next point lies inside Panel
  // but left of A, which starts at 115, so the panel itself is the answer.
  EXPECT_EQ(WindowFromPoint(Point(141, 76)), B);
  EXPECT_EQ(WindowFromPoint(Point(112, 72)), Panel);
  EXPECT_EQ(WindowFromPoint(Point(5, 5)), 0u);
  ShowWindow(B, false);
  // In T's coordinates this is the same spot as 141, 76 on the screen. With B hidden the search
  // passes over it and ends at the panel behind.
  EXPECT_EQ(ChildWindowFromPoint(T, Point(41, 26)), Panel);
}

TEST_F(TWindows, LaterSiblingIsOnTopUntilAnotherIsBroughtUp) {
  HWND T = Top();
  HWND A = Child(T, Bounds(0, 0, 50, 50));
  HWND B = Child(T, Bounds(25, 25, 50, 50));
  EXPECT_EQ(ChildWindowFromPoint(T, Point(30, 30)), B);
  BringWindowToTop(A);
  EXPECT_EQ(ChildWindowFromPoint(T, Point(30, 30)), A);
  // The child order is also the stacking order, the last index being on top, so bringing A up
  // moves it from index 0 to 1.
  EXPECT_EQ(GetChild(T, 1), A);
}

// Children go before their parent, the last made first, as controls free theirs.
TEST_F(TWindows, DestroyTakesChildrenFirstAndHandlesAreNotReused) {
  HWND T = Top();
  HWND Panel = Child(T, Bounds(0, 0, 50, 50));
  HWND A = Child(Panel, Bounds(0, 0, 10, 10));
  HWND B = Child(T, Bounds(60, 0, 10, 10));

  EXPECT_TRUE(DestroyWindow(T));
  EXPECT_EQ(WindowsOf(WM_DESTROY), (std::vector<HWND>{B, A, Panel, T}));
  for (HWND W : {T, Panel, A, B})
    EXPECT_FALSE(IsWindow(W));
  EXPECT_FALSE(DestroyWindow(T));
  HWND Next = Top();
  for (HWND W : {T, Panel, A, B})
    EXPECT_NE(Next, W);
  EXPECT_EQ(GetTopLevelCount(), 1);
}

// A handle kept after its window went never names another window, however
// many come and go after it.
TEST_F(TWindows, AGoneWindowsHandleNeverNamesAnother) {
  HWND T = Top();
  HWND Gone = Child(T, Bounds(0, 0, 10, 10));
  DestroyWindow(Gone);
  // The set holds each handle ever seen, so an insert that adds nothing means a handle came back.
  // Each window is destroyed before the next is made, which gives a freed handle every chance to
  // be reused.
  std::set<HWND> Seen{T, Gone};
  for (int I = 0; I < 2000; ++I) {
    HWND W = Child(T, Bounds(0, 0, 10, 10));
    ASSERT_TRUE(Seen.insert(W).second) << I;
    DestroyWindow(W);
  }
  EXPECT_FALSE(IsWindow(Gone));
  EXPECT_FALSE(ShowWindow(Gone, true));
  EXPECT_EQ(GetChildCount(T), 0);
}

TEST_F(TWindows, DestroyFromInsideDestroyIsRefused) {
  HWND T = Top();
  // Starts as true so that the test also fails if the handler never runs.
  bool Again = true;
  Handlers[T] = [&](UINT Msg, WPARAM, LPARAM) -> LRESULT {
    if (Msg == WM_DESTROY) Again = DestroyWindow(T);
    return 0;
  };
  EXPECT_TRUE(DestroyWindow(T));
  EXPECT_FALSE(Again);
  EXPECT_EQ(Only(WM_DESTROY).size(), 1u);
}

TEST_F(TWindows, CreateFailsWhenWmCreateSaysSo) {
  CreateWindow(TCreateParams{0, Bounds(0, 0, 10, 10), 0, "", &Proc, nullptr});
  EXPECT_EQ(GetTopLevelCount(), 1);
  // A child of a window that does not exist is refused.
  EXPECT_EQ(Child(12345, Bounds(0, 0, 10, 10)), 0u);
  // Refuses only at WM_CREATE, when the window already has a handle to receive the message. The
  // count after it shows that the refused window does not stay among the top-level ones.
  auto Refuse = [](HWND, UINT Msg, WPARAM, LPARAM) -> LRESULT { return Msg == WM_CREATE ? -1 : 0; };
  EXPECT_EQ(CreateWindow(TCreateParams{0, Bounds(0, 0, 10, 10), 0, "", Refuse, nullptr}), 0u);
  EXPECT_EQ(GetTopLevelCount(), 1);
}

TEST_F(TWindows, BackendFollowsTopLevelWindows) {
  HWND T = Top(Bounds(10, 20, 30, 40), WS_CAPTION);
  // S is looked up once and read after each change, so the backend must update this same surface
  // record in place. It is not touched after DestroyWindow; the last check looks the handle up
  // afresh.
  const THeadlessSurface* S = Headless->FindSurface(T);
  ASSERT_NE(S, nullptr);
  EXPECT_EQ(S->Bounds, Bounds(10, 20, 30, 40));
  EXPECT_EQ(S->Title, "Top");
  EXPECT_EQ(S->Style & WS_CAPTION, std::uint32_t(WS_CAPTION));
  EXPECT_FALSE(S->Visible);

  ShowWindow(T, true);
  EXPECT_TRUE(S->Visible);
  SetWindowText(T, "Renamed");
  EXPECT_EQ(S->Title, "Renamed");
  EXPECT_EQ(GetWindowText(T), "Renamed");
  EnableWindow(T, false);
  EXPECT_FALSE(S->Enabled);
  MoveWindow(T, 5, 6, 70, 80, true);
  EXPECT_EQ(S->Bounds, Bounds(5, 6, 70, 80));
  EXPECT_EQ(GetWindowSurface(T)->Width, 70);
  EXPECT_EQ(GetWindowSurface(T)->Height, 80);
  DestroyWindow(T);
  EXPECT_EQ(Headless->FindSurface(T), nullptr);
}

TEST_F(TWindows, MoveSendsMoveAndSizeOnlyForWhatChanged) {
  HWND T = Top();
  HWND C = Child(T, Bounds(0, 0, 10, 10));
  // The first call changes only the position, the second only the size and the third nothing, so
  // one WM_MOVE and one WM_SIZE are expected.
  MoveWindow(C, 5, 5, 10, 10, true);
  MoveWindow(C, 5, 5, 20, 30, true);
  MoveWindow(C, 5, 5, 20, 30, true);
  std::vector<TLogged> Expected = {{C, WM_MOVE, 0, MakeLParam(5, 5)},
                                   {C, WM_SIZE, 0, MakeLParam(20, 30)}};
  // Both messages are gathered in one pass over the log, which keeps their order relative to each
  // other.
  std::vector<TLogged> Got;
  for (const TLogged& L : Log)
    if (L.Msg == WM_MOVE || L.Msg == WM_SIZE) Got.push_back(L);
  EXPECT_EQ(Got, Expected);
}

TEST_F(TWindows, VisibilityAndEnabledFollowTheParents) {
  HWND T = Top();
  HWND C = Child(T, Bounds(0, 0, 10, 10));
  EXPECT_TRUE(IsWindowVisible(C));
  // ShowWindow returns whether the window was visible before, not whether the call worked.
  // EnableWindow likewise returns whether it was disabled before, so the first disabling gives
  // false.
  EXPECT_TRUE(ShowWindow(T, false)); // was visible
  EXPECT_FALSE(IsWindowVisible(C));
  EXPECT_FALSE(ShowWindow(T, true));
  EXPECT_FALSE(EnableWindow(C, false)); // was not disabled
  EXPECT_FALSE(IsWindowEnabled(C));
  EXPECT_TRUE(EnableWindow(C, true));
  EXPECT_EQ(Only(WM_ENABLE).size(), 2u);
}

TEST_F(TWindows, SetParentMovesBetweenTreesAndSurfaces) {
  HWND A = Top();
  HWND B = Top();
  HWND C = Child(A, Bounds(0, 0, 10, 10));
  EXPECT_EQ(SetParent(C, B), A);
  EXPECT_EQ(GetChildCount(A), 0);
  EXPECT_EQ(GetChild(B, 0), C);
  // C is inside B by now, so this would close a loop. A refusal returns 0, but so does a
  // successful move of a top-level window, as the next SetParent shows; GetParent tells the two
  // apart.
  EXPECT_EQ(SetParent(B, C), 0u) << "a window cannot go inside itself";
  EXPECT_EQ(GetParent(B), 0u);
  EXPECT_EQ(SetParent(B, A), 0u); // B was top-level
  EXPECT_EQ(GetParent(B), A);
  EXPECT_EQ(GetTopLevel(C), A);
  // As a child B no longer has a surface of its own, and C, carried along, now has A as its top
  // level. Giving B the parent 0 again brings a surface back.
  EXPECT_EQ(Headless->FindSurface(B), nullptr);
  EXPECT_EQ(GetTopLevelCount(), 1);
  SetParent(B, 0);
  EXPECT_NE(Headless->FindSurface(B), nullptr);
  EXPECT_EQ(GetTopLevelCount(), 2);
}

TEST_F(TWindows, PaintTargetIsClippedByEveryAncestor) {
  HWND T = Top(Bounds(100, 100, 200, 100));
  HWND Panel = Child(T, Bounds(10, 10, 50, 50));
  HWND C = Child(Panel, Bounds(40, 30, 30, 30)); // sticks out of the panel
  TPaintTarget Target;
  ASSERT_TRUE(GetPaintTarget(C, Target));
  EXPECT_EQ(Target.TopLevel, T);
  EXPECT_EQ(Target.Surface, GetWindowSurface(T));
  // The origin counts from the top-level window, not from the screen: 10 + 40 and 10 + 30.
  EXPECT_EQ(Target.Origin, Point(50, 40));
  // Unclipped, C would reach from 50, 40 to 80, 70. Panel ends at 60, 60 and cuts off the right
  // and bottom parts.
  EXPECT_EQ(Target.Clip, Rect(50, 40, 60, 60));

  // A hidden ancestor still leaves a valid target, only with nothing to draw in; an unknown handle
  // gives no target at all.
  ShowWindow(Panel, false);
  ASSERT_TRUE(GetPaintTarget(C, Target));
  EXPECT_TRUE(Target.Clip.IsEmpty());
  EXPECT_FALSE(GetPaintTarget(9999, Target));
}

} // namespace
