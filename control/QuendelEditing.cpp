// QuendelEditing.cpp - TKorvane: the field data link's callbacks, the display
// modes, and the ways of editing that put the dataset into edit state.
#include "Quendel.h"

#include "Utf8.h"

namespace {
constexpr Char Backspace = 8, CtrlV = 22, CtrlX = 24, Escape = 27;
} // namespace

// Three display modes: no field (empty text, the name at design time), the
// field's display form, and its edit form while focused and modifiable.
void TKorvane::DataChange(TObject*) {
  TField* field = FDataLink->GetField();
  if (!field) {
    FAlignment = taLeftJustify;
    TCustomMaskEdit::SetEditMask(""); // FEditMask keeps the control's own
    SetMaxLength(0);
    SetEditText(IsDesigning() ? GetName() : std::string());
    return;
  }
  if (FAlignment != field->GetAlignment()) {
    SetEditText("");
    FAlignment = field->GetAlignment();
    Invalidate();
  }
  TCustomMaskEdit::SetEditMask(FEditMask); // never the field's
  // The field decides the length, whatever the form file said.
  SetMaxLength(field->GetDataType() == ftString ? field->GetSize() : 0);
  if (FFocused && FDataLink->GetCanModify())
    SetText(field->GetText());
  else
    SetEditText(field->GetDisplayText());
}

// Typed characters reach the text only while the link edits. A record that
// has just become editable after an insert gets the default value (empty
// included); a text the field cannot take raises its conversion error.
void TKorvane::EditingChange(TObject*) {
  TCustomEdit::SetReadOnly(!FDataLink->GetEditing());
  TDataSet* dataSet = FDataLink->GetDataSet();
  if (dataSet && dataSet->GetState() == dsInsert && FDataLink->GetCanModify())
    FDataLink->GetField()->SetText(FDefaultValue);
}

// The mask's check first: a text at fault raises and nothing is written.
void TKorvane::UpdateData(TObject*) {
  ValidateEdit();
  FDataLink->GetField()->SetText(GetText());
}

void TKorvane::Change() {
  FDataLink->Modified();
  inherited::Change();
}

bool TKorvane::EditCanModify() {
  return FDataLink->Edit();
}

void TKorvane::Reset() {
  FDataLink->Reset();
  SelectAll();
}

void TKorvane::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  if (Key == VK_DELETE || (Key == VK_INSERT && Shift.Contains(ssShift))) FDataLink->EditForKey();
}

// A character that the field refuses beeps and is dropped before it can
// put the dataset into edit state. Escape shows the field's value again.
void TKorvane::KeyPress(Char& Key) {
  inherited::KeyPress(Key);
  TField* field = FDataLink->GetField();
  if (Utf8::IsPrintable(Key) && field && !field->IsValidChar(Key)) {
    MessageBeep(0);
    Key = 0;
  }
  if (Key == Backspace || Key == CtrlV || Key == CtrlX || Utf8::IsPrintable(Key)) {
    FDataLink->EditForKey();
  } else if (Key == Escape) {
    FDataLink->Reset();
    SelectAll();
    Key = 0;
  }
}

void TKorvane::WMCut(TMessage& Message) {
  FDataLink->Edit();
  inherited::WMCut(Message);
}

void TKorvane::WMPaste(TMessage& Message) {
  FDataLink->Edit();
  inherited::WMPaste(Message);
}

// The unfocused drawing differs from the focused one only for an aligned
// field without a mask; the text switches between display and edit form.
void TKorvane::SetFocused(bool Value) {
  if (FFocused == Value) return;
  FFocused = Value;
  if (FAlignment != taLeftJustify && !GetMasked()) Invalidate();
  FDataLink->Reset();
}

void TKorvane::CMEnter(TMessage& Message) {
  SetFocused(true);
  inherited::CMEnter(Message);
}
