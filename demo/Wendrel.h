// Wendrel.h - TForm1, the main form of Tolvern: the employee table twice,
// through the library's data-aware edits on the left and through TKorvane
// controls on the right, a memo between them that explains the field just
// entered, and a message panel along the bottom for the checks' messages.
//
// The left group checks its edits in their OnExit handlers, after the focus
// has already moved on; the right group decides in OnValidate whether the
// focus may leave at all. The "&Find" buttons show the sidestep form and wait
// for it to be hidden; Ok and Cancel post and cancel through the navigators.
#pragma once

#include "DBCtrls.h"
#include "DBTables.h"
#include "Forms.h"
#include "Msgpanel.h"
#include "Quendel.h"
#include "StdCtrls.h"

class TForm1 : public TForm {
  KV_CLASS(TForm1, TForm)
public:
  TTable* Table1 = nullptr;
  TDataSource* DataSource1 = nullptr;
  TMsgPanel* MsgPanel1 = nullptr;
  TGroupBox* GroupBox1 = nullptr;
  TGroupBox* GroupBox2 = nullptr;
  TDBEdit* DBEdit1 = nullptr;
  TDBEdit* DBEdit2 = nullptr;
  TDBEdit* DBEdit3 = nullptr;
  TDBEdit* DBEdit4 = nullptr;
  TDBEdit* DBEdit5 = nullptr;
  TDBEdit* DBEdit6 = nullptr;
  TKorvane* Korvane1 = nullptr;
  TKorvane* Korvane2 = nullptr;
  TKorvane* Korvane3 = nullptr;
  TKorvane* Korvane4 = nullptr;
  TKorvane* Korvane5 = nullptr;
  TKorvane* Korvane6 = nullptr;
  TDBNavigator* DBNavigator1 = nullptr;
  TDBNavigator* DBNavigator2 = nullptr;
  TTable* Table2 = nullptr;
  TDataSource* DataSource2 = nullptr;
  TMemo* Memo2 = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label7 = nullptr;
  TLabel* Label8 = nullptr;
  TLabel* Label9 = nullptr;
  TLabel* Label10 = nullptr;
  TLabel* Label11 = nullptr;
  TLabel* Label12 = nullptr;
  TButton* Button3 = nullptr;
  TButton* Button4 = nullptr;
  TButton* Button5 = nullptr;
  TButton* Button6 = nullptr;

  // Builds the form from its resource TFORM1, which opens both tables.
  explicit TForm1(TComponent* AOwner);

  void FormCreate(TObject* Sender);

  // Entering an edit explains it in the memo and switches the group's "&Find".
  void DBEdit1Enter(TObject* Sender);
  void DBEdit2Enter(TObject* Sender);
  void DBEdit3Enter(TObject* Sender);
  void DBEdit4Enter(TObject* Sender);
  void DBEdit5Enter(TObject* Sender);
  void DBEdit6Enter(TObject* Sender);
  void Korvane1Enter(TObject* Sender);
  void Korvane2Enter(TObject* Sender);
  void Korvane3Enter(TObject* Sender);
  void Korvane4Enter(TObject* Sender);
  void Korvane5Enter(TObject* Sender);
  void Korvane6Enter(TObject* Sender);

  void GroupBox1Exit(TObject* Sender);
  void GroupBox2Exit(TObject* Sender);

  // The left group's checks, run once the focus has left the edit.
  void DBEdit1Exit(TObject* Sender);
  void DBEdit2Exit(TObject* Sender);
  void DBEdit3Exit(TObject* Sender);
  void DBEdit4Exit(TObject* Sender);

  // The right group's checks, which decide whether the focus may leave.
  void Korvane1Validate(TKorvane* Sender);
  void Korvane3Validate(TKorvane* Sender);
  void Korvane4Validate(TKorvane* Sender);
  void Korvane6Validate(TKorvane* Sender);

  // "&Find": the sidestep form until it is hidden, then the LastName edit.
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);

  // Ok and Cancel of each group, through its navigator.
  void Button3Click(TObject* Sender);
  void Button4Click(TObject* Sender);
  void Button5Click(TObject* Sender);
  void Button6Click(TObject* Sender);

  // Insert and Edit put the focus in the group's EmpNo edit.
  void DBNavigator1Click(TObject* Sender, TNavigateBtn Button);
  void DBNavigator2Click(TObject* Sender, TNavigateBtn Button);

private:
  void Explain(const char* Text);
  void Sidestep(TWinControl* LastName);
  void Post(TButton* Ok, TDBNavigator* Navigator);
};

extern TForm1* Form1;
