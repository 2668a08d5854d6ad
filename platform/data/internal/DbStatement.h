// DbStatement.h - prepared SQLite statements and the engine's error reports (internal).
#pragma once

#include "DbEngine.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <utility>

// Raises EDBEngineError "<Action>: <reason>" for the failure Code on Handle. The
// reason of a constraint failure is prefixed with what the user sees it as: a key
// violation, a field that needs a value. A damaged file is the database's fault,
// whatever the action: "The database '<Database>' is damaged: <reason>".
[[noreturn]] void RaiseEngineError(sqlite3* Handle, int Code, std::string_view Action,
                                   std::string_view Database);

// "name" with inner quotes doubled: the only way an identifier enters SQL.
std::string QuoteIdent(std::string_view Name);

// A prepared statement. Action names what it does for error reports ("Cannot
// read table 'T' of database 'D'"). Step and Run reset the statement when it
// ends or fails, so that no statement keeps a read lock open between calls.
class TDbStatement {
public:
  TDbStatement(const TDbDatabase& Database, const std::string& Sql, std::string Action);
  ~TDbStatement();
  TDbStatement(const TDbStatement&) = delete;
  TDbStatement& operator=(const TDbStatement&) = delete;

  // What the statement's errors say it was doing, for a statement kept for many uses.
  void SetAction(std::string Action) { FAction = std::move(Action); }
  void Bind(int Index, const TDbStored& Value); // 1-based
  void BindInt64(int Index, std::int64_t Value);
  bool Step(); // true: a row is there; false: done (and reset)
  void Run();  // steps to the end
  void Reset();
  // A statement that returns rows (a query), not one that only writes.
  bool IsQuery() const { return sqlite3_column_count(FStmt) > 0; }
  TDbStored Column(int Index) const; // 0-based
  void ReadColumn(int Index, TDbStored& Into) const;
  std::int64_t ColumnInt64(int Index) const;

private:
  [[noreturn]] void Raise(int Code) const;

  const TDbDatabase& FDatabase;
  sqlite3_stmt* FStmt = nullptr;
  std::string FAction;
};

// Several reads in one look at the file: outside a transaction each statement
// takes and drops the file's read lock and checks the file's header again.
// Held only for the reads of one call, never between calls. Within a caller's
// transaction it does nothing.
class TDbReadTransaction {
public:
  explicit TDbReadTransaction(sqlite3* Handle);
  ~TDbReadTransaction();
  TDbReadTransaction(const TDbReadTransaction&) = delete;
  TDbReadTransaction& operator=(const TDbReadTransaction&) = delete;

private:
  sqlite3* FHandle;
  bool FOpen = false;
};

// A write in a savepoint: rolled back unless Commit succeeds. Nests inside a
// transaction that a caller may have open on the connection.
class TDbSavepoint {
public:
  TDbSavepoint(const TDbDatabase& Database, std::string Action);
  ~TDbSavepoint();
  TDbSavepoint(const TDbSavepoint&) = delete;
  TDbSavepoint& operator=(const TDbSavepoint&) = delete;
  void Commit();

private:
  void Exec(const char* Sql);

  const TDbDatabase& FDatabase;
  std::string FAction;
  bool FOpen = false;
};
