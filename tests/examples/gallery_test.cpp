// The gallery example on a real X server: Xvfb without a window manager, real
// keys and clicks from xdotool, screen dumps from xwd. What its window shows
// is checked against the frames that the headless backend draws for the same
// input, so a wrong colour, a partial update that went astray or a key that
// never arrived shows as differing pixels.
#include "Process.h"
#include "ReadPng.h"
#include "Xwd.h"
#include "Png.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

namespace {

// Generous: a loaded two-core machine starts an X server and a program slowly.
constexpr int StartTimeoutMs = 20000;
constexpr int StepTimeoutMs = 10000;
constexpr unsigned WatchdogSeconds = 150;

// From gallery.dfm: the panel along the bottom, whose ticks follow the clock,
// and the Close button.
constexpr int PanelHeight = 25;
const TPoint CloseCentre{216 + 89 / 2, 44 + 25 / 2};

// Calls Check until it holds, or gives up after TimeoutMs.
template <class F> bool WaitUntil(int TimeoutMs, F Check) {
  auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  for (;;) {
    if (Check()) return true;
    if (std::chrono::steady_clock::now() >= Deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

TSurface Crop(const TSurface& S, const TRect& R) {
  TSurface Part;
  if (R.Left < 0 || R.Top < 0 || R.Right > S.Width || R.Bottom > S.Height) return Part;
  Part.Resize(R.Width(), R.Height());
  for (int Y = 0; Y < Part.Height; ++Y)
    std::copy_n(S.Pixels.begin() + std::ptrdiff_t(R.Top + Y) * S.Width + R.Left, Part.Width,
                Part.Pixels.begin() + std::ptrdiff_t(Y) * Part.Width);
  return Part;
}

// Whether the form shows in the part: mostly the grey of clBtnFace.
bool MostlyFace(const TSurface& Part) {
  auto Grey = std::count(Part.Pixels.begin(), Part.Pixels.end(), 0xC0C0C0u);
  return !Part.Pixels.empty() && std::size_t(Grey) > Part.Pixels.size() / 2;
}

bool Same(const TSurface& A, const TSurface& B) {
  return A.Width == B.Width && A.Height == B.Height && A.Pixels == B.Pixels;
}

std::size_t Differing(const TSurface& A, const TSurface& B) {
  if (A.Width != B.Width || A.Height != B.Height) return std::max(A.Pixels.size(), B.Pixels.size());
  std::size_t N = 0;
  for (std::size_t I = 0; I < A.Pixels.size(); ++I)
    N += A.Pixels[I] != B.Pixels[I];
  return N;
}

// A line that a program writes to Fd, without waiting past the deadline.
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

class TGalleryX11 : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* Program : {"Xvfb", "xdotool", "xwd"})
      if (!OnPath(Program))
        GTEST_SKIP() << Program
                     << " is not installed (Debian packages xvfb, xdotool, x11-apps; deps.txt)";
    // The last resort against a hang: the children die with the test.
    std::signal(SIGALRM, Watchdog);
    alarm(WatchdogSeconds);
    std::filesystem::create_directories(OutDir());
    StartServer();
  }

  void TearDown() override {
    FGallery.reset();
    // Politely, so that the server removes its socket.
    if (FServer) FServer->Stop(StepTimeoutMs);
    alarm(0);
  }

  static void Watchdog(int) {
    static const char Message[] = "the X test hung: ended by its watchdog\n";
    (void)!write(2, Message, sizeof Message - 1);
    _exit(1);
  }

  static std::filesystem::path OutDir() {
    return std::filesystem::path(KV_BINARY_DIR) / "tests" / "examples";
  }

  // A file of this test's own, so that tests running side by side keep apart.
  static std::string Out(const std::string& Name) {
    return (OutDir() /
            (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             Name))
        .string();
  }

  // Xvfb picks a free display and writes its number to descriptor 3.
  void StartServer() {
    int Pipe[2];
    ASSERT_EQ(pipe2(Pipe, O_CLOEXEC), 0);
    TSpawn S;
    S.Argv = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    S.LogPath = Out("xvfb.log");
    S.PassFd = Pipe[1];
    FServer = std::make_unique<TChild>(S);
    close(Pipe[1]);
    std::string Number = ReadLine(Pipe[0], StartTimeoutMs);
    close(Pipe[0]);
    ASSERT_TRUE(FServer->Started());
    ASSERT_FALSE(Number.empty()) << "Xvfb gave no display number; see " << S.LogPath;
    FDisplay = ":" + Number;
  }

  void StartGallery() {
    TSpawn S;
    S.Argv = {KV_GALLERY};
    // No audio device is needed for the beep. The display's own libraries
    // (D-Bus, Mesa) keep memory to the end, so leaks are looked for in the
    // headless runs instead.
    const char* Asan = std::getenv("ASAN_OPTIONS");
    S.Env = {"DISPLAY=" + FDisplay, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
             "ASAN_OPTIONS=" + std::string(Asan ? Asan : "") + ":detect_leaks=0"};
    S.LogPath = Out("gallery.log");
    FGallery = std::make_unique<TChild>(S);
    ASSERT_TRUE(FGallery->Started());
  }

  TRunResult X(std::vector<std::string> Argv, int TimeoutMs = StepTimeoutMs) {
    TSpawn S;
    S.Argv = std::move(Argv);
    S.Env = {"DISPLAY=" + FDisplay};
    return ::Run(S, TimeoutMs);
  }

  // Sends keys, or other input, through the server as a keyboard and mouse would.
  void Input(std::vector<std::string> Argv) {
    Argv.insert(Argv.begin(), "xdotool");
    TRunResult R = X(Argv);
    EXPECT_EQ(DescribeStatus(R.Ended, R.Status), "exit 0") << Argv[1];
  }

  // The first window of that exact name, waiting for it; empty when none came.
  std::string WaitForWindow(const std::string& Name) {
    TRunResult R = X({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + Name + "$"},
                     StartTimeoutMs);
    return R.Ended && R.Status == 0 ? R.Output.substr(0, R.Output.find('\n')) : "";
  }

  bool WindowShown(const std::string& Name) {
    TRunResult R = X({"xdotool", "search", "--onlyvisible", "--name", "^" + Name + "$"});
    return R.Ended && R.Status == 0;
  }

  std::string FocusedWindow() {
    TRunResult R = X({"xdotool", "getwindowfocus"});
    return R.Ended && R.Status == 0 ? R.Output.substr(0, R.Output.find('\n')) : "";
  }

  bool Focused(const std::string& Window) {
    return WaitUntil(StepTimeoutMs, [&] { return FocusedWindow() == Window; });
  }

  // The window's client area on the screen: without a window manager, the
  // window is not reparented and its position is the screen's.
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
    if (R.Ended && R.Status == 0 && ReadXwd(R.Output, Screen, Error)) return true;
    ADD_FAILURE() << "xwd: " << DescribeStatus(R.Ended, R.Status) << " " << Error;
    return false;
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
    TRunResult R = ::Run(S, StartTimeoutMs);
    EXPECT_EQ(DescribeStatus(R.Ended, R.Status), "exit 0") << R.Output;
    return R.Ended && R.Status == 0;
  }

  std::string FDisplay;
  std::unique_ptr<TChild> FServer; // declared first, so the gallery goes before its server
  std::unique_ptr<TChild> FGallery;
};

TEST_F(TGalleryX11, ShowsWhatTheLibraryDrawsAndTakesRealKeysAndClicks) {
  std::string StartPng = Out("headless-start.png"), TabbedPng = Out("headless-tabbed.png");
  ASSERT_TRUE(RunHeadless({"screenshot " + StartPng, "key Space", "key Return", "key Tab",
                           "key Tab", "screenshot " + TabbedPng, "key Return"}));
  TSurface StartFrame = ReadPng(StartPng), TabbedFrame = ReadPng(TabbedPng);

  StartGallery();
  std::string Gallery = WaitForWindow("Gallery");
  ASSERT_FALSE(Gallery.empty()) << "no Gallery window within " << StartTimeoutMs << " ms";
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
    bool Shown = WaitUntil(StepTimeoutMs, [&] {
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
  EXPECT_TRUE(WaitUntil(StepTimeoutMs, [&] {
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
  EXPECT_TRUE(WaitUntil(StepTimeoutMs, [&] { return !WindowShown("A modal form"); }));

  // The keyboard is back on the gallery: two Tabs leave the group box, and
  // the label counts it.
  ASSERT_TRUE(Focused(Gallery)) << "the keyboard did not come back from the modal form";
  Input({"key", "Tab", "Tab"});
  EXPECT_TRUE(Shows(TabbedFrame));
  SavePng(Screen, (OutDir() / "gallery-x11.png").string());

  // A real click on Close ends the program, and well.
  Input({"mousemove", "--sync", std::to_string(Client.Left + CloseCentre.X),
         std::to_string(Client.Top + CloseCentre.Y), "click", "1"});
  ASSERT_TRUE(FGallery->Wait(StepTimeoutMs)) << "the gallery did not end after Close";
  EXPECT_EQ(DescribeStatus(true, FGallery->Status()), "exit 0");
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
  ASSERT_TRUE(WaitUntil(StepTimeoutMs,
                        [&] { return Screenshot(Screen) && MostlyFace(Crop(Screen, Client)); }));
  FServer->Kill();
  ASSERT_TRUE(FGallery->Wait(StepTimeoutMs)) << "the gallery went on without its display";
  EXPECT_TRUE(WIFEXITED(FGallery->Status())) << DescribeStatus(true, FGallery->Status());
}

} // namespace
