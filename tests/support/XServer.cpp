#include "XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "Xwd.h"

namespace {

constexpr unsigned WatchdogSeconds = 150;

// The last resort against a hang: the children die with the test.
void Watchdog(int) {
  // A signal handler may make only async-signal-safe calls, hence write and _exit instead of
  // streams and exit.
  static const char Message[] = "the X test hung: ended by its watchdog\n";
  (void)!write(2, Message, sizeof Message - 1);
  _exit(1);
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
    // Reads one byte at a time, so nothing after the newline is consumed. A timeout, an error or
    // an end of file before the newline gives an empty string, and the partial line is dropped.
    if (Left.count() <= 0 || poll(&P, 1, int(Left.count())) <= 0 || read(Fd, &C, 1) != 1) return "";
    if (C == '\n') return Line;
    Line += C;
  }
}

// Output without a newline comes back whole, since substr accepts npos as its length.
std::string FirstLine(const TRunResult& R) {
  return R.Ended && R.Status == 0 ? R.Output.substr(0, R.Output.find('\n')) : "";
}

} // namespace

void TXServerTest::SetUp() {
  for (const char* Program : {"Xvfb", "xdotool", "xwd"})
    if (!OnPath(Program))
      GTEST_SKIP() << Program
                   << " is not installed (Debian packages xvfb, xdotool, x11-apps; deps.txt)";
  std::signal(SIGALRM, Watchdog);
  alarm(WatchdogSeconds);
  // Xvfb picks a free display and writes its number to descriptor 3.
  int Pipe[2];
  ASSERT_EQ(pipe2(Pipe, O_CLOEXEC), 0);
  TSpawn S;
  // At 96 pixels an inch unless told, the headless backend's density, so
  // that the window shows the pixels of the headless frames (Xvfb's own
  // default is 100).
  const std::string Size =
      std::to_string(1024 * FServerDpi / 96) + "x" + std::to_string(768 * FServerDpi / 96) + "x24";
  S.Argv = {"Xvfb",      "-displayfd", "3",    "-screen",
            "0",         Size,         "-dpi", std::to_string(FServerDpi),
            "-nolisten", "tcp"};
  S.LogPath = ServerLog();
  S.PassFd = Pipe[1];
  FServer = std::make_unique<TChild>(S);
  close(Pipe[1]);
  std::string Number = ReadLine(Pipe[0], XStartTimeoutMs);
  close(Pipe[0]);
  ASSERT_TRUE(FServer->Started());
  ASSERT_FALSE(Number.empty()) << "Xvfb gave no display number; see " << S.LogPath;
  FDisplay = ":" + Number;
}

void TXServerTest::TearDown() {
  // TearDown also runs after a skip or a failed SetUp, so either pointer may still be null here.
  FProgram.reset();
  // Politely, so that the server removes its socket.
  if (FServer) FServer->Stop(XStepTimeoutMs);
  // Without this the alarm would go on counting into the next test.
  alarm(0);
}

std::string TXServerTest::ServerLog() const {
  std::filesystem::path Dir = std::filesystem::path(KV_BINARY_DIR) / "tests" / "x11";
  std::filesystem::create_directories(Dir);
  const auto* Test = ::testing::UnitTest::GetInstance()->current_test_info();
  return (Dir / (std::string(Test->test_suite_name()) + "." + Test->name() + ".xvfb.log")).string();
}

void TXServerTest::StartProgram(TSpawn Spawn) {
  // The display's own libraries (D-Bus, Mesa) keep memory to the end, so
  // leaks are looked for in the headless runs instead.
  const char* Asan = std::getenv("ASAN_OPTIONS");
  // detect_leaks=0 comes after the inherited options because the later setting wins; with none
  // inherited the value is ":detect_leaks=0".
  Spawn.Env.insert(Spawn.Env.end(),
                   {"DISPLAY=" + FDisplay, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                    "ASAN_OPTIONS=" + std::string(Asan ? Asan : "") + ":detect_leaks=0"});
  FProgram = std::make_unique<TChild>(Spawn);
  ASSERT_TRUE(FProgram->Started());
}

TRunResult TXServerTest::X(std::vector<std::string> Argv, int TimeoutMs) {
  TSpawn S;
  S.Argv = std::move(Argv);
  S.Env = {"DISPLAY=" + FDisplay};
  // The qualified name is needed: testing::Test has a member Run of its own that would hide the
  // free function. LogPath is empty, so standard error is discarded and cannot mix with the
  // output, which matters for the binary dump of xwd.
  return ::Run(S, TimeoutMs);
}

void TXServerTest::Input(std::vector<std::string> Argv) {
  // After the insert Argv[1] is the caller's first word, such as "key", and it names the failing
  // command below.
  Argv.insert(Argv.begin(), "xdotool");
  TRunResult R = X(Argv);
  EXPECT_EQ(DescribeStatus(R.Ended, R.Status), "exit 0") << Argv[1];
}

std::string TXServerTest::WaitForWindow(const std::string& Name) {
  // With --sync xdotool blocks until a window matches, so the timeout is what ends a hopeless
  // wait. Name is put into a regular expression: the anchors demand the full title, and special
  // characters in it need escaping.
  return FirstLine(X({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + Name + "$"},
                     XStartTimeoutMs));
}

bool TXServerTest::WindowShown(const std::string& Name) {
  TRunResult R = X({"xdotool", "search", "--onlyvisible", "--name", "^" + Name + "$"});
  return R.Ended && R.Status == 0;
}

// Focus moves some time after the input that causes it, so the question is repeated instead of
// asked once.
bool TXServerTest::Focused(const std::string& Window) {
  return WaitUntil(XStepTimeoutMs, [&] {
    return FirstLine(X({"xdotool", "getwindowfocus"})) == Window;
  });
}

TRect TXServerTest::Geometry(const std::string& Window) {
  TRunResult R = X({"xdotool", "getwindowgeometry", "--shell", Window});
  std::map<std::string, int> V;
  std::istringstream In(R.Output);
  for (std::string Line; std::getline(In, Line);)
    if (std::size_t Eq = Line.find('='); Eq != std::string::npos)
      V[Line.substr(0, Eq)] = std::atoi(Line.c_str() + Eq + 1);
  return Bounds(V["X"], V["Y"], V["WIDTH"], V["HEIGHT"]);
}

bool TXServerTest::Screenshot(TSurface& Screen) {
  TRunResult R = X({"xwd", "-root", "-silent"});
  std::string Error;
  if (R.Ended && R.Status == 0 && ReadXwd(R.Output, Screen, Error)) return true;
  ADD_FAILURE() << "xwd: " << DescribeStatus(R.Ended, R.Status) << " " << Error;
  return false;
}
