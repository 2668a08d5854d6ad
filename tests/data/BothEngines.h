// BothEngines.h - cases that run on SQLite and on PostgreSQL alike: an alias
// TESTDB on the engine of the case, with a table ITEMS of every column type.
#pragma once

#include "EngineFixture.h"
#include "Headless.h"
#include "PgSchema.h"
#include "WinInternal.h"

#include <memory>

inline const std::string Engines[] = {"sqlite", "postgresql"};

// An alias TESTDB on the engine of the case, with ITEMS keyed 1..Rows.
class BothEngines : public EngineTest, public ::testing::WithParamInterface<std::string> {
public:
  static constexpr int Rows = 40;

  static inline const std::vector<TDbColumn> ItemColumns = {
      {"Id", "", {TDbType::Integer}, true, true},
      {"Name", "", {TDbType::String, 10}, true},
      {"Born", "", {TDbType::Date}},
      {"Paid", "", {TDbType::Boolean}},
      {"Amount", "", {TDbType::BCD, 2}},
      {"Rate", "", {TDbType::Float}},
      {"Starts", "", {TDbType::Time}},
      {"Seen", "", {TDbType::DateTime}},
      {"Pieces", "", {TDbType::SmallInt}}};

  static TDbDateTime At(Word Y, Word M, Word D, Word H = 0, Word N = 0, Word S = 0) {
    return {EncodeDate(Y, M, D) + EncodeTime(H, N, S, 0)};
  }

  static std::vector<TDbValue> Item(int Id, const std::string& Name) {
    return {Id,
            Name,
            At(1990, 1, Word(1 + Id % 28)),
            Id % 2,
            12.5 + Id,
            0.1 * Id,
            TDbDateTime{EncodeTime(Word(Id % 24), 30, 15, 0)},
            At(2020, 2, 29, 23, 59, Word(Id % 60)),
            -Id};
  }

protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetWindowing();
    SetBackend(std::make_unique<THeadlessBackend>());
    if (Pg()) {
      if (const std::string why = TPgSchema::Unavailable(); !why.empty()) GTEST_SKIP() << why;
      FSchema = std::make_unique<TPgSchema>();
      WriteAliases("TESTDB = postgresql:" + FSchema->ConnInfo() + "\n");
    } else {
      WriteFile(Path("test.sqlite"), "");
      WriteAliases("TESTDB = sqlite:" + Path("test.sqlite") + "\n");
    }
    FDatabase = TDbDatabase::Open("TESTDB");
    FDatabase->CreateTable("ITEMS", ItemColumns);
    FDatabase->StartTransaction();
    TDbCursor cursor(FDatabase, "ITEMS");
    for (int i = 1; i <= Rows; ++i)
      cursor.Insert(Item(i, "item" + std::to_string(i)));
    FDatabase->Commit();
  }
  void TearDown() override {
    FDatabase.reset();
    FSchema.reset();
    ResetWindowing();
    EngineTest::TearDown();
  }
  bool Pg() const { return GetParam() == "postgresql"; }
  // SQL past the library, on the test's own connection.
  std::string Raw(const std::string& Sql) const {
    return Pg() ? FSchema->Sql(Sql) : RawSql(Path("test.sqlite"), Sql);
  }
  static std::string Name(const TDbCursor& C) { return C.GetRecord().GetValue(1).AsText(); }
  // Another desk renames row Id, on a connection of its own.
  static void Rename(std::int64_t Id, const std::string& Text) {
    auto other = TDbDatabase::Open("TESTDB");
    TDbCursor theirs(other, "ITEMS");
    theirs.MoveBy(int(Id - 1));
    std::vector<TDbValue> values = theirs.GetRecord().GetValues();
    values[1] = Text;
    theirs.Update(theirs.GetRecord(), values);
  }

  std::unique_ptr<TPgSchema> FSchema;
  std::shared_ptr<TDbDatabase> FDatabase;
};
