// bench/controls: the cost per control of building and tearing down forms of
// many controls, at two sizes ten times apart. Each step is linear when the
// cost per control stays the same from the smaller form to the larger.
//   Label    N labels on a shown form: creating them, the first paint, freeing the form
//   Button   N buttons, each a window: creating them and freeing the form
// bench_controls [N...] measures at those sizes (default 10000 and 100000
// labels, 2000 and 20000 buttons).
#include "Forms.h"
#include "Headless.h"
#include "StdCtrls.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

} // namespace

int main(int argc, char** argv) {
  SetBackend(std::make_unique<THeadlessBackend>());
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
  DoneApplication();
  return 0;
}
