// FieldDataLink.cpp - TFieldDataLink.
#include "FieldDataLink.h"

#include "Controls.h"

void TFieldDataLink::SetFieldName(const std::string& Value) {
  if (FFieldName == Value) return;
  FFieldName = Value;
  UpdateField();
}

// None first, then the field of the name: a control hears of a change of
// field as a change to none and one to the new field, and of none before the
// error when the dataset has no such field.
void TFieldDataLink::UpdateField() {
  SetField(nullptr);
  if (GetActive() && !FFieldName.empty()) SetField(GetDataSet()->FieldByName(FFieldName));
}

void TFieldDataLink::SetField(TField* Value) {
  if (FField == Value) return;
  FField = Value;
  EditingChanged();
  RecordChanged(nullptr);
}

bool TFieldDataLink::GetCanModify() const {
  return !GetReadOnly() && FField && FField->GetCanModify();
}

bool TFieldDataLink::Edit() {
  if (GetCanModify()) TDataLink::Edit();
  return FEditing;
}

bool TFieldDataLink::EditForKey() {
  if (Edit()) return true;
  const TDataSet* dataSet = GetDataSet();
  if (dataSet && dataSet->GetActive() && !dataSet->GetCanModify()) MessageBeep(0);
  return false;
}

void TFieldDataLink::ActiveChanged() {
  UpdateField();
  FOnActiveChange(this);
}

void TFieldDataLink::EditingChanged() {
  SetEditing(TDataLink::GetEditing() && GetCanModify());
}

void TFieldDataLink::SetEditing(bool Value) {
  if (FEditing == Value) return;
  FEditing = Value;
  FModified = false;
  FOnEditingChange(this);
}

void TFieldDataLink::RecordChanged(TField* Field) {
  if (Field && Field != FField) return;
  FOnDataChange(this);
  FModified = false;
}

void TFieldDataLink::UpdateData() {
  if (!FModified) return;
  if (FField) FOnUpdateData(this);
  FModified = false;
}

void TFieldDataLink::FocusControl(TField* Field) {
  if (!Field || Field != FField) return;
  if (auto* control = dynamic_cast<TWinControl*>(FControl); control && control->CanFocus())
    control->SetFocus();
}

const TClassInfo& TFieldDataLink::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TFieldDataLink>("TFieldDataLink").Build();
  return Info;
}
