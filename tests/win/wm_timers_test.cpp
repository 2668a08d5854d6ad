// Timers on the headless backend's virtual clock.
#include "WmFixture.h"

namespace {

// Checks SetTimer, KillTimer and NextTimerDue without real waiting, by moving the headless
// backend's clock by hand. SetUp makes the window T and pumps once before a test starts. After
// clears the log, advances the clock, pumps and returns the ids of the ticks logged, so each call
// sees its own ticks only, while the clock runs on from one call to the next.
class TTimers : public TWmFixture {
protected:
  void SetUp() override {
    TWmFixture::SetUp();
    T = Top();
    Pump();
  }
  // The timer ids that fire when the clock has moved by Ms.
  std::vector<WPARAM> After(std::uint32_t Ms) {
    Log.clear();
    Headless->Advance(Ms);
    Pump();
    std::vector<WPARAM> Ids;
    for (const TLogged& L : Only(WM_TIMER))
      Ids.push_back(L.WParam);
    return Ids;
  }
  HWND T = 0;
};

TEST_F(TTimers, FireWhenDueOnlyOncePerCheckAndRescheduleFromNow) {
  EXPECT_EQ(SetTimer(T, 5, 100), 5u);
  EXPECT_EQ(After(99), std::vector<WPARAM>{});
  EXPECT_EQ(After(1), std::vector<WPARAM>{5});
  EXPECT_EQ(After(350), std::vector<WPARAM>{5}) << "several periods passed, one tick";
  // The late tick came at 450 from the start, so the next is due at 550 and not at 500, where a
  // fixed grid would put it.
  EXPECT_EQ(After(99), std::vector<WPARAM>{}) << "rescheduled from the late tick";
  EXPECT_EQ(After(1), std::vector<WPARAM>{5});
}

TEST_F(TTimers, SeveralTimersFireInDueOrder) {
  SetTimer(T, 1, 30);
  SetTimer(T, 2, 10);
  HWND Other = Top();
  SetTimer(Other, 1, 20);
  Pump();
  Log.clear();
  Headless->Advance(30);
  Pump();
  std::vector<TLogged> Expected = {
      {T, WM_TIMER, 2, 0}, {Other, WM_TIMER, 1, 0}, {T, WM_TIMER, 1, 0}};
  std::vector<TLogged> Got = Only(WM_TIMER);
  EXPECT_EQ(Got, Expected);
}

TEST_F(TTimers, KillStopsAndSetAgainRestarts) {
  SetTimer(T, 1, 10);
  Headless->Advance(5);
  // Set at 0 the timer was due at 10; set again at 5 it is due at 15, so the first After(5) stays
  // empty.
  SetTimer(T, 1, 10); // restarts the period
  EXPECT_EQ(After(5), std::vector<WPARAM>{});
  EXPECT_EQ(After(5), std::vector<WPARAM>{1});
  EXPECT_TRUE(KillTimer(T, 1));
  EXPECT_FALSE(KillTimer(T, 1));
  EXPECT_EQ(After(100), std::vector<WPARAM>{});
  EXPECT_EQ(SetTimer(9999, 1, 10), 0u);
  EXPECT_EQ(SetTimer(T, 0, 10), 0u);
}

TEST_F(TTimers, NextTimerDueIsTheEarliest) {
  std::uint64_t At = 0;
  EXPECT_FALSE(NextTimerDue(At));
  Headless->Advance(1000);
  SetTimer(T, 1, 50);
  SetTimer(T, 2, 20);
  ASSERT_TRUE(NextTimerDue(At));
  EXPECT_EQ(At, 1020u);
  DestroyWindow(T);
  EXPECT_FALSE(NextTimerDue(At));
}

} // namespace
