// bench_dataset - the full sequence of a user's work on EMPLOYEE-shaped tables
// of 1,000 and 1,000,000 rows, through each layer of the library beside the
// same keyset cursor written directly on SQLite's C API.
//
// Each column of measurements implements TColumn; a new layer is measured by
// adding one more:
//   direct       the keyset queries on the C API, each in a transaction of its own
//   direct_txn   the same with every burst of moves in one read transaction: the limit
//   engine       TDbCursor
//   table        TTable with its fields
//   edits        TTable with six TDBEdits bound to it on a form, nothing painted
//   edits_paint  the same, the form painted after each move
// and, where KV_PG_CONNINFO names a PostgreSQL server (scripts/pgserver.sh),
// the same sequence on tables made there:
//   pg_direct    the keyset queries on libpq, every burst in one transaction: the limit
//   pg_engine    TDbCursor on the server
//   pg_table     TTable on the server
//   pg_qt        Qt's QSqlTableModel on its QPSQL driver (where built with Qt 6)
// Between bursts the program's loop goes idle, as it does between a user's
// keys. The cold open (the first open of a process, on a fresh connection)
// and the first jump after it are measured in fresh processes of their own:
// the program runs itself ColdRuns times a column with --cold, the columns in
// turn so that the machine's load falls on each alike, and prints the median.
// Prints `name value unit` lines, every layer's ratio to both direct columns,
// and the memory that the sequence added.
//
// bench_dataset [--rows N] [COLUMN...] measures only those columns (for a
// profiler), on a table of N rows.
// bench_dataset --cold COLUMN PLACE prints the cold open and first jump of one
// column on PLACE (an EMPLOYEE table's file, or connection string) as two
// numbers of milliseconds.
#include "Column.h"
#include "DBCtrls.h"
#include "DBTables.h"
#include "DbEngine.h"
#include "Forms.h"
#include "Headless.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const Operations[] = {
    "open_first_cold", "first_jump_cold", "open_first",     "next1000",    "last",
    "prior1000",       "edit_post",       "back_to_edited", "insert_post", "delete_post"};
constexpr int Moves = 1000;
constexpr int Writes = 10;
constexpr int ColdRuns = 31;

// The resident memory of the process in kilobytes.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

void Check(int Rc, sqlite3* Db, const char* What) {
  if (Rc != SQLITE_OK && Rc != SQLITE_ROW && Rc != SQLITE_DONE) {
    std::fprintf(stderr, "%s: %s\n", What, sqlite3_errmsg(Db));
    std::exit(1);
  }
}

// One transaction and one prepared insert: a million rows in a few seconds.
void Generate(const std::string& File, int Rows) {
  sqlite3* db;
  Check(sqlite3_open(File.c_str(), &db), db, "open");
  Check(sqlite3_exec(db,
                     "CREATE TABLE EMPLOYEE (EmpNo INTEGER NOT NULL PRIMARY KEY, FirstName "
                     "VARCHAR(15) NOT NULL, LastName VARCHAR(20) NOT NULL, PhoneExt VARCHAR(4), "
                     "HireDate DATE, Salary FLOAT); BEGIN",
                     nullptr, nullptr, nullptr),
        db, "create");
  sqlite3_stmt* insert;
  Check(sqlite3_prepare_v2(db, "INSERT INTO EMPLOYEE VALUES (?, ?, ?, ?, ?, ?)", -1, &insert,
                           nullptr),
        db, "prepare");
  char date[16], ext[8], first[16], last[24];
  for (int i = 1; i <= Rows; ++i) {
    std::snprintf(first, sizeof first, "First%d", i % 9973);
    std::snprintf(last, sizeof last, "Last%d", i);
    std::snprintf(ext, sizeof ext, "%d", 100 + i % 9900);
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", 1988 + i % 9, 1 + i % 12, 1 + i % 28);
    sqlite3_bind_int64(insert, 1, std::int64_t(i) * 2);
    sqlite3_bind_text(insert, 2, first, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, last, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, ext, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 5, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 6, 20000 + i % 100000);
    Check(sqlite3_step(insert), db, "insert");
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
  sqlite3_close(db);
}

class TEngineColumn : public TColumn {
public:
  explicit TEngineColumn(bool Server) : FServer(Server) {}
  const char* Name() const override { return FServer ? "pg_engine" : "engine"; }
  bool OnServer() const override { return FServer; }
  void Open(const std::string& Place) override {
    FCursor = std::make_unique<TDbCursor>(FServer ? TDbDatabase::OpenServer(Place, "bench")
                                                  : TDbDatabase::OpenFile(Place, "bench"),
                                          "EMPLOYEE");
  }
  void Close() override { FCursor.reset(); }
  void Last() override { FCursor->Last(); }
  void Next() override { FCursor->Next(); }
  void Prior() override { FCursor->Prior(); }
  void EditPost() override {
    std::vector<TDbValue> values = FCursor->GetRecord().GetValues();
    values[5] = values[5].AsFloat() + 1;
    FCursor->Update(FCursor->GetRecord(), values);
  }
  void InsertPost() override {
    FCursor->Last();
    const std::int64_t key = FCursor->GetRecord().GetValue(0).AsInteger() + 1;
    FCursor->Insert({key, "New", "Person", "123", TDbDateTime{EncodeDate(1994, 5, 6)}, 40000.0});
  }
  void DeletePost() override { FCursor->Delete(FCursor->GetRecord()); }

private:
  bool FServer;
  std::unique_ptr<TDbCursor> FCursor;
};

// The same through the dataset: fields, state changes and data events included.
// The table reaches the file or the server through an alias of the bench's
// own alias file.
class TTableColumn : public TColumn {
public:
  explicit TTableColumn(bool Server = false) : FServer(Server) {}
  const char* Name() const override { return FServer ? "pg_table" : "table"; }
  bool OnServer() const override { return FServer; }
  void Setup(const std::string& Place) override {
    std::ofstream(AliasFileName(), std::ios::trunc)
        << "BENCH = " << (FServer ? "postgresql:" : "sqlite:") << Place << "\n";
  }
  void Open(const std::string&) override {
    FTable = std::make_unique<TTable>(nullptr);
    FTable->SetDatabaseName("BENCH");
    FTable->SetTableName("EMPLOYEE.DB");
    Bind(*FTable);
    FTable->Open();
  }
  void Close() override { FTable.reset(); }
  void Last() override { FTable->Last(); }
  void Next() override { FTable->Next(); }
  void Prior() override { FTable->Prior(); }
  void EditPost() override {
    FTable->Edit();
    TField* salary = FTable->FieldByName("Salary");
    salary->SetAsFloat(salary->GetAsFloat() + 1);
    FTable->Post();
  }
  void InsertPost() override {
    FTable->Last();
    const LongInt key = FTable->FieldByName("EmpNo")->GetAsInteger() + 1;
    FTable->Insert();
    FTable->FieldByName("EmpNo")->SetAsInteger(key);
    FTable->FieldByName("FirstName")->SetText("New");
    FTable->FieldByName("LastName")->SetText("Person");
    FTable->FieldByName("PhoneExt")->SetText("123");
    FTable->FieldByName("HireDate")->SetAsDateTime(EncodeDate(1994, 5, 6));
    FTable->FieldByName("Salary")->SetAsFloat(40000);
    FTable->Post();
  }
  void DeletePost() override { FTable->Delete(); }

protected:
  virtual void Bind(TTable&) {}

private:
  bool FServer;
  std::unique_ptr<TTable> FTable;
};

// The table with a form of six data-aware edits, one a column, bound through a
// data source; with Paint, the form is painted after each move and each open
// as the loop paints it before it next waits. The form is built and shown
// once, as a program's form is: an open is the table's, with its edits bound.
class TEditsColumn : public TTableColumn {
public:
  explicit TEditsColumn(bool Paint) : FPaint(Paint) {}
  const char* Name() const override { return FPaint ? "edits_paint" : "edits"; }
  void Setup(const std::string& Place) override {
    TTableColumn::Setup(Place);
    if (!FSource) BuildForm();
  }
  void Open(const std::string& Place) override {
    TTableColumn::Open(Place);
    Paint();
  }
  void Close() override {
    TTableColumn::Close();
    Paint();
  }
  void Next() override {
    TTableColumn::Next();
    Paint();
  }
  void Prior() override {
    TTableColumn::Prior();
    Paint();
  }
  void Last() override {
    TTableColumn::Last();
    Paint();
  }

protected:
  void Bind(TTable& Table) override { FSource->SetDataSet(&Table); }

private:
  void BuildForm() {
    auto* form = new TForm(Application);
    form->SetBounds(0, 0, 400, 240);
    FSource = new TDataSource(form);
    int top = 8;
    for (const char* field : {"EmpNo", "FirstName", "LastName", "PhoneExt", "HireDate", "Salary"}) {
      auto* edit = new TDBEdit(form);
      edit->SetBounds(8, top, 200, 21);
      edit->SetParent(form);
      edit->SetDataSource(FSource);
      edit->SetDataField(field);
      top += 30;
    }
    form->Show();
    Application->ProcessMessages();
  }
  void Paint() {
    if (FPaint) Application->ProcessMessages();
  }
  bool FPaint;
  TDataSource* FSource = nullptr; // on the form, which the application owns
};

// The same work written directly: one keyset query a move, one transaction a
// post; with Bursts, every burst of moves in one read transaction.
class TDirectColumn : public TColumn {
public:
  explicit TDirectColumn(bool Bursts) : FBursts(Bursts) {}
  const char* Name() const override { return FBursts ? "direct_txn" : "direct"; }
  void Open(const std::string& File) override {
    Check(sqlite3_open_v2(File.c_str(), &FDb, SQLITE_OPEN_READWRITE, nullptr), FDb, "open");
    const std::string select =
        "SELECT EmpNo, FirstName, LastName, PhoneExt, HireDate, Salary FROM EMPLOYEE";
    FFirst = Prepare(select + " ORDER BY EmpNo LIMIT 1");
    FLast = Prepare(select + " ORDER BY EmpNo DESC LIMIT 1");
    FNext = Prepare(select + " WHERE EmpNo > ? ORDER BY EmpNo LIMIT 1");
    FPrior = Prepare(select + " WHERE EmpNo < ? ORDER BY EmpNo DESC LIMIT 1");
    FUpdate = Prepare(
        "UPDATE EMPLOYEE SET Salary = ? WHERE EmpNo = ? AND FirstName IS ? AND LastName IS ? "
        "AND PhoneExt IS ? AND HireDate IS ? AND Salary IS ?");
    FInsert =
        Prepare("INSERT INTO EMPLOYEE VALUES (?, 'New', 'Person', '123', '1994-05-06', 40000)");
    FDelete = Prepare(
        "DELETE FROM EMPLOYEE WHERE EmpNo = ? AND FirstName IS ? AND LastName IS ? AND PhoneExt "
        "IS ? AND HireDate IS ? AND Salary IS ?");
    Read(FFirst);
  }
  void Close() override {
    for (sqlite3_stmt* s : {FFirst, FLast, FNext, FPrior, FUpdate, FInsert, FDelete})
      sqlite3_finalize(s);
    sqlite3_close(FDb);
    FDb = nullptr;
  }
  // A burst that opens the file reads its first row before the transaction.
  void BeginBurst() override {
    if (FBursts && FDb) Exec("BEGIN");
  }
  void EndBurst() override {
    if (FBursts && !sqlite3_get_autocommit(FDb)) Exec("COMMIT");
  }
  void Last() override { Read(FLast); }
  void Next() override { Move(FNext); }
  void Prior() override { Move(FPrior); }
  // A write ends the burst's read transaction first, so that it commits.
  void EditPost() override {
    EndBurst();
    Exec("BEGIN");
    sqlite3_bind_double(FUpdate, 1, FSalary + 1);
    sqlite3_bind_int64(FUpdate, 2, FKey);
    BindRow(FUpdate, 3);
    Check(sqlite3_step(FUpdate), FDb, "update");
    sqlite3_reset(FUpdate);
    Exec("COMMIT");
    FSalary += 1;
  }
  void InsertPost() override {
    Read(FLast);
    EndBurst();
    Exec("BEGIN");
    sqlite3_bind_int64(FInsert, 1, FKey + 1);
    Check(sqlite3_step(FInsert), FDb, "insert");
    sqlite3_reset(FInsert);
    Exec("COMMIT");
    Read(FLast);
  }
  void DeletePost() override {
    EndBurst();
    Exec("BEGIN");
    sqlite3_bind_int64(FDelete, 1, FKey);
    BindRow(FDelete, 2);
    Check(sqlite3_step(FDelete), FDb, "delete");
    sqlite3_reset(FDelete);
    Exec("COMMIT");
    Read(FLast);
  }

private:
  sqlite3_stmt* Prepare(const std::string& Sql) {
    sqlite3_stmt* stmt;
    Check(sqlite3_prepare_v2(FDb, Sql.c_str(), -1, &stmt, nullptr), FDb, "prepare");
    return stmt;
  }
  void Exec(const char* Sql) { Check(sqlite3_exec(FDb, Sql, nullptr, nullptr, nullptr), FDb, Sql); }
  // The columns after the key, as they were read, from parameter First on.
  void BindRow(sqlite3_stmt* Stmt, int First) {
    for (int i = 0; i < 4; ++i)
      sqlite3_bind_text(Stmt, First + i, FText[i].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(Stmt, First + 4, FSalary);
  }
  void Read(sqlite3_stmt* Stmt) {
    if (sqlite3_step(Stmt) == SQLITE_ROW) {
      FKey = sqlite3_column_int64(Stmt, 0);
      for (int i = 0; i < 4; ++i)
        FText[i] = reinterpret_cast<const char*>(sqlite3_column_text(Stmt, 1 + i));
      FSalary = sqlite3_column_double(Stmt, 5);
    }
    sqlite3_reset(Stmt);
  }
  void Move(sqlite3_stmt* Stmt) {
    sqlite3_bind_int64(Stmt, 1, FKey);
    Read(Stmt);
  }
  bool FBursts;
  sqlite3* FDb = nullptr;
  sqlite3_stmt *FFirst = nullptr, *FLast = nullptr, *FNext = nullptr, *FPrior = nullptr,
               *FUpdate = nullptr, *FInsert = nullptr, *FDelete = nullptr;
  std::int64_t FKey = 0;
  std::string FText[4];
  double FSalary = 0;
};

double Milliseconds(const std::function<void()>& Work, int Repeats = 1) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < Repeats; ++i)
    Work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
             .count() /
         Repeats;
}

// A burst: the work of one input message, then the loop idle.
double Burst(TColumn& Column, const std::function<void()>& Work) {
  return Milliseconds([&] {
    Column.BeginBurst();
    Work();
    Column.EndBurst();
  });
}

// The cold open and the first jump of this process, printed for the parent.
void MeasureCold(TColumn& Column, const std::string& File) {
  Column.Setup(File);
  const double open = Burst(Column, [&] { Column.Open(File); });
  const double jump = Burst(Column, [&] { Column.Last(); });
  Column.Close();
  std::printf("%.4f %.4f\n", open, jump);
}

// The median of each column's cold open and first jump over ColdRuns fresh
// processes; a run that fails or prints nothing ends the bench.
void MeasureColdRuns(const std::vector<TColumn*>& Columns,
                     const std::function<std::string(const TColumn&)>& PlaceOf,
                     std::map<std::string, std::map<std::string, double>>& Results) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::map<std::string, std::vector<double>> opens, jumps;
  for (int run = 0; run < ColdRuns; ++run)
    for (TColumn* column : Columns) {
      const std::string command =
          "'" + self + "' --cold " + column->Name() + " '" + PlaceOf(*column) + "'";
      FILE* child = popen(command.c_str(), "r");
      double open = 0, jump = 0;
      const bool read = child && std::fscanf(child, "%lf %lf", &open, &jump) == 2;
      if (!child || pclose(child) != 0 || !read) {
        std::fprintf(stderr, "%s: failed\n", command.c_str());
        std::exit(1);
      }
      opens[column->Name()].push_back(open);
      jumps[column->Name()].push_back(jump);
    }
  auto median = [](std::vector<double>& Values) {
    std::nth_element(Values.begin(), Values.begin() + Values.size() / 2, Values.end());
    return Values[Values.size() / 2];
  };
  for (TColumn* column : Columns) {
    Results[column->Name()]["open_first_cold"] = median(opens[column->Name()]);
    Results[column->Name()]["first_jump_cold"] = median(jumps[column->Name()]);
  }
}

// The sequence of one column on one file after its cold open, in
// milliseconds, and the memory it added.
void Measure(TColumn& Column, const std::string& File, std::map<std::string, double>& ms) {
  const long before = ResidentKb();
  long peak = before;
  auto note = [&] { peak = std::max(peak, ResidentKb()); };
  auto burst = [&](const std::function<void()>& Work) { return Burst(Column, Work); };
  auto moves = [&](void (TColumn::*Move)()) {
    return burst([&] {
      for (int i = 0; i < Moves; ++i)
        (Column.*Move)();
    });
  };
  // The fastest of five bursts of moves, each way back untimed between them:
  // one burst alone is mostly the machine's other work.
  auto bestMoves = [&](void (TColumn::*Move)(), void (TColumn::*Back)()) {
    double best = moves(Move);
    for (int round = 1; round < 5; ++round) {
      moves(Back);
      best = std::min(best, moves(Move));
    }
    return best;
  };
  Column.Setup(File);
  ms["open_first"] = Milliseconds(
      [&] {
        Column.BeginBurst();
        Column.Open(File);
        Column.EndBurst();
        Column.Close();
      },
      20);
  Column.Open(File);
  note();
  ms["next1000"] = bestMoves(&TColumn::Next, &TColumn::Prior);
  note();
  ms["last"] = Milliseconds([&] { burst([&] { Column.Last(); }); }, 50);
  ms["prior1000"] = bestMoves(&TColumn::Prior, &TColumn::Next);
  note();
  ms["edit_post"] = Milliseconds([&] { burst([&] { Column.EditPost(); }); }, Writes);
  ms["back_to_edited"] = Milliseconds(
      [&] {
        burst([&] { Column.Next(); });
        burst([&] { Column.Prior(); });
      },
      Writes);
  ms["insert_post"] = Milliseconds([&] { burst([&] { Column.InsertPost(); }); }, Writes);
  ms["delete_post"] = Milliseconds([&] { burst([&] { Column.DeletePost(); }); }, Writes);
  note();
  Column.Close();
  ms["memory"] = double(peak - before);
}

} // namespace

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kvdb-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const std::filesystem::path dir = pattern;
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  std::filesystem::create_directories(std::filesystem::path(AliasFileName()).parent_path());
  SetBackend(std::make_unique<THeadlessBackend>());
  InitApplication();
  TDirectColumn direct(false), directTxn(true);
  TEngineColumn engine(false), serverEngine(true);
  TTableColumn table, serverTable(true);
  TEditsColumn edits(false), editsPaint(true);
  const std::unique_ptr<TColumn> serverDirect = NewServerDirectColumn();
  std::vector<TColumn*> columns{&direct, &directTxn, &engine, &table, &edits, &editsPaint};
  // The columns on a server, where one is named (scripts/pgserver.sh starts one).
  const char* server = std::getenv("KV_PG_CONNINFO");
#ifdef KV_BENCH_QT
  const std::unique_ptr<TColumn> qt = NewQtColumn();
#endif
  if (server && server[0]) {
    columns.insert(columns.end(), {serverDirect.get(), &serverEngine, &serverTable});
#ifdef KV_BENCH_QT
    columns.push_back(qt.get());
#endif
  } else if (argc != 4) {
    std::printf("# KV_PG_CONNINFO is not set: the columns on a server are left out\n");
  }
  std::vector<int> sizes{1000, 1000000};
  auto finish = [&] {
    DoneApplication();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
  };
  if (argc == 4 && std::string(argv[1]) == "--cold") {
    for (TColumn* column : columns)
      if (column->Name() == std::string(argv[2])) MeasureCold(*column, argv[3]);
    return finish();
  }
  std::vector<std::string> chosen;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--rows" && i + 1 < argc)
      sizes = {std::atoi(argv[++i])};
    else
      chosen.push_back(argv[i]);
  }
  if (!chosen.empty())
    std::erase_if(columns, [&](TColumn* C) {
      return std::find(chosen.begin(), chosen.end(), C->Name()) == chosen.end();
    });
  std::map<std::string, std::map<int, std::map<std::string, double>>> results; // column, rows, op
  auto has = [&](const char* Name, int Rows) { return results[Name].count(Rows) != 0; };
  for (int rows : sizes) {
    const std::string file = (dir / ("rows" + std::to_string(rows) + ".sqlite")).string();
    const double generate = Milliseconds([&] { Generate(file, rows); });
    std::printf("generate.rows%d %.1f ms\n", rows, generate);
    std::string onServer;
    if (server && server[0]) {
      const double made = Milliseconds([&] {
        onServer = GenerateOnServer(server, "kvbench_rows" + std::to_string(rows), rows);
      });
      std::printf("generate_server.rows%d %.1f ms\n", rows, made);
    }
    auto placeOf = [&](const TColumn& C) { return C.OnServer() ? onServer : file; };
    std::map<std::string, std::map<std::string, double>> cold; // column, op
    MeasureColdRuns(columns, placeOf, cold);
    for (TColumn* column : columns) {
      std::map<std::string, double>& ms = results[column->Name()][rows];
      ms = cold[column->Name()];
      Measure(*column, placeOf(*column), ms);
      for (const char* op : Operations)
        std::printf("%s.%s.rows%d %.4f ms\n", column->Name(), op, rows, ms[op]);
      std::printf("%s.memory_growth.rows%d %.0f KB\n", column->Name(), rows, ms["memory"]);
    }
    const std::pair<const char*, const char*> pairs[] = {
        {"engine", "direct"},      {"engine", "direct_txn"},      {"table", "direct"},
        {"table", "direct_txn"},   {"edits", "direct"},           {"edits", "direct_txn"},
        {"edits_paint", "direct"}, {"edits_paint", "direct_txn"}, {"pg_engine", "pg_direct"},
        {"pg_table", "pg_direct"}, {"pg_engine", "pg_qt"},        {"pg_table", "pg_qt"}};
    for (const auto& [layer, base] : pairs)
      for (const char* op : Operations)
        if (has(layer, rows) && has(base, rows))
          std::printf("ratio.%s_vs_%s.%s.rows%d %.2f x\n", layer, base, op, rows,
                      results[layer][rows][op] / results[base][rows][op]);
  }
  for (TColumn* column : columns)
    for (const char* op : {"open_first", "last", "next1000"})
      if (has(column->Name(), 1000) && has(column->Name(), 1000000))
        std::printf("scale.%s.%s %.2f x\n", column->Name(), op,
                    results[column->Name()][1000000][op] / results[column->Name()][1000][op]);
  return finish();
}
