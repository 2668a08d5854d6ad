// Process.h - programs that the end-to-end tests start: each in a process
// group of its own, killed with it whatever way the test ends, and never
// waited on without a deadline.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Whether Program is an executable file on PATH.
bool OnPath(const std::string& Program);

struct TSpawn {
  std::vector<std::string> Argv; // Argv[0] is looked up on PATH
  std::vector<std::string> Env;  // NAME=VALUE, added to (or replacing in) the environment;
                                 // NAME alone, removed from it
  std::string LogPath;           // standard output and error; empty: nowhere
  std::string ErrPath;           // standard error alone, when set
  int OutFd = -1;                // standard output instead, when set; standard
                                 // error then goes with it unless LogPath is empty
  int PassFd = -1;               // handed to the program as descriptor 3
  int InFd = -1;                 // standard input, when set; else /dev/null
};

class TChild {
public:
  explicit TChild(const TSpawn& Spawn);
  ~TChild();
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  bool Started() const { return FPid > 0; }
  pid_t Pid() const { return FPid; }
  // Waits at most TimeoutMs for the program to end; false while it runs.
  bool Wait(int TimeoutMs);
  bool Running();
  // The wait status once it has ended.
  int Status() const { return FStatus; }
  // Kills the whole group and reaps the program.
  void Kill();
  // Asks the whole group to end (SIGTERM), so that a server can remove its
  // sockets; kills it after GraceMs.
  void Stop(int GraceMs);

private:
  pid_t FPid = -1;
  bool FEnded = false;
  int FStatus = 0;
};

struct TRunResult {
  bool Ended = false; // false: killed at the deadline
  int Status = 0;     // wait status
  std::string Output; // standard output
};

// Runs a program to its end, or kills it after TimeoutMs; its standard output
// is the result's (with LogPath set, its standard error too).
TRunResult Run(TSpawn Spawn, int TimeoutMs);

// "exit 0", "exit 3", "signal 9", "still running".
std::string DescribeStatus(bool Ended, int Status);
