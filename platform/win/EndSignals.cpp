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

void WatchEndSignals() {
  static const bool Started = [] {
    sigset_t Signals;
    sigemptyset(&Signals);
    sigaddset(&Signals, SIGTERM);
    sigaddset(&Signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &Signals, nullptr);
    if (pipe2(GPipe, O_CLOEXEC) != 0) return false;
    // A second signal after the first changes nothing: the program is
    // already ending, and blocked signals wait without harm.
    std::thread(Watch, Signals).detach();
    return true;
  }();
  (void)Started;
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
