// Leaving a TKorvane: the escape through CtlNames, the required rule per
// field type, the host's verdict, beeps, where the focus ends, OnExit and
// what reaches the record; the failed commit; exits without a target.
#include "KorvaneFixture.h"

#include "Dialogs.h"
#include "Driver.h"

namespace {

// The host's side: counts the calls and answers with Answer (none: leaves
// Valid alone).
struct THost : TObject {
  enum TAnswer { None, Yes, No } Answer = None;
  int Validations = 0, Exits = 0;
  void Validate(TKorvane* Sender) {
    ++Validations;
    if (Answer != None) Sender->SetValid(Answer == Yes);
  }
  void Exit(TObject*) { ++Exits; }
};

class KorvaneExitTest : public KorvaneTest {
protected:
  void Bind(THost& Host) {
    K->SetOnValidate(TKorvaneNotifyEvent(&Host, &THost::Validate));
    K->SetOnExit(TNotifyEvent(&Host, &THost::Exit));
  }
  // Into the control, its text replaced as a user replaces it.
  void Enter(const std::string& Text) {
    K->SetFocus();
    Forms.Pump();
    K->SelectAll();
    if (Text.empty())
      Key(VK_DELETE);
    else
      Type(Text);
    ASSERT_EQ(K->GetEditText(), Text);
    Forms.Headless->TakeBeeps();
  }
};

struct TExitCase {
  const char* Field;
  bool Required;
  const char* Text;
  const char* CtlNames; // one name a line
  THost::TAnswer Answer;
  // What the exit to Other ends in.
  bool Valid;
  bool Beeps; // MessageBeep(1)
  bool Validated, Exited;
  const char* Stored; // the field's text afterwards
};

TEST_F(KorvaneExitTest, TheExitDecision) {
  using A = THost::TAnswer;
  // clang-format off
  const TExitCase cases[] = {
    // the escape commits without any check, whatever the rule says
    {"S", true,  "",    "Other",        A::No,   true,  false, false, false, ""},
    {"S", true,  "",    "Cancel\nOther", A::No,  true,  false, false, false, ""},
    // names compare whole and case-sensitively
    {"S", true,  "",    "other",        A::None, false, true,  false, true,  "Row1"},
    {"S", true,  "",    "Other ",       A::None, false, true,  false, true,  "Row1"},
    // the required rule per type; OnValidate only after it passed
    {"S", true,  "x",   "",             A::None, true,  false, true,  true,  "x"},
    {"S", true,  " ",   "",             A::None, true,  false, true,  true,  " "},
    {"I", true,  "0",   "",             A::Yes,  false, true,  false, true,  "100"},
    {"I", true,  "",    "",             A::Yes,  false, true,  false, true,  "100"},
    {"I", true,  "00",  "",             A::None, true,  false, true,  true,  "0"},
    {"I", true,  "-0",  "",             A::None, true,  false, true,  true,  "0"},
    {"F", true,  "0",   "",             A::None, false, true,  false, true,  "1.5"},
    {"F", true,  "0.0", "",             A::None, true,  false, true,  true,  "0"},
    {"Sm", true, "0",   "",             A::None, true,  false, true,  true,  "0"},
    {"W", true,  "",    "",             A::None, true,  false, true,  true,  ""},
    {"C", true,  "0",   "",             A::None, true,  false, true,  true,  "0.00"},
    {"N", true,  "",    "",             A::None, true,  false, true,  true,  ""},
    {"D", true,  "",    "",             A::None, true,  false, true,  true,  ""},
    {"T", true,  "",    "",             A::None, true,  false, true,  true,  ""},
    {"DT", true, "",    "",             A::None, true,  false, true,  true,  ""},
    // without the rule only the host refuses
    {"S", false, "",    "",             A::None, true,  false, true,  true,  ""},
    {"S", false, "y",   "",             A::No,   false, true,  true,  true,  "Row1"},
    {"S", false, "y",   "Cancel",       A::Yes,  true,  false, true,  true,  "y"},
  };
  // clang-format on
  for (const TExitCase& c : cases) {
    SCOPED_TRACE(std::string(c.Field) + (c.Required ? " required" : "") + " '" + c.Text +
                 "' names '" + c.CtlNames + "' answer " + std::to_string(int(c.Answer)));
    LoadKorvane(c.Field, std::string("    Required = ") + (c.Required ? "True" : "False") + "\n");
    K->GetCtlNames()->SetText(c.CtlNames);
    THost host;
    host.Answer = c.Answer;
    Bind(host);
    Enter(c.Text);
    Key(VK_TAB, true); // back to Other
    EXPECT_EQ(K->GetValid(), c.Valid);
    EXPECT_EQ(Forms.Headless->TakeBeeps(), c.Beeps ? std::vector<UINT>{1} : std::vector<UINT>{});
    EXPECT_EQ(c.Valid ? static_cast<TWinControl*>(Other) : K, Screen->GetActiveControl());
    EXPECT_TRUE((c.Valid ? static_cast<TWinControl*>(Other) : K)->Focused());
    EXPECT_EQ(host.Validations, c.Validated ? 1 : 0);
    EXPECT_EQ(host.Exits, c.Exited ? 1 : 0);
    EXPECT_EQ(FieldText(c.Field), c.Stored);
    EXPECT_EQ(Table->GetState(), dsEdit);
    delete Form;
    Form = nullptr;
  }
}

TEST_F(KorvaneExitTest, DoBeepClearedRefusesInSilence) {
  LoadKorvane("S", "    Required = True\n    DoBeep = False\n");
  Enter("");
  Key(VK_TAB, true);
  EXPECT_FALSE(K->GetValid());
  EXPECT_TRUE(K->Focused());
  EXPECT_TRUE(Forms.Headless->TakeBeeps().empty());
}

// The host asks in a modal question whether to accept; the answer is given
// through the driver's script while the question waits, as a user gives it.
// Yes: the focus ends where the user sent it (the posted WM_SETFOCUS brings it
// back from the closed question) and the text is stored; No: it stays here.
class KorvaneQuestionTest : public KorvaneExitTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(KorvaneQuestionTest, TheAnswerDecidesAndTheFocusEndsWhereItBelongs) {
  struct TAsker : TObject {
    void Validate(TKorvane* Sender) {
      Sender->SetValid(
          MessageDlg("Accept anyway?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes);
    }
  } asker;
  const std::string answer = GetParam();
  const bool yes = answer == "Yes";
  LoadKorvane("I");
  K->SetOnValidate(TKorvaneNotifyEvent(&asker, &TAsker::Validate));
  Enter("1200");
  Forms.WhenIdle({[answer] { RunScriptCommand("click " + answer); }});
  Key(VK_TAB, true);
  EXPECT_EQ(K->GetValid(), yes);
  EXPECT_TRUE((yes ? static_cast<TWinControl*>(Other) : K)->Focused());
  EXPECT_EQ(Screen->GetActiveControl(), yes ? static_cast<TWinControl*>(Other) : K);
  EXPECT_EQ(FieldText("I"), yes ? "1200" : "100");
  EXPECT_EQ(Forms.Headless->TakeBeeps(), yes ? std::vector<UINT>{} : std::vector<UINT>{1});
}

INSTANTIATE_TEST_SUITE_P(Answers, KorvaneQuestionTest, ::testing::Values("Yes", "No"));

TEST_F(KorvaneExitTest, AFailedCommitKeepsTheUserInTheControl) {
  LoadKorvane("I", "    EditMask = '000;1;_'\n");
  TErrors errors;
  Application->SetOnException(TExceptionEvent(&errors, &TErrors::Report));
  THost host;
  Bind(host);
  K->SetFocus();
  Forms.Pump();
  K->SelectAll();
  Type("7");
  ASSERT_EQ(K->GetEditText(), "7__");
  Key(VK_TAB, true);
  EXPECT_EQ(errors.Messages,
            std::vector<std::string>{"Invalid input value.  Use escape key to abandon changes"});
  EXPECT_TRUE(K->GetValid());
  EXPECT_TRUE(K->Focused());
  EXPECT_EQ(K->GetSelLength(), 3);
  EXPECT_EQ(host.Exits, 1); // OnExit ran before the commit
  EXPECT_EQ(FieldText("I"), "100");
  // The focus message the exit had posted does not take the user away.
  Forms.Pump();
  EXPECT_TRUE(K->Focused());
  EXPECT_EQ(errors.Messages.size(), 1u);
  // Mended, the next exit commits.
  K->SelectAll();
  Type("123");
  Key(VK_TAB, true);
  EXPECT_TRUE(Other->Focused());
  EXPECT_EQ(FieldText("I"), "123");
}

// A handler that raises (the host's conversion of an empty text) leaves the
// focus where the user sent it, writes nothing and leaves the control unfocused.
TEST_F(KorvaneExitTest, AHandlerThatRaisesLetsTheFocusGoWithNothingWritten) {
  LoadKorvane("I");
  TErrors errors;
  Application->SetOnException(TExceptionEvent(&errors, &TErrors::Report));
  struct TRaiser : TObject {
    void Validate(TKorvane* Sender) { StrToInt(Sender->GetText()); }
  } raiser;
  K->SetOnValidate(TKorvaneNotifyEvent(&raiser, &TRaiser::Validate));
  Enter("");
  Key(VK_TAB, true);
  EXPECT_EQ(errors.Messages, std::vector<std::string>{"'' is not a valid integer value"});
  EXPECT_TRUE(Other->Focused());
  EXPECT_EQ(FieldText("I"), "100");
  // Coming back, the control is entered afresh.
  K->SetFocus();
  Forms.Pump();
  EXPECT_TRUE(K->Focused());
  EXPECT_EQ(K->GetText(), "100");
}

// The target of the posted focus message goes before the message arrives:
// the message goes with its window.
TEST_F(KorvaneExitTest, ATargetFreedBeforeItsFocusMessageIsForgotten) {
  LoadKorvane("S");
  Enter("q");
  Other->SetFocus(); // the exit, with nothing handled after it yet
  delete Other;
  Forms.Pump();
  EXPECT_EQ(Form->FindComponent("Other"), nullptr);
  EXPECT_EQ(FieldText("S"), "q");
}

// Two focus messages in flight between two controls that each pass their
// exit: each arrival is a valid exit that posts the next. A focus message
// that a later focus change overtook asks for a move that is over, and is
// dropped: the queue runs dry with the focus where the first one sent it.
TEST_F(KorvaneExitTest, AFocusMessageOvertakenByAFocusChangeIsDropped) {
  LoadKorvane("S");
  auto* k2 = new TKorvane(Form);
  k2->SetName("K2");
  k2->SetParent(Form);
  k2->SetBounds(140, 40, 121, 21);
  k2->SetDataSource(K->GetDataSource());
  k2->SetDataField("S");
  K->SetFocus();
  Forms.Pump();
  PostMessage(k2->GetHandle(), WM_SETFOCUS, 0, 0);
  PostMessage(K->GetHandle(), WM_SETFOCUS, 0, 0);
  MSG msg;
  int handled = 0;
  while (handled < 1000 && PeekMessage(msg, PM_REMOVE)) {
    DispatchMessage(msg);
    ++handled;
  }
  for (TWinControl* c : {static_cast<TWinControl*>(K), static_cast<TWinControl*>(k2)})
    EXPECT_FALSE(PeekMessage(msg, c->GetHandle(), WM_SETFOCUS, WM_SETFOCUS, PM_NOREMOVE))
        << "the focus still goes back and forth";
  EXPECT_TRUE(k2->Focused());
  EXPECT_EQ(Screen->GetActiveControl(), k2);
}

// Thousands of names, non-ASCII ones among them: compared whole, byte for byte.
TEST_F(KorvaneExitTest, ALongListOfNamesStillEscapesByTheExactName) {
  LoadKorvane("S", "    Required = True\n");
  for (int i = 0; i < 5000; ++i)
    K->GetCtlNames()->Add("Ctl" + std::to_string(i) + "ü");
  Enter("");
  Key(VK_TAB, true);
  EXPECT_FALSE(K->GetValid());
  K->GetCtlNames()->Add("Other");
  Key(VK_TAB, true);
  EXPECT_TRUE(K->GetValid());
  EXPECT_TRUE(Other->Focused());
}

// With no control receiving the focus there is no escape and no message is
// posted: the exit decides on the rule alone.
TEST_F(KorvaneExitTest, AnExitWithoutATargetDecidesOnTheRule) {
  auto* form = new TForm(Application);
  auto* k = new TKorvane(form);
  k->SetParent(form);
  k->SetRequired(true);
  k->GetCtlNames()->Add("");
  ASSERT_EQ(Screen->GetActiveControl(), nullptr);
  for (const char* text : {"", "w"}) {
    k->SetEditText(text);
    k->Perform(CM_EXIT, 0, 0);
    EXPECT_EQ(k->GetValid(), *text != 0) << text;
    MSG msg;
    EXPECT_FALSE(PeekMessage(msg, PM_REMOVE) && msg.message == WM_SETFOCUS) << text;
  }
}

} // namespace
