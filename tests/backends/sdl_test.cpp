// The SDL backend opens a real window when a display is there (run the tests
// under xvfb-run to have one).
#include "Backend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Whether an X client sees a visible window of that name (xdotool).
bool XWindowShown(const std::string& Name) {
  std::string Command = "xdotool search --onlyvisible --name '^" + Name + "$' >/dev/null 2>&1";
  return std::system(Command.c_str()) == 0;
}

TEST(TSdl, OpensAWindowForAShownSurface) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  std::string Error;
  std::unique_ptr<TBackend> B = CreateSdlBackend(Error);
  ASSERT_TRUE(B) << Error;
  EXPECT_STREQ(B->Name(), "sdl");
  EXPECT_GT(B->ScreenSize().cx, 0);

  B->CreateSurface(7, Bounds(20, 20, 64, 48), "KvSdlProbe", WS_CAPTION);
  B->ShowSurface(7, true);
  TSurface Frame;
  Frame.Resize(64, 48);
  B->Present(7, Frame, Rect(0, 0, 64, 48));
  TInputEvent E;
  while (B->PollEvent(E)) {
  }
  if (std::system("command -v xdotool >/dev/null 2>&1") == 0) {
    EXPECT_TRUE(XWindowShown("KvSdlProbe"));
  }
  B->SetClipboard("from the test");
  EXPECT_EQ(B->Clipboard(), "from the test");
  B->Beep(MB_OK);
  B->DestroySurface(7);
}

} // namespace
