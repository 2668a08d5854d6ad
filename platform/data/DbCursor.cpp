// DbCursor.cpp - TDbCursor: keyset moves over a table in key order, and its writes.
//
// The cursor holds a window of consecutive rows and the position in it. A move
// inside the window costs nothing but a look at the database's data version; a
// move past it is one query relative to the key of the window's edge ("key > ?
// ORDER BY key LIMIT n OFFSET m"), which the engine answers from the key's
// index.
// When the data version shows a write by anyone, the window shrinks to the
// current row so that the next move reads afresh. The window before the last
// read is kept as the spare that the next read fills: two windows at most.
#include "DbEngine.h"

#include "DbConvert.h"
#include "DbStatement.h"

#include <algorithm>

namespace {

// Rows read ahead in the direction of a move, and around the target of a jump
// (First, Last, a seek), where the next direction is not known yet.
constexpr int WindowSize = 16;
constexpr int JumpWindow = 2; // the target and one beyond: a jump costs little more than one row
// A run of moves in one direction reads twice as far ahead each time it passes
// the window, so that a long run costs few queries; the window never holds
// more than MaxWindow rows nor, on a wide table, more than MaxWindowCells
// values, so that memory stays flat.
constexpr int MaxWindow = 256;
constexpr int MaxWindowCells = 4096;

} // namespace

TDbCursor::TDbCursor(std::shared_ptr<TDbDatabase> Database, std::string_view TableName)
    : FDatabase(std::move(Database)) {
  if (!FDatabase)
    throw EDatabaseError("No database to open table '" + std::string(TableName) + "' in");
  TDbReadTransaction read(*FDatabase); // the table's columns and its first rows
  FInfo = FDatabase->GetTableInfo(TableName);
  First();
  // The other jump that a user makes at once (a navigator's Last) is prepared
  // with the open, as the first one is, so that it costs only its read.
  Query(qLast);
}

TDbCursor::~TDbCursor() = default;

std::string TDbCursor::Context(std::string_view Action) const {
  return std::string(Action) + " table '" + FInfo.Name + "' of database '" + FDatabase->GetName() +
         "'";
}

// ---- SQL --------------------------------------------------------------------

// The SQL of one of the cursor's queries on its table, keyed by the primary
// key (or the rowid where the table has none). The key values are parameters
// ?1..?k; the moves past the window also bind the rows to skip (?k+1) and to
// read (?k+2). Identifiers are quoted; no value is ever part of the text.
std::string TDbCursor::SqlOf(TQuery Which) const {
  const std::string table = QuoteIdent(FInfo.Name);
  std::vector<std::string> keys;
  if (FInfo.KeyColumns.empty()) keys.push_back(FInfo.RowIdName);
  for (int k : FInfo.KeyColumns)
    keys.push_back(QuoteIdent(FInfo.Columns[std::size_t(k)].Name));
  const int n = int(FInfo.Columns.size()), k = int(keys.size());

  auto join = [](const std::vector<std::string>& Items, const std::string& Each,
                 const std::string& Sep, int FirstParam) {
    std::string text;
    for (std::size_t i = 0; i < Items.size(); ++i) {
      if (i) text += Sep;
      text += Items[i] + Each;
      if (FirstParam > 0) text += std::to_string(FirstParam + int(i));
    }
    return text;
  };
  std::vector<std::string> columns;
  for (const TDbColumn& c : FInfo.Columns)
    columns.push_back(QuoteIdent(c.Name));
  // The row's columns, and the rowid after them where it is the key.
  const std::string select = "SELECT " + join(columns, "", ", ", 0) +
                             (FInfo.KeyColumns.empty() ? ", " + FInfo.RowIdName : "") + " FROM " +
                             table;
  const std::string ascending = " ORDER BY " + join(keys, "", ", ", 0);
  const std::string descending = " ORDER BY " + join(keys, " DESC", ", ", 0);
  // The key against parameters ?1..?k: "key OP ?1" or "(k1, k2) OP (?1, ?2)".
  auto compare = [&](const char* Op) {
    std::vector<std::string> params;
    for (int i = 1; i <= k; ++i)
      params.push_back("?" + std::to_string(i));
    if (k == 1) return keys[0] + " " + Op + " " + params[0];
    return "(" + join(keys, "", ", ", 0) + ") " + Op + " (" + join(params, "", ", ", 0) + ")";
  };
  const std::string window = " LIMIT ?" + std::to_string(k + 2);
  const std::string jump = " LIMIT " + std::to_string(JumpWindow);
  const std::string skip = " OFFSET ?" + std::to_string(k + 1);
  const std::string limit = " LIMIT ?" + std::to_string(k + 1);

  switch (Which) {
  case qFirst:
    return select + ascending + jump;
  case qLast:
    return select + descending + jump;
  case qAfter:
    return select + " WHERE " + compare(">") + ascending + window + skip;
  case qBefore:
    return select + " WHERE " + compare("<") + descending + window + skip;
  case qAtOrAfter:
    return select + " WHERE " + compare(">=") + ascending + jump;
  case qCountAfter:
    return "SELECT count(*) FROM (SELECT 1 FROM " + table + " WHERE " + compare(">") + ascending +
           limit + ") AS w";
  case qCountBefore:
    return "SELECT count(*) FROM (SELECT 1 FROM " + table + " WHERE " + compare("<") + descending +
           limit + ") AS w";
  case qCount:
    return "SELECT count(*) FROM " + table;
  case qInsert: {
    std::vector<std::size_t> all(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < all.size(); ++i)
      all[i] = i;
    return InsertSql(all);
  }
  case qDelete:
    return "DELETE FROM " + table + " WHERE " + OriginalRowIs(1);
  case qQueryCount:
    break;
  }
  return {};
}

// The original row as it was read (its columns, and the rowid where that is
// the key) against the parameters from FirstParam on, as one row value, after
// the key against its own parameters among them, which no engine fails to
// find by the key's index: "(k) = (?4) AND (k, c2, c3) IS NOT DISTINCT FROM
// (?4, ?5, ?6)". One comparison of two vectors stays shallow however many
// columns the table has, where a chain of ANDs grows one level deeper a column.
std::string TDbCursor::OriginalRowIs(int FirstParam) const {
  std::string names, params, keys, keyParams;
  auto add = [&](std::string& Names, std::string& Params, const std::string& Name, int Param) {
    Names += (Names.empty() ? "" : ", ") + Name;
    Params += (Params.empty() ? "?" : ", ?") + std::to_string(Param);
  };
  for (std::size_t i = 0; i < FInfo.Columns.size(); ++i)
    add(names, params, QuoteIdent(FInfo.Columns[i].Name), FirstParam + int(i));
  const int rowIdParam = FirstParam + int(FInfo.Columns.size());
  if (FInfo.KeyColumns.empty()) {
    add(names, params, FInfo.RowIdName, rowIdParam);
    add(keys, keyParams, FInfo.RowIdName, rowIdParam);
  }
  for (int k : FInfo.KeyColumns)
    add(keys, keyParams, QuoteIdent(FInfo.Columns[std::size_t(k)].Name), FirstParam + k);
  return "(" + keys + ") = (" + keyParams + ") AND (" + names + ") IS NOT DISTINCT FROM (" +
         params + ")";
}

// Inserts the Given columns' values ?1..?m and returns the new row's key. A
// null sole integer key that the table gives no default takes the next number
// after the greatest key, as SQLite's rowid does; the columns left out take
// their defaults.
std::string TDbCursor::InsertSql(const std::vector<std::size_t>& Given) const {
  const std::string table = QuoteIdent(FInfo.Name);
  const int counter = FInfo.KeyColumns.size() == 1 ? FInfo.KeyColumns[0] : -1;
  std::string names, values;
  for (std::size_t i = 0; i < Given.size(); ++i) {
    const TDbColumn& column = FInfo.Columns[Given[i]];
    const std::string param = "?" + std::to_string(i + 1);
    names += (i ? ", " : "") + QuoteIdent(column.Name);
    values += i ? ", " : "";
    if (int(Given[i]) == counter && column.Type.Type == TDbType::Integer && !column.HasDefault)
      values += "COALESCE(" + param + ", (SELECT COALESCE(max(" + QuoteIdent(column.Name) +
                "), 0) + 1 FROM " + table + "))";
    else
      values += param;
  }
  std::string keys;
  if (FInfo.KeyColumns.empty()) keys = FInfo.RowIdName;
  for (int k : FInfo.KeyColumns)
    keys += (keys.empty() ? "" : ", ") + QuoteIdent(FInfo.Columns[std::size_t(k)].Name);
  return "INSERT INTO " + table +
         (Given.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + values + ")") +
         " RETURNING " + keys;
}

int TDbCursor::StoredWidth() const {
  return int(FInfo.Columns.size()) + (FInfo.KeyColumns.empty() ? 1 : 0);
}

// Sets the Changed columns to ?1..?m where the row is still the original one.
std::string TDbCursor::UpdateSql(const std::vector<std::size_t>& Changed) const {
  std::string sets;
  for (std::size_t i = 0; i < Changed.size(); ++i)
    sets += (i ? ", " : "") + QuoteIdent(FInfo.Columns[Changed[i]].Name) + " = ?" +
            std::to_string(i + 1);
  return "UPDATE " + QuoteIdent(FInfo.Name) + " SET " + sets + " WHERE " +
         OriginalRowIs(int(Changed.size()) + 1);
}

TDbStatement& TDbCursor::Query(TQuery Which) const {
  std::unique_ptr<TDbStatement>& stmt = FQueries[Which];
  if (!stmt) {
    const bool writes = Which == qInsert || Which == qDelete;
    stmt = FDatabase->Prepare(SqlOf(Which), Context(writes ? "Cannot write to" : "Cannot read"));
  }
  return *stmt;
}

// ---- Reading ----------------------------------------------------------------

TDbCursor::TKey TDbCursor::KeyOf(const TDbRecord& Record) const {
  if (FInfo.KeyColumns.empty()) return {Record.FStored.back()};
  return KeyOfStored(Record.FStored);
}

// Reads a window of rows in key order (a backward query's rows are turned
// round) into the spare window, over the records, vectors and strings that it
// held before: a run of moves allocates nothing once its window has grown.
// The cursor's own window stays as it is until SetRows takes the new one, so
// that a failed read leaves the cursor where it was.
std::vector<TDbRecord>& TDbCursor::Fetch(TQuery Which, const TKey* Key, std::int64_t Skip,
                                         int Rows) {
  TDbStatement& stmt = Query(Which);
  const int n = int(FInfo.Columns.size());
  const int width = StoredWidth();
  if (Key) {
    for (std::size_t i = 0; i < Key->size(); ++i)
      stmt.Bind(int(i) + 1, (*Key)[i]);
    if (Which == qAfter || Which == qBefore) {
      stmt.BindInt64(int(Key->size()) + 1, Skip);
      stmt.BindInt64(int(Key->size()) + 2, Rows);
    }
  }
  std::vector<TDbRecord>& rows = FSpare;
  std::size_t count = 0;
  while (stmt.Step()) {
    if (count == rows.size()) rows.emplace_back();
    TDbRecord& row = rows[count++];
    row.FStored.resize(std::size_t(width));
    for (int i = 0; i < width; ++i)
      stmt.ReadColumn(i, row.FStored[std::size_t(i)]);
    row.FValues.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
      SetLogicalValue(row.FValues[std::size_t(i)], row.FStored[std::size_t(i)],
                      FInfo.Columns[std::size_t(i)].Type);
  }
  stmt.Reset(); // no read lock is kept between moves
  rows.resize(count);
  if (Which == qLast || Which == qBefore) std::reverse(rows.begin(), rows.end());
  return rows;
}

std::int64_t TDbCursor::CountFrom(TQuery Which, const TKey& Key, std::int64_t Limit) const {
  TDbStatement& stmt = Query(Which);
  for (std::size_t i = 0; i < Key.size(); ++i)
    stmt.Bind(int(i) + 1, Key[i]);
  stmt.BindInt64(int(Key.size()) + 1, Limit);
  stmt.Step();
  const std::int64_t count = stmt.ColumnInt64(0);
  stmt.Reset();
  return count;
}

// Every move begins here: a write since the window was read shrinks it to the
// current row, so the move reads the rows around it again.
void TDbCursor::StartMove() {
  const TVersion version = FDatabase->CurrentDataVersion();
  if (version != FVersion && FRows.size() > 1) {
    TDbRecord current = std::move(FRows[std::size_t(FCurrent)]);
    FRows.clear();
    FRows.push_back(std::move(current));
    FCurrent = 0;
  }
  FVersion = version;
}

// Takes the window just read; the data version is the one that read saw. The
// window it replaces is the spare for the next read.
void TDbCursor::SetRows(int Current) {
  FRows.swap(FSpare);
  FCurrent = Current;
  FVersion = FDatabase->GetDataVersion();
}

int TDbCursor::ReadAhead(int Direction) {
  const int most = std::clamp(MaxWindowCells / int(FInfo.Columns.size()), WindowSize, MaxWindow);
  FReadAhead = Direction == FRunDirection ? std::min(FReadAhead * 2, most) : WindowSize;
  FRunDirection = Direction;
  return FReadAhead;
}

void TDbCursor::SetLast() {
  FRunDirection = 0;
  const std::vector<TDbRecord>& rows = Fetch(qLast);
  const int last = int(rows.size()) - 1;
  FBof = rows.empty();
  FEof = true;
  SetRows(std::max(last, 0));
}

void TDbCursor::First() {
  FRunDirection = 0;
  FEof = Fetch(qFirst).empty();
  FBof = true;
  SetRows(0);
}

void TDbCursor::Last() {
  SetLast();
}

void TDbCursor::Next() {
  MoveBy(1);
}

void TDbCursor::Prior() {
  MoveBy(-1);
}

int TDbCursor::MoveBy(int Distance) {
  if (Distance == 0) return 0;
  if (FRows.empty()) {
    FBof = FEof = true;
    return 0;
  }
  return Distance > 0 ? MoveForward(Distance) : MoveBack(-Distance);
}

int TDbCursor::MoveForward(int Distance) {
  StartMove();
  const int inWindow = int(FRows.size()) - 1 - FCurrent;
  if (Distance <= inWindow) {
    FCurrent += Distance;
    FBof = FEof = false;
    return Distance;
  }
  const TKey edge = KeyOf(FRows.back());
  if (!Fetch(qAfter, &edge, Distance - inWindow - 1, ReadAhead(1)).empty()) {
    SetRows(0);
    FBof = FEof = false;
    return Distance;
  }
  // Fewer rows than that remain: stop on the last one.
  const auto moved = int(CountFrom(qCountAfter, KeyOf(FRows[std::size_t(FCurrent)]), Distance));
  if (moved == 0) {
    FBof = false;
    FEof = true;
  } else {
    SetLast();
  }
  return moved;
}

int TDbCursor::MoveBack(int Distance) {
  StartMove();
  if (Distance <= FCurrent) {
    FCurrent -= Distance;
    FBof = FEof = false;
    return -Distance;
  }
  const TKey edge = KeyOf(FRows.front());
  const std::vector<TDbRecord>& rows =
      Fetch(qBefore, &edge, Distance - FCurrent - 1, ReadAhead(-1));
  if (!rows.empty()) {
    SetRows(int(rows.size()) - 1);
    FBof = FEof = false;
    return -Distance;
  }
  const auto moved = int(CountFrom(qCountBefore, KeyOf(FRows[std::size_t(FCurrent)]), Distance));
  if (moved > 0) {
    Fetch(qFirst);
    SetRows(0);
  }
  FBof = true;
  FEof = FRows.empty();
  return -moved;
}

// Stands on the row with Key, or the nearest after it, or the last row.
void TDbCursor::Seek(const TKey& Key) {
  FRunDirection = 0;
  if (Fetch(qAtOrAfter, &Key).empty()) return SetLast();
  FBof = FEof = false;
  SetRows(0);
}

void TDbCursor::Refresh() {
  if (FRows.empty()) return First();
  Seek(KeyOf(FRows[std::size_t(FCurrent)]));
}

const TDbRecord& TDbCursor::GetRecord() const {
  if (FRows.empty())
    throw EDatabaseError("Table '" + FInfo.Name + "' is empty: there is no current record");
  return FRows[std::size_t(FCurrent)];
}

std::int64_t TDbCursor::GetRecordCount() const {
  TDbStatement& stmt = Query(qCount);
  stmt.Step();
  const std::int64_t count = stmt.ColumnInt64(0);
  stmt.Reset();
  return count;
}

// ---- Writing ----------------------------------------------------------------

void TDbCursor::CheckWritable(const TDbRecord* Original) const {
  if (FDatabase->GetReadOnly())
    throw EDBEngineError(Context("Cannot write to") + ": the database is read-only");
  if (Original && int(Original->FStored.size()) != StoredWidth())
    throw EDatabaseError("The record was not read from table '" + FInfo.Name + "'");
}

TDbCursor::TKey TDbCursor::KeyOfStored(const std::vector<TDbStored>& Stored) const {
  TKey key;
  for (int k : FInfo.KeyColumns)
    key.push_back(Stored[std::size_t(k)]);
  return key;
}

// Binds the original row's key and values from FirstParam on and runs the
// statement, which must change exactly that row (or, a query, find it): a row
// that another cursor or user has changed or deleted meanwhile no longer
// matches its values.
bool TDbCursor::RunOnOriginal(TDbStatement& Stmt, int FirstParam, const TDbRecord& Original,
                              bool Query) {
  int param = FirstParam;
  for (const TDbStored& value : Original.FStored)
    Stmt.Bind(param++, value);
  if (Query) {
    const bool found = Stmt.Step();
    Stmt.Reset();
    return found;
  }
  Stmt.Run();
  return Stmt.GetChanges() == 1;
}

// The write is committed: a read of the row that then fails (another writer
// holds the file) must not tell the caller that it was not. The cursor stays
// where it was, and its next move reads afresh.
void TDbCursor::SeekWritten(const TKey& Key) {
  try {
    Seek(Key);
  } catch (const EDatabaseError&) {
    FVersion = {-1, -1};
  }
}

// The row has changed since it was read: the cursor reads it again (or the
// nearest after it, when it is gone), so that what the user sees next is what
// the database holds, and then refuses. Should that read fail, the refusal is
// still what the user hears; the next move reads again.
void TDbCursor::RefuseChangedRecord() {
  try {
    Refresh();
  } catch (const EDatabaseError&) {
  }
  throw EDatabaseError("Record changed by another user");
}

void TDbCursor::CheckValueCount(const std::vector<TDbValue>& Values) const {
  if (Values.size() != FInfo.Columns.size())
    throw EDatabaseError("Table '" + FInfo.Name + "' has " + std::to_string(FInfo.Columns.size()) +
                         " fields, not " + std::to_string(Values.size()));
}

std::vector<TDbStored> TDbCursor::StoredValues(const std::vector<TDbValue>& Values) const {
  CheckValueCount(Values);
  std::vector<TDbStored> stored;
  for (std::size_t i = 0; i < Values.size(); ++i)
    stored.push_back(StoredValue(Values[i], FInfo.Columns[i]));
  return stored;
}

void TDbCursor::Insert(const std::vector<TDbValue>& Values) {
  CheckWritable(nullptr);
  const std::vector<TDbStored> stored = StoredValues(Values);
  // A null where the column has a default is left to the server.
  std::vector<std::size_t> given;
  for (std::size_t i = 0; i < stored.size(); ++i)
    if (!stored[i].Value.IsNull() || !FInfo.Columns[i].HasDefault) given.push_back(i);
  const std::string action = Context("Cannot write to");
  std::unique_ptr<TDbStatement> once;
  TDbStatement& stmt = given.size() == stored.size()
                           ? Query(qInsert)
                           : *(once = FDatabase->Prepare(InsertSql(given), action));
  TKey key(FInfo.KeyColumns.empty() ? 1 : FInfo.KeyColumns.size());
  {
    TDbSavepoint savepoint(*FDatabase, action);
    for (std::size_t i = 0; i < given.size(); ++i)
      stmt.Bind(int(i) + 1, stored[given[i]]);
    if (stmt.Step())
      for (std::size_t i = 0; i < key.size(); ++i)
        stmt.ReadColumn(int(i), key[i]);
    stmt.Reset();
    savepoint.Commit();
  }
  SeekWritten(key);
}

// Only the columns whose values differ from Original's are written: every
// other column keeps exactly what it holds, its storage class too (a date kept
// as a number stays a number, a blob a blob). With nothing changed, the row is
// only checked.
void TDbCursor::Update(const TDbRecord& Original, const std::vector<TDbValue>& Values) {
  CheckWritable(&Original);
  CheckValueCount(Values);
  std::vector<std::size_t> changed;
  std::vector<TDbStored> stored = Original.FStored; // the row after the write
  for (std::size_t i = 0; i < Values.size(); ++i)
    if (Values[i] != Original.FValues[i]) {
      changed.push_back(i);
      stored[i] = StoredValue(Values[i], FInfo.Columns[i]);
    }
  const std::string action = Context("Cannot write to");
  const std::unique_ptr<TDbStatement> stmt = FDatabase->Prepare(
      changed.empty() ? "SELECT 1 FROM " + QuoteIdent(FInfo.Name) + " WHERE " + OriginalRowIs(1)
                      : UpdateSql(changed),
      action);
  bool found;
  {
    TDbSavepoint savepoint(*FDatabase, action);
    for (std::size_t i = 0; i < changed.size(); ++i)
      stmt->Bind(int(i) + 1, stored[changed[i]]);
    found = RunOnOriginal(*stmt, int(changed.size()) + 1, Original, changed.empty());
    if (found) savepoint.Commit();
  }
  if (!found) RefuseChangedRecord();
  SeekWritten(FInfo.KeyColumns.empty() ? KeyOf(Original) : KeyOfStored(stored));
}

void TDbCursor::Delete(const TDbRecord& Original) {
  CheckWritable(&Original);
  TDbStatement& stmt = Query(qDelete);
  bool found;
  {
    TDbSavepoint savepoint(*FDatabase, Context("Cannot write to"));
    found = RunOnOriginal(stmt, 1, Original, false);
    if (found) savepoint.Commit();
  }
  if (!found) RefuseChangedRecord();
  SeekWritten(KeyOf(Original));
}
