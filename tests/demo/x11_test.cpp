// Tolvern in a real window: Xvfb without a window manager, real keys and
// clicks from xdotool, screen dumps from xwd. What the window shows is
// checked against the frames of the headless backend for the same input: the
// start, a validated edit that refuses its exit (the memo keeps its
// explanation), and the end when the system asks the program to quit.
#include "DemoRun.h"
#include "ReadPng.h"
#include "Xwd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

namespace {

// Generous: a loaded two-core machine starts an X server and a program slowly.
constexpr int StartTimeoutMs = 20000;
constexpr int StepTimeoutMs = 10000;
constexpr unsigned WatchdogSeconds = 150;

// From Wendrel.dfm: the two group boxes (client coordinates), the memo, and
// the validated FirstName edit.
const TRect Groups[] = {Bounds(0, 0, 250, 241), Bounds(380, 0, 250, 241)};
const TRect Memo = Bounds(256, 8, 121, 233);
const TPoint FirstName{380 + 84 + 60, 45 + 10};

template <class F> bool WaitUntil(int TimeoutMs, F Check) {
  auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  for (;;) {
    if (Check()) return true;
    if (std::chrono::steady_clock::now() >= Deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

TSurface Crop(const TSurface& S, TRect R, TPoint Origin) {
  OffsetRect(R, Origin.X, Origin.Y);
  TSurface Part;
  if (R.Left < 0 || R.Top < 0 || R.Right > S.Width || R.Bottom > S.Height) return Part;
  Part.Resize(R.Width(), R.Height());
  for (int Y = 0; Y < Part.Height; ++Y)
    std::copy_n(S.Pixels.begin() + std::ptrdiff_t(R.Top + Y) * S.Width + R.Left, Part.Width,
                Part.Pixels.begin() + std::ptrdiff_t(Y) * Part.Width);
  return Part;
}

bool Same(const TSurface& A, const TSurface& B) {
  return A.Width > 0 && A.Width == B.Width && A.Height == B.Height && A.Pixels == B.Pixels;
}

std::string ReadLine(int Fd, int TimeoutMs) {
  auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  std::string Line;
  for (;;) {
    auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
        Deadline - std::chrono::steady_clock::now());
    pollfd P{Fd, POLLIN, 0};
    char C;
    if (Left.count() <= 0 || poll(&P, 1, int(Left.count())) <= 0 || read(Fd, &C, 1) != 1) return "";
    if (C == '\n') return Line;
    Line += C;
  }
}

class TolvernX11 : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* Program : {"Xvfb", "xdotool", "xwd"})
      if (!OnPath(Program))
        GTEST_SKIP() << Program
                     << " is not installed (Debian packages xvfb, xdotool, x11-apps; deps.txt)";
    std::signal(SIGALRM, Watchdog);
    alarm(WatchdogSeconds);
    int Pipe[2];
    ASSERT_EQ(pipe2(Pipe, O_CLOEXEC), 0);
    TSpawn S;
    S.Argv = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    S.LogPath = Demo.Path("xvfb.log");
    S.PassFd = Pipe[1];
    FServer = std::make_unique<TChild>(S);
    close(Pipe[1]);
    std::string Number = ReadLine(Pipe[0], StartTimeoutMs);
    close(Pipe[0]);
    ASSERT_TRUE(FServer->Started());
    ASSERT_FALSE(Number.empty()) << "Xvfb gave no display number";
    FDisplay = ":" + Number;
  }

  void TearDown() override {
    FProgram.reset();
    if (FServer) FServer->Stop(StepTimeoutMs);
    alarm(0);
  }

  static void Watchdog(int) {
    static const char Message[] = "the X test hung: ended by its watchdog\n";
    (void)!write(2, Message, sizeof Message - 1);
    _exit(1);
  }

  TRunResult X(std::vector<std::string> Argv, int TimeoutMs = StepTimeoutMs) {
    TSpawn S;
    S.Argv = std::move(Argv);
    S.Env = {"DISPLAY=" + FDisplay};
    return ::Run(S, TimeoutMs);
  }

  void Input(std::vector<std::string> Argv) {
    Argv.insert(Argv.begin(), "xdotool");
    TRunResult R = X(Argv);
    EXPECT_EQ(DescribeStatus(R.Ended, R.Status), "exit 0") << Argv[1];
  }

  TRect Geometry(const std::string& Window) {
    TRunResult R = X({"xdotool", "getwindowgeometry", "--shell", Window});
    std::map<std::string, int> V;
    std::istringstream In(R.Output);
    for (std::string Line; std::getline(In, Line);)
      if (std::size_t Eq = Line.find('='); Eq != std::string::npos)
        V[Line.substr(0, Eq)] = std::atoi(Line.c_str() + Eq + 1);
    return Bounds(V["X"], V["Y"], V["WIDTH"], V["HEIGHT"]);
  }

  bool Screenshot(TSurface& Screen) {
    TRunResult R = X({"xwd", "-root", "-silent"});
    std::string Error;
    return R.Ended && R.Status == 0 && ReadXwd(R.Output, Screen, Error);
  }

  TDemoRun Demo{"x11"};
  std::string FDisplay;
  std::unique_ptr<TChild> FServer; // declared first, so the program goes before its server
  std::unique_ptr<TChild> FProgram;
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

  TSpawn S;
  S.Argv = {KV_TOLVERN};
  const char* Asan = std::getenv("ASAN_OPTIONS");
  S.Env = {"DISPLAY=" + FDisplay,
           "SDL_VIDEODRIVER=x11",
           "SDL_AUDIODRIVER=dummy",
           "LC_ALL=C",
           "XDG_DATA_HOME=" + Demo.Path("data"),
           "XDG_CONFIG_HOME=" + Demo.Path("config"),
           "ASAN_OPTIONS=" + std::string(Asan ? Asan : "") + ":detect_leaks=0"};
  S.LogPath = Demo.Path("tolvern.log");
  FProgram = std::make_unique<TChild>(S);
  ASSERT_TRUE(FProgram->Started());
  TRunResult Search = X({"xdotool", "search", "--sync", "--onlyvisible", "--name",
                         "^Korvane component demo program$"},
                        StartTimeoutMs);
  const std::string Window = Search.Output.substr(0, Search.Output.find('\n'));
  ASSERT_FALSE(Window.empty()) << "no window for the main form";
  const TRect Client = Geometry(Window);
  const TPoint Origin{Client.Left, Client.Top};

  TSurface Screen;
  auto Shows = [&](const TSurface& Frame, const TRect& Part) {
    return WaitUntil(StepTimeoutMs, [&] {
      return Screenshot(Screen) && Same(Crop(Screen, Part, Origin), Crop(Frame, Part, FrameClient));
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
  FProgram->Stop(StepTimeoutMs);
  EXPECT_EQ(DescribeStatus(true, FProgram->Status()), "exit 0");
}

} // namespace
