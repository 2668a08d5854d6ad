// The alias registry, the built-in DBDEMOS database and the reading of column types.
#include "EngineFixture.h"
#include "PgClient.h"
#include "PgSchema.h"

#include <cstring>

namespace {

using SampleTest = EngineTest;

TEST_F(SampleTest, DbdemosIsCreatedOnFirstOpenOnly) {
  const std::string file = EngineDataDir() + "/dbdemos.sqlite";
  // The test is about creation, so it means nothing if the file is already there.
  ASSERT_FALSE(std::filesystem::exists(file));
  {
    // Opened in lower case here and in capitals below: alias names match without regard to case.
    auto database = TDbDatabase::Open("dbdemos");
    EXPECT_EQ(database->GetFileName(), file);
    // "EMPLOYEE.DB" here and "employee" below reach the same table, so neither the extension nor
    // the case counts.
    TDbCursor cursor(database, "EMPLOYEE.DB");
    EXPECT_EQ(cursor.GetRecordCount(), 40);
    // Removes the row the new cursor stands on, leaving a mark that a rebuilt sample would not
    // have. The block then ends, and its cursor and database pointer go before the second open.
    cursor.Delete(cursor.GetRecord());
  }
  // A second open keeps the file as it is, the deleted row included.
  auto database = TDbDatabase::Open("DBDEMOS");
  EXPECT_EQ(TDbCursor(database, "employee").GetRecordCount(), 39);
  EXPECT_EQ(database->GetTableNames(), std::vector<std::string>{"EMPLOYEE"});
}

TEST_F(SampleTest, DbdemosOnAServerGetsItsTableOnFirstOpenOnly) {
  if (const std::string why = TPgSchema::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  TPgSchema schema;
  WriteAliases("DBDEMOS = postgresql:" + schema.ConnInfo() + "\n");
  {
    auto database = TDbDatabase::Open("DBDEMOS");
    TDbCursor cursor(database, "EMPLOYEE.DB");
    EXPECT_EQ(cursor.GetRecordCount(), 40);
    cursor.Delete(cursor.GetRecord());
  }
  EXPECT_EQ(TDbCursor(TDbDatabase::Open("DBDEMOS"), "employee").GetRecordCount(), 39);
  EXPECT_EQ(schema.Sql("SELECT \"FirstName\", \"LastName\" FROM \"EMPLOYEE\" ORDER BY "
                       "\"EmpNo\" DESC LIMIT 1"),
            "Nerys|Ormsby");
}

TEST_F(SampleTest, EmployeeColumns) {
  const TDbTableInfo info = TDbDatabase::Open("DBDEMOS")->GetTableInfo("Employee.db");
  struct TExpected {
    const char* Name;
    TDbColumnType Type;
    bool Required, Key;
  };
  // Entries stand in column order, since the loop compares them by index. For a String the second
  // number is the length.
  const TExpected expected[] = {{"EmpNo", {TDbType::Integer}, true, true},
                                {"FirstName", {TDbType::String, 15}, true, false},
                                {"LastName", {TDbType::String, 20}, true, false},
                                {"PhoneExt", {TDbType::String, 4}, false, false},
                                {"HireDate", {TDbType::Date}, false, false},
                                {"Salary", {TDbType::Float}, false, false}};
  // Must stop the test on a mismatch, because the loop indexes expected by the number of columns
  // found.
  ASSERT_EQ(info.Columns.size(), std::size(expected));
  for (std::size_t i = 0; i < info.Columns.size(); ++i) {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(info.Columns[i].Name, expected[i].Name);
    EXPECT_EQ(info.Columns[i].Type, expected[i].Type);
    EXPECT_EQ(info.Columns[i].Required, expected[i].Required);
    EXPECT_EQ(info.Columns[i].PrimaryKey, expected[i].Key);
  }
  EXPECT_EQ(info.KeyColumns, std::vector<int>{0});
  // FindColumn ignores case and returns the column's index, or -1 for a name the table does not
  // have.
  EXPECT_EQ(info.FindColumn("salary"), 5);
  EXPECT_EQ(info.FindColumn("Bonus"), -1);
}

TEST_F(SampleTest, EmployeeRowsAreWithinTheirRanges) {
  TDbCursor cursor(TDbDatabase::Open("DBDEMOS"), "EMPLOYEE");
  std::int64_t previous = 0;
  int rows = 0;
  // There is no First() here: a new cursor already stands on the first row.
  for (; !cursor.GetEof(); cursor.Next(), ++rows) {
    const TDbRecord& r = cursor.GetRecord();
    SCOPED_TRACE(rows);
    // Starting from 0, this asks for positive keys in strictly ascending order, which also rules
    // out duplicates.
    EXPECT_GT(r.GetValue(0).AsInteger(), previous);
    previous = r.GetValue(0).AsInteger();
    EXPECT_FALSE(r.GetValue(1).AsText().empty());
    EXPECT_FALSE(r.GetValue(2).AsText().empty());
    const std::string& ext = r.GetValue(3).AsText();
    EXPECT_TRUE(ext.size() == 3 || ext.size() == 4) << ext;
    // The length is checked above, so together the two ask for three or four digits and nothing
    // else.
    EXPECT_EQ(ext.find_first_not_of("0123456789"), std::string::npos) << ext;
    const TDateTime hired = r.GetValue(4).AsDateTime();
    EXPECT_GE(hired, EncodeDate(1988, 1, 1));
    EXPECT_LE(hired, EncodeDate(1996, 12, 31));
    EXPECT_GE(r.GetValue(5).AsFloat(), 20000);
    EXPECT_LE(r.GetValue(5).AsFloat(), 120000);
  }
  EXPECT_EQ(rows, 40);
}

TEST_F(SampleTest, AliasFileEntries) {
  // Covers what the reader skips (both comment signs and blank lines) and what it tolerates
  // (spaces around the name and an engine name in mixed case).
  WriteAliases("# our databases\n"
               "; another comment\n"
               "\n"
               "  Sales = sqlite:sales/sales.sqlite\n"
               "DBDEMOS = SQLite:" +
               Path("mine.sqlite") + "\n");
  const auto aliases = GetAliases();
  // The entry for DBDEMOS takes the place of the built-in alias instead of standing beside it, so
  // there are two aliases and not three.
  ASSERT_EQ(aliases.size(), 2u);
  EXPECT_EQ(aliases[0].Name, "Sales");
  EXPECT_EQ(aliases[0].Engine, "sqlite");
  // A relative path is taken from the folder of the alias file, not from the current directory.
  EXPECT_EQ(aliases[0].Path,
            (std::filesystem::path(AliasFileName()).parent_path() / "sales/sales.sqlite").string());
  // An entry for DBDEMOS replaces the built-in one, which is then not created.
  EXPECT_EQ(FindAlias("dbdemos").Path, Path("mine.sqlite"));
  EXPECT_FALSE(FindAlias("dbdemos").Sample);
  // An alias from the file is opened only if its database exists; the failed open must not leave
  // an empty file behind either.
  EXPECT_THROW(TDbDatabase::Open("DBDEMOS"), EDBEngineError);
  EXPECT_FALSE(std::filesystem::exists(Path("mine.sqlite")));

  // With the file in place the same alias opens it, and its tables are those of this database, not
  // the sample's.
  NewDatabase("mine.sqlite", "PARTS", {{"PartNo", "", {TDbType::Integer}, true, true}});
  EXPECT_EQ(TDbDatabase::Open("DBDEMOS")->GetTableNames(), std::vector<std::string>{"PARTS"});
}

// The file is read again at each open: a rewrite within one tick of the
// file's clock, of the same length, still shows.
TEST_F(SampleTest, AliasFileRewrittenIsSeenAtTheNextOpen) {
  // Both names have the same length, so the two versions of the file cannot be told apart by size.
  for (const char* name : {"one.sqlite", "two.sqlite"}) {
    WriteAliases("A = sqlite:" + Path(name) + "\n");
    EXPECT_EQ(FindAlias("A").Path, Path(name));
  }
  WriteAliases("B = sqlite:" + Path("two.sqlite") + "\n");
  // Nothing of the earlier reads may linger: once the file lists only B, A is unknown.
  EXPECT_THROW(FindAlias("A"), EDatabaseError);
}

constexpr const char* PasswordFault =
    ":1: alias 'A': a password does not belong in the alias file: put it in the user's pgpass "
    "file (~/.pgpass), in the PGPASSWORD variable or in a service file (pg_service.conf)";

TEST_F(SampleTest, AliasErrorsNameTheAliasOrTheLine) {
  try {
    TDbDatabase::Open("NOSUCH");
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Alias 'NOSUCH' not found");
  }
  const struct {
    const char* Text;
    const char* Fault;
  } cases[] = {{"A = sqlite:a.db\nno equals sign\n",
                ":2: expected NAME = sqlite:PATH or NAME = postgresql:CONNINFO"},
               {"A = a.db\n", ":1: expected NAME = sqlite:PATH or NAME = postgresql:CONNINFO"},
               {"A = sqlite:\n", ":1: expected NAME = sqlite:PATH or NAME = postgresql:CONNINFO"},
               {"A = paradox:a.db\n", ":1: alias 'A': unknown engine 'paradox'"},
               {"A = sqlite:a.db\na = sqlite:b.db\n", ":2: alias 'a' is defined twice"},
               {"A = postgresql:host=/run/db password=secret\n", PasswordFault},
               {"A = postgresql:postgresql://clerk:secret@db.example/kv\n", PasswordFault},
               {"A = postgresql:host='/run/db\n",
                ":1: alias 'A': unterminated quoted string in connection info string"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    WriteAliases(c.Text);
    try {
      FindAlias("A");
      FAIL();
    } catch (const EDatabaseError& E) {
      EXPECT_EQ(E.Message(), AliasFileName() + c.Fault);
    }
  }
}

// The client library is loaded by the first server alias: one that cannot be
// found, or that lacks the functions, is refused by name with the loader's
// reason, which an open of such an alias then fails with.
TEST_F(SampleTest, TheClientLibraryIsRefusedWithTheLoadersReason) {
  const struct {
    const char* File;
    const char* Fault; // its start, and then a part of the rest
    const char* Reason;
  } cases[] = {{"libkv-none.so.5",
                "the PostgreSQL client library libkv-none.so.5 cannot be loaded: ",
                "cannot open shared object file"},
               {"libc.so.6", "the PostgreSQL client library libc.so.6 cannot be loaded: ",
                "it lacks PQclear, PQcmdStatus"},
               {PgClientLibrary, "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    TPgClient client;
    const std::string fault = LoadPgClient(c.File, client);
    EXPECT_EQ(fault.substr(0, std::strlen(c.Fault)), c.Fault);
    EXPECT_NE(fault.find(c.Reason), std::string::npos) << fault;
    EXPECT_EQ(client.PQconnectdbParams != nullptr, fault.empty());
  }
}

// A server's alias keeps its connection string as written; a DBDEMOS there
// gets its sample table on first open, as the built-in one does.
TEST_F(SampleTest, ServerAliasesKeepTheirConnectionString) {
  WriteAliases("SALES = postgresql:host=/run/db port=5433 dbname=kv user=clerk\n"
               "DBDEMOS = postgresql:postgresql:///demo?host=/run/db\n");
  const std::vector<TDbAlias> aliases = GetAliases();
  ASSERT_EQ(aliases.size(), 2u);
  EXPECT_EQ(aliases[0].Engine, "postgresql");
  EXPECT_EQ(aliases[0].Path, "host=/run/db port=5433 dbname=kv user=clerk");
  EXPECT_FALSE(aliases[0].Sample);
  EXPECT_EQ(aliases[1].Path, "postgresql:///demo?host=/run/db");
  EXPECT_TRUE(aliases[1].Sample);
}

// An alias file that is there is read or refused by name, never taken for an
// empty one; a byte-order mark first is not part of the first name.
TEST_F(SampleTest, AliasFileThatCannotBeReadIsAnError) {
  // A directory at the alias file's own path: something is there, but it cannot be read as a file.
  std::filesystem::create_directories(AliasFileName());
  try {
    GetAliases();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Cannot open file " + AliasFileName() + ": it is a directory");
  }
  // The directory has to go before WriteAliases can create a file at the same path.
  std::filesystem::remove(AliasFileName());
  // The escape for the last byte ends at the S, which is no hex digit. A name beginning with A to
  // F would be taken into the escape.
  WriteAliases("\xEF\xBB\xBFSALES = sqlite:sales.sqlite\n");
  EXPECT_EQ(GetAliases().front().Name, "SALES");
}

// Without an XDG folder, a relative HOME is named as such, not taken for none.
TEST_F(SampleTest, ARelativeHomeIsNamed) {
  // Copied into a string because the pointer from getenv may not outlive the setenv below.
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "relative/home", 1);
  try {
    AliasFileName();
    // ADD_FAILURE lets the test go on, where FAIL would return at once and leave the relative HOME
    // set for later tests.
    ADD_FAILURE() << "a relative home was taken";
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Cannot find the user's folders: XDG_CONFIG_HOME is not set and HOME is "
                           "a relative path ('relative/home')");
  }
  // An empty copy stands for a HOME that was not set, so the variable is removed instead of being
  // set to nothing.
  if (home.empty())
    unsetenv("HOME");
  else
    setenv("HOME", home.c_str(), 1);
}

TEST_F(SampleTest, MissingTableNamesTableAndDatabase) {
  auto database = TDbDatabase::Open("DBDEMOS");
  try {
    // The constructor itself looks the table up, so the error comes before any move or read. Its
    // message gives the table name as the caller wrote it, extension included.
    TDbCursor cursor(database, "CUSTOMER.DB");
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Table 'CUSTOMER.DB' does not exist in database 'DBDEMOS'");
  }
}

// Parsing a declared type needs no database, so this is a plain TEST without the fixture.
TEST(DeclaredTypes, ReadAsColumnTypes) {
  // The number in Type depends on the kind: a length for String, with 0 where none is declared,
  // and the decimals for BCD, so NUMERIC(10,2) gives 2 and the 10 is dropped.
  const struct {
    const char* Declared;
    TDbColumnType Type;
  } cases[] = {{"INTEGER", {TDbType::Integer}},
               {"int", {TDbType::Integer}},
               {"BIGINT", {TDbType::Integer}},
               {"SMALLINT", {TDbType::SmallInt}},
               {"WORD", {TDbType::Word}},
               {"Boolean", {TDbType::Boolean}},
               {"VARCHAR(15)", {TDbType::String, 15}},
               {"char ( 4 )", {TDbType::String, 4}},
               {"NVARCHAR(30)", {TDbType::String, 30}},
               {"TEXT", {TDbType::String, 0}},
               {"", {TDbType::String, 0}},
               {"FLOAT", {TDbType::Float}},
               {"double  precision", {TDbType::Float}},
               {"REAL", {TDbType::Float}},
               {"CURRENCY", {TDbType::Currency}},
               {"money", {TDbType::Currency}},
               {"BCD", {TDbType::BCD, 0}},
               {"NUMERIC(10,2)", {TDbType::BCD, 2}},
               {"DECIMAL(8, 3)", {TDbType::BCD, 3}},
               {"DATE", {TDbType::Date}},
               {"TIME", {TDbType::Time}},
               {"DATETIME", {TDbType::DateTime}},
               {"TIMESTAMP", {TDbType::DateTime}},
               {"UNSIGNED BIG INT", {TDbType::Integer}},
               {"CHARACTER VARYING(12)", {TDbType::String, 12}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Declared);
    EXPECT_EQ(ParseDeclaredType(c.Declared), c.Type);
    // The name written for a type must read back as the same type, though it need not be the
    // spelling it came from: several spellings give Integer, for one.
    EXPECT_EQ(ParseDeclaredType(DeclaredTypeName(c.Type)), c.Type);
  }
  // An empty declaration reads as text, but a type without a column kind is refused instead of
  // being taken for text too.
  EXPECT_THROW(ParseDeclaredType("BLOB"), EDBEngineError);
}

} // namespace
