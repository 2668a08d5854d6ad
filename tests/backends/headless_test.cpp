// The headless backend: its clock and input queue, what it shows, and the
// screenshots it writes.
#include "WinApi.h"
#include "WinInternal.h"
#include "Headless.h"
#include "Png.h"

#include "ReadPng.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

namespace {

// Resize has to come first: it gives Pixels the W * H entries that std::fill then overwrites.
TSurface Solid(int W, int H, std::uint32_t Color) {
  TSurface S;
  S.Resize(W, H);
  std::fill(S.Pixels.begin(), S.Pixels.end(), Color);
  return S;
}

// One changed part, as the window manager hands it over.
std::span<const TRect> One(const TRect& R) {
  // The span refers to the caller's rectangle. A temporary, as in One(Rect(0, 0, 4, 3)), lives to
  // the end of the full expression, so the view holds for the Present call it is passed to but
  // must not be kept.
  return {&R, 1};
}

// The process id in front keeps two test runs at the same time out of each other's files. Name may
// hold slashes; the folders in it are not created.
std::string TempPath(const std::string& Name) {
  return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + Name))
      .string();
}

TEST(THeadless, ClockMovesOnlyWhenTold) {
  THeadlessBackend B;
  TInputEvent E;
  EXPECT_FALSE(B.WaitEvent(E, 1000));
  EXPECT_EQ(B.Now(), 0u);
  B.Advance(40);
  EXPECT_EQ(B.Now(), 40u);
}

// The feeder's result says whether more is to come. Its steps run one at a time, while a wait
// finds the queue empty, so the value of Step after a wait tells how far that wait had to go.
TEST(THeadless, WaitRunsTheFeederUntilInputOrTimeThenReportsTheEnd) {
  THeadlessBackend B;
  int Step = 0;
  B.SetIdleFeeder([&] {
    ++Step;
    if (Step == 2) B.PressKey(VK_ESCAPE);
    if (Step == 3) B.Advance(10);
    return Step < 4;
  });
  TInputEvent E;
  ASSERT_TRUE(B.WaitEvent(E, -1)); // step 1 did nothing, step 2 pressed a key
  EXPECT_EQ(E.Kind, TInputEvent::KeyDown);
  // PressKey queued a second event behind the KeyDown. It is taken here because a wait would
  // otherwise return it instead of going on to step 3.
  EXPECT_TRUE(B.PollEvent(E));
  EXPECT_FALSE(B.PollEvent(E)) << "Escape makes no Char event";
  EXPECT_FALSE(B.WaitEvent(E, -1)); // step 3 moved the clock
  EXPECT_EQ(Step, 3);
  // Step 4 returns false, as 4 < 4 fails, and the wait reports that as Quit. The next wait gives
  // Quit again with Step still at 4: a feeder that has finished is not called again.
  ASSERT_TRUE(B.WaitEvent(E, 0));
  EXPECT_EQ(E.Kind, TInputEvent::Quit);
  ASSERT_TRUE(B.WaitEvent(E, 0));
  EXPECT_EQ(E.Kind, TInputEvent::Quit);
  EXPECT_EQ(Step, 4);
}

TEST(THeadless, PollNeverRunsTheFeeder) {
  THeadlessBackend B;
  bool Ran = false;
  B.SetIdleFeeder([&] { return Ran = true; });
  TInputEvent E;
  EXPECT_FALSE(B.PollEvent(E));
  EXPECT_FALSE(Ran);
}

// Puts a headless backend behind the global windowing calls. SetBackend takes the ownership, so B
// is a borrowed pointer and must not be used after ResetWindowing.
class THeadlessWindows : public ::testing::Test {
protected:
  void SetUp() override {
    ResetWindowing();
    auto Owned = std::make_unique<THeadlessBackend>();
    // The pointer is taken before the move, which leaves Owned null.
    B = Owned.get();
    SetBackend(std::move(Owned));
  }
  void TearDown() override { ResetWindowing(); }
  THeadlessBackend* B = nullptr;
};

TEST_F(THeadlessWindows, BeepsAndClipboardGoThroughTheBackend) {
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBeep(MB_OK);
  // TakeBeeps hands over the beeps in the order they were made and empties the list, as the second
  // call shows.
  EXPECT_EQ(B->TakeBeeps(), (std::vector<UINT>{MB_ICONEXCLAMATION, MB_OK}));
  EXPECT_TRUE(B->TakeBeeps().empty());
  SetClipboardText("Grüße");
  EXPECT_EQ(GetClipboardText(), "Grüße");
  EXPECT_EQ(B->Clipboard(), "Grüße");
}

TEST(THeadlessComposite, BoundingBoxOfShownSurfacesWithTitleBars) {
  THeadlessBackend B;
  // Surface 1 covers x 10 to 13 and y 30 to 32, with its title bar and frame outside those bounds.
  // Surface 3 is never shown, so it must not stretch the picture to 500.
  B.CreateSurface(1, Bounds(10, 30, 4, 3), "A", WS_CAPTION);
  B.CreateSurface(2, Bounds(16, 36, 4, 3), "B", 0); // pokes out of the frame of 1
  B.CreateSurface(3, Bounds(500, 500, 4, 3), "Hidden", 0);
  B.ShowSurface(1, true);
  B.ShowSurface(2, true);
  B.Present(1, Solid(4, 3, 0xFF0000), One(Rect(0, 0, 4, 3)));
  B.Present(2, Solid(4, 3, 0x00FF00), One(Rect(0, 0, 4, 3)));
  TPoint Origin;
  TSurface C = B.Composite(&Origin);
  const int Frame = GetSystemMetrics(SM_CXFRAME), Caption = GetSystemMetrics(SM_CYCAPTION);
  // Surface 1 sets the near corner, with its frame on the left and its caption and frame above.
  // Surface 2 sets the far one: 16 + 4 = 20 and 36 + 3 = 39.
  EXPECT_EQ(Origin, Point(10 - Frame, 30 - Caption - Frame));
  ASSERT_EQ(C.Width, 20 - Origin.X);
  ASSERT_EQ(C.Height, 39 - Origin.Y);
  // Turns screen coordinates into a row-major index. C is captured by reference, so the same
  // lambda reads the second picture too; that works because the bounding box, and with it Origin,
  // stays the same.
  auto At = [&](int X, int Y) {
    return C.Pixels[std::size_t((Y - Origin.Y) * C.Width + X - Origin.X)];
  };
  EXPECT_EQ(At(10, 30 - Caption / 2), THeadlessBackend::InactiveCaptionColor)
      << "the other surface is on top";
  EXPECT_EQ(At(10, 30), 0xFF0000u);
  EXPECT_EQ(At(10 - Frame, 30), 0xFFFFFFu) << "the frame's light edge";
  EXPECT_EQ(At(16, 36), 0x00FF00u) << "the later shown surface is on top";
  EXPECT_EQ(At(19, 30), THeadlessBackend::DesktopColor);
  B.ShowSurface(1, true); // back on top
  C = B.Composite();
  EXPECT_EQ(At(10, 30 - Caption / 2), THeadlessBackend::CaptionColor);
  EXPECT_NE(At(16, 36), 0x00FF00u) << "the frame of 1 covers it";
}

TEST(THeadlessComposite, SurfacesFarApartMakeAPictureOfBoundedSize) {
  THeadlessBackend B;
  B.CreateSurface(1, Bounds(0, 0, 4, 3), "", 0);
  // The bounding box would be MaxWindowCoord + 4 wide. The picture is cut to MaxWindowExtent from
  // the left, so pixel 0 still belongs to surface 1.
  B.CreateSurface(2, Bounds(MaxWindowCoord, 0, 4, 3), "", 0);
  B.ShowSurface(1, true);
  B.ShowSurface(2, true);
  B.Present(1, Solid(4, 3, 0xFF0000), One(Rect(0, 0, 4, 3)));
  const TSurface C = B.Composite();
  EXPECT_EQ(C.Width, MaxWindowExtent);
  EXPECT_EQ(C.Height, 3);
  EXPECT_EQ(C.Pixels[0], 0xFF0000u);
}

TEST(THeadlessComposite, PresentCopiesOnlyTheChangedParts) {
  THeadlessBackend B;
  B.CreateSurface(1, Bounds(0, 0, 4, 4), "", 0);
  B.ShowSurface(1, true);
  B.Present(1, Solid(4, 4, 0x111111), One(Rect(0, 0, 4, 4)));
  // Right and bottom are exclusive, so each part is one pixel: (1, 1) at index 1 * 4 + 1 = 5 and
  // (3, 3) at index 15. Indexes 6 and 10 lie inside the box around both, and would change if the
  // parts were merged.
  const TRect Parts[] = {Rect(1, 1, 2, 2), Rect(3, 3, 4, 4)};
  B.Present(1, Solid(4, 4, 0x222222), Parts);
  const TSurface& F = B.FindSurface(1)->Frame;
  EXPECT_EQ(F.Pixels[0], 0x111111u);
  EXPECT_EQ(F.Pixels[5], 0x222222u);
  EXPECT_EQ(F.Pixels[6], 0x111111u) << "between the parts";
  EXPECT_EQ(F.Pixels[10], 0x111111u) << "between the parts";
  EXPECT_EQ(F.Pixels[15], 0x222222u);
}

TEST(THeadlessScreenshot, WritesAReadablePng) {
  THeadlessBackend B;
  B.CreateSurface(1, Bounds(0, 0, 3, 2), "", 0);
  B.ShowSurface(1, true);
  TSurface Frame = Solid(3, 2, 0x102030);
  // One odd pixel at x 1, y 1 (index 1 * 3 + 1) and three different channel values make shifted
  // rows or swapped channels show.
  Frame.Pixels[4] = 0xFFFFFF;
  B.Present(1, Frame, One(Rect(0, 0, 3, 2)));
  std::string Path = TempPath("wm_headless_shot.png");
  B.Screenshot(Path);
  TSurface Back = ReadPng(Path);
  std::remove(Path.c_str());
  EXPECT_EQ(Back.Width, 3);
  EXPECT_EQ(Back.Height, 2);
  EXPECT_EQ(Back.Pixels, Frame.Pixels);
}

TEST(THeadlessScreenshot, NothingShownGivesTheDesktop) {
  // With nothing shown there is no bounding box, and the picture takes the screen size given to
  // the constructor.
  THeadlessBackend B(TSize{8, 6});
  TSurface C = B.Composite();
  EXPECT_EQ(C.Width, 8);
  EXPECT_EQ(C.Height, 6);
  EXPECT_EQ(C.Pixels[0], THeadlessBackend::DesktopColor);
}

TEST(THeadlessScreenshot, UnwritablePathRaises) {
  TSurface S = Solid(2, 2, 0);
  // The two failures differ in class: a file that cannot be opened, and a surface without pixels,
  // which is refused although its path could be written.
  EXPECT_THROW(SavePng(S, TempPath("no-such-dir/x/shot.png")), EFOpenError);
  EXPECT_THROW(SavePng(TSurface{}, TempPath("empty.png")), EWriteError);
}

} // namespace
