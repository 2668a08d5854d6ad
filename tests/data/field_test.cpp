// Fields: text in, the value held, the display and edit forms, and the conversion errors.
#include "DataFixture.h"

namespace {

// Puts text and typed values into fields and checks what they hold, show and refuse. SetUp makes a
// table with a column for each type under test and a single row, opens it and starts an edit, so a
// test can assign to a field at once. Most checks look at that unposted edit, and TypedAccess also
// posts it and reads it back. Apart from the key the row starts null, which lets a test tell a
// refused value from one that was taken.
class Fields : public DataSetTest {
protected:
  void SetUp() override {
    DataSetTest::SetUp();
    // The table below is given this alias as its database name and finds the file through it.
    WriteAliases("TYPES = sqlite:" + Path("types.sqlite") + "\n");
    auto database = NewDatabase("types.sqlite", "TYPES",
                                {{"Id", "", {TDbType::Integer}, true, true},
                                 {"S", "", {TDbType::String, 5}, false, false},
                                 {"SI", "", {TDbType::SmallInt}, false, false},
                                 {"I", "", {TDbType::Integer}, false, false},
                                 {"W", "", {TDbType::Word}, false, false},
                                 {"B", "", {TDbType::Boolean}, false, false},
                                 {"F", "", {TDbType::Float}, false, false},
                                 {"C", "", {TDbType::Currency}, false, false},
                                 {"N", "", {TDbType::BCD, 2}, false, false},
                                 {"D", "", {TDbType::Date}, false, false},
                                 {"T", "", {TDbType::Time}, false, false},
                                 {"DT", "", {TDbType::DateTime}, false, false}});
    // One value for each of the twelve columns: the key, which is required, and eleven nulls.
    TDbCursor(database, "TYPES")
        .Insert({1, TDbValue(), TDbValue(), TDbValue(), TDbValue(), TDbValue(), TDbValue(),
                 TDbValue(), TDbValue(), TDbValue(), TDbValue(), TDbValue()});
    FTable = NewTable("TYPES");
    FTable->SetDatabaseName("TYPES");
    FTable->Open();
    FTable->Edit();
  }
  // Looks the field up at each call. The table makes these fields on opening and deletes them on
  // closing, so a pointer kept across Close would dangle.
  TField* Field(const char* Name) const { return FTable->FieldByName(Name); }
  TTable* FTable = nullptr;
};

TEST_F(Fields, ClassesAndAttributesByType) {
  struct Case {
    const char* Name;
    const char* Class;
    TFieldType Type;
    TAlignment Alignment;
  };
  const Case cases[] = {
      {"S", "TStringField", ftString, taLeftJustify},
      {"SI", "TSmallintField", ftSmallint, taRightJustify},
      {"I", "TIntegerField", ftInteger, taRightJustify},
      {"W", "TWordField", ftWord, taRightJustify},
      {"B", "TBooleanField", ftBoolean, taLeftJustify},
      {"F", "TFloatField", ftFloat, taRightJustify},
      {"C", "TCurrencyField", ftCurrency, taRightJustify},
      {"N", "TBCDField", ftBCD, taRightJustify},
      {"D", "TDateField", ftDate, taLeftJustify},
      {"T", "TTimeField", ftTime, taLeftJustify},
      {"DT", "TDateTimeField", ftDateTime, taLeftJustify},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Field(c.Name)->ClassName(), c.Class);
    EXPECT_EQ(Field(c.Name)->GetDataType(), c.Type);
    EXPECT_EQ(Field(c.Name)->GetAlignment(), c.Alignment);
  }
  // The codes themselves are fixed.
  EXPECT_EQ(int(ftString), 1);
  EXPECT_EQ(int(ftDateTime), 11);
  // The dump of a dataset writes its state as a number, so a changed code would change the dump
  // too.
  EXPECT_EQ(int(dsInsert), 3);
  // The size is the second number of the column's type, as SetUp declares it.
  EXPECT_EQ(Field("S")->GetSize(), 5);
  EXPECT_EQ(Field("N")->GetSize(), 2);
  // The alignments above are the defaults of the classes; one that is set on the field replaces
  // them.
  Field("I")->SetAlignment(taCenter);
  EXPECT_EQ(Field("I")->GetAlignment(), taCenter);
}

TEST_F(Fields, TextInValueAndForms) {
  struct Case {
    const char* Field;
    const char* Format; // DisplayFormat, when not empty
    const char* In;
    TDbValue Value;
    const char* Text;
    const char* DisplayText;
  };
  const TDbDateTime march15{EncodeDate(1995, 3, 15)};
  // A time is a fraction of a day: 13:45:10 is 49510 of 86400 seconds, about 0.573. The DT case
  // adds it to the day number to get the whole moment.
  const TDbDateTime afternoon{EncodeTime(13, 45, 10, 0)};
  // The profile's short date format: two-digit years in the 16-bit one.
  const std::string day = Profile::Is16Bit ? "3/15/95" : "3/15/1995";
  const std::string moment = day + " 13:45:10";
  // A display format changes only the last column: 7 with 000 is still edited as 7 but shown as
  // 007. A currency has two forms even without a format, -2.00 to edit and ($2.00) to show. Empty
  // text makes the field null.
  const Case cases[] = {
      {"S", "", "hello", "hello", "hello", "hello"},
      {"S", "", "fiv€s", "fiv€s", "fiv€s", "fiv€s"}, // five characters, seven bytes
      {"S", "", "", TDbValue(), "", ""},
      {"SI", "", "-123", -123, "-123", "-123"},
      {"I", "", " 42", 42, "42", "42"},
      {"I", "000", "7", 7, "7", "007"},
      {"I", "", "", TDbValue(), "", ""},
      {"W", "", "65535", 65535, "65535", "65535"},
      {"B", "", "true", 1, "True", "True"},
      {"B", "", "F", 0, "False", "False"},
      {"F", "", "3.25", 3.25, "3.25", "3.25"},
      {"F", "", "1e3", 1000.0, "1000", "1000"},
      {"F", "#,##0.00", "1234.5", 1234.5, "1234.5", "1,234.50"},
      {"C", "", "1234.5", 1234.5, "1234.50", "$1,234.50"},
      {"C", "", "-2", -2.0, "-2.00", "($2.00)"},
      {"N", "", "12.5", 12.5, "12.5", "12.5"},
      {"D", "", "3/15/1995", march15, day.c_str(), day.c_str()},
      {"D", "yyyy-mm-dd", "3/15/1995", march15, day.c_str(), "1995-03-15"},
      {"D", "", "", TDbValue(), "", ""},
      {"T", "", "13:45:10", afternoon, "13:45:10", "13:45:10"},
      {"DT", "", "3/15/1995 13:45:10", TDbDateTime{march15.Value + afternoon.Value}, moment.c_str(),
       moment.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Field) + " <- '" + c.In + "'");
    TField* f = Field(c.Field);
    // Set for each case, even when empty, because cases share fields: the 000 of one integer case
    // would otherwise still format the next. String and boolean fields match neither cast.
    if (auto* numeric = dynamic_cast<TNumericField*>(f)) numeric->SetDisplayFormat(c.Format);
    if (auto* date = dynamic_cast<TDateTimeField*>(f)) date->SetDisplayFormat(c.Format);
    f->SetText(c.In);
    EXPECT_EQ(f->Value(), c.Value);
    EXPECT_EQ(f->IsNull(), c.Value.IsNull());
    EXPECT_EQ(f->GetText(), c.Text);
    EXPECT_EQ(f->GetDisplayText(), c.DisplayText);
  }
}

TEST_F(Fields, TextTheFieldCannotTake) {
  struct Case {
    const char* Field;
    const char* In;
    const char* Message;
  };
  // Text can fail in two ways. It may not convert at all, as abc, or it may convert to something
  // the field cannot hold: 40000 is an integer, but more than the 32767 of a small one.
  const Case cases[] = {
      {"S", "too long", "Value too long for field 'S' (5 characters)"},
      {"I", "abc", "'abc' is not a valid integer value"},
      {"I", "1.5", "'1.5' is not a valid integer value"},
      {"SI", "40000",
       "40000 is not a valid value for field 'SI'. The allowed range is -32768 to 32767"},
      {"W", "-1", "-1 is not a valid value for field 'W'. The allowed range is 0 to 65535"},
      {"F", "x", "'x' is not a valid floating point value"},
      {"C", "12,50", "'12,50' is not a valid floating point value"},
      {"D", "x", "'x' is not a valid date"},
      {"D", "2/30/1995", "'2/30/1995' is not a valid date"},
      {"B", "maybe", "'maybe' is not a valid boolean value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Field) + " <- '" + c.In + "'");
    TField* f = Field(c.Field);
    try {
      f->SetText(c.In);
      // Not FAIL, which would return from the test and leave out the cases that follow.
      ADD_FAILURE() << "taken";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    EXPECT_TRUE(f->IsNull()); // the value stays as it was
  }
  // The two kinds of refusal have different classes, which the loop above does not see, as it
  // catches their common base.
  EXPECT_THROW(Field("I")->SetText("abc"), EConvertError);
  EXPECT_THROW(Field("SI")->SetText("40000"), EDatabaseError);
}

TEST_F(Fields, TypedAccess) {
  // Rounded to the nearest integer, not cut: 2.6 becomes 3.
  Field("I")->SetAsFloat(2.6);
  EXPECT_EQ(Field("I")->GetAsInteger(), 3);
  EXPECT_EQ(Field("I")->GetAsString(), "3");
  Field("F")->SetAsInteger(5);
  EXPECT_EQ(Field("F")->GetAsFloat(), 5.0);
  Field("S")->SetAsInteger(12);
  EXPECT_EQ(Field("S")->GetAsString(), "12");
  EXPECT_EQ(Field("S")->GetAsInteger(), 12);
  Field("B")->SetAsBoolean(true);
  EXPECT_TRUE(Field("B")->GetAsBoolean());
  EXPECT_EQ(Field("B")->GetAsInteger(), 1);
  Field("D")->SetAsDateTime(EncodeDate(2001, 2, 3) + 0.75); // a date field keeps the day
  EXPECT_EQ(Field("D")->GetAsDateTime(), EncodeDate(2001, 2, 3));
  Field("D")->Clear();
  EXPECT_TRUE(Field("D")->IsNull());
  // A null date reads as 0 and does not throw, so only IsNull tells an empty field from a zero
  // one.
  EXPECT_EQ(Field("D")->GetAsDateTime(), 0);
  EXPECT_EQ(Field("I")->GetAsFloat(), 3.0);

  // Through the engine and back.
  FTable->Post();
  // Reads the row from the database again, so the checks below see what was stored and not what
  // was assigned.
  FTable->Refresh();
  EXPECT_EQ(Field("I")->GetAsInteger(), 3);
  EXPECT_EQ(Field("F")->GetAsFloat(), 5.0);
  EXPECT_EQ(Field("S")->GetAsString(), "12");
  EXPECT_TRUE(Field("B")->GetAsBoolean());
  EXPECT_TRUE(Field("D")->IsNull());
}

TEST_F(Fields, ValidCharacters) {
  // Signs, digits, both separators, the exponent letters, a space, a letter and two date
  // separators. The loop below tries them in this order, so the expected strings must keep it too.
  const std::u32string all = U"+-059.,Ee a/:";
  struct Case {
    const char* Field;
    std::u32string Valid;
  };
  const Case cases[] = {
      {"S", all},         {"I", U"+-059"},    {"SI", U"+-059"},
      {"F", U"+-059.Ee"}, {"C", U"+-059.Ee"}, {"D", all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Field);
    std::u32string valid;
    for (Char ch : all)
      if (Field(c.Field)->IsValidChar(ch)) valid += ch;
    EXPECT_EQ(valid, c.Valid);
  }
  // The fields were made before this change, so the separator is looked up at each call and not
  // kept by the field.
  FormatSettings().DecimalSeparator = U',';
  EXPECT_TRUE(Field("F")->IsValidChar(U','));
  EXPECT_FALSE(Field("F")->IsValidChar(U'.'));
}

TEST_F(Fields, EventsAndEditability) {
  struct TWatcher : TComponent {
    using TComponent::TComponent;
    std::vector<std::string> Calls;
    void Change(TField* Sender) { Calls.push_back("change " + Sender->GetText()); }
    void Validate(TField* Sender) {
      Calls.push_back("validate " + Sender->GetText());
      // A handler refuses a value by throwing. The field already holds the new value while it
      // runs, which is why the log has -5, and goes back to the old one afterwards. The change
      // event then never comes.
      if (Sender->GetAsInteger() < 0) throw EDatabaseError("No negatives");
    }
  };
  auto* w = new TWatcher(FOwner.get());
  TField* f = Field("I");
  f->SetOnChange({w, &TWatcher::Change});
  f->SetOnValidate({w, &TWatcher::Validate});
  f->SetText("5");
  EXPECT_THROW(f->SetText("-5"), EDatabaseError);
  EXPECT_EQ(f->GetAsInteger(), 5); // refused: the old value is back
  EXPECT_EQ(w->Calls, (std::vector<std::string>{"validate 5", "change 5", "validate -5"}));

  EXPECT_TRUE(f->GetCanModify());
  f->SetReadOnly(true);
  EXPECT_FALSE(f->GetCanModify());
  // Ends the edit that SetUp began before the table is closed.
  FTable->Cancel();
  f->SetReadOnly(false);
  FTable->Close(); // the dataset can no longer modify
  // A field without a dataset has no record to read or edit; it answers false and null and does
  // not throw.
  auto* detached = new TIntegerField(FOwner.get());
  EXPECT_FALSE(detached->GetCanModify());
  EXPECT_TRUE(detached->IsNull());
}

TEST_F(Fields, DisplayLabelNamesTheFieldInMessages) {
  TField* s = Field("S");
  EXPECT_EQ(s->GetDisplayLabel(), "S");
  s->SetDisplayLabel("Short name");
  s->SetRequired(true);
  try {
    // S is still null from SetUp, so making it required is enough to stop the post.
    FTable->Post();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Field 'Short name' must have a value");
  }
}

} // namespace
