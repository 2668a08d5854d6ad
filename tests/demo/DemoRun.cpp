/*
 * Gives each test run a folder of its own and a fresh sample database, starts the program there
 * with a script, and reads the EMPLOYEE table back past the program. The constructor settles the
 * engine: a set FSchema later sends Employees to the server, an empty one to the SQLite file.
 * Nothing resets the folder between calls of Run, so a second run starts from what the first one
 * stored.
 */
#include "DemoRun.h"

#include "DbEngine.h"
#include "DbSampleData.h"
#include "PgSchema.h"

#include <sqlite3.h>

#include <fstream>
#include <stdexcept>

#include <unistd.h>

namespace fs = std::filesystem;

TDemoRun::TDemoRun(const std::string& Name, const std::string& Engine)
    : FDir(fs::temp_directory_path() /
           ("kv-tolvern-" + std::to_string(getpid()) + "-" + Name + "-" + Engine)) {
  // A process id can come round again, so whatever an earlier process left under this name goes
  // first.
  fs::remove_all(FDir);
  fs::create_directories(FDir);
  if (Engine != "postgresql") {
    CreateSampleDatabase(DatabaseFile());
    return;
  }
  FSchema = std::make_unique<TPgSchema>();
  fs::create_directories(FDir / "config/kvdb");
  std::ofstream(FDir / "config/kvdb/aliases.ini")
      << "DBDEMOS = postgresql:" << FSchema->ConnInfo() << "\n";
  CreateSampleTable(TDbDatabase::OpenServer(FSchema->ConnInfo(), "DBDEMOS"));
}

TEmployees TDemoRun::Employees() const {
  if (!FSchema) return ReadEmployees(DatabaseFile());
  TEmployees Result;
  for (TEmployeeRow& Row : FSchema->Rows("SELECT * FROM \"EMPLOYEE\"")) {
    // SQLite writes a real number with its point: 39995.0, where the server writes 39995.
    std::string& Salary = Row["Salary"];
    // 39995 becomes 39995.0; 39995.5, 1e+20, NaN and Infinity already hold one of these characters
    // and stay as they are.
    if (Salary != "NULL" && Salary.find_first_of(".eEnN") == std::string::npos) Salary += ".0";
    Result[Row["EmpNo"]] = Row;
  }
  return Result;
}

TDemoRun::~TDemoRun() {
  std::error_code ec;
  // With an error_code a failed removal is passed over; an exception leaving a destructor would
  // end the whole test process.
  fs::remove_all(FDir, ec);
}

TRunResult TDemoRun::Run(const std::vector<std::string>& Script, std::vector<std::string> Env) {
  std::string Text;
  for (const std::string& Line : Script)
    Text += Line + '\n';
  // The same settings on every machine: the library's own date format.
  Env.push_back("LC_ALL=C");
  return RunScript(KV_TOLVERN, FDir, Text, std::move(Env));
}

TEmployees TDemoRun::ReadEmployees(const std::string& File) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(File.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite hands out a handle even when opening fails, and the message belongs to it, so the
    // text is copied before the close.
    std::string reason = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error(File + ": " + reason);
  }
  sqlite3_stmt* rows = nullptr;
  TEmployees Result;
  if (sqlite3_prepare_v2(db, "SELECT * FROM EMPLOYEE", -1, &rows, nullptr) == SQLITE_OK) {
    while (sqlite3_step(rows) == SQLITE_ROW) {
      TEmployeeRow Row;
      for (int i = 0; i < sqlite3_column_count(rows); ++i) {
        const unsigned char* text = sqlite3_column_text(rows, i);
        Row[sqlite3_column_name(rows, i)] = text ? reinterpret_cast<const char*>(text) : "NULL";
      }
      Result[Row["EmpNo"]] = Row;
    }
  }
  std::string reason = sqlite3_errmsg(db);
  int rc = sqlite3_finalize(rows);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(File + ": " + reason);
  return Result;
}
