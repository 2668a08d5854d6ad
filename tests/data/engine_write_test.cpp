// Writing through a cursor: posts, the check against changes, and the engine's refusals.
#include "EngineFixture.h"

#include <unistd.h>

namespace {

// Writes to the EMPLOYEE table of an SQLite file through TDbCursor and checks both the result and
// the exact words of each refusal. SetUp gives every test a database handle and a cursor on it. A
// rival writer is a second cursor on that handle, a second handle, or RawSql on the file itself.
// Update and Delete take the record as it was read and compare it with the stored row, so tests
// copy that record before the rival acts. After a refusal they look at the cursor or the file to
// see that nothing was written.
class WriteTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    FDatabase = TDbDatabase::Open("DBDEMOS");
    FDatabase->SetBusyTimeout(0); // a lock fails at once: no test waits
    FCursor = std::make_unique<TDbCursor>(FDatabase, "EMPLOYEE");
  }
  // Insert matches values to columns by position, and the tests overwrite single places by index:
  // 0 is EmpNo, 1 FirstName, 2 LastName, 3 PhoneExt, 4 HireDate and 5 Salary.
  std::vector<TDbValue> Employee(std::int64_t EmpNo, const char* Last) const {
    return {EmpNo, "Test", Last, "123", TDbDateTime{EncodeDate(1995, 2, 28)}, 39995.0};
  }
  // Declared before FCursor and so destroyed after it: the cursor never outlives the fixture's own
  // hold on the database.
  std::shared_ptr<TDbDatabase> FDatabase;
  std::unique_ptr<TDbCursor> FCursor;
};

TEST_F(WriteTest, InsertUpdateDelete) {
  TDbCursor& c = *FCursor;
  c.Insert(Employee(1000, "Newcomer"));
  EXPECT_EQ(CurrentKey(c), 1000);
  EXPECT_EQ(c.GetRecord().GetValue(4), TDbValue(TDbDateTime{EncodeDate(1995, 2, 28)}));
  // The table starts with 40 rows. The tests that expect 40 after a refusal rely on the same data.
  EXPECT_EQ(c.GetRecordCount(), 41);

  // A null integer key takes the next number.
  std::vector<TDbValue> next = Employee(0, "Numbered");
  next[0] = TDbValue();
  c.Insert(next);
  // 1001 because the row inserted above holds the highest key so far, 1000.
  EXPECT_EQ(CurrentKey(c), 1001);

  std::vector<TDbValue> values = c.GetRecord().GetValues();
  values[2] = "Renamed";
  values[0] = 1500; // a new key: the cursor follows the row
  // Text is converted to the column's type on the way in. Dates are taken in the form
  // year-month-day; 31/12/1990 is refused in a later test.
  values[4] = "1990-07-04";
  // The record passed first still has key 1001 while the values say 1500: the old record tells
  // which row to write, the values what it becomes.
  c.Update(c.GetRecord(), values);
  EXPECT_EQ(CurrentKey(c), 1500);
  EXPECT_EQ(c.GetRecord().GetValue(2).AsText(), "Renamed");
  EXPECT_EQ(c.GetRecord().GetValue(4).AsDateTime(), EncodeDate(1990, 7, 4));

  c.Delete(c.GetRecord()); // the last row: the cursor stands on the new last one
  EXPECT_EQ(CurrentKey(c), 1000);
  EXPECT_TRUE(c.GetEof());
  c.First();
  // The comma operator moves first and reads afterwards, so the key of the second row is known
  // before the first row is deleted.
  const std::int64_t second = (c.Next(), CurrentKey(c));
  c.First();
  c.Delete(c.GetRecord());
  EXPECT_EQ(CurrentKey(c), second);
  // 40 rows, two inserts and two deletes.
  EXPECT_EQ(c.GetRecordCount(), 40);
}

TEST_F(WriteTest, RecordChangedByTheOtherCursorIsRefused) {
  TDbCursor other(FDatabase, "EMPLOYEE");
  const TDbRecord original = FCursor->GetRecord(); // editing begins
  std::vector<TDbValue> theirs = other.GetRecord().GetValues();
  // The two edits touch different columns, the salary here and the last name below, and still
  // conflict: the check is not limited to the columns being written.
  theirs[5] = 99999.0;
  other.Update(other.GetRecord(), theirs);

  std::vector<TDbValue> mine = original.GetValues();
  mine[2] = "Mine";
  try {
    FCursor->Update(original, mine);
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Record changed by another user");
  }
  // The refusal read the record again.
  EXPECT_EQ(FCursor->GetRecord().GetValues(), other.GetRecord().GetValues());
  // The cursor has the new values by now, but the copy is still the old record, and the copy is
  // what Delete checks.
  EXPECT_THROW(FCursor->Delete(original), EDatabaseError);
  EXPECT_EQ(FCursor->GetRecordCount(), 40);
}

// A write takes only the columns whose values changed: the others keep their
// value and storage class, whatever the field would make of them.
TEST_F(WriteTest, UpdateWritesOnlyTheChangedColumns) {
  const std::string file = EngineDataDir() + "/dbdemos.sqlite";
  // typeof gives the storage class and hex the raw bytes, so a value rewritten in another form
  // shows even where it would print the same.
  const std::string row = "SELECT typeof(HireDate), HireDate, typeof(PhoneExt), hex(PhoneExt), "
                          "FirstName, LastName FROM EMPLOYEE WHERE EmpNo = 2";
  // None of these is what the field would write by itself: a real number as a date, a blob as a
  // phone extension, and 30 characters as a first name. Writing them back through the fields could
  // change them.
  RawSql(file, "UPDATE EMPLOYEE SET HireDate = 12345.5, PhoneExt = x'41ff', FirstName = "
               "'Thirty characters, not fifteen' WHERE EmpNo = 2");
  // Reads the row again after the change made outside the cursor. Otherwise the record given to
  // Update would no longer match the stored row.
  FCursor->Refresh();
  std::vector<TDbValue> values = FCursor->GetRecord().GetValues();
  values[2] = "Renamed";
  FCursor->Update(FCursor->GetRecord(), values);
  EXPECT_EQ(RawSql(file, row), "real|12345.5|blob|41FF|Thirty characters, not fifteen|Renamed");
  EXPECT_EQ(FCursor->GetRecord().GetValue(2).AsText(), "Renamed");

  // Nothing changed: the row is only checked, and still refused when another changed it.
  FCursor->Update(FCursor->GetRecord(), FCursor->GetRecord().GetValues());
  EXPECT_EQ(RawSql(file, row), "real|12345.5|blob|41FF|Thirty characters, not fifteen|Renamed");
  const TDbRecord original = FCursor->GetRecord();
  RawSql(file, "UPDATE EMPLOYEE SET Salary = 1 WHERE EmpNo = 2");
  try {
    // The values are those of the record itself, so there is no column to write. The row has to be
    // compared all the same, or the salary changed above would go unnoticed.
    FCursor->Update(original, original.GetValues());
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Record changed by another user");
  }
}

TEST_F(WriteTest, DuplicateKeyKeepsTheCursorAndReports) {
  TDbCursor& c = *FCursor;
  c.MoveBy(3);
  // Declarators are initialised from left to right: the fourth row's key is read before First
  // moves away. The MoveBy below then returns to that row.
  const std::int64_t here = CurrentKey(c), first = (c.First(), CurrentKey(c));
  c.MoveBy(3);
  try {
    c.Insert(Employee(first, "Twin"));
    FAIL();
  } catch (const EDBEngineError& E) {
    EXPECT_EQ(E.Message(), "Key violation. A record with this key already exists.");
    // The message has the plain wording; the details keep the table, the database and SQLite's own
    // text.
    EXPECT_EQ(E.Details(), "Cannot write to table 'EMPLOYEE' of database 'DBDEMOS': "
                           "UNIQUE constraint failed: EMPLOYEE.EmpNo");
  }
  std::vector<TDbValue> values = c.GetRecord().GetValues();
  values[0] = first;
  // An update onto another row's key breaks the same constraint as the insert. The cursor follows
  // a row to a new key only when the write succeeds, so it stays on the fourth row.
  EXPECT_THROW(c.Update(c.GetRecord(), values), EDBEngineError);
  EXPECT_EQ(CurrentKey(c), here);
  EXPECT_EQ(c.GetRecordCount(), 40);
}

TEST_F(WriteTest, RequiredFieldAndValuesOfTheWrongType) {
  std::vector<TDbValue> values = Employee(2000, "");
  // Null takes the place of the empty string, as a NOT NULL constraint is what this insert has to
  // break.
  values[2] = TDbValue();
  try {
    FCursor->Insert(values);
    FAIL();
  } catch (const EDBEngineError& E) {
    EXPECT_EQ(E.Message(), "Cannot write to table 'EMPLOYEE' of database 'DBDEMOS': Field value "
                           "required (NOT NULL constraint failed: EMPLOYEE.LastName)");
  }
  const struct {
    int Column;
    TDbValue Value;
    const char* Message;
  } cases[] = {{0, "12a", "'12a' is not a valid value for field 'EmpNo'"},
               {0, 1.5, "a float value is not a valid value for field 'EmpNo'"},
               {4, "31/12/1990", "'31/12/1990' is not a valid value for field 'HireDate'"},
               {4, "1990-02-30", "'1990-02-30' is not a valid value for field 'HireDate'"},
               {5, "lots", "'lots' is not a valid value for field 'Salary'"}};
  // Each case spoils one column of a row that is otherwise complete, so the error can only come
  // from that value. 1.5 is a number but no integer, and 1990-02-30 has the right form but names
  // no day.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    values = Employee(2000, "Typed");
    values[std::size_t(c.Column)] = c.Value;
    try {
      FCursor->Insert(values);
      FAIL();
    } catch (const EDatabaseError& E) {
      EXPECT_EQ(E.Message(), c.Message);
    }
  }
  // A row with too few values is refused as a whole; the missing columns are not filled with
  // nulls.
  EXPECT_THROW(FCursor->Insert({1, "too few"}), EDatabaseError);
  EXPECT_EQ(FCursor->GetRecordCount(), 40);
}

TEST_F(WriteTest, LockedDatabaseIsReportedAndNothingWritten) {
  // A second handle is needed, not just a second cursor: SQLite's locks are held by a connection,
  // and a cursor on FDatabase would share its transaction.
  auto other = TDbDatabase::Open("DBDEMOS");
  other->StartTransaction(); // holds the write lock
  const TDbRecord original = FCursor->GetRecord();
  std::vector<TDbValue> values = original.GetValues();
  values[1] = "Locked";
  try {
    FCursor->Update(original, values);
    FAIL();
  } catch (const EDBEngineError& E) {
    EXPECT_EQ(E.Message(),
              "Cannot write to table 'EMPLOYEE' of database 'DBDEMOS': database is locked");
  }
  other->Rollback();
  // The row is as it was before the refusal, so the same copy passes the check when it is posted
  // again below.
  EXPECT_EQ(FCursor->GetRecord().GetValues(), original.GetValues());
  FCursor->Update(original, values); // the lock is gone: the same post now succeeds
  EXPECT_EQ(FCursor->GetRecord().GetValue(1).AsText(), "Locked");
}

TEST_F(WriteTest, ReadOnlyFileIsOpenedForReading) {
  // Permissions count when a file is opened. The old handle, opened for writing, has to go first,
  // and the cursor that works on it before that.
  FCursor.reset();
  FDatabase.reset();
  const std::string file = EngineDataDir() + "/dbdemos.sqlite";
  std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read);
  auto database = TDbDatabase::Open("DBDEMOS");
  // Missing write permission does not fail the open. It makes the handle read-only, and a cursor
  // on that handle reports the same.
  EXPECT_TRUE(database->GetReadOnly());
  TDbCursor cursor(database, "EMPLOYEE");
  EXPECT_TRUE(cursor.GetReadOnly());
  cursor.Last();
  EXPECT_EQ(cursor.GetRecordCount(), 40);
  try {
    cursor.Delete(cursor.GetRecord());
    FAIL();
  } catch (const EDBEngineError& E) {
    EXPECT_EQ(E.Message(),
              "Cannot write to table 'EMPLOYEE' of database 'DBDEMOS': the database is read-only");
  }
}

TEST_F(WriteTest, DeletedFileIsNamedAsGone) {
  const std::string file = EngineDataDir() + "/dbdemos.sqlite";
  const TDbRecord original = FCursor->GetRecord();
  std::vector<TDbValue> values = original.GetValues();
  values[1] = "Gone";
  // On a POSIX system a deleted file lives on while it is open, so a write could still succeed and
  // be lost with the last handle. The engine has to notice that the name is gone.
  std::filesystem::remove(file);
  try {
    FCursor->Update(original, values);
    FAIL();
  } catch (const EDBEngineError& E) {
    EXPECT_EQ(E.Message(), "Cannot write to table 'EMPLOYEE' of database 'DBDEMOS': the database "
                           "file '" +
                               std::filesystem::canonical(EngineDataDir()).string() +
                               "/dbdemos.sqlite' is gone (deleted or moved while open)");
  }
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing made in its place";
}

TEST_F(WriteTest, FilesThatAreNoDatabase) {
  // Longer than SQLite's 100-byte header, so it is the content that is refused and not the length.
  WriteFile(Path("notes.txt"), std::string(4096, 'x'));
  std::filesystem::create_directories(Path("folder.sqlite"));
  const struct {
    std::string Path, Reason;
  } cases[] = {{Path("notes.txt"), "file is not a database"},
               {Path("folder.sqlite"), "not a file"},
               {Path("absent.sqlite"), "no such file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    WriteAliases("BROKEN = sqlite:" + c.Path + "\n");
    try {
      TDbDatabase::Open("BROKEN");
      FAIL();
    } catch (const EDBEngineError& E) {
      EXPECT_EQ(E.Message(), "Cannot open database 'BROKEN' (" + c.Path + "): " + c.Reason);
    }
  }
}

// As many columns as SQLite allows in a table: read, updated and deleted. A
// table that has them all and no key of its own cannot be read with its rowid,
// and says so.
TEST_F(WriteTest, TablesOfTheMostColumns) {
  constexpr int Most = 2000;
  auto wide = [](int Count, bool Key) {
    std::vector<TDbColumn> columns;
    for (int i = 0; i < Count; ++i)
      columns.push_back({"C" + std::to_string(i), "", {TDbType::Integer}, false, Key && i == 0});
    return columns;
  };
  auto database = NewDatabase("wide.sqlite", "KEYED", wide(Most, true));
  // SQLite's limit holds for the columns of a query as well: 1999 columns and the rowid make 2000
  // and just fit, while FULL would need 2001.
  database->CreateTable("ROWID", wide(Most - 1, false));
  database->CreateTable("FULL", wide(Most, false));
  for (const char* table : {"KEYED", "ROWID"}) {
    SCOPED_TRACE(table);
    TDbCursor cursor(database, table);
    const int count = int(cursor.GetTableInfo().Columns.size());
    std::vector<TDbValue> values(std::size_t(count), TDbValue(7));
    cursor.Insert(values);
    // Changes the column with the highest index and leaves the key at 7, so the update has to
    // reach the very end of the row.
    values[count - 1] = -1;
    cursor.Update(cursor.GetRecord(), values);
    EXPECT_EQ(cursor.GetRecord().GetValue(count - 1).AsInteger(), -1);
    cursor.Delete(cursor.GetRecord());
    EXPECT_TRUE(cursor.IsEmpty());
  }
  try {
    TDbCursor cursor(database, "FULL");
    FAIL();
  } catch (const EDBEngineError& E) {
    EXPECT_EQ(E.Message(),
              "Cannot open table 'FULL' of database 'wide.sqlite': a table of 2000 fields needs a "
              "primary key");
  }
}

// Binary mode and stream buffer iterators keep every byte, white space included, so equal results
// mean equal contents.
std::string FileText(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file cut short reads as if its lost pages held empty records: it is
// refused on open, by the length its header gives.
TEST_F(WriteTest, FileCutShortIsRefusedOnOpen) {
  const std::vector<TDbColumn> columns = {{"Id", "", {TDbType::Integer}, true, true},
                                          {"Name", "", {TDbType::String}, false, false}};
  TDbCursor(NewDatabase("cut.sqlite", "T", columns), "T").Insert({1, "one"});
  const std::string file = Path("cut.sqlite");
  ASSERT_EQ(std::filesystem::file_size(file), 8192u) << "two pages: the schema and the table";
  const struct {
    int Size;
    const char* Reason;
  } cases[] = {{5000, "the file is cut short (5000 of 8192 bytes)"},
               {4096, "database disk image is malformed"}}; // a whole page gone: SQLite sees it
  // The sizes must go down, as both cases cut the same file: 5000 leaves part of the second page,
  // 4096 ends exactly after the first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size);
    std::filesystem::resize_file(file, std::uintmax_t(c.Size));
    try {
      TDbDatabase::OpenFile(file, "CUT");
      FAIL();
    } catch (const EDBEngineError& E) {
      EXPECT_EQ(E.Message(), "Cannot open database 'CUT' (" + file + "): " + c.Reason);
    }
  }
}

// Damage inside a file that opens is met by the read or write that reaches
// it: reported as the database's damage, and nothing written.
TEST_F(WriteTest, DamageFoundLaterIsReportedAndNothingWritten) {
  const std::vector<TDbColumn> columns = {{"Id", "", {TDbType::Integer}, true, true},
                                          {"Name", "", {TDbType::String}, false, false}};
  {
    auto database = NewDatabase("hurt.sqlite", "T", columns);
    TDbCursor cursor(database, "T");
    database->StartTransaction();
    // 60 names of 200 characters are 12000 bytes, too many for two pages of 4096, so the rows
    // spread over several leaves and key 1 is not on the last one.
    for (int i = 1; i <= 60; ++i)
      cursor.Insert({i, std::string(200, char('a' + i % 26))});
    database->Commit();
  }
  // The last page, the table's last leaf, gets a page type that is none.
  const std::string file = Path("hurt.sqlite");
  const std::uintmax_t pages = std::filesystem::file_size(file) / 4096;
  ASSERT_GT(pages, 3u);
  {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    // Moves to the first byte of the last page, where SQLite keeps the page type. With five pages
    // that is byte 4 * 4096 = 16384.
    out.seekp(std::streamoff((pages - 1) * 4096));
    out.put('\xff');
  }
  // Taken after the damage, so the comparison at the end shows only what the engine did.
  const std::string before = FileText(file);
  TDbCursor cursor(TDbDatabase::OpenFile(file, "HURT"), "T");
  EXPECT_EQ(CurrentKey(cursor), 1) << "the first pages are sound";
  const std::string damaged = "The database 'HURT' is damaged: database disk image is malformed";
  try {
    cursor.Last();
    FAIL();
  } catch (const EDBEngineError& E) {
    EXPECT_EQ(E.Message(), damaged);
  }
  try {
    // Key 61 comes after all the others, so the insert has to go to the damaged last leaf.
    cursor.Insert({61, "late"});
    FAIL();
  } catch (const EDBEngineError& E) {
    EXPECT_EQ(E.Message(), damaged);
  }
  EXPECT_EQ(FileText(file), before);
}

TEST_F(WriteTest, UnreadableFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not keep the superuser from reading";
  WriteFile(Path("secret.sqlite"), "");
  std::filesystem::permissions(Path("secret.sqlite"), std::filesystem::perms::none);
  WriteAliases("SECRET = sqlite:" + Path("secret.sqlite") + "\n");
  EXPECT_THROW(TDbDatabase::Open("SECRET"), EDBEngineError);
}

} // namespace
