// bench/msgpanel idle: the CPU time that a locked message costs while the
// user does nothing, in a real window (it needs a display: run it under
// Xvfb). The lock waits for ten seconds; a timer of the program then closes
// the main form, which ends the wait and the program.
#include "Driver.h"
#include "Forms.h"
#include "Msgpanel.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct TCloser : TObject {
  void Close(TObject*) { Application->GetMainForm()->Close(); }
};

} // namespace

int main(int Argc, char** Argv) {
  TForm* form = nullptr;
  TMsgPanel* panel = nullptr;
  TCloser closer;
  return RunProgram("bench_msgpanel_idle", Argc, Argv, [&] {
    Application->CreateForm(form);
    form->SetName("IdleForm");
    form->SetCaption("Locked message");
    form->SetBounds(100, 100, 400, 150);
    panel = new TMsgPanel(form);
    panel->SetName("MsgPanel1");
    panel->SetParent(form);
    panel->SetHeight(25);
    panel->SetDoBeep(false);
    auto* timer = new TTimer(form);
    timer->SetInterval(10000);
    timer->SetOnTimer(TNotifyEvent(&closer, &TCloser::Close));
    form->Show();
    Application->ProcessMessages();

    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    panel->ShowMsg("Locked: press <ESC> to continue", 2, true);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double used = CpuSeconds() - cpu;
    std::printf("msgpanel.locked_wait_wall %.2f s\n", wall);
    std::printf("msgpanel.locked_wait_cpu %.4f s\n", used);
    std::printf("msgpanel.locked_wait_cpu_share %.3f %%\n", 100.0 * used / wall);
  });
}
