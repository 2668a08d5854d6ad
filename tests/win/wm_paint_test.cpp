// Invalidation, WM_PAINT and the way pixels reach the backend.
#include "WmFixture.h"

#include <functional>
#include <utility>

namespace {

class TPaint : public TWmFixture {
protected:
  // A window that fills its update area with Color.
  void Fills(HWND Wnd, COLORREF Color) {
    Handlers[Wnd] = [Wnd, Color](UINT Msg, WPARAM, LPARAM) -> LRESULT {
      if (Msg != WM_PAINT) return 0;
      PAINTSTRUCT Ps;
      HDC DC = BeginPaint(Wnd, Ps);
      HBRUSH Brush = CreateSolidBrush(Color);
      TRect All;
      GetClientRect(Wnd, All);
      FillRect(DC, All, Brush);
      DeleteObject(Brush);
      EndPaint(Wnd, Ps);
      return 0;
    };
  }
  std::uint32_t Shown(HWND TopLevel, int X, int Y) const {
    const TSurface& F = Headless->FindSurface(TopLevel)->Frame;
    return F.Pixels[std::size_t(Y * F.Width + X)];
  }
  std::vector<HWND> Painted() const { return WindowsOf(WM_PAINT); }
};

TEST_F(TPaint, OnlyInvalidWindowsPaintAndOnlyOnce) {
  HWND T = Top();
  HWND A = Child(T, Bounds(0, 0, 50, 50));
  HWND B = Child(T, Bounds(60, 0, 50, 50));
  Pump();
  EXPECT_EQ(Painted(), (std::vector<HWND>{T, A, B}));
  Log.clear();
  InvalidateRect(B, nullptr, false);
  Pump();
  EXPECT_EQ(Painted(), (std::vector<HWND>{B}));
}

// Among a few children, and among many, which are found by the place they
// lie at.
TEST_F(TPaint, ParentAreaInvalidatesTheChildrenOverItAndLaterSiblings) {
  for (int Others : {0, 100}) {
    SCOPED_TRACE(Others);
    HWND T = Top();
    for (int I = 0; I < Others; ++I)
      Child(T, Bounds(60 + I % 10 * 9, 60 + I / 10 * 8, 5, 5));
    HWND A = Child(T, Bounds(0, 0, 50, 50));
    HWND Over = Child(T, Bounds(40, 40, 20, 20));
    HWND Far = Child(T, Bounds(150, 100, 20, 20));
    HWND Inner = Child(A, Bounds(0, 0, 10, 10));
    Pump();
    Log.clear();
    TRect R = Rect(0, 0, 45, 45);
    InvalidateRect(T, &R, true);
    TRect U;
    ASSERT_TRUE(GetUpdateRect(Over, U));
    EXPECT_EQ(U, Rect(0, 0, 5, 5));
    EXPECT_FALSE(GetUpdateRect(Far, U));
    Pump();
    EXPECT_EQ(Painted(), (std::vector<HWND>{T, A, Inner, Over}));

    Log.clear();
    InvalidateRect(A, nullptr, true); // Over lies on top of A's corner
    Pump();
    EXPECT_EQ(Painted(), (std::vector<HWND>{A, Inner, Over}));
    DestroyWindow(T);
  }
}

// An invalidation reaches the later siblings over a window however often it
// comes, and follows them as they move, come, go and are raised: among a few
// siblings, and among many, which are found by the place they lie at.
TEST_F(TPaint, InvalidationFollowsTheSiblingsOverAWindowAsTheyChange) {
  for (int Others : {0, 100}) {
    SCOPED_TRACE(Others);
    HWND T = Top();
    HWND A = Child(T, Bounds(0, 0, 50, 50));
    HWND Beside = Child(T, Bounds(60, 0, 20, 20));
    // Beside A and each other, drawn after it.
    for (int I = 0; I < Others; ++I)
      Child(T, Bounds(100 + I % 10 * 9, 60 + I / 10 * 8, 5, 5));
    HWND Late = 0;
    Pump();
    struct TStep {
      const char* Change;
      std::function<void()> Make;
      std::vector<HWND*> Painted;
    };
    const std::vector<TStep> Steps = {
        {"as made", [] {}, {&A}},
        {"moved over", [&] { MoveWindow(Beside, 30, 0, 20, 20, true); }, {&A, &Beside}},
        {"moved away", [&] { MoveWindow(Beside, 60, 0, 20, 20, true); }, {&A}},
        {"made over", [&] { Late = Child(T, Bounds(10, 10, 5, 5)); }, {&A, &Late}},
        {"destroyed", [&] { DestroyWindow(Late); }, {&A}},
        {"moved over from above left",
         [&] { MoveWindow(Beside, -10, -10, 20, 20, true); },
         {&A, &Beside}},
        {"grown over everything",
         [&] { MoveWindow(Beside, -100, -100, 4000, 3000, true); },
         {&A, &Beside}},
        {"shrunk away", [&] { MoveWindow(Beside, 60, 0, 20, 20, true); }, {&A}},
        {"moved over again", [&] { MoveWindow(Beside, 40, 40, 20, 20, true); }, {&A, &Beside}},
        {"raised", [&] { BringWindowToTop(A); }, {&A}},
    };
    for (const TStep& Step : Steps) {
      SCOPED_TRACE(Step.Change);
      Step.Make();
      Pump();
      std::vector<HWND> Expected;
      for (HWND* W : Step.Painted)
        Expected.push_back(*W);
      // Often enough that the overlaps are kept between the changes.
      for (int Round = 0; Round < 8; ++Round) {
        Log.clear();
        InvalidateRect(A, nullptr, true);
        Pump();
        EXPECT_EQ(Painted(), Expected) << "round " << Round;
      }
    }
    DestroyWindow(T);
  }
}

// A window invalidated again while wholly invalid still reaches the windows
// over it that were validated or moved there in between.
TEST_F(TPaint, InvalidatingAWhollyInvalidWindowAgainReachesWhatChangedOverIt) {
  HWND T = Top();
  HWND A = Child(T, Bounds(0, 0, 50, 50));
  HWND Over = Child(T, Bounds(40, 40, 20, 20));
  HWND Moved = Child(T, Bounds(100, 100, 20, 20));
  Pump();
  InvalidateRect(A, nullptr, true);
  TRect U;
  ASSERT_TRUE(GetUpdateRect(Over, U));
  ValidateRect(Over, nullptr);
  MoveWindow(Moved, 0, 0, 20, 20, false);
  ValidateRect(Moved, nullptr);
  InvalidateRect(A, nullptr, true);
  ASSERT_TRUE(GetUpdateRect(Over, U));
  EXPECT_EQ(U, Rect(0, 0, 10, 10));
  ASSERT_TRUE(GetUpdateRect(Moved, U));
  EXPECT_EQ(U, Rect(0, 0, 20, 20));
}

TEST_F(TPaint, BeginPaintGivesTheUpdateRectAndValidates) {
  HWND T = Top();
  Pump();
  TRect A = Rect(10, 10, 20, 20), B = Rect(30, 5, 40, 15);
  InvalidateRect(T, &A, false);
  InvalidateRect(T, &B, true);
  PAINTSTRUCT Ps;
  HDC DC = BeginPaint(T, Ps);
  EXPECT_NE(DC, 0u);
  EXPECT_EQ(Ps.rcPaint, Rect(10, 5, 40, 20));
  EXPECT_TRUE(Ps.fErase) << "nobody erased on WM_ERASEBKGND";
  EndPaint(T, Ps);
  TRect U;
  EXPECT_FALSE(GetUpdateRect(T, U));
}

TEST_F(TPaint, WindowThatIgnoresPaintIsValidatedAfterDispatch) {
  HWND T = Top();
  Handlers[T] = [](UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
  MSG M;
  ASSERT_TRUE(PeekMessage(M, PM_REMOVE));
  EXPECT_EQ(M.message, UINT(WM_PAINT));
  DispatchMessage(M);
  EXPECT_FALSE(PeekMessage(M, PM_REMOVE));
}

TEST_F(TPaint, PartialValidationTakesOffWholeBands) {
  HWND T = Top();
  Pump();
  TRect R = Rect(0, 0, 100, 100);
  InvalidateRect(T, &R, false);
  struct TCase {
    TRect Valid, Left;
  };
  const TCase Cases[] = {
      {Rect(0, 0, 100, 30), Rect(0, 30, 100, 100)},   // top band
      {Rect(-5, 80, 200, 200), Rect(0, 30, 100, 80)}, // bottom band
      {Rect(40, 40, 60, 60), Rect(0, 30, 100, 80)},   // a hole: stays invalid
      {Rect(90, 0, 100, 100), Rect(0, 30, 90, 80)},   // right band
  };
  for (const TCase& C : Cases) {
    ValidateRect(T, &C.Valid);
    TRect U;
    ASSERT_TRUE(GetUpdateRect(T, U));
    EXPECT_EQ(U, C.Left);
  }
  ValidateRect(T, nullptr);
  TRect U;
  EXPECT_FALSE(GetUpdateRect(T, U));
}

TEST_F(TPaint, HidingOrMovingAChildRepaintsWhatWasUnderIt) {
  HWND T = Top();
  HWND C = Child(T, Bounds(10, 10, 20, 20));
  Pump();
  ShowWindow(C, false);
  TRect U;
  ASSERT_TRUE(GetUpdateRect(T, U));
  EXPECT_EQ(U, Bounds(10, 10, 20, 20));
  Pump();
  ShowWindow(C, true);
  Pump();
  Log.clear();
  MoveWindow(C, 50, 50, 20, 20, true);
  ASSERT_TRUE(GetUpdateRect(T, U));
  EXPECT_EQ(U, Bounds(10, 10, 20, 20));
  ASSERT_TRUE(GetUpdateRect(C, U));
  EXPECT_EQ(U, Rect(0, 0, 20, 20));
}

// Many windows painted one after another come in drawing order; one that
// needs paint again meanwhile comes next, though it lies before the last one.
TEST_F(TPaint, ManyChildrenPaintInOrderAndAnEarlierOneInvalidatedMeanwhileComesNext) {
  HWND T = Top();
  std::vector<HWND> C;
  for (int I = 0; I < 5; ++I)
    C.push_back(Child(T, Bounds(I * 30, 0, 20, 20)));
  bool First = true;
  Handlers[C[2]] = [&](UINT Msg, WPARAM, LPARAM) -> LRESULT {
    if (Msg != WM_PAINT) return 0;
    PAINTSTRUCT Ps;
    BeginPaint(C[2], Ps);
    EndPaint(C[2], Ps);
    if (std::exchange(First, false)) InvalidateRect(C[0], nullptr, false);
    return 0;
  };
  Pump();
  EXPECT_EQ(Painted(), (std::vector<HWND>{T, C[0], C[1], C[2], C[0], C[3], C[4]}));
}

// The search for the next window to paint passes over windows once it found
// nothing to paint in them; these still paint: a window hidden while it
// needed paint, once shown again, and one moved to another parent.
TEST_F(TPaint, AWindowThatNeededPaintWhileHiddenOrMovedAwayPaintsWhereItIs) {
  HWND T = Top();
  HWND B = Child(T, Bounds(0, 0, 20, 20));
  HWND A = Child(T, Bounds(30, 0, 20, 20));
  ShowWindow(A, false);
  Pump();
  EXPECT_EQ(Painted(), (std::vector<HWND>{T, B}));
  Log.clear();
  ShowWindow(A, true);
  Pump();
  EXPECT_EQ(Painted(), (std::vector<HWND>{A}));

  HWND Other = Top(Bounds(400, 50, 100, 100));
  Pump();
  Log.clear();
  HWND Moved = Child(T, Bounds(60, 0, 20, 20));
  SetParent(Moved, Other);
  Pump();
  EXPECT_EQ(Painted(), (std::vector<HWND>{T, Moved}));
}

TEST_F(TPaint, NothingPaintsWhileOtherMessagesWait) {
  HWND T = Top();
  PostMessage(T, WM_USER, 0, 0);
  MSG M;
  ASSERT_TRUE(PeekMessage(M, PM_REMOVE));
  EXPECT_EQ(M.message, UINT(WM_USER));
  ASSERT_TRUE(PeekMessage(M, PM_REMOVE));
  EXPECT_EQ(M.message, UINT(WM_PAINT));
}

TEST_F(TPaint, UpdateWindowPaintsNowAndPresents) {
  HWND T = Top(Bounds(0, 0, 40, 40));
  HWND C = Child(T, Bounds(10, 10, 10, 10));
  Fills(T, RGB(255, 0, 0));
  Fills(C, RGB(0, 0, 255));
  UpdateWindow(T);
  EXPECT_EQ(Painted(), (std::vector<HWND>{T, C}));
  EXPECT_EQ(Shown(T, 0, 0), 0xFF0000u);
  EXPECT_EQ(Shown(T, 15, 15), 0x0000FFu);

  // Only the update area is drawn, though the window fills its whole client.
  Fills(T, RGB(0, 255, 0));
  TRect R = Rect(0, 0, 5, 5);
  InvalidateRect(T, &R, false);
  UpdateWindow(T);
  EXPECT_EQ(Shown(T, 2, 2), 0x00FF00u);
  EXPECT_EQ(Shown(T, 30, 30), 0xFF0000u);
}

TEST_F(TPaint, HiddenWindowsDoNotPaint) {
  HWND T = Top(Bounds(0, 0, 40, 40), 0);
  InvalidateRect(T, nullptr, true);
  MSG M;
  EXPECT_FALSE(PeekMessage(M, PM_REMOVE));
  ShowWindow(T, true);
  ASSERT_TRUE(PeekMessage(M, PM_REMOVE));
  EXPECT_EQ(M.message, UINT(WM_PAINT));
}

TEST_F(TPaint, SurfacesArePresentedBeforeTheLoopGoesIdle) {
  HWND T = Top(Bounds(0, 0, 40, 40));
  Fills(T, RGB(255, 0, 0));
  std::uint32_t SeenByScript = 0;
  Headless->SetIdleFeeder([&] {
    SeenByScript = Shown(T, 5, 5);
    return false;
  });
  MSG M;
  while (GetMessage(M))
    DispatchMessage(M);
  EXPECT_EQ(SeenByScript, 0xFF0000u);
}

// What was drawn on a window that is hidden meanwhile waits, however often
// the loop presents, until the window is shown, though nothing is drawn then.
TEST_F(TPaint, AHiddenSurfaceKeepsItsChangesUntilShown) {
  HWND T = Top(Bounds(0, 0, 40, 40));
  Fills(T, RGB(0, 255, 0));
  Pump();
  ASSERT_EQ(Shown(T, 5, 5), 0x00FF00u);
  Handlers.erase(T); // paints nothing from now on
  HDC DC = GetDC(T);
  ShowWindow(T, false);
  HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(DC, Rect(0, 0, 10, 10), Red);
  DeleteObject(Red);
  ReleaseDC(T, DC);
  PresentChangedSurfaces();
  PresentChangedSurfaces();
  EXPECT_EQ(Shown(T, 5, 5), 0x00FF00u);
  ShowWindow(T, true);
  Pump();
  EXPECT_EQ(Shown(T, 5, 5), 0xFF0000u);
}

TEST_F(TPaint, ResizedTopLevelWindowRepaintsWhole) {
  HWND T = Top(Bounds(0, 0, 40, 40));
  Pump();
  Log.clear();
  MoveWindow(T, 0, 0, 60, 50, false);
  TRect U;
  ASSERT_TRUE(GetUpdateRect(T, U));
  EXPECT_EQ(U, Rect(0, 0, 60, 50));
  MoveWindow(T, 10, 10, 60, 50, false); // moved only: the pixels stay good
  Pump();
  EXPECT_EQ(Painted().size(), 1u);
}

// A child with a frame: its client area lies inside it, the frame is drawn
// on WM_NCPAINT (before WM_PAINT) through the window's own context, and only
// an area that reaches into the frame draws it again.
TEST_F(TPaint, AFrameLiesOutsideTheClientAreaAndPaintsOnItsOwn) {
  HWND T = Top();
  Fills(T, RGB(0, 255, 0));
  HWND F = CreateWindow(
      TCreateParams{T, Bounds(10, 20, 40, 30), WS_VISIBLE | WS_CHILD, "", &Proc, nullptr, 2});
  HWND Inner = Child(F, Bounds(0, 0, 5, 5));
  Fills(F, RGB(255, 0, 0));
  Fills(Inner, RGB(255, 255, 0));
  Handlers[F] = [F, Paint = Handlers[F]](UINT Msg, WPARAM W, LPARAM L) -> LRESULT {
    if (Msg != WM_NCPAINT) return Paint(Msg, W, L);
    HDC DC = GetWindowDC(F);
    HBRUSH Blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(DC, Rect(0, 0, 40, 30), Blue); // the client area is not its to draw on
    DeleteObject(Blue);
    ReleaseDC(F, DC);
    return 0;
  };
  TRect R;
  ASSERT_TRUE(GetClientRect(F, R));
  EXPECT_EQ(R, Rect(0, 0, 36, 26));
  ASSERT_TRUE(GetWindowRect(F, R));
  EXPECT_EQ(R, Bounds(110, 70, 40, 30));
  TPoint P{0, 0};
  ClientToScreen(F, P);
  EXPECT_EQ(P, Point(112, 72));
  EXPECT_EQ(ChildWindowFromPoint(T, Point(12, 22)), Inner);
  Pump();
  std::vector<UINT> Order;
  for (const TLogged& L : Log)
    if (L.Wnd == F) Order.push_back(L.Msg);
  EXPECT_EQ(Order, (std::vector<UINT>{WM_NCPAINT, WM_PAINT}));
  EXPECT_EQ(Shown(T, 10, 20), 0x0000FFu);
  EXPECT_EQ(Shown(T, 49, 49), 0x0000FFu);
  EXPECT_EQ(Shown(T, 20, 30), 0xFF0000u);
  EXPECT_EQ(Shown(T, 12, 22), 0xFFFF00u) << "the child sits at the client origin";

  // The client area alone; then a part of the parent under the frame only.
  Log.clear();
  InvalidateRect(F, nullptr, true);
  Pump();
  EXPECT_TRUE(Only(WM_NCPAINT).empty());
  EXPECT_EQ(WindowsOf(WM_PAINT), (std::vector<HWND>{F, Inner}));
  Log.clear();
  TRect Edge = Rect(10, 20, 11, 50);
  InvalidateRect(T, &Edge, true);
  Pump();
  EXPECT_EQ(WindowsOf(WM_NCPAINT), (std::vector<HWND>{F}));
  EXPECT_EQ(WindowsOf(WM_PAINT), (std::vector<HWND>{T}));

  // A new width: the client area grows inside the same bounds.
  Log.clear();
  ASSERT_TRUE(SetWindowBorder(F, 1));
  ASSERT_TRUE(GetClientRect(F, R));
  EXPECT_EQ(R, Rect(0, 0, 38, 28));
  Pump();
  EXPECT_EQ(WindowsOf(WM_NCPAINT), (std::vector<HWND>{F}));
  EXPECT_EQ(Shown(T, 11, 21), 0xFFFF00u);
  EXPECT_EQ(Shown(T, 10, 20), 0x0000FFu);
}

} // namespace
