// bench/designer: the costs of designing a form of many components, each of
// which should stay flat in the number of components already on the form.
//   place.at_N     one placement when the form holds N components (the mean of
//                  the placements around the Nth)
//   move.all_N     moving all N components as one selection, per component
//   undo.at_N      undoing the placement of the Nth component
//   open.N         opening a form file of N components, and the same file read
//                  into a plain form as formview reads it, and their ratio
// bench_designer [N] places N components (default 1000).
#include "FormDesigner.h"
#include "Headless.h"
#include "StdCtrls.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(const std::function<void()>& Work) {
  const auto start = Clock::now();
  Work();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The mean of Times[At - 5 .. At + 4], clamped to the list.
double Around(const std::vector<double>& Times, int At) {
  const int from = std::max(0, At - 5), to = std::min(int(Times.size()), At + 5);
  double sum = 0;
  for (int i = from; i < to; ++i)
    sum += Times[std::size_t(i)];
  return sum / (to - from);
}

} // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  SetBackend(std::make_unique<THeadlessBackend>());
  InitApplication();
  TForm* host = new TForm(Application);
  auto* designer = new TFormDesigner(host);
  designer->NewForm(0, 0);
  designer->Form()->SetBounds(0, 0, 1000, 800);
  Application->ProcessMessages();

  std::vector<double> place;
  for (int i = 0; i < count; ++i) {
    const TPoint at = Point(40 + i % 20 * 40, 20 + i / 20 % 40 * 18);
    place.push_back(Microseconds([&] {
      designer->Place(TEdit::StaticClass(), designer->Form(), Rect(at.X, at.Y, at.X, at.Y));
    }));
  }
  Application->ProcessMessages();
  for (int at : {10, count / 10, count})
    std::printf("place.at_%d %.3f us\n", at, Around(place, at - 1));
  std::printf("place.ratio_%d_to_10 %.3f x\n", count, Around(place, count - 1) / Around(place, 9));

  designer->SelectAll(designer->Components());
  const double move = Microseconds([&] { designer->MoveSelection(8, 8); });
  std::printf("move.all_%d %.3f us/component\n", count, move / count);
  const double undoMove = Microseconds([&] { designer->Undo(); });
  std::printf("undo.move_all_%d %.3f us/component\n", count, undoMove / count);
  designer->Select(nullptr);

  const std::string text = designer->FormText();
  // An undo and redo untimed first: the first undo of a run binds the
  // symbols of its path and finds their code cold, as no later one does.
  designer->Undo();
  designer->Redo();
  designer->Select(nullptr);
  std::vector<double> undo;
  for (int i = 0; i < count; ++i)
    undo.push_back(Microseconds([&] { designer->Undo(); }));
  // Undo goes from the last placement back: undo[0] took back the Nth.
  for (int at : {count, count / 10, 10})
    std::printf("undo.at_%d %.3f us\n", at, Around(undo, count - at));
  std::printf("undo.ratio_%d_to_10 %.3f x\n", count, Around(undo, 0) / Around(undo, count - 10));

  const std::string file = (std::filesystem::temp_directory_path() /
                            ("bench-designer-" + std::to_string(getpid()) + ".dfm"))
                               .string();
  std::ofstream(file) << text;
  const double open = Microseconds([&] { designer->Open(file, 0, 0); });
  const double plain = Microseconds([&] {
    TForm* form = new TForm(Application);
    form->LoadFromText(text, file);
    form->Show();
    delete form;
  });
  std::filesystem::remove(file);
  std::printf("open.%d %.1f us\n", count, open);
  std::printf("open.plain_form_%d %.1f us\n", count, plain);
  std::printf("open.ratio_to_plain_form %.3f x\n", open / plain);
  delete designer;
  DoneApplication();
  return 0;
}
