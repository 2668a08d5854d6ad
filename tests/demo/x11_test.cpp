// Tolvern in a real window: Xvfb without a window manager, real keys and
// clicks from xdotool, screen dumps from xwd. What the window shows is
// checked against the frames of the headless backend for the same input: the
// start, a validated edit that refuses its exit (the memo keeps its
// explanation), and the end when the system asks the program to quit.
#include "DemoRun.h"
#include "ReadPng.h"
#include "XServer.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// From Wendrel.dfm: the two group boxes (client coordinates), the memo, and
// the validated FirstName edit.
const TRect Groups[] = {Bounds(0, 0, 250, 241), Bounds(380, 0, 250, 241)};
const TRect Memo = Bounds(256, 8, 121, 233);
const TPoint FirstName{380 + 84 + 60, 45 + 10};

TRect Moved(TRect R, TPoint By) {
  OffsetRect(R, By.X, By.Y);
  return R;
}

class TolvernX11 : public TXServerTest {
protected:
  // Starts Tolvern on the server; its main form's window, empty when none came.
  std::string StartTolvern() {
    TSpawn S;
    S.Argv = {KV_TOLVERN};
    S.Env = {"LC_ALL=C", "XDG_DATA_HOME=" + Demo.Path("data"),
             "XDG_CONFIG_HOME=" + Demo.Path("config")};
    S.LogPath = Demo.Path("tolvern.log");
    StartProgram(S);
    return WaitForWindow("Korvane component demo program");
  }

  TDemoRun Demo{"x11"};
};

TEST_F(TolvernX11, StartsRefusesAnEmptyFirstNameAndEndsWhenAskedTo) {
  // The frames to expect: the start, then the refused exit.
  TRunResult Headless = Demo.Run({"screenshot " + Demo.Path("start.png"), "click Korvane2",
                                  "key Delete", "key Home", "key Shift+End", "key Delete",
                                  "key Tab", "screenshot " + Demo.Path("refused.png")});
  ASSERT_TRUE(EndedWith(Headless, 0)) << Headless.Output;
  const TSurface StartFrame = ReadPng(Demo.Path("start.png")),
                 RefusedFrame = ReadPng(Demo.Path("refused.png"));
  // The headless frame draws the border and the title bar that an X window
  // leaves to the window manager: its client area starts at (4, 23).
  const TPoint FrameClient{4, 23};

  const std::string Window = StartTolvern();
  ASSERT_FALSE(Window.empty()) << "no window for the main form";
  const TRect Client = Geometry(Window);
  const TPoint Origin{Client.Left, Client.Top};

  TSurface Screen;
  auto Shows = [&](const TSurface& Frame, const TRect& Part) {
    return WaitUntil(XStepTimeoutMs, [&] {
      return Screenshot(Screen) &&
             Same(Crop(Screen, Moved(Part, Origin)), Crop(Frame, Moved(Part, FrameClient)));
    });
  };
  for (const TRect& Group : Groups)
    EXPECT_TRUE(Shows(StartFrame, Group)) << "the groups at start";
  EXPECT_TRUE(Shows(StartFrame, Memo)) << "the memo's introduction";

  // A real click and real keys: the validated edit refuses the empty name and
  // keeps the focus, so the memo still explains it.
  Input({"mousemove", "--sync", std::to_string(Origin.X + FirstName.X),
         std::to_string(Origin.Y + FirstName.Y), "click", "1"});
  Input({"key", "Delete", "Home", "shift+End", "Delete", "Tab"});
  EXPECT_TRUE(Shows(RefusedFrame, Memo)) << "the memo after the refused exit";
  EXPECT_TRUE(Shows(RefusedFrame, Groups[0])) << "the ordinary edits, untouched";

  // The system asks the program to quit: it ends, and well.
  FProgram->Stop(XStepTimeoutMs);
  EXPECT_EQ(DescribeStatus(true, FProgram->Status()), "exit 0");
}

// SIGTERM and SIGINT end Tolvern as closing its main form does, also while
// the Find button waits for the sidestep form, which a close alone leaves
// waiting.
TEST_F(TolvernX11, ASignalEndsItAtStartAndInTheFindWait) {
  const struct {
    int Signal;
    const char* Window; // shown before the signal
    std::vector<std::string> Keys;
  } Cases[] = {{SIGTERM, "Korvane component demo program", {}},
               {SIGINT, "Form2", {"key", "alt+f"}}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Window);
    ASSERT_FALSE(StartTolvern().empty());
    if (!C.Keys.empty()) Input(C.Keys);
    ASSERT_FALSE(WaitForWindow(C.Window).empty());
    kill(FProgram->Pid(), C.Signal);
    ASSERT_TRUE(FProgram->Wait(XStepTimeoutMs)) << "the signal ended the program";
    EXPECT_EQ(DescribeStatus(true, FProgram->Status()), "exit 0");
  }
}

// The window carries the program's icon, MAINICON of its resources, and is
// no dialog: a main window is transient for no other window, the root
// included, even on a server without a window manager.
TEST_F(TolvernX11, TheWindowCarriesTheProgramsIconAndIsNoDialog) {
  const std::string Window = StartTolvern();
  ASSERT_FALSE(Window.empty()) << "no window for the main form";
  const TRunResult Icon = X({"xprop", "-id", Window, "_NET_WM_ICON"});
  EXPECT_NE(Icon.Output.find("Icon (32 x 32)"), std::string::npos) << Icon.Output;
  const TRunResult Transient = X({"xprop", "-id", Window, "WM_TRANSIENT_FOR"});
  EXPECT_NE(Transient.Output.find("WM_TRANSIENT_FOR:  not found"), std::string::npos)
      << Transient.Output;
}

// Alt with a letter is a chord for accelerators and menus: the real
// keyboard's Alt+Z leaves the validated first name as the headless run
// leaves it, with nothing typed.
TEST_F(TolvernX11, AnAltChordTypesNothing) {
  TRunResult Headless =
      Demo.Run({"click Korvane2", "key Alt+Z", "screenshot " + Demo.Path("chord.png")});
  ASSERT_TRUE(EndedWith(Headless, 0)) << Headless.Output;
  const TSurface Frame = ReadPng(Demo.Path("chord.png"));
  const TPoint FrameClient{4, 23};

  const std::string Window = StartTolvern();
  ASSERT_FALSE(Window.empty()) << "no window for the main form";
  const TRect Client = Geometry(Window);
  const TPoint Origin{Client.Left, Client.Top};
  Input({"mousemove", "--sync", std::to_string(Origin.X + FirstName.X),
         std::to_string(Origin.Y + FirstName.Y), "click", "1"});
  Input({"key", "alt+z"});
  TSurface Screen;
  EXPECT_TRUE(WaitUntil(XStepTimeoutMs, [&] {
    return Screenshot(Screen) &&
           Same(Crop(Screen, Moved(Groups[1], Origin)), Crop(Frame, Moved(Groups[1], FrameClient)));
  })) << "the validated edits after Alt+Z";
}

} // namespace
