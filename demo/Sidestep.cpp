#include "Sidestep.h"

TForm2* Form2 = nullptr;

const TClassInfo& TForm2::StaticClass() {
  using C = TForm2;
  static const TClassInfo Info = TClassBuilder<C>("TForm2")
                                     .Field("Memo1", &C::Memo1)
                                     .Field("Button1", &C::Button1)
                                     .Method("Button1Click", &C::Button1Click)
                                     .Build();
  return Info;
}

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {
  LoadFromResource();
}

// The form hides itself through the global, as the main form's waits look at it.
void TForm2::Button1Click(TObject*) {
  Form2->SetVisible(false);
}
