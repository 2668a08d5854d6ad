// The script driver in the program's own process: when a script's next step
// runs (only when the program waits for input, never inside
// ProcessMessages), chords pressed as a keyboard presses them, the forms
// closed after the last step, topmost first, with the script's exit code,
// and what it says of scripts it cannot run.
#include "FormFixture.h"

#include "Dialogs.h"
#include "Driver.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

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
    return RunScriptFile(ScriptPath());
  }
  // The same, with what the driver wrote to standard error.
  std::pair<int, std::string> RunScriptForErrors(const std::string& Script) {
    ::testing::internal::CaptureStderr();
    const int code = RunScript(Script);
    return {code, ::testing::internal::GetCapturedStderr()};
  }
  int RunScriptFile(const std::string& FileName) {
    TDriverOptions options;
    options.Headless = true;
    options.ScriptFile = FileName;
    EXPECT_EQ(StartDriver(options, "driver_test"), 0);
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

// Two of the longest waits take the clock past 32 bits of milliseconds; a
// timer on the way fires at each of its periods, and the script ends.
TEST_F(DriverTest, LongWaitsPassTheClockBeyond32Bits) {
  MakeMainForm();
  int ticks = 0;
  Log.OnClickOf = [&] { ++ticks; };
  auto* timer = new TTimer(Main);
  timer->SetInterval(1000000000);
  timer->SetOnTimer(TNotifyEvent(&Log, &TDriverLog::Click));
  EXPECT_EQ(RunScript("wait 2147483647\nwait 2147483647\ntype x\n"), 0);
  EXPECT_EQ(GetTickCount64(), 4294967294u);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(Edit1->GetText(), "x");
}

// A program that closes itself before its script ends fails the run and
// names the first line left (blank lines and comments are no lines to run).
TEST_F(DriverTest, AProgramThatEndsEarlyNamesTheFirstLineLeft) {
  MakeMainForm();
  Main->SetOnCloseQuery(nullptr);
  Log.OnClickOf = [&] { Main->Close(); };
  EXPECT_EQ(RunScriptForErrors("click Button1\n\n# then\ntype x\ndump\n"),
            std::pair(1, ScriptPath() + ":4: not run: the program ended before this line\n"));
  EXPECT_EQ(Edit1->GetText(), "");
}

// A script that cannot be read is refused with the reason before anything
// runs; one that comes through a pipe is read to its end.
TEST_F(DriverTest, AScriptThatCannotBeReadIsRefusedWithTheReason) {
  std::ofstream(ScriptPath()) << "type x\n";
  const std::string folder = ShotPath("driver-" + std::to_string(getpid()) + "-folder");
  std::filesystem::create_directory(folder);
  const std::pair<std::string, std::string> cases[] = {
      {folder, "it is a directory"},
      {folder + "/none.txt", "No such file or directory"},
      {ScriptPath() + "/x.txt", "Not a directory"},
  };
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(file);
    TDriverOptions options;
    options.Headless = true;
    options.ScriptFile = file;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(StartDriver(options, "driver_test"), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "driver_test: Cannot open file " + file + ": " + reason + "\n");
  }
  std::filesystem::remove(folder);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string script = "type piped\n";
  ASSERT_EQ(write(fds[1], script.data(), script.size()), ssize_t(script.size()));
  close(fds[1]);
  MakeMainForm();
  EXPECT_EQ(RunScriptFile("/dev/fd/" + std::to_string(fds[0])), 0);
  close(fds[0]);
  EXPECT_EQ(Edit1->GetText(), "piped");
}

// A click on a hidden control would reach whatever lies beneath it: the
// line fails instead, with its number.
TEST_F(DriverTest, AClickOnAHiddenControlFails) {
  MakeMainForm();
  Main->SetOnCloseQuery(nullptr);
  Edit2->Hide();
  EXPECT_EQ(RunScriptForErrors("type a\nclick Form1.Edit2\ntype b\n"),
            std::pair(1, ScriptPath() + ":2: 'Form1.Edit2' is hidden\n"));
  EXPECT_EQ(Edit1->GetText(), "a");
}

// While a message box is up, the dump names its focused button by the box,
// as a click names it.
TEST_F(DriverTest, TheDumpNamesADialogsButtonByTheDialog) {
  MakeMainForm();
  Main->SetOnCloseQuery(nullptr);
  int answer = -1;
  Log.OnClickOf = [&] { answer = MessageDlg("Go on?", mtConfirmation, {mbYes, mbNo}, 0); };
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunScript("click Button1\ndump\nclick MessageDlg.No\n"), 0);
  const auto dump = nlohmann::json::parse(::testing::internal::GetCapturedStdout());
  EXPECT_EQ(dump["activeControl"], "MessageDlg.Yes");
  EXPECT_EQ(dump["dialogs"][0]["name"], "MessageDlg");
  EXPECT_EQ(answer, mrNo);
}

// Text is UTF-8 only by convention: each byte that is not shows as U+FFFD.
TEST_F(DriverTest, TheDumpShowsBytesThatAreNotUtf8AsReplacements) {
  MakeMainForm();
  Edit1->SetText("A\xFF"
                 "B");
  Edit2->SetText("\xC3");
  const auto dump = nlohmann::json::parse(DumpState());
  std::map<std::string, std::string> texts;
  for (const auto& c : dump["forms"][0]["controls"])
    if (c.contains("text")) texts[c["name"]] = c["text"];
  EXPECT_EQ(texts["Edit1"], "A\uFFFDB");
  EXPECT_EQ(texts["Edit2"], "\uFFFD");
}

// A designer that takes the mouse and the keys of the form it designs, and
// shows its timer through Button1.
struct TLogDesigner : TDesigner {
  std::vector<std::string> Seen;
  TControl* TimerControl = nullptr;
  bool IsDesignMsg(TControl* Sender, TMessage& Message) override {
    if (Message.Msg == WM_LBUTTONDOWN) Seen.push_back("down " + Sender->GetName());
    if (Message.Msg == WM_KEYDOWN) Seen.push_back("key " + Sender->GetName());
    return Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONUP ||
           Message.Msg == WM_KEYDOWN || Message.Msg == WM_CHAR;
  }
  TControl* ComponentControl(TComponent* Component) const override {
    return Component->GetName() == "Timer1" ? TimerControl : nullptr;
  }
};

TEST_F(DriverTest, ADesignedFormsDesignerTakesClicksAndKeysBeforeItsComponents) {
  MakeMainForm();
  auto* timer = new TTimer(Main);
  timer->SetName("Timer1");
  TLogDesigner designer;
  designer.TimerControl = Button1;
  Main->SetDesigning(true);
  Main->SetDesigner(&designer);
  int clicks = 0;
  Log.OnClickOf = [&] { ++clicks; };
  EXPECT_EQ(RunScript("click Button1\nclick Timer1\nclick Edit1\ntype x\n"), 0);
  Main->SetDesigner(nullptr);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Edit1->GetText(), "");
  // The designed form keeps the focus on itself: the keys come as its own.
  EXPECT_EQ(designer.Seen,
            (std::vector<std::string>{"down Button1", "down Button1", "down Edit1", "key Form1"}));
}

// A control whose parts have names of their own with dots in them.
struct TPartsPanel : TPanel {
  using TPanel::TPanel;
  mutable std::vector<std::string> Asked;
  bool HasPart(std::string_view Part) const override { return true; }
  bool GetPartRect(std::string_view Part, TRect& Rect) const override {
    Asked.emplace_back(Part);
    Rect = ::Rect(0, 0, 4, 4);
    return true;
  }
};

TEST_F(DriverTest, APartsNameKeepsItsDotsAndAProgramAddsItsOwnObjectToTheDump) {
  MakeMainForm();
  auto* panel = new TPartsPanel(Main);
  panel->SetName("Parts");
  panel->SetParent(Main);
  panel->SetBounds(150, 8, 40, 40);
  SetDumpSection("program", [](TStateWriter& W) {
    W.Str("mode", "designing");
    W.BeginList("pages");
    W.Str("", "Standard");
    W.EndList();
  });
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunScript("click Parts.Events.OnClick\nclick Form1.Parts.A.B\ndump\n"), 0);
  const auto dump = nlohmann::json::parse(::testing::internal::GetCapturedStdout());
  SetDumpSection("program", {});
  EXPECT_EQ(panel->Asked, (std::vector<std::string>{"Events.OnClick", "A.B"}));
  EXPECT_EQ(dump["program"],
            nlohmann::json::parse(R"({"mode": "designing", "pages": ["Standard"]})"));
  EXPECT_FALSE(nlohmann::json::parse(DumpState()).contains("program"));
}

// A panel that logs what the mouse does on it, in its client coordinates.
struct TMousePanel : TPanel {
  using TPanel::TPanel;
  std::vector<std::string> Seen;
  void Log(const char* What, TShiftState Shift, int X, int Y) {
    Seen.push_back(std::string(What) + (Shift.Contains(ssLeft) ? " left " : " ") +
                   std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseDown(TMouseButton, TShiftState Shift, int X, int Y) override {
    Log("down", Shift, X, Y);
  }
  void MouseMove(TShiftState Shift, int X, int Y) override { Log("move", Shift, X, Y); }
  void MouseUp(TMouseButton, TShiftState Shift, int X, int Y) override { Log("up", Shift, X, Y); }
};

// A drag presses at the centre, moves with the button down in steps and
// releases at the end; a line without a whole distance fails.
TEST_F(DriverTest, ADragPressesAtTheCentreMovesInStepsAndReleasesThere) {
  MakeMainForm();
  Main->SetOnCloseQuery(nullptr);
  auto* panel = new TMousePanel(Main);
  panel->SetName("Pad");
  panel->SetParent(Main);
  panel->SetBounds(150, 8, 60, 40);
  Main->Show();
  for (const char* line : {"drag Pad 20", "drag 20 8", "drag Pad x 8", "drag Pad 1.5 8"}) {
    SCOPED_TRACE(line);
    EXPECT_THROW(RunScriptCommand(line), std::invalid_argument);
  }
  Pump();
  EXPECT_TRUE(panel->Seen.empty());
  EXPECT_EQ(RunScript("drag Form1.Pad 20 -8\n"), 0);
  EXPECT_EQ(panel->Seen, (std::vector<std::string>{
                             "move 30,20", "down left 30,20", "move left 35,18", "move left 40,16",
                             "move left 45,14", "move left 50,12", "up 50,12"}));
}

} // namespace
