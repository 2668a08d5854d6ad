// bench/controls: the cost per control of building and tearing down forms of
// many controls, at two sizes ten times apart. Each step is linear when the
// cost per control stays the same from the smaller form to the larger.
//   Label    N labels on a shown form: creating them, the first paint, freeing the form
//   Button   N buttons, each a window: creating them and freeing the form
//   Tab      a Tab from edit to edit (key, focus change, repaint) on forms of
//            10, 100 and 1,000 edits, plain and bound TKorvanes. Target: a Tab
//            at 1,000 within 1.5x of one at 10.
//   Free     freeing a form of 1,000, 2,000 and 4,000 bound TKorvanes. Target:
//            linear, the step from 2,000 to 4,000 within 1.5x of twice the
//            step from 1,000 to 2,000.
// bench_controls [N...] measures labels and buttons at those sizes (default
// 10000 and 100000 labels, 2000 and 20000 buttons).
#include "BenchDatabase.h"
#include "DBTables.h"
#include "Forms.h"
#include "Headless.h"
#include "Quendel.h"
#include "StdCtrls.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(const std::function<void()>& Work) {
  const auto start = Clock::now();
  Work();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A shown form of Count controls of class T laid out in a grid; prints the
// microseconds per control of creating them, of the first paint of the form
// (with Paint), and of freeing it.
template <class T> void Measure(const char* Kind, int Count, bool Paint) {
  TForm* form = new TForm(Application);
  form->SetBounds(0, 0, 800, 600);
  form->Show();
  Application->ProcessMessages();
  const double create = Microseconds([&] {
    for (int i = 0; i < Count; ++i) {
      T* control = new T(form);
      control->SetName(std::string(Kind) + std::to_string(i));
      control->SetBounds(Integer(i % 20 * 40), Integer(i / 20 % 40 * 15), 38, 13);
      control->SetParent(form);
    }
  });
  std::printf("%s.create.n%d %.3f us/control\n", Kind, Count, create / Count);
  if (Paint) {
    const double paint = Microseconds([&] { Application->ProcessMessages(); });
    std::printf("%s.first_paint.n%d %.3f us/control\n", Kind, Count, paint / Count);
  }
  const double destroy = Microseconds([&] {
    delete form;
    Application->ProcessMessages();
  });
  std::printf("%s.destroy.n%d %.3f us/control\n", Kind, Count, destroy / Count);
}

// A shown form of Count edits of class T in a grid, each made ready by Bind.
template <class T> TForm* EditForm(int Count, const std::function<void(T*)>& Bind) {
  TForm* form = new TForm(Application);
  form->SetBounds(0, 0, 800, 600);
  for (int i = 0; i < Count; ++i) {
    T* edit = new T(form);
    edit->SetBounds(Integer(i % 25 * 32), Integer(i / 25 % 40 * 15), 30, 13);
    Bind(edit);
    edit->SetParent(form);
  }
  form->Show();
  Application->ProcessMessages();
  return form;
}

// Microseconds of one Tab on Form, from its first edit on: the best of five
// runs of Tabs Tabs each.
double TabCost(THeadlessBackend& Backend, TForm* Form, int Tabs) {
  double best = 1e300;
  for (int run = 0; run < 5; ++run) {
    static_cast<TWinControl*>(Form->GetControl(0))->SetFocus();
    Application->ProcessMessages();
    best = std::min(best, Microseconds([&] {
                            for (int i = 0; i < Tabs; ++i) {
                              Backend.PressKey(VK_TAB);
                              Application->ProcessMessages();
                            }
                          }) / Tabs);
  }
  return best;
}

// The table that the bound edits show: one record.
TTable* OpenBenchTable(TComponent* Owner) {
  const std::filesystem::path dir =
      MakeBenchDatabase("controls", "KINDS",
                        {{"Id", "", {TDbType::Integer}, true, true},
                         {"Ext", "", {TDbType::String, 10}, false, false}},
                        {1, "1200"});
  auto* table = new TTable(Owner);
  table->SetDatabaseName("BENCH");
  table->SetTableName("KINDS");
  table->Open();
  std::filesystem::remove_all(dir);
  return table;
}

void MeasureTabsAndFreeing(THeadlessBackend& Backend) {
  auto* data = new TComponent(Application);
  auto* source = new TDataSource(data);
  source->SetDataSet(OpenBenchTable(data));
  const std::function<void(TEdit*)> plain = [](TEdit*) {};
  const std::function<void(TKorvane*)> bound = [&](TKorvane* K) {
    K->SetDataSource(source);
    K->SetDataField("Ext");
  };
  double at10[2] = {0, 0};
  for (int n : {10, 100, 1000}) {
    TForm* edits = EditForm(n, plain);
    const double edit = TabCost(Backend, edits, 2000);
    delete edits;
    TForm* korvanes = EditForm(n, bound);
    const double korvane = TabCost(Backend, korvanes, 2000);
    delete korvanes;
    if (n == 10) at10[0] = edit, at10[1] = korvane;
    std::printf("Tab.edit.n%d %.3f us/tab\n", n, edit);
    std::printf("Tab.korvane.n%d %.3f us/tab\n", n, korvane);
    if (n == 1000) {
      std::printf("Tab.edit.n1000_vs_n10 %.2f x\n", edit / at10[0]);
      std::printf("Tab.korvane.n1000_vs_n10 %.2f x\n", korvane / at10[1]);
    }
  }
  std::vector<double> freed;
  for (int n : {1000, 2000, 4000}) {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
      TForm* form = EditForm(n, bound);
      best = std::min(best, Microseconds([&] {
                        delete form;
                        Application->ProcessMessages();
                      }));
    }
    freed.push_back(best);
    std::printf("Free.korvane.n%d %.1f us\n", n, best);
  }
  std::printf("Free.korvane.step_ratio %.2f x\n",
              (freed[2] - freed[1]) / (2 * (freed[1] - freed[0])));
  delete data;
}

} // namespace

int main(int argc, char** argv) {
  auto owned = std::make_unique<THeadlessBackend>();
  THeadlessBackend& backend = *owned;
  SetBackend(std::move(owned));
  InitApplication();
  std::vector<int> labels{10000, 100000}, buttons{2000, 20000};
  if (argc > 1) {
    labels.clear();
    for (int i = 1; i < argc; ++i)
      labels.push_back(std::atoi(argv[i]));
    buttons = labels;
  }
  for (int n : labels)
    Measure<TLabel>("Label", n, true);
  for (int n : buttons)
    Measure<TButton>("Button", n, false);
  if (argc <= 1) MeasureTabsAndFreeing(backend);
  DoneApplication();
  return 0;
}
