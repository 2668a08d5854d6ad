// The lock, driven by the driver's script as a user would drive it: the
// script goes on whenever the program waits for input, so every key and
// click below reaches the panel inside ShowMsg's own wait.
#include "PanelFixture.h"
#include "NotifyCounter.h"
#include "ScriptRun.h"

#include "Driver.h"
#include "SysUtils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace {

using json = nlohmann::json;

class LockTest : public TPanelFixture {
protected:
  void SetUp() override {
    TPanelFixture::SetUp();
    Button = Add<TSpeedButton>(Form, "SpeedButton1", Bounds(200, 8, 60, 25));
    Button->SetOnClick(TNotifyEvent(&Log, &TLog::Click));
    Panel->SetOnUnlock(TNotifyEvent(&Log, &TLog::Unlock));
    Log.Panel = Panel;
  }
  void TearDown() override {
    if (Capturing) ::testing::internal::GetCapturedStdout();
    TPanelFixture::TearDown();
  }

  // The script, run by the driver from the program's next wait on.
  void Script(const std::vector<std::string>& Lines) {
    // A file of the test's own; a parameterised test's name holds a slash.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '.');
    std::string path = ShotPath(name + ".script");
    std::ofstream out(path);
    for (const std::string& line : Lines)
      out << line << '\n';
    out.close();
    TDriverOptions options;
    options.Headless = true;
    options.ScriptFile = path;
    ASSERT_EQ(StartDriver(options, "lock_test"), 0);
    ::testing::internal::CaptureStdout();
    Capturing = true;
  }
  // Runs the rest of the script; the program ends with it.
  static void FinishScript() { Application->Run(); }
  // The script's dumps so far, one JSON object each.
  std::vector<json> Dumps() {
    Capturing = false;
    return ::Dumps(::testing::internal::GetCapturedStdout());
  }
  static json PanelIn(const json& Dump) {
    const json* Panel = DumpedControl(Dump, "MsgPanel1");
    return Panel ? *Panel : json();
  }

  struct TLog : TObject {
    std::vector<std::string> Events;
    std::function<void()> OnClick, OnUnlock;
    TMsgPanel* Panel = nullptr;
    void Click(TObject*) {
      Events.push_back("click");
      if (OnClick) OnClick();
    }
    void Unlock(TObject* Sender) {
      Events.push_back(Sender == Panel ? "unlock" : "unlock from another sender");
      if (OnUnlock) OnUnlock();
    }
    void Enter(TObject* Sender) {
      Events.push_back("enter " + static_cast<TComponent*>(Sender)->GetName());
    }
    void Lock(TObject*) { Panel->ShowMsg("Required field", 2, true); }
  } Log;
  // The exit of Edit shows a locking message, as a validating exit does.
  void LocksOnExit(TEdit* Edit) { Edit->SetOnExit(TNotifyEvent(&Log, &TLog::Lock)); }
  TSpeedButton* Button = nullptr;
  bool Capturing = false;
};

// Every key beeps and leaves the lock, the modifiers themselves included;
// Tab moves the focus away and the key edit takes it back; Escape, with
// Shift held, unlocks. OnUnlock runs before ShowMsg returns, with the timer
// running and the focus back where it was.
TEST_F(LockTest, EveryKindOfKey) {
  Edit2->SetFocus();
  bool returned = false, timerOnAtUnlock = false;
  Log.OnUnlock = [&] {
    timerOnAtUnlock = TimerOf(Panel)->GetEnabled();
    EXPECT_FALSE(returned);
    EXPECT_TRUE(Edit2->Focused());
  };
  Script({"key A", "key Shift", "key Ctrl", "key Alt", "type z1", "key F5", "key Left", "key Enter",
          "key Space", "key Backspace", "key Delete", "dump", "key Tab", "dump", "key Shift+Escape",
          "dump"});
  Panel->ShowMsg("Required field press <ESC> or push Unlock button to continue", 2, true);
  returned = true;
  EXPECT_EQ(Log.Events, std::vector<std::string>{"unlock"});
  EXPECT_TRUE(timerOnAtUnlock);
  EXPECT_TRUE(Edit2->Focused());
  EXPECT_EQ(Form->GetFocusedControl(), Edit2);
  EXPECT_FALSE(Panel->GetLocked());
  EXPECT_TRUE(Panel->GetBusy()) << "the colour phase runs from the unlock";
  EXPECT_EQ(Panel->GetColor(), clRed);
  Tick(11);
  EXPECT_EQ(Panel->GetColor(), clBtnFace);

  FinishScript();
  std::vector<json> dumps = Dumps();
  // 48 for the message; A, Shift, Ctrl, Alt, Z, 1, F5, Left, Enter, Space,
  // Backspace and Delete each the default sound.
  EXPECT_EQ(dumps[0]["beeps"], json({48, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(dumps[0]["activeControl"], "Form1.KeyEdit");
  json panel = PanelIn(dumps[0]);
  EXPECT_EQ(panel["caption"], "Required field press <ESC> or push Unlock button to continue");
  EXPECT_EQ(panel["locked"], true);
  EXPECT_EQ(panel["lockButton"], true);
  EXPECT_EQ(panel["busy"], true);
  EXPECT_EQ(panel["phase"], 1);
  EXPECT_EQ(panel["color"], "clRed");
  EXPECT_EQ(dumps[1]["beeps"], json::array()) << "Tab is the form's";
  EXPECT_EQ(dumps[1]["activeControl"], "Form1.KeyEdit") << "taken back at once";
  ASSERT_EQ(dumps.size(), 3u);
  // The chord presses Shift as a key of its own: it beeps, then Escape unlocks.
  EXPECT_EQ(dumps[2]["beeps"], json({0}));
  EXPECT_EQ(dumps[2]["activeControl"], "Form1.Edit2");
  EXPECT_EQ(PanelIn(dumps[2])["locked"], false);
}

// Two 16 x 16 padlocks side by side, normal and greyed, on a teal ground
// (the lower-left pixel's colour is transparent).
void DrawPadlocks(TBitmap& Glyph) {
  Glyph.SetSize(32, 16);
  TCanvas* c = Glyph.GetCanvas();
  for (int image = 0; image < 2; ++image) {
    const int x0 = image * 16;
    const TColor body = image ? clGray : clOlive, shackle = image ? clSilver : clBlack;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool inBody = y >= 7 && y <= 14 && x >= 3 && x <= 12;
        const bool inShackle =
            ((x == 5 || x == 10) && y >= 3 && y <= 6) || (y == 2 && x >= 6 && x <= 9);
        c->SetPixel(x0 + x, y, inBody ? body : inShackle ? shackle : clTeal);
      }
  }
}

TEST_F(LockTest, TheLockButtonUnlocksWhateverTheUnlockKey) {
  TBitmap glyph;
  DrawPadlocks(glyph);
  Panel->SetLockButtonGlyph(&glyph);
  Panel->SetLockButtonNumGlyphs(2);
  Panel->SetUnlockKey(VK_RETURN);
  Panel->SetDoBeep(false);
  Script({"key Escape", "dump", "screenshot " + ShotPath("msgpanel_locked.png"),
          "click MsgPanel1.LockButton"});
  Panel->ShowMsg("Locked", 1, true);
  EXPECT_FALSE(Panel->GetLocked());
  EXPECT_TRUE(Edit1->Focused());
  std::vector<json> dumps = Dumps();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["beeps"], json({0}))
      << "no exclamation without DoBeep; a wrong key still beeps";
}

// The demonstration's way: the exit of an edit locks while the user moves to
// the next one. The unlock completes that move: the next edit is entered and
// becomes the form's focused control.
TEST_F(LockTest, LockFromAnExitHandlerCompletesTheMove) {
  LocksOnExit(Edit1);
  Edit2->SetOnEnter(TNotifyEvent(&Log, &TLog::Enter));
  Script({"key Tab", "dump", "key Escape", "type typed", "dump"});
  Application->Run();
  std::vector<json> dumps = Dumps();
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["activeControl"], "Form1.KeyEdit");
  EXPECT_EQ(dumps[1]["activeControl"], "Form1.Edit2");
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"enter Edit2", "unlock"}));
  EXPECT_EQ(Form->GetFocusedControl(), Edit2);
  EXPECT_EQ(Edit2->GetText(), "typed") << "the keys after the unlock reach the edit";
}

// The remembered control can no longer take the focus at the unlock: the
// focus goes to the next control that can, and the panel goes on working.
struct TSpoiling {
  const char* Name;
  void (*Spoil)(TEdit*);
};

class RememberedControlTest : public LockTest, public ::testing::WithParamInterface<TSpoiling> {};

TEST_P(RememberedControlTest, CannotTakeTheFocusBack) {
  Edit2->SetFocus();
  Log.OnClick = [&] { GetParam().Spoil(Edit2); };
  Script({"click SpeedButton1", "key Escape", "wait 1200", "dump"});
  Panel->ShowMsg("Locked", 2, true);
  EXPECT_TRUE(Edit1->Focused()) << "the next control that can take the focus";
  FinishScript();
  std::vector<json> dumps = Dumps();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(PanelIn(dumps[0])["busy"], false);
  EXPECT_EQ(dumps[0]["errors"], json::array());
}

INSTANTIATE_TEST_SUITE_P(
    LockTest, RememberedControlTest,
    ::testing::Values(TSpoiling{"Hidden", [](TEdit* E) { E->Hide(); }},
                      TSpoiling{"Disabled", [](TEdit* E) { E->SetEnabled(false); }},
                      TSpoiling{"Destroyed", [](TEdit* E) { delete E; }}),
    [](const ::testing::TestParamInfo<TSpoiling>& I) { return std::string(I.param.Name); });

// Leaving a group disables the control the user moves to (as the
// demonstration's left group does to its Find button): the unlock must not
// jam the panel on it.
TEST_F(LockTest, TargetDisabledWhileLockedLeavesNoPanelJammed) {
  auto* group = Add<TGroupBox>(Form, "GroupBox1", Bounds(140, 40, 200, 90));
  auto* inGroup = Add<TEdit>(group, "InGroup", Bounds(10, 20, 80, 21));
  auto* target = Add<TButton>(group, "Target", Bounds(10, 50, 80, 25));
  inGroup->SetTabStop(true);
  target->SetTabStop(true);
  struct TGroupExit : TObject {
    TButton* Target;
    void Exit(TObject*) { Target->SetEnabled(false); }
  } groupExit;
  groupExit.Target = target;
  LocksOnExit(inGroup);
  group->SetOnExit(TNotifyEvent(&groupExit, &TGroupExit::Exit));
  inGroup->SetFocus();
  Script({"click Target", "key Escape", "wait 1200", "dump", "click SpeedButton1", "dump"});
  Log.OnClick = [&] { Panel->ShowMsg("later", 0, false); };
  Application->Run();
  std::vector<json> dumps = Dumps();
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(PanelIn(dumps[0])["busy"], false);
  EXPECT_EQ(dumps[0]["errors"], json::array());
  EXPECT_NE(dumps[0]["activeControl"], "Form1.KeyEdit");
  EXPECT_EQ(PanelIn(dumps[1])["caption"], "later") << "a later message does not wait for ever";
}

// A second locking message from a handler while the first holds the user
// waits until ColorTime after the first unlock; the control remembered for
// the first is the one that gets the focus back after the second.
TEST_F(LockTest, SecondLockFromAHandlerWaitsForTheFirst) {
  Edit2->SetFocus();
  Log.OnClick = [&] { Panel->ShowMsg("second", 1, true); };
  Script(
      {"click SpeedButton1", "key Escape", "wait 1000", "dump", "wait 100", "dump", "key Escape"});
  Panel->ShowMsg("first", 2, true);
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"click", "unlock", "unlock"}));
  EXPECT_TRUE(Edit2->Focused());
  EXPECT_FALSE(Panel->GetLocked());
  EXPECT_EQ(Panel->GetCaption(), "second");
  std::vector<json> dumps = Dumps();
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(PanelIn(dumps[0])["caption"], "first");
  EXPECT_EQ(PanelIn(dumps[0])["locked"], false);
  EXPECT_EQ(dumps[0]["activeControl"], "Form1.Edit2");
  EXPECT_EQ(PanelIn(dumps[1])["caption"], "second");
  EXPECT_EQ(PanelIn(dumps[1])["locked"], true);
  EXPECT_EQ(dumps[1]["activeControl"], "Form1.KeyEdit");
}

// A lock shown while an earlier message is in its text phase: the running
// timer ends the new message's phases during the lock, the lock stays; the
// unlock starts the timer, which stops at its next tick.
TEST_F(LockTest, LockDuringAnEarlierTextPhase) {
  TNotifyCounter timers;
  Panel->SetOnTimer(timers.Handler());
  Panel->ShowMsg("timed", 0, false);
  Tick(11);
  ASSERT_EQ(Panel->GetPhase(), 2);
  Script({"wait 3100", "dump", "key Escape"});
  Panel->ShowMsg("locked", 2, true);
  std::vector<json> dumps = Dumps();
  ASSERT_EQ(dumps.size(), 1u);
  json panel = PanelIn(dumps[0]);
  EXPECT_EQ(panel["caption"], "");
  EXPECT_EQ(panel["color"], "clBtnFace");
  EXPECT_EQ(panel["phase"], 0);
  EXPECT_EQ(panel["lockButton"], true);
  EXPECT_EQ(timers.Count, 1);
  EXPECT_TRUE(TimerOf(Panel)->GetEnabled());
  Tick();
  EXPECT_FALSE(TimerOf(Panel)->GetEnabled());
  EXPECT_EQ(timers.Count, 1);
}

// Once the running timer has let the first lock's message go, a handler's
// lock goes ahead at once inside the first: it keeps the first one's
// control, and one unlock ends both.
TEST_F(LockTest, LockInsideALockThatNoLongerHoldsBack) {
  Panel->ShowMsg("timed", 0, false);
  Tick(11);
  Edit2->SetFocus();
  Log.OnClick = [&] { Panel->ShowMsg("inner", 1, true); };
  Script({"wait 1100", "click SpeedButton1", "dump", "key Escape"});
  Panel->ShowMsg("outer", 2, true);
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"click", "unlock"}));
  EXPECT_TRUE(Edit2->Focused());
  EXPECT_EQ(Panel->GetCaption(), "inner");
  std::vector<json> dumps = Dumps();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(PanelIn(dumps[0])["caption"], "inner");
  EXPECT_EQ(PanelIn(dumps[0])["locked"], true);
  EXPECT_EQ(dumps[0]["activeControl"], "Form1.KeyEdit");
  Tick(11);
  EXPECT_FALSE(Panel->GetBusy()) << "the inner message's phases run from the unlock";
}

// The program is closed while a message is locked: the wait ends, nothing hangs.
TEST_F(LockTest, ClosingTheProgramEndsTheLock) {
  Script({"key A"});
  Panel->ShowMsg("Locked", 2, true);
  EXPECT_TRUE(Application->GetTerminated());
  EXPECT_FALSE(Panel->GetLocked());
  EXPECT_EQ(Log.Events, std::vector<std::string>{}) << "the user did not unlock";
}

// The user closes the main form with its close box while a message of an
// exit handler is locked: the lock ends, and so does the program, although
// the user is still there (the input goes on).
TEST_F(LockTest, ClosingTheMainFormEndsTheLockAndTheProgram) {
  LocksOnExit(Edit1);
  int idle = 0;
  Headless->SetIdleFeeder([&] {
    switch (++idle) {
    case 1:
      Headless->PressKey(VK_TAB);
      break;
    case 2: {
      EXPECT_TRUE(Panel->GetLocked());
      TInputEvent close;
      close.Kind = TInputEvent::Close;
      close.Surface = std::uint32_t(Form->GetHandle());
      Headless->PushEvent(close);
      break;
    }
    default:
      Headless->Advance(100); // the user is still there, doing nothing
    }
    return idle < 1000;
  });
  Application->Run();
  EXPECT_LT(idle, 10) << "the program ended at once";
  EXPECT_FALSE(Headless->InputEnded());
  EXPECT_FALSE(Panel->GetLocked());
  EXPECT_EQ(Log.Events, std::vector<std::string>{});
}

// The panel is freed by a handler while its lock waits: the wait ends and
// touches nothing of it.
TEST_F(LockTest, PanelFreedDuringTheLock) {
  Log.OnClick = [&] { delete Panel; };
  Script({"click SpeedButton1", "dump"});
  Panel->ShowMsg("Locked", 2, true);
  FinishScript();
  EXPECT_EQ(Dumps().size(), 1u);
}

// A lock that cannot take the focus (its form is hidden) fails with the
// library's error and leaves the panel neither locked nor busy.
TEST_F(LockTest, LockThatCannotTakeTheFocus) {
  Form->Hide();
  EXPECT_THROW(Panel->ShowMsg("Locked", 2, true), EInvalidOperation);
  EXPECT_FALSE(Panel->GetLocked());
  EXPECT_FALSE(Panel->GetBusy());
  Panel->ShowMsg("next", 0, false); // returns at once
  EXPECT_EQ(Panel->GetCaption(), "next");
}

} // namespace
