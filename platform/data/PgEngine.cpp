// PgEngine.cpp - the PostgreSQL engine: a connection through libpq, its statements and schema.
//
// Values travel as text both ways, in the forms the SQLite engine stores them
// (dates 'YYYY-MM-DD', times 'HH:MM:SS', numbers in their shortest exact
// text), so that fields convert them with the same rules on either engine.
// A statement runs once unprepared (one round trip, nothing left on the
// server); one that runs again is prepared on the server then and kept for
// the connection's life. A connection that the server or the network lost is
// reopened at its next use, and the statements prepared on it again.
#include "DbStatement.h"
#include "PgClient.h"
#include "PgEngine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The client library. Everything below runs once a connection string was
// read, which loads it, or an open that found it.
const TPgClient& Pq() {
  return *PgClient();
}

// The built-in types' object ids, fixed by the server's catalog.
enum : Oid {
  BoolOid = 16,
  Int8Oid = 20,
  Int2Oid = 21,
  Int4Oid = 23,
  TextOid = 25,
  Float4Oid = 700,
  Float8Oid = 701,
  BpcharOid = 1042,
  VarcharOid = 1043,
  DateOid = 1082,
  TimeOid = 1083,
  TimestampOid = 1114,
  NumericOid = 1700
};

// A server's row locks last the round trips of one post, over a network:
// long enough to ride out another desk's post, short enough that a desk
// whose transaction holds a row gets an answer soon.
constexpr int DefaultLockTimeout = 1000;

// libpq's messages end in a newline and may run over several lines.
std::string OneLine(const char* Message) {
  std::string text = Trim(Message ? Message : "");
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

bool Succeeded(const PGresult* Result) {
  const ExecStatusType status = Pq().PQresultStatus(Result);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

template <class T> bool ReadNumber(const char* Text, std::size_t Size, T& Value) {
  const auto [end, ec] = std::from_chars(Text, Text + Size, Value);
  return ec == std::errc() && end == Text + Size && Size > 0;
}

// The column type of a server type; a type the fields have no class for is
// refused by its name.
TDbColumnType ColumnType(Oid Type, int TypeMod, const std::string& Name) {
  switch (Type) {
  case BoolOid:
    return {TDbType::Boolean, 0};
  case Int2Oid:
    return {TDbType::SmallInt, 0};
  case Int4Oid:
  case Int8Oid:
    return {TDbType::Integer, 0};
  case Float4Oid:
  case Float8Oid:
    return {TDbType::Float, 0};
  case NumericOid:
    return {TDbType::BCD, TypeMod >= 4 ? (TypeMod - 4) & 0xffff : 0};
  case VarcharOid:
  case BpcharOid:
    return {TDbType::String, TypeMod >= 4 ? TypeMod - 4 : 0};
  case TextOid:
    return {TDbType::String, 0};
  case DateOid:
    return {TDbType::Date, 0};
  case TimeOid:
    return {TDbType::Time, 0};
  case TimestampOid:
    return {TDbType::DateTime, 0};
  default:
    throw EDBEngineError("Columns of type '" + Name + "' are not supported");
  }
}

class TPgStatement;

class TPgDatabase final : public TDbDatabase {
public:
  TPgDatabase(PGconn* Connection, std::string ConnInfo, std::string Name);
  ~TPgDatabase() override;

  // The connection, reopened when it was lost; EDBEngineError when the server
  // cannot be reached.
  PGconn* Connection() const;
  // What every session of the library needs, run at each (re)connection.
  void SetUpSession() const;
  bool IsConnected() const { return Pq().PQstatus(FConnection) == CONNECTION_OK; }
  // Moves on each reopening: what was prepared before is gone.
  std::uint64_t GetGeneration() const { return FGeneration; }
  std::string NewStatementName() const { return "kv" + std::to_string(++FStatements); }
  void CountWrite() const { ++FWrites; }
  // Raises the failure of Result (or, without one, of the connection).
  [[noreturn]] void Raise(const PGresult* Result, std::string_view Action) const;
  // Runs SQL of the library's own (no parameters); raises on failure.
  void Exec(const char* Sql, std::string_view Action) const;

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
  // Other desks' commits show in the server's snapshot: the transactions
  // running and the next to start. A look costs one round trip and needs
  // nothing of the database (LISTEN/NOTIFY would need a trigger on every
  // table, a change to the user's schema); it is made once an idle period.
  TDataVersion GetDataVersion() const override { return {FOthers, FWrites}; }
  void PollDataVersion() const override;
  bool BeginWrite(const std::string& Action) const override;
  void EndWrite(bool Own, bool Commit, const std::string& Action) const override;
  bool BeginRead() const override { return false; } // each statement sees one snapshot
  void EndRead() const override {}

private:
  PGconn* FConnection;
  int FLockTimeout = DefaultLockTimeout;
  mutable std::uint64_t FGeneration = 1, FStatements = 0;
  mutable std::int64_t FOthers = 0, FWrites = 0;
  mutable std::string FSnapshot;
  mutable std::unique_ptr<TDbStatement> FSnapshotQuery;
};

class TPgStatement final : public TDbStatement {
public:
  TPgStatement(const TPgDatabase& Database, const std::string& Sql, std::string Action);
  ~TPgStatement() override;

  void Bind(int Index, const TDbStored& Value) override;
  void BindInt64(int Index, std::int64_t Value) override;
  bool Step() override;
  void Reset() override;
  void ReadColumn(int Index, TDbStored& Into) const override;
  std::int64_t ColumnInt64(int Index) const override;
  std::int64_t GetChanges() const override { return FChanges; }

private:
  void Execute();
  PGresult* Attempt(); // prepares where it runs again, and runs
  std::optional<std::string>& Param(int Index);

  const TPgDatabase& FDatabase;
  std::string FSql, FName;
  std::vector<std::optional<std::string>> FParams;
  std::uint64_t FPreparedIn = 0; // the connection generation it was prepared in; 0: not yet
  int FRuns = 0;
  PGresult* FResult = nullptr;
  int FRow = 0;
  std::int64_t FChanges = 0;
};

// ---- Statements ---------------------------------------------------------------

// The library writes parameters ?1, ?2, ...; the server reads $1, $2, ....
// Quoted identifiers and literals are passed over as they are.
std::string ServerSql(const std::string& Sql, int& Params) {
  std::string out;
  out.reserve(Sql.size());
  char quote = 0;
  Params = 0;
  for (std::size_t i = 0; i < Sql.size(); ++i) {
    const char c = Sql[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '?' && i + 1 < Sql.size() && Sql[i + 1] >= '0' && Sql[i + 1] <= '9') {
      int n = 0;
      std::size_t j = i + 1;
      for (; j < Sql.size() && Sql[j] >= '0' && Sql[j] <= '9'; ++j)
        n = n * 10 + (Sql[j] - '0');
      Params = std::max(Params, n);
      out += '$' + Sql.substr(i + 1, j - i - 1);
      i = j - 1;
      continue;
    }
    out += c;
  }
  return out;
}

TPgStatement::TPgStatement(const TPgDatabase& Database, const std::string& Sql, std::string Action)
    : TDbStatement(std::move(Action)), FDatabase(Database) {
  int params = 0;
  FSql = ServerSql(Sql, params);
  FParams.resize(std::size_t(params));
}

// A statement prepared on a connection that is still there is dropped there;
// one on a lost connection went with it.
TPgStatement::~TPgStatement() {
  Reset();
  if (FPreparedIn != FDatabase.GetGeneration() || !FDatabase.IsConnected()) return;
  const std::string sql = "DEALLOCATE " + FName;
  Pq().PQclear(Pq().PQexec(FDatabase.Connection(), sql.c_str()));
}

std::optional<std::string>& TPgStatement::Param(int Index) {
  if (Index < 1 || std::size_t(Index) > FParams.size())
    throw EDBEngineError(FAction + ": no parameter " + std::to_string(Index));
  return FParams[std::size_t(Index - 1)];
}

void TPgStatement::Bind(int Index, const TDbStored& Value) {
  std::optional<std::string>& param = Param(Index);
  switch (Value.Value.Kind()) {
  case TDbValueKind::Null:
    param.reset();
    break;
  case TDbValueKind::Integer:
    param = std::to_string(Value.Value.AsInteger());
    break;
  case TDbValueKind::Float:
  case TDbValueKind::DateTime: {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, Value.Value.AsFloat());
    param = std::string(buf, ec == std::errc() ? end : buf);
    break;
  }
  case TDbValueKind::Text:
    if (Value.Blob) throw EDBEngineError(FAction + ": binary values are not supported");
    param = Value.Value.AsText();
    break;
  }
}

void TPgStatement::BindInt64(int Index, std::int64_t Value) {
  Param(Index) = std::to_string(Value);
}

// A statement that finds the connection lost outside a transaction runs
// again on a new one: nothing was under way that the loss could have undone.
void TPgStatement::Execute() {
  const bool idle = Pq().PQtransactionStatus(FDatabase.Connection()) == PQTRANS_IDLE;
  PGresult* result = Attempt();
  if (!Succeeded(result) && idle && !FDatabase.IsConnected()) {
    Pq().PQclear(result);
    result = Attempt();
  }
  if (!Succeeded(result)) {
    try {
      FDatabase.Raise(result, FAction);
    } catch (...) {
      Pq().PQclear(result);
      throw;
    }
  }
  FResult = result;
  FRow = -1;
  const char* command = Pq().PQcmdStatus(result);
  const bool writes = std::strncmp(command, "SELECT", 6) != 0;
  FChanges = writes ? std::atoll(Pq().PQcmdTuples(result)) : 0;
  if (FChanges > 0) FDatabase.CountWrite();
}

PGresult* TPgStatement::Attempt() {
  PGconn* connection = FDatabase.Connection();
  std::vector<const char*> values;
  for (const std::optional<std::string>& p : FParams)
    values.push_back(p ? p->c_str() : nullptr);
  const int count = int(values.size());
  if (FPreparedIn != FDatabase.GetGeneration() && FRuns > 0) {
    if (FName.empty()) FName = FDatabase.NewStatementName();
    PGresult* prepared = Pq().PQprepare(connection, FName.c_str(), FSql.c_str(), count, nullptr);
    if (!Succeeded(prepared)) return prepared;
    Pq().PQclear(prepared);
    FPreparedIn = FDatabase.GetGeneration();
  }
  ++FRuns;
  return FPreparedIn == FDatabase.GetGeneration()
             ? Pq().PQexecPrepared(connection, FName.c_str(), count, values.data(), nullptr,
                                   nullptr, 0)
             : Pq().PQexecParams(connection, FSql.c_str(), count, nullptr, values.data(), nullptr,
                                 nullptr, 0);
}

bool TPgStatement::Step() {
  if (!FResult) Execute();
  if (++FRow < Pq().PQntuples(FResult)) return true;
  Reset();
  return false;
}

void TPgStatement::Reset() {
  Pq().PQclear(FResult);
  FResult = nullptr;
}

void TPgStatement::ReadColumn(int Index, TDbStored& Into) const {
  if (Pq().PQgetisnull(FResult, FRow, Index)) {
    Into = {};
    return;
  }
  const char* text = Pq().PQgetvalue(FResult, FRow, Index);
  const auto size = std::size_t(Pq().PQgetlength(FResult, FRow, Index));
  switch (Pq().PQftype(FResult, Index)) {
  case BoolOid:
    Into = {TDbValue(text[0] == 't' ? 1 : 0)};
    return;
  case Int2Oid:
  case Int4Oid:
  case Int8Oid: {
    std::int64_t value = 0;
    if (ReadNumber(text, size, value)) {
      Into = {TDbValue(value)};
      return;
    }
    break;
  }
  case Float4Oid:
  case Float8Oid:
  case NumericOid: {
    double value = 0;
    if (ReadNumber(text, size, value) && std::isfinite(value)) {
      Into = {TDbValue(value)};
      return;
    }
    break;
  }
  default:
    break;
  }
  // Text into the string Into already holds, reusing its buffer.
  if (auto* held = std::get_if<std::string>(&Into.Value.Data))
    held->assign(text, size);
  else
    Into.Value.Data.emplace<std::string>(text, size);
  Into.Blob = false;
}

std::int64_t TPgStatement::ColumnInt64(int Index) const {
  TDbStored value;
  ReadColumn(Index, value);
  return value.Value.Kind() == TDbValueKind::Integer ? value.Value.AsInteger() : 0;
}

// ---- The connection -------------------------------------------------------------

TPgDatabase::TPgDatabase(PGconn* Connection, std::string ConnInfo, std::string Name)
    : TDbDatabase(std::move(ConnInfo), std::move(Name), false), FConnection(Connection) {}

TPgDatabase::~TPgDatabase() {
  FSnapshotQuery.reset();
  // Cursors hold the database alive, so every statement is gone by now.
  Pq().PQfinish(FConnection);
}

void TPgDatabase::SetUpSession() const {
  const std::string sql = "SET DateStyle = 'ISO, YMD'; SET extra_float_digits = 1; "
                          "SET lock_timeout = " +
                          std::to_string(FLockTimeout);
  Exec(sql.c_str(), "Cannot open database '" + GetName() + "'");
}

PGconn* TPgDatabase::Connection() const {
  if (Pq().PQstatus(FConnection) == CONNECTION_OK) return FConnection;
  Pq().PQreset(FConnection);
  if (Pq().PQstatus(FConnection) != CONNECTION_OK)
    throw EDBEngineError("Cannot reach database '" + GetName() +
                         "': " + OneLine(Pq().PQerrorMessage(FConnection)));
  ++FGeneration;
  SetUpSession();
  return FConnection;
}

void TPgDatabase::Raise(const PGresult* Result, std::string_view Action) const {
  const char* state = Result ? Pq().PQresultErrorField(Result, PG_DIAG_SQLSTATE) : nullptr;
  const char* primary = Result ? Pq().PQresultErrorField(Result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  std::string reason = OneLine(primary ? primary : Pq().PQerrorMessage(FConnection));
  if (Pq().PQstatus(FConnection) != CONNECTION_OK)
    reason = "the connection to the server was lost (" + reason + ")";
  std::string details = std::string(Action) + (reason.empty() ? "" : ": " + reason);
  const std::string_view code = state ? state : "";
  if (code == "23505")
    // What the user can act on; the server's words name its own indexes.
    throw EDBEngineError("Key violation. A record with this key already exists.",
                         std::move(details));
  if (code == "23502")
    throw EDBEngineError(std::string(Action) + ": Field value required (" + reason + ")",
                         std::move(details));
  throw EDBEngineError(details, details);
}

// As a statement does, SQL that finds the connection lost outside a
// transaction runs again on a new one.
void TPgDatabase::Exec(const char* Sql, std::string_view Action) const {
  const bool idle = Pq().PQtransactionStatus(FConnection) == PQTRANS_IDLE;
  PGresult* result = Pq().PQexec(FConnection, Sql);
  if (!Succeeded(result) && idle && !IsConnected()) {
    Pq().PQclear(result);
    result = Pq().PQexec(Connection(), Sql);
  }
  if (!Succeeded(result)) {
    try {
      Raise(result, Action);
    } catch (...) {
      Pq().PQclear(result);
      throw;
    }
  }
  Pq().PQclear(result);
}

std::unique_ptr<TDbStatement> TPgDatabase::Prepare(const std::string& Sql,
                                                   std::string Action) const {
  return std::make_unique<TPgStatement>(*this, Sql, std::move(Action));
}

void TPgDatabase::SetBusyTimeout(int Milliseconds) {
  FLockTimeout = std::max(Milliseconds, 1);
  const std::string sql = "SET lock_timeout = " + std::to_string(FLockTimeout);
  Connection();
  Exec(sql.c_str(), "Cannot set the lock timeout of database '" + GetName() + "'");
}

void TPgDatabase::PollDataVersion() const {
  if (!FSnapshotQuery)
    FSnapshotQuery = Prepare("SELECT pg_catalog.pg_current_snapshot()::text",
                             "Cannot read database '" + GetName() + "'");
  std::string snapshot;
  if (FSnapshotQuery->Step()) snapshot = FSnapshotQuery->Column(0).Value.AsText();
  FSnapshotQuery->Reset();
  if (snapshot != FSnapshot) ++FOthers;
  FSnapshot = std::move(snapshot);
}

void TPgDatabase::StartTransaction() {
  if (GetInTransaction())
    throw EDatabaseError("Database '" + GetName() + "' is already in a transaction");
  Connection();
  Exec("BEGIN", "Cannot start a transaction in database '" + GetName() + "'");
}

// A transaction that a failed statement ended is only rolled back by COMMIT:
// that is the caller's to hear.
void TPgDatabase::Commit() {
  if (!GetInTransaction())
    throw EDatabaseError("Database '" + GetName() + "' is not in a transaction");
  const std::string action = "Cannot commit the transaction of database '" + GetName() + "'";
  if (Pq().PQtransactionStatus(FConnection) == PQTRANS_INERROR) {
    Exec("ROLLBACK", action);
    throw EDBEngineError(action + ": a statement in it failed, and it was rolled back");
  }
  Exec("COMMIT", action);
}

void TPgDatabase::Rollback() {
  if (!GetInTransaction())
    throw EDatabaseError("Database '" + GetName() + "' is not in a transaction");
  Exec("ROLLBACK", "Cannot roll back the transaction of database '" + GetName() + "'");
}

bool TPgDatabase::GetInTransaction() const {
  const PGTransactionStatusType status = Pq().PQtransactionStatus(FConnection);
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

// Outside a transaction a savepoint is refused: the write then is one of its own.
bool TPgDatabase::BeginWrite(const std::string& Action) const {
  Connection();
  const bool own = !GetInTransaction();
  Exec(own ? "BEGIN" : "SAVEPOINT kv_write", Action);
  return own;
}

// A rollback on a lost connection has nothing left to undo.
void TPgDatabase::EndWrite(bool Own, bool Commit, const std::string& Action) const {
  if (!Commit && !IsConnected()) return;
  if (Own)
    Exec(Commit ? "COMMIT" : "ROLLBACK", Action);
  else
    Exec(Commit ? "RELEASE SAVEPOINT kv_write"
                : "ROLLBACK TO SAVEPOINT kv_write; RELEASE SAVEPOINT kv_write",
         Action);
}

// ---- Schema -------------------------------------------------------------------

std::vector<std::string> TPgDatabase::GetTableNames() const {
  auto stmt = Prepare("SELECT c.relname FROM pg_catalog.pg_class c WHERE c.relkind IN ('r', 'p') "
                      "AND pg_catalog.pg_table_is_visible(c.oid) "
                      "AND c.relnamespace <> 'pg_catalog'::regnamespace "
                      "AND c.relnamespace <> 'information_schema'::regnamespace ORDER BY 1",
                      "Cannot read the tables of database '" + GetName() + "'");
  std::vector<std::string> names;
  while (stmt->Step())
    names.push_back(stmt->Column(0).Value.AsText());
  return names;
}

// The visible table of that name (its own spelling first, else any case),
// its columns in order and each one's place in the primary key: one query.
TDbTableInfo TPgDatabase::GetTableInfo(std::string_view TableName) const {
  const std::string action =
      "Cannot open table '" + std::string(TableName) + "' of database '" + GetName() + "'";
  auto stmt = Prepare(
      "WITH t AS (SELECT c.oid, c.relname FROM pg_catalog.pg_class c "
      "WHERE c.relkind IN ('r', 'p') AND pg_catalog.pg_table_is_visible(c.oid) "
      "AND c.relnamespace <> 'pg_catalog'::regnamespace AND lower(c.relname) = lower(?1) "
      "ORDER BY c.relname = ?1 DESC LIMIT 1) "
      "SELECT t.relname, a.attname, a.atttypid::int8, a.atttypmod, a.attnotnull, "
      "a.atthasdef OR a.attidentity <> '', pg_catalog.format_type(a.atttypid, a.atttypmod), "
      "COALESCE(pg_catalog.array_position(k.conkey, a.attnum), 0) "
      "FROM t JOIN pg_catalog.pg_attribute a ON a.attrelid = t.oid "
      "LEFT JOIN pg_catalog.pg_constraint k ON k.conrelid = t.oid AND k.contype = 'p' "
      "WHERE a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
      action);
  stmt->Bind(1, {TDbValue(StripTableExtension(TableName))});
  TDbTableInfo info;
  std::vector<std::pair<std::int64_t, int>> keys; // position in the key, column
  while (stmt->Step()) {
    info.Name = stmt->Column(0).Value.AsText();
    TDbColumn column;
    column.Name = stmt->Column(1).Value.AsText();
    column.DeclaredType = stmt->Column(6).Value.AsText();
    try {
      column.Type =
          ColumnType(Oid(stmt->ColumnInt64(2)), int(stmt->ColumnInt64(3)), column.DeclaredType);
    } catch (const EDBEngineError& E) {
      throw EDBEngineError("Cannot open table '" + info.Name + "' of database '" + GetName() +
                           "': field '" + column.Name + "': " + E.Message());
    }
    column.Required = stmt->ColumnInt64(4) != 0;
    column.HasDefault = stmt->ColumnInt64(5) != 0;
    const std::int64_t pk = stmt->ColumnInt64(7);
    column.PrimaryKey = pk > 0;
    if (pk > 0) keys.emplace_back(pk, int(info.Columns.size()));
    info.Columns.push_back(std::move(column));
  }
  if (info.Columns.empty())
    throw EDatabaseError("Table '" + std::string(TableName) + "' does not exist in database '" +
                         GetName() + "'");
  std::sort(keys.begin(), keys.end());
  for (const auto& key : keys)
    info.KeyColumns.push_back(key.second);
  // A row's own address on the server moves with each update: the cursor
  // finds its rows by the key alone.
  if (info.KeyColumns.empty())
    throw EDBEngineError("Cannot open table '" + info.Name + "' of database '" + GetName() +
                         "': it has no primary key");
  return info;
}

std::string TPgDatabase::TypeName(const TDbColumnType& Type) const {
  switch (Type.Type) {
  case TDbType::String:
    return Type.Size > 0 ? "varchar(" + std::to_string(Type.Size) + ")" : "text";
  case TDbType::SmallInt:
    return "smallint";
  case TDbType::Integer:
  case TDbType::Word:
    return "integer";
  case TDbType::Boolean:
    return "boolean";
  case TDbType::Float:
    return "double precision";
  case TDbType::Currency:
    return "numeric(19,4)";
  case TDbType::BCD:
    return "numeric(18," + std::to_string(Type.Size) + ")";
  case TDbType::Date:
    return "date";
  case TDbType::Time:
    return "time";
  case TDbType::DateTime:
    return "timestamp";
  }
  return "text";
}

} // namespace

std::string PgConnInfoFault(const std::string& ConnInfo) {
  if (!PgClient()) return {};
  char* error = nullptr;
  PQconninfoOption* options = Pq().PQconninfoParse(ConnInfo.c_str(), &error);
  if (!options) {
    const std::string fault = error ? OneLine(error) : "the connection string cannot be read";
    Pq().PQfreemem(error);
    return fault;
  }
  bool password = false;
  for (const PQconninfoOption* o = options; o->keyword; ++o)
    if (std::strcmp(o->keyword, "password") == 0 && o->val && o->val[0]) password = true;
  Pq().PQconninfoFree(options);
  if (password)
    return "a password does not belong in the alias file: put it in the user's pgpass file "
           "(~/.pgpass), in the PGPASSWORD variable or in a service file (pg_service.conf)";
  return {};
}

std::shared_ptr<TDbDatabase> TDbDatabase::OpenServer(const std::string& ConnInfo,
                                                     std::string DisplayName) {
  const std::string action = "Cannot open database '" + DisplayName + "'";
  if (!PgClient()) throw EDBEngineError(action + ": " + PgClientFault());
  if (const std::string fault = PgConnInfoFault(ConnInfo); !fault.empty())
    throw EDatabaseError(action + ": " + fault);
  // The connection string is read as the dbname, and the keywords after it
  // override it: the library talks UTF-8 whatever the user's environment.
  const char* keywords[] = {"fallback_application_name", "dbname", "client_encoding", nullptr};
  const char* values[] = {"korvane", ConnInfo.c_str(), "UTF8", nullptr};
  PGconn* connection = Pq().PQconnectdbParams(keywords, values, 1);
  if (Pq().PQstatus(connection) != CONNECTION_OK) {
    const std::string fault = OneLine(Pq().PQerrorMessage(connection));
    Pq().PQfinish(connection);
    throw EDBEngineError(action + ": " + fault);
  }
  auto database = std::make_shared<TPgDatabase>(connection, ConnInfo, std::move(DisplayName));
  database->SetUpSession();
  return database;
}
