// TFieldDataLink: which callbacks each operation of the dataset, the data
// source and the link itself makes, and in which order.
#include "DataFixture.h"
#include "FieldDataLink.h"

#include <cctype>
#include <functional>

namespace {

// Records the link's calls as "Call:arg"; DataChange shows the field's text
// ("-" without a field), EditingChange the Editing flag.
struct TRecorder : TComponent {
  // The link gets its callbacks here but no data source or field name. Those come later, so each
  // test decides when the link starts to hear of a dataset.
  explicit TRecorder(TComponent* AOwner) : TComponent(AOwner) {
    Link.SetControl(this);
    Link.SetOnDataChange({this, &TRecorder::DataChange});
    Link.SetOnEditingChange({this, &TRecorder::EditingChange});
    Link.SetOnUpdateData({this, &TRecorder::UpdateData});
    Link.SetOnActiveChange({this, &TRecorder::ActiveChange});
  }
  void DataChange(TObject*) {
    // The field's text is read at the moment of the call, so the entry shows what a control would
    // see then. A bound field with an empty text gives "DataChange:", while an unbound link gives
    // "DataChange:-".
    Calls.push_back("DataChange:" +
                    (Link.GetField() ? Link.GetField()->GetText() : std::string("-")));
  }
  void EditingChange(TObject*) {
    Calls.push_back(std::string("EditingChange:") + (Link.GetEditing() ? "1" : "0"));
  }
  void UpdateData(TObject*) {
    Calls.push_back("UpdateData");
    // The field is used without a null test, so this handler relies on the link being bound when
    // it is asked for its data. The fixed text lets a later "DataChange:Typed" prove that the
    // write reached the record.
    Link.GetField()->SetText("Typed"); // the link does not hear back its own write
  }
  void ActiveChange(TObject*) { Calls.push_back("ActiveChange"); }

  TFieldDataLink Link;
  std::vector<std::string> Calls;
};

// Gives each test a closed table, a data source on it and a recorder whose link is bound to Name,
// so a test sees the binding happen when it opens the table itself.
class DataLink : public DataSetTest {
protected:
  void SetUp() override {
    DataSetTest::SetUp();
    FTable = NewTable();
    FSource = new TDataSource(FOwner.get());
    FSource->SetDataSet(FTable);
    FRecorder = new TRecorder(FOwner.get());
    // With the table still closed, neither this call nor the field name leaves an entry in Calls:
    // the first test finds only the two made by Open.
    FRecorder->Link.SetDataSource(FSource);
    FRecorder->Link.SetFieldName("Name");
  }
  TTable* FTable = nullptr;
  TDataSource* FSource = nullptr;
  TRecorder* FRecorder = nullptr;
};

using TCalls = std::vector<std::string>;

// One row of the call table. Setup brings the open table into the wanted state, and Expected holds
// only what Action causes, in exact order.
struct TScenario {
  const char* Name;
  std::function<void(TTable&, TDataSource&, TFieldDataLink&)> Setup; // the table is open before it
  std::function<void(TTable&, TDataSource&, TFieldDataLink&)> Action;
  TCalls Expected;
};

// Cases are listed by name, not as bytes.
void PrintTo(const TScenario& C, std::ostream* Os) {
  *Os << C.Name;
}

TEST_F(DataLink, OpeningBindsTheField) {
  EXPECT_EQ(FRecorder->Link.GetField(), nullptr); // the table is closed
  EXPECT_FALSE(FRecorder->Link.GetActive());
  FTable->Open();
  // The field is bound and its text shown before ActiveChange runs, so a handler of ActiveChange
  // already finds the link with its field.
  EXPECT_EQ(FRecorder->Calls, (TCalls{"DataChange:P10", "ActiveChange"}));
  EXPECT_EQ(FRecorder->Link.GetField(), FTable->FieldByName("Name"));
  EXPECT_TRUE(FRecorder->Link.GetActive());
  EXPECT_EQ(FRecorder->Link.GetDataSet(), FTable);
  EXPECT_TRUE(FRecorder->Link.GetCanModify());
  EXPECT_FALSE(FRecorder->Link.GetEditing());
}

class DataLinkCalls : public DataLink, public ::testing::WithParamInterface<TScenario> {};

// Runs one row: open, Setup, clear the record, Action, compare. The whole list is compared, so an
// extra, missing or reordered call fails the row.
TEST_P(DataLinkCalls, InOrder) {
  const TScenario& s = GetParam();
  FTable->Open();
  s.Setup(*FTable, *FSource, FRecorder->Link);
  // Opening and Setup make calls of their own, such as "EditingChange:1" from an edit; without the
  // clear they would stand before those of Action.
  FRecorder->Calls.clear();
  s.Action(*FTable, *FSource, FRecorder->Link);
  EXPECT_EQ(FRecorder->Calls, s.Expected);
}

const auto none = [](TTable&, TDataSource&, TFieldDataLink&) {};
const auto edit = [](TTable& T, TDataSource&, TFieldDataLink&) { T.Edit(); };
// Modified marks the link as holding text not yet written. That mark, not the edit state alone,
// makes a post or an UpdateRecord call UpdateData, as the modified and unmodified rows show side
// by side.
const auto editModified = [](TTable& T, TDataSource&, TFieldDataLink& L) {
  T.Edit();
  L.Modified();
};
// The expected texts follow the records of PEOPLE: P10 with age 21 comes first, P20 next and P50
// last. An empty list is a claim too: the link must stay silent, as for Next on the last record.
const TScenario Scenarios[] = {
    {"close",
     none,
     [](TTable& T, TDataSource&, TFieldDataLink&) { T.Close(); },
     {"DataChange:-", "ActiveChange"}},
    {"scroll",
     none,
     [](TTable& T, TDataSource&, TFieldDataLink&) { T.Next(); },
     {"DataChange:P20"}},
    {"scroll past the end",
     [](TTable& T, TDataSource&, TFieldDataLink&) { T.Last(); },
     [](TTable& T, TDataSource&, TFieldDataLink&) { T.Next(); },
     {}},
    {"last", none, [](TTable& T, TDataSource&, TFieldDataLink&) { T.Last(); }, {"DataChange:P50"}},
    {"edit", none, edit, {"EditingChange:1", "DataChange:P10"}},
    {"edit through the link",
     none,
     [](TTable& T, TDataSource&, TFieldDataLink& L) { EXPECT_TRUE(L.Edit()); },
     {"EditingChange:1", "DataChange:P10"}},
    {"insert",
     none,
     [](TTable& T, TDataSource&, TFieldDataLink&) { T.Insert(); },
     {"EditingChange:1", "DataChange:"}},
    {"set the field's text",
     edit,
     [](TTable& T, TDataSource&, TFieldDataLink&) { T.FieldByName("Name")->SetText("Coded"); },
     {"DataChange:Coded"}},
    {"set another field",
     edit,
     [](TTable& T, TDataSource&, TFieldDataLink&) { T.FieldByName("Age")->SetAsInteger(7); },
     {}},
    {"post, modified",
     editModified,
     [](TTable& T, TDataSource&, TFieldDataLink&) { T.Post(); },
     {"UpdateData", "EditingChange:0", "DataChange:Typed"}},
    {"post, unmodified",
     edit,
     [](TTable& T, TDataSource&, TFieldDataLink&) { T.Post(); },
     {"EditingChange:0", "DataChange:P10"}},
    {"a data change clears the mark",
     editModified,
     [](TTable& T, TDataSource&, TFieldDataLink&) {
       // Writing the field by code while the link is marked replaces the pending text. The post
       // then skips UpdateData and stores "Coded"; with the mark still set, the recorder would
       // have written "Typed" over it.
       T.FieldByName("Name")->SetText("Coded");
       T.Post();
     },
     {"DataChange:Coded", "EditingChange:0", "DataChange:Coded"}},
    {"cancel",
     editModified,
     [](TTable& T, TDataSource&, TFieldDataLink&) { T.Cancel(); },
     {"EditingChange:0", "DataChange:P10"}},
    {"move while modified posts",
     editModified,
     [](TTable& T, TDataSource&, TFieldDataLink&) { T.Next(); },
     {"UpdateData", "EditingChange:0", "DataChange:Typed", "DataChange:P20"}},
    {"update record, modified",
     editModified,
     [](TTable&, TDataSource&, TFieldDataLink& L) { L.UpdateRecord(); },
     {"UpdateData"}},
    {"update record, unmodified",
     edit,
     [](TTable&, TDataSource&, TFieldDataLink& L) { L.UpdateRecord(); },
     {}},
    {"reset",
     editModified,
     [](TTable&, TDataSource&, TFieldDataLink& L) { L.Reset(); },
     {"DataChange:P10"}},
    {"delete",
     none,
     [](TTable& T, TDataSource&, TFieldDataLink&) { T.Delete(); },
     {"DataChange:P20"}},
    // A change of field goes through none.
    {"change FieldName",
     none,
     [](TTable&, TDataSource&, TFieldDataLink& L) { L.SetFieldName("Age"); },
     {"DataChange:-", "DataChange:21"}},
    {"change FieldName to a read-only field while editing",
     [](TTable& T, TDataSource&, TFieldDataLink&) {
       // The link is on Name when editing starts, so it is editing although Age is read-only.
       // Moving it to Age must end that first: "EditingChange:0", then no field, then the age 21.
       T.FieldByName("Age")->SetReadOnly(true);
       T.Edit();
     },
     [](TTable&, TDataSource&, TFieldDataLink& L) { L.SetFieldName("Age"); },
     {"EditingChange:0", "DataChange:-", "DataChange:21"}},
    {"empty FieldName",
     none,
     [](TTable&, TDataSource&, TFieldDataLink& L) { L.SetFieldName(""); },
     {"DataChange:-"}},
    {"read-only link: edit",
     [](TTable&, TDataSource&, TFieldDataLink& L) { L.SetReadOnly(true); },
     edit,
     {"DataChange:P10"}},
    {"read-only link: link edit",
     [](TTable&, TDataSource&, TFieldDataLink& L) { L.SetReadOnly(true); },
     [](TTable& T, TDataSource&, TFieldDataLink& L) {
       // A refused Edit returns false and leaves the dataset alone. The state is checked too,
       // because a silent link would not by itself show that the table stayed in browse state.
       EXPECT_FALSE(L.Edit());
       EXPECT_EQ(T.GetState(), dsBrowse);
     },
     {}},
    {"read-only link turned on while editing",
     edit,
     [](TTable&, TDataSource&, TFieldDataLink& L) { L.SetReadOnly(true); },
     {"EditingChange:0"}},
    {"AutoEdit off: link edit",
     [](TTable&, TDataSource& S, TFieldDataLink&) { S.SetAutoEdit(false); },
     [](TTable& T, TDataSource&, TFieldDataLink& L) {
       // AutoEdit governs only editing begun through the link; the table's own Edit is a separate
       // way in.
       EXPECT_FALSE(L.Edit());
       EXPECT_EQ(T.GetState(), dsBrowse);
     },
     {}},
    {"read-only field: link edit",
     [](TTable& T, TDataSource&, TFieldDataLink&) { T.FieldByName("Name")->SetReadOnly(true); },
     [](TTable& T, TDataSource&, TFieldDataLink& L) {
       // Here the link itself is writable and the refusal comes from its field, which GetCanModify
       // reports as well.
       EXPECT_FALSE(L.GetCanModify());
       EXPECT_FALSE(L.Edit());
       EXPECT_EQ(T.GetState(), dsBrowse);
     },
     {}},
    {"data source disabled",
     none,
     [](TTable&, TDataSource& S, TFieldDataLink&) { S.SetEnabled(false); },
     {"DataChange:-", "ActiveChange"}},
    {"data source loses its dataset",
     edit,
     [](TTable&, TDataSource& S, TFieldDataLink&) { S.SetDataSet(nullptr); },
     {"EditingChange:0", "DataChange:-", "ActiveChange"}},
    {"link leaves its data source",
     none,
     [](TTable&, TDataSource&, TFieldDataLink& L) { L.SetDataSource(nullptr); },
     {"DataChange:-", "ActiveChange"}},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, DataLinkCalls, ::testing::ValuesIn(Scenarios),
                         [](const ::testing::TestParamInfo<TScenario>& Info) {
                           // A test name may hold only letters, digits and underscores, so "post,
                           // modified" becomes "post__modified". Two scenario names must not
                           // become equal this way, since names within a suite have to be unique.
                           std::string name;
                           for (const char* c = Info.param.Name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST_F(DataLink, MissingFieldName) {
  FTable->Open();
  FRecorder->Calls.clear();
  try {
    FRecorder->Link.SetFieldName("Nope");
    // Reached only when the unknown name is accepted without an exception.
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Field 'Nope' not found");
  }
  EXPECT_EQ(FRecorder->Calls, (TCalls{"DataChange:-"})); // none first, then the failed look-up
  EXPECT_EQ(FRecorder->Link.GetField(), nullptr);
}

// A persistent field freed while its table is open: the table closes first,
// so the link lets go of the field before it is gone.
TEST_F(DataLink, AFreedFieldClosesItsDataSetFirst) {
  // The field is attached before Open, so the table binds this object instead of making a default
  // field for the column. The assertion after opening confirms it, as the rest depends on deleting
  // the very field the link holds.
  auto* name = new TStringField(FOwner.get());
  name->SetFieldName("Name");
  name->SetDataSet(FTable);
  FTable->Open();
  ASSERT_EQ(FRecorder->Link.GetField(), name);
  FRecorder->Calls.clear();
  delete name;
  EXPECT_FALSE(FTable->GetActive());
  EXPECT_EQ(FRecorder->Link.GetField(), nullptr);
  EXPECT_EQ(FRecorder->Calls, (TCalls{"DataChange:-", "ActiveChange"}));
  FTable->Open(); // on the default fields now
  EXPECT_EQ(FRecorder->Link.GetField(), FTable->FieldByName("Name"));
  EXPECT_EQ(FRecorder->Link.GetField()->GetText(), "P10");

  // Freed with their owner (a form going away), table and field go together,
  // with no events for the owner's handlers.
  struct TCloses : TObject {
    // Counts BeforeClose events. The counter lives on the stack and outlives the owner deleted
    // below, so a stray event would be counted and not reach a dead object.
    int Count = 0;
    void Closing(TDataSet*) { ++Count; }
  } closes;
  auto* owner = new TComponent(nullptr);
  auto* table = new TTable(owner);
  table->SetDatabaseName("TESTDB");
  table->SetTableName("PEOPLE");
  auto* age = new TSmallintField(owner); // freed before the table
  age->SetFieldName("Age");
  age->SetDataSet(table);
  table->SetBeforeClose(TDataSetNotifyEvent(&closes, &TCloses::Closing));
  table->Open();
  delete owner;
  EXPECT_EQ(closes.Count, 0);
}

TEST_F(DataLink, DataSourceEventsAndState) {
  struct TWatcher : TComponent {
    using TComponent::TComponent;
    std::vector<std::string> Calls;
    void StateChange(TObject* Sender) {
      // The state is recorded as its number: 1 is dsBrowse and 2 is dsEdit in the list expected
      // below.
      Calls.push_back("State:" + std::to_string(static_cast<TDataSource*>(Sender)->GetState()));
    }
    void DataChange(TObject*, TField* Field) {
      // A null field means that the record as a whole changed; a write to one field passes that
      // field.
      Calls.push_back("Data:" + (Field ? Field->GetFieldName() : "-"));
    }
    void UpdateData(TObject*) { Calls.push_back("Update"); }
  };
  auto* w = new TWatcher(FOwner.get());
  FSource->SetOnStateChange({w, &TWatcher::StateChange});
  FSource->SetOnDataChange({w, &TWatcher::DataChange});
  FSource->SetOnUpdateData({w, &TWatcher::UpdateData});
  EXPECT_EQ(FSource->GetState(), dsInactive);
  FTable->Open();
  FSource->Edit();
  FTable->FieldByName("Age")->SetAsInteger(3);
  FTable->Post();
  // Open gives "State:1"; Edit gives "State:2" and "Data:-"; the write gives "Data:Age"; Post
  // gives "Update", "State:1" and "Data:-". "Update" comes although no link was marked modified,
  // unlike a link's own UpdateData.
  EXPECT_EQ(w->Calls,
            (TCalls{"State:1", "State:2", "Data:-", "Data:Age", "Update", "State:1", "Data:-"}));

  // A freed dataset leaves its data source inactive.
  delete FTable;
  FTable = nullptr;
  EXPECT_EQ(FSource->GetDataSet(), nullptr);
  EXPECT_EQ(FSource->GetState(), dsInactive);
  EXPECT_EQ(FRecorder->Link.GetField(), nullptr);
}

TEST_F(DataLink, RequiredFieldAsksItsControlForTheFocusFirst) {
  struct TFocusLink : TFieldDataLink {
    int Asked = 0;
    void FocusControl(TField* Field) override {
      if (Field == GetField()) ++Asked;
    }
  };
  TFocusLink link;
  link.SetDataSource(FSource);
  link.SetFieldName("Name");
  FTable->Open();
  FTable->Insert();
  // Id is filled so that the post fails over the empty Name. The recorder's link is on Name too,
  // but it is unmarked, so its UpdateData does not supply a text.
  FTable->FieldByName("Id")->SetAsInteger(1);
  EXPECT_THROW(FTable->Post(), EDatabaseError);
  EXPECT_EQ(link.Asked, 1);
}

// A link that raises as the new record becomes editable (a default the field
// cannot take) ends the insert: every link hears the dataset browse its
// record again, those after the one that raised included.
TEST_F(DataLink, AnInsertThatALinkRefusesLeavesEveryLinkBrowsing) {
  struct TRefuser : TRecorder {
    using TRecorder::TRecorder;
    void Refuse(TObject*) {
      // The state test limits the bad write to the insert; a call made once the dataset browses
      // again must not raise a second time.
      if (Link.GetDataSet()->GetState() == dsInsert) Link.GetField()->SetText("not an age");
    }
  };
  auto* first = new TRefuser(FOwner.get());
  // This replaces the recorder's own EditingChange handler. It is set while the table is closed,
  // so the first edit state the link hears of is the insert below.
  first->Link.SetOnEditingChange({first, &TRefuser::Refuse});
  first->Link.SetDataSource(FSource);
  first->Link.SetFieldName("Age");
  auto* after = new TRecorder(FOwner.get());
  after->Link.SetDataSource(FSource);
  after->Link.SetFieldName("Name");
  FTable->Open();
  // Moving to the second record makes the return checkable: Id 20 and "P20" show that the insert
  // came back to its starting record and not to the first one.
  FTable->Next();
  after->Calls.clear();
  EXPECT_THROW(FTable->Insert(), EConvertError);
  EXPECT_EQ(FTable->GetState(), dsBrowse);
  EXPECT_EQ(Id(*FTable), 20);
  EXPECT_FALSE(first->Link.GetEditing());
  EXPECT_FALSE(after->Link.GetEditing());
  // Stops the test on an empty list, for which back() is undefined. Only the last call is
  // compared, so the calls during the failed insert are left open.
  ASSERT_FALSE(after->Calls.empty());
  EXPECT_EQ(after->Calls.back(), "DataChange:P20");
}

} // namespace
