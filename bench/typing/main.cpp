// main.cpp - the cost of typing into an edit, a masked edit and a memo on the
// headless backend, with the paint each key causes (into one growing text of
// 10,000 characters, and into lines of 40), beside the cost of as many plain
// string appends in the same run; and the cost of loading a memo's lines
// from a form file, of adding them one by one, and of reading, deleting and
// inserting lines one at a time in a long memo. Prints `name value unit`
// lines, with the cost of a key at the end of the long text over its cost in
// a line of 40, and of a line among 25,000 over its cost among 2,500.
#include "Forms.h"
#include "Mask.h"
#include "StdCtrls.h"
#include "WinInternal.h"
#include "Headless.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int Keys = 10000;

// Average microseconds of one call of Step, over Count calls.
double Microseconds(int Count, const std::function<void(int)>& Step) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < Count; ++i)
    Step(i);
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / Count;
}

// Types Count keys into Edit, one key and its paint at a time; with Line > 0
// the text starts again after every Line keys, as when filling in a form.
double TypeInto(THeadlessBackend& Backend, TCustomEdit* Edit, int Count, int Line = 0) {
  Edit->SetFocus();
  Application->ProcessMessages();
  return Microseconds(Count, [&](int I) {
    if (Line && I % Line == 0) Edit->SetText("");
    Backend.PressKey(Word('A' + I % 26));
    Application->ProcessMessages();
  });
}

// Milliseconds to build a form from a form file whose memo holds Count lines.
double LoadMemo(int Count) {
  std::string text = "object MemoForm: TForm\n  object Memo1: TMemo\n    Lines.Strings = (\n";
  for (int i = 0; i < Count; ++i)
    text += "      'line " + std::to_string(i) + " of the memo'\n";
  text += "    )\n  end\nend\n";
  const auto start = std::chrono::steady_clock::now();
  auto* form = new TForm(Application);
  form->LoadFromText(text, "memo.dfm");
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  delete form;
  return spent.count();
}

// Milliseconds to add Count lines one by one at the end of a memo on a form
// shown, outside an update, and to paint the memo once after.
double AddLines(TForm* Form, int Count) {
  auto* memo = new TMemo(Form);
  memo->SetBounds(10, 80, 300, 30);
  memo->SetParent(Form);
  Application->ProcessMessages();
  TStrings* lines = memo->GetLines();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < Count; ++i)
    lines->Add("line " + std::to_string(i) + " of the memo");
  Application->ProcessMessages();
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  if (lines->GetCount() != Count) std::fprintf(stderr, "not every line arrived\n");
  delete memo;
  return spent.count();
}

// Milliseconds to read each of Count lines of a memo on a form shown, one by
// one; to delete Edits lines from its top; and to insert Edits lines in its
// middle, each outside an update, with one paint after each loop.
struct TLineCosts {
  double Read, Delete, Insert;
};
TLineCosts EditLines(TForm* Form, int Count, int Edits) {
  auto* memo = new TMemo(Form);
  memo->SetBounds(10, 80, 300, 30);
  memo->SetParent(Form);
  std::string text;
  for (int i = 0; i < Count; ++i)
    text += "line " + std::to_string(i) + " of the memo\r\n";
  memo->SetText(text);
  Application->ProcessMessages();
  TStrings* lines = memo->GetLines();
  const auto time = [](const std::function<void()>& Loop) {
    const auto start = std::chrono::steady_clock::now();
    Loop();
    Application->ProcessMessages();
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count();
  };
  std::size_t read = 0;
  TLineCosts costs;
  costs.Read = time([&] {
    for (int i = 0; i < lines->GetCount(); ++i)
      read += lines->Get(i).size();
  });
  costs.Delete = time([&] {
    for (int i = 0; i < Edits; ++i)
      lines->Delete(0);
  });
  costs.Insert = time([&] {
    for (int i = 0; i < Edits; ++i)
      lines->Insert(lines->GetCount() / 2, "inserted line " + std::to_string(i));
  });
  if (read + 2 * Count != text.size() || lines->GetCount() != Count ||
      lines->Get(0) != "line " + std::to_string(Edits) + " of the memo")
    std::fprintf(stderr, "the lines are not what was put in\n");
  delete memo;
  return costs;
}

} // namespace

int main() {
  auto owned = std::make_unique<THeadlessBackend>();
  THeadlessBackend& backend = *owned;
  SetBackend(std::move(owned));
  InitApplication();

  auto* form = new TForm(Application);
  form->SetBounds(100, 100, 400, 120);
  auto* edit = new TEdit(form);
  edit->SetBounds(10, 10, 300, 21);
  edit->SetParent(form);
  auto* mask = new TMaskEdit(form);
  mask->SetBounds(10, 50, 300, 21);
  mask->SetParent(form);
  // Letters only, as long as the run types: every key fills the next position.
  std::string letters(Keys, 'L');
  mask->SetEditMask(letters + ";1;_");
  auto* memo = new TMemo(form);
  memo->SetBounds(10, 80, 300, 30);
  memo->SetParent(form);
  form->SetHeight(140);
  form->Show();
  Application->ProcessMessages();

  const double plain = TypeInto(backend, edit, Keys);
  const double masked = TypeInto(backend, mask, Keys);
  const double lines = TypeInto(backend, edit, Keys, 40);
  const double memoLong = TypeInto(backend, memo, Keys);
  const double memoLines = TypeInto(backend, memo, Keys, 40);
  std::string text;
  const double append = Microseconds(Keys, [&](int I) { text += char('a' + I % 26); });
  if (edit->GetText().size() != 40 || mask->GetText().find(' ') != std::string::npos)
    std::fprintf(stderr, "not every key arrived\n");

  std::printf("edit_type_key %.3f us\n", plain);
  std::printf("mask_edit_type_key %.3f us\n", masked);
  std::printf("edit_type_key_40_chars %.3f us\n", lines);
  std::printf("memo_type_key %.3f us\n", memoLong);
  std::printf("memo_type_key_40_chars %.3f us\n", memoLines);
  std::printf("edit_10000_over_40_chars %.2f x\n", plain / lines);
  std::printf("mask_edit_10000_over_40_chars %.2f x\n", masked / lines);
  std::printf("memo_10000_over_40_chars %.2f x\n", memoLong / memoLines);
  // The 16-bit memo holds a 16-bit Integer's count of characters: its runs
  // are as many lines of some 20 characters as fit.
  const int many = Profile::Is16Bit ? 1200 : 25000, few = many / 10;
  const int read = Profile::Is16Bit ? 1000 : 20000, edits = read / 20;
  const double load = LoadMemo(many), loadTenth = LoadMemo(few);
  std::printf("memo_load_%d_lines %.3f ms\n", many, load);
  std::printf("memo_load_per_line_%d_over_%d %.2f x\n", many, few, load / many / (loadTenth / few));
  const double add = AddLines(form, many), addTenth = AddLines(form, few);
  std::printf("memo_add_%d_lines %.3f ms\n", many, add);
  std::printf("memo_add_per_line_%d_over_%d %.2f x\n", many, few, add / many / (addTenth / few));
  const TLineCosts costs = EditLines(form, read, edits);
  std::printf("memo_read_%d_lines %.3f ms\n", read, costs.Read);
  std::printf("memo_delete_%d_lines_at_top_of_%d %.3f ms\n", edits, read, costs.Delete);
  std::printf("memo_insert_%d_lines_in_middle_of_%d %.3f ms\n", edits, read, costs.Insert);
  std::printf("string_append %.4f us\n", append);
  std::printf("edit_over_append %.0f x\n", plain / append);
  DoneApplication();
  ResetWindowing();
}
