// FormOnTable.h - a form read from its form file over the PEOPLE table, on a
// fresh application of the headless backend, for the data-aware controls.
#pragma once

#include "DataFixture.h"
#include "FormFixture.h"

#include <string>
#include <vector>

// The form, of class F, names its table Table and its data source Source.
template <class F> class TFormOnTableTest : public DataSetTest {
protected:
  void SetUp() override {
    DataSetTest::SetUp();
    Forms.Start();
  }
  void TearDown() override {
    Forms.Stop();
    DataSetTest::TearDown();
  }
  // The text of a form whose Head (its object line, properties and controls)
  // the table Table, open on DatabaseName's TableName, and its data source
  // Source close.
  static std::string OnTable(const std::string& Head, const std::string& DatabaseName = "TESTDB",
                             const std::string& TableName = "PEOPLE") {
    return Head + "  object Table: TTable\n    Active = True\n    DatabaseName = '" + DatabaseName +
           "'\n    TableName = '" + TableName +
           "'\n  end\n  object Source: TDataSource\n    DataSet = Table\n  end\nend\n";
  }
  // As a program builds its forms: the instance first, then its form file.
  void LoadForm(const std::string& Text, const std::string& FileName) {
    Form = new F(Application);
    Form->LoadFromText(Text, FileName);
    Table = Find<TTable>("Table");
    Source = Find<TDataSource>("Source");
  }
  // Shows the form with the focus where the user first finds it.
  void Show(TWinControl* Focus) {
    Form->Show();
    Focus->SetFocus();
    Forms.Pump();
  }
  void Key(Word VirtKey, bool Shift = false, bool Ctrl = false) { Forms.Key(VirtKey, Shift, Ctrl); }
  void Type(const std::string& Text) { Forms.Type(Text); }
  template <class C> C* Find(const char* Name) const {
    auto* c = dynamic_cast<C*>(Form->FindComponent(Name));
    EXPECT_NE(c, nullptr) << Name;
    return c;
  }

  // The form half: a fresh application on the headless backend, with the
  // helpers for acting as a user.
  TFormHarness Forms;
  F* Form = nullptr;
  TTable* Table = nullptr;
  TDataSource* Source = nullptr;
};
