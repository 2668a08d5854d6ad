// main.cpp - TKorvane beside TDBEdit in one run on the headless backend:
//   - a Tab out of a changed control with its commit (TKorvane with an
//     OnValidate handler, TDBEdit with none: it has no such step);
//   - an unfocused paint of a right-aligned field (TKorvane's own drawing,
//     TDBEdit's edit window paint with its aligned text over it);
//   - creating and freeing 10,000 bound controls, and the heap they leave.
// Prints `name value unit` lines, each pair with its ratio.
#include "BenchDatabase.h"
#include "DBTables.h"
#include "Forms.h"
#include "Quendel.h"
#include "WinInternal.h"
#include "Headless.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <malloc.h>

namespace {

constexpr int Exits = 2000, Paints = 5000, Controls = 10000;

using TClock = std::chrono::steady_clock;

double Since(TClock::time_point Start) {
  return std::chrono::duration<double, std::micro>(TClock::now() - Start).count();
}

// The host's check of the bench: accepts every text, as a range check would.
struct THost : TObject {
  int Seen = 0;
  void Validate(TKorvane* Sender) { Sender->SetValid(Sender->GetText().size() < 100 && ++Seen); }
};

// Average microseconds of a Tab out of Edit to Other: each round enters the
// edit, changes its last character as a user would, then leaves it.
double TabOut(THeadlessBackend& Backend, TWinControl* Edit, TWinControl* Other) {
  double spent = 0;
  for (int i = 0; i < Exits; ++i) {
    Edit->SetFocus();
    Application->ProcessMessages();
    Backend.PressKey(VK_END);
    Backend.PressKey(VK_BACK);
    Backend.PressKey(Word('0' + i % 10));
    Application->ProcessMessages();
    const auto start = TClock::now();
    Other->SetFocus();
    Application->ProcessMessages();
    spent += Since(start);
  }
  return spent / Exits;
}

// Average microseconds of one paint of Edit, unfocused.
double Paint(TWinControl* Edit) {
  Application->ProcessMessages();
  const auto start = TClock::now();
  for (int i = 0; i < Paints; ++i) {
    Edit->Invalidate();
    UpdateWindow(Edit->GetHandle());
  }
  return Since(start) / Paints;
}

std::size_t HeapInUse() {
  return mallinfo2().uordblks;
}

} // namespace

int main() {
  const std::filesystem::path dir =
      MakeBenchDatabase("korvane", "KINDS",
                        {{"Id", "", {TDbType::Integer}, true, true},
                         {"Ext", "", {TDbType::String, 10}, false, false},
                         {"Amount", "", {TDbType::Integer}, false, false}},
                        {1, "1200", 250});

  auto owned = std::make_unique<THeadlessBackend>();
  THeadlessBackend& backend = *owned;
  SetBackend(std::move(owned));
  InitApplication();

  auto* form = new TForm(Application);
  form->SetBounds(100, 100, 400, 200);
  auto* table = new TTable(form);
  table->SetDatabaseName("BENCH");
  table->SetTableName("KINDS");
  auto* source = new TDataSource(form);
  source->SetDataSet(table);
  table->Open();
  auto place = [&](TCustomEdit* Edit, int Top) {
    Edit->SetBounds(10, Integer(Top), 150, 21);
    Edit->SetParent(form);
  };
  auto* other = new TEdit(form);
  place(other, 10);
  auto* korvane = new TKorvane(form);
  place(korvane, 40);
  korvane->SetDataSource(source);
  korvane->SetDataField("Ext");
  THost host;
  korvane->SetOnValidate(TKorvaneNotifyEvent(&host, &THost::Validate));
  auto* dbedit = new TDBEdit(form);
  place(dbedit, 70);
  dbedit->SetDataSource(source);
  dbedit->SetDataField("Ext");
  auto* korvaneRight = new TKorvane(form);
  place(korvaneRight, 100);
  korvaneRight->SetDataSource(source);
  korvaneRight->SetDataField("Amount");
  auto* dbeditRight = new TDBEdit(form);
  place(dbeditRight, 130);
  dbeditRight->SetDataSource(source);
  dbeditRight->SetDataField("Amount");
  form->Show();
  other->SetFocus();
  Application->ProcessMessages();

  const double korvaneExit = TabOut(backend, korvane, other);
  const double dbeditExit = TabOut(backend, dbedit, other);
  if (host.Seen != Exits || table->GetState() != dsEdit) std::fprintf(stderr, "exits missed\n");
  table->Post();
  const double korvanePaint = Paint(korvaneRight);
  const double dbeditPaint = Paint(dbeditRight);

  // Bound controls made and freed; what the heap holds afterwards.
  const std::size_t before = HeapInUse();
  const auto start = TClock::now();
  for (int i = 0; i < Controls; ++i) {
    auto* k = new TKorvane(form);
    k->SetDataSource(source);
    k->SetDataField("Ext");
    delete k;
  }
  const double made = Since(start) / Controls;
  const long long left = static_cast<long long>(HeapInUse()) - static_cast<long long>(before);

  std::printf("korvane_tab_out_commit %.2f us\n", korvaneExit);
  std::printf("dbedit_tab_out_commit %.2f us\n", dbeditExit);
  std::printf("korvane_over_dbedit_tab_out %.2f x\n", korvaneExit / dbeditExit);
  std::printf("korvane_paint_right_unfocused %.2f us\n", korvanePaint);
  std::printf("dbedit_paint_right_unfocused %.2f us\n", dbeditPaint);
  std::printf("korvane_over_dbedit_paint %.2f x\n", korvanePaint / dbeditPaint);
  std::printf("korvane_bound_create_free %.2f us\n", made);
  std::printf("heap_left_after_%d_controls %lld bytes\n", Controls, left);

  DoneApplication();
  ResetWindowing();
  std::filesystem::remove_all(dir);
}
