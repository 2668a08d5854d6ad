// Moving a cursor: keyset moves across its window, ends of the table, independence of cursors.
#include "EngineFixture.h"

namespace {

// A table of 40 rows keyed 10, 20, ... 400: more than one window of rows.
class CursorTest : public EngineTest {
protected:
  // Builds the shared table through a cursor of its own, so each test opens fresh cursors on rows
  // that are already committed.
  void SetUp() override {
    EngineTest::SetUp();
    FDatabase = NewDatabase("moves.sqlite", "ITEMS",
                            {{"Id", "", {TDbType::Integer}, true, true},
                             {"Name", "", {TDbType::String, 10}, false, false}});
    // All 40 inserts go into one transaction and are committed together after the loop.
    FDatabase->StartTransaction();
    TDbCursor cursor(FDatabase, "ITEMS");
    // Rows go in from 400 down to 10, so a cursor that followed insertion order instead of the key
    // would fail the tests below.
    for (int i = 40; i >= 1; --i)
      cursor.Insert({i * 10, "item" + std::to_string(i)});
    FDatabase->Commit();
  }
  std::shared_ptr<TDbDatabase> FDatabase;
};

// Runs one cursor through a list of steps. Each step starts where the one before left the cursor,
// so the order of the entries matters and a new one must fit the position it follows.
TEST_F(CursorTest, MovesWithBofAndEof) {
  TDbCursor cursor(FDatabase, "ITEMS");
  enum TMove { First, Last, Next, Prior, By };
  // Key, Bof and Eof are the state after the move; Moved is what MoveBy returns. Landing on an end
  // row does not set the flag, only First, Last or a move that tries to go past the end does. By
  // 39 from 10 lands on 400 with Eof false, and the Next after it stays on 400 and sets Eof. By 5
  // from 390 can go one row only, so it returns 1 with Eof true.
  const struct {
    TMove Move;
    int Distance;
    std::int64_t Key;
    bool Bof, Eof;
    int Moved;
  } steps[] = {{First, 0, 10, true, false, 0},   {Prior, 0, 10, true, false, 0},
               {Next, 0, 20, false, false, 0},   {Prior, 0, 10, false, false, 0},
               {By, 15, 160, false, false, 15},  {Next, 0, 170, false, false, 0},
               {By, -16, 10, false, false, -16}, {By, 39, 400, false, false, 39},
               {Next, 0, 400, false, true, 0},   {Next, 0, 400, false, true, 0},
               {Prior, 0, 390, false, false, 0}, {By, 5, 400, false, true, 1},
               {Last, 0, 400, false, true, 0},   {By, -100, 10, true, false, -39},
               {By, 100, 400, false, true, 39},  {By, -17, 230, false, false, -17},
               {By, 30, 400, false, true, 17},   {By, 0, 400, false, true, 0},
               {First, 0, 10, true, false, 0},   {By, 1000, 400, false, true, 39}};
  int i = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    // Stays 0 for the moves that return no distance, which is why their Moved is 0 in the list.
    int moved = 0;
    switch (s.Move) {
    case First:
      cursor.First();
      break;
    case Last:
      cursor.Last();
      break;
    case Next:
      cursor.Next();
      break;
    case Prior:
      cursor.Prior();
      break;
    case By:
      moved = cursor.MoveBy(s.Distance);
      break;
    }
    EXPECT_EQ(CurrentKey(cursor), s.Key);
    EXPECT_EQ(cursor.GetBof(), s.Bof);
    EXPECT_EQ(cursor.GetEof(), s.Eof);
    EXPECT_EQ(moved, s.Moved);
    // The text must belong to the same row as the key: key 230 goes with "item23".
    EXPECT_EQ(cursor.GetRecord().GetValue(1).AsText(), "item" + std::to_string(s.Key / 10));
  }
  EXPECT_EQ(cursor.GetRecordCount(), 40);
}

TEST_F(CursorTest, WalksEveryRowBothWays) {
  TDbCursor cursor(FDatabase, "ITEMS");
  std::vector<std::int64_t> forward, back;
  // Eof turns true only when Next finds no further row, so the body still runs for 400 before the
  // loop ends.
  for (cursor.First(); !cursor.GetEof(); cursor.Next())
    forward.push_back(CurrentKey(cursor));
  // Keys are put in at the front, so the backward walk gives an ascending list that can be
  // compared with the forward one.
  for (cursor.Last(); !cursor.GetBof(); cursor.Prior())
    back.insert(back.begin(), CurrentKey(cursor));
  // Stops the test on a wrong count, so front() and back() below are not called on an empty
  // vector.
  ASSERT_EQ(forward.size(), 40u);
  EXPECT_EQ(forward, back);
  EXPECT_EQ(forward.front(), 10);
  EXPECT_EQ(forward.back(), 400);
}

// Each read of a window goes over the records of an earlier one: a row takes
// none of what the row read there before it held (a longer text, a blob, a
// value of another kind, a date).
TEST_F(CursorTest, RowsReadOverEarlierWindowsHoldOnlyTheirOwnValues) {
  FDatabase->CreateTable("MIXED", {{"Id", "", {TDbType::Integer}, true, true},
                                   {"Note", "", {TDbType::String, 60}, false, false},
                                   {"Day", "", {TDbType::Date}, false, false}});
  // Plain SQL puts in values that do not fit the declared columns: a blob in Note, and text or a
  // number in Day. The kinds repeat every five rows, so neighbouring rows always differ in kind.
  RawSql(FDatabase->GetFileName(),
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
         "INSERT INTO MIXED SELECT i, CASE i % 5 WHEN 0 THEN 'a note too long for any small "
         "buffer ' || i WHEN 1 THEN NULL WHEN 2 THEN x'6869' WHEN 3 THEN 'n' || i ELSE '' END, "
         "CASE i % 5 WHEN 0 THEN '1994-05-06' WHEN 1 THEN 'no date' WHEN 3 THEN NULL "
         "ELSE 34000.5 END FROM n");
  // Mirrors the CASE branches of the INSERT as the cursor should return them. The blob x'6869'
  // reads as the text "hi", while a Day that is no date comes back as the text or number stored.
  auto expected = [](std::int64_t Id) -> std::vector<TDbValue> {
    const TDbValue day = TDbDateTime{EncodeDate(1994, 5, 6)};
    switch (Id % 5) {
    case 0:
      return {Id, "a note too long for any small buffer " + std::to_string(Id), day};
    case 1:
      return {Id, TDbValue(), "no date"};
    case 2:
      return {Id, "hi", 34000.5};
    case 3:
      return {Id, "n" + std::to_string(Id), TDbValue()};
    default:
      return {Id, "", 34000.5};
    }
  };
  TDbCursor cursor(FDatabase, "MIXED");
  std::int64_t id = 0;
  // The id is raised before the comparison, so the first row is checked against expected(1) and id
  // ends at 300, which the backward walk then counts down from.
  for (cursor.First(); !cursor.GetEof(); cursor.Next())
    ASSERT_EQ(cursor.GetRecord().GetValues(), expected(++id));
  EXPECT_EQ(id, 300);
  for (cursor.Last(); !cursor.GetBof(); cursor.Prior())
    ASSERT_EQ(cursor.GetRecord().GetValues(), expected(id--));
  // The backward walk ended on row 1, so 251 rows further is row 252, whose Note is the blob case
  // (252 % 5 is 2).
  EXPECT_EQ(cursor.MoveBy(251), 251);
  ASSERT_EQ(cursor.GetRecord().GetValues(), expected(252));
  // Each record keeps its row as stored, a blob as a blob, a text as a text:
  // a write finds the row.
  for (int i = 0; i < 5; ++i, cursor.Next()) {
    // A copy of the row in which only Day is replaced; Note goes back as it was read, "hi" for the
    // blob row.
    std::vector<TDbValue> values = cursor.GetRecord().GetValues();
    values[2] = TDbDateTime{EncodeDate(2001, 2, 3)};
    cursor.Update(cursor.GetRecord(), values);
  }
  // Rows 252 to 256 cover the five kinds in turn. Note must keep its storage type, so row 252 is
  // still a blob although its value was handed back as text.
  EXPECT_EQ(RawSql(FDatabase->GetFileName(),
                   "SELECT group_concat(typeof(Note) || ' ' || Day, ', ') FROM MIXED WHERE Id "
                   "BETWEEN 252 AND 256"),
            "blob 2001-02-03, text 2001-02-03, text 2001-02-03, text 2001-02-03, null 2001-02-03");
}

TEST_F(CursorTest, EmptyTable) {
  FDatabase->CreateTable("NONE", {{"Id", "", {TDbType::Integer}, true, true}});
  TDbCursor cursor(FDatabase, "NONE");
  EXPECT_TRUE(cursor.IsEmpty());
  EXPECT_TRUE(cursor.GetBof());
  EXPECT_TRUE(cursor.GetEof());
  // Moves on an empty table do nothing and do not throw; only asking for the record does.
  cursor.Next();
  cursor.Last();
  EXPECT_EQ(cursor.MoveBy(-3), 0);
  EXPECT_TRUE(cursor.GetBof() && cursor.GetEof());
  EXPECT_THROW(cursor.GetRecord(), EDatabaseError);
  EXPECT_EQ(cursor.GetRecordCount(), 0);
}

TEST_F(CursorTest, TwoCursorsAreIndependent) {
  TDbCursor a(FDatabase, "ITEMS"), b(FDatabase, "ITEMS");
  // A new cursor already stands on the first row, so 20 rows on from 10 is 210.
  a.MoveBy(20);
  b.Last();
  b.Prior();
  EXPECT_EQ(CurrentKey(a), 210);
  EXPECT_EQ(CurrentKey(b), 390);
  a.Next();
  EXPECT_EQ(CurrentKey(a), 220);
  EXPECT_EQ(CurrentKey(b), 390);
}

TEST_F(CursorTest, ChangeThroughOneShowsInTheOtherAtItsNextMove) {
  TDbCursor a(FDatabase, "ITEMS"), b(FDatabase, "ITEMS");
  // b holds rows 10..160 in its window; a changes row 20 and deletes row 30.
  a.Next();
  std::vector<TDbValue> values = a.GetRecord().GetValues();
  values[1] = "changed";
  a.Update(a.GetRecord(), values);
  // The updated row keeps its key, so Next goes from 20 to 30, the row to delete.
  a.Next();
  a.Delete(a.GetRecord());
  // b still stands on 10, and its next two moves must show the new text and then pass over 30 to
  // 40.
  b.Next();
  EXPECT_EQ(CurrentKey(b), 20);
  EXPECT_EQ(b.GetRecord().GetValue(1).AsText(), "changed");
  b.Next();
  EXPECT_EQ(CurrentKey(b), 40);
  EXPECT_EQ(b.GetRecordCount(), 39);
}

TEST_F(CursorTest, ChangeThroughAnotherConnectionShowsAfterRefresh) {
  TDbCursor mine(FDatabase, "ITEMS");
  mine.MoveBy(2); // on 30
  // A second connection to the same file, so its commits do not pass through FDatabase.
  auto other = TDbDatabase::OpenFile(FDatabase->GetFileName(), "other");
  TDbCursor theirs(other, "ITEMS");
  theirs.MoveBy(2);
  theirs.Delete(theirs.GetRecord());
  mine.Refresh(); // 30 is gone: the nearest after it
  EXPECT_EQ(CurrentKey(mine), 40);
  // Going back from 40 reaches 20, which shows that 30 is gone from the rows behind the cursor
  // too.
  mine.Prior();
  EXPECT_EQ(CurrentKey(mine), 20);
  // The last row deleted elsewhere: Refresh falls back to the new last row.
  mine.Last();
  theirs.Last();
  theirs.Delete(theirs.GetRecord());
  mine.Refresh();
  EXPECT_EQ(CurrentKey(mine), 390);
  // Falling back to the last row counts as reaching the end, so Eof is set although no move was
  // made.
  EXPECT_TRUE(mine.GetEof());
}

TEST_F(CursorTest, CompositeKeyAndRowIdTables) {
  FDatabase->CreateTable("LINES", {{"Ord", "", {TDbType::Integer}, true, true},
                                   {"Line", "", {TDbType::Integer}, true, true},
                                   {"Qty", "", {TDbType::SmallInt}, false, false}});
  TDbCursor lines(FDatabase, "LINES");
  // KeyColumns holds column indexes, here both key columns in their declared order.
  EXPECT_EQ(lines.GetTableInfo().KeyColumns, (std::vector<int>{0, 1}));
  FDatabase->StartTransaction();
  // Orders go in from 3 down to 1. Qty is order * 100 + line with line at most 12, so ascending
  // Qty is the same as ascending (Ord, Line).
  for (int order = 3; order >= 1; --order)
    for (int line = 1; line <= 12; ++line)
      lines.Insert({order, line, order * 100 + line});
  FDatabase->Commit();
  std::vector<std::int64_t> seen;
  for (lines.First(); !lines.GetEof(); lines.Next())
    seen.push_back(lines.GetRecord().GetValue(2).AsInteger());
  ASSERT_EQ(seen.size(), 36u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  lines.MoveBy(-20);
  EXPECT_EQ(lines.GetRecord().GetValue(2).AsInteger(), 204);
  EXPECT_EQ(lines.MoveBy(-100), -15);

  // Without a declared key the rowid orders the rows: the order of insertion.
  FDatabase->CreateTable("NOTES", {{"Text", "", {TDbType::String}, false, false}});
  TDbCursor notes(FDatabase, "NOTES");
  EXPECT_EQ(notes.GetTableInfo().RowIdName, "rowid");
  for (const char* text : {"c", "a", "b"})
    notes.Insert({text});
  EXPECT_EQ(notes.GetRecord().GetValue(0).AsText(), "b"); // stands on the new row
  notes.First();
  EXPECT_EQ(notes.GetRecord().GetValue(0).AsText(), "c");
  notes.Next();
  // Deleting "a" leaves the cursor on the row that followed it, "b".
  notes.Delete(notes.GetRecord());
  EXPECT_EQ(notes.GetRecord().GetValue(0).AsText(), "b");
}

} // namespace
