// bench_dataset - moving and posting on EMPLOYEE-shaped tables of 1,000 to 1,000,000 rows.
//
// Each column of measurements ("engine": TDbCursor; "table": TTable with its
// fields; "direct": the same keyset queries written against SQLite's C API)
// implements TColumn; a new layer is measured by adding one more. Prints
// `name value unit` lines.
//
// Targets (not asserted here): every engine and table operation within 2x of
// the direct one; open and last on 1,000,000 rows within 2x of the same on 1,000 rows; the
// memory that the operations add flat in the table's size.
#include "DBTables.h"
#include "DbEngine.h"

#include <sqlite3.h>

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

const char* const Operations[] = {"open_first", "last",      "next1000",
                                  "prior1000",  "edit_post", "insert_post"};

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

// A layer under test: opens the file, then performs the operations by name.
class TColumn {
public:
  virtual ~TColumn() = default;
  virtual const char* Name() const = 0;
  virtual void Open(const std::string& File) = 0; // opens and stands on the first record
  virtual void Close() = 0;
  virtual void Last() = 0;
  virtual void Next() = 0;
  virtual void Prior() = 0;
  virtual void EditPost() = 0;   // changes the salary of the current record
  virtual void InsertPost() = 0; // adds a record after the last
};

class TEngineColumn : public TColumn {
public:
  const char* Name() const override { return "engine"; }
  void Open(const std::string& File) override {
    FCursor = std::make_unique<TDbCursor>(TDbDatabase::OpenFile(File, "bench"), "EMPLOYEE");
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

private:
  std::unique_ptr<TDbCursor> FCursor;
};

// The same through the dataset: fields, state changes and data events included.
// The table reaches the file through an alias of the bench's own alias file.
class TTableColumn : public TColumn {
public:
  const char* Name() const override { return "table"; }
  void Open(const std::string& File) override {
    if (File != FFile) {
      std::ofstream(AliasFileName(), std::ios::trunc) << "BENCH = sqlite:" << File << "\n";
      FFile = File;
    }
    FTable = std::make_unique<TTable>(nullptr);
    FTable->SetDatabaseName("BENCH");
    FTable->SetTableName("EMPLOYEE.DB");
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

private:
  std::string FFile; // the file that the alias names
  std::unique_ptr<TTable> FTable;
};

// The same work written directly: one keyset query a move, one transaction a post.
class TDirectColumn : public TColumn {
public:
  const char* Name() const override { return "direct"; }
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
    Read(FFirst);
  }
  void Close() override {
    for (sqlite3_stmt* s : {FFirst, FLast, FNext, FPrior, FUpdate, FInsert})
      sqlite3_finalize(s);
    sqlite3_close(FDb);
  }
  void Last() override { Read(FLast); }
  void Next() override { Move(FNext); }
  void Prior() override { Move(FPrior); }
  void EditPost() override {
    Exec("BEGIN");
    sqlite3_bind_double(FUpdate, 1, FSalary + 1);
    sqlite3_bind_int64(FUpdate, 2, FKey);
    for (int i = 0; i < 4; ++i)
      sqlite3_bind_text(FUpdate, 3 + i, FText[i].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(FUpdate, 7, FSalary);
    Check(sqlite3_step(FUpdate), FDb, "update");
    sqlite3_reset(FUpdate);
    Exec("COMMIT");
    FSalary += 1;
  }
  void InsertPost() override {
    Read(FLast);
    Exec("BEGIN");
    sqlite3_bind_int64(FInsert, 1, FKey + 1);
    Check(sqlite3_step(FInsert), FDb, "insert");
    sqlite3_reset(FInsert);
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
  sqlite3* FDb = nullptr;
  sqlite3_stmt *FFirst = nullptr, *FLast = nullptr, *FNext = nullptr, *FPrior = nullptr,
               *FUpdate = nullptr, *FInsert = nullptr;
  std::int64_t FKey = 0;
  std::string FText[4];
  double FSalary = 0;
};

double Milliseconds(const std::function<void()>& Work, int Repeats) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < Repeats; ++i)
    Work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
             .count() /
         Repeats;
}

// The operations of one column on one file, in milliseconds, and the memory they added.
std::map<std::string, double> Measure(TColumn& Column, const std::string& File) {
  std::map<std::string, double> ms;
  const long before = ResidentKb();
  long peak = before;
  auto note = [&] { peak = std::max(peak, ResidentKb()); };
  ms["open_first"] = Milliseconds([&] { Column.Open(File), Column.Close(); }, 20);
  Column.Open(File);
  note();
  ms["last"] = Milliseconds([&] { Column.Last(); }, 50);
  note();
  Column.Open(File), Column.Close();
  Column.Open(File);
  ms["next1000"] = Milliseconds(
      [&] {
        for (int i = 0; i < 1000; ++i)
          Column.Next();
      },
      1);
  note();
  Column.Last();
  ms["prior1000"] = Milliseconds(
      [&] {
        for (int i = 0; i < 1000; ++i)
          Column.Prior();
      },
      1);
  note();
  ms["edit_post"] = Milliseconds([&] { Column.EditPost(); }, 20);
  ms["insert_post"] = Milliseconds([&] { Column.InsertPost(); }, 20);
  note();
  Column.Close();
  ms["memory"] = double(peak - before);
  return ms;
}

} // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kvdb-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const std::filesystem::path dir = pattern;
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  std::filesystem::create_directories(std::filesystem::path(AliasFileName()).parent_path());
  TEngineColumn engine;
  TTableColumn table;
  TDirectColumn direct;
  std::vector<TColumn*> columns{&engine, &table, &direct};
  std::map<std::string, std::map<int, std::map<std::string, double>>> results; // column, rows, op
  for (int rows : {1000, 100000, 1000000}) {
    const std::string file = (dir / ("rows" + std::to_string(rows) + ".sqlite")).string();
    const auto start = std::chrono::steady_clock::now();
    Generate(file, rows);
    std::printf("generate.rows%d %.1f ms\n", rows,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
    for (TColumn* column : columns) {
      results[column->Name()][rows] = Measure(*column, file);
      for (const char* op : Operations)
        std::printf("%s.%s.rows%d %.4f ms\n", column->Name(), op, rows,
                    results[column->Name()][rows][op]);
      std::printf("%s.memory_growth.rows%d %.0f KB\n", column->Name(), rows,
                  results[column->Name()][rows]["memory"]);
    }
    for (const char* layer : {"engine", "table"})
      for (const char* op : Operations)
        std::printf("ratio.%s.%s.rows%d %.2f x\n", layer, op, rows,
                    results[layer][rows][op] / results["direct"][rows][op]);
  }
  for (TColumn* column : columns)
    for (const char* op : {"open_first", "last"})
      std::printf("scale.%s.%s %.2f x\n", column->Name(), op,
                  results[column->Name()][1000000][op] / results[column->Name()][1000][op]);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
