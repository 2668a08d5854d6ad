// bench/idle: what a program costs while its user does nothing. Each program
// runs in a real window of an X server that the benchmark starts (Xvfb);
// once it has settled, every one of its threads is watched for ten seconds:
// the times any of them woke (voluntary and involuntary context switches)
// and the CPU time they used. A program with no timer running should show
// neither.
//   tolvern       the demonstration, as it starts
//   beep          a form that beeps once as it starts, with the machine's sound
//   beep_device   the same with a sound device that always opens (SDL's dummy one)
// bench_idle --beep is that form.
#include "Driver.h"
#include "Forms.h"
#include "Process.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int StartTimeoutMs = 20000;
constexpr int WatchSeconds = 10;

struct TUsage {
  long Wakeups = 0; // context switches of every thread
  long Ticks = 0;   // user and system time of every thread, in clock ticks
  int Threads = 0;
};

// The sum over the threads of process Pid, from /proc.
TUsage UsageOf(pid_t Pid) {
  TUsage U;
  const std::string tasks = "/proc/" + std::to_string(Pid) + "/task";
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
    ++U.Threads;
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line))
      if (line.find("ctxt_switches:") != std::string::npos)
        U.Wakeups += std::atol(line.c_str() + line.find(':') + 1);
    // Fields 14 and 15 of stat, counted after the command's closing parenthesis.
    std::ifstream statFile(task.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), {});
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 15 && rest >> field; ++i)
      if (i >= 14) U.Ticks += std::atol(field.c_str());
  }
  return U;
}

std::string ReadLine(int Fd, int TimeoutMs) {
  std::string line;
  pollfd p{Fd, POLLIN, 0};
  char c;
  while (poll(&p, 1, TimeoutMs) > 0 && read(Fd, &c, 1) == 1 && c != '\n')
    line += c;
  return line;
}

// Waits until the program has shown its window and finished starting: no
// thread has woken for half a second. False when that never came.
bool Settle(pid_t Pid) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
  long last = -1;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long now = UsageOf(Pid).Wakeups;
    if (now == last) return true;
    last = now;
  }
  return false;
}

// Runs Program in the X server Display and prints what it costs while idle.
// Audio is SDL_AUDIODRIVER (unset: the machine's sound) or NAME=VALUE.
void Measure(const char* Name, std::vector<std::string> Argv, const std::string& Display,
             const std::string& Dir, const std::string& Audio = "SDL_AUDIODRIVER") {
  TSpawn s;
  s.Argv = std::move(Argv);
  s.Env = {"DISPLAY=" + Display,
           "SDL_VIDEODRIVER=x11",
           Audio,
           "LC_ALL=C",
           "XDG_DATA_HOME=" + Dir + "/data",
           "XDG_CONFIG_HOME=" + Dir + "/config"};
  s.LogPath = Dir + "/" + Name + ".log";
  TChild child(s);
  if (!child.Started()) {
    std::fprintf(stderr, "%s did not start (see %s)\n", Name, s.LogPath.c_str());
    std::exit(1);
  }
  if (!Settle(child.Pid())) std::fprintf(stderr, "%s never settled: it wakes while idle\n", Name);
  const TUsage before = UsageOf(child.Pid());
  std::this_thread::sleep_for(std::chrono::seconds(WatchSeconds));
  const TUsage after = UsageOf(child.Pid());
  if (!child.Running()) {
    std::fprintf(stderr, "%s ended while idle (see %s)\n", Name, s.LogPath.c_str());
    std::exit(1);
  }
  std::printf("idle.%s.threads %d count\n", Name, after.Threads);
  std::printf("idle.%s.wakeups_%ds %ld count\n", Name, WatchSeconds,
              after.Wakeups - before.Wakeups);
  std::printf("idle.%s.cpu_%ds %.0f ms\n", Name, WatchSeconds,
              1000.0 * double(after.Ticks - before.Ticks) / double(sysconf(_SC_CLK_TCK)));
  child.Stop(5000);
}

} // namespace

// A form that beeps once, as soon as it shows.
int BeepProgram(char* Program) {
  char* argv[] = {Program, nullptr};
  return RunProgram("bench_idle", 1, argv, [] {
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption("Beep");
    form->SetBounds(100, 100, 300, 120);
    form->Show();
    Application->ProcessMessages();
    MessageBeep(0);
  });
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--beep") return BeepProgram(argv[0]);
  if (!OnPath("Xvfb")) {
    std::fprintf(stderr, "Xvfb is not installed (Debian package xvfb)\n");
    return 1;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "kv-idle-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  int pipe[2];
  if (pipe2(pipe, O_CLOEXEC) != 0) return 1;
  TSpawn x;
  x.Argv = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
  x.LogPath = pattern + "/xvfb.log";
  x.PassFd = pipe[1];
  TChild server(x);
  close(pipe[1]);
  const std::string number = ReadLine(pipe[0], StartTimeoutMs);
  close(pipe[0]);
  if (number.empty()) {
    std::fprintf(stderr, "Xvfb gave no display number\n");
    return 1;
  }
  const std::string display = ":" + number;
  Measure("tolvern", {KV_TOLVERN}, display, pattern);
  Measure("beep", {argv[0], "--beep"}, display, pattern);
  Measure("beep_device", {argv[0], "--beep"}, display, pattern, "SDL_AUDIODRIVER=dummy");
  server.Stop(5000);
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
  return 0;
}
