// The gallery example on a real X server: Xvfb without a window manager, real
// keys and clicks from xdotool, screen dumps from xwd. What its window shows
// is checked against the frames that the headless backend draws for the same
// input, so a wrong colour, a partial update that went astray or a key that
// never arrived shows as differing pixels.
#include "ReadPng.h"
#include "XServer.h"
#include "Png.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// From gallery.dfm: the panel along the bottom, whose ticks follow the clock,
// and the Close button.
constexpr int PanelHeight = 25;
const TPoint CloseCentre{216 + 89 / 2, 44 + 25 / 2};

// Whether the form shows in the part: mostly the grey of clBtnFace.
bool MostlyFace(const TSurface& Part) {
  return !Part.Pixels.empty() && CountOf(Part, 0xC0C0C0u) > Part.Pixels.size() / 2;
}

class TGalleryX11 : public TXServerTest {
protected:
  static std::filesystem::path OutDir() {
    std::filesystem::path Dir = std::filesystem::path(KV_BINARY_DIR) / "tests" / "examples";
    std::filesystem::create_directories(Dir);
    return Dir;
  }

  // A file of this test's own, so that tests running side by side keep apart.
  static std::string Out(const std::string& Name) {
    return (OutDir() /
            (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             Name))
        .string();
  }

  void StartGallery() {
    TSpawn S;
    S.Argv = {KV_GALLERY};
    S.LogPath = Out("gallery.log");
    StartProgram(S);
  }

  // Runs the gallery on the headless backend with a script; its screenshots
  // are the frames to expect.
  bool RunHeadless(const std::vector<std::string>& Lines) {
    std::string Script = Out("script.txt");
    std::ofstream(Script) << [&] {
      std::string Text;
      for (const std::string& L : Lines)
        Text += L + "\n";
      return Text;
    }();
    TSpawn S;
    S.Argv = {KV_GALLERY, "--headless", "--script", Script};
    S.LogPath = Out("headless.log"); // standard error then goes with the output
    TRunResult R = ::Run(S, XStartTimeoutMs);
    EXPECT_EQ(DescribeStatus(R.Ended, R.Status), "exit 0") << R.Output;
    return R.Ended && R.Status == 0;
  }
};

TEST_F(TGalleryX11, ShowsWhatTheLibraryDrawsAndTakesRealKeysAndClicks) {
  std::string StartPng = Out("headless-start.png"), TabbedPng = Out("headless-tabbed.png");
  ASSERT_TRUE(RunHeadless({"screenshot " + StartPng, "key Space", "key Return", "key Tab",
                           "key Tab", "screenshot " + TabbedPng, "key Return"}));
  TSurface StartFrame = ReadPng(StartPng), TabbedFrame = ReadPng(TabbedPng);

  StartGallery();
  std::string Gallery = WaitForWindow("Gallery");
  ASSERT_FALSE(Gallery.empty()) << "no Gallery window within " << XStartTimeoutMs << " ms";
  TRect Client = Geometry(Gallery);
  // The headless frame draws the classic border and title bar around the
  // client area, which an X window leaves to the window manager.
  int Border = (StartFrame.Width - Client.Width()) / 2;
  int Title = StartFrame.Height - Client.Height() - Border;
  ASSERT_GE(Border, 0);
  ASSERT_GE(Title, Border);
  TRect Above = Bounds(0, 0, Client.Width(), Client.Height() - PanelHeight);
  TRect Panel = Bounds(0, Client.Height() - PanelHeight, Client.Width(), PanelHeight);
  auto Moved = [](TRect R, int DX, int DY) {
    OffsetRect(R, DX, DY);
    return R;
  };
  TSurface Screen;
  auto Window = [&](const TRect& Part) {
    return Crop(Screen, Moved(Part, Client.Left, Client.Top));
  };
  auto Expected = [&](const TSurface& Frame, const TRect& Part) {
    return Crop(Frame, Moved(Part, Border, Title));
  };
  auto Shows = [&](const TSurface& Frame) {
    bool Shown = WaitUntil(XStepTimeoutMs, [&] {
      return Screenshot(Screen) && Same(Window(Above), Expected(Frame, Above));
    });
    if (!Shown && Screen.Width > 0) SavePng(Screen, Out("last-screen.png"));
    return ::testing::AssertionResult(Shown) << Differing(Window(Above), Expected(Frame, Above))
                                             << " pixels differ; see " << Out("last-screen.png");
  };

  EXPECT_TRUE(Shows(StartFrame));
  EXPECT_TRUE(MostlyFace(Window(Above))) << "the form is not mostly button-face grey";

  // The timer runs on the real clock, and the panel repaints with its ticks.
  TSurface Ticks = Window(Panel);
  EXPECT_TRUE(WaitUntil(XStepTimeoutMs, [&] {
    return Screenshot(Screen) && !Same(Window(Panel), Ticks);
  })) << "the ticks did not change";

  // Space on the focused "Modal form..." opens a second window, which takes
  // the keyboard; Enter presses its default button.
  ASSERT_TRUE(Focused(Gallery));
  Input({"key", "space"});
  std::string Modal = WaitForWindow("A modal form");
  ASSERT_FALSE(Modal.empty()) << "no window for the modal form";
  ASSERT_TRUE(Focused(Modal));
  Input({"key", "Return"});
  EXPECT_TRUE(WaitUntil(XStepTimeoutMs, [&] { return !WindowShown("A modal form"); }));

  // The keyboard is back on the gallery: two Tabs leave the group box, and
  // the label counts it.
  ASSERT_TRUE(Focused(Gallery)) << "the keyboard did not come back from the modal form";
  Input({"key", "Tab", "Tab"});
  EXPECT_TRUE(Shows(TabbedFrame));
  SavePng(Screen, (OutDir() / "gallery-x11.png").string());

  // A real click on Close ends the program, and well.
  Input({"mousemove", "--sync", std::to_string(Client.Left + CloseCentre.X),
         std::to_string(Client.Top + CloseCentre.Y), "click", "1"});
  ASSERT_TRUE(FProgram->Wait(XStepTimeoutMs)) << "the gallery did not end after Close";
  EXPECT_EQ(DescribeStatus(true, FProgram->Status()), "exit 0");
}

// Xlib ends a program whose display goes away; it must not hang on the way
// out waiting for a server that is gone.
TEST_F(TGalleryX11, EndsWhenItsDisplayGoesAway) {
  StartGallery();
  std::string Gallery = WaitForWindow("Gallery");
  ASSERT_FALSE(Gallery.empty());
  // Painted: the program is in its loop.
  TRect Client = Geometry(Gallery);
  TSurface Screen;
  ASSERT_TRUE(WaitUntil(XStepTimeoutMs,
                        [&] { return Screenshot(Screen) && MostlyFace(Crop(Screen, Client)); }));
  FServer->Kill();
  ASSERT_TRUE(FProgram->Wait(XStepTimeoutMs)) << "the gallery went on without its display";
  EXPECT_TRUE(WIFEXITED(FProgram->Status())) << DescribeStatus(true, FProgram->Status());
}

// SIGTERM and SIGINT end the program as closing it does, in its main loop
// and in a modal form's loop, through the real window.
TEST_F(TGalleryX11, ASignalEndsItWhereverItWaits) {
  const struct {
    int Signal;
    const char* Window; // shown before the signal
    std::vector<std::string> Keys;
  } Cases[] = {{SIGTERM, "Gallery", {}}, {SIGINT, "A modal form", {"key", "space"}}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Window);
    StartGallery();
    ASSERT_FALSE(WaitForWindow("Gallery").empty());
    if (!C.Keys.empty()) Input(C.Keys);
    ASSERT_FALSE(WaitForWindow(C.Window).empty());
    kill(FProgram->Pid(), C.Signal);
    ASSERT_TRUE(FProgram->Wait(XStepTimeoutMs)) << "the signal ended the program";
    EXPECT_EQ(DescribeStatus(true, FProgram->Status()), "exit 0");
  }
}

} // namespace
