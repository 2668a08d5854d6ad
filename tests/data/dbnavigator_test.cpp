// TDBNavigator on a form read from its form file, over a real table: which
// buttons can be pressed in each state and position, what each one does and
// when OnClick hears of it, the delete question, the focus staying in the edit,
// the layout of the visible buttons, their pictures, and the form file.
#include "FormOnTable.h"

#include "DBNavigator.h"
#include "Dialogs.h"
#include "Driver.h"
#include "Filer.h"
#include "StdCtrls.h"

namespace {

// A form with a handler for the navigator, bound by the form file.
class TNavForm : public TForm {
  KV_CLASS(TNavForm, TForm)
public:
  explicit TNavForm(TComponent* AOwner) : TForm(AOwner) {}
  void NavigatorClick(TObject* Sender, TNavigateBtn Button) {
    Senders.push_back(Sender);
    Clicks.push_back(Button);
  }
  std::vector<TObject*> Senders;
  std::vector<TNavigateBtn> Clicks;
};

const TClassInfo& TNavForm::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TNavForm>("TNavForm")
                                     .Method("NavigatorClick", &TNavForm::NavigatorClick)
                                     .Build();
  return Info;
}

// An edit and a navigator over PEOPLE. The focus starts in the edit; the
// navigator keeps its defaults otherwise.
constexpr const char* NavigatorForm = R"(object NavForm: TNavForm
  Left = 100
  Top = 80
  Width = 280
  Height = 110
  Caption = 'Navigator'
  object Edit: TEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    TabOrder = 0
  end
  object Navigator: TDBNavigator
    Left = 8
    Top = 40
    Width = 241
    Height = 25
    DataSource = Source
    TabOrder = 1
    OnClick = NavigatorClick
  end
)";

constexpr TButtonSet AllButtons{nbFirst,  nbPrior, nbNext, nbLast,   nbInsert,
                                nbDelete, nbEdit,  nbPost, nbCancel, nbRefresh};

std::string Name(TNavigateBtn Button) {
  return TypeInfoOf<TNavigateBtn>()->EnumNames[std::size_t(Button)];
}

std::string Names(TButtonSet Set) {
  std::string s;
  for (int i = nbFirst; i <= nbRefresh; ++i)
    if (Set.Contains(TNavigateBtn(i))) s += Name(TNavigateBtn(i)) + " ";
  return s;
}

class DBNavigatorTest : public TFormOnTableTest<TNavForm> {
protected:
  void SetUp() override {
    TFormOnTableTest::SetUp();
    Load(OnTable(NavigatorForm));
  }
  // The form of Text, the focus in its edit; a test may load a form again.
  void Load(const std::string& Text) {
    LoadForm(Text, "navigator.dfm");
    Edit = Find<TEdit>("Edit");
    Navigator = Find<TDBNavigator>("Navigator");
    Show(Edit);
  }
  TButtonSet Enabled() const {
    TButtonSet s;
    for (int i = nbFirst; i <= nbRefresh; ++i)
      if (Navigator->GetButton(TNavigateBtn(i))->GetEnabled()) s.Include(TNavigateBtn(i));
    return s;
  }
  // A click of the mouse on the button, as a user makes it.
  void ClickButton(TNavigateBtn Button) {
    Forms.PushClick(Navigator->GetButton(Button));
    Forms.Pump();
  }
  bool Exists(LongInt Key) {
    TTable* t = OpenTable();
    for (; !t->GetEOF(); t->Next())
      if (Id(*t) == Key) return true;
    return false;
  }

  // The message box on the screen, or nullptr.
  static TCustomForm* OpenDialog() {
    for (int i = 0; i < Screen->GetFormCount(); ++i) {
      TCustomForm* f = Screen->GetForm(i);
      if (f->ClassName() == "TMessageForm" && f->GetVisible()) return f;
    }
    return nullptr;
  }

  TEdit* Edit = nullptr;
  TDBNavigator* Navigator = nullptr;
};

// ---- Which buttons can be pressed ----

struct TEnablingCase {
  const char* Name;
  void (*Make)(TTable& Table, TDataSource& Source, TDBNavigator& Navigator);
  TButtonSet Expected;
};

// Cases are listed by name, not as bytes.
void PrintTo(const TEnablingCase& C, std::ostream* Os) {
  *Os << C.Name;
}

class DBNavigatorEnabling : public DBNavigatorTest,
                            public ::testing::WithParamInterface<TEnablingCase> {};

TEST_P(DBNavigatorEnabling, FollowsTheDataSet) {
  GetParam().Make(*Table, *Source, *Navigator);
  EXPECT_EQ(Names(Enabled()), Names(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DBNavigatorEnabling,
    ::testing::Values(TEnablingCase{"FirstRecord",
                                    [](TTable&, TDataSource&, TDBNavigator&) {},
                                    {nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbRefresh}},
                      TEnablingCase{"MiddleRecord",
                                    [](TTable& T, TDataSource&, TDBNavigator&) { T.MoveBy(2); },
                                    {nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit,
                                     nbRefresh}},
                      TEnablingCase{"LastRecord",
                                    [](TTable& T, TDataSource&, TDBNavigator&) { T.Last(); },
                                    {nbFirst, nbPrior, nbInsert, nbDelete, nbEdit, nbRefresh}},
                      // Moving off the last record leaves the first: both ends are reached only
                      // when empty.
                      TEnablingCase{"PastTheLastRecord",
                                    [](TTable& T, TDataSource&, TDBNavigator&) {
                                      T.Last();
                                      T.Next();
                                    },
                                    {nbFirst, nbPrior, nbInsert, nbDelete, nbEdit, nbRefresh}},
                      // Running into an end moves nothing, yet greys that end's buttons.
                      TEnablingCase{"NextPastTheEnd",
                                    [](TTable& T, TDataSource&, TDBNavigator&) {
                                      while (T.MoveBy(1) != 0) {
                                      }
                                    },
                                    {nbFirst, nbPrior, nbInsert, nbDelete, nbEdit, nbRefresh}},
                      TEnablingCase{"PriorPastTheStart",
                                    [](TTable& T, TDataSource&, TDBNavigator&) {
                                      T.MoveBy(2);
                                      while (T.MoveBy(-1) != 0) {
                                      }
                                    },
                                    {nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbRefresh}},
                      TEnablingCase{"EmptyTable",
                                    [](TTable& T, TDataSource&, TDBNavigator&) {
                                      while (!T.IsEmpty())
                                        T.Delete();
                                    },
                                    // Edit on an empty table inserts.
                                    {nbInsert, nbEdit, nbRefresh}},
                      TEnablingCase{
                          "Editing",
                          [](TTable& T, TDataSource&, TDBNavigator&) { T.Edit(); },
                          {nbNext, nbLast, nbInsert, nbDelete, nbPost, nbCancel, nbRefresh}},
                      TEnablingCase{"Inserting",
                                    [](TTable& T, TDataSource&, TDBNavigator&) {
                                      T.Next();
                                      T.Insert();
                                    },
                                    {nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbPost,
                                     nbCancel, nbRefresh}},
                      TEnablingCase{"ReadOnlyTable",
                                    [](TTable& T, TDataSource&, TDBNavigator&) {
                                      T.Close();
                                      T.SetReadOnly(true);
                                      T.Open();
                                    },
                                    {nbNext, nbLast, nbRefresh}},
                      TEnablingCase{
                          "Closed", [](TTable& T, TDataSource&, TDBNavigator&) { T.Close(); }, {}},
                      TEnablingCase{
                          "NoDataSource",
                          [](TTable&, TDataSource&, TDBNavigator& N) { N.SetDataSource(nullptr); },
                          {}},
                      TEnablingCase{
                          "DataSourceDisabled",
                          [](TTable&, TDataSource& S, TDBNavigator&) { S.SetEnabled(false); },
                          {}},
                      TEnablingCase{
                          "NavigatorDisabled",
                          [](TTable&, TDataSource&, TDBNavigator& N) { N.SetEnabled(false); },
                          {}},
                      TEnablingCase{"NavigatorEnabledAgain",
                                    [](TTable& T, TDataSource&, TDBNavigator& N) {
                                      N.SetEnabled(false);
                                      T.Last();
                                      N.SetEnabled(true);
                                    },
                                    {nbFirst, nbPrior, nbInsert, nbDelete, nbEdit, nbRefresh}},
                      TEnablingCase{"DataSourceFreed",
                                    [](TTable&, TDataSource& S, TDBNavigator& N) {
                                      delete &S;
                                      EXPECT_EQ(N.GetDataSource(), nullptr);
                                    },
                                    {}}),
    [](const ::testing::TestParamInfo<TEnablingCase>& I) { return std::string(I.param.Name); });

// ---- What the buttons do ----

TEST_F(DBNavigatorTest, EachButtonActsOnTheTableAndThenTellsOnClick) {
  Navigator->SetConfirmDelete(false);
  struct TStep {
    TNavigateBtn Button;
    LongInt Id;
    TDataSetState State;
  };
  const TStep steps[] = {
      {nbLast, 50, dsBrowse},   {nbPrior, 40, dsBrowse}, {nbFirst, 10, dsBrowse},
      {nbNext, 20, dsBrowse},   {nbEdit, 20, dsEdit},    {nbCancel, 20, dsBrowse},
      {nbDelete, 30, dsBrowse}, {nbInsert, 0, dsInsert},
  };
  std::vector<TNavigateBtn> told;
  for (const TStep& s : steps) {
    SCOPED_TRACE(Name(s.Button));
    Navigator->BtnClick(s.Button);
    told.push_back(s.Button);
    EXPECT_EQ(Form->Clicks, told);
    EXPECT_EQ(Table->GetState(), s.State);
    if (s.State != dsInsert) {
      EXPECT_EQ(Id(*Table), s.Id);
    }
  }
  EXPECT_FALSE(Exists(20)) << "the delete reached the database";
  EXPECT_EQ(Form->Senders, std::vector<TObject*>(told.size(), Navigator));

  // Post writes the new record and stands on it.
  Table->FieldByName("Id")->SetAsInteger(60);
  Table->FieldByName("Name")->SetText("P60");
  Navigator->BtnClick(nbPost);
  EXPECT_EQ(Table->GetState(), dsBrowse);
  EXPECT_EQ(Id(*Table), 60);
  EXPECT_TRUE(Exists(60));

  // Refresh reads what another cursor wrote meanwhile.
  TTable* other = OpenTable();
  other->Last();
  other->Edit();
  other->FieldByName("Name")->SetText("Renamed");
  other->Post();
  EXPECT_EQ(Table->FieldByName("Name")->GetText(), "P60");
  Navigator->BtnClick(nbRefresh);
  EXPECT_EQ(Table->FieldByName("Name")->GetText(), "Renamed");
  EXPECT_EQ(Form->Clicks.back(), nbRefresh);

  // On a closed table a button does nothing, and OnClick still hears of it.
  Table->Close();
  Navigator->BtnClick(nbNext);
  Navigator->BtnClick(nbPost);
  EXPECT_EQ(Table->GetState(), dsInactive);
  EXPECT_EQ(Form->Clicks.size(), told.size() + 4);
  EXPECT_EQ(Form->Clicks.back(), nbPost);
}

struct TRaisingCase {
  const char* Name;
  void (*Make)(TTable& Table);
  TNavigateBtn Button;
  const char* Message; // a part of it
  TDataSetState State; // kept
};

// Cases are listed by name, not as bytes.
void PrintTo(const TRaisingCase& C, std::ostream* Os) {
  *Os << C.Name;
}

class DBNavigatorRaising : public DBNavigatorTest,
                           public ::testing::WithParamInterface<TRaisingCase> {};

// The error goes on to the caller (and from a click to the error report);
// OnClick only ever hears of an action that happened.
TEST_P(DBNavigatorRaising, LeavesOnClickOut) {
  const TRaisingCase& c = GetParam();
  c.Make(*Table);
  try {
    Navigator->BtnClick(c.Button);
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
  }
  EXPECT_TRUE(Form->Clicks.empty());
  EXPECT_EQ(Table->GetState(), c.State);

  if (!Navigator->GetButton(c.Button)->GetEnabled()) return;
  TErrors errors;
  Application->SetOnException(TExceptionEvent(&errors, &TErrors::Report));
  ClickButton(c.Button);
  ASSERT_EQ(errors.Messages.size(), 1u);
  EXPECT_NE(errors.Messages[0].find(c.Message), std::string::npos) << errors.Messages[0];
  EXPECT_TRUE(Form->Clicks.empty());
  EXPECT_EQ(Table->GetState(), c.State);
  EXPECT_TRUE(Edit->Focused());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DBNavigatorRaising,
    ::testing::Values(TRaisingCase{"DuplicateKey",
                                   [](TTable& T) {
                                     T.Insert();
                                     T.FieldByName("Id")->SetAsInteger(20);
                                     T.FieldByName("Name")->SetText("Twin");
                                   },
                                   nbPost, "A record with this key already exists", dsInsert},
                      TRaisingCase{"RequiredFieldMissing",
                                   [](TTable& T) {
                                     T.Insert();
                                     T.FieldByName("Id")->SetAsInteger(60);
                                   },
                                   nbPost, "Field 'Name' must have a value", dsInsert},
                      TRaisingCase{"PostWhileBrowsing", [](TTable&) {}, nbPost,
                                   "Dataset not in edit or insert mode", dsBrowse}),
    [](const ::testing::TestParamInfo<TRaisingCase>& I) { return std::string(I.param.Name); });

// The question, OK first; Cancel keeps the record, OK deletes it,
// and without ConfirmDelete nothing is asked.
TEST_F(DBNavigatorTest, DeleteAsksFirst) {
  Table->Next();
  struct TSeen {
    std::string Caption, Text;
    std::vector<std::string> Buttons;
  } seen;
  // One step a question: note what it shows, then press Button. A step runs
  // whenever the program waits, so nothing may pump between the questions;
  // once the steps have run out, a question would end unanswered.
  auto answer = [&](const char* Button) -> std::function<void()> {
    return [&, Button] {
      TCustomForm* d = OpenDialog();
      ASSERT_NE(d, nullptr);
      seen = {d->GetCaption(), "", {}};
      if (auto* label = dynamic_cast<TLabel*>(d->FindComponent("Message")))
        seen.Text = label->GetCaption();
      for (int i = 0; i < d->GetControlCount(); ++i)
        if (auto* b = dynamic_cast<TButton*>(d->GetControl(i)))
          seen.Buttons.push_back(b->GetName());
      Forms.PushClick(dynamic_cast<TControl*>(d->FindComponent(Button)));
    };
  };
  Forms.WhenIdle({answer("Cancel"), answer("OK")});

  Navigator->BtnClick(nbDelete);
  EXPECT_EQ(seen.Caption, "Confirmation");
  EXPECT_EQ(seen.Text, "Delete record?");
  EXPECT_EQ(seen.Buttons, (std::vector<std::string>{"OK", "Cancel"}));
  EXPECT_EQ(Id(*Table), 20);
  EXPECT_TRUE(Exists(20));
  EXPECT_EQ(Form->Clicks, std::vector<TNavigateBtn>{nbDelete});
  EXPECT_TRUE(Edit->Focused()) << "the focus comes back from the question";

  seen = {};
  Navigator->BtnClick(nbDelete);
  EXPECT_EQ(seen.Text, "Delete record?");
  EXPECT_EQ(Id(*Table), 30);
  EXPECT_FALSE(Exists(20));
  EXPECT_TRUE(Edit->Focused());

  Navigator->SetConfirmDelete(false);
  seen = {};
  Navigator->BtnClick(nbDelete);
  EXPECT_EQ(seen.Text, "") << "nothing was asked";
  EXPECT_EQ(Id(*Table), 40);
  EXPECT_FALSE(Exists(30));
  EXPECT_EQ(Form->Clicks.size(), 3u);
}

// A click is the button's release: the question of a click on Delete finds
// the button drawn up again, not held down behind the dialog.
TEST_F(DBNavigatorTest, TheButtonIsUpWhileItsQuestionIsAsked) {
  const TNavButton* button = Navigator->GetButton(nbDelete);
  const int left = Navigator->GetLeft() + button->GetLeft(), top = Navigator->GetTop();
  std::uint32_t corner = 0;
  Forms.WhenIdle({[&] {
    corner = Forms.PixelAt(Form, left, top);
    Forms.PushClick(dynamic_cast<TControl*>(OpenDialog()->FindComponent("Cancel")));
  }});
  ClickButton(nbDelete);
  EXPECT_EQ(corner, TFormHarness::Rgb(clBtnHighlight)) << "the raised frame's light edge";
  EXPECT_EQ(Form->Clicks, std::vector<TNavigateBtn>{nbDelete});
  EXPECT_TRUE(Exists(10));
}

// The buttons have no window: a click acts and leaves the focus in the edit.
TEST_F(DBNavigatorTest, AClickLeavesTheFocusInTheEdit) {
  const std::pair<TNavigateBtn, LongInt> clicks[] = {{nbLast, 50},   {nbPrior, 40}, {nbFirst, 10},
                                                     {nbNext, 20},   {nbEdit, 20},  {nbCancel, 20},
                                                     {nbRefresh, 20}};
  for (auto [button, id] : clicks) {
    SCOPED_TRACE(Name(button));
    ClickButton(button);
    EXPECT_EQ(Form->Clicks.back(), button);
    EXPECT_EQ(Id(*Table), id);
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Screen->GetActiveControl(), Edit);
  }
  // A disabled button does nothing at all.
  ClickButton(nbPost);
  EXPECT_EQ(Form->Clicks.size(), std::size(clicks));
}

// ---- Layout and pictures ----

// The visible buttons share the width with no gap; a hidden one takes no room
// has no rectangle: the script driver says that it is hidden.
TEST_F(DBNavigatorTest, VisibleButtonsShareTheWidth) {
  const TButtonSet shown{nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit};
  Navigator->SetWidth(211);
  Navigator->SetVisibleButtons(shown);
  int x = 0;
  for (int i = nbFirst; i <= nbRefresh; ++i) {
    const auto b = TNavigateBtn(i);
    SCOPED_TRACE(Name(b));
    TRect part;
    const bool found = Navigator->GetPartRect(Name(b), part);
    EXPECT_EQ(found, shown.Contains(b));
    EXPECT_EQ(Navigator->GetButton(b)->GetVisible(), shown.Contains(b));
    if (!found) continue;
    EXPECT_EQ(part, Navigator->GetButton(b)->GetBoundsRect());
    EXPECT_EQ(part.Left, x);
    EXPECT_EQ(part.Top, 0);
    EXPECT_EQ(part.Height(), 25);
    EXPECT_TRUE(part.Width() == 30 || part.Width() == 31) << part.Width();
    x = part.Right;
  }
  EXPECT_EQ(x, 211);
  TRect part;
  EXPECT_FALSE(Navigator->GetPartRect("nbOther", part));
  EXPECT_FALSE(Navigator->GetPartRect("", part));
  // A script's click on a hidden button says so, rather than clicking what
  // lies beneath.
  const auto clickError = [](const std::string& Target) -> std::string {
    try {
      RunScriptCommand("click " + Target);
    } catch (const std::invalid_argument& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(clickError("Navigator.nbPost"), "'Navigator.nbPost' is hidden");
  EXPECT_EQ(clickError("Navigator.nbOther"), "'Navigator' has no part 'nbOther'");

  // The dump names the visible buttons with whether they can be pressed.
  const std::string dump = DumpState();
  EXPECT_NE(dump.find(R"("nbFirst":false)"), std::string::npos) << dump;
  EXPECT_NE(dump.find(R"("nbNext":true)"), std::string::npos) << dump;
  EXPECT_EQ(dump.find(R"("nbPost")"), std::string::npos) << dump;

  Navigator->SetVisibleButtons({nbNext});
  ASSERT_TRUE(Navigator->GetPartRect("nbNext", part));
  EXPECT_EQ(part, Rect(0, 0, 211, 25));
  Navigator->SetVisibleButtons({});
  EXPECT_FALSE(Navigator->GetPartRect("nbNext", part));
  Navigator->SetBounds(8, 40, 100, 25); // nothing to lay out
  Navigator->SetVisibleButtons(AllButtons);
  ASSERT_TRUE(Navigator->GetPartRect("nbRefresh", part));
  EXPECT_EQ(part.Right, 100);
}

// Each picture sits in the middle of its button: black while the button can be
// pressed, embossed in the shadow colour (with no black) while it cannot.
TEST_F(DBNavigatorTest, PicturesAreCentredAndGreyWhenDisabled) {
  const std::uint32_t black = 0, shadow = TFormHarness::Rgb(clBtnShadow);
  for (const bool editing : {false, true}) {
    SCOPED_TRACE(editing ? "editing" : "browsing");
    if (editing) Table->Edit();
    Forms.Pump();
    for (int i = nbFirst; i <= nbRefresh; ++i) {
      TNavButton* button = Navigator->GetButton(TNavigateBtn(i));
      SCOPED_TRACE(Name(button->GetIndex()));
      const int left = Navigator->GetLeft() + button->GetLeft(), top = Navigator->GetTop();
      auto inkOf = [&](std::uint32_t Colour) {
        TRect r{1 << 20, 1 << 20, -1, -1};
        for (int y = 2; y < button->GetHeight() - 2; ++y)
          for (int x = 2; x < button->GetWidth() - 2; ++x)
            if (Forms.PixelAt(Form, left + x, top + y) == Colour)
              r = Rect(std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1),
                       std::max(r.Bottom, y + 1));
        return r;
      };
      const TRect dark = inkOf(black), grey = inkOf(shadow);
      const TRect& ink = button->GetEnabled() ? dark : grey;
      EXPECT_EQ(dark.Right > 0, button->GetEnabled());
      ASSERT_GT(ink.Right, 0) << "a picture is drawn";
      EXPECT_GE(ink.Width(), 5);
      EXPECT_GE(ink.Height(), 2);
      EXPECT_NEAR(ink.Left + ink.Right, button->GetWidth(), 2);
      EXPECT_NEAR(ink.Top + ink.Bottom, button->GetHeight(), 2);
    }
  }
  Forms.Headless->Screenshot(Forms.ShotPath("dbnavigator.png"));
}

// ---- Hints and the form file ----

TEST_F(DBNavigatorTest, HintsDefaultPerButtonAndFollowTheList) {
  const char* defaults[] = {"First record",  "Prior record",  "Next record", "Last record",
                            "Insert record", "Delete record", "Edit record", "Post edit",
                            "Cancel edit",   "Refresh data"};
  for (int i = nbFirst; i <= nbRefresh; ++i)
    EXPECT_EQ(Navigator->GetButton(TNavigateBtn(i))->GetHint(), defaults[i]);
  EXPECT_EQ(Navigator->GetHints()->GetCount(), 0);

  // One line a button; an empty line leaves the button its own.
  Navigator->GetHints()->Add("Go first");
  Navigator->GetHints()->Add("");
  Navigator->GetHints()->Add("Go on");
  EXPECT_EQ(Navigator->GetButton(nbFirst)->GetHint(), "Go first");
  EXPECT_EQ(Navigator->GetButton(nbPrior)->GetHint(), "Prior record");
  EXPECT_EQ(Navigator->GetButton(nbNext)->GetHint(), "Go on");
  EXPECT_EQ(Navigator->GetButton(nbLast)->GetHint(), "Last record");
  Navigator->GetHints()->Clear();
  EXPECT_EQ(Navigator->GetButton(nbFirst)->GetHint(), "First record");

  // The buttons show their hints when the navigator does.
  Navigator->SetShowHint(true);
  EXPECT_TRUE(Navigator->GetButton(nbNext)->GetShowHint());
  Navigator->SetShowHint(false);
  EXPECT_FALSE(Navigator->GetButton(nbNext)->GetShowHint());
}

TEST_F(DBNavigatorTest, IsStoredInFormFiles) {
  EXPECT_NE(GetClass("TDBNavigator"), nullptr);
  // With its defaults only the geometry, the links and the handler are
  // written; the buttons are part of it, never stored.
  auto navigatorText = [&] {
    const std::string form = WriteComponentToText(Form);
    const std::size_t from = form.find("  object Navigator"), to = form.find("\n  end\n", from);
    return from == std::string::npos ? form : form.substr(from, to + 7 - from);
  };
  EXPECT_EQ(navigatorText(), "  object Navigator: TDBNavigator\n"
                             "    Left = 8\n"
                             "    Top = 40\n"
                             "    Width = 241\n"
                             "    Height = 25\n"
                             "    DataSource = Source\n"
                             "    TabOrder = 1\n"
                             "    OnClick = NavigatorClick\n"
                             "  end\n");
  EXPECT_EQ(WriteComponentToText(Navigator).find("TNavButton"), std::string::npos);

  Navigator->SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit});
  Navigator->SetConfirmDelete(false);
  Navigator->GetHints()->Add("Go first");
  Navigator->GetHints()->Add("");
  Navigator->SetShowHint(true);
  Navigator->SetWidth(211);
  const std::string text = WriteComponentToText(Form);
  for (const char* line :
       {"VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit]",
        "ConfirmDelete = False", "Hints.Strings = (", "'Go first'", "ShowHint = True",
        "OnClick = NavigatorClick"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

  // Read back into a new form: the same navigator, bound to the new form's handler.
  delete Form;
  Load(text);
  EXPECT_EQ(WriteComponentToText(Form), text);
  EXPECT_EQ(Navigator->GetVisibleButtons(),
            TButtonSet({nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit}));
  EXPECT_FALSE(Navigator->GetConfirmDelete());
  EXPECT_EQ(Navigator->GetButton(nbFirst)->GetHint(), "Go first");
  EXPECT_EQ(Navigator->GetButton(nbPrior)->GetHint(), "Prior record");
  EXPECT_TRUE(Navigator->GetButton(nbNext)->GetShowHint());
  EXPECT_FALSE(Navigator->GetButton(nbPost)->GetVisible());
  EXPECT_EQ(Navigator->GetDataSource(), Source);
  ClickButton(nbLast);
  EXPECT_EQ(Form->Clicks, std::vector<TNavigateBtn>{nbLast});
  EXPECT_EQ(Id(*Table), 50);
}

} // namespace
