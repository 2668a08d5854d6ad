// standalone: an employee's first name and phone extension through two
// validated edits. The first name is required; the extension must lie between
// 100 and 9999, and the message panel says so when it does not. Save posts the
// record.
#include "DBTables.h"
#include "Driver.h"
#include "Forms.h"
#include "Msgpanel.h"
#include "Quendel.h"
#include "StdCtrls.h"
#include "SysUtils.h"

class TStandaloneForm : public TForm {
  KV_CLASS(TStandaloneForm, TForm)
public:
  TKorvane* Korvane1 = nullptr;
  TKorvane* Korvane2 = nullptr;
  TButton* Button1 = nullptr;
  TMsgPanel* MsgPanel1 = nullptr;
  TTable* Table1 = nullptr;
  TDataSource* DataSource1 = nullptr;

  explicit TStandaloneForm(TComponent* AOwner) : TForm(AOwner) { LoadFromResource(); }

  void Korvane2Validate(TKorvane*) {
    const Integer ext = StrToIntDef(Korvane2->GetText(), 0);
    Korvane2->SetValid(ext >= 100 && ext <= 9999);
    if (!Korvane2->GetValid()) MsgPanel1->ShowMsg("Extensions run from 100 to 9999", 2, false);
  }

  // The focus goes to the button first, so that the edit being left is
  // checked and writes its text into the record.
  void Button1Click(TObject*) {
    Button1->SetFocus();
    if (Screen->GetActiveControl() == Button1 && Table1->GetState() == dsEdit) Table1->Post();
  }
};

const TClassInfo& TStandaloneForm::StaticClass() {
  using C = TStandaloneForm;
  static const TClassInfo Info = TClassBuilder<C>("TStandaloneForm")
                                     .Field("Korvane1", &C::Korvane1)
                                     .Field("Korvane2", &C::Korvane2)
                                     .Field("Button1", &C::Button1)
                                     .Field("MsgPanel1", &C::MsgPanel1)
                                     .Field("Table1", &C::Table1)
                                     .Field("DataSource1", &C::DataSource1)
                                     .Method("Korvane2Validate", &C::Korvane2Validate)
                                     .Method("Button1Click", &C::Button1Click)
                                     .Build();
  return Info;
}

int main(int argc, char** argv) {
  return RunProgram("standalone", argc, argv, [] {
    TStandaloneForm* form = nullptr;
    Application->CreateForm(form);
  });
}
