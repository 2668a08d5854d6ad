// DbEngine.h - the database engine under the datasets: aliases, databases, cursors.
//
// Two engines stand behind it: SQLite, a file of the user's own (the default,
// nothing to set up), and PostgreSQL, a server that several desks share. An
// alias names the engine and its database; a TDbDatabase is one connection to
// it; a TDbCursor walks one table in the order of its primary key (on SQLite
// the rowid when the table declares none). A cursor never holds more than a
// small window of rows and never counts or scans the table to move: each move
// past its window is one keyset query on the key, so opening and moving cost the
// same on a table of ten rows and on one of a million.
//
// Writes run in a transaction and check that the row still holds the values it
// had when editing began, so that no other cursor's change is lost silently.
// Identifiers are always quoted and values always bound: no text from a caller
// reaches SQL.
//
// Failures raise EDatabaseError (a fault of the caller: unknown alias, missing
// table, a record changed meanwhile) or EDBEngineError (the engine refused:
// locked, read-only, constraint, unreadable file), each naming the database and
// the table.
#pragma once

#include "SysUtils.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

class TDbStatement;

// ---- Values -----------------------------------------------------------------

// A date, a time or both as a TDateTime (days since 1899-12-30, fraction the time).
struct TDbDateTime {
  TDateTime Value = 0;
  bool operator==(const TDbDateTime&) const = default;
};

enum class TDbValueKind { Null, Integer, Float, Text, DateTime };

// One value of a column: what a field reads and writes. Dates and times come as
// TDbDateTime; booleans as the integers 0 and 1.
struct TDbValue {
  std::variant<std::monostate, std::int64_t, double, std::string, TDbDateTime> Data;

  TDbValue() = default;
  template <class T>
  requires std::is_integral_v<T> TDbValue(T V) : Data(std::int64_t(V)) {}
  TDbValue(double V) : Data(V) {}
  TDbValue(std::string V) : Data(std::move(V)) {}
  TDbValue(const char* V) : Data(std::string(V)) {}
  TDbValue(TDbDateTime V) : Data(V) {}

  TDbValueKind Kind() const { return TDbValueKind(Data.index()); }
  bool IsNull() const { return Kind() == TDbValueKind::Null; }
  // Readers for the expected kind; a value of another kind raises EDatabaseError.
  // AsFloat also reads integers and date-times, AsDateTime also numbers.
  std::int64_t AsInteger() const;
  double AsFloat() const;
  const std::string& AsText() const;
  TDateTime AsDateTime() const;
  bool operator==(const TDbValue&) const = default;
};

// A value as the engine stores it (null, integer, real, text or blob; a
// server's dates and times as their ISO text, its booleans as 0 and 1); kept
// so that a write can compare the row against exactly what was read.
struct TDbStored {
  TDbValue Value; // never of kind DateTime
  bool Blob = false;
  bool operator==(const TDbStored&) const = default;
};

// ---- Tables -----------------------------------------------------------------

enum class TDbType {
  String,
  SmallInt,
  Integer,
  Word,
  Boolean,
  Float,
  Currency,
  BCD,
  Date,
  Time,
  DateTime
};

struct TDbColumnType {
  TDbType Type = TDbType::String;
  int Size = 0; // characters of a string column (0: no limit); digits after the point of a BCD
  bool operator==(const TDbColumnType&) const = default;
};

// Reads a declared column type: INTEGER, SMALLINT, WORD, BOOLEAN, VARCHAR(n),
// CHAR(n), TEXT, FLOAT, DOUBLE, REAL, CURRENCY, MONEY, BCD, NUMERIC(p,s),
// DECIMAL(p,s), DATE, TIME, DATETIME, TIMESTAMP (any case). Other names fall back
// to SQLite's affinity rules; a BLOB column raises EDBEngineError.
TDbColumnType ParseDeclaredType(std::string_view Declared);
// The declared type that CreateTable writes for a column type; it reads back as Type.
std::string DeclaredTypeName(const TDbColumnType& Type);

struct TDbColumn {
  std::string Name;
  std::string DeclaredType;
  TDbColumnType Type;
  bool Required = false;   // NOT NULL
  bool PrimaryKey = false; // part of the primary key
  // The server fills a null with the column's default on insert (a DEFAULT,
  // an identity or serial column). SQLite stores a null as null, and its
  // integer key takes the next rowid by itself.
  bool HasDefault = false;
};

struct TDbTableInfo {
  std::string Name; // as the database spells it
  std::vector<TDbColumn> Columns;
  std::vector<int> KeyColumns; // indices into Columns in key order; empty: the rowid is the key
  std::string RowIdName;       // how to name the rowid when it is the key

  int FindColumn(std::string_view ColumnName) const; // case-insensitive; -1 when none
};

// ---- Aliases ----------------------------------------------------------------

// An alias names a database: the engine ("sqlite" or "postgresql") and the
// file, or the server's connection string.
struct TDbAlias {
  std::string Name;
  std::string Engine;
  std::string Path;
  // DBDEMOS: its sample EMPLOYEE table is created on first open (the whole
  // file where it is the built-in SQLite one).
  bool Sample = false;
};

// The alias file: $XDG_CONFIG_HOME/kvdb/aliases.ini (or ~/.config/kvdb/aliases.ini).
// Lines read "NAME = sqlite:PATH" (a relative PATH is relative to the file's
// folder) or "NAME = postgresql:CONNINFO", a libpq connection string of
// keywords ("host=/run/x port=5433 dbname=kv user=clerk") or a postgresql://
// URI. A connection string that holds a password is refused: the password
// belongs in the user's pgpass file, PGPASSWORD or a service file, never in
// the clear in the alias file. Lines starting with # or ; are comments.
std::string AliasFileName();
// The folder of the engine's own databases: $XDG_DATA_HOME/kvdb (or ~/.local/share/kvdb).
std::string EngineDataDir();
// Every alias: the file's entries, then DBDEMOS unless the file defines it.
// A malformed line raises EDatabaseError naming the file and the line.
std::vector<TDbAlias> GetAliases();
// The alias of that name (case-insensitive); EDatabaseError "Alias 'X' not found".
TDbAlias FindAlias(std::string_view Name);
// Where an alias's data lives, as a program's --help tells it: "the alias
// DBDEMOS, the file PATH", or why that cannot be told.
std::string DescribeAlias(std::string_view Name);

// ---- Databases --------------------------------------------------------------

// The turns of the program's loop, by which a database counts its looks at
// other connections' commits (a turn moves when the loop takes an input or
// goes idle). The engine knows no loop: the layer of the data-aware controls,
// built on the loop, installs the loop's count as it loads. With none
// installed every call is a turn of its own, so every move looks.
using TLoopTurnSource = std::uint64_t (*)();
void SetLoopTurnSource(TLoopTurnSource Source);

// One connection to a database. Cursors share it and keep it alive. Each
// engine is a subclass of its own; what a cursor needs of it is below.
class TDbDatabase {
public:
  // Opens the database that the alias names. The built-in alias DBDEMOS is
  // created with its sample EMPLOYEE table on first use; a DBDEMOS on a server
  // gets the table there on first use. A file that cannot be written (no
  // write permission bits, or refused by the system) is opened read-only.
  static std::shared_ptr<TDbDatabase> Open(std::string_view AliasName);
  // Opens an SQLite file; DisplayName names it in messages.
  static std::shared_ptr<TDbDatabase> OpenFile(const std::string& FileName,
                                               std::string DisplayName);
  // Connects to a PostgreSQL database by a libpq connection string. A server
  // that cannot be reached or refuses the login raises EDBEngineError with
  // the server's reason.
  static std::shared_ptr<TDbDatabase> OpenServer(const std::string& ConnInfo,
                                                 std::string DisplayName);
  virtual ~TDbDatabase();
  TDbDatabase(const TDbDatabase&) = delete;
  TDbDatabase& operator=(const TDbDatabase&) = delete;

  const std::string& GetName() const { return FName; }
  // The SQLite file, or the server's connection string.
  const std::string& GetFileName() const { return FFileName; }
  bool GetReadOnly() const { return FReadOnly; }
  // How long a statement waits for another connection's lock before it fails.
  virtual void SetBusyTimeout(int Milliseconds) = 0;

  virtual std::vector<std::string> GetTableNames() const = 0;
  // The table's columns and key. "EMPLOYEE.DB" names EMPLOYEE (a .DB or .DBF
  // extension is dropped; names match case-insensitively); EDatabaseError
  // "Table 'X' does not exist in database 'Y'" when there is none.
  virtual TDbTableInfo GetTableInfo(std::string_view TableName) const = 0;
  // Creates a table of the columns' Name, Type and Required; the columns marked
  // PrimaryKey form the key, in their order.
  void CreateTable(std::string_view TableName, const std::vector<TDbColumn>& Columns);

  // A transaction around several writes; each cursor write nests in it. It takes
  // the write lock at once, so that other connections wait for its end.
  virtual void StartTransaction() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool GetInTransaction() const = 0;

protected:
  using TDataVersion = std::pair<std::int64_t, std::int64_t>;
  TDbDatabase(std::string FileName, std::string Name, bool ReadOnly);
  // A prepared statement; parameters are written ?1, ?2, ... whatever the engine.
  virtual std::unique_ptr<TDbStatement> Prepare(const std::string& Sql,
                                                std::string Action) const = 0;
  // The declared type that CreateTable writes for a column type.
  virtual std::string TypeName(const TDbColumnType& Type) const = 0;
  // The version of the data as of this connection's last read, and of its own
  // writes: a change of either means someone wrote.
  virtual TDataVersion GetDataVersion() const = 0;
  // Looks whether another connection has committed, so that GetDataVersion
  // shows it.
  virtual void PollDataVersion() const = 0;
  // A write of one cursor call: a savepoint, or a transaction of its own where
  // the engine has none open. Returns what EndWrite is handed back.
  virtual bool BeginWrite(const std::string& Action) const = 0;
  virtual void EndWrite(bool Own, bool Commit, const std::string& Action) const = 0;
  // Several reads of one call seen as one: a read transaction where the
  // engine needs one for that. Returns whether it opened one.
  virtual bool BeginRead() const = 0;
  virtual void EndRead() const = 0;

private:
  friend class TDbCursor;
  friend class TDbSavepoint;
  friend class TDbReadTransaction;
  // GetDataVersion after a look at other connections' commits, once in each
  // turn of the program's loop: a commit elsewhere shows at the first move
  // after the loop has been idle, and the moves that one input message sets
  // off cost no look at the database.
  TDataVersion CurrentDataVersion() const;

  std::string FFileName, FName;
  bool FReadOnly;
  mutable std::optional<std::uint64_t> FPolledTurn; // the loop's turn of the last look
};

// ---- Records and cursors ----------------------------------------------------

// The values of one row, in the table's column order, as the cursor read them.
// Keep a copy when editing begins and hand it to Update or Delete.
class TDbRecord {
public:
  int GetCount() const { return int(FValues.size()); }
  const TDbValue& GetValue(int Index) const { return FValues.at(std::size_t(Index)); }
  const std::vector<TDbValue>& GetValues() const { return FValues; }

private:
  friend class TDbCursor;
  std::vector<TDbValue> FValues;
  std::vector<TDbStored> FStored; // the columns, then the rowid where it is the key
};

// A cursor on one table, ordered by its key. Two cursors are independent even on
// one connection; a change through one shows in the other at its next move or
// Refresh. A change that another connection commits shows at the first move
// after the program's loop has been idle, and at any jump or Refresh. A failed
// move or write leaves the cursor where it was.
class TDbCursor {
public:
  // Opens the table and stands on its first record.
  TDbCursor(std::shared_ptr<TDbDatabase> Database, std::string_view TableName);
  ~TDbCursor();
  TDbCursor(const TDbCursor&) = delete;
  TDbCursor& operator=(const TDbCursor&) = delete;

  const TDbTableInfo& GetTableInfo() const { return FInfo; }
  TDbDatabase& GetDatabase() const { return *FDatabase; }
  bool GetReadOnly() const { return FDatabase->GetReadOnly(); }

  void First(); // Bof
  void Last();  // Eof
  void Next();  // Eof when there was no next record
  void Prior(); // Bof when there was no prior record
  // Moves Distance records (back when negative) and returns how many it moved;
  // stops on the last or first record, with Eof or Bof, when the table ends.
  int MoveBy(int Distance);
  bool GetBof() const { return FBof; }
  bool GetEof() const { return FEof; }
  bool IsEmpty() const { return FRows.empty(); }
  // The current record; EDatabaseError when the table is empty.
  const TDbRecord& GetRecord() const;
  // Counts the rows now (a query each call).
  std::int64_t GetRecordCount() const;
  // Reads the current record again, or the nearest after it when it is gone
  // (the last when none follows).
  void Refresh();

  // Adds a record (one value per column; a null key of integer type takes the
  // next rowid) and stands on it.
  void Insert(const std::vector<TDbValue>& Values);
  // Writes the Values that differ from Original's over the record that Original
  // was read from (every other column keeps what it holds) and stands on it.
  // When the row no longer holds Original's values, raises EDatabaseError
  // "Record changed by another user", writes nothing and reads the record again.
  void Update(const TDbRecord& Original, const std::vector<TDbValue>& Values);
  // Deletes the record Original was read from, with the same check (a refusal
  // reads the record again), and stands on
  // the record after it (the last one, with Eof, when none follows).
  void Delete(const TDbRecord& Original);

private:
  using TKey = std::vector<TDbStored>;
  using TVersion = std::pair<std::int64_t, std::int64_t>; // as TDbDatabase's data version
  enum TQuery {
    qFirst,
    qLast,
    qAfter,
    qBefore,
    qAtOrAfter,
    qCountAfter,
    qCountBefore,
    qCount,
    qInsert,
    qDelete,
    qQueryCount
  };
  TDbStatement& Query(TQuery Which) const;
  std::string SqlOf(TQuery Which) const;
  // Rows is how many a move past the window reads (a jump reads JumpWindow).
  std::vector<TDbRecord>& Fetch(TQuery Which, const TKey* Key = nullptr, std::int64_t Skip = 0,
                                int Rows = 0);
  std::int64_t CountFrom(TQuery Which, const TKey& Key, std::int64_t Limit) const;
  TKey KeyOf(const TDbRecord& Record) const;
  void StartMove();
  int ReadAhead(int Direction); // rows for a move past the window: 1 forward, -1 back
  void SetRows(int Current);
  void SetLast();
  int MoveForward(int Distance);
  int MoveBack(int Distance);
  void Seek(const TKey& Key);
  void SeekWritten(const TKey& Key);
  std::string OriginalRowIs(int FirstParam) const;
  int StoredWidth() const; // the values of a TDbRecord's FStored
  std::string UpdateSql(const std::vector<std::size_t>& Changed) const;
  void CheckValueCount(const std::vector<TDbValue>& Values) const;
  std::vector<TDbStored> StoredValues(const std::vector<TDbValue>& Values) const;
  TKey KeyOfStored(const std::vector<TDbStored>& Stored) const; // the key columns' values
  std::string InsertSql(const std::vector<std::size_t>& Given) const;
  // Query: the statement finds the row (a SELECT) in place of writing it.
  bool RunOnOriginal(TDbStatement& Stmt, int FirstParam, const TDbRecord& Original, bool Query);
  [[noreturn]] void RefuseChangedRecord();
  void CheckWritable(const TDbRecord* Original) const;
  std::string Context(std::string_view Action) const;

  std::shared_ptr<TDbDatabase> FDatabase;
  TDbTableInfo FInfo;
  std::vector<TDbRecord> FRows;  // a run of consecutive rows in key order
  std::vector<TDbRecord> FSpare; // what the next read fills (the window before the last read)
  int FCurrent = 0;
  bool FBof = true, FEof = true;
  TVersion FVersion{-1, -1};
  int FReadAhead = 0, FRunDirection = 0; // the last read ahead and its direction (0: a jump)
  mutable std::unique_ptr<TDbStatement> FQueries[qQueryCount];
};
