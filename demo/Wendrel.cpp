#include "Wendrel.h"

#include "Dialogs.h"
#include "Sidestep.h"
#include "SysUtils.h"

#include <cctype>

TForm1* Form1 = nullptr;

namespace {

// clang-format off
constexpr const char* Introduction =
    "On the Left Normal DBEdit's on the Right Korvane's\r\n"
    "In this memo field the behaviour of the edit field is predicted so you can see what is "
    "enhanced in the Validated version\r\n"
    "Sometimes messages are shown with help of the MsgPanel component";

constexpr const char* EmpNoExplanation =
    "When leaving this required field this an error isgenerated but the focus is lost";
constexpr const char* LastNameExplanation =
    "This is field is also required, \r\n"
    "If one tries to push the Button with an empty field the validation is triggered\r\n"
    "Otherwise another form is shown";
constexpr const char* PhoneExtExplanation =
    "This is field is not required, but has a range check \r\n"
    "When trying to insert a value > 999 a Dialog is Shown in which case one get's the choise "
    "to accept it or not.\r\n"
    "This combination makes the application loose the focus";
constexpr const char* SalaryExplanation =
    "This field has no special purpose. It is here to show the difference with his friend on "
    "the right side";
constexpr const char* HireDateExplanation =
    "This field is a date field but when editing there is no sign of an EditMask. His friend "
    "on the right side has";

constexpr const char* ValidatedEmpNoExplanation =
    "When leaving this required field this an error isgenerated but the focus is back where it "
    "belongs";
constexpr const char* ValidatedFirstNameExplanation =
    "This is field is also required, the  required property in the Korvane is set to True and "
    "when trying to leave the field the focus is automaticly set back to it. ";
constexpr const char* ValidatedLastNameExplanation =
    "This is field is also required, \r\n"
    "If one pushes the button with an empty field the validation is not triggered but another "
    "form is shown\r\n"
    "Trying to move to another field triggers the validation";
constexpr const char* ValidatedPhoneExtExplanation =
    "This is field is not required, but has a range check \r\n"
    "When trying to insert a value > 999 a Dialog is Shown in which case one get's the choise "
    "to accept it or not.\r\n"
    "In this case the focus handling is correct";
constexpr const char* ValidatedSalaryExplanation =
    "This field has no special validation.\r\n"
    "But when adding a record the field is filled with a default value";
constexpr const char* ValidatedHireDateExplanation =
    "This field is a date field and when adding a record an EditMask is shown in the field";

constexpr const char* LockedEmpNoMessage = "Required field press <ESC> or push Unlock button to continue";
constexpr const char* ValidatedEmpNoMessage = "Required field press <ESC> or Push UnLock button to continue";
constexpr const char* FirstNameMessage = "Required field!";
constexpr const char* LastNameMessage = "Required field";
constexpr const char* DateMessage = "Not a valid date";
constexpr const char* RangeQuestion = "This value is Higher then expected! Accept anyway?";
// clang-format on

// Severities of the panel's messages: its colour pairs 1 (yellow) and 2 (red).
constexpr Integer Warning = 1;
constexpr Integer Error = 2;

// A phone extension above this is questioned.
constexpr LongInt RangeLimit = 999;

enum class TRangeAnswer { InRange, Accepted, Refused };

// The validated hire date's stored mask, "!99/99/00;1;_", holds a date with
// a two-digit year at the end. Under settings whose short dates are shaped
// otherwise (a four-digit year, the year first) it would cut the shown date
// short, and an edit would store what was left of it: a wrong year. So the
// mask takes the shape of the short date format: two optional digits for the
// day and for the month, two or four required digits for the year, the date
// separator between them. For two-digit years at the end that is the stored
// mask itself.
std::string DateEditMask(std::string_view ShortDateFormat) {
  std::string mask = "!";
  for (std::size_t i = 0; i < ShortDateFormat.size();) {
    const char c = char(std::tolower(static_cast<unsigned char>(ShortDateFormat[i])));
    std::size_t end = i + 1;
    const bool part = c == 'd' || c == 'm' || c == 'y';
    while (end < ShortDateFormat.size() &&
           (part ? std::tolower(static_cast<unsigned char>(ShortDateFormat[end])) == c
                 : !std::isalpha(static_cast<unsigned char>(ShortDateFormat[end]))))
      ++end;
    if (c == 'y')
      mask += end - i > 2 ? "0000" : "00";
    else if (part)
      mask += "99";
    else
      mask += '/';
    i = end;
  }
  return mask + ";1;_";
}

// The range check of both PhoneExt edits. A text that is no whole number
// raises the conversion error, which goes on to the default error report.
TRangeAnswer CheckRange(const std::string& Text) {
  if (StrToInt(Text) <= RangeLimit) return TRangeAnswer::InRange;
  return MessageDlg(RangeQuestion, mtInformation, {mbYes, mbNo}, 0) == mrYes
             ? TRangeAnswer::Accepted
             : TRangeAnswer::Refused;
}

} // namespace

const TClassInfo& TForm1::StaticClass() {
  using C = TForm1;
  static const TClassInfo Info = TClassBuilder<C>("TForm1")
                                     .Field("Table1", &C::Table1)
                                     .Field("DataSource1", &C::DataSource1)
                                     .Field("MsgPanel1", &C::MsgPanel1)
                                     .Field("GroupBox1", &C::GroupBox1)
                                     .Field("GroupBox2", &C::GroupBox2)
                                     .Field("DBEdit1", &C::DBEdit1)
                                     .Field("DBEdit2", &C::DBEdit2)
                                     .Field("DBEdit3", &C::DBEdit3)
                                     .Field("DBEdit4", &C::DBEdit4)
                                     .Field("DBEdit5", &C::DBEdit5)
                                     .Field("DBEdit6", &C::DBEdit6)
                                     .Field("Korvane1", &C::Korvane1)
                                     .Field("Korvane2", &C::Korvane2)
                                     .Field("Korvane3", &C::Korvane3)
                                     .Field("Korvane4", &C::Korvane4)
                                     .Field("Korvane5", &C::Korvane5)
                                     .Field("Korvane6", &C::Korvane6)
                                     .Field("DBNavigator1", &C::DBNavigator1)
                                     .Field("DBNavigator2", &C::DBNavigator2)
                                     .Field("Table2", &C::Table2)
                                     .Field("DataSource2", &C::DataSource2)
                                     .Field("Memo2", &C::Memo2)
                                     .Field("Button1", &C::Button1)
                                     .Field("Button2", &C::Button2)
                                     .Field("Label1", &C::Label1)
                                     .Field("Label2", &C::Label2)
                                     .Field("Label3", &C::Label3)
                                     .Field("Label4", &C::Label4)
                                     .Field("Label5", &C::Label5)
                                     .Field("Label6", &C::Label6)
                                     .Field("Label7", &C::Label7)
                                     .Field("Label8", &C::Label8)
                                     .Field("Label9", &C::Label9)
                                     .Field("Label10", &C::Label10)
                                     .Field("Label11", &C::Label11)
                                     .Field("Label12", &C::Label12)
                                     .Field("Button3", &C::Button3)
                                     .Field("Button4", &C::Button4)
                                     .Field("Button5", &C::Button5)
                                     .Field("Button6", &C::Button6)
                                     .Method("FormCreate", &C::FormCreate)
                                     .Method("DBEdit1Enter", &C::DBEdit1Enter)
                                     .Method("DBEdit2Enter", &C::DBEdit2Enter)
                                     .Method("DBEdit3Enter", &C::DBEdit3Enter)
                                     .Method("DBEdit4Enter", &C::DBEdit4Enter)
                                     .Method("DBEdit5Enter", &C::DBEdit5Enter)
                                     .Method("DBEdit6Enter", &C::DBEdit6Enter)
                                     .Method("Korvane1Enter", &C::Korvane1Enter)
                                     .Method("Korvane2Enter", &C::Korvane2Enter)
                                     .Method("Korvane3Enter", &C::Korvane3Enter)
                                     .Method("Korvane4Enter", &C::Korvane4Enter)
                                     .Method("Korvane5Enter", &C::Korvane5Enter)
                                     .Method("Korvane6Enter", &C::Korvane6Enter)
                                     .Method("GroupBox1Exit", &C::GroupBox1Exit)
                                     .Method("GroupBox2Exit", &C::GroupBox2Exit)
                                     .Method("DBEdit1Exit", &C::DBEdit1Exit)
                                     .Method("DBEdit2Exit", &C::DBEdit2Exit)
                                     .Method("DBEdit3Exit", &C::DBEdit3Exit)
                                     .Method("DBEdit4Exit", &C::DBEdit4Exit)
                                     .Method("Korvane1Validate", &C::Korvane1Validate)
                                     .Method("Korvane3Validate", &C::Korvane3Validate)
                                     .Method("Korvane4Validate", &C::Korvane4Validate)
                                     .Method("Korvane6Validate", &C::Korvane6Validate)
                                     .Method("Button1Click", &C::Button1Click)
                                     .Method("Button2Click", &C::Button2Click)
                                     .Method("Button3Click", &C::Button3Click)
                                     .Method("Button4Click", &C::Button4Click)
                                     .Method("Button5Click", &C::Button5Click)
                                     .Method("Button6Click", &C::Button6Click)
                                     .Method("DBNavigator1Click", &C::DBNavigator1Click)
                                     .Method("DBNavigator2Click", &C::DBNavigator2Click)
                                     .Build();
  return Info;
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  LoadFromResource();
  Korvane6->SetEditMask(DateEditMask(FormatSettings().ShortDateFormat));
  // The tables are open: the current record's date again, through that mask.
  if (TField* hired = Korvane6->GetField()) Korvane6->SetEditText(hired->GetDisplayText());
}

// The memo holds one explanation at a time, added in one piece.
void TForm1::Explain(const char* Text) {
  Memo2->Clear();
  Memo2->GetLines()->Add(Text);
}

void TForm1::FormCreate(TObject*) {
  Explain(Introduction);
}

void TForm1::DBEdit1Enter(TObject*) {
  Button1->SetEnabled(false);
  Explain(EmpNoExplanation);
}

void TForm1::DBEdit2Enter(TObject*) {
  Button1->SetEnabled(false);
  Explain(EmpNoExplanation);
}

void TForm1::DBEdit3Enter(TObject*) {
  Button1->SetEnabled(true);
  Explain(LastNameExplanation);
}

void TForm1::DBEdit4Enter(TObject*) {
  Button1->SetEnabled(false);
  Explain(PhoneExtExplanation);
}

void TForm1::DBEdit5Enter(TObject*) {
  Button1->SetEnabled(false);
  Explain(SalaryExplanation);
}

void TForm1::DBEdit6Enter(TObject*) {
  Button1->SetEnabled(false);
  Explain(HireDateExplanation);
}

void TForm1::Korvane1Enter(TObject*) {
  Button2->SetEnabled(false);
  Explain(ValidatedEmpNoExplanation);
}

void TForm1::Korvane2Enter(TObject*) {
  Button2->SetEnabled(false);
  Explain(ValidatedFirstNameExplanation);
}

void TForm1::Korvane3Enter(TObject*) {
  Button2->SetEnabled(true);
  Explain(ValidatedLastNameExplanation);
}

void TForm1::Korvane4Enter(TObject*) {
  Button2->SetEnabled(false);
  Explain(ValidatedPhoneExtExplanation);
}

void TForm1::Korvane5Enter(TObject*) {
  Button2->SetEnabled(false);
  Explain(ValidatedSalaryExplanation);
}

void TForm1::Korvane6Enter(TObject*) {
  Button2->SetEnabled(false);
  Explain(ValidatedHireDateExplanation);
}

void TForm1::GroupBox1Exit(TObject*) {
  Button1->SetEnabled(false);
}

void TForm1::GroupBox2Exit(TObject*) {
  Button2->SetEnabled(false);
}

// The focus has already gone where the user sent it: the lock holds the user
// there until the panel is unlocked.
void TForm1::DBEdit1Exit(TObject*) {
  if (DBEdit1->GetText().empty()) MsgPanel1->ShowMsg(LockedEmpNoMessage, Error, true);
}

void TForm1::DBEdit2Exit(TObject*) {
  if (DBEdit2->GetText().empty()) MsgPanel1->ShowMsg(FirstNameMessage, Error, false);
}

// The ordinary edit cannot refuse the exit, so the handler pulls the focus back by hand.
void TForm1::DBEdit3Exit(TObject*) {
  if (DBEdit3->GetText().empty()) {
    MsgPanel1->ShowMsg(LastNameMessage, Error, false);
    DBEdit3->SetFocus();
  }
}

void TForm1::DBEdit4Exit(TObject*) {
  if (CheckRange(DBEdit4->GetText()) == TRangeAnswer::Accepted) DBEdit5->SetFocus();
}

// The locking message returns once the user has unlocked; then the exit is refused.
void TForm1::Korvane1Validate(TKorvane*) {
  if (Korvane1->GetText().empty()) {
    MsgPanel1->ShowMsg(ValidatedEmpNoMessage, Error, true);
    Korvane1->SetValid(false);
  }
}

void TForm1::Korvane3Validate(TKorvane*) {
  Korvane3->SetValid(true);
  if (Korvane3->GetText().empty()) {
    MsgPanel1->ShowMsg(LastNameMessage, Error, false);
    Korvane3->SetValid(false);
  }
}

void TForm1::Korvane4Validate(TKorvane*) {
  Korvane4->SetValid(true);
  TRangeAnswer answer = CheckRange(Korvane4->GetText());
  if (answer != TRangeAnswer::InRange) Korvane4->SetValid(answer == TRangeAnswer::Accepted);
}

// Only whether the text reads as a date under the user's settings counts.
void TForm1::Korvane6Validate(TKorvane*) {
  Korvane6->SetValid(true);
  try {
    StrToDate(Korvane6->GetText());
  } catch (const std::exception&) {
    MsgPanel1->ShowMsg(DateMessage, Warning, false);
    Korvane6->SetValid(false);
  }
}

// The sidestep form is not modal: everything the user does in either form is
// handled inside this wait, which blocks between messages. A request to end
// the program waits for the form to be hidden too; only input that has ended
// for good (no display, the end of a script) ends the wait with the form
// still shown, and then the focus is left alone.
void TForm1::Sidestep(TWinControl* LastName) {
  Form2->SetVisible(true);
  while (Form2->GetVisible())
    if (!Application->HandleMessage()) return;
  LastName->SetFocus();
}

void TForm1::Button1Click(TObject*) {
  Sidestep(DBEdit3);
}

void TForm1::Button2Click(TObject*) {
  Sidestep(Korvane3);
}

// Taking the focus first makes the edit being left go through its exit, which
// writes its text into the record. An edit that refuses the exit keeps the
// focus, and then its text is not the record's: nothing is posted.
void TForm1::Post(TButton* Ok, TDBNavigator* Navigator) {
  Ok->SetFocus();
  if (Ok->Focused()) Navigator->BtnClick(nbPost);
}

void TForm1::Button3Click(TObject*) {
  Post(Button3, DBNavigator1);
}

void TForm1::Button4Click(TObject*) {
  Button4->SetFocus();
  DBNavigator1->BtnClick(nbCancel);
}

void TForm1::Button5Click(TObject*) {
  Post(Button5, DBNavigator2);
}

void TForm1::Button6Click(TObject*) {
  Button6->SetFocus();
  DBNavigator2->BtnClick(nbCancel);
}

void TForm1::DBNavigator1Click(TObject*, TNavigateBtn Button) {
  if (Button == nbInsert || Button == nbEdit) DBEdit1->SetFocus();
}

void TForm1::DBNavigator2Click(TObject*, TNavigateBtn Button) {
  if (Button == nbInsert || Button == nbEdit) Korvane1->SetFocus();
}
