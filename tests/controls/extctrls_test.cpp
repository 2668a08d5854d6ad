// Panels and timers: what a panel paints and how it docks and resizes, and
// timers on the virtual clock.
#include "FormFixture.h"
#include "NotifyCounter.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "SysUtils.h"

#include <limits>

namespace {

// Panel tests set properties on one 200 by 41 panel and read its frame and caption back as pixels
// of the form, or the bounds of children aligned in it. Timer tests need no window: they move the
// backend's clock by exact milliseconds, pump, and count the OnTimer calls, so they depend on no
// real time. A timer's state is also checked by asking whether any timer is due at all, which
// works only while no other timer is running.
class PanelTest : public TFormFixture {
protected:
  // The form is not shown here: some tests set bevels and borders before the first paint, and one
  // checks alignment without showing it.
  void SetUp() override {
    TFormFixture::SetUp();
    Form = NewForm("Form1", 320, 240);
    Panel = Add<TPanel>(Form, "Panel1", Bounds(20, 20, 200, 41));
    Panel->SetCaption("Centre");
  }
  // The bounding box, in panel coordinates, of what is drawn inside the
  // bevels on the Background colour (text is smoothed: any other colour counts).
  TRect Ink(std::uint32_t Background) {
    // The box starts inside out, so if no pixel differs from the background it stays that way and
    // counts as empty. Right and Bottom are exclusive: a single pixel at 5, 7 gives 5, 7, 6, 8.
    TRect box{1 << 20, 1 << 20, -1, -1};
    for (int y = 2; y < Panel->GetHeight() - 2; ++y)
      for (int x = 2; x < Panel->GetWidth() - 2; ++x)
        if (PixelAt(Form, Panel->GetLeft() + x, Panel->GetTop() + y) != Background) {
          box.Left = std::min(box.Left, x);
          box.Top = std::min(box.Top, y);
          box.Right = std::max(box.Right, x + 1);
          box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box;
  }
  TForm* Form = nullptr;
  TPanel* Panel = nullptr;
};

TEST_F(PanelTest, PaintsRaisedBevelAndCentredCaption) {
  Form->Show();
  Pump();
  auto at = [&](int x, int y) { return PixelAt(Form, Panel->GetLeft() + x, Panel->GetTop() + y); };
  EXPECT_EQ(at(0, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(at(199, 40), Rgb(clBtnShadow));
  EXPECT_EQ(at(3, 3), Rgb(clBtnFace));
  TRect text = Ink(Rgb(clBtnFace));
  ASSERT_FALSE(text.IsEmpty());
  // The centre of 200 by 41 is 100, 20.5. The vertical tolerance is wider because letters do not
  // fill their line height evenly above and below.
  EXPECT_NEAR((text.Left + text.Right) / 2.0, 100, 1.5);
  EXPECT_NEAR((text.Top + text.Bottom) / 2.0, 20.5, 3);

  Panel->SetAlignment(taLeftJustify);
  Pump();
  EXPECT_LE(Ink(Rgb(clBtnFace)).Left, 3);
}

TEST_F(PanelTest, ColourAndFontColourShowAtOnceOnUpdate) {
  Form->Show();
  Pump();
  Panel->SetColor(clLime);
  Panel->GetFont()->SetColor(clRed);
  Panel->Update(); // paints now, without the message loop
  EXPECT_EQ(PixelAt(Form, Panel->GetLeft() + 5, Panel->GetTop() + 5), Rgb(clLime));
  bool red = false;
  // Row 20 is the middle of the 41 rows and crosses the caption. Smoothing blends the edges of the
  // letters, so one pixel of pure red is enough.
  for (int x = 0; x < Panel->GetWidth(); ++x)
    red |= PixelAt(Form, Panel->GetLeft() + x, Panel->GetTop() + 20) == Rgb(clRed);
  EXPECT_TRUE(red) << "the caption in the font's colour";
  EXPECT_FALSE(Ink(Rgb(clLime)).IsEmpty());
}

TEST_F(PanelTest, LoweredInnerBevelAndBorder) {
  Panel->SetBevelInner(bvLowered);
  Panel->SetBorderWidth(2);
  Form->Show();
  Pump();
  auto at = [&](int x, int y) { return PixelAt(Form, Panel->GetLeft() + x, Panel->GetTop() + y); };
  EXPECT_EQ(at(0, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(at(1, 1), Rgb(clBtnFace)) << "the border";
  // The outer bevel takes offset 0 and the border of 2 takes offsets 1 and 2, so the inner bevel
  // starts at 3.
  EXPECT_EQ(at(3, 3), Rgb(clBtnShadow)) << "the inner bevel is lowered";
}

// A panel docked at the bottom follows its parent; every resize fires OnResize
// through the virtual Resize, which a subclass overrides.
class TResizingPanel : public TPanel {
public:
  using TPanel::TPanel;
  int Resizes = 0;

protected:
  // The inherited call is what fires OnResize; without it the handler's count would fall behind
  // Resizes.
  void Resize() override {
    ++Resizes;
    TPanel::Resize();
  }
};

TEST_F(PanelTest, DocksAndResizes) {
  auto* docked = new TResizingPanel(Form);
  TNotifyCounter onResize;
  // Connected before the first size change, so that the handler and the override count the same
  // resizes.
  docked->SetOnResize(onResize.Handler());
  docked->SetHeight(25);
  docked->SetParent(Form);
  docked->SetAlign(alBottom);
  Form->Show();
  Pump();
  TRect client = Form->GetClientRect();
  EXPECT_EQ(docked->GetBoundsRect(), Rect(0, client.Bottom - 25, client.Right, client.Bottom));
  // Docking has already resized the panel, so only what the wider form adds is looked at.
  int before = docked->Resizes;
  Form->SetWidth(400);
  Pump();
  EXPECT_EQ(docked->GetWidth(), Form->GetClientWidth());
  EXPECT_GT(docked->Resizes, before);
  EXPECT_EQ(onResize.Count, docked->Resizes);
}

TEST_F(PanelTest, AlignedChildrenStayInsideTheBevels) {
  Panel->SetBevelInner(bvRaised);
  Panel->SetBorderWidth(3);
  auto* inner = Add<TPanel>(Panel, "Inner", Bounds(0, 0, 10, 10));
  inner->SetAlign(alClient);
  // The frame is 5 wide on each side: outer bevel 1, border 3, inner bevel 1. That leaves 5 to 195
  // across and 5 to 36 down.
  EXPECT_EQ(inner->GetBoundsRect(), Rect(5, 5, 195, 36));
}

// A frame wider than the panel draws the rings that fit and ends; nothing is
// left inside it for the caption or an aligned child.
TEST_F(PanelTest, FramesWiderThanThePanelEndWhereItEnds) {
  auto* inner = Add<TPanel>(Panel, "Inner", Bounds(0, 0, 10, 10));
  inner->SetAlign(alClient);
  Panel->SetBevelInner(bvLowered);
  // With the largest Integer for both widths, adding up the frame in plain Integers would
  // overflow. The outer bevel must still reach both corners and the child must shrink to 0 by 0,
  // not to a negative size.
  Panel->SetBevelWidth(std::numeric_limits<Integer>::max());
  Panel->SetBorderWidth(std::numeric_limits<Integer>::max());
  Form->Show();
  Pump();
  EXPECT_EQ(PixelAt(Form, Panel->GetLeft(), Panel->GetTop()), Rgb(clBtnHighlight));
  EXPECT_EQ(PixelAt(Form, Panel->GetLeft() + 199, Panel->GetTop() + 40), Rgb(clBtnShadow));
  EXPECT_EQ(inner->GetWidth(), 0);
  EXPECT_EQ(inner->GetHeight(), 0);
}

// ---- timers ----

class TimerTest : public TFormFixture {
protected:
  // Lets Ms of the clock pass, handling what falls due.
  void Wait(std::uint32_t Ms) {
    Headless->Advance(Ms);
    Pump();
  }
  static bool TimerRuns() {
    std::uint64_t due;
    // Only the answer whether a timer is set matters; the time it falls due is discarded.
    return NextTimerDue(due);
  }
};

TEST_F(TimerTest, FiresOnTheVirtualClock) {
  TTimer timer(nullptr);
  TNotifyCounter counter;
  timer.SetInterval(100);
  timer.SetOnTimer(counter.Handler());
  // The boundary is exact: nothing at 99 ms, the first call at 100, the second at 200.
  Wait(99);
  EXPECT_EQ(counter.Count, 0);
  Wait(1);
  EXPECT_EQ(counter.Count, 1);
  Wait(100);
  EXPECT_EQ(counter.Count, 2);
  timer.SetEnabled(false);
  Wait(500);
  EXPECT_EQ(counter.Count, 2);
}

TEST_F(TimerTest, SettingTheIntervalRestartsTheTimer) {
  TTimer timer(nullptr);
  TNotifyCounter counter;
  timer.SetOnTimer(counter.Handler());
  Wait(600);
  // The 600 ms already passed are more than the new period, yet they do not count: the timer fires
  // 500 ms from here, not at once.
  timer.SetInterval(500);
  Wait(499);
  EXPECT_EQ(counter.Count, 0) << "the period starts anew";
  Wait(1);
  EXPECT_EQ(counter.Count, 1);
}

TEST_F(TimerTest, RunsOnlyWhenEnabledWithIntervalAndHandlerOutsideDesign) {
  struct TCase {
    bool Enabled;
    Cardinal Interval;
    bool Handler;
    bool Designing;
    bool Runs;
  };
  // The first row is the only one that runs; each of the others changes a single condition, so
  // each condition alone is shown to stop the timer.
  const TCase cases[] = {
      {true, 1000, true, false, true}, {false, 1000, true, false, false},
      {true, 0, true, false, false},   {true, 1000, false, false, false},
      {true, 1000, true, true, false},
  };
  for (const TCase& c : cases) {
    // Created inside the loop, so the timer of one case is gone before the next asks whether any
    // timer runs.
    TTimer timer(nullptr);
    TNotifyCounter counter;
    timer.SetDesigning(c.Designing);
    timer.SetEnabled(c.Enabled);
    timer.SetInterval(c.Interval);
    timer.SetOnTimer(c.Handler ? counter.Handler() : TNotifyEvent());
    EXPECT_EQ(TimerRuns(), c.Runs)
        << c.Enabled << " " << c.Interval << " " << c.Handler << " " << c.Designing;
  }
  EXPECT_FALSE(TimerRuns()) << "a freed timer stops";
}

TEST_F(TimerTest, OwnedTimerStopsWithItsOwner) {
  TForm* form = NewForm("Form1");
  auto* timer = new TTimer(form);
  TNotifyCounter counter;
  timer->SetOnTimer(counter.Handler());
  EXPECT_TRUE(TimerRuns());
  // The form owns the timer and frees it, so the test must not delete the timer itself.
  delete form;
  EXPECT_FALSE(TimerRuns());
}

// An exception in OnTimer goes to the default error report; the timer goes on.
TEST_F(TimerTest, ErrorInOnTimerIsReported) {
  TTimer timer(nullptr);
  TNotifyCounter counter;
  counter.Then = [] { throw EConvertError("'x' is not a valid integer value"); };
  timer.SetInterval(100);
  timer.SetOnTimer(counter.Handler());
  // The error report waits for an answer inside the Wait below, so the Return that closes it has
  // to be arranged beforehand.
  WhenIdle({[&] { Headless->PressKey(VK_RETURN); }});
  Wait(100);
  // The report ends the exception's message with a full stop that the message itself lacks.
  EXPECT_EQ(Application->TakeErrorReports(),
            std::vector<std::string>{"'x' is not a valid integer value."});
  EXPECT_TRUE(TimerRuns());
}

} // namespace
