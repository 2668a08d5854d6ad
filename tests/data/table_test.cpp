// TTable: opening, moving, editing and posting through the engine, and the engine's refusals.
#include "DataFixture.h"

#include <filesystem>

namespace {

using Table = DataSetTest;

TEST_F(Table, OpensWithDefaultFieldsOnTheFirstRecord) {
  TTable* t = OpenTable();
  EXPECT_EQ(t->GetState(), dsBrowse);
  ASSERT_EQ(t->GetFieldCount(), 4);
  EXPECT_EQ(t->GetField(0)->ClassName(), "TIntegerField");
  // The table owns the fields it makes for itself, so it can delete them when it closes.
  EXPECT_EQ(t->GetField(0)->GetOwner(), t);
  EXPECT_EQ(t->GetField(1)->GetDataType(), ftString);
  EXPECT_EQ(t->GetField(1)->GetSize(), 10);
  EXPECT_TRUE(t->GetField(1)->GetRequired());
  EXPECT_FALSE(t->GetField(2)->GetRequired());
  EXPECT_EQ(t->GetField(2)->GetDataType(), ftSmallint);
  EXPECT_EQ(t->GetField(3)->GetDataType(), ftDate);
  // The keys are 10, 20 and so on up to Rows * 10, so a key also tells the position of its record.
  EXPECT_EQ(Id(*t), 10);
  EXPECT_TRUE(t->GetBOF());
  EXPECT_FALSE(t->GetEOF());
  EXPECT_EQ(t->GetRecordCount(), Rows);
  // Names are compared without regard to case. For a name that is not there FindField returns
  // null, while FieldByName throws and so never gives its caller a null to check.
  EXPECT_EQ(t->FieldByName("name"), t->GetField(1));
  EXPECT_EQ(t->FindField("Nope"), nullptr);
  try {
    t->FieldByName("Nope");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Field 'Nope' not found");
  }

  t->Close();
  EXPECT_EQ(t->GetState(), dsInactive);
  EXPECT_EQ(t->GetFieldCount(), 0); // the default fields go with the cursor
  EXPECT_TRUE(t->IsEmpty());
}

TEST_F(Table, MovesAndTheirEnds) {
  TTable* t = OpenTable();
  t->Next();
  EXPECT_EQ(Id(*t), 20);
  EXPECT_FALSE(t->GetBOF());
  t->Prior();
  t->Prior(); // past the start: stays, BOF
  EXPECT_EQ(Id(*t), 10);
  EXPECT_TRUE(t->GetBOF());
  t->Last();
  EXPECT_EQ(Id(*t), Rows * 10);
  EXPECT_TRUE(t->GetEOF());
  t->First();
  // MoveBy returns the distance really moved, with its sign. With five records, 3 leads from 10 to
  // 40, the next 10 get only 1 further to 50, and -10 goes 4 back to 10.
  EXPECT_EQ(t->MoveBy(3), 3);
  EXPECT_EQ(Id(*t), 40);
  EXPECT_EQ(t->MoveBy(10), 1); // stops on the last record
  EXPECT_TRUE(t->GetEOF());
  EXPECT_EQ(t->MoveBy(-10), -4);
  EXPECT_TRUE(t->GetBOF());

  int seen = 0;
  // Next sets EOF when there is no record left to move to, not when it reaches the last one.
  // Otherwise this common loop would leave out the last record and count 4 of 5.
  for (t->First(); !t->GetEOF(); t->Next())
    ++seen;
  EXPECT_EQ(seen, Rows);
}

// The fields read the record where the cursor stands: a move that the engine
// refuses (another program holds the file) leaves them on the record before
// it, with its values, and the next move goes on from there.
TEST_F(Table, ARefusedMoveLeavesTheFieldsOnTheirRecord) {
  TTable* t = OpenTable();
  t->Next(); // the last row that the open read
  const std::string name = t->GetField(1)->GetAsString();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Path("people.sqlite").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_THROW(t->Next(), EDBEngineError);
  EXPECT_EQ(Id(*t), 20);
  EXPECT_EQ(t->GetField(1)->GetAsString(), name);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  t->Next();
  EXPECT_EQ(Id(*t), 30);
}

TEST_F(Table, EmptyTable) {
  NewDatabase("empty.sqlite", "NOTHING", {{"Id", "", {TDbType::Integer}, true, true}});
  WriteAliases("EMPTY = sqlite:" + Path("empty.sqlite") + "\n");
  TTable* t = NewTable("NOTHING");
  t->SetDatabaseName("EMPTY");
  t->Open();
  EXPECT_TRUE(t->IsEmpty());
  EXPECT_TRUE(t->GetBOF());
  EXPECT_TRUE(t->GetEOF());
  // The fields exist without any record, and reading them gives null.
  EXPECT_TRUE(t->GetField(0)->IsNull());
  t->Next();
  EXPECT_TRUE(t->GetEOF());
  // Delete needs a record and throws, unlike Edit below, which turns into an insert.
  EXPECT_THROW(t->Delete(), EDatabaseError);
  t->Edit(); // nothing to edit: a new record
  EXPECT_EQ(t->GetState(), dsInsert);
  // The new record counts although it is not posted yet.
  EXPECT_FALSE(t->IsEmpty());
}

TEST_F(Table, EditPostCancelInsertDelete) {
  TTable* t = OpenTable();
  // One pointer serves the whole test: the field reads from the record the table stands on, so it
  // shows other values after each move, post or cancel.
  TField* name = t->FieldByName("Name");
  t->Next();
  t->Edit();
  EXPECT_EQ(t->GetState(), dsEdit);
  name->SetText("Renamed");
  EXPECT_TRUE(t->GetModified());
  t->Post();
  EXPECT_EQ(t->GetState(), dsBrowse);
  EXPECT_EQ(name->GetText(), "Renamed");
  t->First();
  t->Next();
  EXPECT_EQ(name->GetText(), "Renamed"); // written, not just kept

  t->Edit();
  name->SetText("Dropped");
  t->Cancel();
  EXPECT_EQ(t->GetState(), dsBrowse);
  EXPECT_EQ(name->GetText(), "Renamed");
  t->Cancel(); // in browse: nothing
  EXPECT_EQ(t->GetState(), dsBrowse);

  t->Insert();
  EXPECT_EQ(t->GetState(), dsInsert);
  // The new record starts with nulls, not with a copy of the record the table stood on.
  EXPECT_TRUE(name->IsNull());
  // Lies between the stored 20 and 30, so the moves below can show that the row took its place in
  // key order.
  t->FieldByName("Id")->SetAsInteger(25);
  name->SetText("Newcomer");
  t->Post();
  EXPECT_EQ(Id(*t), 25); // stands on the new record, in key order
  t->Next();
  EXPECT_EQ(Id(*t), 30);
  EXPECT_EQ(t->GetRecordCount(), Rows + 1);

  t->Prior();
  t->Delete();
  EXPECT_EQ(Id(*t), 30); // the record after the deleted one
  EXPECT_EQ(t->GetRecordCount(), Rows);

  t->Append();
  EXPECT_TRUE(t->GetEOF());
  t->Delete(); // deleting a new record cancels it
  EXPECT_EQ(t->GetState(), dsBrowse);
  EXPECT_EQ(t->GetRecordCount(), Rows);
}

// A move must first end the edit, and whether anything was entered decides how. Posting an
// untouched new record would fail for want of a Name, so that one is cancelled.
TEST_F(Table, MovingWhileEditingPostsOrCancels) {
  TTable* t = OpenTable();
  t->Edit();
  t->FieldByName("Name")->SetText("Moved");
  t->Next(); // modified: posted
  EXPECT_EQ(t->GetState(), dsBrowse);
  t->Prior();
  EXPECT_EQ(t->FieldByName("Name")->GetText(), "Moved");

  t->Insert();
  t->Last(); // nothing entered: cancelled
  EXPECT_EQ(t->GetState(), dsBrowse);
  EXPECT_EQ(t->GetRecordCount(), Rows);
}

TEST_F(Table, OutsideEditing) {
  TTable* t = OpenTable();
  // Compares the whole message. An action that does not throw is noted without leaving the test,
  // so the later calls still run.
  auto expectError = [](const std::function<void()>& Action, const char* Message) {
    try {
      Action();
      ADD_FAILURE() << "no error, expected " << Message;
    } catch (const EDatabaseError& e) {
      EXPECT_STREQ(e.what(), Message);
    }
  };
  expectError([&] { t->Post(); }, "Dataset not in edit or insert mode");
  expectError([&] { t->FieldByName("Name")->SetText("x"); }, "Dataset not in edit or insert mode");
  expectError([&] { t->UpdateRecord(); }, "Dataset not in edit or insert mode");
  t->Edit();
  // Only this field is read-only. The table is in edit at this point, so the refusal comes from
  // the field's own flag.
  t->FieldByName("Name")->SetReadOnly(true);
  expectError([&] { t->FieldByName("Name")->SetText("x"); }, "Cannot modify a read-only field");
  t->Cancel();

  t->Close();
  // Set while the table is closed, so it opens with the flag. Closing has also deleted the default
  // fields and with them the flag set on Name above: the new field cannot be modified because of
  // the table.
  t->SetReadOnly(true);
  t->Open();
  EXPECT_FALSE(t->GetCanModify());
  EXPECT_FALSE(t->FieldByName("Name")->GetCanModify());
  // Each refusal names the table; a post says it is read-only, not that no edit began.
  const char* readOnly = "Table 'PEOPLE' of database 'TESTDB' is read-only";
  expectError([&] { t->Edit(); }, readOnly);
  expectError([&] { t->Insert(); }, readOnly);
  expectError([&] { t->Delete(); }, readOnly);
  expectError([&] { t->Post(); }, readOnly);
  EXPECT_EQ(t->GetState(), dsBrowse);
  EXPECT_THROW(t->SetTableName("OTHER"), EDatabaseError); // not while open
}

TEST_F(Table, RequiredFieldsAreCheckedBeforeTheEngine) {
  TTable* t = OpenTable();
  t->Insert();
  t->FieldByName("Id")->SetAsInteger(99);
  try {
    // Name is still null. The table looks for such fields before it writes, so the user reads the
    // field's name and not the engine's text about a constraint.
    t->Post();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Field 'Name' must have a value");
  }
  EXPECT_EQ(t->GetState(), dsInsert);
  EXPECT_EQ(Id(*t), 99); // the user's values stay
  // The missing value is all that has to be added: the insert is still going on, with 99 in Id.
  t->FieldByName("Name")->SetText("Given");
  t->Post();
  EXPECT_EQ(t->GetRecordCount(), Rows + 1);
}

TEST_F(Table, RefusedPostKeepsTheRecordInEdit) {
  TTable* t = OpenTable();
  t->Insert();
  t->FieldByName("Id")->SetAsInteger(20); // taken
  t->FieldByName("Name")->SetText("Twin");
  try {
    t->Post();
    FAIL();
  } catch (const EDBEngineError& e) {
    // The user reads the library's words; the engine's stay in the details.
    EXPECT_STREQ(e.what(), "Key violation. A record with this key already exists.");
    EXPECT_NE(e.Details().find("UNIQUE"), std::string::npos) << e.Details();
    EXPECT_NE(e.Details().find("PEOPLE"), std::string::npos) << e.Details();
  }
  // The table returns to browse only after a write that succeeded. The typed values are still
  // there, so changing the key is enough for a second try.
  EXPECT_EQ(t->GetState(), dsInsert);
  EXPECT_EQ(t->FieldByName("Name")->GetText(), "Twin");
  t->FieldByName("Id")->SetAsInteger(21);
  t->Post();
  EXPECT_EQ(Id(*t), 21);

  // The same for an edit that would move the record onto another's key.
  t->Edit();
  t->FieldByName("Id")->SetAsInteger(10);
  EXPECT_THROW(t->Post(), EDatabaseError);
  EXPECT_EQ(t->GetState(), dsEdit);
  // The refused key stays on show, although the stored record still has 21. Cancel brings that
  // back.
  EXPECT_EQ(Id(*t), 10);
  t->Cancel();
  EXPECT_EQ(Id(*t), 21);
}

TEST_F(Table, TwoTablesAreIndependentCursors) {
  TTable* a = OpenTable();
  TTable* b = OpenTable();
  // Puts the two tables on different records, so that a shared position or state would show below.
  b->Last();
  a->Edit();
  EXPECT_EQ(Id(*a), 10);
  EXPECT_EQ(Id(*b), Rows * 10);
  EXPECT_EQ(b->GetState(), dsBrowse);
  a->FieldByName("Name")->SetText("FromA");
  a->Post();
  b->First(); // sees the other's post at its next move
  EXPECT_EQ(b->FieldByName("Name")->GetText(), "FromA");
}

TEST_F(Table, RecordChangedByTheOtherTableIsRefused) {
  TTable* a = OpenTable();
  TTable* b = OpenTable();
  a->Edit();
  a->FieldByName("Name")->SetText("Mine");
  // Both tables edit record 10 at the same time, as beginning an edit locks nothing. The conflict
  // appears only at a post, which compares the record as the edit found it with the stored one:
  // the first to post wins.
  b->Edit();
  b->FieldByName("Name")->SetText("Theirs");
  b->Post();
  try {
    a->Post();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Record changed by another user");
  }
  // The refusal does not replace what the user typed with the other's values; that is left to
  // Cancel.
  EXPECT_EQ(a->GetState(), dsEdit);
  EXPECT_EQ(a->FieldByName("Name")->GetText(), "Mine");
  // Cancel reads the record again: the user sees the other's values, and an
  // edit made on them posts.
  a->Cancel();
  EXPECT_EQ(a->FieldByName("Name")->GetText(), "Theirs");
  // This edit starts from the values Cancel has just read, so the comparison at the post succeeds.
  a->Edit();
  a->FieldByName("Name")->SetText("Mine now");
  a->Post();
  // A table shows what it last read, so b needs a refresh to see the other's post.
  b->Refresh();
  EXPECT_EQ(b->FieldByName("Name")->GetText(), "Mine now");

  // Cancel reads again even when no post was refused.
  a->Edit();
  b->Edit();
  b->FieldByName("Name")->SetText("Theirs 2");
  b->Post();
  a->Cancel();
  EXPECT_EQ(a->FieldByName("Name")->GetText(), "Theirs 2");

  // A delete refused because the other changed the record shows the record
  // as it now is; deleting it then succeeds.
  b->Edit();
  b->FieldByName("Name")->SetText("Theirs 3");
  b->Post();
  EXPECT_THROW(a->Delete(), EDatabaseError);
  EXPECT_EQ(a->GetState(), dsBrowse);
  EXPECT_EQ(a->FieldByName("Name")->GetText(), "Theirs 3");
  // The refused delete has read the record again, so this one compares equal and goes through.
  a->Delete();
  // Record 10 is deleted, and the table stands on the one after it.
  EXPECT_EQ(Id(*a), 20);

  // Deleting a record that the other one deleted first is refused too; the
  // user's edits stay until Cancel shows where the cursor now stands.
  b->First();
  a->Edit();
  a->FieldByName("Name")->SetText("Edited");
  // First has brought b to record 20, since 10 is gone. That is the record a is editing.
  b->Delete();
  EXPECT_THROW(a->Delete(), EDatabaseError);
  EXPECT_EQ(a->GetState(), dsEdit);
  EXPECT_EQ(a->FieldByName("Name")->GetText(), "Edited");
  a->Cancel();
  // Record 20 no longer exists, so Cancel has nothing to return to and the table goes on to the
  // next key.
  EXPECT_EQ(Id(*a), 30);
}

TEST_F(Table, ValuesTheColumnCannotTakeAreRefused) {
  TTable* t = OpenTable();
  t->Edit();
  TField* age = t->FieldByName("Age");
  try {
    // The range is checked when the value is assigned, not at the post, so the error comes while
    // the user is still at the field.
    age->SetAsInteger(40000);
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(
        e.what(),
        "40000 is not a valid value for field 'Age'. The allowed range is -32768 to 32767");
  }
  // The stored age of the first record: a refused value leaves the old one in place.
  EXPECT_EQ(age->GetAsInteger(), 21);
  // Text longer than the column is refused, never cut.
  try {
    // 23 characters for a column of 10.
    t->FieldByName("Name")->SetText("A name that is too long");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Value too long for field 'Name' (10 characters)");
  }
  EXPECT_EQ(t->FieldByName("Name")->GetText(), "P10");
  EXPECT_EQ(t->GetState(), dsEdit);
}

TEST_F(Table, OpenFailuresLeaveTheTableClosed) {
  struct Case {
    const char* Database;
    const char* Table;
    const char* Message; // a part of the message
  };
  // The last two cases look only for the alias in the message. BROKEN leads to a text file and
  // GONE to a file that is never made.
  const Case cases[] = {
      {"NOSUCH", "PEOPLE", "Alias 'NOSUCH' not found"},
      {"TESTDB", "MISSING.DB", "Table 'MISSING.DB' does not exist in database 'TESTDB'"},
      {"", "PEOPLE", "Missing DatabaseName property"},
      {"TESTDB", "", "Missing TableName property"},
      {"BROKEN", "PEOPLE", "BROKEN"},
      {"GONE", "PEOPLE", "GONE"},
  };
  WriteFile(Path("broken.sqlite"), "this is not a database file, only text that says so at length");
  WriteAliases("TESTDB = sqlite:" + Path("people.sqlite") + "\nBROKEN = sqlite:" +
               Path("broken.sqlite") + "\nGONE = sqlite:" + Path("gone.sqlite") + "\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message);
    // A new table for each case, so nothing left by one failed open can affect the next.
    TTable* t = NewTable(c.Table);
    t->SetDatabaseName(c.Database);
    try {
      t->Open();
      ADD_FAILURE() << "opened";
    } catch (const EDatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
    }
    // Open either succeeds or leaves nothing behind: the table is inactive and has no default
    // fields, just as before the call.
    EXPECT_FALSE(t->GetActive());
    EXPECT_EQ(t->GetFieldCount(), 0);
  }
}

TEST_F(Table, ReadOnlyFile) {
  // Must come before the table is opened, because the permissions are looked at then.
  std::filesystem::permissions(Path("people.sqlite"), std::filesystem::perms::owner_read);
  TTable* t = OpenTable();
  // Nobody set this property. It becomes true because the file cannot be written.
  EXPECT_TRUE(t->GetReadOnly());
  EXPECT_FALSE(t->GetCanModify());
  EXPECT_THROW(t->Edit(), EDatabaseError);
  EXPECT_EQ(Id(*t), 10); // reading still works
}

TEST_F(Table, PersistentFieldsBindByName) {
  TTable* t = NewTable();
  auto* name = new TStringField(FOwner.get());
  name->SetFieldName("Name");
  // Giving the field a dataset before Open makes it persistent. With one such field the table
  // makes no default fields, so the other three columns get none.
  name->SetDataSet(t);
  t->Open();
  ASSERT_EQ(t->GetFieldCount(), 1); // only the persistent one
  EXPECT_EQ(name->GetText(), "P10");
  // 20 is the size a new string field starts with. Opening does not replace it with the 10 of the
  // column.
  EXPECT_EQ(name->GetSize(), 20); // its own, as declared
  t->Close();
  // Unlike a default field it belongs to FOwner and not to the table, so it outlives Close and is
  // bound again by the next Open.
  EXPECT_EQ(t->GetFieldCount(), 1);

  auto* age = new TStringField(FOwner.get()); // Age is a small integer
  age->SetFieldName("Age");
  age->SetDataSet(t);
  // The name matches a column but the type does not. One such field fails the whole open, the good
  // one included.
  EXPECT_THROW(t->Open(), EDatabaseError);
  EXPECT_FALSE(t->GetActive());
  // Deleting the field also takes it off the table, so the next Open finds only Name and succeeds.
  delete age;
  t->Open();
  EXPECT_EQ(name->GetText(), "P10");
}

TEST_F(Table, EventsOfTheOperations) {
  struct TRecorder : TComponent {
    using TComponent::TComponent;
    std::vector<std::string> Calls;
    // Notes the state at the moment of the event, so the log shows on which side of a change of
    // state each event comes.
    void Note(TDataSet* DataSet) { Calls.push_back(std::to_string(DataSet->GetState())); }
    // Runs inside Insert, when the table is already in insert state and so lets a field be set.
    void NewRecord(TDataSet* DataSet) { DataSet->FieldByName("Name")->SetText("Fresh"); }
  };
  auto* r = new TRecorder(FOwner.get());
  TTable* t = NewTable();
  t->SetAfterOpen({r, &TRecorder::Note});
  t->SetBeforePost({r, &TRecorder::Note});
  t->SetAfterPost({r, &TRecorder::Note});
  t->SetOnNewRecord({r, &TRecorder::NewRecord});
  t->Open();
  t->Insert();
  EXPECT_EQ(t->FieldByName("Name")->GetText(), "Fresh");
  EXPECT_FALSE(t->GetModified()); // defaults of a new record are no change
  t->FieldByName("Id")->SetAsInteger(5);
  t->Post();
  // 1 is dsBrowse and 3 dsInsert: the table is in browse after opening, still inserting before the
  // post, and back in browse after it.
  EXPECT_EQ(r->Calls, (std::vector<std::string>{"1", "3", "1"}));
}

TEST_F(Table, StateForTheDump) {
  // Turns the calls into one flat list, with marks for where an object or list begins and ends, so
  // a single comparison checks contents, order and nesting.
  struct TCollect : TStateWriter {
    std::vector<std::string> Items;
    void Str(std::string_view K, std::string_view V) override {
      Items.push_back(std::string(K) + "=" + std::string(V));
    }
    void Int(std::string_view K, long long V) override {
      Items.push_back(std::string(K) + "=" + std::to_string(V));
    }
    void Float(std::string_view K, double) override { Items.push_back(std::string(K)); }
    void Bool(std::string_view K, bool) override { Items.push_back(std::string(K)); }
    void Null(std::string_view K) override { Items.push_back(std::string(K) + "=null"); }
    void BeginObject(std::string_view K) override { Items.push_back(std::string(K) + "{"); }
    void EndObject() override { Items.push_back("}"); }
    void BeginList(std::string_view K) override { Items.push_back(std::string(K) + "["); }
    void EndList() override { Items.push_back("]"); }
  };
  TTable* t = OpenTable();
  t->SetName("Table1");
  // A new record has only nulls, so the expected text does not depend on the rows of the table.
  t->Insert();
  TCollect w;
  t->WriteState(w);
  EXPECT_EQ(t->StateSection(), "datasets");
  EXPECT_EQ(w.Items, (std::vector<std::string>{"name=Table1", "class=TTable", "state=3",
                                               "stateName=dsInsert", "fields{", "Id=null",
                                               "Name=null", "Age=null", "Born=null", "}"}));
}

TEST_F(Table, OpensWhenItsFormFileHasLoaded) {
  // Active stands before the two names the table needs to open, so it cannot take effect when it
  // is read. The table must wait until its properties are loaded. The name PEOPLE.DB opens the
  // table PEOPLE.
  const std::string text = "object Root: TComponent\n"
                           "  object Table1: TTable\n"
                           "    Active = True\n"
                           "    DatabaseName = 'TESTDB'\n"
                           "    TableName = 'PEOPLE.DB'\n"
                           "    Left = 8\n"
                           "    Top = 16\n"
                           "  end\n"
                           "  object DataSource1: TDataSource\n"
                           "    DataSet = Table1\n"
                           "  end\n"
                           "end\n";
  std::unique_ptr<TComponent> root(ReadComponentFromText(text, "root.dfm", nullptr, nullptr));
  auto* table = dynamic_cast<TTable*>(root->FindComponent("Table1"));
  auto* source = dynamic_cast<TDataSource*>(root->FindComponent("DataSource1"));
  // An assertion, because both pointers are used below and a failed cast would give null.
  ASSERT_TRUE(table && source);
  EXPECT_TRUE(table->GetActive());
  EXPECT_EQ(source->GetDataSet(), table);
  EXPECT_EQ(source->GetState(), dsBrowse);
  EXPECT_EQ(Id(*table), 10);
  // Written back as stored: Active, the names, the designer position.
  EXPECT_EQ(WriteComponentToText(table), "object Table1: TTable\n"
                                         "  Active = True\n"
                                         "  DatabaseName = 'TESTDB'\n"
                                         "  TableName = 'PEOPLE.DB'\n"
                                         "  Left = 8\n"
                                         "  Top = 16\n"
                                         "end\n");

  // Persistent fields nest under their table; the table opens with them only.
  const std::string withFields = "object Root: TComponent\n"
                                 "  object Table1: TTable\n"
                                 "    Active = True\n"
                                 "    DatabaseName = 'TESTDB'\n"
                                 "    TableName = 'PEOPLE'\n"
                                 "    object Table1Name: TStringField\n"
                                 "      DisplayLabel = 'Full name'\n"
                                 "      FieldName = 'Name'\n"
                                 "      Size = 10\n"
                                 "    end\n"
                                 "  end\n"
                                 "end\n";
  // The new tree is read before the old one is deleted. After this line the earlier pointers are
  // dead, so table is looked up again and source is no longer used.
  root.reset(ReadComponentFromText(withFields, "fields.dfm", nullptr, nullptr));
  table = dynamic_cast<TTable*>(root->FindComponent("Table1"));
  ASSERT_TRUE(table && table->GetActive());
  ASSERT_EQ(table->GetFieldCount(), 1);
  // The same object, not a copy: the field read from the text is the one the table shows its
  // record through.
  EXPECT_EQ(table->GetField(0), root->FindComponent("Table1Name"));
  EXPECT_EQ(table->GetField(0)->GetDisplayLabel(), "Full name");
  EXPECT_EQ(table->GetField(0)->GetText(), "P10");

  // A table that cannot open fails the read, and nothing is left.
  const std::string broken = "object Root: TComponent\n  object Table1: TTable\n    Active = True\n"
                             "    DatabaseName = 'NOSUCH'\n    TableName = 'PEOPLE'\n  end\nend\n";
  // The error leaves the read itself, so the caller gets no component that it would have to
  // delete.
  EXPECT_THROW(ReadComponentFromText(broken, "broken.dfm", nullptr, nullptr), EDatabaseError);
}

} // namespace
