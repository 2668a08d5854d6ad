// The SDL backend on an X server of the test's own, and without a display.
#include "Backend.h"
#include "XServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Sets (or, with nullptr, unsets) an environment variable for the life of
// the object.
class TEnvVar {
public:
  TEnvVar(const char* Name, const char* Value) : FName(Name) {
    if (const char* Old = std::getenv(Name)) FOld = Old;
    FHad = std::getenv(Name) != nullptr;
    Value ? setenv(Name, Value, 1) : unsetenv(Name);
  }
  ~TEnvVar() { FHad ? setenv(FName.c_str(), FOld.c_str(), 1) : unsetenv(FName.c_str()); }

private:
  std::string FName, FOld;
  bool FHad = false;
};

using TSdlOnX11 = TXServerTest;

TEST_F(TSdlOnX11, OpensAWindowForAShownSurface) {
  // The display's own libraries (D-Bus) keep memory to the end of the
  // process; leaks are looked for in the headless tests instead.
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler KeptByTheDisplay;
#endif
  TEnvVar OnServer("DISPLAY", Display().c_str()), X11("SDL_VIDEODRIVER", "x11"),
      Silent("SDL_AUDIODRIVER", "dummy");
  std::string Error;
  std::unique_ptr<TBackend> B = CreateBackend("sdl", Error);
  ASSERT_TRUE(B) << Error;
  EXPECT_STREQ(B->Name(), "sdl");
  EXPECT_EQ(B->ScreenSize().cx, 1024);

  B->CreateSurface(7, Bounds(20, 20, 64, 48), "KvSdlProbe", WS_CAPTION);
  B->ShowSurface(7, true);
  TSurface Frame;
  Frame.Resize(64, 48);
  Frame.Fill(Rect(0, 0, 64, 48), 0x336699);
  const TRect All = Rect(0, 0, 64, 48);
  B->Present(7, Frame, {&All, 1});
  TInputEvent E;
  EXPECT_TRUE(WaitUntil(XStepTimeoutMs, [&] {
    while (B->PollEvent(E)) {
    }
    return WindowShown("KvSdlProbe");
  }));
  // A part presented alone reaches the screen, and the pixels beside it stay.
  const TRect Changed = Rect(8, 4, 24, 20);
  Frame.Fill(Changed, 0xCC3300);
  B->Present(7, Frame, {&Changed, 1});
  const TRect Client = Geometry(WaitForWindow("KvSdlProbe"));
  TSurface Screen;
  EXPECT_TRUE(WaitUntil(XStepTimeoutMs, [&] {
    while (B->PollEvent(E)) {
    }
    return Screenshot(Screen) && Same(Crop(Screen, Client), Frame);
  }));
  // The library draws every pixel itself: showing them needs no OpenGL, whose
  // software rasteriser would cost more to load than the program.
  std::ifstream Maps("/proc/self/maps");
  for (std::string Line; std::getline(Maps, Line);)
    for (const char* Gl : {"libGL", "libEGL", "libGLX", "_dri.so", "libLLVM", "libvulkan"})
      EXPECT_EQ(Line.find(Gl), std::string::npos) << Line;
  B->SetClipboard("from the test");
  EXPECT_EQ(B->Clipboard(), "from the test");
  B->Beep(MB_OK);
  B->DestroySurface(7);
}

// Everything written to standard error while Action runs.
template <class TAction> std::string StderrOf(TAction Action) {
  std::fflush(stderr);
  FILE* Capture = std::tmpfile();
  int Saved = dup(STDERR_FILENO);
  dup2(fileno(Capture), STDERR_FILENO);
  Action();
  std::fflush(stderr);
  dup2(Saved, STDERR_FILENO);
  close(Saved);
  std::string Text;
  std::rewind(Capture);
  for (int C; (C = std::fgetc(Capture)) != EOF;)
    Text += char(C);
  std::fclose(Capture);
  return Text;
}

// Without a display SDL would fall back to a driver that shows nothing, and
// the program would run unseen for ever; only a driver asked for by name is
// taken.
TEST(TSdl, RefusesAnInvisibleVideoDriverUnlessAskedFor) {
  TEnvVar NoDisplay("DISPLAY", nullptr), NoWayland("WAYLAND_DISPLAY", nullptr);
  std::string Error;
  {
    TEnvVar Unset("SDL_VIDEODRIVER", nullptr);
    EXPECT_FALSE(CreateBackend("sdl", Error));
    EXPECT_FALSE(Error.empty());
  }
  for (const char* Asked : {"offscreen", "x11,offscreen"}) {
    TEnvVar Set("SDL_VIDEODRIVER", Asked);
    Error.clear();
    EXPECT_TRUE(CreateBackend("sdl", Error)) << Asked << ": " << Error;
  }
}

// Audio opens on the first beep; a machine without a sound card beeps in
// silence, and no sound library complains on standard error.
TEST(TSdl, BeepsWithoutAWordOnStandardError) {
  TEnvVar Offscreen("SDL_VIDEODRIVER", "offscreen");
  std::string Error, Said = StderrOf([&] {
                       std::unique_ptr<TBackend> B = CreateBackend("sdl", Error);
                       ASSERT_TRUE(B) << Error;
                       B->Beep(MB_OK);
                       B->Beep(MB_ICONHAND);
                     });
  EXPECT_EQ(Said, "");
}

} // namespace
