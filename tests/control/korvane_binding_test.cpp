// TKorvane on its field: the three display modes over every field type, the
// length the field sets, the ways of editing that put the dataset into edit
// state, refused characters, Escape, the default of an inserted record, its
// own mask kept while the field goes and comes back, Required taken from the
// field, and bad input.
#include "KorvaneFixture.h"

#include "DBEdit.h"
#include "Filer.h"

#include <functional>

namespace {

class KorvaneBindingTest : public KorvaneTest {
protected:
  void Focus() {
    K->SetFocus();
    Forms.Pump();
  }
  void Leave() {
    Other->SetFocus();
    Forms.Pump();
  }
};

TEST_F(KorvaneBindingTest, DisplayFormUnfocusedAndEditFormFocused) {
  struct TCase {
    const char* Field;
    const char *Display, *Edit;
    Integer MaxLength;
    TAlignment Alignment;
  };
  const std::string day = Profile::Is16Bit ? "12/28/88" : "12/28/1988";
  const TCase cases[] = {
      {"S", "Row1", "Row1", 20, taLeftJustify},
      {"I", "0100", "100", 0, taRightJustify},
      {"F", "1.50", "1.5", 0, taRightJustify},
      {"C", "$2.25", "2.25", 0, taRightJustify},
      {"Sm", "3", "3", 0, taRightJustify},
      {"W", "4", "4", 0, taRightJustify},
      {"B", "True", "True", 0, taLeftJustify},
      {"N", "1.25", "1.25", 0, taRightJustify},
      {"D", "1988-12-28", day.c_str(), 0, taLeftJustify},
      {"T", "9:30:00", "9:30:00", 0, taLeftJustify},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Field);
    LoadKorvane(c.Field, "    MaxLength = 7\n");
    TField* f = Table->FieldByName(c.Field);
    if (auto* n = dynamic_cast<TNumericField*>(f)) {
      if (c.Field == std::string("I")) n->SetDisplayFormat("0000");
      if (c.Field == std::string("F")) n->SetDisplayFormat("0.00");
    }
    if (auto* d = dynamic_cast<TDateTimeField*>(f); d && c.Field == std::string("D"))
      d->SetDisplayFormat("yyyy-mm-dd");
    EXPECT_EQ(K->GetEditText(), c.Display);
    EXPECT_EQ(K->GetMaxLength(), c.MaxLength);
    Focus();
    EXPECT_EQ(K->GetText(), c.Edit);
    Leave();
    EXPECT_EQ(K->GetEditText(), c.Display);
    EXPECT_EQ(Table->GetState(), dsBrowse) << "entering and leaving is no edit";
    delete Form;
    Form = nullptr;
  }
}

TEST_F(KorvaneBindingTest, AReadOnlyLinkKeepsTheDisplayFormAndTakesNoTyping) {
  LoadKorvane("F", "    ReadOnly = True\n");
  dynamic_cast<TNumericField*>(Table->FieldByName("F"))->SetDisplayFormat("0.00");
  Focus();
  EXPECT_EQ(K->GetText(), "1.50");
  Type("9");
  EXPECT_EQ(K->GetText(), "1.50");
  EXPECT_EQ(Table->GetState(), dsBrowse);
}

TEST_F(KorvaneBindingTest, WithoutAFieldTheTextIsEmptyOrTheNameAtDesignTime) {
  LoadKorvane("S");
  Table->Close();
  EXPECT_EQ(K->GetText(), "");
  K->SetDesigning(true);
  K->SetCtlNames(K->GetCtlNames()); // shows the field again: none
  EXPECT_EQ(K->GetText(), "K");
}

TEST_F(KorvaneBindingTest, NamingAnUnboundControlShowsTheNameOnlyAtDesignTime) {
  LoadKorvane("S");
  for (bool designing : {false, true}) {
    SCOPED_TRACE(designing);
    Form->SetDesigning(designing);
    auto* placed = new TKorvane(Form); // as a designer places one: made, then named
    placed->SetParent(Form);
    placed->SetName("Korvane1");
    EXPECT_EQ(placed->GetText(), designing ? "Korvane1" : "");
    placed->SetName("Korvane2");
    EXPECT_EQ(placed->GetText(), designing ? "Korvane2" : "");
    delete placed;
  }
  Form->SetDesigning(false);
}

TEST_F(KorvaneBindingTest, ARefusedCharacterBeepsAndLeavesTheRecordBrowsing) {
  LoadKorvane("I");
  Focus();
  Forms.Headless->TakeBeeps();
  Key(VK_END);
  Type("x");
  EXPECT_EQ(Forms.Headless->TakeBeeps(), std::vector<UINT>{0});
  EXPECT_EQ(K->GetText(), "100");
  EXPECT_EQ(Table->GetState(), dsBrowse);
  Type("7");
  EXPECT_EQ(K->GetText(), "1007");
  EXPECT_EQ(Table->GetState(), dsEdit);
}

TEST_F(KorvaneBindingTest, EscapeShowsTheFieldAgainSelectedAndKeepsEditing) {
  LoadKorvane("S");
  Focus();
  Key(VK_END);
  Type("xyz");
  ASSERT_EQ(K->GetText(), "Row1xyz");
  Key(VK_ESCAPE);
  EXPECT_EQ(K->GetText(), "Row1");
  EXPECT_EQ(K->GetSelLength(), 4);
  EXPECT_EQ(Table->GetState(), dsEdit);
  EXPECT_TRUE(Form->GetVisible()) << "the key went no further";
}

// Delete, Shift+Insert, Ctrl+X and a paste each ask the link to edit before
// they change the text.
TEST_F(KorvaneBindingTest, EveryWayOfEditingPutsTheRecordIntoEdit) {
  struct TWay {
    const char* Name;
    std::function<void()> Do;
  };
  const TWay ways[] = {
      {"Delete", [this] { Key(VK_DELETE); }},
      {"Shift+Insert", [this] { Key(VK_INSERT, true); }},
      {"Ctrl+X", [this] { Key('X', false, true); }},
      {"Backspace", [this] { Key(VK_BACK); }},
      {"paste", [this] { K->PasteFromClipboard(); }},
  };
  for (const TWay& w : ways) {
    SCOPED_TRACE(w.Name);
    LoadKorvane("S");
    SetClipboardText("Clip");
    Focus();
    K->SelectAll();
    w.Do();
    EXPECT_EQ(Table->GetState(), dsEdit);
    EXPECT_NE(K->GetText(), "Row1");
    delete Form;
    Form = nullptr;
  }
}

// The key that starts editing a masked text acts on the selection the user
// made, though starting to edit shows the field's text again.
TEST_F(KorvaneBindingTest, TheKeyThatStartsEditingClearsTheWholeSelection) {
  const Word keys[] = {VK_DELETE, VK_BACK};
  for (Word key : keys) {
    SCOPED_TRACE(key);
    LoadKorvane("I", "    EditMask = '9999;1;_'\n");
    Focus();
    ASSERT_EQ(K->GetEditText(), "100_");
    Key(VK_HOME);
    Key(VK_END, true);
    Key(key);
    EXPECT_EQ(Table->GetState(), dsEdit);
    EXPECT_EQ(K->GetEditText(), "____");
    EXPECT_EQ(K->GetSelStart(), 0);
    delete Form;
    Form = nullptr;
  }
}

// Two controls on the table: the default goes into the new record at once,
// and both show it.
TEST_F(KorvaneBindingTest, AnInsertedRecordGetsTheDefaultValue) {
  for (const char* value : {"39995", ""}) {
    SCOPED_TRACE(value);
    LoadKorvane("I", std::string("    DefaultValue = '") + value + "'\n");
    auto* twin = new TDBEdit(Form);
    twin->SetParent(Form);
    twin->SetDataSource(Source);
    twin->SetDataField("I");
    Table->Insert();
    EXPECT_EQ(FieldText("I"), value);
    EXPECT_EQ(K->GetText(), value);
    EXPECT_EQ(twin->GetText(), value);
    Table->Cancel();
    Table->Edit(); // an existing record going into edit keeps its value
    EXPECT_EQ(FieldText("I"), "100");
    Table->Cancel();
    delete Form;
    Form = nullptr;
  }
}

// A default the field cannot take raises the field's error; the insert ends
// as a whole, and every control shows the record the table is on.
TEST_F(KorvaneBindingTest, ADefaultTheFieldCannotTakeEndsTheInsert) {
  LoadKorvane("I", "    DefaultValue = 'abc'\n");
  auto* twin = new TDBEdit(Form);
  twin->SetParent(Form);
  twin->SetDataSource(Source);
  twin->SetDataField("S");
  Table->Next();
  try {
    Table->Insert();
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
  }
  EXPECT_EQ(Table->GetState(), dsBrowse);
  EXPECT_EQ(K->GetText(), "200");
  EXPECT_EQ(twin->GetText(), "Row2");
  EXPECT_TRUE(WindowReadOnly(K));
}

// The control's own mask, never the field's, stays through a closed dataset
// and applies again when it opens; the closed control shows empty text.
TEST_F(KorvaneBindingTest, TheOwnMaskSurvivesTheFieldGoingAway) {
  LoadKorvane("I", "    EditMask = '9999;0;_'\n");
  Table->FieldByName("I")->SetEditMask("000000;0;*");
  Table->Close();
  EXPECT_EQ(K->GetEditText(), "");
  EXPECT_EQ(K->GetEditMask(), "9999;0;_");
  EXPECT_EQ(WriteComponentToText(Form).find("EditMask = '9999;0;_'") != std::string::npos, true);
  Table->Open();
  Table->FieldByName("I")->SetEditMask("000000;0;*");
  EXPECT_TRUE(K->GetMasked());
  EXPECT_EQ(K->GetEditText(), "100_");
  K->SetDataSource(nullptr);
  K->SetDataSource(Source);
  EXPECT_EQ(K->GetEditText(), "100_");
}

TEST_F(KorvaneBindingTest, RequiredFollowsTheFieldWhenTheNameIsSetWhileOpen) {
  LoadKorvane("I", "    Required = True\n");
  EXPECT_TRUE(K->GetRequiredRule()) << "a form file's value stands";
  EXPECT_FALSE(K->GetRequired());
  K->SetDataField("S"); // a required column
  EXPECT_TRUE(K->GetRequiredRule());
  EXPECT_TRUE(K->GetRequired());
  K->SetDataField("I");
  EXPECT_FALSE(K->GetRequiredRule());
  // An unknown name raises and leaves the flag; the control shows nothing.
  K->SetRequired(true);
  EXPECT_THROW(K->SetDataField("Nope"), EDatabaseError);
  EXPECT_TRUE(K->GetRequiredRule());
  EXPECT_EQ(K->GetField(), nullptr);
  EXPECT_EQ(K->GetText(), "");
  K->SetDataField("");
  EXPECT_TRUE(K->GetRequiredRule());
}

// Text beyond ASCII goes in and out whole; the field's length counts
// characters.
TEST_F(KorvaneBindingTest, TextBeyondAsciiIsStoredWhole) {
  LoadKorvane("S");
  Focus();
  K->SelectAll();
  Type("Ærøskøbing €5 ½");
  Leave();
  EXPECT_EQ(FieldText("S"), "Ærøskøbing €5 ½");
  Table->Post();
  Table->Refresh();
  EXPECT_EQ(K->GetText(), "Ærøskøbing €5 ½");
}

} // namespace
