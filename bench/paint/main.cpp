// bench/paint: the cost of a full repaint of a 640 x 299 form with about 40
// controls, and of one posted message through the loop, each beside a
// baseline measured in the same run: filling (a pixel a store, and eight a
// store) and copying the same framebuffer, and an empty round trip of a plain queue. Besides: a
// move of six edits repainted, and a repaint of 100 and of 1,000 controls, a control.
#include "ExtCtrls.h"
#include "Forms.h"
#include "Headless.h"
#include "StdCtrls.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The average of Count calls of Body, in the fastest of five rounds: the
// machine's other work only ever adds time.
template <class F> double MicrosecondsEach(int Count, F&& Body) {
  double best = 0;
  for (int round = 0; round < 5; ++round) {
    auto start = Clock::now();
    for (int i = 0; i < Count; ++i)
      Body(i);
    const double each =
        std::chrono::duration<double, std::micro>(Clock::now() - start).count() / Count;
    best = round == 0 ? each : std::min(best, each);
  }
  return best;
}

void Print(const char* Name, double Value, const char* Unit) {
  std::printf("%s %.4f %s\n", Name, Value, Unit);
}

// Fills Pixels with eight pixels a store, as the library's fill does: the
// loop of single stores that std::fill compiles to here costs several times
// as much, so a baseline made of it alone would hide most of a repaint's work.
__attribute__((target_clones("avx2", "default"))) void FillWide(std::vector<std::uint32_t>& Pixels,
                                                                std::uint32_t Pixel) {
  using TEight = std::uint32_t __attribute__((vector_size(32)));
  const TEight eight = TEight{} + Pixel;
  std::size_t i = 0;
  for (; i + 8 <= Pixels.size(); i += 8)
    std::memcpy(Pixels.data() + i, &eight, sizeof eight);
  for (; i < Pixels.size(); ++i)
    Pixels[i] = Pixel;
}

// A form laid out like the demonstration's: two groups of labelled fields,
// buttons, a bottom panel.
TForm* BuildForm() {
  TForm* form = new TForm(Application);
  form->SetName("BenchForm");
  form->SetBounds(0, 0, 640, 299);
  form->SetCaption("Paint benchmark");
  int count = 0;
  for (int g = 0; g < 2; ++g) {
    TGroupBox* box = new TGroupBox(form);
    box->SetName("GroupBox" + std::to_string(g + 1));
    box->SetParent(form);
    box->SetBounds(Integer(g * 380), 0, 250, 241);
    box->SetCaption(g ? "Editing with Validated DBEdit" : "Editing with normal DBEdits");
    for (int i = 0; i < 6; ++i) {
      TLabel* label = new TLabel(form);
      label->SetName("Label" + std::to_string(++count));
      label->SetParent(box);
      label->SetBounds(16, Integer(24 + 26 * i), 60, 13);
      label->SetCaption("Field " + std::to_string(i + 1) + ":");
      TButton* button = new TButton(form);
      button->SetName("Button" + std::to_string(count));
      button->SetParent(box);
      button->SetBounds(84, Integer(19 + 26 * i), 121, 21);
      button->SetCaption("Value &" + std::to_string(i + 1));
    }
    for (int i = 0; i < 3; ++i) {
      TButton* button = new TButton(form);
      button->SetName("Action" + std::to_string(g * 3 + i + 1));
      button->SetParent(box);
      button->SetBounds(Integer(18 + 76 * i), 190, 70, 25);
      button->SetCaption(i == 0 ? "Ok" : i == 1 ? "Cancel" : "&Find");
    }
  }
  TPanel* panel = new TPanel(form);
  panel->SetName("Panel1");
  panel->SetParent(form);
  panel->SetAlign(alBottom);
  panel->SetHeight(25);
  panel->SetCaption("Ready");
  // The middle column: a few more labels where the demonstration has its memo.
  for (int i = 0; i < 6; ++i) {
    TLabel* note = new TLabel(form);
    note->SetName("Note" + std::to_string(i + 1));
    note->SetParent(form);
    note->SetBounds(262, Integer(8 + 20 * i), 100, 13);
    note->SetCaption("Explanation line " + std::to_string(i + 1));
  }
  return form;
}

// A repaint of a whole form of Count small windowed controls, in microseconds
// a control: the same at 100 controls and at 1,000 when each paint finds the
// next window to paint without searching from the first one.
double PaintEachOfMany(int Count) {
  TForm* many = new TForm(Application);
  many->SetBounds(0, 0, 640, 480);
  for (int i = 0; i < Count; ++i) {
    TPanel* panel = new TPanel(many);
    panel->SetParent(many);
    panel->SetBounds(Integer(i % 40 * 16), Integer(i / 40 * 16), 12, 12);
  }
  many->Show();
  Application->ProcessMessages();
  const double each = MicrosecondsEach(10, [&](int) {
    many->Invalidate();
    Application->ProcessMessages();
  });
  delete many;
  Application->ProcessMessages();
  return each / Count;
}

} // namespace

// `--move-only` measures only the move of six edits, longer, for a profiler;
// the form of the full repaint stays open beside it as in a whole run.
// `--repaint-only` measures only the full repaint, longer.
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  const bool moveOnly = only == "--move-only", repaintOnly = only == "--repaint-only";
  auto headless = std::make_unique<THeadlessBackend>();
  SetBackend(std::move(headless));
  TForm* form = BuildForm();
  form->Show();
  Application->ProcessMessages();
  const int controls = form->GetComponentCount();

  const int repaints = moveOnly ? 1 : repaintOnly ? 20000 : 1000;
  double repaint = MicrosecondsEach(repaints, [&](int) { form->Repaint(); });
  if (repaintOnly) {
    Print("paint.full_repaint", repaint / 1000.0, "ms");
    DoneApplication();
    return 0;
  }
  TRect client = form->GetClientRect();
  std::vector<std::uint32_t> frame(std::size_t(client.Width()) * std::size_t(client.Height()));
  std::vector<std::uint32_t> shown(frame.size());
  double fillCopy = MicrosecondsEach(repaints, [&](int i) {
    std::fill(frame.begin(), frame.end(), 0xC0C0C0u + std::uint32_t(i & 1));
    std::copy(frame.begin(), frame.end(), shown.begin());
  });
  double wideFillCopy = MicrosecondsEach(repaints, [&](int i) {
    FillWide(frame, 0xC0C0C0u + std::uint32_t(i & 1));
    std::copy(frame.begin(), frame.end(), shown.begin());
  });

  // A move of a form's six bound edits: each gets a new text, then the loop
  // paints what that invalidated.
  TForm* edits = new TForm(Application);
  edits->SetBounds(0, 0, 400, 240);
  std::vector<TEdit*> fields;
  for (int i = 0; i < 6; ++i) {
    TEdit* edit = new TEdit(edits);
    edit->SetParent(edits);
    edit->SetBounds(8, Integer(8 + 30 * i), 200, 21);
    fields.push_back(edit);
  }
  edits->Show();
  Application->ProcessMessages();
  const int moves = moveOnly ? 100000 : 5000;
  double move = MicrosecondsEach(moves, [&](int i) {
    for (TEdit* edit : fields)
      edit->SetText("Record " + std::to_string(i));
    Application->ProcessMessages();
  });
  if (moveOnly) {
    Print("paint.six_edits_move", move, "us");
    DoneApplication();
    return 0;
  }
  double moveText = MicrosecondsEach(moves, [&](int i) {
    for (TEdit* edit : fields)
      edit->SetText("Record " + std::to_string(i));
    ValidateRect(edits->GetHandle(), nullptr);
    for (TEdit* edit : fields)
      ValidateRect(edit->GetHandle(), nullptr);
  });
  delete edits;
  Application->ProcessMessages();

  const double paintEach100 = PaintEachOfMany(100), paintEach1000 = PaintEachOfMany(1000);

  const int messages = 100000;
  HWND wnd = form->GetHandle();
  double posted = MicrosecondsEach(messages, [&](int) {
    PostMessage(wnd, WM_USER + 1, 0, 0);
    Application->ProcessMessages();
  });
  std::deque<MSG> queue;
  volatile LRESULT sink = 0;
  LRESULT (*handler)(const MSG&) = [](const MSG& M) -> LRESULT { return LRESULT(M.message); };
  double plain = MicrosecondsEach(messages, [&](int i) {
    queue.push_back(MSG{wnd, WM_USER + 1, WPARAM(i), 0, 0});
    MSG m = queue.front();
    queue.pop_front();
    sink = sink + handler(m);
  });

  std::printf("paint.controls %d count\n", controls);
  Print("paint.full_repaint", repaint / 1000.0, "ms");
  Print("paint.baseline_fill_copy", fillCopy / 1000.0, "ms");
  Print("paint.repaint_vs_baseline", repaint / fillCopy, "x");
  Print("paint.baseline_wide_fill_copy", wideFillCopy / 1000.0, "ms");
  Print("paint.repaint_vs_wide_baseline", repaint / wideFillCopy, "x");
  Print("paint.six_edits_move", move, "us");
  Print("paint.six_edits_move_unpainted", moveText, "us");
  Print("paint.many_controls_each_100", paintEach100, "us");
  Print("paint.many_controls_each_1000", paintEach1000, "us");
  Print("paint.many_controls_1000_vs_100", paintEach1000 / paintEach100, "x");
  Print("loop.posted_message", posted, "us");
  Print("loop.baseline_plain_queue", plain, "us");
  Print("loop.posted_vs_baseline", posted / plain, "x");
  DoneApplication();
  return 0;
}
