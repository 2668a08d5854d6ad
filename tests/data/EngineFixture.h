// EngineFixture.h - each engine test gets its own folder, with the user's
// configuration and data folders pointed into it.
#pragma once

#include "DbEngine.h"

#include <gtest/gtest.h>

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
