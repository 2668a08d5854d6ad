#include "DesignerWindow.h"

#include "Dialogs.h"
#include "Driver.h"
#include "Edits.h"
#include "Inspector.h"
#include "Menus.h"
#include "PaletteBar.h"
#include "StdCtrls.h"

namespace {

// Where the designed form goes: beside the inspector, under the palette.
constexpr int FormLeft = 300, FormTop = 120, InspectorWidth = 280;

// A modal dialog of the designer with OK and Cancel at its foot.
struct TDialog {
  TForm* Form;
  explicit TDialog(const std::string& Name, const std::string& Caption, int Width, int Height) {
    Form = new TForm(Application);
    Form->SetName(Name);
    Form->SetCaption(Caption);
    Form->SetBorderStyle(bsDialog);
    Form->SetPosition(poScreenCenter);
    Form->SetBounds(0, 0, Width, Height);
    Form->SetScaled(false); // as the designer's window is
    AddButton("OK", "OK", mrOk, Width - 180)->SetDefault(true);
    AddButton("Cancel", "Cancel", mrCancel, Width - 96)->SetCancel(true);
  }
  ~TDialog() { delete Form; }
  TDialog(const TDialog&) = delete;
  TDialog& operator=(const TDialog&) = delete;
  TButton* AddButton(const std::string& Name, const std::string& Caption, TModalResult Result,
                     int Left) {
    auto* b = new TButton(Form);
    b->SetName(Name);
    b->SetParent(Form);
    b->SetCaption(Caption);
    b->SetModalResult(Result);
    b->SetBounds(Left, Form->GetClientHeight() - 33, 80, 25);
    return b;
  }
  // A caption above a control, which its accelerator key focuses.
  void AddCaption(const std::string& Name, const std::string& Caption, TWinControl* Control) {
    auto* l = new TLabel(Form);
    l->SetName(Name);
    l->SetParent(Form);
    l->SetCaption(Caption);
    l->SetFocusControl(Control);
    l->SetBounds(Control->GetLeft(), Control->GetTop() - 16, Control->GetWidth(), 13);
  }
};

} // namespace

const TClassInfo& TDesignerWindow::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TDesignerWindow>("TDesignerWindow").Build();
  return Info;
}

TDesignerWindow::TDesignerWindow(TComponent* AOwner) : TForm(AOwner) {
  SetName("Designer");
  SetCaption("Designer");
  SetBounds(0, 0, 1024, 740);
  // The palette, the inspector and the place of the designed form are laid
  // out in pixels of the screen, not scaled to its density.
  SetScaled(false);
  SetColor(clAppWorkSpace);
  FDesigner = std::make_unique<TFormDesigner>(this);
  FMenu = new TMenuBar(this);
  FMenu->SetName("Menu");
  FMenu->SetParent(this);
  BuildMenu();
  FPalette = new TPaletteBar(this);
  FPalette->SetName("Palette");
  FPalette->SetParent(this);
  FPalette->OnChoose = [this](const TClassInfo* Class) {
    FDesigner->SetPlacingClass(Class);
    if (Class && FDesigner->Form()) FDesigner->Form()->SetFocus();
  };
  FPalette->SetOnKeyDown(TKeyEvent(this, &TDesignerWindow::PaletteKeyDown));
  FInspector = new TInspector(this, FDesigner.get());
  FInspector->SetName("Inspector");
  FInspector->SetParent(this);
  FInspector->OnShortCut = [this](Word Key, TShiftState Shift) {
    // Delete and the clipboard keys edit the row's text.
    if (Key == VK_DELETE || (Shift.Contains(ssCtrl) && (Key == 'X' || Key == 'C' || Key == 'V')))
      return false;
    return ShortCut(Key, Shift);
  };
  FInspector->OnEditLines = [this](const std::string& Title, std::string& Lines) {
    return EditLines(Title, Lines);
  };
  FDesigner->OnChange = [this] { Refresh(); };
  FDesigner->OnPlaced = [this] { FPalette->SetChosen(nullptr); };
  FDesigner->OnShortCut = [this](Word Key, TShiftState Shift) { return ShortCut(Key, Shift); };
  SetOnCloseQuery(TCloseQueryEvent(this, &TDesignerWindow::FormCloseQuery));
  Layout();
  SetDumpSection("designer", [this](TStateWriter& W) { WriteDesignerState(W); });
}

TDesignerWindow::~TDesignerWindow() {
  SetDumpSection("designer", {});
  FDesigner.reset();
}

void TDesignerWindow::Layout() {
  const int top = TMenuBar::BarHeight + TPaletteBar::BarHeight;
  FMenu->SetBounds(0, 0, GetClientWidth(), TMenuBar::BarHeight);
  FPalette->SetBounds(0, TMenuBar::BarHeight, GetClientWidth(), TPaletteBar::BarHeight);
  FInspector->SetBounds(0, top, InspectorWidth, GetClientHeight() - top);
}

void TDesignerWindow::Resize() {
  if (FInspector) Layout();
  inherited::Resize();
}

void TDesignerWindow::BuildMenu() {
  // Each item runs what its keys run (ShortCut); the text shows the keys.
  const auto add = [this](TMenuItem* Menu, const std::string& Caption, std::function<void()> Run,
                          const std::string& Keys = "") {
    TMenuItem* item = Menu->Add(Caption, TNotifyEvent(this, &TDesignerWindow::MenuCommand), Keys);
    FCommands[item] = std::move(Run);
    return item;
  };
  TMenuItem* file = FMenu->AddMenu("&File");
  add(
      file, "&New", [this] { NewForm(); }, "Ctrl+N");
  add(
      file, "&Open...", [this] { OpenFormAsked(); }, "Ctrl+O");
  add(
      file, "&Save", [this] { SaveForm(); }, "Ctrl+S");
  add(file, "Save &As...", [this] { SaveFormAs(); });
  file->Add("-");
  add(file, "E&xit", [this] { Close(); });
  TMenuItem* edit = FMenu->AddMenu("&Edit");
  add(
      edit, "&Undo", [this] { FDesigner->Undo(); }, "Ctrl+Z");
  add(
      edit, "&Redo", [this] { FDesigner->Redo(); }, "Ctrl+Y");
  edit->Add("-");
  add(
      edit, "Cu&t", [this] { FDesigner->Cut(); }, "Ctrl+X");
  add(
      edit, "&Copy", [this] { FDesigner->Copy(); }, "Ctrl+C");
  add(
      edit, "&Paste", [this] { FDesigner->Paste(); }, "Ctrl+V");
  add(
      edit, "&Delete", [this] { FDesigner->DeleteSelection(); }, "Del");
  add(edit, "Select A&ll", [this] { FDesigner->SelectAll(FDesigner->Components()); });
  TMenuItem* layout = FMenu->AddMenu("&Layout");
  add(layout, "Align &Left Edges", [this] { FDesigner->AlignSelection(TFormDesigner::akLefts); });
  add(layout, "Align &Tops", [this] { FDesigner->AlignSelection(TFormDesigner::akTops); });
  add(layout, "Same &Width", [this] { FDesigner->AlignSelection(TFormDesigner::akWidths); });
  add(layout, "Same &Height", [this] { FDesigner->AlignSelection(TFormDesigner::akHeights); });
  layout->Add("-");
  FGridItem = add(layout, "Snap to &Grid", [this] {
    FDesigner->SetSnapToGrid(!FDesigner->SnapToGrid());
    Refresh();
  });
  TMenuItem* tools = FMenu->AddMenu("&Tools");
  add(tools, "&Packages...", [this] { ShowPackages(); });
  add(
      tools, "&Inspector", [this] { FInspector->FocusEdit(); }, "F11");
}

void TDesignerWindow::MenuCommand(TObject* Sender) {
  if (auto it = FCommands.find(Sender); it != FCommands.end()) it->second();
}

void TDesignerWindow::Refresh() {
  FInspector->Reload();
  std::string caption = "Designer - " + (FDesigner->FileName().empty() ? std::string("(new form)")
                                                                       : FDesigner->FileName());
  if (FDesigner->Modified()) caption += " *";
  SetCaption(caption);
  FGridItem->SetChecked(FDesigner->SnapToGrid());
}

// ---- Packages ----

bool TDesignerWindow::AddPackage(const std::string& Name) {
  try {
    FPackages.Load(Name);
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, {mbOK}, 0);
    return false;
  }
  FPalette->Reload();
  return true;
}

bool TDesignerWindow::RemovePackage(const std::string& Name) {
  const TDesignPackage* p = FPackages.Find(Name);
  if (!p) return false;
  if (const int n = FDesigner->Form() ? FDesigner->CountComponentsOf(p->Module) : 0; n > 0) {
    if (MessageDlg(Format("The form holds %s of package %s. Remove %s with it?",
                          {n == 1 ? std::string("a component") : std::to_string(n) + " components",
                           p->Name, n == 1 ? "it" : "them"}),
                   mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
      return false;
    FDesigner->RemoveComponentsOf(p->Module);
  }
  FPalette->SetChosen(nullptr);
  FDesigner->SetPlacingClass(nullptr);
  FPackages.Unload(p->Name);
  FPalette->Reload();
  Refresh();
  return true;
}

void TDesignerWindow::ShowPackages() {
  // The list of the user's packages, one a line: what is added is loaded,
  // what is taken out is unloaded, and the list is saved.
  std::string lines;
  for (const std::string& n : TDesignPackages::ReadList())
    lines += n + "\n";
  TDialog d("PackagesDialog", "Packages", 420, 320);
  auto* info = new TMemo(d.Form);
  info->SetName("Loaded");
  info->SetParent(d.Form);
  info->SetReadOnly(true);
  info->SetBounds(8, 24, 396, 94);
  std::string loaded;
  for (const TDesignPackage& p : FPackages.Loaded()) {
    std::string units;
    for (std::size_t i = 1; i < p.Info.Contains.size(); ++i)
      units += (units.empty() ? "" : ", ") + p.Info.Contains[i];
    loaded += p.Name + (p.Description.empty() ? "" : " - " + p.Description) + " (units: " + units +
              ")\r\n";
  }
  info->SetText(loaded);
  auto* list = new TMemo(d.Form);
  list->SetName("PackageList");
  list->SetParent(d.Form);
  list->SetBounds(8, 142, 396, 104);
  list->GetLines()->SetText(lines);
  // Without their captions the two boxes, one of them empty at first, said
  // nothing of which is the list to edit.
  d.AddCaption("LoadedCaption", "Packages &loaded now:", info);
  d.AddCaption("PackageListCaption", "Packages loaded at every &start, one a line:", list);
  if (d.Form->ShowModal() != mrOk) return;
  std::vector<std::string> wanted;
  for (int i = 0; i < list->GetLines()->Count(); ++i)
    if (std::string n = Trim((*list->GetLines())[i]); !n.empty()) wanted.push_back(n);
  std::vector<std::string> kept;
  for (const std::string& old : TDesignPackages::ReadList())
    if (std::find_if(wanted.begin(), wanted.end(),
                     [&](const std::string& w) { return SameText(w, old); }) == wanted.end()) {
      if (!RemovePackage(old)) kept.push_back(old);
    }
  for (const std::string& n : wanted)
    if (FPackages.Find(n) || AddPackage(n)) kept.push_back(n);
  try {
    TDesignPackages::WriteList(kept);
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, {mbOK}, 0);
  }
}

// ---- Files ----

bool TDesignerWindow::QuerySave() {
  if (!FDesigner->Form() || !FDesigner->Modified()) return true;
  switch (MessageDlg(Format("Save changes to %s?", {FDesigner->Form()->GetName()}), mtConfirmation,
                     {mbYes, mbNo, mbCancel}, 0)) {
  case mrYes:
    return SaveForm();
  case mrNo:
    return true;
  default:
    return false;
  }
}

void TDesignerWindow::NewForm() {
  if (!QuerySave()) return;
  FDesigner->NewForm(FormLeft, FormTop);
}

void TDesignerWindow::OpenForm(const std::string& FileName) {
  try {
    FDesigner->Open(FileName, FormLeft, FormTop);
  } catch (const EParserError& e) {
    MessageDlg(Format("%s:%s:%s: %s", {e.FileName(), std::to_string(e.Line()),
                                       std::to_string(e.Column()), e.Reason()}),
               mtError, {mbOK}, 0);
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, {mbOK}, 0);
  }
}

void TDesignerWindow::OpenFormAsked() {
  if (!QuerySave()) return;
  std::string name = FDesigner->FileName();
  if (AskFileName("Open", name)) OpenForm(name);
}

bool TDesignerWindow::SaveForm() {
  if (FDesigner->FileName().empty()) return SaveFormAs();
  try {
    FDesigner->Save(FDesigner->FileName());
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, {mbOK}, 0);
    return false;
  }
  return true;
}

bool TDesignerWindow::SaveFormAs() {
  std::string name = FDesigner->FileName();
  if (!AskFileName("Save As", name)) return false;
  try {
    FDesigner->Save(name);
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, {mbOK}, 0);
    return false;
  }
  return true;
}

bool TDesignerWindow::AskFileName(const std::string& Title, std::string& FileName) {
  TDialog d("FileDialog", Title, 420, 110);
  auto* edit = new TEdit(d.Form);
  edit->SetName("FileName");
  edit->SetParent(d.Form);
  edit->SetBounds(8, 12, 396, 21);
  edit->SetText(FileName);
  d.Form->SetActiveControl(edit);
  if (d.Form->ShowModal() != mrOk || Trim(edit->GetText()).empty()) return false;
  FileName = Trim(edit->GetText());
  return true;
}

bool TDesignerWindow::EditLines(const std::string& Title, std::string& Lines) {
  TDialog d("StringsDialog", "String List Editor - " + Title, 360, 280);
  auto* memo = new TMemo(d.Form);
  memo->SetName("Lines");
  memo->SetParent(d.Form);
  memo->SetBounds(8, 8, 336, 190);
  memo->GetLines()->SetText(Lines);
  d.Form->SetActiveControl(memo);
  if (d.Form->ShowModal() != mrOk) return false;
  Lines = memo->GetLines()->GetText();
  return true;
}

void TDesignerWindow::FormCloseQuery(TObject*, bool& CanClose) {
  CanClose = QuerySave();
}

// ---- Keys ----

bool TDesignerWindow::ShortCut(Word Key, TShiftState Shift) {
  const bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift);
  if (Key == VK_F11) {
    if (FInspector->Focused() ||
        (GetActiveControl() && FInspector->ContainsControl(GetActiveControl()))) {
      if (FDesigner->Form()) FDesigner->Form()->SetFocus();
    } else {
      SetFocus();
      FInspector->FocusEdit();
    }
    return true;
  }
  if (!ctrl) return false;
  switch (Key) {
  case 'N':
    NewForm();
    return true;
  case 'O':
    OpenFormAsked();
    return true;
  case 'S':
    SaveForm();
    return true;
  case 'Z':
    shift ? FDesigner->Redo() : FDesigner->Undo();
    return true;
  case 'Y':
    FDesigner->Redo();
    return true;
  case 'X':
    FDesigner->Cut();
    return true;
  case 'C':
    FDesigner->Copy();
    return true;
  case 'V':
    FDesigner->Paste();
    return true;
  default:
    return false;
  }
}

void TDesignerWindow::KeyDown(Word& Key, TShiftState Shift) {
  if (ShortCut(Key, Shift))
    Key = 0;
  else
    inherited::KeyDown(Key, Shift);
}

void TDesignerWindow::PaletteKeyDown(TObject*, Word& Key, TShiftState Shift) {
  if (ShortCut(Key, Shift)) Key = 0;
}

// ---- The dump ----

void TDesignerWindow::WriteDesignerState(TStateWriter& W) const {
  W.BeginList("palette");
  for (const std::string& page : PalettePages()) {
    W.BeginObject("");
    W.Str("page", page);
    W.BeginList("classes");
    for (const TPaletteEntry& e : PaletteClasses(page))
      W.Str("", e.Class->ClassName);
    W.EndList();
    W.EndObject();
  }
  W.EndList();
  W.Str("page", FPalette->Page());
  W.Str("placing", FDesigner->PlacingClass() ? FDesigner->PlacingClass()->ClassName : "");
  W.BeginList("packages");
  for (const TDesignPackage& p : FPackages.Loaded()) {
    W.BeginObject("");
    W.Str("name", p.Name);
    W.Str("description", p.Description);
    W.BeginList("units");
    for (const std::string& u : p.Info.Contains)
      W.Str("", u);
    W.EndList();
    W.EndObject();
  }
  W.EndList();
  TForm* form = FDesigner->Form();
  W.Str("form", form ? form->GetName() : "");
  W.Str("formClass", FDesigner->FormClassName());
  W.Str("file", FDesigner->FileName());
  W.BeginList("components");
  for (TComponent* c : FDesigner->Components()) {
    W.BeginObject("");
    W.Str("name", c->GetName());
    W.Str("class", c->ClassName());
    auto* control = dynamic_cast<TControl*>(c);
    W.Str("parent", control && control->GetParent() ? control->GetParent()->GetName() : "");
    const TRect r = FDesigner->ComponentBounds(c);
    W.BeginList("bounds");
    W.Int("", r.Left);
    W.Int("", r.Top);
    W.Int("", r.Width());
    W.Int("", r.Height());
    W.EndList();
    W.Bool("designing", c->IsDesigning());
    W.EndObject();
  }
  W.EndList();
  W.BeginList("selection");
  for (TComponent* c : FDesigner->Selection())
    W.Str("", c->GetName());
  W.EndList();
  W.Str("inspectorTab", FInspector->EventsShown() ? "Events" : "Properties");
  W.Str("inspectorTop", FInspector->TopRow());
  W.BeginList("inspector");
  for (const TInspector::TRowState& r : FInspector->Rows()) {
    W.BeginObject("");
    W.Str("name", r.Name);
    W.Str("value", r.Value);
    W.EndObject();
  }
  W.EndList();
  W.Bool("modified", FDesigner->Modified());
  W.Bool("canUndo", FDesigner->UndoStack().CanUndo());
  W.Bool("canRedo", FDesigner->UndoStack().CanRedo());
  W.Bool("snapToGrid", FDesigner->SnapToGrid());
}
