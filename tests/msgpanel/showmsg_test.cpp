// Showing messages: the caption chosen for a text, the severity's colours
// and the beep, the synchronous repaint, the timed phases at their exact
// ticks, and a message that waits for an earlier one.
#include "PanelFixture.h"

#include "SysUtils.h"

namespace {

class ShowMsgTest : public TPanelFixture {
protected:
  // What the screen shows (the last presented frame) inside the panel, left of its caption.
  std::uint32_t ShownPanelPixel() {
    const THeadlessSurface* s = Headless->FindSurface(std::uint32_t(Form->GetHandle()));
    const int x = Panel->GetLeft() + 30, y = Panel->GetTop() + 5;
    return s->Frame.Pixels[std::size_t(y) * std::size_t(s->Frame.Width) + std::size_t(x)];
  }
  struct TNotifyLog : TObject {
    std::vector<TObject*> Senders;
    std::function<void()> Then;
    void Notify(TObject* Sender) {
      Senders.push_back(Sender);
      if (Then) Then();
    }
  } Log;
};

TEST_F(ShowMsgTest, CaptionForAText) {
  struct TCase {
    std::vector<std::string> List;
    std::string Text, Caption;
  };
  const std::string big = "4294967296"; // beyond 32 bits: not a number StrToInt takes
  for (const TCase& c : std::vector<TCase>{
           {{}, "3", "3"},
           {{}, "abc", "abc"},
           {{"one", "two"}, "2", "two"},
           {{"one", "two"}, "1", "one"},
           {{"one", "two"}, "3", "Message 3 not found"},
           {{"one", "two"}, "0", "Message 0 not found"},
           {{"one", "two"}, "-1", "Message -1 not found"},
           {{"one", "two"}, " 2", "two"},
           {{"one", "two"}, "  7", "Message   7 not found"},
           {{"one", "two"}, "+2", "two"},
           {{"one", "two"}, "$2", "two"},
           {{"one", "two"}, "2 ", "2 "},
           {{"one", "two"}, "abc", "abc"},
           {{"one", "two"}, "", ""},
           {{"one", "two"}, "40000", "Message 40000 not found"},
           {{"one", "two"}, "-2147483648", "Message -2147483648 not found"},
           {{"one", "two"}, big, big},
       }) {
    Panel->GetMsgText()->Clear();
    for (const std::string& line : c.List)
      Panel->GetMsgText()->Add(line);
    Panel->ShowMsg(c.Text, 0, false);
    EXPECT_EQ(Panel->GetCaption(), c.Caption) << "'" << c.Text << "'";
    Tick(11); // the colour phase ends; the next message need not wait
  }
}

TEST_F(ShowMsgTest, SeverityColoursAndTheBeep) {
  struct TCase {
    Integer Severity;
    TColor Back, Font;
  };
  Panel->SetWarningFGColor(1, clBlue);
  Panel->SetWarningFGColor(2, clWhite);
  // Severities outside 0..2 take the nearest one's colours.
  for (TCase c : {TCase{0, clLime, clWindowText}, TCase{1, clYellow, clBlue},
                  TCase{2, clRed, clWhite}, TCase{-1, clLime, clWindowText},
                  TCase{7, clRed, clWhite}, TCase{-32768, clLime, clWindowText}}) {
    Panel->ShowMsg("coloured", c.Severity, false);
    EXPECT_EQ(Panel->GetColor(), c.Back) << c.Severity;
    EXPECT_EQ(Panel->GetFont()->GetColor(), c.Font) << c.Severity;
    EXPECT_EQ(Headless->TakeBeeps(), std::vector<UINT>{MB_ICONEXCLAMATION});
    Tick(11);
  }
  Panel->SetDoBeep(false);
  Panel->ShowMsg("quiet", 1, false);
  EXPECT_EQ(Headless->TakeBeeps(), std::vector<UINT>{});
}

// The message is on the screen when ShowMsg returns, before the loop runs again.
TEST_F(ShowMsgTest, RepaintsAtOnce) {
  Panel->ShowMsg("Required field", 2, false);
  EXPECT_EQ(ShownPanelPixel(), Rgb(clRed));
  Headless->Screenshot(ShotPath("msgpanel_colour_phase.png"));
  Tick(11);
  EXPECT_EQ(ShownPanelPixel(), Rgb(clBtnFace));
  Headless->Screenshot(ShotPath("msgpanel_text_phase.png"));
  Tick(20);
  Headless->Screenshot(ShotPath("msgpanel_idle.png"));
}

// Colours back at the first tick past ColorTime, the caption cleared at the
// first past WarningTime; both count from the same start.
TEST_F(ShowMsgTest, PhasesEndAtTheirTicks) {
  struct TCase {
    Integer ColorTime, WarningTime;
    int ColourTick, ClearTick;
  };
  for (TCase c : {TCase{1000, 5000, 11, 51}, TCase{1000, 3000, 11, 31}, TCase{1000, 1000, 11, 11},
                  TCase{1000, 500, 11, 11}, TCase{0, 0, 1, 1}, TCase{-5, 250, 1, 3},
                  TCase{950, 1050, 10, 11}}) {
    Panel->SetColorTime(c.ColorTime);
    Panel->SetWarningTime(c.WarningTime);
    Log.Senders.clear();
    Panel->SetOnTimer(TNotifyEvent(&Log, &TNotifyLog::Notify));
    Panel->ShowMsg("timed", 2, false);
    for (int tick = 1; tick <= c.ClearTick; ++tick) {
      Tick();
      const bool coloured = tick < c.ColourTick, shown = tick < c.ClearTick;
      EXPECT_EQ(Panel->GetColor(), coloured ? clRed : clBtnFace) << c.ColorTime << " tick " << tick;
      EXPECT_EQ(Panel->GetBusy(), coloured) << c.ColorTime << " tick " << tick;
      EXPECT_EQ(Panel->GetCaption(), shown ? "timed" : "") << c.WarningTime << " tick " << tick;
      EXPECT_EQ(Panel->GetPhase(), coloured ? 1 : shown ? 2 : 0);
    }
    EXPECT_EQ(Log.Senders, std::vector<TObject*>{Panel}) << "OnTimer once, with the panel";
    EXPECT_FALSE(TimerOf(Panel)->GetEnabled()) << "an idle panel runs no timer";
  }
}

// Times that the 16-bit count could never pass still end their phases.
TEST_F(ShowMsgTest, TheLongestTimesEnd) {
  const Integer longest = std::numeric_limits<SmallInt>::max();
  Panel->SetColorTime(longest);
  Panel->SetWarningTime(longest);
  Panel->ShowMsg("long", 1, false);
  const int ticks = int(longest / 100) + 1;
  Tick(ticks - 1);
  EXPECT_TRUE(Panel->GetBusy());
  Tick();
  EXPECT_FALSE(Panel->GetBusy());
  EXPECT_EQ(Panel->GetCaption(), "");
}

TEST_F(ShowMsgTest, ASecondMessageWaitsForTheFirstsColourPhase) {
  ClockRunsWhileIdle();
  Panel->ShowMsg("first", 2, false);
  const std::uint64_t start = Headless->Now();
  Panel->ShowMsg("second", 1, false);
  EXPECT_EQ(Headless->Now() - start, 1100u) << "returns at the 11th tick";
  EXPECT_EQ(Panel->GetCaption(), "second");
  EXPECT_EQ(Panel->GetColor(), clYellow);
  EXPECT_TRUE(Panel->GetBusy());
  // The count starts again: 30 more ticks show the text, the 31st clears it.
  Headless->SetIdleFeeder(nullptr);
  Tick(30);
  EXPECT_EQ(Panel->GetCaption(), "second");
  Tick();
  EXPECT_EQ(Panel->GetCaption(), "");
}

TEST_F(ShowMsgTest, AMessageShownFromOnTimerRunsItsOwnCycle) {
  Log.Then = [&] {
    if (Log.Senders.size() == 1) Panel->ShowMsg("again", 0, false);
  };
  Panel->SetOnTimer(TNotifyEvent(&Log, &TNotifyLog::Notify));
  Panel->ShowMsg("first", 2, false);
  Tick(31);
  EXPECT_EQ(Panel->GetCaption(), "again");
  EXPECT_EQ(Panel->GetColor(), clLime);
  EXPECT_TRUE(TimerOf(Panel)->GetEnabled());
  Tick(31);
  EXPECT_EQ(Panel->GetCaption(), "");
  EXPECT_EQ(Log.Senders.size(), 2u);
}

} // namespace
