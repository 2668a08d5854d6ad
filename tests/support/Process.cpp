// Process.cpp - fork and exec with a process group per child; the child dies
// with the test (PR_SET_PDEATHSIG), so even a test killed by its watchdog
// leaves no X server behind.
#include "Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

int MsLeft(TClock::time_point Deadline) {
  auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - TClock::now());
  // Never negative, because poll takes a negative timeout as no limit.
  return Left.count() > 0 ? int(Left.count()) : 0;
}

std::vector<std::string> Environment(const std::vector<std::string>& Extra) {
  std::vector<std::string> Env;
  for (char** E = environ; *E; ++E) {
    std::string Entry = *E;
    std::string Name = Entry.substr(0, Entry.find('='));
    bool Replaced = false;
    // Comparing one character past the name, the '=', keeps PATHEXT=x from replacing PATH. A bare
    // PATH matches too and, having no '=', is not added back below.
    for (const std::string& X : Extra)
      if (X == Name || X.compare(0, Name.size() + 1, Name + "=") == 0) Replaced = true;
    if (!Replaced) Env.push_back(Entry);
  }
  for (const std::string& X : Extra)
    if (X.find('=') != std::string::npos) Env.push_back(X);
  return Env;
}

// The pointers lead into Strings, which must stay alive and unchanged until exec.
std::vector<char*> Pointers(std::vector<std::string>& Strings) {
  std::vector<char*> P;
  for (std::string& S : Strings)
    P.push_back(S.data());
  P.push_back(nullptr);
  return P;
}

pid_t Start(const TSpawn& Spawn) {
  // Everything the child needs is made before fork: after it, only calls
  // that are safe there.
  std::vector<std::string> Argv = Spawn.Argv;
  std::vector<std::string> Env = Environment(Spawn.Env);
  std::vector<char*> ArgvP = Pointers(Argv), EnvP = Pointers(Env);
  int Out = Spawn.OutFd;
  if (Out < 0)
    Out = Spawn.LogPath.empty()
              ? open("/dev/null", O_WRONLY | O_CLOEXEC)
              : open(Spawn.LogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // With OutFd and LogPath both set, the log file is not opened: standard error just shares OutFd.
  int Err = !Spawn.ErrPath.empty()
                ? open(Spawn.ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
            : Spawn.LogPath.empty() ? open("/dev/null", O_WRONLY | O_CLOEXEC)
                                    : Out;
  int In = Spawn.InFd >= 0 ? Spawn.InFd : open("/dev/null", O_RDONLY | O_CLOEXEC);
  pid_t Parent = getpid();
  pid_t Pid = fork();
  if (Pid == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl took effect sends no signal any more; the child then has
    // another parent and ends here.
    if (getppid() != Parent) _exit(127);
    // dup2 clears close-on-exec on the copies, so they survive exec while the descriptors opened
    // above close.
    dup2(In, 0);
    dup2(Out, 1);
    dup2(Err, 2);
    // dup2 of 3 onto itself would change nothing and leave close-on-exec set, so the flag is
    // cleared directly.
    if (Spawn.PassFd == 3)
      fcntl(3, F_SETFD, 0);
    else if (Spawn.PassFd >= 0)
      dup2(Spawn.PassFd, 3);
    execvpe(ArgvP[0], ArgvP.data(), EnvP.data());
    // Reached only when exec fails; _exit skips the exit handlers and buffers copied from the
    // test.
    _exit(127);
  }
  if (Pid > 0) setpgid(Pid, Pid); // either side may get there first
  // Only what was opened here is closed; the caller keeps OutFd, InFd and PassFd.
  if (Spawn.OutFd < 0) close(Out);
  if (Err != Out) close(Err);
  if (Spawn.InFd < 0) close(In);
  return Pid;
}

} // namespace

bool OnPath(const std::string& Program) {
  const char* Path = std::getenv("PATH");
  std::string Dirs = Path ? Path : "/usr/bin:/bin";
  for (std::size_t From = 0; From <= Dirs.size();) {
    std::size_t To = Dirs.find(':', From);
    if (To == std::string::npos) To = Dirs.size();
    std::string Dir = Dirs.substr(From, To - From);
    if (!Dir.empty() && access((Dir + "/" + Program).c_str(), X_OK) == 0) return true;
    From = To + 1;
  }
  return false;
}

TChild::TChild(const TSpawn& Spawn) : FPid(Start(Spawn)) {}

TChild::~TChild() {
  Kill();
}

bool TChild::Wait(int TimeoutMs) {
  auto Deadline = TClock::now() + std::chrono::milliseconds(TimeoutMs);
  while (Running()) {
    if (TClock::now() >= Deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool TChild::Running() {
  if (FPid <= 0 || FEnded) return false;
  // Reaps the program once it has ended. FEnded then stops later calls from waiting on or
  // signalling a process id the system may reuse.
  if (waitpid(FPid, &FStatus, WNOHANG) == FPid) FEnded = true;
  return !FEnded;
}

void TChild::Kill() {
  if (FPid <= 0 || FEnded) return;
  // The group too: an X server starts helpers of its own.
  kill(-FPid, SIGKILL);
  if (waitpid(FPid, &FStatus, 0) == FPid) FEnded = true;
}

void TChild::Stop(int GraceMs) {
  if (FPid <= 0 || FEnded) return;
  kill(-FPid, SIGTERM);
  if (!Wait(GraceMs)) Kill();
}

TRunResult Run(TSpawn Spawn, int TimeoutMs) {
  TRunResult R;
  int Pipe[2];
  if (pipe2(Pipe, O_CLOEXEC) != 0) return R;
  Spawn.OutFd = Pipe[1];
  TChild Child(Spawn);
  // While the test held this write end, read would never report the end of the output.
  close(Pipe[1]);
  auto Deadline = TClock::now() + std::chrono::milliseconds(TimeoutMs);
  char Buffer[65536];
  for (;;) {
    pollfd P{Pipe[0], POLLIN, 0};
    int Ready = poll(&P, 1, MsLeft(Deadline));
    if (Ready <= 0) break; // the deadline
    ssize_t N = read(Pipe[0], Buffer, sizeof Buffer);
    if (N <= 0) break; // the end of its output
    R.Output.append(Buffer, std::size_t(N));
  }
  close(Pipe[0]);
  // Output can end before the program does, so what is left of the time goes to waiting for it.
  // When that runs out, Child's destructor kills the group on return.
  R.Ended = Child.Wait(MsLeft(Deadline));
  R.Status = Child.Status();
  return R;
}

std::string DescribeStatus(bool Ended, int Status) {
  // Checked first: the status of a program still running is 0, which would read as "exit 0".
  if (!Ended) return "still running";
  if (WIFEXITED(Status)) return "exit " + std::to_string(WEXITSTATUS(Status));
  if (WIFSIGNALED(Status)) return "signal " + std::to_string(WTERMSIG(Status));
  return "status " + std::to_string(Status);
}
