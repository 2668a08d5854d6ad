// DbSqlite.h - the SQLite engine: its connection, statements and error reports (internal).
#pragma once

#include "DbStatement.h"

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Raises EDBEngineError "<Action>: <reason>" for the failure Code on Handle. The
// reason of a constraint failure is prefixed with what the user sees it as: a key
// violation, a field that needs a value. A damaged file is the database's fault,
// whatever the action: "The database '<Database>' is damaged: <reason>".
[[noreturn]] void RaiseEngineError(sqlite3* Handle, int Code, std::string_view Action,
                                   std::string_view Database);

class TSqliteStatement;

// One connection to an SQLite file.
class TSqliteDatabase final : public TDbDatabase {
public:
  TSqliteDatabase(sqlite3* Handle, std::string FileName, std::string Name, bool ReadOnly);
  ~TSqliteDatabase() override;

  sqlite3* GetHandle() const { return FHandle; }
  void SetBusyTimeout(int Milliseconds) override;
  std::vector<std::string> GetTableNames() const override;
  TDbTableInfo GetTableInfo(std::string_view TableName) const override;
  void StartTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool GetInTransaction() const override;

protected:
  std::unique_ptr<TDbStatement> Prepare(const std::string& Sql, std::string Action) const override;
  std::string TypeName(const TDbColumnType& Type) const override;
  // The pager's counter moves when a read finds that another connection has
  // committed; total_changes moves when this one writes.
  TDataVersion GetDataVersion() const override;
  void PollDataVersion() const override;
  bool BeginWrite(const std::string& Action) const override;
  void EndWrite(bool Own, bool Commit, const std::string& Action) const override;
  bool BeginRead() const override;
  void EndRead() const override;

private:
  void Exec(const char* Sql, std::string_view Action) const;

  sqlite3* FHandle;
  mutable std::unique_ptr<TSqliteStatement> FDataVersion, FFindTable; // prepared when first run
};

// A prepared SQLite statement.
class TSqliteStatement final : public TDbStatement {
public:
  TSqliteStatement(const TSqliteDatabase& Database, const std::string& Sql, std::string Action);
  ~TSqliteStatement() override;

  void Bind(int Index, const TDbStored& Value) override;
  void BindInt64(int Index, std::int64_t Value) override;
  bool Step() override;
  void Reset() override;
  void ReadColumn(int Index, TDbStored& Into) const override;
  std::int64_t ColumnInt64(int Index) const override;
  std::int64_t GetChanges() const override;

private:
  [[noreturn]] void Raise(int Code) const;

  const TSqliteDatabase& FDatabase;
  sqlite3_stmt* FStmt = nullptr;
  std::int64_t FChanges = 0;
};
