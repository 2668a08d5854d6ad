// The memo: its Lines over the text (an added string with CR LF gives several
// lines), multi-line keys, wrapping, loading from a form file.
#include "FormFixture.h"
#include "NotifyCounter.h"

#include "StdCtrls.h"
#include "Edits.h"

namespace {

class MemoTest : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    Form = NewForm("Form1");
    Memo = Add<TMemo>(Form, "Memo1", Bounds(10, 10, 200, 100));
    Other = Add<TEdit>(Form, "Edit1", Bounds(10, 150, 100, 21));
    Memo->Clear();
    Form->Show();
    Pump();
    Memo->SetFocus();
    Pump();
  }
  // Rows of the memo's text area that show any text.
  int InkedRows() {
    int rows = 0;
    for (int y = Memo->GetTop() + 3; y < Memo->GetTop() + Memo->GetHeight() - 3; ++y)
      for (int x = Memo->GetLeft() + 3; x < Memo->GetLeft() + Memo->GetWidth() - 3; ++x)
        if (PixelAt(Form, x, y) == Rgb(clWindowText)) {
          ++rows;
          break;
        }
    return rows;
  }

  // A change made to the memo's text Before, and the text it leaves
  // (nullptr: not checked).
  struct TChangeCase {
    const char* Before;
    std::function<void()> Change;
    const char* After;
  };
  // The memo's lines are those of a memo given Text afresh.
  void ExpectLinesOf(const std::string& Text) {
    auto* fresh = Add<TMemo>(Form, "Fresh", Bounds(10, 150, 100, 40));
    fresh->SetText(Text);
    TStrings* lines = Memo->GetLines();
    ASSERT_EQ(lines->Count(), fresh->GetLines()->Count()) << Text;
    for (int i = 0; i < lines->Count(); ++i)
      EXPECT_EQ(lines->Get(i), fresh->GetLines()->Get(i)) << Text << " line " << i;
    delete fresh;
  }

  TForm* Form = nullptr;
  TMemo* Memo = nullptr;
  TEdit* Other = nullptr;
};

TEST_F(MemoTest, AddingTextWithLineBreaksAddsSeveralLines) {
  Memo->SetReadOnly(true);
  Memo->GetLines()->Add("first\r\nsecond line\r\nthird");
  EXPECT_EQ(Memo->GetLines()->Count(), 3);
  EXPECT_EQ(Memo->GetLines()->Get(1), "second line");
  EXPECT_EQ(Memo->GetText(), "first\r\nsecond line\r\nthird\r\n");
  Memo->Clear();
  EXPECT_EQ(Memo->GetLines()->Count(), 0);
  Memo->GetLines()->Add("one\r\ntwo");
  EXPECT_EQ(Memo->GetLines()->Count(), 2);
}

TEST_F(MemoTest, LinesInsertDeleteAndPut) {
  TStrings* lines = Memo->GetLines();
  for (const char* s : {"This Form is an example of doing ",
                        "something completely different. This ", "form can only be shown when the ",
                        "validation procedure lets you escape ", "the validation for a while"})
    lines->Add(s);
  EXPECT_EQ(lines->Count(), 5);
  EXPECT_EQ(lines->Get(4), "the validation for a while");
  lines->Insert(0, "zero");
  lines->Delete(1);
  lines->Put(1, "Łukasz");
  EXPECT_EQ(lines->Get(0), "zero");
  EXPECT_EQ(lines->Get(1), "Łukasz");
  EXPECT_EQ(lines->Count(), 5);
  EXPECT_THROW(lines->Get(5), EStringListError);
  Memo->SetText("no break at the end");
  lines->Add("added");
  EXPECT_EQ(Memo->GetText(), "no break at the end\r\nadded");
}

// A line deleted, inserted or put by code changes only its characters (and a
// deleted line its break), as setting the text so changed would: one OnChange
// when the text changed, Modified cleared, the caret at the start; the lines
// read before the change give way to the text's.
TEST_F(MemoTest, ALineChangedByCodeIsTheTextSetWhole) {
  TNotifyCounter changes;
  Memo->SetOnChange(changes.Handler());
  TStrings* lines = Memo->GetLines();
  // clang-format off
  const TChangeCase cases[] = {
      {"a\r\nb\r\n",  [&] { lines->Delete(0); },          "b\r\n"},
      {"a\r\nb",      [&] { lines->Delete(1); },          "a\r\n"},
      {"a\nb\rc",     [&] { lines->Delete(1); },          "a\nc"},
      {"a\ry\n\nb",   [&] { lines->Delete(1); },          "a\r\n\nb"}, // no line lost
      {"a\ry\nb",     [&] { lines->Put(1, ""); },         "a\r\n\nb"},
      {"a\r\nb",      [&] { lines->Put(1, "x"); },        "a\r\nx"}, // no break added
      {"a\nb\nc",     [&] { lines->Put(1, "Łukasz"); },   "a\nŁukasz\nc"},
      {"a\r\nb",      [&] { lines->Put(0, "x\r\ny"); },   "x\r\ny\r\nb"},
      {"a\r\nb",      [&] { lines->Put(0, "a"); },        "a\r\nb"}, // the same text: no change
      {"a\nb",        [&] { lines->Insert(1, "Ł"); },     "a\nŁ\r\nb"},
      {"a\r",         [&] { lines->Insert(0, "x\r\ny"); }, "x\r\ny\r\na\r"},
      {"\r\n\r\n",    [&] { lines->Insert(1, ""); },      "\r\n\r\n\r\n"},
  };
  // clang-format on
  for (const TChangeCase& c : cases) {
    Memo->SetText(c.Before);
    for (int i = 0; i < lines->Count(); ++i)
      lines->Get(i);
    Memo->SetModified(true);
    Memo->SetSelStart(1);
    changes.Count = 0;
    c.Change();
    const std::string after = c.After;
    const bool changed = after != c.Before;
    EXPECT_EQ(Memo->GetText(), after) << c.Before;
    EXPECT_EQ(changes.Count, changed ? 1 : 0) << c.Before;
    EXPECT_EQ(Memo->GetModified(), !changed);
    EXPECT_EQ(Memo->GetSelStart(), changed ? 0 : 1);
    ExpectLinesOf(after);
  }
  EXPECT_THROW(lines->Delete(3), EStringListError);
  EXPECT_THROW(lines->Put(-1, "x"), EStringListError);
}

// The lines read back are the text's after every kind of change, whoever made
// it: lines deleted, inserted and put among many, the user's typing, text set
// by code, a batch, and a handler of OnChange that reads the lines or changes
// the text again.
TEST_F(MemoTest, LinesReadBackFollowEveryChange) {
  TStrings* lines = Memo->GetLines();
  std::vector<std::string> expected;
  const auto same = [&](const std::string& After) {
    ASSERT_EQ(lines->Count(), int(expected.size())) << After;
    for (int i = 0; i < lines->Count(); ++i)
      ASSERT_EQ(lines->Get(i), expected[std::size_t(i)]) << After << " line " << i;
  };
  // Short enough for a 16-bit text.
  for (int i = 0; i < 20; ++i) {
    expected.push_back("l" + std::to_string(i));
    lines->Add(expected.back());
  }
  same("adding");
  for (int i = 0; i < 30; ++i) {
    const std::size_t at = std::size_t(i * 7) % expected.size();
    const std::string s = "n" + std::to_string(i);
    switch (i % 3) {
    case 0:
      lines->Delete(int(at));
      expected.erase(expected.begin() + std::ptrdiff_t(at));
      break;
    case 1:
      lines->Insert(int(at), s);
      expected.insert(expected.begin() + std::ptrdiff_t(at), s);
      break;
    default:
      lines->Put(int(at), s);
      expected[at] = s;
    }
    same("step " + std::to_string(i));
  }
  Memo->SetText("one\r\ntwo\r\nthree");
  expected = {"one", "two", "three"};
  same("SetText");
  Memo->SetSelStart(6); // after the t of "two"
  Type("x");
  Key(VK_RETURN);
  expected = {"one", "tx", "wo", "three"};
  same("typing");
  lines->BeginUpdate();
  lines->Delete(0);
  lines->Add("four");
  lines->EndUpdate();
  expected = {"tx", "wo", "three", "four"};
  same("a batch");
  TNotifyCounter changes;
  Memo->SetOnChange(changes.Handler());
  changes.Then = [&] { lines->Get(lines->Count() - 1); };
  lines->Delete(1);
  expected = {"tx", "three", "four"};
  same("a handler reading the lines");
  changes.Then = [&] {
    changes.Then = nullptr;
    Memo->SetText("a\r\nb");
  };
  lines->Insert(1, "lost");
  expected = {"a", "b"};
  same("a handler setting the text");
}

// A line added at the end leaves what setting the text that it makes would:
// the same text and count, one OnChange, Modified cleared, the caret at the
// start; a read-only memo takes it too.
TEST_F(MemoTest, ALineAddedAtTheEndIsTheTextSetWhole) {
  TNotifyCounter changes;
  Memo->SetOnChange(changes.Handler());
  Memo->SetReadOnly(true);
  TStrings* lines = Memo->GetLines();
  struct TCase {
    const char* Before;
    const char* Line;
    const char* After;
  };
  // clang-format off
  const TCase cases[] = {
      {"",            "a",        "a\r\n"},
      {"",            "",         "\r\n"},
      {"a",           "b",        "a\r\nb"},    // no break at the end: none after the line
      {"a\r\n",       "b",        "a\r\nb\r\n"},
      {"a\n",         "b",        "a\nb\r\n"},
      {"a\r",         "\nb",      "a\r\nb\r\n"}, // the lone CR and the LF make one break
      {"a\r",         "b\r",      "a\rb\r\r\n"},
      {"a",           "",         "a\r\n"},
      {"a",           "b\r\nc\n", "a\r\nb\r\nc\n"},
      {"a\r\n\r\n",   "Łukasz",   "a\r\n\r\nŁukasz\r\n"},
  };
  // clang-format on
  for (const bool insert : {false, true})
    for (const TCase& c : cases) {
      Memo->SetText(c.Before);
      const int before = lines->Count();
      Memo->SetModified(true);
      Memo->SetSelStart(1);
      Memo->SetSelLength(1);
      changes.Count = 0;
      if (insert)
        lines->Insert(before, c.Line);
      else
        EXPECT_EQ(lines->Add(c.Line), before);
      const std::string after = c.After;
      EXPECT_EQ(Memo->GetText(), after) << c.Before << " + " << c.Line;
      EXPECT_EQ(changes.Count, 1);
      EXPECT_FALSE(Memo->GetModified());
      EXPECT_EQ(Memo->GetSelStart(), 0);
      EXPECT_EQ(Memo->GetSelLength(), 0);
      ExpectLinesOf(after);
    }
  // Many lines one by one, read back, all of them: a memo's text is no short
  // string.
  Memo->Clear();
  std::string whole;
  for (int i = 0; i < 300; ++i) {
    lines->Add("line " + std::to_string(i));
    whole += "line " + std::to_string(i) + "\r\n";
  }
  EXPECT_EQ(Memo->GetText(), whole);
  auto* fresh = Add<TMemo>(Form, "Fresh", Bounds(10, 150, 100, 40));
  fresh->SetText(Memo->GetText());
  EXPECT_EQ(lines->Count(), fresh->GetLines()->Count());
  EXPECT_EQ(lines->Get(lines->Count() - 1), fresh->GetLines()->Get(lines->Count() - 1));
}

// A batch of changes to the lines gives the memo its text once, at the end,
// as the same changes one by one would have left it; the memo's text reads
// the batch meanwhile.
TEST_F(MemoTest, ABatchOfLinesSetsTheTextOnce) {
  TNotifyCounter changes;
  Memo->SetOnChange(changes.Handler());
  TStrings* lines = Memo->GetLines();
  const TChangeCase cases[] = {
      {"",
       [&] {
         for (int i = 0; i < 1000; ++i)
           lines->Add("line");
       },
       nullptr},
      {"a\r\nb", [&] { lines->Put(0, "c"); }, "c\r\nb"},
      {"a\r\nb", [&] { lines->Delete(1); }, "a\r\n"},
      {"a\r\nb\r\n",
       [&] {
         lines->Insert(1, "x");
         lines->Add("y");
       },
       "a\r\nx\r\nb\r\ny\r\n"},
      {"a\r\nb",
       [&] {
         lines->Clear();
         lines->Add("z");
       },
       "z\r\n"},
  };
  for (const TChangeCase& c : cases) {
    Memo->SetText(c.Before);
    changes.Count = 0;
    lines->BeginUpdate();
    c.Change();
    const std::string during = Memo->GetText();
    lines->EndUpdate();
    EXPECT_EQ(changes.Count, 1) << c.Before;
    EXPECT_EQ(Memo->GetText(), during);
    if (c.After) {
      EXPECT_EQ(Memo->GetText(), c.After);
    }
  }
  EXPECT_EQ(lines->Count(), 1);
  // The same text as when added one by one.
  Memo->Clear();
  lines->BeginUpdate();
  for (int i = 0; i < 1000; ++i)
    lines->Add("line");
  lines->EndUpdate();
  std::string oneByOne;
  for (int i = 0; i < 1000; ++i)
    oneByOne += "line\r\n";
  EXPECT_EQ(Memo->GetText(), oneByOne);
  // Text set by code in a batch ends it.
  lines->BeginUpdate();
  lines->Add("gone");
  Memo->SetText("kept");
  lines->EndUpdate();
  EXPECT_EQ(Memo->GetText(), "kept");
}

// The memo holds what its window holds, not a short string: lines beyond 255
// characters stay. Where the text has a limit (a 16-bit Integer's count of
// characters in the 16-bit profile) a line beyond it is refused with an
// error and the text stays whole, with or without a batch.
TEST_F(MemoTest, TheTextHoldsItsCapacityAndRefusesALineBeyond) {
  const std::string line(100, 'x');
  for (int i = 0; i < 5; ++i)
    Memo->GetLines()->Add(line);
  EXPECT_EQ(Memo->GetLines()->GetCount(), 5);
  EXPECT_EQ(Memo->GetLines()->Get(4), line);
  if constexpr (!Profile::Is16Bit) return;
  const std::string text = Memo->GetText();
  for (bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "in a batch" : "line by line");
    if (batch) Memo->GetLines()->BeginUpdate();
    EXPECT_THROW(Memo->GetLines()->Add(std::string(32767 - text.size() - 1, 'y')),
                 EStringListError);
    EXPECT_THROW(Memo->GetLines()->Put(0, std::string(32767, 'z')), EStringListError);
    if (batch) Memo->GetLines()->EndUpdate();
    EXPECT_EQ(Memo->GetText(), text);
  }
  Memo->GetLines()->Add(std::string(32767 - text.size() - 2, 'y'));
  EXPECT_EQ(Memo->GetText().size(), 32767u);
}

TEST_F(MemoTest, EnterStartsALineTabMovesOn) {
  Type("ab");
  Key(VK_RETURN);
  Type("cd");
  EXPECT_EQ(Memo->GetText(), "ab\r\ncd");
  Key(VK_UP);
  Key(VK_END);
  Key(VK_RIGHT);
  EXPECT_EQ(Memo->GetSelStart(), 4) << "a line break is one step";
  Key(VK_BACK);
  EXPECT_EQ(Memo->GetText(), "abcd");
  Key(VK_TAB);
  EXPECT_TRUE(Other->Focused());
  Memo->SetFocus();
  Memo->SetWantReturns(false);
  Key(VK_RETURN);
  EXPECT_EQ(Memo->GetText(), "abcd");
}

TEST_F(MemoTest, LongLinesWrapAtTheWidth) {
  Memo->SetText("word word word word word word word word word word word");
  Pump();
  EXPECT_EQ(Memo->GetLines()->Count(), 1);
  const int wrapped = InkedRows();
  Memo->SetWordWrap(false);
  Pump();
  EXPECT_GT(wrapped, InkedRows());
}

TEST_F(MemoTest, ScrollsToKeepTheCaretLineInView) {
  Memo->SetScrollBars(ssVertical);
  for (int i = 0; i < 30; ++i)
    Memo->GetLines()->Add("line " + std::to_string(i));
  Key(VK_NEXT);
  Key(VK_NEXT);
  Key(VK_NEXT);
  Pump();
  EXPECT_GT(Memo->GetSelStart(), 0);
  // The scroll bar's arrow button face shows at the right edge.
  EXPECT_EQ(PixelAt(Form, Memo->GetLeft() + Memo->GetWidth() - 10, Memo->GetTop() + 4),
            Rgb(clBtnFace));
}

// After each edit the memo shows its text as a memo given the text afresh
// does: the lines it lays out again after a change are the ones the change
// reached, a word wider than the memo included.
TEST_F(MemoTest, EditedTextWrapsAsTheSameTextSetAfresh) {
  Memo->SetBounds(10, 10, 150, 220);
  Other->SetTop(240);
  Form->SetBounds(100, 80, 340, 300);
  Pump();
  const std::string Long(40, 'W');
  const std::vector<Word> dropWord(11, VK_DELETE);
  struct TEdit {
    int At; // -1: where the caret is
    std::string Typed;
    std::vector<Word> Keys;
    std::string Added = {}; // then a line added at the end by code
  };
  const TEdit edits[] = {
      {0, "the quick brown fox jumps over the lazy dog and runs far away from here"},
      {6, "XXXXXXXXXXXX"},   // a word grows: the breaks after it move
      {20, "", {VK_RETURN}}, // a paragraph splits
      {-1, "", {VK_BACK}},   // and joins again
      {20, "", {VK_RETURN}},
      {35, "", {VK_DELETE}},                // two words join
      {10, " " + Long + " tail"},           // wider than the memo, after a blank
      {-1, "", {VK_BACK}},                  // a letter after the long word
      {int(Long.size()) + 60, "ab cd ef "}, // past the long word
      {0, "ab ab ab ab ab ab ab ab WWWWWWWWWW c d e f", {VK_RETURN}},
      {0, "", {VK_DOWN, VK_HOME}},
      {-1, "", dropWord}, // the next line's first word goes: the words after it move up
      {-1, "", {}, "an added line long enough to wrap twice in the memo"},
      {-1, "", {}, Long + " after a word wider than the memo"},
      {-1, "", {}, "two\r\nlines"},
  };
  for (const TEdit& e : edits) {
    if (e.At >= 0) Memo->SetSelStart(std::min(e.At, int(Memo->GetText().size())));
    if (!e.Typed.empty()) Type(e.Typed);
    for (Word k : e.Keys)
      Key(k);
    if (!e.Added.empty()) Memo->GetLines()->Add(e.Added);
    auto* fresh = Add<TMemo>(Form, "Fresh", Bounds(170, 10, 150, 220));
    fresh->SetText(Memo->GetText());
    Other->SetFocus(); // no caret in either
    Pump();
    int differ = 0;
    for (int y = 0; y < 220; ++y)
      for (int x = 0; x < 150; ++x)
        differ += PixelAt(Form, 10 + x, 10 + y) != PixelAt(Form, 170 + x, 10 + y);
    EXPECT_EQ(differ, 0) << "after typing '" << e.Typed << "' at " << e.At;
    delete fresh;
    Memo->SetFocus();
    Pump();
  }
}

TEST_F(MemoTest, LoadsItsLinesFromAFormFile) {
  auto* form = new TForm(Application);
  form->LoadFromText("object Form2: TForm\n"
                     "  object Memo1: TMemo\n"
                     "    Left = 24\n"
                     "    Top = 24\n"
                     "    Width = 193\n"
                     "    Height = 89\n"
                     "    Lines.Strings = (\n"
                     "      'one '\n"
                     "      'two')\n"
                     "    ReadOnly = True\n"
                     "    ScrollBars = ssVertical\n"
                     "  end\n"
                     "end\n",
                     "memo.dfm");
  auto* memo = dynamic_cast<TMemo*>(form->FindComponent("Memo1"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->GetText(), "one \r\ntwo\r\n");
  EXPECT_TRUE(memo->GetReadOnly());
  EXPECT_EQ(memo->GetScrollBars(), ssVertical);
  EXPECT_EQ(memo->GetHeight(), 89);
}

} // namespace
