// The queue: its order, the loop's waiting, and input turned into messages.
#include "WmFixture.h"

namespace {

using TQueue = TWmFixture;

// Checks the order in which messages leave the queue, when the loop waits, and how input becomes
// messages. Tests push events and move the clock through Headless, then Pump or a loop of their
// own dispatches, and the fixture's log shows which window received what. In the waiting tests an
// idle feeder plays the script: it runs once nothing is pending, and returning false ends the
// input. Many tests pump and clear the log first, so that the creation and first painting of their
// windows do not count.
TEST_F(TQueue, SendIsImmediatePostWaitsForTheLoopInOrder) {
  HWND T = Top();
  Pump();
  Log.clear();
  PostMessage(T, WM_USER + 1, 0, 0);
  PostMessage(T, WM_USER + 2, 0, 0);
  SendMessage(T, WM_USER + 3, 0, 0);
  EXPECT_EQ(Log.size(), 1u);
  Pump();
  std::vector<UINT> Order;
  for (const TLogged& L : Log)
    Order.push_back(L.Msg);
  EXPECT_EQ(Order, (std::vector<UINT>{WM_USER + 3, WM_USER + 1, WM_USER + 2}));
  EXPECT_FALSE(PostMessage(9999, WM_USER, 0, 0));
}

TEST_F(TQueue, PostedThenInputThenTimerThenPaint) {
  HWND T = Top();
  HWND C = Child(T, Bounds(0, 0, 50, 50));
  Pump();
  SetFocus(C);
  Log.clear();
  // The sources are set up in the reverse of the expected order, so the result can only come from
  // their priority.
  InvalidateRect(T, nullptr, true);
  SetTimer(T, 7, 10);
  Headless->Advance(10);
  Headless->PushEvent(TInputEvent{TInputEvent::KeyDown, VK_F2});
  PostMessage(T, WM_USER, 0, 0);

  std::vector<UINT> Order;
  MSG M;
  while (Order.size() < 5 && PeekMessage(M, PM_REMOVE)) {
    Order.push_back(M.message);
    // Dispatching is what lets the windows paint and become valid; a paint that is only peeked
    // would stay pending.
    DispatchMessage(M);
  }
  EXPECT_EQ(Order, (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_TIMER, WM_PAINT, WM_PAINT}));
  EXPECT_EQ(WindowsOf(WM_PAINT), (std::vector<HWND>{T, C})) << "parents paint before children";
  EXPECT_FALSE(PeekMessage(M, PM_REMOVE));
}

TEST_F(TQueue, NoRemoveLeavesTheMessage) {
  HWND T = Top();
  Pump();
  PostMessage(T, WM_USER, 0, 0);
  MSG M;
  ASSERT_TRUE(PeekMessage(M, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessage(M, PM_REMOVE));
  EXPECT_EQ(M.message, UINT(WM_USER));
  EXPECT_FALSE(PeekMessage(M, PM_REMOVE));
}

// Only the posted messages of that window and range are seen; the others
// keep their order.
TEST_F(TQueue, AFilteredPeekTakesBackOnePostedMessage) {
  HWND A = Top();
  HWND B = Top();
  Pump();
  Log.clear();
  PostMessage(A, WM_USER, 0, 0);
  PostMessage(B, WM_SETFOCUS, 0, 0);
  // The wParam of 1 tells this message from the one posted to B, which comes earlier in the queue.
  PostMessage(A, WM_SETFOCUS, 1, 0);
  PostMessage(A, WM_USER + 1, 0, 0);
  MSG M;
  ASSERT_TRUE(PeekMessage(M, A, WM_SETFOCUS, WM_SETFOCUS, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessage(M, A, WM_SETFOCUS, WM_SETFOCUS, PM_REMOVE));
  EXPECT_EQ(M.wParam, 1u);
  // Finds nothing more although B's WM_SETFOCUS is still waiting.
  EXPECT_FALSE(PeekMessage(M, A, WM_SETFOCUS, WM_SETFOCUS, PM_REMOVE));
  InvalidateRect(A, nullptr, true);
  EXPECT_FALSE(PeekMessage(M, A, WM_PAINT, WM_PAINT, PM_REMOVE)) << "posted messages only";
  Pump();
  EXPECT_EQ(WindowsOf(WM_SETFOCUS), (std::vector<HWND>{B}));
  std::vector<UINT> Order;
  for (const TLogged& L : Log)
    if (L.Wnd == A && L.Msg >= WM_USER) Order.push_back(L.Msg);
  EXPECT_EQ(Order, (std::vector<UINT>{WM_USER, WM_USER + 1}));
}

TEST_F(TQueue, MessagesOfADestroyedWindowAreDropped) {
  HWND A = Top();
  HWND B = Top();
  Pump();
  Log.clear();
  PostMessage(A, WM_USER, 0, 0);
  PostMessage(B, WM_USER, 0, 0);
  SetTimer(A, 1, 5);
  DestroyWindow(A);
  // Makes the timer due, so that one surviving its window would show up in the log.
  Headless->Advance(5);
  Pump();
  EXPECT_EQ(WindowsOf(WM_USER), (std::vector<HWND>{B}));
  EXPECT_TRUE(Only(WM_TIMER).empty());
}

TEST_F(TQueue, QuitEndsGetMessage) {
  HWND T = Top();
  PostMessage(T, WM_USER, 0, 0);
  PostQuitMessage(3);
  MSG M;
  int Got = 0;
  while (GetMessage(M))
    ++Got;
  EXPECT_EQ(M.message, UINT(WM_QUIT));
  EXPECT_EQ(M.wParam, 3u);
  // The message posted before the quit request is still delivered.
  EXPECT_GE(Got, 1);
}

TEST_F(TQueue, GetMessageEndsWhenNoInputCanComeAnyMore) {
  Top();
  MSG M;
  // With no feeder and no timer nothing can ever arrive, so the loop ends instead of blocking.
  while (GetMessage(M))
    DispatchMessage(M);
  EXPECT_EQ(M.message, UINT(WM_QUIT));
  EXPECT_FALSE(WaitMessage());
}

TEST_F(TQueue, GetMessageWaitsForTheNextTimerInTheBackend) {
  HWND T = Top();
  SetTimer(T, 1, 250);
  int Steps = 0;
  Headless->SetIdleFeeder([&] {
    ++Steps;
    std::uint64_t Due;
    EXPECT_TRUE(NextTimerDue(Due));
    // The due time is absolute, so the clock moves by the difference.
    Headless->Advance(Due - Headless->Now());
    return Steps < 3;
  });
  MSG M;
  int Ticks = 0;
  while (GetMessage(M)) {
    Ticks += M.message == WM_TIMER;
    DispatchMessage(M);
  }
  // The feeder moves the clock to 250, 500 and 750. The third step also ends the input, so the
  // loop quits before the third tick is delivered.
  EXPECT_EQ(Ticks, 2);
  EXPECT_EQ(Headless->Now(), 750u);
}

// The feeder is the script: it must see the program idle, with its
// painting done and presented.
TEST_F(TQueue, IdleFeederRunsOnlyWhenNothingIsPending) {
  HWND T = Top();
  PostMessage(T, WM_USER, 0, 0);
  std::vector<std::size_t> PaintsSeen;
  Headless->SetIdleFeeder([&] {
    PaintsSeen.push_back(Only(WM_PAINT).size());
    if (PaintsSeen.size() == 1) Headless->PressKey('A');
    // True on the first call, after the key was pressed, and false on the second, which ends the
    // script.
    return PaintsSeen.size() < 2;
  });
  MSG M;
  while (GetMessage(M)) {
    TranslateMessage(M);
    DispatchMessage(M);
  }
  EXPECT_EQ(PaintsSeen, (std::vector<std::size_t>{1, 1}));
  // The loop calls TranslateMessage too, so a single WM_CHAR shows that it does not repeat the
  // character the backend reported.
  EXPECT_EQ(Only(WM_CHAR).size(), 1u);
  EXPECT_TRUE(Headless->InputEnded());
  EXPECT_FALSE(GetMessage(M)) << "an ended script keeps reporting the end";
}

// A loop of PeekMessage is not a wait: the script goes on only in
// GetMessage or WaitMessage.
TEST_F(TQueue, PeekMessageNeverRunsTheFeeder) {
  HWND T = Top();
  int Steps = 0;
  Headless->SetIdleFeeder([&] {
    ++Steps;
    Headless->PressKey('A');
    // The feeder never ends the input, so the loop below would not finish if PeekMessage ran it.
    return true;
  });
  MSG M;
  while (PeekMessage(M, PM_REMOVE))
    DispatchMessage(M);
  EXPECT_EQ(Steps, 0);
  // Runs the feeder once and returns as soon as the key is waiting, without taking it from the
  // queue.
  EXPECT_TRUE(WaitMessage());
  EXPECT_EQ(Steps, 1);
  ASSERT_TRUE(PeekMessage(M, PM_REMOVE));
  EXPECT_EQ(M.message, UINT(WM_KEYDOWN));
  EXPECT_EQ(M.hwnd, T);
}

TEST_F(TQueue, KeysGoToTheFocusOrElseTheActiveWindow) {
  HWND T = Top();
  HWND Edit = Child(T, Bounds(0, 0, 10, 10));
  Pump();
  // No window has the focus now, while T stays active and gets the first key.
  SetFocus(0);
  Log.clear();
  Headless->PressKey(VK_F1);
  Pump();
  SetFocus(Edit);
  Headless->PressKey(VK_F1);
  Pump();
  EXPECT_EQ(WindowsOf(WM_KEYDOWN), (std::vector<HWND>{T, Edit}));
  EXPECT_EQ(WindowsOf(WM_KEYUP), (std::vector<HWND>{T, Edit}));
}

// One scheme: the backend reports printable characters, TranslateMessage
// the control characters.
TEST_F(TQueue, CharactersComeOnceEach) {
  HWND T = Top();
  Pump();
  struct TCase {
    Word Key;
    bool Shift, Ctrl;
    std::vector<WPARAM> Chars;
  };
  // Ctrl with a letter gives the letter's code less 64, so V is 86 - 64 = 22. Shift leaves Tab at
  // 9, and arrow and function keys give no character.
  const TCase Cases[] = {
      {'A', false, false, {'a'}},      {'A', true, false, {'A'}},       {'1', true, false, {'!'}},
      {VK_ESCAPE, false, false, {27}}, {VK_RETURN, false, false, {13}}, {VK_TAB, true, false, {9}},
      {VK_BACK, false, false, {8}},    {'V', false, true, {22}},        {VK_LEFT, false, false, {}},
      {VK_F1, false, true, {}},
  };
  for (const TCase& C : Cases) {
    Log.clear();
    Headless->PressKey(C.Key, C.Shift, C.Ctrl);
    Pump();
    std::vector<WPARAM> Chars;
    for (const TLogged& L : Only(WM_CHAR))
      Chars.push_back(L.WParam);
    EXPECT_EQ(Chars, C.Chars) << "key " << C.Key << " shift " << C.Shift << " ctrl " << C.Ctrl;
    EXPECT_EQ(WindowsOf(WM_CHAR), std::vector<HWND>(C.Chars.size(), T));
  }
}

TEST_F(TQueue, TypedTextIsKeyCharKeyForEachCharacter) {
  HWND T = Top();
  Pump();
  Log.clear();
  Headless->TypeText("Hé!");
  Pump();
  std::vector<TLogged> Got;
  for (const TLogged& L : Log)
    Got.push_back({L.Wnd, L.Msg, L.WParam, 0});
  // The accented letter comes as a lone WM_CHAR without key messages, while "!" is typed on the 1
  // key.
  std::vector<TLogged> Expected = {
      {T, WM_KEYDOWN, 'H', 0}, {T, WM_CHAR, 'H', 0}, {T, WM_KEYUP, 'H', 0}, {T, WM_CHAR, U'é', 0},
      {T, WM_KEYDOWN, '1', 0}, {T, WM_CHAR, '!', 0}, {T, WM_KEYUP, '1', 0},
  };
  EXPECT_EQ(Got, Expected);
}

TEST_F(TQueue, KeyStateFollowsTheLastInput) {
  HWND T = Top();
  Pump();
  bool ShiftInHandler = false;
  Handlers[T] = [&](UINT Msg, WPARAM, LPARAM) -> LRESULT {
    // A negative state means the key is down. It is read inside the handler to see what the
    // program sees while handling the key.
    if (Msg == WM_KEYDOWN) ShiftInHandler = GetKeyState(VK_SHIFT) < 0;
    return 0;
  };
  // The final true marks Shift as held, with no Shift key event of its own. The key-up below
  // leaves it out, and that alone clears the state.
  Headless->PushEvent(TInputEvent{TInputEvent::KeyDown, VK_TAB, 0, 0, 1, {}, 0, true});
  Pump();
  EXPECT_TRUE(ShiftInHandler);
  EXPECT_LT(GetKeyState(VK_TAB), 0);
  EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
  Headless->PushEvent(TInputEvent{TInputEvent::KeyUp, VK_TAB});
  Pump();
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetKeyState(VK_TAB), 0);
}

TEST_F(TQueue, AltKeysAreSystemKeys) {
  HWND T = Top();
  Pump();
  Log.clear();
  Headless->PressKey('X', false, false, true);
  Pump();
  ASSERT_EQ(Only(WM_SYSKEYDOWN).size(), 1u);
  // Bit 29 of the LParam is set while Alt is held.
  EXPECT_NE(Only(WM_SYSKEYDOWN)[0].LParam & (LPARAM(1) << 29), 0);
  EXPECT_EQ(Only(WM_SYSKEYUP).size(), 1u);
  EXPECT_TRUE(Only(WM_CHAR).empty());
  EXPECT_EQ(WindowsOf(WM_SYSKEYUP), (std::vector<HWND>{T}));
}

// Three nested windows. On the screen the form starts at (100, 100), the panel at (110, 110) and
// the button at (130, 130), and the tests write their points as sums of these offsets. SetUp
// leaves the log empty.
class TMouse : public TWmFixture {
protected:
  void SetUp() override {
    TWmFixture::SetUp();
    T = Top(Bounds(100, 100, 200, 200));
    Panel = Child(T, Bounds(10, 10, 100, 100));
    Button = Child(Panel, Bounds(20, 20, 30, 30));
    Pump();
    Log.clear();
  }
  std::vector<TLogged> Clicks() const {
    std::vector<TLogged> R;
    // The button messages have consecutive numbers, so the range keeps presses, releases and left
    // double clicks and drops mouse moves.
    for (const TLogged& L : Log)
      if (L.Msg >= WM_LBUTTONDOWN && L.Msg <= WM_RBUTTONUP) R.push_back(L);
    return R;
  }
  HWND T = 0, Panel = 0, Button = 0;
};

TEST_F(TMouse, ClickGoesToTheDeepestChildInClientCoordinates) {
  Headless->Click(Point(100 + 10 + 20 + 3, 100 + 10 + 20 + 4));
  Pump();
  // The point (133, 134) less the button's origin (130, 130) is (3, 4). MK_LBUTTON is set on the
  // press but no longer on the release.
  std::vector<TLogged> Expected = {{Button, WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(3, 4)},
                                   {Button, WM_LBUTTONUP, 0, MakeLParam(3, 4)}};
  EXPECT_EQ(Clicks(), Expected);
  EXPECT_EQ(WindowsOf(WM_MOUSEMOVE), (std::vector<HWND>{Button}));
}

TEST_F(TMouse, SecondClickOfADoubleClick) {
  // Lies at (40, 70) in the panel, below the button, which ends at 50.
  TPoint P = Point(100 + 50, 100 + 80);
  Headless->Click(P);
  // The click count of 2 turns the press into WM_LBUTTONDBLCLK; the release stays an ordinary one.
  Headless->Click(P, 1, 2);
  Headless->Click(P, 2);
  Pump();
  std::vector<UINT> Got;
  for (const TLogged& L : Clicks())
    Got.push_back(L.Msg);
  EXPECT_EQ(Got, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                    WM_RBUTTONDOWN, WM_RBUTTONUP}));
  EXPECT_EQ(WindowsOf(WM_LBUTTONDBLCLK), (std::vector<HWND>{Panel}));
}

TEST_F(TMouse, DisabledWindowSwallowsTheClick) {
  EnableWindow(Panel, false);
  Log.clear();
  Headless->Click(Point(100 + 35, 100 + 35));   // over the button inside the panel
  Headless->Click(Point(100 + 150, 100 + 150)); // the form itself
  Pump();
  // The first click reaches neither the button nor the form behind the disabled panel.
  EXPECT_EQ(WindowsOf(WM_LBUTTONDOWN), (std::vector<HWND>{T}));
}

TEST_F(TMouse, DisabledTopLevelWindowTakesNoInput) {
  SetFocus(Button);
  EnableWindow(T, false);
  Log.clear();
  Headless->Click(Point(100 + 150, 100 + 150));
  Headless->PressKey('A');
  TInputEvent Close;
  Close.Kind = TInputEvent::Close;
  Close.Surface = T;
  Headless->PushEvent(Close);
  Pump();
  EXPECT_EQ(Only(WM_PAINT).size(), Log.size()) << "only its own repaint";
  EnableWindow(T, true);
  Headless->PushEvent(Close);
  Pump();
  // One WM_CLOSE only: the request made while the window was disabled was dropped, not kept for
  // later.
  EXPECT_EQ(WindowsOf(WM_CLOSE), (std::vector<HWND>{T}));
}

TEST_F(TMouse, CaptureTakesEveryMouseMessage) {
  SetCapture(Button);
  PushMouse(TInputEvent::MouseMove, Point(90, 95)); // outside every window
  PushMouse(TInputEvent::MouseUp, Point(100 + 150, 100 + 150));
  Pump();
  std::vector<TLogged> Expected = {
      {Button, WM_MOUSEMOVE, 0, MakeLParam(90 - 130, 95 - 130)},
      {Button, WM_LBUTTONUP, 0, MakeLParam(150 - 30, 150 - 30)},
  };
  EXPECT_EQ(Log, Expected);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0u);
  PushMouse(TInputEvent::MouseMove, Point(90, 95));
  Pump();
  // With the capture released, the same move over no window reaches nobody, so the log stays at
  // two.
  EXPECT_EQ(Log.size(), 2u);
}

TEST_F(TMouse, ClickActivatesItsWindow) {
  HWND Other = Top(Bounds(500, 100, 100, 100));
  Pump();
  // The newest top-level window is active, so the click on T has something to change.
  ASSERT_EQ(GetActiveWindow(), Other);
  Headless->Click(Point(100 + 150, 100 + 150));
  Pump();
  EXPECT_EQ(GetActiveWindow(), T);
}

} // namespace
