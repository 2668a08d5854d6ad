// bench_startup - from exec to the first frame on the display, and the
// process's peak memory, for the form of Tolvern's main window: on the
// library in a real window (SDL on an Xvfb of the benchmark's own) and on the
// headless backend, and, where Qt 6 was found at build time, the same form
// in Qt Widgets on xcb and on Qt's offscreen platform. Each program is run
// cold (a new process) 21 times, the kinds taking turns; the first run of
// each is left out (it makes the sample database). Each program says how
// many OpenGL libraries it had loaded once its frame was shown: the library
// draws every pixel itself and needs none. Prints `name value unit` lines.
//
// Targets in a real window: at most 0.8x Qt's time and 0.7x its peak memory,
// and no OpenGL library loaded. Run it pinned to one core (the X server then
// shares it, for both programs alike); --runs N changes the count.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

struct TKind {
  std::string Name;
  std::vector<std::string> Argv;
  std::vector<std::pair<std::string, std::string>> Env;
};

struct TRun {
  double Ms = 0;
  double PeakMb = 0;
  int GlLibraries = 0;
};

[[noreturn]] void Fail(const std::string& Why) {
  std::fprintf(stderr, "bench_startup: %s\n", Why.c_str());
  std::exit(1);
}

pid_t Spawn(const std::vector<std::string>& Argv,
            const std::vector<std::pair<std::string, std::string>>& Env, int Stdout) {
  pid_t Pid = fork();
  if (Pid < 0) Fail("fork failed");
  if (Pid > 0) return Pid;
  dup2(Stdout, STDOUT_FILENO);
  int Null = open("/dev/null", O_WRONLY);
  if (Null >= 0) dup2(Null, STDERR_FILENO);
  for (auto& [Name, Value] : Env)
    setenv(Name.c_str(), Value.c_str(), 1);
  std::vector<char*> Args;
  for (const std::string& A : Argv)
    Args.push_back(const_cast<char*>(A.c_str()));
  Args.push_back(nullptr);
  execvp(Args[0], Args.data());
  _exit(127);
}

// The first line the child writes, waiting at most TimeoutMs; empty if none.
std::string FirstLine(int Fd, int TimeoutMs) {
  std::string Line;
  auto Deadline = TClock::now() + std::chrono::milliseconds(TimeoutMs);
  for (;;) {
    int Left = int(
        std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - TClock::now()).count());
    pollfd P{Fd, POLLIN, 0};
    if (Left <= 0 || poll(&P, 1, Left) <= 0) return "";
    char C;
    if (read(Fd, &C, 1) != 1) return "";
    if (C == '\n') return Line;
    Line += C;
  }
}

TRun RunOnce(const TKind& Kind) {
  int Pipe[2];
  if (pipe(Pipe) != 0) Fail("pipe failed");
  auto Start = TClock::now();
  pid_t Pid = Spawn(Kind.Argv, Kind.Env, Pipe[1]);
  close(Pipe[1]);
  std::string Line = FirstLine(Pipe[0], 20000);
  auto Shown = TClock::now();
  close(Pipe[0]);
  if (Line.empty()) kill(Pid, SIGKILL);
  int Status = 0;
  rusage Usage{};
  wait4(Pid, &Status, 0, &Usage);
  if (Line.rfind("frame ", 0) != 0) Fail(Kind.Name + ": no frame was reported");
  TRun R;
  R.Ms = std::chrono::duration<double, std::milli>(Shown - Start).count();
  R.PeakMb = double(Usage.ru_maxrss) / 1024.0;
  R.GlLibraries = std::atoi(Line.c_str() + 6);
  return R;
}

// An X server of the benchmark's own; its display number, or -1 without Xvfb.
// It does not reset when its last client leaves (-noreset): a desktop's server
// keeps its window manager and never does, and Xvfb's reset, about 11 ms of
// the server's time on the same core, fell into the start of the next run,
// whichever program that was.
int StartXvfb(pid_t& Server) {
  int Pipe[2];
  if (pipe(Pipe) != 0) return -1;
  Server = Spawn({"Xvfb", "-displayfd", std::to_string(Pipe[1]), "-noreset", "-screen", "0",
                  "1024x768x24", "-nolisten", "tcp"},
                 {}, Pipe[1]);
  close(Pipe[1]);
  std::string Number = FirstLine(Pipe[0], 20000);
  close(Pipe[0]);
  if (Number.empty()) {
    kill(Server, SIGKILL);
    waitpid(Server, nullptr, 0);
    return -1;
  }
  return std::atoi(Number.c_str());
}

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V[V.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  int Runs = 21;
  for (int I = 1; I + 1 < argc; ++I)
    if (std::strcmp(argv[I], "--runs") == 0) Runs = std::max(1, std::atoi(argv[++I]));

  char Template[] = "/tmp/bench_startup_XXXXXX";
  if (!mkdtemp(Template)) Fail("no temporary folder");
  const fs::path Dir = Template;
  // The sample database, made by the library's first run, in a folder of the
  // benchmark's own; the Qt form reads the same file.
  const std::vector<std::pair<std::string, std::string>> Data{
      {"XDG_DATA_HOME", (Dir / "data").string()}, {"XDG_CONFIG_HOME", (Dir / "config").string()}};
  const std::string Database = (Dir / "data" / "kvdb" / "dbdemos.sqlite").string();

  pid_t Server = 0;
  int Display = StartXvfb(Server);
  if (Display < 0) std::fprintf(stderr, "bench_startup: no Xvfb, so no real window\n");
  const std::string X = ":" + std::to_string(Display);

  std::vector<TKind> Kinds;
  auto Add = [&](std::string Name, std::vector<std::string> Argv,
                 std::vector<std::pair<std::string, std::string>> Env) {
    Env.insert(Env.end(), Data.begin(), Data.end());
    Kinds.push_back({std::move(Name), std::move(Argv), std::move(Env)});
  };
  Add("kv.headless", {KV_STARTUP_FORM, "--headless"}, {});
  if (Display >= 0)
    Add("kv.x11", {KV_STARTUP_FORM},
        {{"DISPLAY", X}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
#ifdef KV_STARTUP_FORM_QT
  Add("qt.offscreen", {KV_STARTUP_FORM_QT, Database}, {{"QT_QPA_PLATFORM", "offscreen"}});
  if (Display >= 0)
    Add("qt.x11", {KV_STARTUP_FORM_QT, Database}, {{"DISPLAY", X}, {"QT_QPA_PLATFORM", "xcb"}});
#else
  std::fprintf(stderr, "bench_startup: built without Qt 6, so nothing to compare with\n");
#endif

  for (const TKind& K : Kinds)
    RunOnce(K); // the first run makes the database, and loads the files into memory
  std::map<std::string, std::vector<TRun>> Results;
  for (int R = 0; R < Runs; ++R)
    for (std::size_t I = 0; I < Kinds.size(); ++I) {
      const TKind& K = Kinds[(I + std::size_t(R)) % Kinds.size()];
      Results[K.Name].push_back(RunOnce(K));
    }
  if (Display >= 0) {
    kill(Server, SIGTERM);
    waitpid(Server, nullptr, 0);
  }
  fs::remove_all(Dir);

  std::map<std::string, std::pair<double, double>> Medians; // time, memory
  for (const TKind& K : Kinds) {
    std::vector<double> Ms, Mb;
    int Gl = 0;
    for (const TRun& Run : Results[K.Name]) {
      Ms.push_back(Run.Ms);
      Mb.push_back(Run.PeakMb);
      Gl = std::max(Gl, Run.GlLibraries);
    }
    Medians[K.Name] = {Median(Ms), Median(Mb)};
    std::printf("startup.%s.first_frame %.2f ms\n", K.Name.c_str(), Median(Ms));
    std::printf("startup.%s.first_frame_min %.2f ms\n", K.Name.c_str(),
                *std::min_element(Ms.begin(), Ms.end()));
    std::printf("startup.%s.peak_memory %.1f MB\n", K.Name.c_str(), Median(Mb));
    std::printf("startup.%s.gl_libraries %d count\n", K.Name.c_str(), Gl);
  }
  for (auto [Ours, Theirs] : {std::pair{"kv.x11", "qt.x11"}, {"kv.headless", "qt.offscreen"}}) {
    if (!Medians.count(Ours) || !Medians.count(Theirs)) continue;
    const std::string Where = std::string(Ours).substr(3);
    std::printf("startup.%s.time_vs_qt %.2f x\n", Where.c_str(),
                Medians[Ours].first / Medians[Theirs].first);
    std::printf("startup.%s.memory_vs_qt %.2f x\n", Where.c_str(),
                Medians[Ours].second / Medians[Theirs].second);
  }
  return 0;
}
