// DbStatement.cpp - statements, savepoints and read scopes; SQLite's statements and error reports.
#include "DbSqlite.h"

#include <utility>

// Wraps SQLite's statement and transaction handles so that their lifetime follows scope and
// failures surface as EDBEngineError. A statement is prepared in the constructor, then takes
// bindings, is stepped row by row and has its columns read while Step has just returned true; when
// the rows end or a step fails, Step rewinds it for another round. The savepoint and the read
// transaction end themselves in their destructors, so an exception between start and finish undoes
// the write or drops the lock. Failures of statements and savepoints pass through
// RaiseEngineError, which chooses the wording by result code and keeps the engine's own text as
// details.
void RaiseEngineError(sqlite3* Handle, int Code, std::string_view Action,
                      std::string_view Database) {
  // Copied at once, because later calls on the same connection may overwrite the engine's message.
  // Without a connection only the general text for the code is available.
  const std::string engine = Handle ? sqlite3_errmsg(Handle) : sqlite3_errstr(Code);
  std::string details = std::string(Action) + ": " + engine;
  // The low byte is the primary code, so extended forms count too: SQLITE_CORRUPT_INDEX is 779,
  // and 779 & 0xff is 11, SQLITE_CORRUPT.
  if ((Code & 0xff) == SQLITE_CORRUPT || (Code & 0xff) == SQLITE_NOTADB)
    throw EDBEngineError("The database '" + std::string(Database) + "' is damaged: " + engine,
                         std::move(details));
  // These cases compare the full extended code; a bare SQLITE_CONSTRAINT goes to the default.
  switch (Code) {
  case SQLITE_CONSTRAINT_PRIMARYKEY:
  case SQLITE_CONSTRAINT_UNIQUE:
    // What the user can act on; the engine's words name its own tables and
    // indexes.
    throw EDBEngineError("Key violation. A record with this key already exists.",
                         std::move(details));
  case SQLITE_CONSTRAINT_NOTNULL:
    throw EDBEngineError(std::string(Action) + ": Field value required (" + engine + ")",
                         std::move(details));
  case SQLITE_READONLY_DBMOVED: {
    // The engine calls a file deleted under it read-only; the user needs to
    // hear that the file itself is gone.
    const char* file = Handle ? sqlite3_db_filename(Handle, "main") : nullptr;
    throw EDBEngineError(std::string(Action) + ": the database file '" + (file ? file : "") +
                             "' is gone (deleted or moved while open)",
                         std::move(details));
  }
  default:
    throw EDBEngineError(details, details);
  }
}

// Doubles embedded quotes, so a"b becomes "a""b" and the name cannot end the identifier early.
std::string QuoteIdent(std::string_view Name) {
  std::string quoted = "\"";
  for (char c : Name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

TSqliteStatement::TSqliteStatement(const TSqliteDatabase& Database, const std::string& Sql,
                                   std::string Action)
    : TDbStatement(std::move(Action)), FDatabase(Database) {
  const int rc = sqlite3_prepare_v3(FDatabase.GetHandle(), Sql.c_str(), int(Sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &FStmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(FStmt);
    Raise(rc);
  }
}

void TSqliteStatement::Raise(int Code) const {
  RaiseEngineError(FDatabase.GetHandle(), Code, FAction, FDatabase.GetName());
}

TSqliteStatement::~TSqliteStatement() {
  sqlite3_finalize(FStmt);
}

void TSqliteStatement::Bind(int Index, const TDbStored& Value) {
  int rc = SQLITE_OK;
  switch (Value.Value.Kind()) {
  case TDbValueKind::Null:
    rc = sqlite3_bind_null(FStmt, Index);
    break;
  case TDbValueKind::Integer:
    rc = sqlite3_bind_int64(FStmt, Index, Value.Value.AsInteger());
    break;
  case TDbValueKind::Float:
  case TDbValueKind::DateTime:
    rc = sqlite3_bind_double(FStmt, Index, Value.Value.AsFloat());
    break;
  case TDbValueKind::Text: {
    const std::string& text = Value.Value.AsText();
    rc = Value.Blob ? sqlite3_bind_blob64(FStmt, Index, text.data(), text.size(), SQLITE_TRANSIENT)
                    : sqlite3_bind_text64(FStmt, Index, text.data(), text.size(), SQLITE_TRANSIENT,
                                          SQLITE_UTF8);
    break;
  }
  }
  if (rc != SQLITE_OK) Raise(rc);
}

void TSqliteStatement::BindInt64(int Index, std::int64_t Value) {
  const int rc = sqlite3_bind_int64(FStmt, Index, Value);
  if (rc != SQLITE_OK) Raise(rc);
}

bool TSqliteStatement::Step() {
  const int rc = sqlite3_step(FStmt);
  if (rc == SQLITE_ROW) return true;
  sqlite3_reset(FStmt);
  if (rc != SQLITE_DONE) Raise(rc);
  FChanges = sqlite3_changes64(FDatabase.GetHandle());
  return false;
}

void TSqliteStatement::Reset() {
  sqlite3_reset(FStmt);
}

// The column's value is read through one look-up of it, not one a property.
void TSqliteStatement::ReadColumn(int Index, TDbStored& Into) const {
  sqlite3_value* value = sqlite3_column_value(FStmt, Index);
  // Text and blobs go into the string Into already holds, reusing its buffer.
  auto assign = [&](const void* Data, bool Blob) {
    const auto* chars = static_cast<const char*>(Data);
    const auto size = chars ? std::size_t(sqlite3_value_bytes(value)) : 0;
    if (auto* text = std::get_if<std::string>(&Into.Value.Data))
      text->assign(chars ? chars : "", size);
    else
      Into.Value.Data.emplace<std::string>(chars ? chars : "", size);
    Into.Blob = Blob;
  };
  switch (sqlite3_value_type(value)) {
  case SQLITE_INTEGER:
    Into = {TDbValue(sqlite3_value_int64(value))};
    break;
  case SQLITE_FLOAT:
    Into = {TDbValue(sqlite3_value_double(value))};
    break;
  case SQLITE_TEXT:
    assign(sqlite3_value_text(value), false);
    break;
  case SQLITE_BLOB:
    assign(sqlite3_value_blob(value), true);
    break;
  default:
    Into = {};
  }
}

std::int64_t TSqliteStatement::ColumnInt64(int Index) const {
  return sqlite3_column_int64(FStmt, Index);
}

std::int64_t TSqliteStatement::GetChanges() const {
  return FChanges;
}

void TDbStatement::Run() {
  while (Step()) {
  }
}

TDbStored TDbStatement::Column(int Index) const {
  TDbStored stored;
  ReadColumn(Index, stored);
  return stored;
}

TDbReadTransaction::TDbReadTransaction(const TDbDatabase& Database)
    : FDatabase(Database), FOpen(Database.BeginRead()) {}

TDbReadTransaction::~TDbReadTransaction() {
  if (FOpen) FDatabase.EndRead();
}

TDbSavepoint::TDbSavepoint(const TDbDatabase& Database, std::string Action)
    : FDatabase(Database), FAction(std::move(Action)), FOwn(Database.BeginWrite(FAction)) {}

// A rollback that fails leaves nothing to do: the engine drops the write with
// its connection's transaction.
TDbSavepoint::~TDbSavepoint() {
  if (!FOpen) return;
  try {
    FDatabase.EndWrite(FOwn, false, FAction);
  } catch (const EDatabaseError&) {
  }
}

// A commit that fails (the database was locked) leaves the savepoint open;
// the destructor then rolls it back.
void TDbSavepoint::Commit() {
  FDatabase.EndWrite(FOwn, true, FAction);
  FOpen = false;
}
