// The script driver in the program's own process: when a script's next step
// runs (only when the program waits for input, never inside
// ProcessMessages), chords pressed as a keyboard presses them, and the forms
// closed after the last step, topmost first, with the script's exit code.
#include "FormFixture.h"

#include "Dialogs.h"
#include "Driver.h"
#include "StdCtrls.h"

#include <fstream>

#include <unistd.h>

namespace {

struct TDriverLog : TObject {
  std::vector<std::string> Events;
  std::function<void(TObject*)> OnExitOf;
  std::function<void()> OnClickOf;
  bool RefuseClose = false;

  static std::string NameOf(TObject* Sender) { return static_cast<TComponent*>(Sender)->GetName(); }
  static std::string Keys(Word Key, TShiftState Shift) {
    std::string s = Key == VK_SHIFT     ? "Shift"
                    : Key == VK_CONTROL ? "Ctrl"
                    : Key == VK_MENU    ? "Alt"
                    : Key == VK_ESCAPE  ? "Escape"
                                        : std::string(1, char(Key));
    if (Shift.Contains(ssShift)) s += "+s";
    if (Shift.Contains(ssCtrl)) s += "+c";
    if (Shift.Contains(ssAlt)) s += "+a";
    return s;
  }
  void KeyDown(TObject*, Word& Key, TShiftState Shift) {
    Events.push_back("down " + Keys(Key, Shift));
  }
  void KeyUp(TObject*, Word& Key, TShiftState Shift) { Events.push_back("up " + Keys(Key, Shift)); }
  void Exit(TObject* Sender) {
    if (OnExitOf) OnExitOf(Sender);
  }
  void Click(TObject*) {
    if (OnClickOf) OnClickOf();
  }
  void CloseQuery(TObject* Sender, bool& CanClose) {
    Events.push_back("close query " + NameOf(Sender));
    CanClose = !RefuseClose;
  }
  void Close(TObject* Sender, TCloseAction&) { Events.push_back("close " + NameOf(Sender)); }
};

class DriverTest : public TFormFixture {
protected:
  void TearDown() override {
    std::remove(ScriptPath().c_str());
    TFormFixture::TearDown();
  }
  static std::string ScriptPath() {
    return ShotPath("driver-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
  }
  // Form1 { Edit1, Edit2, Button1 }, the main form of the application.
  void MakeMainForm() {
    Application->CreateForm(Main);
    Main->SetName("Form1");
    Main->SetBounds(100, 80, 320, 240);
    Edit1 = Add<TEdit>(Main, "Edit1", Bounds(8, 8, 120, 21));
    Edit2 = Add<TEdit>(Main, "Edit2", Bounds(8, 40, 120, 21));
    Edit1->SetText("");
    Edit2->SetText("");
    Button1 = Add<TButton>(Main, "Button1", Bounds(8, 72, 75, 25));
    Button1->SetOnClick(TNotifyEvent(&Log, &TDriverLog::Click));
    Main->SetOnCloseQuery(TCloseQueryEvent(&Log, &TDriverLog::CloseQuery));
    Main->SetOnClose(TCloseEvent(&Log, &TDriverLog::Close));
  }
  // Runs the application on the script; the driver's exit code.
  int RunScript(const std::string& Script) {
    std::ofstream(ScriptPath()) << Script;
    TDriverOptions options;
    options.Headless = true;
    options.ScriptFile = ScriptPath();
    EXPECT_EQ(StartDriver(options), 0);
    Application->Run();
    return DriverExitCode();
  }

  TForm* Main = nullptr;
  TEdit *Edit1 = nullptr, *Edit2 = nullptr;
  TButton* Button1 = nullptr;
  TDriverLog Log;
};

// An exit that is refused handles the pending messages once, then takes the
// focus back: the text typed next belongs to the control left, since the
// script goes on only once the program waits again.
TEST_F(DriverTest, ANextStepWaitsUntilTheProgramWaitsForInput) {
  MakeMainForm();
  bool refused = false;
  Log.OnExitOf = [&](TObject*) {
    if (refused) return;
    refused = true;
    Application->ProcessMessages();
    Edit1->SetFocus();
  };
  Edit1->SetOnExit(TNotifyEvent(&Log, &TDriverLog::Exit));
  EXPECT_EQ(RunScript("key Tab\ntype x\n"), 0);
  EXPECT_TRUE(refused);
  EXPECT_EQ(Edit1->GetText(), "x");
  EXPECT_EQ(Edit2->GetText(), "");
}

TEST_F(DriverTest, AChordPressesItsModifiersAsKeysOfTheirOwn) {
  struct TCase {
    const char* Chord;
    std::vector<std::string> Keys;
  };
  const TCase cases[] = {
      {"Shift+Escape", {"down Shift+s", "down Escape+s", "up Escape+s", "up Shift"}},
      {"Ctrl+Shift+A",
       {"down Ctrl+c", "down Shift+s+c", "down A+s+c", "up A+s+c", "up Shift+c", "up Ctrl"}},
      {"Alt", {"down Alt+a", "up Alt"}},
      {"Escape", {"down Escape", "up Escape"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Chord);
    SetUp(); // a fresh application on a fresh backend, whose input has not ended
    Log.Events.clear();
    MakeMainForm();
    Edit1->SetOnKeyDown(TKeyEvent(&Log, &TDriverLog::KeyDown));
    Edit1->SetOnKeyUp(TKeyEvent(&Log, &TDriverLog::KeyUp));
    Main->SetOnCloseQuery(nullptr);
    Main->SetOnClose(nullptr);
    EXPECT_EQ(RunScript(std::string("key ") + c.Chord + "\n"), 0);
    EXPECT_EQ(Log.Events, c.Keys);
  }
}

// Form1 shows Form2, then a message box from its button: after the script
// the box answers as its close box does, then Form2 and Form1 close.
TEST_F(DriverTest, AfterTheScriptEveryShownFormClosesTopmostFirst) {
  MakeMainForm();
  TForm* second = NewForm("Form2", 200, 100);
  second->SetOnClose(TCloseEvent(&Log, &TDriverLog::Close));
  int answer = -1;
  Log.OnClickOf = [&] {
    second->Show();
    answer = MessageDlg("Go on?", mtConfirmation, {mbYes, mbNo}, 0);
    Log.Events.push_back("answer " + std::to_string(answer));
  };
  EXPECT_EQ(RunScript("click Button1\n"), 0);
  EXPECT_EQ(answer, mrCancel);
  EXPECT_EQ(Log.Events, (std::vector<std::string>{"answer 2", "close Form2", "close query Form1",
                                                  "close Form1"}));
  EXPECT_TRUE(Application->GetTerminated());
}

// A main form that refuses to close, and a script line that fails: the
// program still ends, with exit code 1 for the failed line.
TEST_F(DriverTest, TheProgramEndsWhenItsFormsRefuseToClose) {
  MakeMainForm();
  Log.RefuseClose = true;
  EXPECT_EQ(RunScript("type a\nfrobnicate\ntype b\n"), 1);
  EXPECT_EQ(Edit1->GetText(), "a");
  EXPECT_EQ(Log.Events, std::vector<std::string>{"close query Form1"});
  EXPECT_TRUE(Application->GetTerminated());
}

} // namespace
