// DbEngine.cpp - TDbDatabase: opening a database by alias or file, and its connection.
#include "DbEngine.h"

#include "DbSampleData.h"
#include "DbStatement.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Long enough to ride out another program's commit, short enough that a user
// who holds a lock elsewhere gets an answer at once.
constexpr int DefaultBusyTimeout = 200;

} // namespace

std::shared_ptr<TDbDatabase> TDbDatabase::Open(std::string_view AliasName) {
  const TDbAlias alias = FindAlias(AliasName);
  if (alias.Sample) CreateSampleDatabase(alias.Path);
  return OpenFile(alias.Path, alias.Name);
}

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
  const int flags =
      (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_EXRESCODE;
  int rc = sqlite3_open_v2(FileName.c_str(), &handle, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(handle, DefaultBusyTimeout);
    // SQLite reads the file only when first asked: ask now, so that an unreadable,
    // locked or foreign file fails here and not at the first move.
    rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    const std::string reason = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    sqlite3_close(handle);
    throw EDBEngineError(action + ": " + reason);
  }
  readOnly = readOnly || sqlite3_db_readonly(handle, "main") == 1;
  return std::shared_ptr<TDbDatabase>(
      new TDbDatabase(handle, FileName, std::move(DisplayName), readOnly));
}

TDbDatabase::TDbDatabase(sqlite3* Handle, std::string FileName, std::string Name, bool ReadOnly)
    : FHandle(Handle), FFileName(std::move(FileName)), FName(std::move(Name)), FReadOnly(ReadOnly) {
  try {
    FDataVersion = std::make_unique<TDbStatement>(FHandle, "PRAGMA data_version",
                                                  "Cannot read database '" + FName + "'");
  } catch (...) {
    sqlite3_close(FHandle);
    throw;
  }
}

TDbDatabase::~TDbDatabase() {
  FDataVersion.reset();
  // Cursors hold the database alive, so every statement is gone by now.
  sqlite3_close(FHandle);
}

void TDbDatabase::SetBusyTimeout(int Milliseconds) {
  sqlite3_busy_timeout(FHandle, Milliseconds);
}

// The pager's counter moves when a read finds that another connection has
// committed; total_changes moves when this one writes. Reading the counter costs
// no statement, so a cursor takes it after each fetch for free.
std::pair<std::int64_t, std::int64_t> TDbDatabase::GetDataVersion() const {
  unsigned version = 0;
  sqlite3_file_control(FHandle, "main", SQLITE_FCNTL_DATA_VERSION, &version);
  return {version, sqlite3_total_changes64(FHandle)};
}

// A read of its own brings the counter up to date.
std::pair<std::int64_t, std::int64_t> TDbDatabase::PollDataVersion() const {
  FDataVersion->Step();
  FDataVersion->Reset();
  return GetDataVersion();
}

void TDbDatabase::Exec(const char* Sql, std::string_view Action) {
  const int rc = sqlite3_exec(FHandle, Sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) RaiseEngineError(FHandle, rc, Action);
}

void TDbDatabase::StartTransaction() {
  if (GetInTransaction())
    throw EDatabaseError("Database '" + FName + "' is already in a transaction");
  Exec("BEGIN IMMEDIATE", "Cannot start a transaction in database '" + FName + "'");
}

void TDbDatabase::Commit() {
  if (!GetInTransaction()) throw EDatabaseError("Database '" + FName + "' is not in a transaction");
  Exec("COMMIT", "Cannot commit the transaction of database '" + FName + "'");
}

void TDbDatabase::Rollback() {
  if (!GetInTransaction()) throw EDatabaseError("Database '" + FName + "' is not in a transaction");
  Exec("ROLLBACK", "Cannot roll back the transaction of database '" + FName + "'");
}

bool TDbDatabase::GetInTransaction() const {
  return sqlite3_get_autocommit(FHandle) == 0;
}
