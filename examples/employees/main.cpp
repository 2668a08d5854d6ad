// employees: the employee table of DBDEMOS through six data-aware edits and a
// navigator. Ok and Cancel take the focus first, so that the edit being left
// writes its text into the record, then post or cancel through the navigator;
// Insert and Edit on the navigator put the focus in the first edit. Closing
// the window with a change not yet posted asks whether to save it.
#include "DBCtrls.h"
#include "DBTables.h"
#include "DbEngine.h"
#include "Dialogs.h"
#include "Driver.h"
#include "Forms.h"
#include "StdCtrls.h"

class TEmployeesForm : public TForm {
  KV_CLASS(TEmployeesForm, TForm)
public:
  TGroupBox* GroupBox1 = nullptr;
  TDBEdit* DBEdit1 = nullptr;
  TDBEdit* DBEdit2 = nullptr;
  TDBEdit* DBEdit3 = nullptr;
  TDBEdit* DBEdit4 = nullptr;
  TDBEdit* DBEdit5 = nullptr;
  TDBEdit* DBEdit6 = nullptr;
  TDBNavigator* DBNavigator1 = nullptr;
  TButton* Button3 = nullptr;
  TButton* Button4 = nullptr;
  TTable* Table1 = nullptr;
  TDataSource* DataSource1 = nullptr;

  explicit TEmployeesForm(TComponent* AOwner) : TForm(AOwner) { LoadFromResource(); }

  void Button3Click(TObject*) {
    Button3->SetFocus();
    DBNavigator1->BtnClick(nbPost);
  }

  void Button4Click(TObject*) {
    Button4->SetFocus();
    DBNavigator1->BtnClick(nbCancel);
  }

  void DBNavigator1Click(TObject*, TNavigateBtn Button) {
    if (Button == nbInsert || Button == nbEdit) DBEdit1->SetFocus();
  }

  // Yes posts (a post that fails keeps the window, and the user's text, with
  // the error shown); No throws the change away; Cancel keeps the window.
  void FormCloseQuery(TObject*, bool& CanClose) {
    const TDataSetState state = Table1->GetState();
    if (state != dsEdit && state != dsInsert) return;
    Table1->UpdateRecord(); // the focused edit's text goes into the record
    if (!Table1->GetModified()) {
      Table1->Cancel();
      return;
    }
    switch (MessageDlg("Save changes?", mtConfirmation, {mbYes, mbNo, mbCancel}, 0)) {
    case mrYes:
      try {
        Table1->Post();
      } catch (const std::exception& E) {
        Application->ShowException(E);
        CanClose = false;
      }
      break;
    case mrNo:
      Table1->Cancel();
      break;
    default:
      CanClose = false;
    }
  }
};

const TClassInfo& TEmployeesForm::StaticClass() {
  using C = TEmployeesForm;
  static const TClassInfo Info = TClassBuilder<C>("TEmployeesForm")
                                     .Field("GroupBox1", &C::GroupBox1)
                                     .Field("DBEdit1", &C::DBEdit1)
                                     .Field("DBEdit2", &C::DBEdit2)
                                     .Field("DBEdit3", &C::DBEdit3)
                                     .Field("DBEdit4", &C::DBEdit4)
                                     .Field("DBEdit5", &C::DBEdit5)
                                     .Field("DBEdit6", &C::DBEdit6)
                                     .Field("DBNavigator1", &C::DBNavigator1)
                                     .Field("Button3", &C::Button3)
                                     .Field("Button4", &C::Button4)
                                     .Field("Table1", &C::Table1)
                                     .Field("DataSource1", &C::DataSource1)
                                     .Method("Button3Click", &C::Button3Click)
                                     .Method("Button4Click", &C::Button4Click)
                                     .Method("DBNavigator1Click", &C::DBNavigator1Click)
                                     .Method("FormCloseQuery", &C::FormCloseQuery)
                                     .Build();
  return Info;
}

int main(int argc, char** argv) {
  const std::string about = "The table EMPLOYEE through the library's data-aware edits and a "
                            "navigator, on " +
                            DescribeAlias("DBDEMOS") + ".\n";
  return RunProgram("employees", about, argc, argv, [] {
    TEmployeesForm* form = nullptr;
    Application->CreateForm(form);
  });
}
