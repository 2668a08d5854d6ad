// DbSchema.cpp - tables, their columns and keys, and the reading of declared types; SQLite's
// schema.
#include "DbSqlite.h"

#include <algorithm>
#include <cctype>

namespace {

// The type name in capitals with single blanks, and the numbers in its parentheses.
void SplitDeclared(std::string_view Declared, std::string& Name, std::vector<int>& Args) {
  // Without a parenthesis this is npos, and substr then yields the whole text as the name.
  const std::size_t paren = Declared.find('(');
  for (char c : Declared.substr(0, paren)) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      // Leading blanks are dropped and a run of them becomes one, so "double   precision" matches
      // "DOUBLE PRECISION".
      if (!Name.empty() && Name.back() != ' ') Name += ' ';
    } else {
      Name += char(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  if (!Name.empty() && Name.back() == ' ') Name.pop_back();
  if (paren == std::string_view::npos) return;
  // -1 means that no digit has been read since the last separator.
  int value = -1;
  for (char c : Declared.substr(paren + 1)) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      // The cap keeps the next multiplication by ten within int, however many digits follow.
      if (value > 1000000) value = 1000000;
    } else if (c == ',' || c == ')') {
      // "(10,2)" yields 10 and 2, and an empty place yields 0. A number with no comma or closing
      // parenthesis after it is not added.
      Args.push_back(std::max(value, 0));
      value = -1;
      if (c == ')') break;
    }
  }
}

bool Contains(const std::string& S, const char* Part) {
  return S.find(Part) != std::string::npos;
}

} // namespace

// Exact names are tried first, then fixed-point types, then parts of the name. The order matters:
// "SMALLINT" also contains "INT" and would otherwise become Integer, while "DATE" would fall
// through to Float.
TDbColumnType ParseDeclaredType(std::string_view Declared) {
  std::string name;
  std::vector<int> args;
  SplitDeclared(Declared, name, args);
  const int first = args.empty() ? 0 : args[0];
  struct TNamed {
    const char* Name;
    TDbType Type;
  };
  static constexpr TNamed named[] = {
      {"INTEGER", TDbType::Integer},   {"INT", TDbType::Integer},
      {"BIGINT", TDbType::Integer},    {"SMALLINT", TDbType::SmallInt},
      {"WORD", TDbType::Word},         {"BOOLEAN", TDbType::Boolean},
      {"BOOL", TDbType::Boolean},      {"FLOAT", TDbType::Float},
      {"DOUBLE", TDbType::Float},      {"DOUBLE PRECISION", TDbType::Float},
      {"REAL", TDbType::Float},        {"CURRENCY", TDbType::Currency},
      {"MONEY", TDbType::Currency},    {"DATE", TDbType::Date},
      {"TIME", TDbType::Time},         {"DATETIME", TDbType::DateTime},
      {"TIMESTAMP", TDbType::DateTime}};
  for (const TNamed& n : named)
    if (name == n.Name) return {n.Type, 0};
  // For BCD, Size holds the decimal places, the second number: NUMERIC(18,4) gives 4, NUMERIC(18)
  // gives 0.
  if (name == "BCD" || name == "NUMERIC" || name == "DECIMAL")
    return {TDbType::BCD, args.size() > 1 ? args[1] : 0};
  if (name.empty()) return {TDbType::String, 0}; // no declared type: values shown as stored
  // Anything else by SQLite's own affinity rules.
  if (Contains(name, "INT")) return {TDbType::Integer, 0};
  // Reached only by names without "INT", which SQLite also tests first. VARCHAR(20) gives a String
  // of size 20, TEXT one of size 0, meaning no stated length.
  if (Contains(name, "CHAR") || Contains(name, "CLOB") || Contains(name, "TEXT"))
    return {TDbType::String, first};
  if (Contains(name, "BLOB"))
    throw EDBEngineError("Columns of type '" + std::string(Declared) + "' are not supported");
  return {TDbType::Float, 0};
}

std::string StripTableExtension(std::string_view Name) {
  for (std::string_view ext : {".DB", ".DBF"}) {
    // The name must be longer than the extension, so ".DB" alone stays whole and the result is
    // empty only for an empty name.
    if (Name.size() > ext.size() && SameText(Name.substr(Name.size() - ext.size()), ext))
      return std::string(Name.substr(0, Name.size() - ext.size()));
  }
  return std::string(Name);
}

// Returns the first match, or -1 if there is none; GetTableInfo also uses it to see whether a
// column hides a rowid name.
int TDbTableInfo::FindColumn(std::string_view ColumnName) const {
  for (std::size_t i = 0; i < Columns.size(); ++i)
    if (SameText(Columns[i].Name, ColumnName)) return int(i);
  return -1;
}

std::vector<std::string> TSqliteDatabase::GetTableNames() const {
  // In LIKE an underscore matches any character, so it is escaped: only names that really begin
  // with "sqlite_" are left out.
  TSqliteStatement stmt(*this,
                        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                        "'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                        "Cannot read the tables of database '" + GetName() + "'");
  std::vector<std::string> names;
  while (stmt.Step())
    names.push_back(stmt.Column(0).Value.AsText());
  return names;
}

// The table's name as the database spells it, by a statement prepared once a
// connection; then its columns by the pragma, which SQLite answers from the
// schema it has read, running no query.
TDbTableInfo TSqliteDatabase::GetTableInfo(std::string_view TableName) const {
  const std::string action =
      "Cannot open table '" + std::string(TableName) + "' of database '" + GetName() + "'";
  if (!FFindTable)
    FFindTable = std::make_unique<TSqliteStatement>(
        *this, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
        "Cannot read the tables of database '" + GetName() + "'");
  // The statement outlives this call, so its error text must be set anew for each table.
  FFindTable->SetAction(action);
  FFindTable->Bind(1, {TDbValue(StripTableExtension(TableName))});
  if (!FFindTable->Step())
    throw EDatabaseError("Table '" + std::string(TableName) + "' does not exist in database '" +
                         GetName() + "'");
  TDbTableInfo info;
  info.Name = FFindTable->Column(0).Value.AsText();
  // The name has been copied by now. Resetting ends the read and lets the next call bind again,
  // which SQLite refuses on a statement still in the middle of its rows.
  FFindTable->Reset();
  TSqliteStatement stmt(*this, "PRAGMA main.table_info(" + QuoteIdent(info.Name) + ")", action);
  const std::string where = "table '" + info.Name + "' of database '" + GetName() + "'";
  std::vector<std::pair<std::int64_t, int>> keys; // position in the key, column
  while (stmt.Step()) {                           // cid, name, type, notnull, dflt_value, pk
    TDbColumn column;
    column.Name = stmt.Column(1).Value.AsText();
    const TDbStored declared = stmt.Column(2);
    // A NULL type is treated like an empty one, which ParseDeclaredType reads as String.
    column.DeclaredType = declared.Value.IsNull() ? std::string() : declared.Value.AsText();
    try {
      column.Type = ParseDeclaredType(column.DeclaredType);
    } catch (const EDBEngineError& E) {
      // ParseDeclaredType knows only the type's text; the table and field are added here.
      throw EDBEngineError("Cannot open " + where + ": field '" + column.Name +
                           "': " + E.Message());
    }
    column.Required = stmt.ColumnInt64(3) != 0;
    // pk is the column's place in the primary key counted from 1, or 0 outside it.
    const std::int64_t pk = stmt.ColumnInt64(5);
    column.PrimaryKey = pk > 0;
    // The column is not yet appended, so the current size is the index it is about to get.
    if (pk > 0) keys.emplace_back(pk, int(info.Columns.size()));
    info.Columns.push_back(std::move(column));
  }
  // Key order may differ from column order: for columns A, B with PRIMARY KEY (B, A) the pairs
  // (2,0), (1,1) sort to give KeyColumns 1, 0.
  std::sort(keys.begin(), keys.end());
  for (const auto& key : keys)
    info.KeyColumns.push_back(key.second);
  // Without a key, rows are identified by SQLite's rowid. A column of the same name hides that
  // alias, so the first of the three not taken is used.
  if (info.KeyColumns.empty()) {
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
      if (info.FindColumn(name) < 0) {
        info.RowIdName = name;
        break;
      }
    }
    if (info.RowIdName.empty())
      throw EDBEngineError("Cannot open " + where + ": it has no primary key and no usable rowid");
    // A row is then read with its rowid: one column more than the table has,
    // which a table of the most columns SQLite allows lacks.
    if (int(info.Columns.size()) >= sqlite3_limit(FHandle, SQLITE_LIMIT_COLUMN, -1))
      throw EDBEngineError("Cannot open " + where + ": a table of " +
                           std::to_string(info.Columns.size()) + " fields needs a primary key");
  }
  return info;
}

// The counterpart of ParseDeclaredType: a type written here must read back as the same TDbType, so
// change both together. Size survives only for String and BCD.
std::string DeclaredTypeName(const TDbColumnType& Type) {
  switch (Type.Type) {
  case TDbType::String:
    return Type.Size > 0 ? "VARCHAR(" + std::to_string(Type.Size) + ")" : "TEXT";
  case TDbType::SmallInt:
    return "SMALLINT";
  case TDbType::Integer:
    return "INTEGER";
  case TDbType::Word:
    return "WORD";
  case TDbType::Boolean:
    return "BOOLEAN";
  case TDbType::Float:
    return "FLOAT";
  case TDbType::Currency:
    return "CURRENCY";
  case TDbType::BCD:
    // The precision is always 18; only the second number is read back.
    return "NUMERIC(18," + std::to_string(Type.Size) + ")";
  case TDbType::Date:
    return "DATE";
  case TDbType::Time:
    return "TIME";
  case TDbType::DateTime:
    return "DATETIME";
  }
  return "TEXT";
}

std::string TSqliteDatabase::TypeName(const TDbColumnType& Type) const {
  return DeclaredTypeName(Type);
}

void TDbDatabase::CreateTable(std::string_view TableName, const std::vector<TDbColumn>& Columns) {
  // Besides giving a clear message, this guarantees a trailing separator for the resize below to
  // remove.
  if (Columns.empty()) throw EDatabaseError("Table '" + std::string(TableName) + "' needs a field");
  std::string sql = "CREATE TABLE " + QuoteIdent(TableName) + " (", key;
  for (const TDbColumn& column : Columns) {
    sql += QuoteIdent(column.Name) + " " + TypeName(column.Type) +
           (column.Required ? " NOT NULL, " : ", ");
    // Key columns are joined in the order of Columns, and the key is written as one clause after
    // them, so it can span several columns.
    if (column.PrimaryKey) key += (key.empty() ? "" : ", ") + QuoteIdent(column.Name);
  }
  sql += key.empty() ? "" : "PRIMARY KEY (" + key + "), ";
  // Every piece ends in a comma and a blank; the last pair is cut before the closing parenthesis,
  // giving for example ("A" INTEGER NOT NULL, PRIMARY KEY ("A")).
  sql.resize(sql.size() - 2);
  sql += ")";
  Prepare(sql,
          "Cannot create table '" + std::string(TableName) + "' in database '" + GetName() + "'")
      ->Run();
}
