// DbStatement.h - prepared statements, write savepoints and read scopes of any engine (internal).
#pragma once

#include "DbEngine.h"

#include <string>
#include <string_view>
#include <utility>

// "name" with inner quotes doubled: the only way an identifier enters SQL.
std::string QuoteIdent(std::string_view Name);
// A table's name as a caller may write it: "EMPLOYEE.DB" names EMPLOYEE (a .DB
// or .DBF extension is dropped).
std::string StripTableExtension(std::string_view Name);

// A prepared statement of an engine. Action names what it does for error
// reports ("Cannot read table 'T' of database 'D'"). Step and Run reset the
// statement when it ends or fails, so that no statement keeps a read lock
// open between calls; bound values stay bound across a reset.
class TDbStatement {
public:
  explicit TDbStatement(std::string Action) : FAction(std::move(Action)) {}
  virtual ~TDbStatement() = default;
  TDbStatement(const TDbStatement&) = delete;
  TDbStatement& operator=(const TDbStatement&) = delete;

  // What the statement's errors say it was doing, for a statement kept for many uses.
  void SetAction(std::string Action) { FAction = std::move(Action); }
  virtual void Bind(int Index, const TDbStored& Value) = 0; // 1-based
  virtual void BindInt64(int Index, std::int64_t Value) = 0;
  virtual bool Step() = 0; // true: a row is there; false: done (and reset)
  void Run();              // steps to the end
  virtual void Reset() = 0;
  TDbStored Column(int Index) const; // 0-based
  virtual void ReadColumn(int Index, TDbStored& Into) const = 0;
  virtual std::int64_t ColumnInt64(int Index) const = 0;
  // The rows that the statement's last run wrote.
  virtual std::int64_t GetChanges() const = 0;

protected:
  std::string FAction;
};

// Several reads in one look at the database, where the engine needs that
// (SQLite: outside a transaction each statement takes and drops the file's
// read lock and checks the file's header again). Held only for the reads of
// one call, never between calls. Within a caller's transaction it does nothing.
class TDbReadTransaction {
public:
  explicit TDbReadTransaction(const TDbDatabase& Database);
  ~TDbReadTransaction();
  TDbReadTransaction(const TDbReadTransaction&) = delete;
  TDbReadTransaction& operator=(const TDbReadTransaction&) = delete;

private:
  const TDbDatabase& FDatabase;
  bool FOpen;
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
  const TDbDatabase& FDatabase;
  std::string FAction;
  bool FOwn, FOpen = true;
};
