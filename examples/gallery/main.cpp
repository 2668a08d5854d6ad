// gallery: labels, buttons, a group box, a panel and a timer on one form. The
// first button shows a modal form; the second, once clicked, pulls the focus
// back to itself whenever it is left (an OnExit that calls SetFocus).
#include "Driver.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

// Shows the library's simple controls reacting to events on one form. The constructor loads the
// controls from the form's resource, and the table in StaticClass ties the names used there to the
// fields and handlers below. Handlers share no state except FHold, which a click on Button2 flips
// and its exit handler reads; the two counters only feed captions.
class TGalleryForm : public TForm {
  KV_CLASS(TGalleryForm, TForm)
public:
  TLabel* Label1 = nullptr;
  TGroupBox* GroupBox1 = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TLabel* Label2 = nullptr;
  TButton* Button3 = nullptr;
  TButton* Button4 = nullptr;
  TPanel* Panel1 = nullptr;
  TTimer* Timer1 = nullptr;

  explicit TGalleryForm(TComponent* AOwner) : TForm(AOwner) { LoadFromResource(); }

  void FormCreate(TObject*) { Panel1->SetCaption("Ticks: 0"); }

  void Button1Click(TObject*) {
    // Each click builds a new dialog, which lives until the delete after ShowModal returns.
    TForm* dialog = new TForm(this);
    dialog->SetName("ModalForm");
    dialog->SetCaption("A modal form");
    dialog->SetBorderStyle(bsDialog);
    dialog->SetPosition(poScreenCenter);
    dialog->SetBounds(0, 0, 240, 120);
    TButton* ok = new TButton(dialog);
    ok->SetName("OK");
    ok->SetParent(dialog);
    ok->SetCaption("OK");
    ok->SetBounds(76, 40, 75, 25);
    // A nonzero modal result lets the button end ShowModal by itself, so it needs no click
    // handler.
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    dialog->ShowModal();
    delete dialog;
  }

  void Button2Click(TObject*) {
    // The flag flips before the caption is chosen, so the caption names what the next click will
    // do: the first click sets FHold and offers "&Let the focus go".
    FHold = !FHold;
    Button2->SetCaption(FHold ? "&Let the focus go" : "&Hold the focus");
  }

  void Button2Exit(TObject*) {
    if (FHold) Button2->SetFocus();
  }

  void GroupBox1Exit(TObject*) {
    // Counted before the text is built, so the first exit reads "1 time" and the second "2 times".
    ++FGroupExits;
    Label2->SetCaption("Left the group " + std::to_string(FGroupExits) +
                       (FGroupExits == 1 ? " time" : " times"));
  }

  void Button3Click(TObject*) { Close(); }

  // The increment comes first: after the "Ticks: 0" of FormCreate, the first tick shows 1.
  void Timer1Timer(TObject*) { Panel1->SetCaption("Ticks: " + std::to_string(++FTicks)); }

private:
  bool FHold = false;
  int FGroupExits = 0;
  int FTicks = 0;
};

// A renamed control or handler must be changed here and in the form's resource alike, since the
// strings are matched at run time.
const TClassInfo& TGalleryForm::StaticClass() {
  using C = TGalleryForm;
  static const TClassInfo Info = TClassBuilder<C>("TGalleryForm")
                                     .Field("Label1", &C::Label1)
                                     .Field("GroupBox1", &C::GroupBox1)
                                     .Field("Button1", &C::Button1)
                                     .Field("Button2", &C::Button2)
                                     .Field("Label2", &C::Label2)
                                     .Field("Button3", &C::Button3)
                                     .Field("Button4", &C::Button4)
                                     .Field("Panel1", &C::Panel1)
                                     .Field("Timer1", &C::Timer1)
                                     .Method("FormCreate", &C::FormCreate)
                                     .Method("Button1Click", &C::Button1Click)
                                     .Method("Button2Click", &C::Button2Click)
                                     .Method("Button2Exit", &C::Button2Exit)
                                     .Method("GroupBox1Exit", &C::GroupBox1Exit)
                                     .Method("Button3Click", &C::Button3Click)
                                     .Method("Timer1Timer", &C::Timer1Timer)
                                     .Build();
  return Info;
}

int main(int argc, char** argv) {
  const char* const about =
      "The library's simple controls on one form; it keeps no data of its own.\n";
  return RunProgram("gallery", about, argc, argv, [] {
    // CreateForm fills this local pointer; nothing here deletes the form.
    TGalleryForm* form = nullptr;
    Application->CreateForm(form);
  });
}
