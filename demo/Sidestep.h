// Sidestep.h - TForm2, the sidestep form: something completely different that
// the user may reach while a validated field of the main form is invalid. It
// is only shown and hidden, never freed before the program ends.
#pragma once

#include "Forms.h"
#include "StdCtrls.h"

class TForm2 : public TForm {
  KV_CLASS(TForm2, TForm)
public:
  TMemo* Memo1 = nullptr;
  TButton* Button1 = nullptr;

  explicit TForm2(TComponent* AOwner);

  // "&Back": hides the form, which ends the main form's wait for it.
  void Button1Click(TObject* Sender);
};

extern TForm2* Form2;
