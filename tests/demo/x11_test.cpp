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
// The validated PhoneExt edit, whose exit asks about a value above 999.
const TPoint PhoneExt{380 + 84 + 60, 96 + 10};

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
// included, even on a server without a window manager. A message box is
// transient for the main window, over which it came up.
TEST_F(TolvernX11, TheWindowCarriesTheProgramsIconAndIsNoDialogAsItsMessageBoxIs) {
  const std::string Window = StartTolvern();
  ASSERT_FALSE(Window.empty()) << "no window for the main form";
  const TRunResult Icon = X({"xprop", "-id", Window, "_NET_WM_ICON"});
  EXPECT_NE(Icon.Output.find("Icon (32 x 32)"), std::string::npos) << Icon.Output;
  const TRunResult Transient = X({"xprop", "-id", Window, "WM_TRANSIENT_FOR"});
  EXPECT_NE(Transient.Output.find("WM_TRANSIENT_FOR:  not found"), std::string::npos)
      << Transient.Output;

  // The phone extension's exit asks about a value above 999.
  const TRect Client = Geometry(Window);
  Input({"mousemove", "--sync", std::to_string(Client.Left + PhoneExt.X),
         std::to_string(Client.Top + PhoneExt.Y), "click", "1"});
  Input({"key", "End", "5", "Tab"});
  const std::string Box = WaitForWindow("Information");
  ASSERT_FALSE(Box.empty()) << "no window for the message box";
  const TRunResult BoxTransient = X({"xprop", "-id", Box, "WM_TRANSIENT_FOR"});
  const std::size_t Id = BoxTransient.Output.find("# 0x");
  ASSERT_NE(Id, std::string::npos) << BoxTransient.Output;
  EXPECT_EQ(std::stoul(BoxTransient.Output.substr(Id + 2), nullptr, 16), std::stoul(Window));
}

// On a screen of twice the usual density (a server at 192 pixels an inch,
// whose density Tolvern reads from it) the main form and a message box come
// up twice the size they have at 96, and show what the headless backend
// draws at 192: text, edits, buttons and the navigators' glyphs.
class TolvernX11At192 : public TolvernX11 {
protected:
  TolvernX11At192() { FServerDpi = 192; }
};

TEST_F(TolvernX11At192, TheMainFormAndAMessageBoxAreTwiceTheirSize) {
  // The phone extension's exit asks about a value above 999 in a message box.
  const std::vector<std::string> Ask = {"click Korvane4", "key End", "type 5", "key Tab"};
  std::vector<std::string> Script = {"dump"};
  Script.insert(Script.end(), Ask.begin(), Ask.end());
  Script.push_back("dump");
  TRunResult Small = Demo.Run(Script);
  ASSERT_TRUE(EndedWith(Small, 0)) << Small.Output;
  const auto SmallDumps = Dumps(Small.Output);
  ASSERT_EQ(SmallDumps.size(), 2u) << Small.Output;
  // The client area of a form of the dump at 96: its frame is 4 wide, its title bar 19 high.
  auto ClientAt96 = [](const nlohmann::json& Dump, const std::string& Name) {
    const nlohmann::json* Form = DumpedForm(Dump, Name);
    return Form ? TSize{(*Form)["width"].get<int>() - 8, (*Form)["height"].get<int>() - 27}
                : TSize{};
  };
  const TSize MainAt96 = ClientAt96(SmallDumps[0], "Form1"),
              BoxAt96 = ClientAt96(SmallDumps[1], "MessageDlg");
  ASSERT_EQ(MainAt96, (TSize{632, 272}));

  Script = {"screenshot " + Demo.Path("start.png")};
  Script.insert(Script.end(), Ask.begin(), Ask.end());
  Script.insert(Script.end(), {"screenshot " + Demo.Path("box.png"), "dump"});
  TRunResult Large = Demo.Run(Script, {"KV_DPI=192"});
  ASSERT_TRUE(EndedWith(Large, 0)) << Large.Output;
  const auto LargeDumps = Dumps(Large.Output);
  ASSERT_EQ(LargeDumps.size(), 1u) << Large.Output;
  const TSurface StartFrame = ReadPng(Demo.Path("start.png")),
                 BoxFrame = ReadPng(Demo.Path("box.png"));
  // The frame's client area at 192 starts at (8, 46); the box's picture lies
  // where the box is from the top-left corner of the forms' picture.
  const TPoint FrameClient{8, 46};
  const nlohmann::json *Main = DumpedForm(LargeDumps[0], "Form1"),
                       *Box = DumpedForm(LargeDumps[0], "MessageDlg");
  ASSERT_TRUE(Main && Box);
  const TPoint BoxClient{(*Box)["left"].get<int>() - (*Main)["left"].get<int>() + 8,
                         (*Box)["top"].get<int>() - (*Main)["top"].get<int>() + 46};

  const std::string Window = StartTolvern();
  ASSERT_FALSE(Window.empty()) << "no window for the main form";
  const TRect Client = Geometry(Window);
  EXPECT_EQ(Client.Width(), 2 * MainAt96.cx);
  EXPECT_EQ(Client.Height(), 2 * MainAt96.cy);
  const TPoint Origin{Client.Left, Client.Top};
  TSurface Screen;
  auto Shows = [&](const TSurface& Frame, TPoint At, TPoint FrameAt, const TRect& Part) {
    return WaitUntil(XStepTimeoutMs, [&] {
      return Screenshot(Screen) &&
             Same(Crop(Screen, Moved(Part, At)), Crop(Frame, Moved(Part, FrameAt)));
    });
  };
  for (TRect Group : Groups) {
    Group = Rect(2 * Group.Left, 2 * Group.Top, 2 * Group.Right, 2 * Group.Bottom);
    EXPECT_TRUE(Shows(StartFrame, Origin, FrameClient, Group)) << "a group at start";
  }

  Input({"mousemove", "--sync", std::to_string(Origin.X + 2 * PhoneExt.X),
         std::to_string(Origin.Y + 2 * PhoneExt.Y), "click", "1"});
  Input({"key", "End", "5", "Tab"});
  const std::string BoxWindow = WaitForWindow("Information");
  ASSERT_FALSE(BoxWindow.empty()) << "no window for the message box";
  const TRect BoxArea = Geometry(BoxWindow);
  EXPECT_EQ(BoxArea.Width(), 2 * BoxAt96.cx);
  EXPECT_EQ(BoxArea.Height(), 2 * BoxAt96.cy);
  EXPECT_TRUE(Shows(BoxFrame, Point(BoxArea.Left, BoxArea.Top), BoxClient,
                    Rect(0, 0, BoxArea.Width(), BoxArea.Height())))
      << "the message box";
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
