// FormOnTable.h - a form read from its form file over the PEOPLE table, on a
// fresh application of the headless backend, for the data-aware controls.
#pragma once

#include "DataFixture.h"
#include "../controls/FormFixture.h"

#include <exception>
#include <string>
#include <vector>

// The form half of the fixture: a fresh application on the headless backend,
// with the form fixture's helpers for acting as a user.
class TForms : public TFormFixture {
public:
  void TestBody() override {}
  void Start() { SetUp(); }
  void Stop() { TearDown(); }
  using TFormFixture::Headless;
  using TFormFixture::PixelAt;
  using TFormFixture::Pump;
  using TFormFixture::PushClick;
  using TFormFixture::Rgb;
  using TFormFixture::ShotPath;
  using TFormFixture::WhenIdle;
};

// Keeps the messages of the errors the application reports.
struct TErrors : TObject {
  std::vector<std::string> Messages;
  void Report(TObject*, const std::exception& E) { Messages.push_back(E.what()); }
};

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
  // Keys and typed text as a user gives them, each handled at once.
  void Key(Word VirtKey, bool Shift = false, bool Ctrl = false) {
    Forms.Headless->PressKey(VirtKey, Shift, Ctrl);
    Forms.Pump();
  }
  void Type(const std::string& Text) {
    Forms.Headless->TypeText(Text);
    Forms.Pump();
  }
  template <class C> C* Find(const char* Name) const {
    auto* c = dynamic_cast<C*>(Form->FindComponent(Name));
    EXPECT_NE(c, nullptr) << Name;
    return c;
  }

  TForms Forms;
  F* Form = nullptr;
  TTable* Table = nullptr;
  TDataSource* Source = nullptr;
};
