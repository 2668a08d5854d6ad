// TDBEdit on a form read from its form file, driven by keys as a user would:
// the display and edit forms, typing into edit state, writing on exit, Escape,
// refused characters, the error of a text the field cannot take, read-only
// links, two edits on one field, the field's attributes and the aligned drawing.
#include "FormOnTable.h"

#include "DBEdit.h"
#include "Filer.h"

namespace {

// Counts OnExit and keeps the field's text as the handler saw it.
struct TExitProbe : TObject {
  TField* Field = nullptr;
  std::vector<std::string> Seen;
  void Exit(TObject*) { Seen.push_back(Field->GetText()); }
};

// Two edits on Name, one on Age (the form asks for lengths the fields
// override), and a plain edit to move to, over PEOPLE. The focus starts in
// the plain edit.
constexpr const char* PeopleForm = R"(object PeopleForm: TForm
  Left = 100
  Top = 80
  Width = 260
  Height = 150
  Caption = 'People'
  object NameEdit: TDBEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    DataField = 'Name'
    DataSource = Source
    MaxLength = 4
    TabOrder = 0
  end
  object AgeEdit: TDBEdit
    Left = 8
    Top = 36
    Width = 121
    Height = 21
    DataField = 'Age'
    DataSource = Source
    MaxLength = 3
    TabOrder = 1
  end
  object NameAgain: TDBEdit
    Left = 8
    Top = 64
    Width = 121
    Height = 21
    DataField = 'Name'
    DataSource = Source
    TabOrder = 2
  end
  object Other: TEdit
    Left = 8
    Top = 92
    Width = 121
    Height = 21
    TabOrder = 3
  end
)";

class DBEditTest : public TFormOnTableTest<TForm> {
protected:
  void SetUp() override {
    TFormOnTableTest::SetUp();
    LoadForm(OnTable(PeopleForm), "people.dfm");
    Name = Find<TDBEdit>("NameEdit");
    Age = Find<TDBEdit>("AgeEdit");
    NameAgain = Find<TDBEdit>("NameAgain");
    Other = Find<TEdit>("Other");
    // The display form of an age differs from its edit form.
    dynamic_cast<TNumericField*>(Table->FieldByName("Age"))->SetDisplayFormat("000");
    Show(Other);
  }
  // Tab from the plain edit into an edit of the form, as a user would.
  void TabInto(TWinControl* Edit) {
    Other->SetFocus();
    Forms.Pump();
    for (int i = 0; i < 4 && !Edit->Focused(); ++i)
      Key(VK_TAB);
    ASSERT_TRUE(Edit->Focused());
  }
  // The edit window's own read-only state, not the link's.
  static bool WindowReadOnly(const TDBEdit* Edit) {
    return static_cast<const TCustomEdit*>(Edit)->GetReadOnly();
  }
  std::string FieldText(const char* Field) const { return Table->FieldByName(Field)->GetText(); }

  TDBEdit *Name = nullptr, *Age = nullptr, *NameAgain = nullptr;
  TEdit* Other = nullptr;
};

TEST_F(DBEditTest, ARoundTripFromBrowsingToTheStoredRecord) {
  // Browsing: the display forms, the edit windows read-only, the string
  // field's size as MaxLength whatever the form said.
  EXPECT_EQ(Name->GetText(), "P10");
  EXPECT_EQ(Age->GetEditText(), "021");
  EXPECT_TRUE(WindowReadOnly(Age));
  EXPECT_EQ(Name->GetMaxLength(), 10);
  EXPECT_EQ(Age->GetMaxLength(), 0);
  EXPECT_EQ(Table->GetState(), dsBrowse);

  // Focused: the edit form, all of it selected (AutoSelect).
  TabInto(Age);
  EXPECT_EQ(Age->GetEditText(), "21");
  EXPECT_EQ(Age->GetSelLength(), 2);

  // Typing puts the table into edit state and the window takes the text.
  Type("34");
  EXPECT_EQ(Table->GetState(), dsEdit);
  EXPECT_FALSE(WindowReadOnly(Age));
  EXPECT_EQ(Age->GetEditText(), "34");
  EXPECT_EQ(FieldText("Age"), "21") << "nothing is written before the exit";

  // Leaving writes the field and shows the display form again.
  Key(VK_TAB);
  EXPECT_TRUE(NameAgain->Focused());
  EXPECT_EQ(FieldText("Age"), "34");
  EXPECT_EQ(Age->GetEditText(), "034");
  EXPECT_EQ(Age->GetSelStart(), 0);

  Table->Post();
  EXPECT_EQ(Table->GetState(), dsBrowse);
  EXPECT_TRUE(WindowReadOnly(Age));
  TTable* again = OpenTable();
  EXPECT_EQ(again->FieldByName("Age")->GetAsInteger(), 34);
  EXPECT_TRUE(Forms.Headless->TakeBeeps().empty());
}

TEST_F(DBEditTest, EscapeShowsTheFieldAgainAndKeepsEditing) {
  TabInto(Name);
  Type("Zed");
  ASSERT_EQ(Name->GetText(), "Zed");
  Key(VK_ESCAPE);
  EXPECT_EQ(Name->GetText(), "P10");
  EXPECT_EQ(Name->GetSelStart(), 0);
  EXPECT_EQ(Name->GetSelLength(), 3);
  EXPECT_EQ(Table->GetState(), dsEdit);
  Key(VK_TAB);
  EXPECT_EQ(FieldText("Name"), "P10") << "nothing typed survives the Escape";
}

TEST_F(DBEditTest, ACharacterTheFieldRefusesBeepsAndIsNotTyped) {
  TabInto(Age);
  Type("a");
  EXPECT_EQ(Forms.Headless->TakeBeeps(), std::vector<UINT>{0});
  EXPECT_EQ(Age->GetEditText(), "21");
  EXPECT_EQ(Table->GetState(), dsBrowse) << "a refused key does not start editing";
  Type("-5");
  EXPECT_EQ(Age->GetEditText(), "-5");
  EXPECT_TRUE(Forms.Headless->TakeBeeps().empty());
}

TEST_F(DBEditTest, TextTheFieldCannotTakeKeepsTheUserInTheEdit) {
  TErrors errors;
  Application->SetOnException(TExceptionEvent(&errors, &TErrors::Report));
  TExitProbe exits;
  exits.Field = Table->FieldByName("Age");
  Age->SetOnExit(TNotifyEvent(&exits, &TExitProbe::Exit));

  TabInto(Age);
  SetClipboardText("abc"); // pasting is not checked character by character
  Key('V', false, true);
  ASSERT_EQ(Age->GetEditText(), "abc");
  EXPECT_EQ(Table->GetState(), dsEdit);

  Key(VK_TAB);
  EXPECT_EQ(errors.Messages, std::vector<std::string>{"'abc' is not a valid integer value"});
  EXPECT_TRUE(Age->Focused());
  EXPECT_EQ(Screen->GetActiveControl(), Age);
  EXPECT_EQ(Age->GetSelStart(), 0);
  EXPECT_EQ(Age->GetSelLength(), 3);
  EXPECT_TRUE(exits.Seen.empty()) << "OnExit runs only after a good exit";
  EXPECT_EQ(FieldText("Age"), "21");

  // Corrected, the exit writes the field and then runs OnExit.
  Type("42");
  Key(VK_TAB);
  EXPECT_TRUE(NameAgain->Focused());
  EXPECT_EQ(exits.Seen, std::vector<std::string>{"42"});
  EXPECT_EQ(errors.Messages.size(), 1u);
}

// A column may hold more than the field's Size (SQLite does not enforce it):
// the edit shows it whole, and a shortened text that is still too long is
// refused, never cut.
TEST_F(DBEditTest, AStoredTextLongerThanTheFieldIsRefusedNotCut) {
  const std::string stored = "Bartholomew-Jones"; // 17 characters in a 10-character column
  {
    TDbCursor cursor(TDbDatabase::OpenFile(Path("people.sqlite"), "people"), "PEOPLE");
    std::vector<TDbValue> values = cursor.GetRecord().GetValues();
    values[1] = stored;
    cursor.Update(cursor.GetRecord(), values);
  }
  Table->Refresh();
  TErrors errors;
  Application->SetOnException(TExceptionEvent(&errors, &TErrors::Report));

  TabInto(Name);
  EXPECT_EQ(Name->GetText(), stored);
  Key(VK_END);
  Key(VK_BACK);
  Key(VK_TAB);
  EXPECT_EQ(errors.Messages,
            std::vector<std::string>{"Value too long for field 'Name' (10 characters)"});
  EXPECT_TRUE(Name->Focused());
  EXPECT_EQ(Name->GetText(), "Bartholomew-Jone") << "the user's text stays";
  EXPECT_EQ(Table->GetState(), dsEdit);
  EXPECT_EQ(FieldText("Name"), stored);
}

// Each way of changing the text asks the link to edit first, so the browsing
// table goes into edit state and the change reaches the text.
struct TKeyPress {
  Word VirtKey;
  bool Shift = false, Ctrl = false;
};
struct TEditWay {
  const char* Name;
  std::vector<TKeyPress> Keys;
  const char* Text; // the edit's text afterwards, from "P10" all selected
};

// Cases are listed by name, not as bytes.
void PrintTo(const TEditWay& C, std::ostream* Os) {
  *Os << C.Name;
}

class DBEditWays : public DBEditTest, public ::testing::WithParamInterface<TEditWay> {};

TEST_P(DBEditWays, PutTheTableIntoEditState) {
  TabInto(Name);
  SetClipboardText("Q");
  for (const TKeyPress& k : GetParam().Keys)
    Key(k.VirtKey, k.Shift, k.Ctrl);
  EXPECT_EQ(Table->GetState(), dsEdit);
  EXPECT_FALSE(WindowReadOnly(Name));
  EXPECT_EQ(Name->GetText(), GetParam().Text);
  Key(VK_TAB);
  EXPECT_EQ(FieldText("Name"), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DBEditWays,
                         ::testing::Values(TEditWay{"Typing", {{'Z', true}}, "Z"},
                                           TEditWay{"Backspace", {{VK_END}, {VK_BACK}}, "P1"},
                                           TEditWay{"Delete", {{VK_HOME}, {VK_DELETE}}, "10"},
                                           TEditWay{"ShiftInsert", {{VK_INSERT, true}}, "Q"},
                                           TEditWay{"CtrlV", {{'V', false, true}}, "Q"},
                                           TEditWay{"CtrlX", {{'X', false, true}}, ""}),
                         [](const ::testing::TestParamInfo<TEditWay>& I) {
                           return std::string(I.param.Name);
                         });

struct TReadOnlyCase {
  const char* Name;
  void (*Make)(TDBEdit& Edit, TTable& Table, TDataSource& Source);
  // A table that cannot be changed at all says so by beeping at each key;
  // a read-only edit or field refuses without a sound, as the edit window does.
  bool Beeps = false;
};

// Cases are listed by name, not as bytes.
void PrintTo(const TReadOnlyCase& C, std::ostream* Os) {
  *Os << C.Name;
}

class DBEditReadOnly : public DBEditTest, public ::testing::WithParamInterface<TReadOnlyCase> {};

// Nothing the user does changes the text or starts editing.
TEST_P(DBEditReadOnly, RefusesEveryChange) {
  GetParam().Make(*Name, *Table, *Source);
  TabInto(Name);
  Type("x");
  EXPECT_EQ(Forms.Headless->TakeBeeps().size(), GetParam().Beeps ? 1u : 0u)
      << "the first try says it";
  Key(VK_BACK);
  Key(VK_END);
  Key(VK_BACK);
  Key(VK_HOME);
  Key(VK_DELETE);
  SetClipboardText("y");
  Key('V', false, true);
  Name->SelectAll();
  Key('X', false, true);
  EXPECT_EQ(Name->GetText(), "P10");
  EXPECT_TRUE(WindowReadOnly(Name));
  EXPECT_EQ(Table->GetState(), dsBrowse);
  // Backspace twice, Delete, Ctrl+V and Ctrl+X.
  EXPECT_EQ(Forms.Headless->TakeBeeps(), std::vector<UINT>(GetParam().Beeps ? 5 : 0, 0));
  Key(VK_TAB);
  EXPECT_EQ(FieldText("Name"), "P10");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DBEditReadOnly,
    ::testing::Values(TReadOnlyCase{"ReadOnlyEdit",
                                    [](TDBEdit& E, TTable&, TDataSource&) { E.SetReadOnly(true); }},
                      TReadOnlyCase{"ReadOnlyField",
                                    [](TDBEdit&, TTable& T, TDataSource&) {
                                      T.FieldByName("Name")->SetReadOnly(true);
                                    }},
                      TReadOnlyCase{"ReadOnlyTable",
                                    [](TDBEdit&, TTable& T, TDataSource&) {
                                      T.Close();
                                      T.SetReadOnly(true);
                                      T.Open();
                                    },
                                    true},
                      TReadOnlyCase{"NoAutoEdit", [](TDBEdit&, TTable&,
                                                     TDataSource& S) { S.SetAutoEdit(false); }}),
    [](const ::testing::TestParamInfo<TReadOnlyCase>& I) { return std::string(I.param.Name); });

// Names the edits whose OnChange ran, in order.
struct TChangeLog : TObject {
  std::vector<std::string> Names;
  void Change(TObject* Sender) { Names.push_back(static_cast<TComponent*>(Sender)->GetName()); }
};

// A move changes each shown text once, by code: OnChange once in each edit
// whose text changed, none where it stayed, Modified clear, the caret at the
// start; the focused edit shows the edit form.
TEST_F(DBEditTest, AMoveChangesEachShownTextOnce) {
  TChangeLog log;
  for (TDBEdit* e : {Name, Age, NameAgain})
    e->SetOnChange(TNotifyEvent(&log, &TChangeLog::Change));
  TabInto(Age);
  log.Names.clear(); // entering showed the edit form
  Table->Next();
  EXPECT_EQ(log.Names, (std::vector<std::string>{"NameAgain", "AgeEdit", "NameEdit"}));
  EXPECT_EQ(Name->GetText(), "P20");
  EXPECT_EQ(Age->GetText(), "22") << "the edit form while focused";
  for (TDBEdit* e : {Name, Age, NameAgain}) {
    EXPECT_FALSE(e->GetModified()) << e->GetName();
    EXPECT_EQ(e->GetSelStart(), 0) << e->GetName();
    EXPECT_EQ(e->GetSelLength(), 0) << e->GetName();
  }
  log.Names.clear();
  Table->Refresh();
  EXPECT_TRUE(log.Names.empty()) << "the same record shows the same texts";
  Table->Prior();
  EXPECT_EQ(log.Names, (std::vector<std::string>{"NameAgain", "AgeEdit", "NameEdit"}));
  EXPECT_EQ(Name->GetText(), "P10");
}

TEST_F(DBEditTest, TwoEditsOnOneFieldStayInStep) {
  TabInto(Name);
  Type("Zed");
  EXPECT_EQ(NameAgain->GetText(), "P10") << "the other edit hears of the text once it is written";
  Key(VK_TAB);
  EXPECT_EQ(NameAgain->GetText(), "Zed");
  TabInto(NameAgain);
  Type("Ann");
  Key(VK_TAB);
  EXPECT_EQ(Name->GetText(), "Ann");
  EXPECT_EQ(FieldText("Name"), "Ann");
  Table->Cancel();
  EXPECT_EQ(Name->GetText(), "P10");
  EXPECT_EQ(NameAgain->GetText(), "P10");
}

TEST_F(DBEditTest, FollowsTheFieldsMaskAndGoesBlankWithoutAField) {
  TField* name = Table->FieldByName("Name");
  name->SetEditMask(">L00;0;_");
  EXPECT_EQ(Name->GetEditMask(), ">L00;0;_");
  EXPECT_EQ(Name->GetEditText(), "P10");
  // Through the mask: the letter goes upper case, and leaving writes it.
  TabInto(Name);
  Name->SetCursor(0);
  Type("q");
  EXPECT_EQ(Name->GetEditText(), "Q10");
  Key(VK_TAB);
  EXPECT_EQ(name->GetText(), "Q10");
  Table->Cancel();

  // A text that fails the mask is not written.
  TErrors errors;
  Application->SetOnException(TExceptionEvent(&errors, &TErrors::Report));
  TabInto(Name);
  Key(VK_END);
  Key(VK_BACK);
  Key(VK_TAB);
  EXPECT_EQ(errors.Messages,
            std::vector<std::string>{"Invalid input value.  Use escape key to abandon changes"});
  EXPECT_TRUE(Name->Focused());
  EXPECT_EQ(name->GetText(), "P10");
  Key(VK_ESCAPE);
  Key(VK_TAB);

  Table->Close();
  for (TDBEdit* e : {Name, Age})
    EXPECT_EQ(e->GetEditText(), "") << e->GetName();
  EXPECT_EQ(Name->GetEditMask(), "");
}

TEST_F(DBEditTest, UnboundItShowsItsNameOnlyAtDesignTime) {
  for (bool designing : {false, true}) {
    SCOPED_TRACE(designing ? "design time" : "run time");
    auto* edit = new TDBEdit(Form);
    edit->SetName("Edit9");
    edit->SetDesigning(designing);
    edit->SetDataSource(Source);
    edit->SetDataField("Name");
    EXPECT_EQ(edit->GetText(), "P10");
    edit->SetDataField("");
    EXPECT_EQ(edit->GetText(), designing ? "Edit9" : "");
    delete edit;
  }
}

TEST_F(DBEditTest, IsStoredInFormFilesWithItsLinkAndWithoutItsFieldsText) {
  Name->SetReadOnly(true);
  Table->FieldByName("Name")->SetEditMask(">L00;0;_");
  const std::string form = WriteComponentToText(Form);
  // One edit's object in the form's text.
  auto object = [&](const std::string& Name) {
    const std::size_t from = form.find("object " + Name + ":");
    EXPECT_NE(from, std::string::npos) << Name;
    return form.substr(from, form.find("\n  end\n", from) - from);
  };
  const std::string name = object("NameEdit");
  for (const char* line : {"DataField = 'Name'", "DataSource = Source", "MaxLength = 10",
                           "ReadOnly = True", "TabOrder = 0"})
    EXPECT_NE(name.find(line), std::string::npos) << line << " in\n" << name;
  EXPECT_EQ(name.find("Text ="), std::string::npos) << "the text is the field's";
  EXPECT_EQ(name.find("EditMask"), std::string::npos) << "so is the mask";
  // The masked edit's MaxLength: always written in the 16-bit profile.
  EXPECT_EQ(object("AgeEdit").find("MaxLength = 0") != std::string::npos, Profile::Is16Bit);
  EXPECT_NE(GetClass("TDBEdit"), nullptr);
}

// The columns where the edit's row of text has ink, in form client coordinates.
struct TInk {
  int Left = 1 << 30, Right = -1;
};

TEST_F(DBEditTest, ANumberIsDrawnRightAlignedWhileUnfocused) {
  auto ink = [&](TDBEdit* E) {
    Forms.Pump();
    TInk r;
    const std::uint32_t paper = TFormHarness::Rgb(E->GetColor());
    for (int x = E->GetLeft() + 3; x < E->GetLeft() + E->GetWidth() - 3; ++x)
      for (int y = E->GetTop() + 3; y < E->GetTop() + E->GetHeight() - 3; ++y) {
        const std::uint32_t p = Forms.PixelAt(Form, x, y);
        if (p == paper || p == TFormHarness::Rgb(clHighlight)) continue;
        r.Left = std::min(r.Left, x);
        r.Right = std::max(r.Right, x);
      }
    return r;
  };
  const int right = Age->GetLeft() + Age->GetWidth();
  const TInk unfocused = ink(Age);
  EXPECT_GE(unfocused.Right, right - 8);
  EXPECT_GT(unfocused.Left, Age->GetLeft() + Age->GetWidth() / 2);
  const TInk name = ink(Name);
  EXPECT_LE(name.Left, Name->GetLeft() + 6) << "a string stays left-aligned";

  TabInto(Age);
  Key(VK_END); // the caret, no selection: the text shows in its own colours
  const TInk focused = ink(Age);
  EXPECT_LE(focused.Left, Age->GetLeft() + 6) << "edited as any edit";
  EXPECT_LT(focused.Right, Age->GetLeft() + Age->GetWidth() / 2);
  Name->SetFocus();
  Forms.Pump();
  Forms.Headless->Screenshot(Forms.ShotPath("dbedits.png"));
}

} // namespace
