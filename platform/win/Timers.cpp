// Timers.cpp - timers per (window, id) on the backend's clock.
//
// A due timer yields one WM_TIMER per due check, however many periods have
// passed, and is then rescheduled from now: a slow program gets fewer ticks,
// never a burst of them.
#include "WindowManager.h"

#include <algorithm>

namespace {

bool IsDue(const TTimer& T, std::uint64_t Now) {
  return T.Due <= Now;
}

} // namespace

// IDEvent 0 is refused: it is the "no timer" result.
UINT SetTimer(HWND Wnd, UINT IDEvent, UINT Elapse) {
  if (!IsWindow(Wnd) || IDEvent == 0) return 0;
  Elapse = std::max(Elapse, 1u);
  std::uint64_t Due = Backend().Now() + Elapse;
  auto& Timers = WM().Timers;
  auto It = std::find_if(Timers.begin(), Timers.end(),
                         [&](const TTimer& T) { return T.Wnd == Wnd && T.Id == IDEvent; });
  if (It != Timers.end())
    *It = TTimer{Wnd, IDEvent, Elapse, Due};
  else
    Timers.push_back(TTimer{Wnd, IDEvent, Elapse, Due});
  return IDEvent;
}

bool KillTimer(HWND Wnd, UINT IDEvent) {
  auto& Timers = WM().Timers;
  auto Before = Timers.size();
  std::erase_if(Timers, [&](const TTimer& T) { return T.Wnd == Wnd && T.Id == IDEvent; });
  return Timers.size() != Before;
}

void KillWindowTimers(HWND Wnd) {
  std::erase_if(WM().Timers, [&](const TTimer& T) { return T.Wnd == Wnd; });
}

bool NextTimerDue(std::uint64_t& At) {
  const auto& Timers = WM().Timers;
  if (Timers.empty()) return false;
  auto Next = std::min_element(Timers.begin(), Timers.end(),
                               [](const TTimer& A, const TTimer& B) { return A.Due < B.Due; });
  At = Next->Due;
  return true;
}

// The timer due longest ago goes first, so that no timer starves another.
bool TakeDueTimer(MSG& Msg, bool Remove) {
  auto& Timers = WM().Timers;
  if (Timers.empty()) return false; // the usual case: no clock to read
  std::uint64_t Now = Backend().Now();
  TTimer* Best = nullptr;
  for (TTimer& T : Timers)
    if (IsDue(T, Now) && (!Best || T.Due < Best->Due)) Best = &T;
  if (!Best) return false;
  Msg = MSG{Best->Wnd, WM_TIMER, Best->Id, 0, GetTickCount()};
  if (Remove) Best->Due = Now + Best->Elapse;
  return true;
}
