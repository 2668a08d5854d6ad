// Labels, buttons and group boxes: clicking, keys, accelerators, default and
// cancel buttons, label sizing, the published tables and what they paint.
#include "FormFixture.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <algorithm>
#include <utility>

namespace {

// The tests put real controls on a form, drive them with mouse input, keys or direct messages, and
// then compare what changed: the click log, the focus, the bounds or single pixels of the painted
// form. TClicks is the log: its handler appends the sender's name, so one comparison shows which
// buttons fired, how often and in what order. Label tests take their expected sizes from text
// measured in the label's own font instead of fixed pixel numbers. The last test needs no form and
// reads the class tables directly.
struct TClicks : TObject {
  std::vector<std::string> Log;
  // The cast is unchecked, so the handler suits only events whose sender is a component. It logs
  // the name, not the caption: "Ok" rather than "&Ok".
  void Clicked(TObject* Sender) { Log.push_back(static_cast<TComponent*>(Sender)->GetName()); }
  TNotifyEvent Handler() { return TNotifyEvent(this, &TClicks::Clicked); }
};

// Other is created first and holds the focus once the form is shown, so a test starts with no
// button focused. Tests that depend on this, such as Enter reaching the default button, break if a
// focusable control is added before it.
class ButtonTest : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    Form = NewForm("Form1");
    Other = Add<TWinControl>(Form, "Other",
                             Bounds(10, 10, 60, 20)); // a focusable control that is no button
    Other->SetTabStop(true);
    Ok = Add<TButton>(Form, "Ok", Bounds(10, 50, 75, 25));
    Ok->SetCaption("&Ok");
    Ok->SetDefault(true);
    Cancel = Add<TButton>(Form, "Cancel", Bounds(100, 50, 75, 25));
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
    Apply = Add<TButton>(Form, "Apply", Bounds(190, 50, 75, 25));
    Apply->SetCaption("&Apply");
    // One handler serves all three buttons, which keeps the order of clicks across them in a
    // single list.
    for (TButton* b : {Ok, Cancel, Apply})
      b->SetOnClick(Clicks.Handler());
    Form->Show();
    Pump();
  }

  TForm* Form = nullptr;
  TWinControl* Other = nullptr;
  TButton *Ok = nullptr, *Cancel = nullptr, *Apply = nullptr;
  TClicks Clicks;
};

TEST_F(ButtonTest, MouseClickFocusesAndClicksOnce) {
  ASSERT_TRUE(Other->Focused());
  Click(Apply);
  EXPECT_TRUE(Apply->Focused());
  EXPECT_EQ(Clicks.Log, std::vector<std::string>{"Apply"});
}

TEST_F(ButtonTest, ReleaseOutsideDoesNotClick) {
  // The points are relative to the button. Apply is 25 pixels high, so the press at y = 5 is
  // inside it and the release at y = 60 is well below it.
  Drag(Apply, Point(5, 5), Point(5, 60));
  EXPECT_TRUE(Clicks.Log.empty());
  EXPECT_TRUE(Apply->Focused()) << "the press took the focus";
  // The capture has to end even when no click results, or later mouse input would still go to this
  // button.
  EXPECT_EQ(GetCapture(), HWND(0));
}

// An exit handler that keeps the focus where it was (a check that failed)
// stops the click that was moving the focus away.
TEST_F(ButtonTest, AnExitThatKeepsTheFocusStopsTheClick) {
  struct THold : TObject {
    TWinControl* Control = nullptr;
    // Runs while the focus is leaving Control and takes it straight back. Control must be set
    // before the event can fire.
    void Exit(TObject*) { Control->SetFocus(); }
  } hold;
  hold.Control = Other;
  Other->SetOnExit(TNotifyEvent(&hold, &THold::Exit));
  Click(Apply);
  EXPECT_TRUE(Clicks.Log.empty());
  EXPECT_TRUE(Other->Focused());
  // A press that was called off must not leave the mouse captured either.
  EXPECT_EQ(GetCapture(), HWND(0));
  // Once the handler lets the focus go, the click goes through.
  Other->SetOnExit(TNotifyEvent());
  // Clearing the event also drops its link to hold, a local that the form outlives.
  Click(Apply);
  EXPECT_EQ(Clicks.Log, std::vector<std::string>{"Apply"});
}

TEST_F(ButtonTest, SpaceClicksTheFocusedButton) {
  Apply->SetFocus();
  Key(VK_SPACE);
  EXPECT_EQ(Clicks.Log, std::vector<std::string>{"Apply"});
}

TEST_F(ButtonTest, EnterClicksTheDefaultButtonUnlessAnotherButtonHasTheFocus) {
  // Other has the focus at first, so Enter goes to the default button Ok. With Apply focused it
  // goes to Apply, and the third press shows that Ok gets its role back once the focus is on a
  // control that is no button.
  Key(VK_RETURN);
  Apply->SetFocus();
  Key(VK_RETURN);
  Other->SetFocus();
  Key(VK_RETURN);
  EXPECT_EQ(Clicks.Log, (std::vector<std::string>{"Ok", "Apply", "Ok"}));
}

// Buttons hear where the focus goes wherever they are: in a box, moved into
// one and out of it again after the form was shown.
TEST_F(ButtonTest, ButtonsInABoxHearWhereTheFocusGoes) {
  auto* box = Add<TGroupBox>(Form, "Box", Bounds(10, 90, 200, 60));
  auto* inBox = Add<TButton>(box, "InBox", Bounds(10, 20, 75, 25));
  inBox->SetOnClick(Clicks.Handler());
  // Ok now sits one level deeper than when the form was shown, and must still learn that InBox,
  // then Other, took the focus.
  Ok->SetParent(box);
  inBox->SetFocus();
  Key(VK_RETURN);
  Other->SetFocus();
  Key(VK_RETURN);
  Apply->SetFocus();
  // Ok moves back while Apply has the focus, so Enter is not Ok's at that moment. It clicks again
  // only if the change to Other reaches it under its new parent.
  Ok->SetParent(Form);
  Other->SetFocus();
  Key(VK_RETURN);
  EXPECT_EQ(Clicks.Log, (std::vector<std::string>{"InBox", "Ok", "Ok"}));
}

TEST_F(ButtonTest, EscapeClicksTheCancelButton) {
  // Focus is on Apply and the default is Ok, so a click on Cancel can come only from its cancel
  // role.
  Apply->SetFocus();
  Key(VK_ESCAPE);
  EXPECT_EQ(Clicks.Log, std::vector<std::string>{"Cancel"});
}

TEST_F(ButtonTest, AcceleratorClicksWithoutMovingTheFocus) {
  Ok->SetFocus();
  Key('A'); // a button takes no characters: the form's accelerators get them
  EXPECT_EQ(Clicks.Log, std::vector<std::string>{"Apply"});
  EXPECT_TRUE(Ok->Focused());
  // The lower-case letter matches the capital in "&Ok": accelerators ignore case.
  Form->Perform(CM_DIALOGCHAR, 'o', 0); // what Alt+O sends
  EXPECT_EQ(Clicks.Log, (std::vector<std::string>{"Apply", "Ok"}));
}

TEST_F(ButtonTest, DisabledButtonIgnoresEverything) {
  // Covers three ways to a click: the mouse on Apply, Enter for the default button Ok, and Apply's
  // accelerator.
  Apply->SetEnabled(false);
  Ok->SetEnabled(false);
  Click(Apply);
  Key(VK_RETURN);
  Form->Perform(CM_DIALOGCHAR, 'a', 0);
  EXPECT_TRUE(Clicks.Log.empty());
}

TEST_F(ButtonTest, ModalResultClosesAModalForm) {
  TForm* dialog = NewForm("Dialog", 200, 100);
  auto* yes = Add<TButton>(dialog, "Yes", Bounds(10, 10, 75, 25));
  yes->SetModalResult(mrYes);
  auto* plain = Add<TButton>(dialog, "Plain", Bounds(100, 10, 75, 25));
  plain->SetOnClick(Clicks.Handler());
  // ShowModal returns only when the dialog closes, so the clicks are arranged beforehand. Plain
  // goes first: had it closed the form, the result would not be mrYes.
  WhenIdle({[&] { PushClick(plain); }, [&] { PushClick(yes); }});
  EXPECT_EQ(dialog->ShowModal(), mrYes);
  EXPECT_EQ(Clicks.Log, std::vector<std::string>{"Plain"})
      << "a button without ModalResult leaves the form open";
  EXPECT_FALSE(dialog->GetVisible());
}

// The look: a black frame while Enter would click the button, a raised
// bevel otherwise, a flat shadow while it is held down.
TEST_F(ButtonTest, FacePaintsDefaultFocusAndPress) {
  auto at = [&](TButton* b, int x, int y) {
    return PixelAt(Form, b->GetLeft() + x, b->GetTop() + y);
  };
  EXPECT_EQ(at(Ok, 0, 0), Rgb(clWindowFrame)) << "default button";
  EXPECT_EQ(at(Apply, 0, 0), Rgb(clBtnHighlight)) << "plain button";
  Apply->SetFocus();
  Pump();
  EXPECT_EQ(at(Apply, 0, 0), Rgb(clWindowFrame)) << "focused button";
  EXPECT_EQ(at(Ok, 0, 0), Rgb(clBtnHighlight)) << "another button has the focus";
  Mouse(Apply, TInputEvent::MouseDown, Point(5, 5));
  // Looks at (1, 1) because the black frame of the focused button takes up (0, 0).
  EXPECT_EQ(at(Apply, 1, 1), Rgb(clBtnShadow)) << "held down";
}

// ---- labels ----

class LabelTest : public TFormFixture {
protected:
  // The form is not shown here, so the sizing tests also prove that a label fits itself without
  // being on screen. Tests that read pixels or focus show the form themselves.
  void SetUp() override {
    TFormFixture::SetUp();
    Form = NewForm("Form1");
    Label = Add<TLabel>(Form, "Label1", Bounds(10, 10, 65, 17));
  }
  // Text measured as the screen measures it, in the label's font.
  TSize Extent(const std::string& Text) {
    HDC dc = GetDC(0);
    TCanvas canvas;
    canvas.SetHandle(dc);
    // The font is read at each call, so the measure follows a font change made during a test.
    canvas.SetFont(Label->GetFont());
    TSize size = canvas.TextExtent(Text);
    // The canvas lets go of the device context before it is released, so that it never holds a
    // dead handle.
    canvas.SetHandle(0);
    ReleaseDC(0, dc);
    return size;
  }
  TForm* Form = nullptr;
  TLabel* Label = nullptr;
};

TEST_F(LabelTest, AutoSizeFollowsCaptionAndFont) {
  Label->SetCaption("Employee #:");
  EXPECT_EQ(Label->GetWidth(), Extent("Employee #:").cx);
  EXPECT_EQ(Label->GetHeight(), Extent("W").cy);
  Label->SetCaption("&File");
  EXPECT_EQ(Label->GetWidth(), Extent("File").cx) << "the & is not drawn";
  int small = Label->GetWidth();
  // Only the font changes here, so the growth checked below cannot come from a new caption.
  Label->GetFont()->SetSize(14);
  EXPECT_GT(Label->GetWidth(), small);
  EXPECT_EQ(Label->GetHeight(), Extent("W").cy);
}

TEST_F(LabelTest, LinesAndWrapping) {
  Label->SetCaption("one\r\ntwo\nthree");
  EXPECT_EQ(Label->GetHeight(), 3 * Extent("W").cy);
  EXPECT_EQ(Label->GetWidth(), Extent("three").cx);
  // CR LF is one line end; CR and LF alone end a line each.
  const std::pair<const char*, int> ends[] = {{"", 1},     {"a\rbb", 2},      {"a\n", 2},
                                              {"\r\n", 2}, {"a\r\n\r\nb", 3}, {"a\n\rb", 3}};
  // An empty caption still has the height of one line, and a line end at the very end adds an
  // empty line: "a\n" is 2. In "a\n\rb" the LF comes first, so the two do not pair up and give 3
  // lines.
  for (const auto& [caption, lines] : ends) {
    Label->SetCaption(caption);
    EXPECT_EQ(Label->GetHeight(), lines * Extent("W").cy) << lines;
  }
  Label->SetCaption("a\rbb");
  EXPECT_EQ(Label->GetWidth(), Extent("bb").cx);
  // Width and wrapping come before the caption: without wrapping, the label would widen to hold
  // the whole text. The width fits "alpha beta" exactly, so the third word goes to a second line.
  Label->SetWidth(Integer(Extent("alpha beta").cx));
  Label->SetWordWrap(true);
  Label->SetCaption("alpha beta alpha");
  EXPECT_EQ(Label->GetWidth(), Extent("alpha beta").cx) << "wrapping keeps the width";
  EXPECT_EQ(Label->GetHeight(), 2 * Extent("W").cy);
}

TEST_F(LabelTest, WithoutAutoSizeOrRightJustified) {
  Label->SetAutoSize(false);
  Label->SetCaption("A much longer caption than the label");
  EXPECT_EQ(Label->GetBoundsRect(), Bounds(10, 10, 65, 17));
  Label->SetAutoSize(true);
  Label->SetAlignment(taRightJustify);
  // Taken after AutoSize has fitted the long caption. Keeping this edge with "Short" means that
  // Left moves right as the width shrinks.
  int right = Label->GetLeft() + Label->GetWidth();
  Label->SetCaption("Short");
  EXPECT_EQ(Label->GetLeft() + Label->GetWidth(), right) << "the right edge stays";
}

TEST_F(LabelTest, SizesItselfAfterLoading) {
  TForm* form = new TForm(Application);
  // The stored 3 x 3 size fits no caption, so the expected size can come only from the label
  // fitting itself, while Left and Top stay as stored.
  form->LoadFromText("object Form2: TForm\n"
                     "  object Label7: TLabel\n"
                     "    Left = 16\n    Top = 23\n    Width = 3\n    Height = 3\n"
                     "    Caption = 'Emplyee #:'\n"
                     "  end\n"
                     "end\n",
                     "Form2.dfm");
  auto* label = dynamic_cast<TLabel*>(form->FindComponent("Label7"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetBoundsRect(), Bounds(16, 23, Extent("Emplyee #:").cx, Extent("W").cy));
}

TEST_F(LabelTest, AcceleratorFocusesItsControl) {
  auto* edit = Add<TButton>(Form, "Target", Bounds(100, 10, 75, 25));
  // First takes the initial focus. Otherwise Target might have it already and the accelerator
  // would prove nothing.
  Add<TButton>(Form, "First", Bounds(100, 50, 75, 25))->SetTabOrder(0);
  Label->SetCaption("&Name:");
  Label->SetFocusControl(edit);
  Form->Show();
  Pump();
  ASSERT_FALSE(edit->Focused());
  // The result 1 says that a control took the character.
  EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'n', 0), 1);
  EXPECT_TRUE(edit->Focused());
  delete edit;
  // The label must forget a control that is deleted, or it would keep a dangling pointer.
  EXPECT_EQ(Label->GetFocusControl(), nullptr);
}

// A caption shows without its & marks, && as one &, and the character after
// the first single & underlined across its advance, one pixel below the
// baseline; a multi-byte character is underlined whole.
TEST_F(LabelTest, AcceleratorIsUnderlinedAcrossItsCharacter) {
  struct TCase {
    const char* Caption;
    const char* Shown;
    const char* Before; // the shown text before the underlined character
    const char* Accel;  // the underlined character; empty when none is
  };
  // In "&&&Home" the first two marks make one shown & and the third marks the H, so the line
  // starts after the width of "&". In "&A &B" the second mark is dropped without a line of its
  // own.
  const TCase cases[] = {
      {"&File", "File", "", "F"},
      {"Fi&le", "File", "Fi", "l"},
      {"A&&B", "A&B", "", ""},
      {"AB&", "AB&", "", ""},
      {"&&&Home", "&Home", "&", "H"},
      {"Caf\xC3\xA9 &\xC3\xA9t\xC3\xA9", "Caf\xC3\xA9 \xC3\xA9t\xC3\xA9", "Caf\xC3\xA9 ",
       "\xC3\xA9"},
      {"&A &B", "A B", "", "A"},
  };
  Form->Show();
  HDC dc = GetDC(0);
  TCanvas canvas;
  canvas.SetHandle(dc);
  canvas.SetFont(Label->GetFont());
  TEXTMETRIC tm;
  GetTextMetrics(canvas.GetHandle(), tm);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    const TShownCaption shown(c.Caption);
    EXPECT_EQ(shown.Text, c.Shown);
    EXPECT_EQ(TShownCaption(c.Caption, false).Text, c.Caption) << "shown as it stands";
    Label->SetCaption(c.Caption);
    Pump();
    EXPECT_EQ(Label->GetWidth(), canvas.TextWidth(c.Shown));
    const int x0 = canvas.TextWidth(c.Before);
    // With no accelerator x1 equals x0, an empty range, so the loop below demands that no pixel of
    // the row has the text colour.
    const int x1 = *c.Accel ? x0 + canvas.TextWidth(c.Accel) : x0;
    // The whole row is compared, so the captions use letters without descenders: the tail of a "g"
    // would count as part of the line.
    const int y = Label->GetTop() + tm.tmAscent + 1;
    for (int x = 0; x < Label->GetWidth(); ++x)
      EXPECT_EQ(PixelAt(Form, Label->GetLeft() + x, y) == Rgb(clWindowText), x >= x0 && x < x1)
          << "at " << x;
  }
  canvas.SetHandle(0);
  ReleaseDC(0, dc);
}

// Disabled text is engraved: light pixels appear and none in the text colour.
TEST_F(LabelTest, DisabledTextIsEngraved) {
  Label->SetCaption("Disabled");
  Form->Show();
  Pump();
  // Scans one row and one column past the label as well, so pixels painted just outside its bounds
  // are counted.
  auto count = [&](std::uint32_t colour) {
    int n = 0;
    for (int y = 0; y < Label->GetHeight() + 1; ++y)
      for (int x = 0; x < Label->GetWidth() + 1; ++x)
        n += PixelAt(Form, Label->GetLeft() + x, Label->GetTop() + y) == colour;
    return n;
  };
  EXPECT_GT(count(Rgb(clWindowText)), 0);
  // Shows that the highlight colour is absent while the label is enabled, so finding it later is
  // due to the disabled look.
  EXPECT_EQ(count(Rgb(clBtnHighlight)), 0);
  Label->SetEnabled(false);
  Pump();
  EXPECT_EQ(count(Rgb(clWindowText)), 0);
  EXPECT_GT(count(Rgb(clBtnHighlight)), 0);
  EXPECT_GT(count(Rgb(clBtnShadow)), 0);
}

// ---- published tables ----

// The properties a form file stores, in the order stored form files have them
// (inherited ones such as Left and Name come first and are left out here).
TEST(StdCtrlsClasses, PublishedInTheOrderOfStoredFormFiles) {
  struct TCase {
    const TClassInfo* Class;
    std::vector<std::string> Names;
  };
  const TCase cases[] = {
      {&TLabel::StaticClass(),
       {"Align",          "Alignment",   "AutoSize",      "Caption",    "Color",       "DragCursor",
        "DragMode",       "Enabled",     "FocusControl",  "Font",       "ParentColor", "ParentFont",
        "ParentShowHint", "PopupMenu",   "ShowAccelChar", "ShowHint",   "Transparent", "Visible",
        "WordWrap",       "OnClick",     "OnDblClick",    "OnDragDrop", "OnDragOver",  "OnEndDrag",
        "OnMouseDown",    "OnMouseMove", "OnMouseUp"}},
      {&TButton::StaticClass(),
       {"Cancel",      "Caption",     "Default",    "DragCursor",     "DragMode",   "Enabled",
        "Font",        "ModalResult", "ParentFont", "ParentShowHint", "PopupMenu",  "ShowHint",
        "TabOrder",    "Visible",     "OnClick",    "OnDragDrop",     "OnDragOver", "OnEndDrag",
        "OnEnter",     "OnExit",      "OnKeyDown",  "OnKeyPress",     "OnKeyUp",    "OnMouseDown",
        "OnMouseMove", "OnMouseUp"}},
      {&TGroupBox::StaticClass(),
       {"Align",       "Caption",    "Color",       "Ctl3D",       "DragCursor", "DragMode",
        "Enabled",     "Font",       "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint",
        "PopupMenu",   "ShowHint",   "TabOrder",    "Visible",     "OnClick",    "OnDblClick",
        "OnDragDrop",  "OnDragOver", "OnEndDrag",   "OnEnter",     "OnExit",     "OnMouseDown",
        "OnMouseMove", "OnMouseUp"}},
      {&TPanel::StaticClass(),
       {"Align",       "Alignment",  "BevelInner",  "BevelOuter",  "BevelWidth", "BorderWidth",
        "BorderStyle", "DragCursor", "DragMode",    "Enabled",     "Caption",    "Color",
        "Ctl3D",       "Font",       "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint",
        "PopupMenu",   "ShowHint",   "TabOrder",    "Visible",     "OnClick",    "OnDblClick",
        "OnDragDrop",  "OnDragOver", "OnEndDrag",   "OnEnter",     "OnExit",     "OnMouseDown",
        "OnMouseMove", "OnMouseUp",  "OnResize"}},
      {&TTimer::StaticClass(), {"Enabled", "Interval", "OnTimer"}},
  };
  // Walks the class's own table and keeps only the expected names, so additional properties are
  // ignored, while a missing, repeated or misplaced one makes the lists differ. A TTimer table
  // with OnTimer before Interval would fail.
  for (const TCase& c : cases) {
    std::vector<std::string> published;
    for (const TPropInfo& p : c.Class->Props)
      if (std::find(c.Names.begin(), c.Names.end(), p.Name) != c.Names.end())
        published.push_back(p.Name);
    EXPECT_EQ(published, c.Names) << c.Class->ClassName;
    EXPECT_EQ(GetClass(c.Class->ClassName), c.Class) << "registered for form files";
  }
  // The defaults a form file leaves out.
  EXPECT_EQ(TButton::StaticClass().FindProp("TabStop")->Default, 1);
  // A value equal to its default is not stored, so changing a default would change what existing
  // form files mean. The form text in SizesItselfAfterLoading, for one, names no AutoSize and
  // still expects a fitted label.
  EXPECT_EQ(TLabel::StaticClass().FindProp("AutoSize")->Default, 1);
  EXPECT_EQ(TPanel::StaticClass().FindProp("Alignment")->Default, taCenter);
  EXPECT_EQ(TTimer::StaticClass().FindProp("Interval")->Default, 1000);
}

} // namespace
