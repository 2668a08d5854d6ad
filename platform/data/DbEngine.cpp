// DbEngine.cpp - TDbDatabase: opening a database by alias; the SQLite file and its connection.
#include "DbEngine.h"

#include "DbSampleData.h"
#include "DbSqlite.h"

#include <algorithm>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::uint64_t EveryCallATurn() {
  static std::uint64_t turn = 0;
  return ++turn;
}

// Constant-initialised, so the layer that installs the loop's count may load
// before or after this one.
TLoopTurnSource LoopTurn = &EveryCallATurn;

// Long enough to ride out another program's commit, short enough that a user
// who holds a lock elsewhere gets an answer at once.
constexpr int DefaultBusyTimeout = 200;

std::uint32_t BigEndian(const unsigned char* Bytes, int Count) {
  std::uint32_t value = 0;
  for (int i = 0; i < Count; ++i)
    value = value << 8 | Bytes[i];
  return value;
}

// SQLite trusts the file's length: pages missing from a file cut short read
// as zeros, an empty record with a key of 0. The file is whole pages, and its
// header (when its "valid for" counter matches the change counter) says how
// many. Called under a read lock, so that no writer is halfway through
// growing the file; read through the connection's own open file, so that it
// costs no open of its own. In WAL mode the log holds what the file lacks,
// and a checkpoint writes the header before it grows the file: SQLite's own
// checks apply there. Returns the fault, or nothing.
std::string CutShort(sqlite3* Handle) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(Handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
      !file || !file->pMethods)
    return {};
  unsigned char header[100];
  sqlite3_int64 fileSize = 0;
  if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK ||
      file->pMethods->xFileSize(file, &fileSize) != SQLITE_OK ||
      std::memcmp(header, "SQLite format 3", 16) != 0 || header[18] == 2)
    return {};
  const std::uint32_t pageSize =
      header[16] == 0 && header[17] == 1 ? 65536 : BigEndian(header + 16, 2);
  if (pageSize < 512) return {};
  const auto size = std::uint64_t(fileSize);
  std::uint64_t whole = (size + pageSize - 1) / pageSize * pageSize;
  if (std::memcmp(header + 24, header + 92, 4) == 0)
    whole = std::max<std::uint64_t>(whole, std::uint64_t(BigEndian(header + 28, 4)) * pageSize);
  if (size >= whole) return {};
  return "the file is cut short (" + std::to_string(size) + " of " + std::to_string(whole) +
         " bytes)";
}

// SQLite reads the file only when first asked: ask now, so that an
// unreadable, locked, foreign or cut file fails at the open and not at the
// first move. The schema is read whole, and the statement, standing on its
// row, holds the read lock while the file's length is checked. Returns the
// fault, or nothing.
std::string CheckReadable(sqlite3* Handle) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(Handle, "SELECT count(*) FROM sqlite_schema", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  std::string fault = rc == SQLITE_ROW ? CutShort(Handle) : sqlite3_errmsg(Handle);
  sqlite3_finalize(stmt);
  return fault;
}

} // namespace

std::shared_ptr<TDbDatabase> TDbDatabase::Open(std::string_view AliasName) {
  const TDbAlias alias = FindAlias(AliasName);
  if (alias.Engine == "postgresql") {
    auto database = OpenServer(alias.Path, alias.Name);
    if (alias.Sample) CreateSampleTable(database);
    return database;
  }
  if (alias.Sample) CreateSampleDatabase(alias.Path);
  return OpenFile(alias.Path, alias.Name);
}

void SetLoopTurnSource(TLoopTurnSource Source) {
  LoopTurn = Source ? Source : &EveryCallATurn;
}

TDbDatabase::TDbDatabase(std::string FileName, std::string Name, bool ReadOnly)
    : FFileName(std::move(FileName)), FName(std::move(Name)), FReadOnly(ReadOnly) {}

TDbDatabase::~TDbDatabase() = default;

TDbDatabase::TDataVersion TDbDatabase::CurrentDataVersion() const {
  const std::uint64_t turn = LoopTurn();
  if (FPolledTurn != turn) {
    PollDataVersion();
    FPolledTurn = turn;
  }
  return GetDataVersion();
}

// ---- SQLite -----------------------------------------------------------------

std::shared_ptr<TDbDatabase> TDbDatabase::OpenFile(const std::string& FileName,
                                                   std::string DisplayName) {
  const std::string action = "Cannot open database '" + DisplayName + "' (" + FileName + ")";
  struct stat st {};
  if (stat(FileName.c_str(), &st) != 0) throw EDBEngineError(action + ": no such file");
  if (!S_ISREG(st.st_mode)) throw EDBEngineError(action + ": not a file");
  // A file without write permission is read-only even to a user who could
  // override it: the permission bits are the file's read-only attribute.
  bool readOnly = (st.st_mode & 0222) == 0 || access(FileName.c_str(), W_OK) != 0;
  sqlite3* handle = nullptr;
  // A connection serves the program's one thread: no mutex around each call of
  // the engine, which a fetch makes several times a column.
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                    SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(FileName.c_str(), &handle, flags, nullptr);
  std::string fault;
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(handle, DefaultBusyTimeout);
    fault = CheckReadable(handle);
  } else {
    fault = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
  }
  if (!fault.empty()) {
    sqlite3_close(handle);
    throw EDBEngineError(action + ": " + fault);
  }
  readOnly = readOnly || sqlite3_db_readonly(handle, "main") == 1;
  return std::make_shared<TSqliteDatabase>(handle, FileName, std::move(DisplayName), readOnly);
}

TSqliteDatabase::TSqliteDatabase(sqlite3* Handle, std::string FileName, std::string Name,
                                 bool ReadOnly)
    : TDbDatabase(std::move(FileName), std::move(Name), ReadOnly), FHandle(Handle) {}

TSqliteDatabase::~TSqliteDatabase() {
  FDataVersion.reset();
  FFindTable.reset();
  // Cursors hold the database alive, so every statement is gone by now.
  sqlite3_close(FHandle);
}

void TSqliteDatabase::SetBusyTimeout(int Milliseconds) {
  sqlite3_busy_timeout(FHandle, Milliseconds);
}

std::unique_ptr<TDbStatement> TSqliteDatabase::Prepare(const std::string& Sql,
                                                       std::string Action) const {
  return std::make_unique<TSqliteStatement>(*this, Sql, std::move(Action));
}

// Reading the counter costs no statement, so a cursor takes it after each
// fetch for free.
TDbDatabase::TDataVersion TSqliteDatabase::GetDataVersion() const {
  unsigned version = 0;
  sqlite3_file_control(FHandle, nullptr, SQLITE_FCNTL_DATA_VERSION, &version); // the main file
  return {version, sqlite3_total_changes64(FHandle)};
}

// A read of its own brings the counter up to date.
void TSqliteDatabase::PollDataVersion() const {
  if (!FDataVersion)
    FDataVersion = std::make_unique<TSqliteStatement>(*this, "PRAGMA data_version",
                                                      "Cannot read database '" + GetName() + "'");
  FDataVersion->Step();
  FDataVersion->Reset();
}

void TSqliteDatabase::Exec(const char* Sql, std::string_view Action) const {
  const int rc = sqlite3_exec(FHandle, Sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) RaiseEngineError(FHandle, rc, Action, GetName());
}

void TSqliteDatabase::StartTransaction() {
  if (GetInTransaction())
    throw EDatabaseError("Database '" + GetName() + "' is already in a transaction");
  Exec("BEGIN IMMEDIATE", "Cannot start a transaction in database '" + GetName() + "'");
}

void TSqliteDatabase::Commit() {
  if (!GetInTransaction())
    throw EDatabaseError("Database '" + GetName() + "' is not in a transaction");
  Exec("COMMIT", "Cannot commit the transaction of database '" + GetName() + "'");
}

void TSqliteDatabase::Rollback() {
  if (!GetInTransaction())
    throw EDatabaseError("Database '" + GetName() + "' is not in a transaction");
  Exec("ROLLBACK", "Cannot roll back the transaction of database '" + GetName() + "'");
}

bool TSqliteDatabase::GetInTransaction() const {
  return sqlite3_get_autocommit(FHandle) == 0;
}

// A savepoint outside a transaction starts one: the write is one either way.
bool TSqliteDatabase::BeginWrite(const std::string& Action) const {
  Exec("SAVEPOINT kv_write", Action);
  return false;
}

// A release that fails (the commit found the database locked) leaves the
// savepoint open, for the rollback that follows.
void TSqliteDatabase::EndWrite(bool, bool Commit, const std::string& Action) const {
  if (Commit)
    Exec("RELEASE kv_write", Action);
  else
    sqlite3_exec(FHandle, "ROLLBACK TO kv_write; RELEASE kv_write", nullptr, nullptr, nullptr);
}

bool TSqliteDatabase::BeginRead() const {
  return sqlite3_get_autocommit(FHandle) != 0 &&
         sqlite3_exec(FHandle, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Ending a transaction that only read cannot fail; should it, the rollback
// still drops the lock.
void TSqliteDatabase::EndRead() const {
  if (sqlite3_exec(FHandle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    sqlite3_exec(FHandle, "ROLLBACK", nullptr, nullptr, nullptr);
}
