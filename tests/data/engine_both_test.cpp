// The cursor's contract on each engine from one set of cases: opening, moves
// both ways and to the ends, each column type read back as written, edit,
// insert, delete, the check against another connection's change, and each
// kind of refusal with its reason.
#include "BothEngines.h"
#include "DBTables.h"
#include "KeptSettings.h"

namespace {

// Each engine's name is both the parameter and the suffix of the test's name, so a new entry may
// hold only letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Engines, BothEngines, ::testing::ValuesIn(Engines),
                         [](const auto& Info) { return Info.param; });

TEST_P(BothEngines, ReadsEachTypeBackAsWritten) {
  TDbCursor cursor(FDatabase, "ITEMS");
  const TDbTableInfo& info = cursor.GetTableInfo();
  ASSERT_EQ(info.Columns.size(), ItemColumns.size());
  for (std::size_t i = 0; i < ItemColumns.size(); ++i) {
    SCOPED_TRACE(ItemColumns[i].Name);
    EXPECT_EQ(info.Columns[i].Name, ItemColumns[i].Name);
    EXPECT_EQ(info.Columns[i].Type, ItemColumns[i].Type);
    EXPECT_EQ(info.Columns[i].Required, ItemColumns[i].Required);
  }
  EXPECT_EQ(info.KeyColumns, std::vector<int>{0});
  for (int id : {1, 2, 17}) {
    SCOPED_TRACE(id);
    // MoveBy counts from the current row, so each round starts again at the first. The keys run
    // from 1 without a gap: key 17 is 16 rows on.
    cursor.First();
    cursor.MoveBy(id - 1);
    EXPECT_EQ(cursor.GetRecord().GetValues(), Item(id, "item" + std::to_string(id)));
  }
  // A null in every column that may take one reads back as null.
  std::vector<TDbValue> nulls(ItemColumns.size());
  // Only the key and the name are filled, and the rest stay null from the vector's construction.
  // Key 100 lies beyond the rows already there. Reading the record straight after the insert also
  // shows that the cursor stands on the new row.
  nulls[0] = 100;
  nulls[1] = "n";
  cursor.Insert(nulls);
  EXPECT_EQ(cursor.GetRecord().GetValues(), nulls);
}

TEST_P(BothEngines, MovesBothWaysAndStopsAtTheEnds) {
  TDbCursor cursor(FDatabase, "ITEMS");
  EXPECT_TRUE(cursor.GetBof());
  // Counts up with the keys and down again. With 40 rows it leaves the first loop at 41, and the
  // second loop lowers it before comparing, so it meets the last row with 40 and ends at 1. Both
  // loops count every row only because Next and Prior raise Eof and Bof when they run into an end,
  // not on arriving at the last or first row.
  std::int64_t expected = 1;
  for (; !cursor.GetEof(); cursor.Next())
    ASSERT_EQ(CurrentKey(cursor), expected++);
  EXPECT_EQ(expected, Rows + 1);
  for (cursor.Last(); !cursor.GetBof(); cursor.Prior())
    ASSERT_EQ(CurrentKey(cursor), --expected);
  EXPECT_EQ(expected, 1);
  // MoveBy returns the signed number of rows really moved, cut short at an end. From row 6 a
  // distance of 100 moves 34 to row 40 and sets Eof; from row 40 a distance of -100 moves -39 to
  // row 1 and sets Bof. A move that stays inside sets neither.
  const struct {
    int From, Distance, Moved, Key;
    bool Bof, Eof;
  } moves[] = {{1, 25, 25, 26, false, false},
               {26, -20, -20, 6, false, false},
               {6, 100, Rows - 6, Rows, false, true},
               {Rows, -100, 1 - Rows, 1, true, false}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.Distance);
    cursor.First();
    cursor.MoveBy(m.From - 1);
    EXPECT_EQ(cursor.MoveBy(m.Distance), m.Moved);
    EXPECT_EQ(CurrentKey(cursor), m.Key);
    EXPECT_EQ(cursor.GetBof(), m.Bof);
    EXPECT_EQ(cursor.GetEof(), m.Eof);
  }
  cursor.Last();
  EXPECT_EQ(CurrentKey(cursor), Rows);
  // Last sets Eof at once, unlike a Next that merely arrives at the last row.
  EXPECT_TRUE(cursor.GetEof());
  EXPECT_EQ(cursor.GetRecordCount(), Rows);
}

TEST_P(BothEngines, EditInsertAndDeleteReachTheDatabase) {
  TDbCursor cursor(FDatabase, "ITEMS");
  // A new cursor stands on the first row, so four further is key 5.
  cursor.MoveBy(4);
  std::vector<TDbValue> values = cursor.GetRecord().GetValues();
  values[1] = "renamed";
  values[5] = 2.25;
  // The first argument is the record as it was read, the second the values to write. The record is
  // what a change by another connection is checked against.
  cursor.Update(cursor.GetRecord(), values);
  EXPECT_EQ(Raw("SELECT \"Name\", \"Rate\" FROM \"ITEMS\" WHERE \"Id\" = 5"), "renamed|2.25");
  EXPECT_EQ(CurrentKey(cursor), 5);

  // A null key takes the next number after the greatest.
  std::vector<TDbValue> fresh = Item(0, "fresh");
  fresh[0] = TDbValue();
  cursor.Insert(fresh);
  EXPECT_EQ(CurrentKey(cursor), Rows + 1);
  // The literal 41 is Rows + 1, so it must change along with Rows.
  EXPECT_EQ(Raw("SELECT \"Name\" FROM \"ITEMS\" WHERE \"Id\" = 41"), "fresh");

  // The insert left the cursor on row 41. Nine rows from the first is key 10, and deleting it puts
  // the cursor on the row that follows, 11.
  cursor.First();
  cursor.MoveBy(9);
  cursor.Delete(cursor.GetRecord());
  EXPECT_EQ(CurrentKey(cursor), 11);
  EXPECT_EQ(Raw("SELECT count(*) FROM \"ITEMS\" WHERE \"Id\" = 10"), "0");
  // One row inserted and one deleted leave the count where it began.
  EXPECT_EQ(cursor.GetRecordCount(), Rows);
}

// The row another connection changed is refused, whether updated or deleted;
// nothing is written and the cursor then shows what the database holds.
TEST_P(BothEngines, ChangeByAnotherConnectionRefusesThePost) {
  TDbCursor cursor(FDatabase, "ITEMS");
  cursor.MoveBy(2);
  // A copy taken before the other connection writes. Both rounds must pass this one: after the
  // first refusal the cursor already shows "theirs", and a delete with that fresh record would
  // match the database.
  const TDbRecord original = cursor.GetRecord();
  Rename(3, "theirs");
  std::vector<TDbValue> mine = original.GetValues();
  mine[1] = "mine";
  for (bool remove : {false, true}) {
    SCOPED_TRACE(remove);
    try {
      remove ? cursor.Delete(original) : cursor.Update(original, mine);
      FAIL() << "the post went through";
    } catch (const EDatabaseError& E) {
      EXPECT_EQ(E.Message(), "Record changed by another user");
    }
    EXPECT_EQ(Raw("SELECT \"Name\" FROM \"ITEMS\" WHERE \"Id\" = 3"), "theirs");
    EXPECT_EQ(Name(cursor), "theirs");
  }
}

TEST_P(BothEngines, CommitElsewhereShowsAfterTheLoopIsIdle) {
  TDbCursor cursor(FDatabase, "ITEMS");
  // The cursor stands on key 10 while row 11 changes, so the Next below steps onto the changed
  // row. WaitMessage has to come between the two.
  cursor.MoveBy(9);
  Rename(11, "elsewhere");
  WaitMessage();
  cursor.Next();
  EXPECT_EQ(Name(cursor), "elsewhere");
}

TEST_P(BothEngines, RefusalsNameTheirReason) {
  // Each call opens its own cursor, so one refusal leaves no state for the next case.
  auto write = [&](int Id, TDbValue Name) {
    TDbCursor cursor(FDatabase, "ITEMS");
    std::vector<TDbValue> values = Item(Id, "x");
    values[1] = std::move(Name);
    cursor.Insert(values);
  };
  const struct {
    const char* Case;
    std::function<void()> Action;
    std::string Message; // the whole message, or its start when it ends in "..."
  } cases[] = {
      {"duplicate key", [&] { write(7, "dup"); },
       "Key violation. A record with this key already exists."},
      {"required field", [&] { write(77, TDbValue()); },
       "Cannot write to table 'ITEMS' of database 'TESTDB': Field value required..."},
      {"value the column cannot take",
       [&] {
         TDbCursor cursor(FDatabase, "ITEMS");
         std::vector<TDbValue> values = Item(78, "x");
         // The key is replaced by text here directly, since write takes only an integer key.
         values[0] = "seventy";
         cursor.Insert(values);
       },
       "'seventy' is not a valid value for field 'Id'"},
      {"missing table", [&] { TDbCursor(FDatabase, "NOPE"); },
       "Table 'NOPE' does not exist in database 'TESTDB'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    try {
      c.Action();
      FAIL() << "no refusal";
    } catch (const EDatabaseError& E) {
      // Drops the three dots and compares only the start; what follows it is not checked.
      if (c.Message.ends_with("..."))
        EXPECT_TRUE(E.Message().starts_with(c.Message.substr(0, c.Message.size() - 3)))
            << E.Message();
      else
        EXPECT_EQ(E.Message(), c.Message);
    }
  }
  // None of the refused inserts left a row behind.
  EXPECT_EQ(Raw("SELECT count(*) FROM \"ITEMS\""), std::to_string(Rows));
}

// A database that cannot be reached fails the open with the engine's reason.
TEST_P(BothEngines, UnreachableDatabaseFailsTheOpen) {
  // Neither place exists. SQLite must report the missing file rather than create an empty database
  // there.
  WriteAliases(Pg() ? "BAD = postgresql:host=" + Path("nowhere") + " port=1 dbname=x\n"
                    : "BAD = sqlite:" + Path("nowhere.sqlite") + "\n");
  try {
    TDbDatabase::Open("BAD");
    FAIL();
  } catch (const EDBEngineError& E) {
    EXPECT_TRUE(E.Message().starts_with("Cannot open database 'BAD'")) << E.Message();
    EXPECT_NE(E.Message().find(Pg() ? "nowhere" : "no such file"), std::string::npos)
        << E.Message();
  }
}

// A server may end a connection (a restart, a network gone): the next use
// opens it again, reads and posts alike.
class ServerOnly : public BothEngines {
protected:
  void EndConnections() const {
    // Ends the backends that carry the schema's name as application_name, except the one running
    // this query. The 5000 makes the server wait up to that many milliseconds for each to be gone,
    // so the next use meets a connection that is really closed.
    FSchema->Sql("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE "
                 "application_name = '" +
                 FSchema->Name() + "' AND pid <> pg_backend_pid()");
  }
};

INSTANTIATE_TEST_SUITE_P(Engines, ServerOnly, ::testing::Values("postgresql"),
                         [](const auto& Info) { return Info.param; });

TEST_P(ServerOnly, ALostConnectionIsOpenedAgainAtTheNextUse) {
  TDbCursor cursor(FDatabase, "ITEMS");
  cursor.MoveBy(2);
  // The connection is cut three times: before a post, before a move of the same cursor, and before
  // a new cursor is opened on the same database object.
  EndConnections();
  std::vector<TDbValue> values = cursor.GetRecord().GetValues();
  values[1] = "after";
  cursor.Update(cursor.GetRecord(), values);
  EXPECT_EQ(Raw("SELECT \"Name\" FROM \"ITEMS\" WHERE \"Id\" = 3"), "after");
  EndConnections();
  cursor.Last();
  EXPECT_EQ(CurrentKey(cursor), Rows);
  EndConnections();
  EXPECT_EQ(TDbCursor(FDatabase, "ITEMS").GetRecordCount(), Rows);
}

// A table's fields show and edit the same on either engine.
class EnginesAlike : public EngineTest {
protected:
  using Items = BothEngines;
  TKeptSettings FSettings{TKeptSettings::Defaults};
};

TEST_F(EnginesAlike, FieldsShowTheSameTextOnBothEngines) {
  if (const std::string why = TPgSchema::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  TPgSchema schema;
  // An empty file is a valid empty SQLite database; without it the open would fail, as for any
  // missing file.
  WriteFile(Path("alike.sqlite"), "");
  WriteAliases("LITE = sqlite:" + Path("alike.sqlite") +
               "\nSERVER = postgresql:" + schema.ConnInfo() + "\n");
  // Owns the tables created below, which is why nothing deletes them. Declared after schema, it is
  // destroyed before it.
  TComponent owner(nullptr);
  std::vector<TTable*> tables;
  for (const char* alias : {"LITE", "SERVER"}) {
    auto database = TDbDatabase::Open(alias);
    database->CreateTable("ITEMS", Items::ItemColumns);
    // The same single row goes into both databases, so each table stands on it once opened.
    TDbCursor(database, "ITEMS").Insert(Items::Item(3, "three"));
    auto* t = new TTable(&owner);
    t->SetDatabaseName(alias);
    t->SetTableName("ITEMS");
    t->Open();
    tables.push_back(t);
  }
  // Must stop the test when it fails, as the loop uses one index for both tables.
  ASSERT_EQ(tables[0]->GetFieldCount(), tables[1]->GetFieldCount());
  for (int i = 0; i < tables[0]->GetFieldCount(); ++i) {
    TField* lite = tables[0]->GetField(i);
    TField* server = tables[1]->GetField(i);
    SCOPED_TRACE(lite->GetFieldName());
    EXPECT_EQ(server->ClassName(), lite->ClassName());
    EXPECT_EQ(server->GetSize(), lite->GetSize());
    EXPECT_EQ(server->GetDisplayText(), lite->GetDisplayText());
    EXPECT_EQ(server->GetText(), lite->GetText());
  }
}

} // namespace
