// EndSignals.cpp - the thread that takes SIGTERM and SIGINT.
#include "EndSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

std::atomic<bool> GRequested{false};
std::atomic<void (*)()> GWaker{nullptr};
int GPipe[2] = {-1, -1};

sigset_t EndSignals() {
  sigset_t Signals;
  sigemptyset(&Signals);
  sigaddset(&Signals, SIGTERM);
  sigaddset(&Signals, SIGINT);
  return Signals;
}

void Watch(sigset_t Signals) {
  int Signal = 0;
  while (sigwait(&Signals, &Signal) != 0) {
  }
  GRequested = true;
  const char Byte = 1;
  // Left unread, so the descriptor stays readable for every wait that asks.
  while (write(GPipe[1], &Byte, 1) < 0 && errno == EINTR) {
  }
  if (void (*Waker)() = GWaker.load()) Waker();
}

} // namespace

void BlockEndSignals() {
  static const bool Blocked = [] {
    sigset_t Signals = EndSignals();
    pthread_sigmask(SIG_BLOCK, &Signals, nullptr);
    return pipe2(GPipe, O_CLOEXEC) == 0;
  }();
  (void)Blocked;
}

void WatchEndSignals() {
  static bool Started = false;
  if (Started || GPipe[1] < 0) return;
  Started = true;
  // A second signal after the first changes nothing: the program is
  // already ending, and blocked signals wait without harm.
  std::thread(Watch, EndSignals()).detach();
}

bool EndRequested() {
  return GRequested;
}

int EndRequestFd() {
  return GPipe[0];
}

void SetEndWaker(void (*Waker)()) {
  GWaker = Waker;
}
