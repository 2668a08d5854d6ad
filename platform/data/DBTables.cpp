// DBTables.cpp - TTable on the engine's cursor.
#include "DBTables.h"

namespace {

// An engine type without a case becomes ftUnknown. TDataSet::BindFields compares the result with
// the type of a persistent field, so a changed mapping makes tables with such fields fail to open.
TFieldType FieldTypeOf(TDbType Type) {
  switch (Type) {
  case TDbType::String:
    return ftString;
  case TDbType::SmallInt:
    return ftSmallint;
  case TDbType::Integer:
    return ftInteger;
  case TDbType::Word:
    return ftWord;
  case TDbType::Boolean:
    return ftBoolean;
  case TDbType::Float:
    return ftFloat;
  case TDbType::Currency:
    return ftCurrency;
  case TDbType::BCD:
    return ftBCD;
  case TDbType::Date:
    return ftDate;
  case TDbType::Time:
    return ftTime;
  case TDbType::DateTime:
    return ftDateTime;
  }
  return ftUnknown;
}

} // namespace

TTable::TTable(TComponent* AOwner) : TDataSet(AOwner) {}

TTable::~TTable() {
  // This has to run here: it calls the virtual InternalClose, which from ~TDataSet would no longer
  // reach this class's override.
  CloseForDestroy();
}

// InternalOpen turns the names into a cursor once; changing them on an open table would leave the
// cursor on the former one.
void TTable::CheckInactive() const {
  if (GetActive())
    throw EDatabaseError(GetName() + ": Cannot perform this operation on an open dataset");
}

void TTable::SetDatabaseName(const std::string& Value) {
  CheckInactive();
  FDatabaseName = Value;
}

void TTable::SetTableName(const std::string& Value) {
  CheckInactive();
  FTableName = Value;
}

bool TTable::GetReadOnly() const {
  return FReadOnly || (FCursor && FCursor->GetReadOnly());
}

void TTable::SetReadOnly(bool Value) {
  CheckInactive();
  FReadOnly = Value;
}

bool TTable::GetCanModify() const {
  return GetActive() && !GetReadOnly();
}

std::string TTable::ReadOnlyMessage() const {
  return "Table '" + FTableName + "' of database '" + FDatabaseName + "' is read-only";
}

// The order of the columns matters: BindFields takes a definition's position as the field number.
// When anything here throws, SetActive calls InternalClose, which copes with a cursor that was
// never made.
std::vector<TFieldDef> TTable::InternalOpen() {
  if (FDatabaseName.empty()) throw EDatabaseError(GetName() + ": Missing DatabaseName property");
  if (FTableName.empty()) throw EDatabaseError(GetName() + ": Missing TableName property");
  FCursor = std::make_unique<TDbCursor>(TDbDatabase::Open(FDatabaseName), FTableName);
  std::vector<TFieldDef> defs;
  for (const TDbColumn& column : FCursor->GetTableInfo().Columns)
    defs.push_back(
        {column.Name, FieldTypeOf(column.Type.Type), Integer(column.Type.Size), column.Required});
  return defs;
}

void TTable::InternalClose() {
  FCursor.reset();
  FOriginal = {};
}

void TTable::InternalPost(const std::vector<TDbValue>& Values, bool Inserting) {
  // Update gets the record InternalEdit kept next to the new values, so the engine can tell what
  // the user started from.
  if (Inserting)
    FCursor->Insert(Values);
  else
    FCursor->Update(FOriginal, Values);
}

void TTable::InternalDelete(bool Editing) {
  // FOriginal is filled when an edit begins. While browsing it may be empty or left from an
  // earlier edit, so the cursor's present record is taken instead.
  const TDbRecord original = Editing ? FOriginal : FCursor->GetRecord();
  FCursor->Delete(original);
}

const TClassInfo& TTable::StaticClass() {
  using C = TTable;
  // ReadOnly is published from FReadOnly, not GetReadOnly, so that a table whose cursor alone is
  // read-only does not present that as its own setting.
  static const TClassInfo Info =
      TClassBuilder<C>("TTable")
          .Publish("Active")
          .Publish("DatabaseName", &C::GetDatabaseName, &C::SetDatabaseName)
          .Publish(
              "ReadOnly", [](C* t) { return t->FReadOnly; }, &C::SetReadOnly, false)
          .Publish("TableName", &C::GetTableName, &C::SetTableName)
          .PublishAll({"BeforeOpen", "AfterOpen", "BeforeClose", "AfterClose", "BeforeInsert",
                       "AfterInsert", "BeforeEdit", "AfterEdit", "BeforePost", "AfterPost",
                       "BeforeCancel", "AfterCancel", "BeforeDelete", "AfterDelete", "OnNewRecord"})
          .Build();
  return Info;
}

namespace {

const TRegisterClasses DBTablesClasses{&TTable::StaticClass()};

} // namespace
