// bench/msgpanel: the cost of showing a timed message (ShowMsg with its
// synchronous repaint) beside a baseline measured in the same run: a plain
// panel of the same size given a new caption and repainted at once.
#include "Forms.h"
#include "Headless.h"
#include "Msgpanel.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

void Print(const char* Name, double Value, const char* Unit) {
  std::printf("%s %.4f %s\n", Name, Value, Unit);
}

// Microseconds per call of Body, timed alone; Between runs untimed after each
// call (the message's colour phase ends, pending paints are done).
template <class F, class G> double MicrosecondsEach(int Count, F&& Body, G&& Between) {
  Clock::duration total{};
  for (int i = 0; i < Count; ++i) {
    auto start = Clock::now();
    Body(i);
    total += Clock::now() - start;
    Between();
  }
  return std::chrono::duration<double, std::micro>(total).count() / Count;
}

} // namespace

int main() {
  auto backend = std::make_unique<THeadlessBackend>();
  THeadlessBackend* headless = backend.get();
  SetBackend(std::move(backend));

  TForm* form = new TForm(Application);
  form->SetName("BenchForm");
  form->SetBounds(0, 0, 640, 299);
  auto* msg = new TMsgPanel(form);
  msg->SetName("MsgPanel1");
  msg->SetParent(form);
  msg->SetHeight(25);
  msg->SetColorTime(0); // one tick ends the colour phase, so no message waits
  msg->SetWarningBGColor(1, clYellow);
  msg->SetWarningBGColor(2, clRed);
  auto* plain = new TPanel(form);
  plain->SetName("Panel1");
  plain->SetParent(form);
  plain->SetAlign(alTop);
  plain->SetHeight(25);
  form->Show();
  Application->ProcessMessages();

  auto settle = [&] {
    headless->Advance(100);
    Application->ProcessMessages();
    headless->TakeBeeps();
  };
  const int count = 3000;
  double showMsg = MicrosecondsEach(
      count,
      [&](int i) { msg->ShowMsg("Required field " + std::to_string(i), Integer(i % 3), false); },
      settle);
  double caption = MicrosecondsEach(
      count,
      [&](int i) {
        plain->SetCaption("Required field " + std::to_string(i));
        plain->Update();
      },
      settle);

  std::printf("msgpanel.panel_size %dx%d px\n", int(msg->GetWidth()), int(msg->GetHeight()));
  Print("msgpanel.showmsg", showMsg, "us");
  Print("msgpanel.baseline_caption_repaint", caption, "us");
  Print("msgpanel.showmsg_vs_baseline", showMsg / caption, "x");
  DoneApplication();
  return 0;
}
