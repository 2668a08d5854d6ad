// XServer.h - a test with an X server of its own: Xvfb without a window
// manager, driven by xdotool for real keys and clicks, read back by xwd. The
// test skips where those programs are missing; a watchdog ends it if it
// hangs, and the server and the program under test die with it.
#pragma once

#include "Pictures.h"
#include "Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Generous: a loaded two-core machine starts an X server and a program slowly.
constexpr int XStartTimeoutMs = 20000;
constexpr int XStepTimeoutMs = 10000;

// Calls Check until it holds, or gives up after TimeoutMs.
template <class F> bool WaitUntil(int TimeoutMs, F Check) {
  auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  for (;;) {
    if (Check()) return true;
    if (std::chrono::steady_clock::now() >= Deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

class TXServerTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // ":N", the server's display.
  const std::string& Display() const { return FDisplay; }
  // The server's log, a file of this test's own.
  std::string ServerLog() const;

  // Starts the program under test on the server, with SDL on X11 and no
  // audio device.
  void StartProgram(TSpawn Spawn);

  // Runs an X client (xdotool, xwd) on the server to its end.
  TRunResult X(std::vector<std::string> Argv, int TimeoutMs = XStepTimeoutMs);
  // Sends keys, or other input, through the server as a keyboard and mouse would.
  void Input(std::vector<std::string> Argv);
  // The first visible window of that exact name, waiting for it; empty when none came.
  std::string WaitForWindow(const std::string& Name);
  bool WindowShown(const std::string& Name);
  // Whether Window has the keyboard focus, waiting for it.
  bool Focused(const std::string& Window);
  // The window's client area on the screen: without a window manager, the
  // window is not reparented and its position is the screen's.
  TRect Geometry(const std::string& Window);
  // The whole screen; false, with a failure added, when xwd gives none.
  bool Screenshot(TSurface& Screen);

  std::unique_ptr<TChild> FServer; // declared first, so the program goes before its server
  std::unique_ptr<TChild> FProgram;
  // The server's density, set before SetUp: its screen has the pixels of a
  // 1024 x 768 screen at 96 pixels an inch, in inches the same at any density.
  int FServerDpi = 96;

private:
  std::string FDisplay;
};
