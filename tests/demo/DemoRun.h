// DemoRun.h - Tolvern run as its user runs it, for the tests: a script in,
// the dump's JSON lines out, and the database file read back once the
// program has ended. Each run has a folder of its own for its database and
// settings, a deadline and its own process group.
#pragma once

#include "ScriptRun.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TPgSchema;

// A row of EMPLOYEE: column -> the value as SQLite gives it as text, "NULL" for none.
using TEmployeeRow = std::map<std::string, std::string>;
// The table by EmpNo.
using TEmployees = std::map<std::string, TEmployeeRow>;

class TDemoRun {
public:
  // A fresh folder; the sample database is made in it before the first run.
  // On "postgresql" DBDEMOS names a schema of the run's own on the test
  // server instead, with the sample table made there.
  explicit TDemoRun(const std::string& Name, const std::string& Engine = "sqlite");
  ~TDemoRun();
  TDemoRun(const TDemoRun&) = delete;
  TDemoRun& operator=(const TDemoRun&) = delete;

  std::string Path(const std::string& Name) const { return (FDir / Name).string(); }
  // The database file that the alias DBDEMOS names for the runs.
  std::string DatabaseFile() const { return Path("data/kvdb/dbdemos.sqlite"); }

  // Runs Tolvern on the headless backend with the script's lines.
  TRunResult Run(const std::vector<std::string>& Script, std::vector<std::string> Env = {});

  // The EMPLOYEE table of a database file, read with SQLite itself.
  static TEmployees ReadEmployees(const std::string& File);
  // The EMPLOYEE table of the run's database, past the library, in the text
  // that SQLite gives its values as.
  TEmployees Employees() const;

private:
  std::filesystem::path FDir;
  std::unique_ptr<TPgSchema> FSchema;
};
