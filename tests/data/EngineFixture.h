// EngineFixture.h - each engine test gets its own folder, with the user's
// configuration and data folders pointed into it.
#pragma once

#include "DbEngine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

class EngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvdb-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FDir = pattern;
    Keep("XDG_CONFIG_HOME", FConfig);
    Keep("XDG_DATA_HOME", FData);
    setenv("XDG_CONFIG_HOME", (FDir / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (FDir / "data").c_str(), 1);
  }
  void TearDown() override {
    Restore("XDG_CONFIG_HOME", FConfig);
    Restore("XDG_DATA_HOME", FData);
    std::error_code ec;
    std::filesystem::permissions(FDir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(FDir, ec);
  }

  std::string Path(const std::string& Name) const { return (FDir / Name).string(); }
  void WriteFile(const std::string& FileName, const std::string& Text) const {
    std::filesystem::create_directories(std::filesystem::path(FileName).parent_path());
    std::ofstream(FileName, std::ios::binary) << Text;
  }
  void WriteAliases(const std::string& Text) const { WriteFile(AliasFileName(), Text); }
  // Runs SQL on a database file with a connection of the test's own, past the
  // library: rows it would never write. Returns the first row's values as
  // text, joined by '|'.
  static std::string RawSql(const std::string& FileName, const std::string& Sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::string row;
    EXPECT_EQ(sqlite3_open(FileName.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_prepare_v2(db, Sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    int rc = sqlite3_step(stmt);
    for (int i = 0; rc == SQLITE_ROW && i < sqlite3_column_count(stmt); ++i) {
      const auto* text = sqlite3_column_text(stmt, i);
      row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    while (rc == SQLITE_ROW)
      rc = sqlite3_step(stmt);
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return row;
  }
  // A new empty database file with one table.
  std::shared_ptr<TDbDatabase> NewDatabase(const std::string& Name, const std::string& Table,
                                           const std::vector<TDbColumn>& Columns) const {
    WriteFile(Path(Name), "");
    auto database = TDbDatabase::OpenFile(Path(Name), Name);
    database->CreateTable(Table, Columns);
    return database;
  }

private:
  static void Keep(const char* Name, std::optional<std::string>& Saved) {
    if (const char* v = std::getenv(Name)) Saved = v;
  }
  static void Restore(const char* Name, const std::optional<std::string>& Saved) {
    if (Saved)
      setenv(Name, Saved->c_str(), 1);
    else
      unsetenv(Name);
  }
  std::filesystem::path FDir;
  std::optional<std::string> FConfig, FData;
};

// The key of the cursor's current record.
inline std::int64_t CurrentKey(const TDbCursor& Cursor) {
  return Cursor.GetRecord().GetValue(0).AsInteger();
}
