// DBTables.h - TTable: a dataset on one table of a database engine alias.
//
// A table is a cursor in key order on the engine (DbEngine.h): moving reads a
// small window of rows around the current one, never the whole table, so that
// opening and moving cost the same on ten rows and on a million. Each table has
// its own connection and cursor: two tables on one table are independent, and
// a post that would overwrite another one's change is refused.
#pragma once

#include "Db.h"

#include <memory>

class TTable : public TDataSet {
  KV_CLASS(TTable, TDataSet)
public:
  explicit TTable(TComponent* AOwner);
  ~TTable() override;

  // The engine alias ("DBDEMOS").
  const std::string& GetDatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const std::string& Value);
  // "EMPLOYEE.DB" names the table EMPLOYEE.
  const std::string& GetTableName() const { return FTableName; }
  void SetTableName(const std::string& Value);
  // Set by the user, or found so when the database cannot be written.
  bool GetReadOnly() const;
  void SetReadOnly(bool Value);
  bool GetCanModify() const override;
  std::string ReadOnlyMessage() const override;

protected:
  std::vector<TFieldDef> InternalOpen() override;
  void InternalClose() override;
  void InternalFirst() override { FCursor->First(); }
  void InternalLast() override { FCursor->Last(); }
  int InternalMoveBy(int Distance) override { return FCursor->MoveBy(Distance); }
  bool CursorBOF() const override { return FCursor->GetBof(); }
  bool CursorEOF() const override { return FCursor->GetEof(); }
  bool CursorEmpty() const override { return FCursor->IsEmpty(); }
  const std::vector<TDbValue>& CursorValues() const override {
    return FCursor->GetRecord().GetValues();
  }
  std::int64_t InternalRecordCount() const override { return FCursor->GetRecordCount(); }
  void InternalRefresh() override { FCursor->Refresh(); }
  void InternalEdit() override { FOriginal = FCursor->GetRecord(); }
  void InternalPost(const std::vector<TDbValue>& Values, bool Inserting) override;
  void InternalDelete(bool Editing) override;

private:
  void CheckInactive() const;

  std::string FDatabaseName, FTableName;
  bool FReadOnly = false;
  std::unique_ptr<TDbCursor> FCursor;
  TDbRecord FOriginal; // the record as editing began
};
