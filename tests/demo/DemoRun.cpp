#include "DemoRun.h"

#include "DbSampleData.h"

#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int RunTimeoutMs = 60000;

} // namespace

TDemoRun::TDemoRun(const std::string& Name)
    : FDir(fs::temp_directory_path() / ("kv-tolvern-" + std::to_string(getpid()) + "-" + Name)) {
  fs::remove_all(FDir);
  fs::create_directories(FDir);
  CreateSampleDatabase(DatabaseFile());
}

TDemoRun::~TDemoRun() {
  std::error_code ec;
  fs::remove_all(FDir, ec);
}

TRunResult TDemoRun::Run(const std::vector<std::string>& Script, std::vector<std::string> Env) {
  {
    std::ofstream out(Path("script.txt"));
    for (const std::string& Line : Script)
      out << Line << '\n';
  }
  TSpawn Spawn;
  Spawn.Argv = {KV_TOLVERN, "--headless", "--script", Path("script.txt")};
  // The same settings on every machine: the library's own date format.
  Env.push_back("LC_ALL=C");
  Env.push_back("XDG_DATA_HOME=" + Path("data"));
  Env.push_back("XDG_CONFIG_HOME=" + Path("config"));
  Spawn.Env = Env;
  Spawn.LogPath = Path("log.txt"); // standard error then goes with the output
  return ::Run(Spawn, RunTimeoutMs);
}

std::vector<json> TDemoRun::Dumps(const std::string& Output) {
  std::vector<json> Result;
  std::istringstream In(Output);
  for (std::string Line; std::getline(In, Line);)
    if (!Line.empty() && Line.front() == '{') Result.push_back(json::parse(Line));
  return Result;
}

const json* TDemoRun::Control(const json& Dump, const std::string& Name) {
  for (const json& F : Dump["forms"])
    for (const json& C : F["controls"])
      if (C["name"] == Name) return &C;
  return nullptr;
}

const json* TDemoRun::Form(const json& Dump, const std::string& Name) {
  for (const json& F : Dump["forms"])
    if (F["name"] == Name) return &F;
  return nullptr;
}

const json* TDemoRun::Dataset(const json& Dump, const std::string& Name) {
  for (const json& D : Dump["datasets"])
    if (D["name"] == Name) return &D;
  return nullptr;
}

TEmployees TDemoRun::ReadEmployees(const std::string& File) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(File.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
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

bool EndedWith(const TRunResult& R, int Code) {
  return R.Ended && WIFEXITED(R.Status) && WEXITSTATUS(R.Status) == Code;
}
