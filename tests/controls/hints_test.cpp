// Help hints: when a hint shows on the virtual clock, which text it shows,
// and what takes it away.
#include "FormFixture.h"

#include "ExtCtrls.h"
#include "Forms.h"
#include "Hints.h"
#include "StdCtrls.h"

namespace {

// Rests a simulated pointer on controls for an exact time on the virtual clock and reads from the
// application's hint tracker which hint shows. The form holds a button with a two-part hint, a
// button whose ShowHint is left alone, and a label inside a panel. Every pointer move, key or
// clock step is followed by Pump, so that its effects are in place before a test looks.
class HintTest : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    Form = NewForm("Form1", 320, 240);
    Save = Add<TButton>(Form, "Save", Bounds(10, 10, 80, 25));
    Save->SetHint("Save|Writes the file to disk");
    Save->SetShowHint(true);
    Quiet = Add<TButton>(Form, "Quiet", Bounds(100, 10, 80, 25));
    Quiet->SetHint("never shown");
    Panel = Add<TPanel>(Form, "Panel1", Bounds(10, 60, 200, 100));
    Panel->SetShowHint(true);
    Caption = Add<TLabel>(Panel, "Caption", Bounds(10, 10, 80, 16));
    Caption->SetHint("A label's own hint");
    Form->Show();
    Pump();
  }
  // The move is pumped before the clock advances, so that Ms counts from an arrival already
  // handled; the second Pump lets whatever fell due take effect.
  void Rest(TControl* Control, std::uint32_t Ms) {
    PushMouse(Control, TInputEvent::MouseMove, Point(5, 5));
    Pump();
    Headless->Advance(Ms);
    Pump();
  }
  // Joins the control's name and the text, as in "Save: Save", so that one comparison checks both;
  // an empty string means that no control has a hint showing.
  std::string Shown() const {
    const THintTracker* hints = Application->GetHints();
    return hints->ShownControl() ? hints->ShownControl()->GetName() + ": " + hints->ShownText()
                                 : "";
  }
  TForm* Form = nullptr;
  TButton *Save = nullptr, *Quiet = nullptr;
  TPanel* Panel = nullptr;
  TLabel* Caption = nullptr;
};

TEST_F(HintTest, ShowsTheShortHintOnceThePointerHasRested) {
  struct TCase {
    TControl* HintControl;
    std::uint32_t Ms;
    std::string Expected;
  };
  const TCase cases[] = {
      {Save, 499, ""},
      {Save, 500, "Save: Save"},                     // the text before '|' alone
      {Quiet, 2000, ""},                             // ShowHint off
      {Caption, 500, "Caption: A label's own hint"}, // windowless, ShowHint from its parent
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.HintControl->GetName() + " " + std::to_string(c.Ms));
    // Save comes twice in a row: without this move the second case would begin with the pointer
    // already on it and 499 ms gone.
    PushMouse(Form, TInputEvent::MouseMove, Point(280, 180)); // away, over the bare form
    Pump();
    Rest(c.HintControl, c.Ms);
    EXPECT_EQ(Shown(), c.Expected);
  }
  // The window shows below the pointer, on the screen.
  Rest(Save, 500);
  const TRect r = Application->GetHints()->ShownBounds();
  EXPECT_GT(r.Top, Save->ClientToScreen(Point(5, 5)).Y);
  EXPECT_GT(r.Width(), 0);
}

TEST_F(HintTest, GoesWhenThePointerLeavesOrAKeyOrAButtonIsPressedOrInTime) {
  const THintTracker* hints = Application->GetHints();
  const std::vector<std::pair<std::string, std::function<void()>>> endings = {
      {"leave", [&] { PushMouse(Quiet, TInputEvent::MouseMove, Point(5, 5)); }},
      {"off the windows",
       [&] { Headless->MoveMouse(Form->ClientToScreen(Point(Form->GetWidth() + 100, 0))); }},
      {"key", [&] { Headless->PressKey(VK_SHIFT); }},
      {"click", [&] { PushClick(Save); }},
      {"in time",
       [&] {
         Headless->Advance(hints->GetHintHidePause() - 1);
         Pump();
         // A failed ASSERT leaves only this lambda; the loop below still runs its own checks.
         ASSERT_EQ(Shown(), "Save: Save");
         Headless->Advance(1);
       }},
  };
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    PushMouse(Form, TInputEvent::MouseMove, Point(280, 180));
    Pump();
    Rest(Save, 500);
    ASSERT_EQ(Shown(), "Save: Save");
    end();
    Pump();
    EXPECT_EQ(Shown(), "");
    // Resting on does not bring it back; only a new arrival does.
    Headless->Advance(1000);
    Pump();
    EXPECT_EQ(Shown(), "");
  }
}

TEST_F(HintTest, AControlBeingDesignedShowsNone) {
  Save->SetDesigning(true);
  // Save has ShowHint on and 1000 ms is twice the wait that shows its hint above, so only the
  // designing state can hold it back.
  Rest(Save, 1000);
  EXPECT_EQ(Shown(), "");
}

} // namespace
