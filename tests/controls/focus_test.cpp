// The focus through a form with nested group boxes: tab order, exit
// notifications up through the boxes and enter notifications down, a move
// abandoned by a SetFocus in an exit handler, a posted WM_SETFOCUS, and the
// focus coming back after a modal form. Ends with a picture of every control.
#include "FormFixture.h"

#include "ExtCtrls.h"
#include "Filer.h"
#include "StdCtrls.h"

namespace {

struct TFocusLog : TObject {
  std::vector<std::string> Events;
  std::function<void(const std::string&)> OnExitOf;
  void Enter(TObject* Sender) {
    Events.push_back("enter " + static_cast<TComponent*>(Sender)->GetName());
  }
  void Exit(TObject* Sender) {
    std::string name = static_cast<TComponent*>(Sender)->GetName();
    Events.push_back("exit " + name);
    if (OnExitOf) OnExitOf(name);
  }
};

// Form1 { Outer { A1, Inner { A2 } }, B }
class FocusTest : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    Form = NewForm("Form1", 360, 220);
    Outer = Add<TGroupBox>(Form, "Outer", Bounds(8, 8, 220, 160));
    A1 = Add<TButton>(Outer, "A1", Bounds(12, 20, 75, 25));
    Inner = Add<TGroupBox>(Outer, "Inner", Bounds(12, 56, 180, 80));
    A2 = Add<TButton>(Inner, "A2", Bounds(12, 24, 75, 25));
    B = Add<TButton>(Form, "B", Bounds(240, 20, 75, 25));
    for (TWinControl* c : std::initializer_list<TWinControl*>{Outer, A1, Inner, A2, B}) {
      c->SetOnEnter(TNotifyEvent(&Log, &TFocusLog::Enter));
      c->SetOnExit(TNotifyEvent(&Log, &TFocusLog::Exit));
    }
    Form->Show();
    Pump();
    Log.Events.clear();
  }
  std::vector<std::string> Take() { return std::exchange(Log.Events, {}); }

  TForm* Form = nullptr;
  TGroupBox *Outer = nullptr, *Inner = nullptr;
  TButton *A1 = nullptr, *A2 = nullptr, *B = nullptr;
  TFocusLog Log;
};

TEST_F(FocusTest, TabGoesDepthFirstThroughTheBoxes) {
  ASSERT_TRUE(A1->Focused()) << "the first control in tab order; group boxes are no tab stops";
  Key(VK_TAB);
  EXPECT_TRUE(A2->Focused());
  Key(VK_TAB);
  EXPECT_TRUE(B->Focused());
  Key(VK_TAB);
  EXPECT_TRUE(A1->Focused());
  Key(VK_TAB, true);
  EXPECT_TRUE(B->Focused());
  EXPECT_EQ(Screen->GetActiveControl(), B);
}

TEST_F(FocusTest, ExitGoesUpThroughTheBoxesAndEnterDown) {
  A2->SetFocus();
  EXPECT_EQ(Take(), (std::vector<std::string>{"exit A1", "enter Inner", "enter A2"}));
  B->SetFocus();
  EXPECT_EQ(Take(), (std::vector<std::string>{"exit A2", "exit Inner", "exit Outer", "enter B"}));
  A2->SetFocus();
  EXPECT_EQ(Take(), (std::vector<std::string>{"exit B", "enter Outer", "enter Inner", "enter A2"}));
}

TEST_F(FocusTest, ExitHandlersSeeWhereTheFocusGoes) {
  TWinControl* seen = nullptr;
  Log.OnExitOf = [&](const std::string& Name) {
    if (Name == "Outer") seen = Screen->GetActiveControl();
  };
  B->SetFocus();
  EXPECT_EQ(seen, B);
}

TEST_F(FocusTest, SetFocusInAnExitHandlerAbandonsTheMove) {
  B->SetFocus();
  Take();
  Log.OnExitOf = [&](const std::string& Name) {
    if (Name == "B") A1->SetFocus();
  };
  A2->SetFocus();
  EXPECT_EQ(Take(), (std::vector<std::string>{"exit B", "enter Outer", "enter A1"}));
  EXPECT_TRUE(A1->Focused());
  EXPECT_EQ(Form->GetActiveControl(), A1);
}

// An exit handler that parks the focus in another control and then gives it
// to the control the user was moving to (as a message that holds the user in
// an edit does): the move completes, the target is entered and focused.
TEST_F(FocusTest, FocusGivenBackToTheTargetOfAnAbandonedMoveCompletesIt) {
  auto* park = Add<TEdit>(Form, "Park", Bounds(240, 60, 40, 21));
  park->SetOnEnter(TNotifyEvent(&Log, &TFocusLog::Enter));
  park->SetOnExit(TNotifyEvent(&Log, &TFocusLog::Exit));
  Log.OnExitOf = [&](const std::string& Name) {
    if (Name != "A1") return;
    TWinControl* target = Screen->GetActiveControl();
    park->SetFocus();
    target->SetFocus();
  };
  B->SetFocus();
  EXPECT_EQ(Take(), (std::vector<std::string>{"exit A1", "exit Outer", "enter Park", "exit Park",
                                              "enter B"}));
  EXPECT_TRUE(B->Focused());
  EXPECT_EQ(Form->GetFocusedControl(), B);
  EXPECT_EQ(Form->GetActiveControl(), B);
  EXPECT_EQ(Screen->GetActiveControl(), B);
}

// Tab and Shift+Tab follow the order as it stands: after TabOrder changes in
// the form and in a box, past a disabled control and a hidden box.
TEST_F(FocusTest, TabFollowsTheOrderAsItStandsNow) {
  using TNames = std::vector<std::string>;
  auto walk = [&](TWinControl* From, bool Back) {
    From->SetFocus();
    Pump();
    TNames seen;
    for (int i = 0; i < 4; ++i) {
      Key(VK_TAB, Back);
      seen.push_back(Screen->GetActiveControl()->GetName());
    }
    return seen;
  };
  EXPECT_EQ(walk(A1, true), (TNames{"B", "A2", "A1", "B"}));
  B->SetTabOrder(0);
  EXPECT_EQ(walk(A1, false), (TNames{"A2", "B", "A1", "A2"}));
  A1->SetTabOrder(1); // in Outer, after Inner
  EXPECT_EQ(walk(B, false), (TNames{"A2", "A1", "B", "A2"}));
  EXPECT_EQ(walk(B, true), (TNames{"A1", "A2", "B", "A1"}));
  A2->SetEnabled(false);
  EXPECT_EQ(walk(B, false), (TNames{"A1", "B", "A1", "B"}));
  A2->SetEnabled(true);
  Inner->SetVisible(false);
  EXPECT_EQ(walk(B, true), (TNames{"A1", "B", "A1", "B"}));
  EXPECT_EQ(B->GetTabOrder(), 0);
  EXPECT_EQ(A1->GetTabOrder(), 1);
}

TEST_F(FocusTest, AFreedControlLeavesTheTabOrder) {
  delete A2;
  std::vector<TWinControl*> list;
  Form->GetTabOrderList(list);
  EXPECT_EQ(list, (std::vector<TWinControl*>{Outer, A1, Inner, B}));
  B->SetFocus();
  Key(VK_TAB);
  EXPECT_TRUE(A1->Focused());
}

TEST_F(FocusTest, PostedSetFocusFocusesItsTargetWhenItArrives) {
  PostMessage(B->GetHandle(), WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(A1->Focused()) << "nothing happens before the message arrives";
  Pump();
  EXPECT_TRUE(B->Focused());
  EXPECT_EQ(Screen->GetActiveControl(), B);
  EXPECT_EQ(Take(), (std::vector<std::string>{"exit A1", "exit Outer", "enter B"}));
}

// A focus message that arrives while a modal form holds the input is over:
// the form gets its own focus back when the modal form goes.
TEST_F(FocusTest, APostedSetFocusArrivingUnderAModalFormIsDropped) {
  TForm* dialog = NewForm("Dialog", 200, 100);
  auto* ok = Add<TButton>(dialog, "Ok", Bounds(10, 10, 75, 25));
  ok->SetModalResult(mrOk);
  PostMessage(B->GetHandle(), WM_SETFOCUS, 0, 0);
  WhenIdle({[&] {
    EXPECT_TRUE(ok->Focused());
    PushClick(ok);
  }});
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_TRUE(A1->Focused());
  EXPECT_EQ(Take(), std::vector<std::string>{});
}

TEST_F(FocusTest, ModalRoundTripBringsTheFocusBack) {
  A2->SetFocus();
  Take();
  TForm* dialog = NewForm("Dialog", 200, 100);
  auto* ok = Add<TButton>(dialog, "Ok", Bounds(10, 10, 75, 25));
  ok->SetModalResult(mrOk);
  ok->SetDefault(true);
  WhenIdle({[&] {
    EXPECT_TRUE(ok->Focused());
    Headless->PressKey(VK_RETURN);
  }});
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_TRUE(A2->Focused());
  EXPECT_EQ(Screen->GetActiveControl(), A2);
  EXPECT_EQ(Take(), std::vector<std::string>{}) << "the form's own focus did not move";
}

// Every control of the unit on one form, in the classic look; the picture is
// written for a person to look at, and its frame checked here.
// Each child takes its stored TabOrder as it is read, before the siblings
// after it are there; once all are read they stand in the order of their
// numbers, and a written form reads back to the same text, whatever the
// numbers were (a repeated one included).
TEST_F(FocusTest, StoredTabOrdersHoldOnceTheFormIsRead) {
  struct TCase {
    std::vector<int> Stored, Read;
  };
  for (const TCase& c : {TCase{{2, 1, 0}, {2, 1, 0}}, TCase{{1, 2, 0}, {1, 2, 0}},
                         TCase{{1, 1, 0}, {1, 2, 0}}, TCase{{7, 0, 5}, {2, 0, 1}}}) {
    std::string text = "object Ordered: TForm\n";
    for (std::size_t i = 0; i < c.Stored.size(); ++i)
      text += "  object E" + std::to_string(i) +
              ": TEdit\n    TabOrder = " + std::to_string(c.Stored[i]) + "\n  end\n";
    text += "end\n";
    std::unique_ptr<TComponent> form(ReadComponentFromText(text, "order.dfm", nullptr, nullptr));
    std::vector<int> read;
    for (std::size_t i = 0; i < c.Stored.size(); ++i)
      read.push_back(
          static_cast<TWinControl*>(form->FindComponent("E" + std::to_string(i)))->GetTabOrder());
    EXPECT_EQ(read, c.Read) << text;
    const std::string written = WriteComponentToText(form.get());
    form.reset(ReadComponentFromText(written, "written.dfm", nullptr, nullptr));
    EXPECT_EQ(WriteComponentToText(form.get()), written);
  }
}

// Children read into a form that still holds the others (as a designer
// brings back what it deleted) take their stored places among them.
TEST_F(FocusTest, ChildrenReadIntoAFormTakeTheirPlacesAmongThoseThere) {
  const auto edit = [](int I) {
    return "  object E" + std::to_string(I) + ": TEdit\n    TabOrder = " + std::to_string(I) +
           "\n  end\n";
  };
  for (const std::vector<int>& gone : {std::vector<int>{1}, {2}, {0, 2}, {0, 1}}) {
    std::unique_ptr<TComponent> form(
        ReadComponentFromText("object Ordered: TForm\n" + edit(0) + edit(1) + edit(2) + "end\n",
                              "order.dfm", nullptr, nullptr));
    std::string back = "object Ordered: TForm\n";
    for (int i : gone) {
      delete form->FindComponent("E" + std::to_string(i));
      back += edit(i);
    }
    ReadComponentFromText(back + "end\n", "back.dfm", form.get(), nullptr);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(
          static_cast<TWinControl*>(form->FindComponent("E" + std::to_string(i)))->GetTabOrder(), i)
          << "E" << i << " after E" << gone.front() << " came back";
  }
}

// A form being designed keeps the window focus on itself, so that the
// designer has the keys: shown, it gives none to its first control, and the
// ActiveControl that its file names stays a property, written back as read.
TEST_F(FocusTest, AFormBeingDesignedKeepsTheFocusAndItsActiveControlAsRead) {
  for (const std::string active : {"", "E1"}) {
    SCOPED_TRACE("ActiveControl '" + active + "'");
    const std::string text = "object Designed: TForm\n" +
                             (active.empty() ? "" : "  ActiveControl = " + active + "\n") +
                             "  object E0: TEdit\n  end\n  object E1: TEdit\n  end\nend\n";
    auto form = std::make_unique<TForm>(nullptr);
    form->SetDesigning(true);
    ReadComponentFromText(text, "designed.dfm", form.get(), nullptr);
    form->Show();
    Pump();
    EXPECT_EQ(Screen->GetActiveControl(), form.get());
    for (const char* edit : {"E0", "E1"})
      EXPECT_FALSE(static_cast<TWinControl*>(form->FindComponent(edit))->Focused()) << edit;
    const std::string written = WriteComponentToText(form.get());
    EXPECT_EQ(written.find("ActiveControl") != std::string::npos, !active.empty()) << written;
    if (!active.empty()) {
      EXPECT_NE(written.find("ActiveControl = E1\n"), std::string::npos);
    }
  }
}

TEST_F(FocusTest, ScreenshotOfEveryControl) {
  Form->SetCaption("Controls");
  Outer->SetCaption("&Outer group");
  Inner->SetCaption("Inner");
  A1->SetCaption("&Default");
  A1->SetDefault(true);
  A2->SetCaption("Disabled");
  A2->SetEnabled(false);
  B->SetCaption("&Focused");
  auto* label = Add<TLabel>(Form, "Label1", Bounds(240, 60, 0, 0));
  label->SetCaption("&Label text");
  auto* grey = Add<TLabel>(Form, "Label2", Bounds(240, 80, 0, 0));
  grey->SetCaption("Disabled label");
  grey->SetEnabled(false);
  auto* panel = Add<TPanel>(Form, "Panel1", Bounds(0, 0, 0, 30));
  panel->SetAlign(alBottom);
  panel->SetCaption("Panel caption");
  auto* sunken = Add<TPanel>(Form, "Panel2", Bounds(240, 104, 100, 40));
  sunken->SetBevelOuter(bvLowered);
  sunken->SetCaption("Lowered");
  B->SetFocus();
  Pump();
  Headless->Screenshot(ShotPath("controls.png"));
  EXPECT_EQ(PixelAt(Form, B->GetLeft(), B->GetTop()), Rgb(clWindowFrame));
  EXPECT_EQ(PixelAt(Form, sunken->GetLeft(), sunken->GetTop()), Rgb(clBtnShadow));
}

} // namespace
