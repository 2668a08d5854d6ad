// BenchDatabase.h - a folder of a benchmark's own for the alias file and an
// SQLite database: the alias BENCH names a file there that holds one table
// with one row.
#pragma once

#include "DBTables.h"
#include "DbEngine.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Makes the folder (named after Bench and the process), points the alias
// registry at it and returns it, for the benchmark to remove at its end.
inline std::filesystem::path MakeBenchDatabase(const std::string& Bench, const std::string& Table,
                                               const std::vector<TDbColumn>& Columns,
                                               const std::vector<TDbValue>& Row) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("kv-bench-" + Bench + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  const std::string file = (dir / "bench.sqlite").string();
  std::ofstream(file).close();
  {
    auto database = TDbDatabase::OpenFile(file, "bench");
    database->CreateTable(Table, Columns);
    TDbCursor cursor(database, Table);
    cursor.Insert(Row);
  }
  std::filesystem::create_directories(std::filesystem::path(AliasFileName()).parent_path());
  std::ofstream(AliasFileName()) << "BENCH = sqlite:" << file << "\n";
  return dir;
}
