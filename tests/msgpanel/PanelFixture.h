// PanelFixture.h - a shown form with two edits and a message panel along its
// bottom, on the headless backend, and a clock that the waits can move.
#pragma once

#include "FormFixture.h"

#include "Msgpanel.h"

#include <string>
#include <vector>

class TPanelFixture : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    // The main form: closing it ends the program, as a script's end does.
    Application->CreateForm(Form);
    Form->SetName("Form1");
    Form->SetBounds(100, 80, 400, 200);
    Form->SetCaption("Messages");
    Edit1 = Add<TEdit>(Form, "Edit1", Bounds(8, 8, 120, 21));
    Edit2 = Add<TEdit>(Form, "Edit2", Bounds(8, 40, 120, 21));
    Edit1->SetTabStop(true);
    Edit2->SetTabStop(true);
    Panel = new TMsgPanel(Form);
    Panel->SetName("MsgPanel1");
    Panel->SetParent(Form);
    Panel->SetHeight(25);
    Panel->SetColorTime(1000);
    Panel->SetWarningTime(3000);
    Panel->SetWarningBGColor(0, clLime);
    Panel->SetWarningBGColor(1, clYellow);
    Panel->SetWarningBGColor(2, clRed);
    Form->Show();
    Pump();
    Headless->TakeBeeps();
  }

  // The panel's own timer.
  static TTimer* TimerOf(TMsgPanel* P) {
    for (int i = 0; i < P->GetComponentCount(); ++i)
      if (auto* t = dynamic_cast<TTimer*>(P->GetComponent(i))) return t;
    return nullptr;
  }
  // One timer period passes and its tick is handled.
  void Tick(int Count = 1) {
    for (int i = 0; i < Count; ++i) {
      Headless->Advance(100);
      Pump();
    }
  }
  // While the program waits for input, the clock moves on by one period a
  // wait, so that waits for the panel's phases end.
  void ClockRunsWhileIdle() {
    Headless->SetIdleFeeder([this] {
      Headless->Advance(100);
      return true;
    });
  }

  TForm* Form = nullptr;
  TEdit *Edit1 = nullptr, *Edit2 = nullptr;
  TMsgPanel* Panel = nullptr;
};
