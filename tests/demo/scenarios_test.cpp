// Tolvern's behaviours, each a short script: what the last dump shows (the
// focus, the open message boxes, the panel, the memo, further values), every
// beep of the run with its kind, the error reports, and what the database
// holds once the program has ended.
#include "DemoRun.h"
#include "PgSchema.h"

#include <gtest/gtest.h>

#include <algorithm>

using nlohmann::json;

namespace {

// clang-format off
const std::string Introduction =
    "On the Left Normal DBEdit's on the Right Korvane's\r\n"
    "In this memo field the behaviour of the edit field is predicted so you can see what is "
    "enhanced in the Validated version\r\n"
    "Sometimes messages are shown with help of the MsgPanel component";
// The memo texts are compared whole, so their spelling, doubled blanks and inner line breaks are
// part of what is expected. This one is expected beside DBEdit2 as well as DBEdit1, and it stays
// while the focus is in KeyEdit during a lock.
const std::string EmpNoText =
    "When leaving this required field this an error isgenerated but the focus is lost";
// Expected beside DBEdit3. The button it speaks of is Button1: with the field empty, a click on it
// ends with the focus back in DBEdit3 and Form2 not shown.
const std::string LastNameText =
    "This is field is also required, \r\n"
    "If one tries to push the Button with an empty field the validation is triggered\r\n"
    "Otherwise another form is shown";
// Expected beside DBEdit4, and also while a message box raised by leaving that edit is open, since
// the focus has not reached another edit that would change the memo.
const std::string PhoneExtText =
    "This is field is not required, but has a range check \r\n"
    "When trying to insert a value > 999 a Dialog is Shown in which case one get's the choise "
    "to accept it or not.\r\n"
    "This combination makes the application loose the focus";
// Expected beside DBEdit5, for instance after Yes to the range question has sent the focus there
// instead of to the edit that was clicked.
const std::string SalaryText =
    "This field has no special purpose. It is here to show the difference with his friend on "
    "the right side";
// Expected beside DBEdit6. The range scenarios click that edit to leave DBEdit4, so this text
// shows that the focus really arrived.
const std::string HireDateText =
    "This field is a date field but when editing there is no sign of an EditMask. His friend "
    "on the right side has";
// Expected beside Korvane1, which gets the focus by a click, by Insert or by Edit on the right
// navigator. It differs from the left text only in its ending, so a mix-up of the two groups fails
// the comparison.
const std::string ValidatedEmpNoText =
    "When leaving this required field this an error isgenerated but the focus is back where it "
    "belongs";
// Expected beside Korvane2. The two blanks before "required" and the blank at the end count in the
// comparison.
const std::string ValidatedFirstNameText =
    "This is field is also required, the  required property in the Korvane is set to True and "
    "when trying to leave the field the focus is automaticly set back to it. ";
// Expected beside Korvane3, where the button behaves the other way round from the left group:
// Button2 opens Form2 although the field is empty, while Tab is refused with a message. The text
// also stays in the memo while Form2 has the focus.
const std::string ValidatedLastNameText =
    "This is field is also required, \r\n"
    "If one pushes the button with an empty field the validation is not triggered but another "
    "form is shown\r\n"
    "Trying to move to another field triggers the validation";
// Expected beside Korvane4. Here No keeps the focus in the edit with an Invalid beep, and Yes lets
// it go on to where the user sent it.
const std::string ValidatedPhoneExtText =
    "This is field is not required, but has a range check \r\n"
    "When trying to insert a value > 999 a Dialog is Shown in which case one get's the choise "
    "to accept it or not.\r\n"
    "In this case the focus handling is correct";
// Expected beside Korvane5. An insert on the right shows 39995 in that edit, while an insert on
// the left leaves DBEdit5 empty. Moving on to Button5 does not change the memo, so this text is
// also expected after Ok.
const std::string ValidatedSalaryText =
    "This field has no special validation.\r\n"
    "But when adding a record the field is filled with a default value";
// Expected beside Korvane6. Emptying that edit and pressing Tab keeps the focus there with "Not a
// valid date" on the panel, in clYellow and not clRed.
const std::string ValidatedHireDateText =
    "This field is a date field and when adding a record an EditMask is shown in the field";

// The caption outlives the lock: after Escape or the lock button, lockButton is false but this
// text is still on the panel.
const std::string LockedEmpNo = "Required field press <ESC> or push Unlock button to continue";
// Differs from the left group's text only in the capitals of "Push UnLock", which is enough for
// the comparison to tell which group raised the lock.
const std::string ValidatedLockedEmpNo = "Required field press <ESC> or Push UnLock button to continue";
// Asked above 999: 999 passes, 1000 is questioned, and -5 passes too, as the check has no lower
// bound in the left group.
const std::string RangeQuestion = "This value is Higher then expected! Accept anyway?";
// The quotes enclose the refused text, here an empty one; a lone minus sign gives '-' in the same
// place. Emptying either PhoneExt edit and leaving it leads here, although the field is not a
// required one.
const std::string NotAnInteger = "'' is not a valid integer value.";
// Comes from Ok on a table that is only browsing. Cancel in the same state raises nothing.
const std::string NotEditing = "Dataset not in edit or insert mode.";
// clang-format on

// Beeps: MessageBeep's arguments.
constexpr int Default = 0, Invalid = 1, Shown = 48;

// The first record of the table, as both groups show it at start.
const std::string First = "first";
// A value of the sample data: "@1.FirstName" is the first record's first
// name, "@2.FirstName" the second's.
std::string Sample(int Record, const std::string& Column) {
  // Record counts from 1, so Sample(2, "FirstName") gives "@2.FirstName". The table of scenarios
  // is built before a database exists, so it can hold only such a reference; the test puts the
  // real value in its place later.
  return "@" + std::to_string(Record) + "." + Column;
}

// Script steps that put the focus in an edit of the left group (Tab from the
// memo, where the focus starts, selects the whole text), and that empty an
// edit (the first key only starts editing when the edit shows a mask).
std::vector<std::string> TabTo(int Edit) {
  // TabTo(3) is three Tabs and ends in DBEdit3, as the memo comes just before DBEdit1. Edit must
  // not be negative, because the conversion to size_t would make it a huge count.
  return std::vector<std::string>(std::size_t(Edit), "key Tab");
}
// Home and Shift+End come after the first Delete because that key may replace the shown text by
// its mask. They select whatever the edit holds by then, and the last Delete clears it, with or
// without a mask.
std::vector<std::string> Empty(const std::string& Edit) {
  return {"click " + Edit, "key Delete", "key Home", "key Shift+End", "key Delete"};
}
// Joins steps in the order they are to run. A plain braced list cannot stand beside an operator,
// which is why the scenarios spell out std::vector<std::string> on the right-hand side.
std::vector<std::string> operator+(std::vector<std::string> A, const std::vector<std::string>& B) {
  // A is a copy of the caller's list, so appending to it changes nothing outside.
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

// One case: the steps and the state they must lead to. Fields left out of a row are still checked
// against their defaults, so an unexpected beep, message box, error or panel text fails a row that
// does not mention it. The rows name their fields, and C++ wants those names in the order of
// declaration, so moving a member here means reordering the rows.
struct TScenario {
  // Goes into the test's name and the run's folder name, so it must be unique in the table and
  // made of letters and digits.
  const char* Name;
  // Must not contain a dump itself, since the test insists on exactly one in the output.
  std::vector<std::string> Script; // a dump is added at its end
  // The owner comes first, as in "Form1.DBEdit2" or "Form2.Memo1". While a message box is open the
  // focus is one of its buttons, such as "MessageDlg.OK".
  std::string Focus;               // Screen.ActiveControl
  // Texts of the boxes still open at the dump. A box that the script has answered is gone from
  // this list, so a row that clicks Yes, No or OK expects it empty.
  std::vector<std::string> Dialogs = {};
  // The beeps of the whole run in their order. {Shown, Invalid} means that the panel's message
  // came first and the refusal of the exit after it.
  std::vector<int> Beeps = {};
  std::string Panel = "";
  // The scripts do not wait, so a message still has its first colour at the dump; the fading over
  // time is tested elsewhere.
  std::string PanelColor = "clBtnFace";
  // Without the line break that ends the memo's last line; the test appends it before comparing.
  std::string Memo = "";
  // Unlike Dialogs this keeps reports already dismissed: after "click OK" the box is gone but its
  // text is still expected here.
  std::vector<std::string> Errors = {};
  // What the table holds afterwards where it differs from the sample: EmpNo
  // (First for the first record) -> column -> value.
  std::map<std::string, TEmployeeRow> Stored = {};
  // Further values of the last dump: control (or dataset, or form) and key.
  std::vector<std::tuple<std::string, std::string, json>> State = {};
};

// clang-format off
const TScenario Scenarios[] = {
  {.Name = "Start",
   .Script = {},
   .Focus = "Form1.Memo2", .Memo = Introduction,
   .State = {{"Button1", "enabled", true}, {"Button2", "enabled", false},
             {"Form2", "visible", false}, {"Table1", "stateName", "dsBrowse"},
             {"Table2", "stateName", "dsBrowse"}, {"MsgPanel1", "lockButton", false}}},

  // The ordinary edits check once the focus has left them.
  {.Name = "LeftEmpNoEmptyLocks",
   .Script = TabTo(1) + std::vector<std::string>{"key Delete", "key Tab"},
   .Focus = "Form1.KeyEdit", .Beeps = {Shown},
   .Panel = LockedEmpNo, .PanelColor = "clRed", .Memo = EmpNoText,
   .State = {{"MsgPanel1", "lockButton", true}, {"Table1", "stateName", "dsEdit"}}},
  {.Name = "LeftEmpNoUnlockedByEscapeGoesOn",
   .Script = TabTo(1) + std::vector<std::string>{"key Delete", "key Tab", "key Escape"},
   .Focus = "Form1.DBEdit2", .Beeps = {Shown},
   .Panel = LockedEmpNo, .PanelColor = "clRed", .Memo = EmpNoText,
   .State = {{"MsgPanel1", "lockButton", false}}},
  {.Name = "AWrongKeyKeepsTheLock",
   .Script = TabTo(1) + std::vector<std::string>{"key Delete", "key Tab", "key A"},
   .Focus = "Form1.KeyEdit", .Beeps = {Shown, Default},
   .Panel = LockedEmpNo, .PanelColor = "clRed", .Memo = EmpNoText,
   .State = {{"MsgPanel1", "lockButton", true}}},
  {.Name = "ShiftEscapeBeepsForShiftThenUnlocks",
   .Script = TabTo(1) + std::vector<std::string>{"key Delete", "key Tab", "key Shift+Escape"},
   .Focus = "Form1.DBEdit2", .Beeps = {Shown, Default},
   .Panel = LockedEmpNo, .PanelColor = "clRed", .Memo = EmpNoText,
   .State = {{"MsgPanel1", "lockButton", false}}},
  {.Name = "TheLockButtonUnlocks",
   .Script = TabTo(1) + std::vector<std::string>{"key Delete", "key Tab",
                                                 "click MsgPanel1.LockButton"},
   .Focus = "Form1.DBEdit2", .Beeps = {Shown},
   .Panel = LockedEmpNo, .PanelColor = "clRed", .Memo = EmpNoText,
   .State = {{"MsgPanel1", "lockButton", false}}},
  {.Name = "LeftFirstNameEmptyTellsAndMovesOn",
   .Script = TabTo(2) + std::vector<std::string>{"key Delete", "key Tab"},
   .Focus = "Form1.DBEdit3", .Beeps = {Shown},
   .Panel = "Required field!", .PanelColor = "clRed", .Memo = LastNameText,
   .State = {{"Button1", "enabled", true}}},
  {.Name = "LeftLastNameEmptyPullsTheFocusBack",
   .Script = TabTo(3) + std::vector<std::string>{"key Delete", "key Tab"},
   .Focus = "Form1.DBEdit3", .Beeps = {Shown},
   .Panel = "Required field", .PanelColor = "clRed", .Memo = LastNameText},
  {.Name = "LeftLastNameEmptyKeepsFindFromShowingTheSidestep",
   .Script = TabTo(3) + std::vector<std::string>{"key Delete", "click Button1"},
   .Focus = "Form1.DBEdit3", .Beeps = {Shown},
   .Panel = "Required field", .PanelColor = "clRed", .Memo = LastNameText,
   .State = {{"Form2", "visible", false}}},
  {.Name = "ABlankIsNoEmptyText",
   .Script = TabTo(3) + std::vector<std::string>{"type  ", "key Tab"},
   .Focus = "Form1.DBEdit4", .Memo = PhoneExtText},

  // The range question of the ordinary PhoneExt.
  {.Name = "LeftPhoneExt999PassesUnasked",
   .Script = TabTo(4) + std::vector<std::string>{"type 999", "click DBEdit6"},
   .Focus = "Form1.DBEdit6", .Memo = HireDateText},
  {.Name = "LeftPhoneExtBelowZeroPassesUnasked",
   .Script = TabTo(4) + std::vector<std::string>{"type -5", "click DBEdit6"},
   .Focus = "Form1.DBEdit6", .Memo = HireDateText},
  {.Name = "LeftPhoneExt1000IsQuestioned",
   .Script = TabTo(4) + std::vector<std::string>{"type 1000", "click DBEdit6"},
   .Focus = "MessageDlg.Yes", .Dialogs = {RangeQuestion}, .Memo = PhoneExtText},
  {.Name = "LeftPhoneExtYesSendsTheFocusToSalary",
   .Script = TabTo(4) + std::vector<std::string>{"type 1200", "click DBEdit6", "click Yes"},
   .Focus = "Form1.DBEdit5", .Memo = SalaryText},
  {.Name = "LeftPhoneExtNoLeavesTheFocusWhereTheUserSentIt",
   .Script = TabTo(4) + std::vector<std::string>{"type 1200", "click DBEdit6", "click No"},
   .Focus = "Form1.DBEdit6", .Memo = HireDateText},
  // The question opens on the press, through the exit; the dialog takes the
  // release, and the next click goes where it is aimed.
  {.Name = "LeftAClickAfterTheQuestionGoesWhereItIsAimed",
   .Script = TabTo(4) + std::vector<std::string>{"type 1200", "click DBEdit5", "click Yes",
                                                 "click DBEdit6"},
   .Focus = "Form1.DBEdit6", .Memo = HireDateText},
  {.Name = "LeftPhoneExtEmptyIsAConversionError",
   .Script = TabTo(4) + std::vector<std::string>{"key Delete", "key Tab"},
   .Focus = "MessageDlg.OK", .Dialogs = {NotAnInteger}, .Memo = PhoneExtText, .Errors = {NotAnInteger}},

  // The validated edits refuse an exit that their checks fail.
  {.Name = "RightEmpNoEmptyLocksThenRefuses",
   .Script = Empty("Korvane1") + std::vector<std::string>{"key Tab", "key Escape"},
   .Focus = "Form1.Korvane1", .Beeps = {Shown, Invalid},
   .Panel = ValidatedLockedEmpNo, .PanelColor = "clRed", .Memo = ValidatedEmpNoText,
   .State = {{"MsgPanel1", "lockButton", false}, {"Korvane1", "text", ""}}},
  {.Name = "RightFirstNameEmptyIsRefusedWithoutAWord",
   .Script = Empty("Korvane2") + std::vector<std::string>{"key Tab"},
   .Focus = "Form1.Korvane2", .Beeps = {Invalid}, .Memo = ValidatedFirstNameText},
  {.Name = "RightLastNameEmptyIsRefused",
   .Script = Empty("Korvane3") + std::vector<std::string>{"key Tab"},
   .Focus = "Form1.Korvane3", .Beeps = {Shown, Invalid},
   .Panel = "Required field", .PanelColor = "clRed", .Memo = ValidatedLastNameText},
  {.Name = "RightLastNameEmptyMayGoToFind",
   .Script = Empty("Korvane3") + std::vector<std::string>{"click Button2"},
   .Focus = "Form2.Memo1", .Memo = ValidatedLastNameText,
   .State = {{"Form2", "visible", true}, {"Button2", "enabled", true}}},
  {.Name = "BackFromTheSidestepReturnsToLastName",
   .Script = Empty("Korvane3") + std::vector<std::string>{"click Button2", "click Form2.Button1"},
   .Focus = "Form1.Korvane3", .Memo = ValidatedLastNameText,
   .State = {{"Form2", "visible", false}, {"Button2", "enabled", true}}},
  {.Name = "ASecondFindWaitsInsideTheFirst",
   .Script = {"click Korvane3", "click Button2", "click Form1.Button2", "click Form2.Button1"},
   .Focus = "Form1.Korvane3", .Memo = ValidatedLastNameText,
   .State = {{"Form2", "visible", false}}},
  {.Name = "FindIsOffBesideTheOtherEdits",
   .Script = {"click Korvane3", "click Korvane4"},
   .Focus = "Form1.Korvane4", .Memo = ValidatedPhoneExtText,
   .State = {{"Button2", "enabled", false}}},
  {.Name = "LeavingTheGroupSwitchesFindOff",
   .Script = {"click Korvane3", "click DBEdit2"},
   .Focus = "Form1.DBEdit2", .Memo = EmpNoText,
   .State = {{"Button2", "enabled", false}, {"Button1", "enabled", false}}},
  {.Name = "RightPhoneExtYesLetsTheFocusGoOn",
   .Script = Empty("Korvane4") + std::vector<std::string>{"type 1200", "key Tab", "click Yes"},
   .Focus = "Form1.Korvane5", .Memo = ValidatedSalaryText},
  {.Name = "RightAClickAfterTheQuestionGoesWhereItIsAimed",
   .Script = Empty("Korvane4") + std::vector<std::string>{"type 1200", "click Korvane5",
                                                          "click Yes", "click Korvane6"},
   .Focus = "Form1.Korvane6", .Memo = ValidatedHireDateText},
  {.Name = "RightPhoneExtNoKeepsTheFocus",
   .Script = Empty("Korvane4") + std::vector<std::string>{"type 1200", "key Tab", "click No"},
   .Focus = "Form1.Korvane4", .Beeps = {Invalid}, .Memo = ValidatedPhoneExtText},
  {.Name = "RightPhoneExtEmptyIsAConversionError",
   .Script = Empty("Korvane4") + std::vector<std::string>{"key Tab"},
   .Focus = "MessageDlg.OK", .Dialogs = {NotAnInteger}, .Memo = ValidatedPhoneExtText,
   .Errors = {NotAnInteger}},
  {.Name = "AnEmptyDateIsNoDate",
   .Script = Empty("Korvane6") + std::vector<std::string>{"key Tab"},
   .Focus = "Form1.Korvane6", .Beeps = {Shown, Invalid},
   .Panel = "Not a valid date", .PanelColor = "clYellow", .Memo = ValidatedHireDateText},
  // A text that passes the checks but not the field: one error report, and
  // the edit keeps the focus with its text.
  {.Name = "ATextTheFieldRefusesStaysInTheEdit",
   .Script = Empty("Korvane1") + std::vector<std::string>{"type -", "key Tab", "click OK"},
   .Focus = "Form1.Korvane1", .Memo = ValidatedEmpNoText,
   .Errors = {"'-' is not a valid integer value."},
   .State = {{"Korvane1", "text", "-"}, {"Table2", "stateName", "dsEdit"}}},
  {.Name = "CancelIsAnEscapeThatCancels",
   .Script = Empty("Korvane2") + std::vector<std::string>{"click Button6"},
   .Focus = "Form1.Button6", .Memo = ValidatedFirstNameText,
   .State = {{"Table2", "stateName", "dsBrowse"}}},

  // Ok and Cancel drive the navigators; Insert and Edit move the focus.
  {.Name = "RightPhoneExtAcceptedIsPostedByOk",
   .Script = Empty("Korvane4") + std::vector<std::string>{"type 1200", "key Tab", "click Yes",
                                                          "click Button5"},
   .Focus = "Form1.Button5", .Memo = ValidatedSalaryText,
   .Stored = {{First, {{"PhoneExt", "1200"}}}},
   .State = {{"Table2", "stateName", "dsBrowse"}}},
  // Ok from a refused exit posts nothing: the edit keeps the focus and the
  // record its own value.
  {.Name = "RightPhoneExtRefusedIsNotPostedByOk",
   .Script = Empty("Korvane4") + std::vector<std::string>{"type 1200", "click Button5", "click No"},
   .Focus = "Form1.Korvane4", .Beeps = {Invalid}, .Memo = ValidatedPhoneExtText,
   .State = {{"Table2", "stateName", "dsEdit"}}},
  {.Name = "LeftLastNameEmptyIsNotPostedByOk",
   .Script = TabTo(3) + std::vector<std::string>{"key Delete", "click Button3"},
   .Focus = "Form1.DBEdit3", .Beeps = {Shown},
   .Panel = "Required field", .PanelColor = "clRed", .Memo = LastNameText,
   .State = {{"Table1", "stateName", "dsEdit"}}},
  // The ordinary edit cannot refuse: No leaves the focus on Ok, which posts.
  {.Name = "LeftPhoneExtRefusedIsPostedAllTheSame",
   .Script = TabTo(4) + std::vector<std::string>{"type 1200", "click Button3", "click No",
                                                 "click Button3"},
   .Focus = "Form1.Button3", .Memo = PhoneExtText,
   .Stored = {{First, {{"PhoneExt", "1200"}}}},
   .State = {{"Table1", "stateName", "dsBrowse"}}},
  {.Name = "OkWhileBrowsingIsAnError",
   .Script = {"click Button5"},
   .Focus = "MessageDlg.OK", .Dialogs = {NotEditing}, .Memo = Introduction, .Errors = {NotEditing}},
  {.Name = "CancelWhileBrowsingDoesNothing",
   .Script = {"click Button4"},
   .Focus = "Form1.Button4", .Memo = Introduction,
   .State = {{"Table1", "stateName", "dsBrowse"}}},
  {.Name = "CancelWhileEditingThrowsTheChangeAway",
   .Script = TabTo(2) + std::vector<std::string>{"type Zed", "click Button4"},
   .Focus = "Form1.Button4", .Memo = EmpNoText,
   .State = {{"Table1", "stateName", "dsBrowse"}, {"DBEdit2", "text", Sample(1, "FirstName")}}},
  {.Name = "OkWhileEditingPosts",
   .Script = TabTo(2) + std::vector<std::string>{"type Zed", "click Button3"},
   .Focus = "Form1.Button3", .Memo = EmpNoText,
   .Stored = {{First, {{"FirstName", "Zed"}}}},
   .State = {{"Table1", "stateName", "dsBrowse"}}},
  {.Name = "InsertFillsTheDefaultSalaryAndGoesToEmpNo",
   .Script = {"click DBNavigator2.nbInsert"},
   .Focus = "Form1.Korvane1", .Memo = ValidatedEmpNoText,
   .State = {{"Table2", "stateName", "dsInsert"}, {"Korvane5", "text", "39995"},
             {"Table1", "stateName", "dsBrowse"}}},
  {.Name = "AnInsertedRecordIsPosted",
   .Script = {"click DBNavigator2.nbInsert", "type 9999", "key Tab", "type Quill", "key Tab",
              "type Penrose", "key Tab", "type 123", "key Tab", "click Button5"},
   .Focus = "Form1.Button5", .Memo = ValidatedSalaryText,
   .Stored = {{"9999", {{"EmpNo", "9999"}, {"FirstName", "Quill"}, {"LastName", "Penrose"},
                        {"PhoneExt", "123"}, {"Salary", "39995.0"}, {"HireDate", "NULL"}}}}},
  {.Name = "LeftInsertGoesToEmpNoWithoutADefault",
   .Script = {"click DBNavigator1.nbInsert"},
   .Focus = "Form1.DBEdit1", .Memo = EmpNoText,
   .State = {{"Table1", "stateName", "dsInsert"}, {"DBEdit5", "text", ""}}},
  {.Name = "EditGoesToEmpNo",
   .Script = {"click DBNavigator2.nbEdit"},
   .Focus = "Form1.Korvane1", .Memo = ValidatedEmpNoText,
   .State = {{"Table2", "stateName", "dsEdit"}}},
  {.Name = "MovingLeavesTheFocusAndTheOtherGroup",
   .Script = {"click Korvane2", "click DBNavigator2.nbNext"},
   .Focus = "Form1.Korvane2", .Memo = ValidatedFirstNameText,
   .State = {{"Korvane2", "text", Sample(2, "FirstName")}, {"DBEdit2", "text", Sample(1, "FirstName")}}},
  {.Name = "EditingOneGroupLeavesTheOther",
   .Script = TabTo(2) + std::vector<std::string>{"type Zed"},
   .Focus = "Form1.DBEdit2", .Memo = EmpNoText,
   .State = {{"Table1", "stateName", "dsEdit"}, {"Table2", "stateName", "dsBrowse"},
             {"Korvane2", "text", Sample(1, "FirstName")}}},
  // A record that the database refuses stays in the form with the user's text.
  {.Name = "ARefusedRecordStaysToBeMended",
   .Script = {"click DBNavigator2.nbInsert", "type 5", "key Tab", "type Ann", "key Tab",
              "type Other", "click Button5"},
   .Focus = "MessageDlg.OK",
   .Dialogs = {"Key violation. A record with this key already exists."},
   .Memo = ValidatedLastNameText,
   .Errors = {"Key violation. A record with this key already exists."},
   .State = {{"Table2", "stateName", "dsInsert"}, {"Korvane3", "text", "Other"}}},
};
// clang-format on

// A failing case names itself, not its bytes.
void PrintTo(const TScenario& S, std::ostream* Out) {
  *Out << S.Name;
}

// Each scenario on each engine: the database holds what it holds either way.
class ScenarioTest : public ::testing::TestWithParam<std::tuple<TScenario, std::string>> {};

// The value of a dump under a control, form or dataset name.
json StateValue(const json& Dump, const std::string& Name, const std::string& Key) {
  // The lookups run in the order control, form, dataset, and the first that knows the name
  // answers. That lets a State row say "Form2" or "Table1" without telling which kind of thing it
  // means.
  const json* Item = DumpedControl(Dump, Name);
  if (!Item) Item = DumpedForm(Dump, Name);
  if (!Item) Item = DumpedDataset(Dump, Name);
  // A missing key gives null and an unknown name gives the text "no Name". Both turn into a failed
  // comparison that shows the cause, where following the null pointer would crash the test. A row
  // must therefore not expect null, as a misspelt key would satisfy it.
  return Item ? Item->value(Key, json()) : json("no " + Name);
}

// Reads the table, runs the script in the program, then compares the dump with the row and the
// table with its earlier state plus the row's changes. The first reading has to come before the
// run, because both the "@" references and the expected table are made from it.
TEST_P(ScenarioTest, EndsAsExpected) {
  const auto& [S, Engine] = GetParam();
  // Has to come before Demo is built, since its constructor already creates a schema on the
  // server. Without a server the case is reported as skipped, not as failed.
  if (Engine == "postgresql")
    if (const std::string why = TPgSchema::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  // Both name and engine go into the folder's name, so the two variants of a scenario do not share
  // files.
  TDemoRun Demo(S.Name, Engine);
  const TEmployees Before = Demo.Employees();
  // Records[0] is read below and Sample(2, ...) refers to a second record; a smaller table stops
  // the test here.
  ASSERT_GE(Before.size(), 2u);
  // The records in the order of their key, as the tables show them.
  std::vector<const TEmployeeRow*> Records;
  // Before is constant and lives to the end of the test, so pointers to its rows stay valid.
  for (const auto& [EmpNo, Row] : Before)
    Records.push_back(&Row);
  // The map's keys are text, which puts "11" before "2"; comparing them as numbers gives 2, then
  // 11. Each EmpNo has to be a number, as std::stol throws on "NULL".
  std::sort(Records.begin(), Records.end(), [](const TEmployeeRow* A, const TEmployeeRow* B) {
    return std::stol(A->at("EmpNo")) < std::stol(B->at("EmpNo"));
  });
  const std::string FirstEmpNo = Records[0]->at("EmpNo");
  // Turns a reference from the table of scenarios into the value the record had before the run.
  // Other values, such as true or "dsEdit", pass through unchanged. An expected text that itself
  // begins with "@" cannot be written in a row.
  auto Expect = [&](const json& Value) {
    if (!Value.is_string() || !Value.get<std::string>().starts_with("@")) return Value;
    const std::string Ref = Value.get<std::string>();
    const std::size_t Dot = Ref.find('.');
    // For "@2.FirstName" Dot is 2: the number between is 2, which gives Records[1], and the rest
    // from position 3 is the column. at() throws on a record or column that does not exist, record
    // 0 included, since 0 - 1 wraps to a huge index.
    return json(Records.at(std::stoul(Ref.substr(1, Dot - 1)) - 1)->at(Ref.substr(Dot + 1)));
  };

  std::vector<std::string> Script = S.Script;
  // Being last, the dump shows the state with any box or second form still open, before the end of
  // the run closes them.
  Script.push_back("dump");
  const TRunResult R = Demo.Run(Script);
  // An exit status of 0 is expected even where a message box or Form2 is still open at the end.
  // After any other ending the output and the table would say little, so the test stops.
  ASSERT_TRUE(EndedWith(R, 0)) << DescribeStatus(R.Ended, R.Status) << "\n" << R.Output;
  const std::vector<json> All = Dumps(R.Output);
  // Guards the back() below, which needs at least one element, and catches a row that dumps by
  // itself.
  ASSERT_EQ(All.size(), 1u) << R.Output;
  const json& D = All.back();

  EXPECT_EQ(D["activeControl"], S.Focus);
  std::vector<std::string> Dialogs;
  // Only the text of a box is compared; which buttons it offers shows indirectly, through the
  // focus or a later click.
  for (const json& Box : D["dialogs"])
    Dialogs.push_back(Box["text"]);
  EXPECT_EQ(Dialogs, S.Dialogs);
  // Number, kind and order must all agree: Shift+Escape on the lock gives 48 for the message and
  // then 0 for the Shift key.
  EXPECT_EQ(D["beeps"].get<std::vector<int>>(), S.Beeps);
  EXPECT_EQ(D["errors"].get<std::vector<std::string>>(), S.Errors);
  EXPECT_EQ(StateValue(D, "MsgPanel1", "caption"), S.Panel);
  EXPECT_EQ(StateValue(D, "MsgPanel1", "color"), S.PanelColor);
  // The memo shows its lines each with its line break.
  EXPECT_EQ(StateValue(D, "Memo2", "text"), S.Memo + "\r\n");
  // Sample(1, "FirstName") stands for the name read before the run, so after a cancelled edit this
  // proves that the old text is back in the edit.
  for (const auto& [Name, Key, Value] : S.State)
    EXPECT_EQ(StateValue(D, Name, Key), Expect(Value)) << Name << "." << Key;

  // Starts from a copy of the old table and lays the row's changes over it. First becomes the real
  // key, so {First, PhoneExt, 1200} alters one column of one record. A new key such as "9999"
  // creates an empty row, so a scenario that inserts has to list every column, with "NULL" for an
  // empty one.
  TEmployees Expected = Before;
  for (const auto& [EmpNo, Columns] : S.Stored)
    for (const auto& [Column, Value] : Columns)
      Expected[EmpNo == First ? FirstEmpNo : EmpNo][Column] = Value;
  // The program has ended by now, so this reads what was really stored. The whole table is
  // compared: a scenario without Stored proves that nothing was written, and one with it that no
  // other record or column changed.
  EXPECT_EQ(Demo.Employees(), Expected);
}

// Pairs each scenario with each engine, so a new row in the table gives two tests without further
// work.
INSTANTIATE_TEST_SUITE_P(Tolvern, ScenarioTest,
                         ::testing::Combine(::testing::ValuesIn(Scenarios),
                                            ::testing::Values("sqlite", "postgresql")),
                         [](const auto& Info) {
                           // Gives names such as Start_sqlite and Start_postgresql. GoogleTest
                           // wants them unique and made of letters, digits and underscores, which
                           // the engine names must respect as well.
                           return std::string(std::get<0>(Info.param).Name) + "_" +
                                  std::get<1>(Info.param);
                         });

} // namespace
