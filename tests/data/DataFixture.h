// DataFixture.h - datasets on a small table of the test's own alias.
#pragma once

#include "DBTables.h"
#include "EngineFixture.h"
#include "KeptSettings.h"

#include <memory>

class DataSetTest : public EngineTest {
protected:
  // The alias TESTDB names people.sqlite with PEOPLE (Id key, Name required, Age,
  // Born) holding the ids 10, 20, ... Rows * 10.
  void SetUp() override {
    EngineTest::SetUp();
    WriteAliases("TESTDB = sqlite:" + Path("people.sqlite") + "\n");
    auto database = NewDatabase("people.sqlite", "PEOPLE",
                                {{"Id", "", {TDbType::Integer}, true, true},
                                 {"Name", "", {TDbType::String, 10}, true, false},
                                 {"Age", "", {TDbType::SmallInt}, false, false},
                                 {"Born", "", {TDbType::Date}, false, false}});
    TDbCursor cursor(database, "PEOPLE");
    for (int i = 1; i <= Rows; ++i)
      cursor.Insert({i * 10, "P" + std::to_string(i * 10), 20 + i,
                     TDbDateTime{EncodeDate(1990, 1, Word(i))}});
  }
  void TearDown() override {
    FOwner.reset();
    EngineTest::TearDown();
  }
  // A closed table on PEOPLE, owned by the fixture.
  TTable* NewTable(const std::string& Table = "PEOPLE") {
    auto* t = new TTable(FOwner.get());
    t->SetDatabaseName("TESTDB");
    t->SetTableName(Table);
    return t;
  }
  TTable* OpenTable() {
    TTable* t = NewTable();
    t->Open();
    return t;
  }
  static LongInt Id(const TDataSet& DataSet) { return DataSet.FieldByName("Id")->GetAsInteger(); }

  static constexpr int Rows = 5;
  std::unique_ptr<TComponent> FOwner = std::make_unique<TComponent>(nullptr);

private:
  TKeptSettings FSettings{TKeptSettings::Defaults};
};
