// The "&Find" wait inside the program itself: the main form closed while the
// sidestep form is up ends the program only once the sidestep form is hidden.
#include "DemoRun.h"
#include "Sidestep.h"
#include "WinInternal.h"
#include "Wendrel.h"
#include "Headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

TEST(FindWait, ARequestToEndWaitsUntilTheSidestepIsHidden) {
  TDemoRun Demo("wait");
  setenv("LC_ALL", "C", 1);
  setenv("XDG_DATA_HOME", Demo.Path("data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", Demo.Path("config").c_str(), 1);
  DoneApplication();
  ResetWindowing();
  auto Owned = std::make_unique<THeadlessBackend>();
  THeadlessBackend* Headless = Owned.get();
  SetBackend(std::move(Owned));
  InitApplication();
  Application->CreateForm(Form1);
  Application->CreateForm(Form2);

  auto ClickOn = [&](TControl* C) {
    Headless->Click(C->ClientToScreen(Point(C->GetWidth() / 2, C->GetHeight() / 2)));
  };
  bool ShownWhileEnding = false, Done = false;
  // One step each time the program waits for input; Button1's click waits
  // inside itself, so the steps after it run inside its wait.
  std::vector<std::function<void()>> Steps = {
      [&] { ClickOn(Form1->Button1); }, [&] { Form1->Close(); },
      [&] {
        ShownWhileEnding = Application->GetTerminated() && Form2->GetVisible();
        ClickOn(Form2->Button1);
      },
      [&] { Done = true; }};
  auto Next = std::make_shared<std::size_t>(0);
  Headless->SetIdleFeeder([Steps, Next] {
    if (*Next == Steps.size()) return false;
    Steps[(*Next)++]();
    return true;
  });
  Application->Run();

  EXPECT_TRUE(ShownWhileEnding) << "the request to end ended the wait";
  EXPECT_FALSE(Form2->GetVisible());
  EXPECT_EQ(Screen->GetActiveControl(), Form1->DBEdit3) << "the wait's end put the focus back";
  EXPECT_FALSE(Done) << "the program went on after the sidestep was hidden";
  DoneApplication();
  ResetWindowing();
  InitApplication();
}

} // namespace
