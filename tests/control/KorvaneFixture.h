// KorvaneFixture.h - a form read from its form file over the KINDS table,
// which holds a column of every field type the control distinguishes, on a
// fresh application of the headless backend.
#pragma once

#include "../data/FormOnTable.h"

#include "Quendel.h"

#include <string>

// KINDS: Id (key), S string of 20 (required), I integer, F float, Sm small
// integer, W word, B boolean, C currency, N BCD, D date, T time, DT date-time;
// the rows 1 and 2.
class KorvaneTest : public TFormOnTableTest<TForm> {
protected:
  void SetUp() override {
    TFormOnTableTest::SetUp();
    WriteAliases("TESTDB = sqlite:" + Path("people.sqlite") +
                 "\nKINDSDB = sqlite:" + Path("kinds.sqlite") + "\n");
    auto database = NewDatabase("kinds.sqlite", "KINDS",
                                {{"Id", "", {TDbType::Integer}, true, true},
                                 {"S", "", {TDbType::String, 20}, true, false},
                                 {"I", "", {TDbType::Integer}, false, false},
                                 {"F", "", {TDbType::Float}, false, false},
                                 {"Sm", "", {TDbType::SmallInt}, false, false},
                                 {"W", "", {TDbType::Word}, false, false},
                                 {"B", "", {TDbType::Boolean}, false, false},
                                 {"C", "", {TDbType::Currency}, false, false},
                                 {"N", "", {TDbType::BCD, 2}, false, false},
                                 {"D", "", {TDbType::Date}, false, false},
                                 {"T", "", {TDbType::Time}, false, false},
                                 {"DT", "", {TDbType::DateTime}, false, false}});
    TDbCursor cursor(database, "KINDS");
    for (int i = 1; i <= 2; ++i)
      cursor.Insert({i, "Row" + std::to_string(i), 100 * i, 1.5 * i, 3 * i, 4 * i, true, 2.25 * i,
                     1.25 * i, TDbDateTime{EncodeDate(1988, 12, Word(27 + i))},
                     TDbDateTime{EncodeTime(Word(8 + i), 30, 0, 0)},
                     TDbDateTime{EncodeDate(2001, 2, Word(i)) + EncodeTime(12, 0, 0, 0)}});
  }

  // One control of class TKorvane named K on field Field of KINDS, with
  // Extra lines of its own, an edit Other before it and a button Cancel
  // after it; the focus starts in Other.
  void LoadKorvane(const std::string& Field, const std::string& Extra = "") {
    LoadForm(OnTable(std::string(R"(object KForm: TForm
  Left = 100
  Top = 80
  Width = 300
  Height = 160
  Caption = 'Kinds'
  object Other: TEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    TabOrder = 0
  end
  object K: TKorvane
    Left = 8
    Top = 40
    Width = 121
    Height = 21
    DataField = ')") + Field +
                         R"('
    DataSource = Source
    TabOrder = 1
)" + Extra + R"(  end
  object Cancel: TButton
    Left = 8
    Top = 72
    Width = 75
    Height = 25
    Caption = 'Cancel'
    TabOrder = 2
  end
)",
                     "KINDSDB", "KINDS"),
             "kinds.dfm");
    K = Find<TKorvane>("K");
    Other = Find<TEdit>("Other");
    Cancel = Find<TWinControl>("Cancel");
    Show(Other);
  }

  // The edit window's own read-only state, not the link's.
  static bool WindowReadOnly(const TKorvane* Edit) {
    return static_cast<const TCustomEdit*>(Edit)->GetReadOnly();
  }
  std::string FieldText(const char* Field) const { return Table->FieldByName(Field)->GetText(); }

  TKorvane* K = nullptr;
  TEdit* Other = nullptr;
  TWinControl* Cancel = nullptr;
};
