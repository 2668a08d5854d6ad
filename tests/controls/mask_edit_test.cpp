// The masked edit on a form: typing through the mask under both date
// separators, refused characters, validation with the caret at the fault,
// EditCanModify, Reset on Escape, the clipboard through the mask and the exit check.
#include "FormFixture.h"
#include "KeptSettings.h"

#include "Mask.h"
#include "Utf8.h"

namespace {

// Drives a masked edit by keys, clipboard and code, and checks its text, caret, beeps and errors.
// The subclass answers EditCanModify from a flag and counts the questions, so that a test can
// refuse changes and see how often the edit asked. The fixture gives it a date mask and the focus;
// a second edit starts without a mask and serves as the place to move the focus to, as the plain
// edit and as the one for CharCase.
class TGuardedMaskEdit : public TMaskEdit {
public:
  using TMaskEdit::TMaskEdit;
  bool CanModify = true;
  int Asked = 0;

protected:
  bool EditCanModify() override {
    ++Asked;
    return CanModify;
  }
};

class MaskEditTest : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    Form = NewForm("Form1");
    Edit = Add<TGuardedMaskEdit>(Form, "Date", Bounds(10, 10, 100, 21));
    Other = Add<TMaskEdit>(Form, "Other", Bounds(10, 50, 100, 21));
    // The 9 positions may stay blank but the two 0 positions must be filled, so a text without its
    // year is at fault. The 1 keeps the separators in GetText, and _ is what a blank position
    // shows.
    Edit->SetEditMask("!99/99/00;1;_");
    Edit->SetText("");
    Other->SetText("");
    Form->Show();
    Pump();
    Edit->SetFocus();
    Pump();
  }

  TKeptSettings Saved;
  TForm* Form = nullptr;
  TGuardedMaskEdit* Edit = nullptr;
  TMaskEdit* Other = nullptr;
};

TEST_F(MaskEditTest, TypingFillsPositionsUnderEitherDateSeparator) {
  for (Char sep : {U'/', U'.'}) {
    FormatSettings().DateSeparator = sep;
    // The separator is chosen first and the mask then taken off and set anew, so that its / stands
    // for the new separator: with a dot the blank text is "__.__.__".
    Edit->SetEditMask("");
    Edit->SetEditMask("!99/99/00;1;_");
    Edit->SetText("");
    const std::string s = Utf8::Encode(sep);
    EXPECT_EQ(Edit->GetEditText(), "__" + s + "__" + s + "__");
    Edit->SetCursor(0);
    // Only the digits are typed: the caret passes the separators at 2 and 5 by itself, so the six
    // digits land at 0, 1, 3, 4, 6 and 7.
    Type("311299");
    EXPECT_EQ(Edit->GetEditText(), "31" + s + "12" + s + "99");
    EXPECT_EQ(Edit->GetText(), "31" + s + "12" + s + "99");
    EXPECT_TRUE(Edit->GetModified());
    EXPECT_TRUE(Headless->TakeBeeps().empty());
  }
}

TEST_F(MaskEditTest, ACharacterThatDoesNotFitBeepsAndIsRefused) {
  Type("3a");
  EXPECT_EQ(Edit->GetEditText(), "3_/__/__");
  // One beep for the refused letter and none for the 3 before it.
  EXPECT_EQ(Headless->TakeBeeps(), std::vector<UINT>{0});
}

TEST_F(MaskEditTest, BackspaceAndDeleteBlankPositions) {
  Type("311299");
  Key(VK_BACK);
  // Blanking does not close up the text: Backspace at the end clears position 7 and Delete after
  // Home clears position 0, while the rest stays in place.
  EXPECT_EQ(Edit->GetEditText(), "31/12/9_");
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(Edit->GetEditText(), "_1/12/9_");
}

TEST_F(MaskEditTest, ValidateEditRaisesWithTheCaretAtTheFault) {
  Type("3112");
  try {
    Edit->ValidateEdit();
    FAIL() << "no error";
  } catch (const EDBEditError& e) {
    EXPECT_STREQ(e.what(), "Invalid input value.  Use escape key to abandon changes");
  }
  // The digits 3112 fill positions 0, 1, 3 and 4; position 6, just past the second separator, is
  // the first required one left blank. With the caret there, typing 99 mends the text without
  // moving it.
  EXPECT_EQ(Edit->GetSelStart(), 6);
  Type("99");
  EXPECT_NO_THROW(Edit->ValidateEdit());
}

TEST_F(MaskEditTest, EditCanModifyFalseRefusesEveryMaskedChange) {
  Type("31");
  Edit->CanModify = false;
  // Typing 31 has already asked, so the count starts again here.
  Edit->Asked = 0;
  Type("1");
  Key(VK_BACK);
  Key(VK_DELETE);
  Edit->SelectAll();
  SetClipboardText("010101");
  // The refused paste leaves the selection as it was, so the cut that follows copies the whole
  // text over the 010101 on the clipboard.
  Headless->PressKey('V', false, true);
  Headless->PressKey('X', false, true);
  Pump();
  EXPECT_EQ(Edit->GetEditText(), "31/__/__");
  // One question each for the typed 1, Backspace, Delete, the paste and the cut; selecting asks
  // nothing.
  EXPECT_EQ(Edit->Asked, 5);
  EXPECT_EQ(GetClipboardText(), "31/__/__") << "cut still copies";
}

TEST_F(MaskEditTest, EscapeResetsToTheTextFromBeforeEditing) {
  // The text is set while the focus is elsewhere, so that editing begins with 01/02/03 when the
  // focus returns, and that is what Escape brings back.
  Other->SetFocus();
  Edit->SetText("01/02/03");
  Edit->SetFocus();
  Pump();
  Edit->SetCursor(0);
  Type("12");
  ASSERT_EQ(Edit->GetEditText(), "12/02/03");
  Key(VK_ESCAPE);
  EXPECT_EQ(Edit->GetEditText(), "01/02/03");
  EXPECT_FALSE(Edit->GetModified());
}

TEST_F(MaskEditTest, ClipboardGoesThroughTheMask) {
  Type("311299");
  Edit->SelectAll();
  Headless->PressKey('X', false, true);
  Pump();
  EXPECT_EQ(GetClipboardText(), "31/12/99");
  EXPECT_EQ(Edit->GetEditText(), "__/__/__");
  SetClipboardText("010203");
  Edit->SetCursor(0);
  Headless->PressKey(VK_INSERT, true);
  Pump();
  EXPECT_EQ(Edit->GetEditText(), "01/02/03");
  // The 0 equals the character already at position 0, so the text reads the same whether or not it
  // is taken; the x causes the beep. As beeps are collected only at the end, the single one also
  // shows that the cut and the first paste made none.
  SetClipboardText("0x");
  Edit->SetCursor(0);
  Headless->PressKey('V', false, true);
  Pump();
  EXPECT_EQ(Edit->GetEditText(), "01/02/03");
  EXPECT_EQ(Headless->TakeBeeps(), std::vector<UINT>{0});
}

TEST_F(MaskEditTest, LeavingAModifiedTextAtFaultRaisesAndKeepsTheFocus) {
  TErrors errors;
  // The error is raised while the Tab key is handled, not in a call the test makes, so it is
  // caught through the application's handler.
  Application->SetOnException(TExceptionEvent(&errors, &TErrors::Report));
  Type("3112");
  Key(VK_TAB);
  EXPECT_EQ(errors.Messages,
            std::vector<std::string>{"Invalid input value.  Use escape key to abandon changes"});
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(Edit->GetSelStart(), 6);
  Type("99");
  Key(VK_TAB);
  EXPECT_TRUE(Other->Focused());
  // Still the one message from the first Tab: the completed date let the focus go without another
  // error.
  EXPECT_EQ(errors.Messages.size(), 1u);
}

TEST_F(MaskEditTest, WithoutAMaskItIsAPlainEdit) {
  Other->SetFocus();
  Pump();
  Type("Łukasz");
  // A masked edit would go back to its earlier text here; without a mask the typed text stays.
  Key(VK_ESCAPE);
  EXPECT_EQ(Other->GetText(), "Łukasz");
  EXPECT_FALSE(Other->GetMasked());
}

// CharCase changes what fills the positions, never a literal of the mask, so
// that a text set by code, read from a form file or pasted matches its literals.
TEST_F(MaskEditTest, CharCaseLeavesTheLiteralsAsTheMaskHasThem) {
  Other->SetEditMask("j-cc;1;_");
  Other->SetText("j-ab");
  Other->SetCharCase(ecUpperCase);
  EXPECT_EQ(Other->GetText(), "j-AB");
  Other->SetText("j-cd");
  EXPECT_EQ(Other->GetText(), "j-CD");
  SetClipboardText("j-ef");
  Other->SelectAll();
  Other->PasteFromClipboard();
  EXPECT_EQ(Other->GetText(), "j-EF");
  Other->SetEditMask("J-cc;1;_");
  Other->SelectAll();
  Other->SetSelText("j-gh"); // a literal that CharCase would make passes too
  EXPECT_EQ(Other->GetText(), "J-GH");
}

// A literal of the old mask that the new one (or none) takes as text is text:
// it takes the edit's case, so that the text reads back the same.
TEST_F(MaskEditTest, ANewMaskCasesWhatTheOldOnesLiteralsLeave) {
  // Under cccc the old j and - fill positions, and with no mask they are plain text; either way
  // the j is no longer a literal and becomes J.
  for (const char* mask : {"cccc;1;_", ""}) {
    SCOPED_TRACE(mask);
    // The pass before left upper case on; it must be off again so that j-ab is first stored as
    // written.
    Other->SetCharCase(ecNormal);
    Other->SetEditMask("j-cc;1;_");
    Other->SetText("j-ab");
    Other->SetCharCase(ecUpperCase);
    Other->SetEditMask(mask);
    EXPECT_EQ(Other->GetText(), "J-AB");
  }
}

TEST_F(MaskEditTest, MaxLengthIsStoredAsTheProfileSays) {
  const TPropInfo* p = TMaskEdit::StaticClass().FindProp("MaxLength");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Default.has_value(), Profile::MaskMaxLengthHasDefault);
  std::vector<std::string> names;
  for (const TPropInfo& q : TMaskEdit::StaticClass().Props)
    names.push_back(q.Name);
  // Gives the index of a property in the class's list, or the list's size when the name is absent.
  // The checks below pin the order: EditMask directly after Enabled, and Font directly after
  // EditMask.
  auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_EQ(at("EditMask"), at("Enabled") + 1);
  EXPECT_EQ(at("Font"), at("EditMask") + 1);
  EXPECT_NE(GetClass("TMaskEdit"), nullptr);
}

} // namespace
