#include "FormDesigner.h"

#include "FormCheck.h"
#include "Graphics.h"
#include "Palette.h"
#include "PropText.h"
#include "SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

// ---- What the designer draws on the form ----

// A non-visual component at design time: its palette picture at the place
// that its DesignInfo keeps.
class TComponentImage : public TGraphicControl {
  KV_CLASS(TComponentImage, TGraphicControl)
public:
  static constexpr int Size = 28;
  TComponentImage(TComponent* AOwner, TComponent* Component)
      : TGraphicControl(AOwner), FComponent(Component) {
    SetBounds(0, 0, Size, Size);
  }
  TComponent* Component() const { return FComponent; }

protected:
  void Paint() override {
    TCanvas* canvas = GetCanvas();
    TRect r = GetClientRect();
    Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
    canvas->GetBrush()->SetColor(clBtnFace);
    canvas->FillRect(r);
    for (const std::string& page : PalettePages())
      for (const TPaletteEntry& e : PaletteClasses(page))
        if (e.Class == &FComponent->ClassType())
          if (const TResource* picture = PalettePicture(e)) {
            TBitmap bitmap;
            bitmap.LoadFromBytes(picture->Data);
            // The 32 x 32 picture, its silver border trimmed to fit.
            canvas->CopyRect(Rect(2, 2, Size - 2, Size - 2), bitmap.GetCanvas(),
                             Rect(4, 4, 28, 28));
            return;
          }
  }

private:
  TComponent* FComponent;
};

const TClassInfo& TComponentImage::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TComponentImage>("TComponentImage").Build();
  return Info;
}

// The marks of a selected component: a frame a little larger than the
// component, with its eight handles (a component alone in the selection) or
// its four corners in grey (one of several) and nothing between them. A
// press on the frame is one on the component. One control per selected
// component keeps a change of a large selection to one change of the
// parent's picture per component. The frame of a component alone is the
// control Handles for the driver, its handles parts by their sides
// (BottomRight); the handles themselves are TGrabSquares above it.
class TGrabHandle : public TGraphicControl {
  KV_CLASS(TGrabHandle, TGraphicControl)
public:
  static constexpr int Size = 6;
  TGrabHandle(TComponent* AOwner, TFormDesigner* Designer, TComponent* Component, bool Single)
      : TGraphicControl(AOwner), FDesigner(Designer), FComponent(Component), FSingle(Single) {
    ControlStyle.Include(csCaptureMouse);
    ControlStyle.Exclude(csOpaque);
  }
  TComponent* Component() const { return FComponent; }
  bool Single() const { return FSingle; }
  void Retarget(TComponent* Component, const TRect& Bounds) {
    FComponent = Component;
    Surround(Bounds);
  }
  // Around Bounds, in the parent's client coordinates.
  void Surround(const TRect& Bounds) {
    const int half = Size / 2;
    SetBounds(Bounds.Left - half, Bounds.Top - half, Bounds.Width() + Size, Bounds.Height() + Size);
  }
  bool HasPart(std::string_view Part) const override { return FSingle && HandleNamed(Part) >= 0; }
  bool GetPartRect(std::string_view Part, TRect& Rect) const override {
    const int i = HasPart(Part) ? HandleNamed(Part) : -1;
    if (i >= 0) Rect = HandleRect(i);
    return i >= 0;
  }
  // Handle 0..7 clockwise from the top left, in the frame's coordinates.
  TRect HandleRect(int Index) const {
    static constexpr int at[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1},
                                     {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    const int xs[3] = {0, (GetWidth() - Size) / 2, GetWidth() - Size};
    const int ys[3] = {0, (GetHeight() - Size) / 2, GetHeight() - Size};
    return Bounds(xs[at[Index][0]], ys[at[Index][1]], Size, Size);
  }

protected:
  void Paint() override {
    if (FSingle) return;
    GetCanvas()->GetBrush()->SetColor(clGray);
    for (int i = 0; i < 8; i += 2)
      GetCanvas()->FillRect(HandleRect(i));
  }
  void MouseDown(TMouseButton Button, TShiftState, int X, int Y) override {
    if (Button != mbLeft) return;
    TMessage m{WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(X, Y), 0};
    FDesigner->MouseDown(this, m);
  }
  void MouseMove(TShiftState, int X, int Y) override {
    TMessage m{WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(X, Y), 0};
    if (FDesigner->FDrag != TFormDesigner::TDrag::None) FDesigner->MouseMove(this, m);
  }
  void MouseUp(TMouseButton, TShiftState, int X, int Y) override {
    TMessage m{WM_LBUTTONUP, 0, MakeLParam(X, Y), 0};
    if (FDesigner->FDrag != TFormDesigner::TDrag::None) FDesigner->MouseUp(this, m);
  }

private:
  static int HandleNamed(std::string_view Part) {
    static constexpr const char* names[8] = {"TopLeft",     "Top",    "TopRight",   "Right",
                                             "BottomRight", "Bottom", "BottomLeft", "Left"};
    for (int i = 0; i < 8; ++i)
      if (SameText(Part, names[i])) return i;
    return -1;
  }

  TFormDesigner* FDesigner;
  TComponent* FComponent;
  bool FSingle;
};

const TClassInfo& TGrabHandle::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TGrabHandle>("TGrabHandle").Build();
  return Info;
}

// One handle of a component alone in the selection: a small window of its
// own, so that it shows whole above the component's window and the windows
// beside it, where a frame drawn on the parent would be half covered. A
// press on it sizes the component from its side or corner. The eight stay
// while the selection changes within one parent and only move, so that a
// change of the selection stays cheap; a window that moves has the library
// repaint what it uncovers.
class TGrabSquare : public TCustomControl {
  KV_CLASS(TGrabSquare, TCustomControl)
public:
  TGrabSquare(TFormDesigner* Designer, int Index)
      : TCustomControl(nullptr), FDesigner(Designer), FIndex(Index) {
    // Not one of the form's own controls: it takes no place in their tab order.
    SetSubComponent(true);
  }

protected:
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(clBlack);
    GetCanvas()->FillRect(GetClientRect());
  }
  void MouseDown(TMouseButton Button, TShiftState, int X, int Y) override {
    if (Button == mbLeft) FDesigner->BeginResize(FIndex, ClientToScreen(Point(X, Y)));
  }

private:
  TFormDesigner* FDesigner;
  int FIndex;
};

const TClassInfo& TGrabSquare::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TGrabSquare>("TGrabSquare").Build();
  return Info;
}

namespace {

TRect Normalized(TPoint A, TPoint B) {
  return Rect(std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y));
}

bool Intersects(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

bool AcceptsControls(TComponent* C) {
  auto* w = dynamic_cast<TWinControl*>(C);
  return w && (dynamic_cast<TCustomForm*>(w) || w->ControlStyle.Contains(csAcceptsControls));
}

// The trailing number of a designer's name (Korvane12 -> 12), or 0.
int NameNumber(const std::string& Name, const std::string& Base) {
  if (Name.size() <= Base.size() || !SameText(Name.substr(0, Base.size()), Base)) return 0;
  int n = 0;
  return TryStrToInt(Name.substr(Base.size()), n) ? n : 0;
}

std::string NameBase(const std::string& ClassName) {
  return ClassName.size() > 1 && (ClassName[0] == 'T' || ClassName[0] == 't') ? ClassName.substr(1)
                                                                              : ClassName;
}

// The left and top of a non-visual component kept in its DesignInfo.
TPoint DesignPos(const TComponent* C) {
  const auto info = std::uint32_t(C->GetDesignInfo());
  return Point(std::int16_t(info & 0xFFFF), std::int16_t(info >> 16));
}

void SetDesignPos(TComponent* C, TPoint P) {
  C->SetDesignInfo(LongInt((std::uint32_t(std::uint16_t(P.Y)) << 16) | std::uint16_t(P.X)));
}

} // namespace

// ---- The designer ----

TFormDesigner::TFormDesigner(TComponent* Owner) : FOwner(Owner) {}

TFormDesigner::~TFormDesigner() {
  CloseForm();
}

void TFormDesigner::CloseForm() {
  if (!FForm) return;
  FBand.Hide();
  ClearMarks();
  for (auto& [component, image] : FImages)
    delete image;
  FImages.clear();
  FSelection.clear();
  FForm->SetDesigner(nullptr);
  delete FForm;
  FForm = nullptr;
  FEvents.clear();
  FNameHints.clear();
  FUndo.Clear();
}

// Made without an owner, beside the form open, which may have the same name.
TForm* TFormDesigner::MakeForm() const {
  auto* form = new TForm(nullptr);
  form->SetDesigning(true);
  return form;
}

void TFormDesigner::AttachForm(TForm* Form, int Left, int Top, bool Placed) {
  CloseForm();
  // Owned with the designer's own parts, so that it goes before them.
  FOwner->InsertComponent(Form);
  FForm = Form;
  if (!Placed) FForm->SetBounds(Left, Top, FForm->GetWidth(), FForm->GetHeight());
  FForm->SetDesigner(this);
  for (TComponent* c : Components())
    if (!dynamic_cast<TControl*>(c)) AddImage(c);
  FForm->Show();
  // The new form has the keys, as the one it replaces had.
  FForm->SetFocus();
  FModified = false;
  Changed(false);
}

void TFormDesigner::NewForm(int Left, int Top) {
  TForm* form = MakeForm();
  form->SetName("Form1");
  form->SetCaption("Form1");
  form->SetBounds(Left, Top, 400, 300);
  FFormClass = "TForm1";
  FFileName.clear();
  AttachForm(form, Left, Top, true);
}

void TFormDesigner::Open(const std::string& FileName, int Left, int Top) {
  const std::string text = ReadTextFile(FileName);
  TFormObject tree = ParseFormText(text, FileName);
  CheckFormTree(tree, FileName, &TForm::StaticClass());
  TForm* form = MakeForm();
  std::map<std::string, std::map<std::string, std::string>> events;
  TReaderOptions options;
  // The designed form has no methods: a bound event keeps its handler's name.
  options.OnMissingMethod = [&](const std::string& Component, const std::string& Event,
                                const std::string& Method) {
    events[UpperCase(Component)][Event] = Method;
  };
  try {
    ReadComponentFromText(text, FileName, form, nullptr, options);
  } catch (...) {
    delete form;
    throw;
  }
  const bool placed = tree.Props.end() !=
                      std::find_if(tree.Props.begin(), tree.Props.end(),
                                   [](const TFormProperty& p) { return SameText(p.Path, "Left"); });
  AttachForm(form, Left, Top, placed);
  FFormClass = tree.ClassName;
  FFileName = FileName;
  FEvents = std::move(events);
  // The name of the root's own events are kept under the form's name.
  Changed(false);
}

std::string TFormDesigner::FormText() const {
  TFormObject tree = ParseFormText(WriteComponentToText(FForm), "");
  tree.ClassName = FFormClass;
  // A form is shown by its program, never stored visible.
  std::erase_if(tree.Props, [](const TFormProperty& p) { return SameText(p.Path, "Visible"); });
  std::function<void(TFormObject&)> addEvents = [&](TFormObject& Obj) {
    if (auto it = FEvents.find(UpperCase(Obj.Name)); it != FEvents.end())
      for (const auto& [event, handler] : it->second) {
        TFormValue v;
        v.Kind = TFormValueKind::Ident;
        v.Str = handler;
        Obj.Props.push_back(TFormProperty{event, {}, v});
      }
    for (TFormObject& child : Obj.Children)
      addEvents(child);
  };
  addEvents(tree);
  return PrintFormText(tree);
}

void TFormDesigner::Save(const std::string& FileName) {
  const std::string text = FormText();
  const std::filesystem::path target(FileName);
  const std::filesystem::path temp = target.string() + ".saving";
  const auto fail = [&](const std::string& Why) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    throw EFCreateError(Format("Cannot save %s: %s", {FileName, Why}));
  };
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) fail(std::strerror(errno));
    out.write(text.data(), std::streamsize(text.size()));
    out.flush();
    if (!out) fail(std::strerror(errno));
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) fail(ec.message());
  FFileName = FileName;
  FModified = false;
  Changed(false);
}

// ---- Names ----

std::string TFormDesigner::UniqueName(const std::string& ClassName) const {
  const std::string base = NameBase(ClassName);
  int& hint = FNameHints[UpperCase(base)];
  int n = std::max(hint, 1);
  while (FForm->FindComponent(base + std::to_string(n)) ||
         SameText(FForm->GetName(), base + std::to_string(n)))
    ++n;
  hint = n;
  return base + std::to_string(n);
}

void TFormDesigner::NameFreed(const std::string& Name, const std::string& ClassName) {
  const std::string base = NameBase(ClassName);
  auto it = FNameHints.find(UpperCase(base));
  if (it == FNameHints.end()) return;
  if (int n = NameNumber(Name, base); n > 0 && n < it->second) it->second = n;
}

TComponent* TFormDesigner::Find(const std::string& Name) const {
  if (SameText(FForm->GetName(), Name)) return FForm;
  return FForm->FindComponent(Name);
}

// ---- Images of non-visual components, handles ----

void TFormDesigner::AddImage(TComponent* C) {
  auto* image = new TComponentImage(FOwner, C);
  image->SetDesigning(true);
  const TPoint p = DesignPos(C);
  image->SetBounds(p.X, p.Y, TComponentImage::Size, TComponentImage::Size);
  image->SetParent(FForm);
  FImages[C] = image;
}

void TFormDesigner::ClearFrames() {
  // The last made first, each then found at the end of its owner's and its
  // parent's lists.
  for (auto h = FHandles.rbegin(); h != FHandles.rend(); ++h)
    delete *h;
  FHandles.clear();
}

void TFormDesigner::ClearMarks() {
  ClearFrames();
  ClearSquares();
}

void TFormDesigner::ClearSquares() {
  for (TWinControl*& square : FSquares) {
    delete square;
    square = nullptr;
  }
}

void TFormDesigner::PlaceSquares(const TGrabHandle& Frame) {
  TWinControl* parent = Frame.GetParent();
  if (FSquares[0] && FSquares[0]->GetParent() != parent) ClearSquares();
  if (!FSquares[0])
    for (int i = 0; i < 8; ++i) {
      FSquares[i] = new TGrabSquare(this, i);
      FSquares[i]->SetParent(parent);
    }
  // A window made since the squares (a component placed) lies above them.
  TControl* top = nullptr;
  for (int i = parent->GetControlCount() - 1; i >= 0 && !top; --i)
    if (dynamic_cast<TWinControl*>(parent->GetControl(i))) top = parent->GetControl(i);
  for (int i = 0; i < 8; ++i) {
    const TRect r = Frame.HandleRect(i);
    if (top != FSquares[7]) FSquares[i]->BringToFront();
    FSquares[i]->SetBounds(Frame.GetLeft() + r.Left, Frame.GetTop() + r.Top, r.Width(), r.Height());
  }
}

void TFormDesigner::UpdateMarks() {
  const bool single = FSelection.size() == 1;
  // The frame of a component alone moves to the next one alone in the same
  // parent, as its squares do.
  if (single && FHandles.size() == 1 && FHandles.front()->Single())
    if (auto* control = dynamic_cast<TControl*>(FSelection.front());
        control && control->GetParent() == FHandles.front()->GetParent()) {
      FHandles.front()->Retarget(control, ComponentBounds(control));
      PlaceSquares(*FHandles.front());
      return;
    }
  ClearFrames();
  for (TComponent* c : FSelection) {
    if (c == FForm) continue;
    TWinControl* parent = FForm;
    if (auto* control = dynamic_cast<TControl*>(c)) parent = control->GetParent();
    if (!parent) continue;
    auto* frame = new TGrabHandle(FOwner, this, c, single);
    // The designed form shares the designer's names: one named Handles
    // leaves the frame without a name rather than refusing the selection.
    if (single && !FOwner->FindComponent("Handles")) frame->SetName("Handles");
    frame->Surround(ComponentBounds(c));
    frame->SetParent(parent);
    FHandles.push_back(frame);
  }
  if (single && !FHandles.empty())
    PlaceSquares(*FHandles.front());
  else
    ClearSquares();
}

void TFormDesigner::Changed(bool Modifies) {
  if (Modifies) FModified = true;
  UpdateMarks();
  if (OnChange) OnChange();
}

// ---- Selection ----

std::vector<TComponent*> TFormDesigner::Components() const {
  std::vector<TComponent*> list;
  if (!FForm) return list;
  for (int i = 0; i < FForm->GetComponentCount(); ++i)
    list.push_back(FForm->GetComponent(i));
  return list;
}

TRect TFormDesigner::ComponentBounds(TComponent* C) const {
  if (auto* control = dynamic_cast<TControl*>(C)) return control->GetBoundsRect();
  const TPoint p = DesignPos(C);
  return Bounds(p.X, p.Y, TComponentImage::Size, TComponentImage::Size);
}

void TFormDesigner::Select(TComponent* C, bool Add) {
  if (!Add) {
    FSelection.clear();
    if (C) FSelection.push_back(C);
  } else if (auto it = std::find(FSelection.begin(), FSelection.end(), C); it != FSelection.end()) {
    FSelection.erase(it);
  } else {
    std::erase(FSelection, FForm);
    FSelection.push_back(C);
  }
  Changed(false);
}

void TFormDesigner::SelectAll(const std::vector<TComponent*>& Components) {
  FSelection = Components;
  Changed(false);
}

void TFormDesigner::SelectNext(bool Backward) {
  const std::vector<TComponent*> all = Components();
  if (all.empty()) return;
  auto it = FSelection.empty() ? all.end() : std::find(all.begin(), all.end(), FSelection.front());
  std::size_t i = it == all.end() ? (Backward ? 0 : all.size() - 1) : std::size_t(it - all.begin());
  i = Backward ? (i + all.size() - 1) % all.size() : (i + 1) % all.size();
  Select(all[i]);
}

// ---- Placing ----

int TFormDesigner::Snap(int Value) const {
  if (!FSnap) return Value;
  return (Value >= 0 ? Value + GridSize / 2 : Value - GridSize / 2) / GridSize * GridSize;
}

TComponent* TFormDesigner::Place(const TClassInfo& Class, TWinControl* Parent, TRect R) {
  if (!Class.Create) throw EComponentError(Format("%s cannot be placed", {Class.ClassName}));
  TComponent* c = Class.Create(FForm);
  try {
    c->SetName(UniqueName(Class.ClassName));
    // Placed as a form file's reading makes it, so that the component's own
    // design-time behaviour runs at its end (Loaded) just the same.
    c->BeginLoading();
    if (auto* control = dynamic_cast<TControl*>(c)) {
      int w = control->GetWidth(), h = control->GetHeight();
      int left = R.Left - w / 2, top = R.Top - h / 2;
      if (R.Right > R.Left && R.Bottom > R.Top) {
        w = R.Width();
        h = R.Height();
        left = R.Left;
        top = R.Top;
      }
      // Bounds first: a control placed where it goes is drawn once, not moved.
      control->SetBounds(Snap(left), Snap(top), w, h);
      control->SetParent(Parent ? Parent : FForm);
    } else {
      SetDesignPos(c, Point(Snap(R.Left - TComponentImage::Size / 2),
                            Snap(R.Top - TComponentImage::Size / 2)));
      AddImage(c);
    }
    c->EndReading();
    c->Loaded();
  } catch (...) {
    delete c;
    throw;
  }
  const std::vector<TSaved> saved = SaveComponents({c});
  const std::string name = c->GetName();
  FUndo.Push(
      "Place", [this, name] { RemoveByNames({name}); }, [this, saved] { Restore(saved); });
  FSelection = {c};
  Changed(true);
  return c;
}

std::vector<TFormDesigner::TSaved>
TFormDesigner::SaveComponents(const std::vector<TComponent*>& List) const {
  std::vector<TSaved> saved;
  for (TComponent* c : List) {
    TSaved s;
    if (auto* control = dynamic_cast<TControl*>(c); control && control->GetParent() != FForm)
      s.Parent = control->GetParent()->GetName();
    s.Tree = WriteComponentTree(c, FForm);
    saved.push_back(std::move(s));
  }
  return saved;
}

std::vector<TComponent*> TFormDesigner::Restore(const std::vector<TSaved>& Saved) {
  TFormObject wrapper;
  wrapper.Name = FForm->GetName();
  wrapper.ClassName = FFormClass;
  for (const TSaved& s : Saved)
    wrapper.Children.push_back(s.Tree);
  ReadComponentFromText(PrintFormText(wrapper), "", FForm, nullptr);
  std::vector<TComponent*> restored;
  for (const TSaved& s : Saved) {
    TComponent* c = FForm->FindComponent(s.Tree.Name);
    if (!c) continue;
    if (!s.Parent.empty())
      if (auto* parent = dynamic_cast<TWinControl*>(Find(s.Parent)))
        if (auto* control = dynamic_cast<TControl*>(c)) control->SetParent(parent);
    restored.push_back(c);
  }
  for (TComponent* c : Components())
    if (!dynamic_cast<TControl*>(c) && !FImages.contains(c)) AddImage(c);
  FSelection = restored;
  Changed(true);
  return restored;
}

void TFormDesigner::RemoveByNames(const std::vector<std::string>& Names) {
  for (const std::string& name : Names) {
    TComponent* c = FForm->FindComponent(name);
    if (!c) continue;
    // The components nested in a container go with it, the innermost first.
    std::vector<TComponent*> doomed{c};
    for (std::size_t i = 0; i < doomed.size(); ++i)
      if (auto* w = dynamic_cast<TWinControl*>(doomed[i]))
        for (int j = 0; j < w->GetControlCount(); ++j)
          if (w->GetControl(j)->GetOwner() == FForm) doomed.push_back(w->GetControl(j));
    for (auto d = doomed.rbegin(); d != doomed.rend(); ++d) {
      std::erase(FSelection, *d);
      if (auto it = FImages.find(*d); it != FImages.end()) {
        delete it->second;
        FImages.erase(it);
      }
      NameFreed((*d)->GetName(), (*d)->ClassName());
      ClearMarks();
      delete *d;
    }
  }
  Changed(true);
}

// ---- Changes ----

void TFormDesigner::ApplyBounds(const std::string& Name, const TRect& R) {
  TComponent* c = Find(Name);
  if (auto* control = dynamic_cast<TControl*>(c))
    control->SetBounds(R.Left, R.Top, R.Width(), R.Height());
  else if (c) {
    SetDesignPos(c, Point(R.Left, R.Top));
    if (auto it = FImages.find(c); it != FImages.end())
      it->second->SetBounds(R.Left, R.Top, TComponentImage::Size, TComponentImage::Size);
  }
}

void TFormDesigner::SetBoundsOf(const std::vector<TBoundsChange>& Changes) {
  for (const TBoundsChange& b : Changes)
    ApplyBounds(b.Name, b.New);
  FUndo.Push(
      "Bounds",
      [this, Changes] {
        for (const TBoundsChange& b : Changes)
          ApplyBounds(b.Name, b.Old);
        Changed(true);
      },
      [this, Changes] {
        for (const TBoundsChange& b : Changes)
          ApplyBounds(b.Name, b.New);
        Changed(true);
      });
  Changed(true);
}

void TFormDesigner::MoveSelection(int DX, int DY) {
  std::vector<TBoundsChange> changes;
  for (TComponent* c : FSelection) {
    if (c == FForm) continue;
    const TRect r = ComponentBounds(c);
    changes.push_back({c->GetName(), r, Bounds(r.Left + DX, r.Top + DY, r.Width(), r.Height())});
  }
  if (!changes.empty()) SetBoundsOf(changes);
}

void TFormDesigner::SizeSelection(int DW, int DH) {
  std::vector<TBoundsChange> changes;
  for (TComponent* c : FSelection) {
    if (!dynamic_cast<TControl*>(c) || c == FForm) continue;
    const TRect r = ComponentBounds(c);
    changes.push_back({c->GetName(), r,
                       Bounds(r.Left, r.Top, std::max(1, int(r.Width()) + DW),
                              std::max(1, int(r.Height()) + DH))});
  }
  if (!changes.empty()) SetBoundsOf(changes);
}

void TFormDesigner::AlignSelection(TAlignKind Kind) {
  if (FSelection.size() < 2) return;
  const TRect first = ComponentBounds(FSelection.front());
  std::vector<TBoundsChange> changes;
  for (TComponent* c : FSelection) {
    if (c == FForm) continue;
    const TRect r = ComponentBounds(c);
    TRect n = r;
    switch (Kind) {
    case akLefts:
      n = Bounds(first.Left, r.Top, r.Width(), r.Height());
      break;
    case akTops:
      n = Bounds(r.Left, first.Top, r.Width(), r.Height());
      break;
    case akWidths:
      n = Bounds(r.Left, r.Top, first.Width(), r.Height());
      break;
    case akHeights:
      n = Bounds(r.Left, r.Top, r.Width(), first.Height());
      break;
    }
    changes.push_back({c->GetName(), r, n});
  }
  SetBoundsOf(changes);
}

void TFormDesigner::DeleteSelection() {
  std::vector<TComponent*> roots;
  for (TComponent* c : FSelection) {
    if (c == FForm) continue;
    // One nested in another selected component goes with it.
    bool nested = false;
    if (auto* control = dynamic_cast<TControl*>(c))
      for (TWinControl* p = control->GetParent(); p && !nested; p = p->GetParent())
        nested = std::find(FSelection.begin(), FSelection.end(), p) != FSelection.end();
    if (!nested) roots.push_back(c);
  }
  if (roots.empty()) return;
  const std::vector<TSaved> saved = SaveComponents(roots);
  std::vector<std::string> names;
  for (TComponent* c : roots)
    names.push_back(c->GetName());
  // References to what goes, from what stays, come back with undo.
  struct TRef {
    std::string Component, Path, Target;
  };
  std::vector<TRef> refs;
  for (TComponent* other : Components())
    for (const TPropRow& row : PropRows(other, false))
      if (row.Prop->Type->Kind == TTypeKind::Class && IsComponentReference(*row.Prop->Type))
        if (auto* target =
                dynamic_cast<TComponent*>(std::get<TObject*>(row.Prop->Get(row.Instance))))
          if (std::find(names.begin(), names.end(), target->GetName()) != names.end() &&
              std::find(names.begin(), names.end(), other->GetName()) == names.end())
            refs.push_back({other->GetName(), row.Path, target->GetName()});
  RemoveByNames(names);
  FUndo.Push(
      "Delete",
      [this, saved, refs] {
        Restore(saved);
        for (const TRef& r : refs)
          if (TComponent* c = Find(r.Component))
            SetValueText(FindPropRow(c, r.Path), FForm, r.Target);
        Changed(true);
      },
      [this, names] { RemoveByNames(names); });
}

void TFormDesigner::SetProperty(const std::string& Path, const std::string& Text) {
  std::vector<TComponent*> targets = FSelection;
  if (targets.empty()) targets.push_back(FForm);
  // Each component's value before and after, by its name before and after
  // (they differ when the Name itself is set).
  struct TStep {
    std::string OldName, NewName;
    TRowValue Old, New;
  };
  std::vector<TStep> steps;
  const bool renaming = SameText(Path, "Name");
  try {
    for (TComponent* c : targets) {
      const TPropRow row = FindPropRow(c, Path);
      if (!row.Prop) throw EPropertyError(Format("Property %s does not exist", {Path}));
      const std::string old = c->GetName();
      steps.push_back({old, old, SaveRowValue(row), {}});
      SetValueText(row, FForm, Text);
      steps.back().NewName = c->GetName();
      steps.back().New = SaveRowValue(FindPropRow(c, Path));
      if (renaming) RenameEvents(old, c->GetName());
    }
  } catch (...) {
    // What this step set goes back, the value of the one that refused too
    // (a writer may have changed some of it before it raised).
    for (const TStep& s : steps)
      if (TComponent* c = Find(s.NewName)) {
        if (renaming) RenameEvents(s.NewName, s.OldName);
        RestoreRowValue(FindPropRow(c, Path), FForm, s.Old);
      }
    Changed(false);
    throw;
  }
  const auto put = [this, Path, renaming](const std::string& From, const std::string& To,
                                          const TRowValue& Value) {
    if (TComponent* c = Find(From)) {
      if (renaming) RenameEvents(From, To);
      RestoreRowValue(FindPropRow(c, Path), FForm, Value);
    }
  };
  FUndo.Push(
      "Property",
      [this, steps, put] {
        for (const TStep& s : steps)
          put(s.NewName, s.OldName, s.Old);
        Changed(true);
      },
      [this, steps, put] {
        for (const TStep& s : steps)
          put(s.OldName, s.NewName, s.New);
        Changed(true);
      });
  Changed(true);
}

void TFormDesigner::RenameEvents(const std::string& From, const std::string& To) {
  auto it = FEvents.find(UpperCase(From));
  if (it == FEvents.end()) return;
  auto handlers = std::move(it->second);
  FEvents.erase(it);
  FEvents[UpperCase(To)] = std::move(handlers);
}

std::string TFormDesigner::EventHandler(TComponent* C, const std::string& Event) const {
  auto it = FEvents.find(UpperCase(C->GetName()));
  if (it == FEvents.end()) return "";
  for (const auto& [event, handler] : it->second)
    if (SameText(event, Event)) return handler;
  return "";
}

void TFormDesigner::PutEvent(const std::string& Component, const std::string& Event,
                             const std::string& Handler) {
  auto& events = FEvents[UpperCase(Component)];
  std::erase_if(events, [&](const auto& e) { return SameText(e.first, Event); });
  if (!Handler.empty()) events[Event] = Handler;
}

void TFormDesigner::SetEvent(const std::string& Event, const std::string& Handler) {
  if (!Handler.empty() && !IsValidIdent(Handler))
    throw EPropertyError(Format("'%s' is not a valid method name", {Handler}));
  std::vector<TComponent*> targets = FSelection;
  if (targets.empty()) targets.push_back(FForm);
  struct TOld {
    std::string Name, Handler;
  };
  std::vector<TOld> olds;
  for (TComponent* c : targets) {
    const TPropRow row = FindPropRow(c, Event);
    if (!row.Prop || row.Prop->Type->Kind != TTypeKind::Method)
      throw EPropertyError(Format("Event %s does not exist", {Event}));
    olds.push_back({c->GetName(), EventHandler(c, Event)});
  }
  const std::string event = FindPropRow(targets.front(), Event).Prop->Name;
  for (const TOld& o : olds)
    PutEvent(o.Name, event, Handler);
  FUndo.Push(
      "Event",
      [this, olds, event] {
        for (const TOld& o : olds)
          PutEvent(o.Name, event, o.Handler);
        Changed(true);
      },
      [this, olds, event, Handler] {
        for (const TOld& o : olds)
          PutEvent(o.Name, event, Handler);
        Changed(true);
      });
  Changed(true);
}

// ---- Clipboard ----

std::string TFormDesigner::CopyText() const {
  std::string text;
  for (TComponent* c : FSelection)
    if (c != FForm) text += PrintFormText(WriteComponentTree(c, FForm));
  return text;
}

void TFormDesigner::Copy() const {
  const std::string text = CopyText();
  if (!text.empty()) SetClipboardText(text);
}

void TFormDesigner::Cut() {
  Copy();
  DeleteSelection();
}

void TFormDesigner::Paste() {
  PasteText(GetClipboardText());
}

void TFormDesigner::PasteText(const std::string& Text) {
  if (Trim(Text).empty()) return;
  TFormObject clip = ParseFormText("object Clipboard: TForm\n" + Text + "\nend\n", "Clipboard");
  if (clip.Children.empty()) return;
  // Names that clash take the next free name of their class; references
  // among the pasted components follow, and those to components that this
  // form lacks are dropped.
  std::map<std::string, std::string> renamed;
  std::vector<std::string> taken;
  std::function<void(TFormObject&)> rename = [&](TFormObject& Obj) {
    const std::string old = Obj.Name;
    const bool clash =
        Find(Obj.Name) || std::find_if(taken.begin(), taken.end(), [&](const std::string& t) {
                            return SameText(t, Obj.Name);
                          }) != taken.end();
    if (clash) {
      std::string name;
      do
        name = UniqueName(Obj.ClassName), ++FNameHints[UpperCase(NameBase(Obj.ClassName))];
      while (std::find_if(taken.begin(), taken.end(),
                          [&](const std::string& t) { return SameText(t, name); }) != taken.end());
      --FNameHints[UpperCase(NameBase(Obj.ClassName))];
      Obj.Name = name;
    }
    taken.push_back(Obj.Name);
    renamed[UpperCase(old)] = Obj.Name;
    for (TFormObject& child : Obj.Children)
      rename(child);
  };
  for (TFormObject& obj : clip.Children)
    rename(obj);
  std::function<void(TFormObject&)> fixRefs = [&](TFormObject& Obj) {
    const TClassInfo* cls = GetClass(Obj.ClassName);
    if (!cls) throw EClassNotFound(Format("Class %s not found", {Obj.ClassName}));
    std::erase_if(Obj.Props, [&](TFormProperty& p) {
      const TPropInfo* info = cls->FindProp(p.Path);
      if (!info || info->Type->Kind != TTypeKind::Class || !IsComponentReference(*info->Type))
        return false;
      if (auto it = renamed.find(UpperCase(p.Value.Str)); it != renamed.end()) {
        p.Value.Str = it->second;
        return false;
      }
      return !Find(p.Value.Str);
    });
    for (TFormObject& child : Obj.Children)
      fixRefs(child);
  };
  std::vector<TSaved> saved;
  TWinControl* target = FForm;
  if (FSelection.size() == 1 && AcceptsControls(FSelection.front()) && FSelection.front() != FForm)
    target = static_cast<TWinControl*>(FSelection.front());
  // A copy pasted beside its original goes a grid step down and right of
  // whatever already lies at its place, so that each copy can be seen. A
  // control that would lie out of the container's sight (a group box's copy
  // pasted into the group box) is moved in, as far as it fits.
  const auto offset = [&](TFormObject& Obj) {
    TFormProperty* left = nullptr;
    TFormProperty* top = nullptr;
    int width = 0, height = 0;
    for (TFormProperty& p : Obj.Props) {
      if (p.Value.Kind != TFormValueKind::Integer) continue;
      if (SameText(p.Path, "Left")) left = &p;
      if (SameText(p.Path, "Top")) top = &p;
      if (SameText(p.Path, "Width")) width = int(p.Value.Int);
      if (SameText(p.Path, "Height")) height = int(p.Value.Int);
    }
    if (!left || !top) return;
    if (const TClassInfo* cls = GetClass(Obj.ClassName);
        cls && cls->InheritsFrom(&TControl::StaticClass())) {
      // The farthest place where it fits, on the grid while it is on.
      const auto fit = [&](std::int64_t& Value, int Size, int Extent) {
        if (Value + Size <= Extent) return;
        const int at = std::max(0, Extent - Size);
        Value = FSnap ? at / GridSize * GridSize : at;
      };
      const TRect client = target->GetClientRect();
      fit(left->Value.Int, width, client.Right);
      fit(top->Value.Int, height, client.Bottom);
    }
    const auto occupied = [&] {
      for (TComponent* c : Components()) {
        auto* control = dynamic_cast<TControl*>(c);
        const TRect r = ComponentBounds(c);
        if ((!control || control->GetParent() == target) && r.Left == left->Value.Int &&
            r.Top == top->Value.Int)
          return true;
      }
      return false;
    };
    while (occupied()) {
      left->Value.Int += GridSize;
      top->Value.Int += GridSize;
    }
  };
  for (TFormObject& obj : clip.Children) {
    fixRefs(obj);
    offset(obj);
    saved.push_back({target == FForm ? "" : target->GetName(), obj});
  }
  const std::vector<TComponent*> pasted = Restore(saved);
  std::vector<std::string> names;
  for (TComponent* c : pasted)
    names.push_back(c->GetName());
  FUndo.Push(
      "Paste", [this, names] { RemoveByNames(names); }, [this, saved] { Restore(saved); });
}

// ---- Packages ----

namespace {
bool FromModule(const TComponent* C, HMODULE Module) {
  for (const std::string& page : PalettePages())
    for (const TPaletteEntry& e : PaletteClasses(page))
      if (e.Module == Module && C->InheritsFrom(*e.Class)) return true;
  return false;
}
} // namespace

int TFormDesigner::CountComponentsOf(HMODULE Module) const {
  int n = 0;
  for (TComponent* c : Components())
    n += FromModule(c, Module) ? 1 : 0;
  return n;
}

void TFormDesigner::RemoveComponentsOf(HMODULE Module) {
  std::vector<std::string> names;
  for (TComponent* c : Components())
    if (FromModule(c, Module)) names.push_back(c->GetName());
  RemoveByNames(names);
  // Steps may hold components of classes that go with the package.
  FUndo.Clear();
}

// ---- Mouse and keys ----

TComponent* TFormDesigner::ComponentOf(TControl* Sender) const {
  if (auto* image = dynamic_cast<TComponentImage*>(Sender)) return image->Component();
  if (auto* frame = dynamic_cast<TGrabHandle*>(Sender)) return frame->Component();
  for (TControl* c = Sender; c; c = c->GetParent())
    if (c == FForm || c->GetOwner() == FForm) return c;
  return FForm;
}

TWinControl* TFormDesigner::ContainerAt(TPoint FormPoint) const {
  TWinControl* container = FForm;
  for (;;) {
    const TPoint local = container->ScreenToClient(FForm->ClientToScreen(FormPoint));
    TControl* c = container->ControlAtPos(local, true);
    auto* w = dynamic_cast<TWinControl*>(c);
    if (!w || w->GetOwner() != FForm || !AcceptsControls(w)) return container;
    container = w;
  }
}

namespace {
TPoint MessagePoint(TControl* Sender, const TMessage& Message) {
  return Sender->ClientToScreen(Point(LParamX(Message.LParam), LParamY(Message.LParam)));
}
} // namespace

void TFormDesigner::MouseDown(TControl* Sender, TMessage& Message) {
  const TPoint screen = MessagePoint(Sender, Message);
  const TShiftState shift = MouseShiftState(Message.WParam);
  TComponent* c = ComponentOf(Sender);
  FDragStart = FDragLast = screen;
  SetCapture(FForm->GetHandle());
  if (FPlacing) {
    FDragParent = AcceptsControls(c) ? static_cast<TWinControl*>(c)
                                     : ContainerAt(FForm->ScreenToClient(screen));
    FDrag = TDrag::Place;
    return;
  }
  if (c == FForm) {
    if (!shift.Contains(ssShift)) Select(FForm);
    FDrag = TDrag::Band;
    return;
  }
  if (shift.Contains(ssShift)) {
    Select(c, true);
    FDrag = TDrag::None;
    return;
  }
  if (std::find(FSelection.begin(), FSelection.end(), c) == FSelection.end()) Select(c);
  FDrag = TDrag::Move;
  FDragBounds.clear();
  for (TComponent* s : FSelection)
    if (s != FForm) FDragBounds.push_back({s->GetName(), ComponentBounds(s), ComponentBounds(s)});
}

void TFormDesigner::BeginResize(int Handle, TPoint Screen) {
  if (FSelection.size() != 1) return;
  SetCapture(FForm->GetHandle());
  FDrag = TDrag::Size;
  FSizeHandle = Handle;
  FDragStart = FDragLast = Screen;
  const TRect r = ComponentBounds(FSelection.front());
  FDragBounds = {{FSelection.front()->GetName(), r, r}};
}

void TFormDesigner::MouseMove(TControl* Sender, TMessage& Message) {
  const TPoint screen = MessagePoint(Sender, Message);
  FDragLast = screen;
  const int dx = screen.X - FDragStart.X, dy = screen.Y - FDragStart.Y;
  if (FDrag == TDrag::Move) {
    for (TBoundsChange& b : FDragBounds) {
      b.New = Bounds(Snap(b.Old.Left + dx), Snap(b.Old.Top + dy), b.Old.Width(), b.Old.Height());
      ApplyBounds(b.Name, b.New);
    }
    UpdateMarks();
  } else if (FDrag == TDrag::Size && !FDragBounds.empty()) {
    TBoundsChange& b = FDragBounds.front();
    TRect r = b.Old;
    static constexpr int side[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                       {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};
    const int sx = side[FSizeHandle][0], sy = side[FSizeHandle][1];
    if (sx < 0) r.Left = std::min(Snap(r.Left + dx), int(r.Right) - 1);
    if (sx > 0) r.Right = std::max(Snap(r.Right + dx), int(r.Left) + 1);
    if (sy < 0) r.Top = std::min(Snap(r.Top + dy), int(r.Bottom) - 1);
    if (sy > 0) r.Bottom = std::max(Snap(r.Bottom + dy), int(r.Top) + 1);
    b.New = r;
    ApplyBounds(b.Name, r);
    UpdateMarks();
  } else if (FDrag == TDrag::Band || FDrag == TDrag::Place) {
    TWinControl* parent = FDrag == TDrag::Band ? FForm : FDragParent;
    FBand.Show(parent,
               Normalized(parent->ScreenToClient(FDragStart), parent->ScreenToClient(screen)));
  }
}

void TFormDesigner::MouseUp(TControl* Sender, TMessage& Message) {
  MouseMove(Sender, Message);
  const TDrag drag = FDrag;
  FDrag = TDrag::None;
  FBand.Hide();
  if (GetCapture() == FForm->GetHandle()) ReleaseCapture();
  switch (drag) {
  case TDrag::Place: {
    const TClassInfo* cls = FPlacing;
    FPlacing = nullptr;
    TWinControl* parent = FDragParent;
    const TPoint a = parent->ScreenToClient(FDragStart), b = parent->ScreenToClient(FDragLast);
    TRect r = Normalized(a, b);
    // A click, or a drag too short to mean a size, places at the default size.
    if (r.Width() < 4 || r.Height() < 4) r = Rect(a.X, a.Y, a.X, a.Y);
    Place(*cls, parent, r);
    if (OnPlaced) OnPlaced();
    return;
  }
  case TDrag::Move:
  case TDrag::Size: {
    std::vector<TBoundsChange> moved;
    for (const TBoundsChange& b : FDragBounds)
      if (b.Old != b.New) moved.push_back(b);
    if (!moved.empty()) SetBoundsOf(moved);
    return;
  }
  case TDrag::Band: {
    const TRect band =
        Normalized(FForm->ScreenToClient(FDragStart), FForm->ScreenToClient(FDragLast));
    if (band.Width() < 2 && band.Height() < 2) return;
    std::vector<TComponent*> inside;
    for (TComponent* c : Components()) {
      auto* control = dynamic_cast<TControl*>(c);
      if (control && control->GetParent() != FForm) continue;
      if (Intersects(band, ComponentBounds(c))) inside.push_back(c);
    }
    SelectAll(inside);
    return;
  }
  case TDrag::None:
    return;
  }
}

bool TFormDesigner::KeyDown(Word Key, TShiftState Shift) {
  if (OnShortCut && OnShortCut(Key, Shift)) return true;
  const bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift);
  int dx = 0, dy = 0;
  switch (Key) {
  case VK_LEFT:
    dx = -1;
    break;
  case VK_RIGHT:
    dx = 1;
    break;
  case VK_UP:
    dy = -1;
    break;
  case VK_DOWN:
    dy = 1;
    break;
  case VK_TAB:
    SelectNext(shift);
    return true;
  case VK_ESCAPE:
    if (FPlacing) {
      FPlacing = nullptr;
      if (OnPlaced) OnPlaced();
    } else if (FSelection.size() == 1 && FSelection.front() != FForm) {
      auto* control = dynamic_cast<TControl*>(FSelection.front());
      Select(control && control->GetParent() ? control->GetParent() : FForm);
    }
    return true;
  case VK_DELETE:
    DeleteSelection();
    return true;
  default:
    return false;
  }
  // Ctrl+arrow moves by a pixel, Shift+arrow sizes by a pixel, an arrow alone
  // moves by the grid's step (a pixel without the grid).
  if (shift)
    SizeSelection(dx, dy);
  else if (ctrl || !FSnap)
    MoveSelection(dx, dy);
  else
    MoveSelection(dx * GridSize, dy * GridSize);
  return true;
}

TControl* TFormDesigner::ComponentControl(TComponent* Component) const {
  auto it = FImages.find(Component);
  return it == FImages.end() ? nullptr : it->second;
}

void TFormDesigner::SetSnapToGrid(bool Value) {
  FSnap = Value;
  if (FForm) FForm->Invalidate();
}

void TFormDesigner::PaintGrid(HDC DC) {
  if (!FSnap || !FForm) return;
  TCanvas canvas;
  canvas.SetHandle(DC);
  const TRect r = FForm->GetClientRect();
  for (int y = 0; y < r.Bottom; y += GridSize)
    for (int x = 0; x < r.Right; x += GridSize)
      canvas.SetPixel(x, y, clBlack);
  canvas.SetHandle(0);
}

bool TFormDesigner::IsDesignMsg(TControl* Sender, TMessage& Message) {
  switch (Message.Msg) {
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    MouseDown(Sender, Message);
    return true;
  case WM_MOUSEMOVE:
    if (FDrag != TDrag::None) MouseMove(Sender, Message);
    return true;
  case WM_LBUTTONUP:
    if (FDrag != TDrag::None) MouseUp(Sender, Message);
    return true;
  case WM_RBUTTONDOWN:
  case WM_RBUTTONUP:
  case WM_CHAR:
  case WM_KEYUP:
    return true;
  case CM_DIALOGKEY:
    // Not consumed: the key comes on as WM_KEYDOWN.
    Message.Result = 0;
    return true;
  case WM_KEYDOWN:
    KeyDown(Word(Message.WParam), KeyboardShiftState());
    return true;
  case WM_CLOSE:
    // The designed form is closed with the designer, never by its own box.
    return Sender == FForm;
  default:
    return false;
  }
}
