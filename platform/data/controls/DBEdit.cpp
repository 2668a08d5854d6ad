// DBEdit.cpp - the data-aware edit.
#include "DBEdit.h"

#include "Utf8.h"

namespace {
constexpr Char Backspace = 8, CtrlV = 22, CtrlX = 24, Escape = 27;
} // namespace

const TClassInfo& TDBEdit::StaticClass() {
  using C = TDBEdit;
  static const TClassInfo Info =
      TClassBuilder<C>("TDBEdit")
          .PublishAll({"AutoSelect", "AutoSize", "BorderStyle", "CharCase", "Color", "Ctl3D"})
          .Publish("DataField", &C::GetDataField, &C::SetDataField)
          .Publish("DataSource", &C::GetDataSource, &C::SetDataSource)
          .PublishAll({"DragCursor", "DragMode", "Enabled", "Font", "MaxLength", "ParentColor",
                       "ParentCtl3D", "ParentFont", "ParentShowHint", "PasswordChar", "PopupMenu"})
          .Publish("ReadOnly", &C::GetReadOnly, &C::SetReadOnly, false)
          .PublishAll({"ShowHint", "TabOrder", "TabStop", "Visible", "OnChange", "OnClick",
                       "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit",
                       "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove",
                       "OnMouseUp"})
          .Build();
  return Info;
}

TDBEdit::TDBEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  // The text is the field's; the name shows only in an unbound edit at design time.
  ControlStyle.Exclude(csSetCaption);
  TCustomEdit::SetReadOnly(true); // until the link edits
  FDataLink.SetControl(this);
  FDataLink.SetOnDataChange({this, &TDBEdit::DataChange});
  FDataLink.SetOnEditingChange({this, &TDBEdit::EditingChange});
  FDataLink.SetOnUpdateData({this, &TDBEdit::UpdateData});
}

void TDBEdit::SetDataSource(TDataSource* Value) {
  FDataLink.SetDataSource(Value);
  if (Value) FreeNotification(Value);
}

void TDBEdit::Loaded() {
  inherited::Loaded();
  if (IsDesigning()) DataChange(this);
}

void TDBEdit::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent && AComponent == GetDataSource()) SetDataSource(nullptr);
}

// ---- the link's callbacks ----

void TDBEdit::DataChange(TObject*) {
  TField* field = FDataLink.GetField();
  if (!field) {
    FAlignment = taLeftJustify;
    SetEditMask("");
    SetMaxLength(0);
    SetEditText(IsDesigning() ? GetName() : std::string());
    return;
  }
  if (FAlignment != field->GetAlignment()) {
    FAlignment = field->GetAlignment();
    Invalidate();
  }
  SetEditMask(field->GetEditMask());
  // The field decides the length, whatever the form file said.
  SetMaxLength(field->GetDataType() == ftString ? field->GetSize() : 0);
  if (FFocused && FDataLink.GetCanModify())
    SetText(field->GetText());
  else
    SetEditText(field->GetDisplayText());
}

// Typed characters reach the text only while the link edits.
void TDBEdit::EditingChange(TObject*) {
  TCustomEdit::SetReadOnly(!FDataLink.GetEditing());
}

// The mask's check first: a text at fault raises and nothing is written.
void TDBEdit::UpdateData(TObject*) {
  ValidateEdit();
  FDataLink.GetField()->SetText(GetText());
}

// ---- editing: each way of changing the text asks the link to edit first ----

void TDBEdit::Change() {
  FDataLink.Modified();
  inherited::Change();
}

bool TDBEdit::EditCanModify() {
  return FDataLink.Edit();
}

void TDBEdit::Reset() {
  FDataLink.Reset();
  SelectAll();
}

void TDBEdit::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  if (Key == VK_DELETE || (Key == VK_INSERT && Shift.Contains(ssShift))) FDataLink.EditForKey();
}

// A character that the field refuses beeps and is dropped before it can
// put the dataset into edit state.
void TDBEdit::KeyPress(Char& Key) {
  inherited::KeyPress(Key);
  TField* field = FDataLink.GetField();
  if (Utf8::IsPrintable(Key) && field && !field->IsValidChar(Key)) {
    MessageBeep(0);
    Key = 0;
  }
  if (Key == Backspace || Key == CtrlV || Key == CtrlX || Utf8::IsPrintable(Key)) {
    FDataLink.EditForKey();
  } else if (Key == Escape) {
    FDataLink.Reset();
    SelectAll();
    Key = 0;
  }
}

void TDBEdit::WMCut(TMessage& Message) {
  FDataLink.Edit();
  inherited::WMCut(Message);
}

void TDBEdit::WMPaste(TMessage& Message) {
  FDataLink.Edit();
  inherited::WMPaste(Message);
}

// ---- focus ----

void TDBEdit::SetFocused(bool Value) {
  if (FFocused == Value) return;
  FFocused = Value;
  if (FAlignment != taLeftJustify) Invalidate(); // aligned only while unfocused
  FDataLink.Reset();
}

void TDBEdit::CMEnter(TMessage& Message) {
  SetFocused(true);
  inherited::CMEnter(Message); // selects as AutoSelect says, then OnEnter
}

// Leaving writes the text into the field. When that fails the user stays in
// the edit, the text selected, and the error goes on to the application's
// report; OnExit runs only after a good write, so it sees the field's value.
// The masked edit's own exit check is not needed: UpdateData validates.
void TDBEdit::CMExit(TMessage&) {
  try {
    FDataLink.UpdateRecord();
  } catch (...) {
    SelectAll();
    if (CanFocus()) SetFocus();
    throw;
  }
  SetFocused(false);
  DoExit();
}

// Unfocused, a right-aligned or centred field's text is drawn again over the
// edit window's own left-aligned text.
void TDBEdit::PaintWindow(HDC DC) {
  inherited::PaintWindow(DC);
  if (FAlignment == taLeftJustify || FFocused) return;
  if (!FCanvas) FCanvas = std::make_unique<TCanvas>();
  FCanvas->SetHandle(DC);
  struct TRelease {
    TCanvas* C;
    ~TRelease() { C->SetHandle(0); }
  } release{FCanvas.get()};
  FCanvas->SetFont(GetFont());
  FCanvas->GetFont()->SetColor(IsEnabledInParents() ? GetFont()->GetColor() : clGrayText);
  FCanvas->GetBrush()->SetColor(GetColor());
  std::string text = GetEditText();
  if (const Char p = GetPasswordChar()) text = Utf8::Encode(std::u32string(Utf8::Length(text), p));
  const TRect area = TextRect();
  const int width = FCanvas->TextWidth(text);
  const int x =
      FAlignment == taRightJustify ? area.Right - width : (area.Left + area.Right - width) / 2;
  FCanvas->TextRect(area, x, area.Top, text);
}

namespace {
// Form files may name the class; it is known once the unit is loaded.
const TRegisterClasses DBEditClasses{&TDBEdit::StaticClass()};
} // namespace
