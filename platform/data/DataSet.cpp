// DataSet.cpp - TDataSet: states, moves, editing and the data events.
//
// The state machine: inactive -> browse on open; browse -> edit (Edit) or
// insert (Insert, Append); edit and insert -> browse on Post or Cancel. Every
// operation either completes or leaves the dataset as it was: the engine is
// asked first, the state and the buffer change after it answered.
#include "Db.h"

#include <algorithm>

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner) {}

TDataSet::~TDataSet() {
  Destroying();
  while (!FDataSources.empty())
    FDataSources.back()->SetDataSet(nullptr);
  DestroyDefaultFields();
  for (TField* field : FFields)
    field->FDataSet = nullptr;
}

void TDataSet::CloseForDestroy() {
  Destroying();
  if (GetActive()) {
    SetState(dsInactive);
    InternalClose();
  }
}

// ---- Opening and closing ----

void TDataSet::SetActive(bool Value) {
  if (GetComponentState().Contains(csReading)) {
    FStreamedActive = Value;
    return;
  }
  if (Value == GetActive()) return;
  if (Value) {
    FBeforeOpen(this);
    try {
      BindFields(InternalOpen());
      ReadCursor();
    } catch (...) {
      InternalClose();
      FRecord = nullptr;
      DestroyDefaultFields();
      for (TField* field : FFields)
        field->FFieldNo = -1;
      throw;
    }
    SetState(dsBrowse);
    FAfterOpen(this);
  } else {
    FBeforeClose(this);
    SetState(dsInactive); // the links let go of the fields before the default ones go
    InternalClose();
    DestroyDefaultFields();
    for (TField* field : FFields)
      field->FFieldNo = -1;
    FBuffer.clear();
    FRecord = nullptr;
    FBOF = FEOF = true;
    FAfterClose(this);
  }
}

// Default fields for every column, or the persistent fields bound to theirs.
void TDataSet::BindFields(const std::vector<TFieldDef>& Defs) {
  if (FFields.empty()) {
    FDefaultFields = true;
    for (const TFieldDef& def : Defs) {
      TField* field = CreateField(this, def.DataType);
      field->FFieldName = def.Name;
      if (def.DataType == ftString || def.DataType == ftBCD) field->FSize = def.Size;
      field->FRequired = def.Required;
      field->SetDataSet(this);
    }
  }
  for (std::size_t i = 0; i < FFields.size(); ++i) {
    TField* field = FFields[i];
    auto def = std::find_if(Defs.begin(), Defs.end(), [&](const TFieldDef& d) {
      return SameText(d.Name, field->FFieldName);
    });
    if (def == Defs.end())
      throw EDatabaseError("Field '" + field->FFieldName + "' not found in '" + GetName() + "'");
    if (def->DataType != field->FDataType)
      throw EDatabaseError("Type mismatch for field '" + field->FFieldName + "': expecting " +
                           TypeInfoOf<TFieldType>()->EnumName(field->FDataType) + ", actual " +
                           TypeInfoOf<TFieldType>()->EnumName(def->DataType));
    field->FFieldNo = int(def - Defs.begin());
  }
  // The buffer holds every column, in the engine's order.
  FBuffer.assign(Defs.size(), TDbValue());
}

void TDataSet::DestroyDefaultFields() {
  if (!FDefaultFields) return;
  FDefaultFields = false;
  std::vector<TField*> fields = FFields;
  for (TField* field : fields)
    if (field->GetOwner() == this) delete field;
}

void TDataSet::AddField(TField* Field) {
  FFields.push_back(Field);
  Field->FDataSet = this;
}

void TDataSet::RemoveField(TField* Field) {
  FFields.erase(std::remove(FFields.begin(), FFields.end(), Field), FFields.end());
  Field->FDataSet = nullptr;
  Field->FFieldNo = -1;
}

void TDataSet::Loaded() {
  inherited::Loaded();
  if (FStreamedActive) {
    FStreamedActive = false;
    SetActive(true);
  }
}

void TDataSet::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  // Default fields come from the engine each time: never stored.
  for (TField* field : FFields)
    if (field->GetOwner() == Root && field->GetOwner() != this) Proc(field);
}

// ---- State and record ----

void TDataSet::SetState(TDataSetState Value) {
  if (FState == Value) return;
  FState = Value;
  FModified = false;
  DataEvent(deUpdateState);
}

// The fields show the cursor's record where it stands (nulls on an empty
// table): a move copies no value. Every operation that moves the cursor ends
// here, so the fields never read a record the cursor has left.
void TDataSet::ReadCursor() {
  FBOF = CursorBOF();
  FEOF = CursorEOF();
  if (CursorEmpty()) {
    std::fill(FBuffer.begin(), FBuffer.end(), TDbValue());
    FRecord = FBuffer.data();
  } else {
    FRecord = CursorValues().data();
  }
}

// Editing and inserting change a copy of their own.
void TDataSet::ReadBuffer(bool Nulls) {
  if (Nulls)
    std::fill(FBuffer.begin(), FBuffer.end(), TDbValue());
  else
    FBuffer = CursorValues();
  FRecord = FBuffer.data();
}

void TDataSet::DataEvent(TDataEvent Event, TField* Field) {
  // One source, the usual case, is simply told: no other is told before it.
  if (FDataSources.size() == 1) return FDataSources[0]->DataEvent(Event, Field);
  // A copy: a handler may detach a data source.
  const std::vector<TDataSource*> sources = FDataSources;
  for (TDataSource* source : sources)
    if (std::find(FDataSources.begin(), FDataSources.end(), source) != FDataSources.end())
      source->DataEvent(Event, Field);
}

void TDataSet::FieldChanged(TField* Field) {
  FModified = true;
  DataEvent(deFieldChange, Field);
}

void TDataSet::CheckActive() const {
  if (!GetActive()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckCanModify() const {
  if (!GetCanModify()) throw EDatabaseError(ReadOnlyMessage());
}

// ---- Moving ----

void TDataSet::First() {
  CheckBrowseMode();
  InternalFirst();
  ReadCursor();
  DataEvent(deDataSetChange);
}

void TDataSet::Last() {
  CheckBrowseMode();
  InternalLast();
  ReadCursor();
  DataEvent(deDataSetChange);
}

int TDataSet::MoveBy(int Distance) {
  CheckBrowseMode();
  const bool bof = CursorBOF(), eof = CursorEOF();
  const int moved = InternalMoveBy(Distance);
  ReadCursor();
  // A move that ran into an end moves nothing but sets BOF or EOF, which
  // the links show (the navigator greys its buttons out).
  if (moved != 0 || bof != CursorBOF() || eof != CursorEOF()) DataEvent(deDataSetScroll);
  return moved;
}

bool TDataSet::IsEmpty() const {
  return !GetActive() || (FState != dsInsert && CursorEmpty());
}

std::int64_t TDataSet::GetRecordCount() const {
  CheckActive();
  return InternalRecordCount();
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  InternalRefresh();
  ReadCursor();
  DataEvent(deDataSetChange);
}

// ---- Editing ----

void TDataSet::Edit() {
  if (FState == dsEdit || FState == dsInsert) return;
  CheckActive();
  if (CursorEmpty()) return Insert();
  CheckBrowseMode();
  CheckCanModify();
  FBeforeEdit(this);
  InternalEdit();
  ReadBuffer(false);
  SetState(dsEdit);
  DataEvent(deRecordChange);
  FAfterEdit(this);
}

void TDataSet::Insert() {
  BeginInsert(false);
}

void TDataSet::Append() {
  BeginInsert(true);
}

// A new record in the buffer. The engine keeps its rows in key order, so an
// appended record goes where its key puts it as well: Append first moves to
// the end so that the user sees the new record after the last one.
void TDataSet::BeginInsert(bool AtEnd) {
  CheckBrowseMode();
  CheckCanModify();
  FBeforeInsert(this);
  if (AtEnd) {
    InternalLast();
    ReadCursor();
  }
  ReadBuffer(true);
  // A link or OnNewRecord that raises (a default the field cannot take)
  // ends the insert: every link sees the dataset browse its record again,
  // none is left behind in a state the others have left.
  try {
    SetState(dsInsert);
    FOnNewRecord(this);
  } catch (...) {
    Cancel();
    throw;
  }
  FModified = false;
  DataEvent(deDataSetChange);
  FAfterInsert(this);
}

void TDataSet::UpdateRecord() {
  // A dataset that cannot be changed says so, not that no edit was begun.
  if (FState == dsBrowse) CheckCanModify();
  if (FState != dsEdit && FState != dsInsert)
    throw EDatabaseError("Dataset not in edit or insert mode");
  DataEvent(deUpdateRecord);
}

void TDataSet::CheckRequiredFields() {
  for (TField* field : FFields)
    if (field->GetRequired() && !field->GetReadOnly() && field->IsNull()) {
      field->FocusControl();
      throw EDatabaseError("Field '" + field->GetDisplayName() + "' must have a value");
    }
}

void TDataSet::Post() {
  UpdateRecord();
  DataEvent(deCheckBrowseMode);
  FBeforePost(this);
  CheckRequiredFields();
  InternalPost(FBuffer, FState == dsInsert);
  SetState(dsBrowse);
  ReadCursor();
  DataEvent(deDataSetChange);
  FAfterPost(this);
}

// The record is read again from the engine: another user may have changed it
// while this one edited, and the user goes on from what is stored now. A read
// that fails still ends the editing, on the values read before.
void TDataSet::Cancel() {
  if (FState != dsEdit && FState != dsInsert) return;
  DataEvent(deCheckBrowseMode);
  FBeforeCancel(this);
  SetState(dsBrowse);
  try {
    InternalRefresh();
  } catch (...) {
    ReadCursor();
    DataEvent(deDataSetChange);
    throw;
  }
  ReadCursor();
  DataEvent(deDataSetChange);
  FAfterCancel(this);
}

void TDataSet::Delete() {
  CheckActive();
  if (FState == dsInsert) return Cancel();
  if (CursorEmpty()) throw EDatabaseError("Cannot perform this operation on an empty dataset");
  CheckCanModify();
  DataEvent(deCheckBrowseMode);
  FBeforeDelete(this);
  try {
    InternalDelete(FState == dsEdit);
  } catch (...) {
    // The engine read the record again when it refused; a browsing user sees it
    // as it now is. An editing one keeps their edits until Cancel.
    if (FState == dsBrowse) {
      ReadCursor();
      DataEvent(deDataSetChange);
    }
    throw;
  }
  SetState(dsBrowse);
  ReadCursor();
  DataEvent(deDataSetChange);
  FAfterDelete(this);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  DataEvent(deCheckBrowseMode);
  if (FState != dsEdit && FState != dsInsert) return;
  UpdateRecord();
  if (FModified)
    Post();
  else
    Cancel();
}

// ---- Fields ----

TField* TDataSet::FindField(std::string_view FieldName) const {
  for (TField* field : FFields)
    if (SameText(field->GetFieldName(), FieldName)) return field;
  return nullptr;
}

TField* TDataSet::FieldByName(std::string_view FieldName) const {
  if (TField* field = FindField(FieldName)) return field;
  throw EDatabaseError("Field '" + std::string(FieldName) + "' not found");
}

// ---- Dump ----

void TDataSet::WriteState(TStateWriter& Writer) const {
  inherited::WriteState(Writer);
  Writer.Int("state", FState);
  Writer.Str("stateName", TypeInfoOf<TDataSetState>()->EnumName(FState));
  Writer.BeginObject("fields");
  if (GetActive())
    for (TField* field : FFields) {
      if (field->IsNull())
        Writer.Null(field->GetFieldName());
      else
        Writer.Str(field->GetFieldName(), field->GetDisplayText());
    }
  Writer.EndObject();
}

const TClassInfo& TDataSet::StaticClass() {
  using C = TDataSet;
  static const TClassInfo Info =
      TClassBuilder<C>("TDataSet")
          .Declare("Active", &C::GetActive, &C::SetActive, false)
          .Declare("BeforeOpen", &C::GetBeforeOpen, &C::SetBeforeOpen)
          .Declare("AfterOpen", &C::GetAfterOpen, &C::SetAfterOpen)
          .Declare("BeforeClose", &C::GetBeforeClose, &C::SetBeforeClose)
          .Declare("AfterClose", &C::GetAfterClose, &C::SetAfterClose)
          .Declare("BeforeInsert", &C::GetBeforeInsert, &C::SetBeforeInsert)
          .Declare("AfterInsert", &C::GetAfterInsert, &C::SetAfterInsert)
          .Declare("BeforeEdit", &C::GetBeforeEdit, &C::SetBeforeEdit)
          .Declare("AfterEdit", &C::GetAfterEdit, &C::SetAfterEdit)
          .Declare("BeforePost", &C::GetBeforePost, &C::SetBeforePost)
          .Declare("AfterPost", &C::GetAfterPost, &C::SetAfterPost)
          .Declare("BeforeCancel", &C::GetBeforeCancel, &C::SetBeforeCancel)
          .Declare("AfterCancel", &C::GetAfterCancel, &C::SetAfterCancel)
          .Declare("BeforeDelete", &C::GetBeforeDelete, &C::SetBeforeDelete)
          .Declare("AfterDelete", &C::GetAfterDelete, &C::SetAfterDelete)
          .Declare("OnNewRecord", &C::GetOnNewRecord, &C::SetOnNewRecord)
          .Build();
  return Info;
}
