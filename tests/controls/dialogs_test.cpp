// Message dialogs: their parts, answering them by key and by click, and the
// application's default error report.
#include "FormFixture.h"
#include "Pictures.h"
#include "ReadPng.h"

#include "Dialogs.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

// Finds the message box that a modal call has put up, for code that runs while that call is still
// waiting. Each helper looks the box up afresh through Screen, because MessageDlg and ShowMessage
// hand the test no pointer to it. The calls that wait for an answer are therefore tested by
// queueing steps with WhenIdle first and making the call after.
class DialogTest : public TFormFixture {
protected:
  // The message box on the screen, or nullptr.
  static TCustomForm* OpenDialog() {
    // The first visible match in Screen's order wins. A box that is still listed but hidden is
    // passed over, so a nullptr after an answer means that no box is showing.
    for (int i = 0; i < Screen->GetFormCount(); ++i) {
      TCustomForm* f = Screen->GetForm(i);
      if (f->ClassName() == "TMessageForm" && f->GetVisible()) return f;
    }
    return nullptr;
  }
  // Name is the component's name ("Yes"), not its caption ("&Yes"). The result is nullptr when no
  // box is up as well as when the box has no such button.
  static TButton* DialogButton(const std::string& Name) {
    TCustomForm* d = OpenDialog();
    return d ? dynamic_cast<TButton*>(d->FindComponent(Name)) : nullptr;
  }
  // A missing box or label gives an empty string, so a comparison with the expected text fails
  // without dereferencing a null pointer.
  static std::string DialogText() {
    TCustomForm* d = OpenDialog();
    auto* label = d ? dynamic_cast<TLabel*>(d->FindComponent("Message")) : nullptr;
    return label ? label->GetCaption() : "";
  }
};

TEST_F(DialogTest, PartsOfTheRangeQuestion) {
  // The box is built but not shown, so nothing has to answer it, and the test owns it through the
  // unique_ptr.
  std::unique_ptr<TForm> d(CreateMessageDialog("This value is Higher then expected! Accept anyway?",
                                               mtInformation, {mbYes, mbNo}));
  EXPECT_EQ(d->GetCaption(), "Information");
  EXPECT_EQ(d->GetBorderStyle(), bsDialog);
  EXPECT_NE(d->FindComponent("Image"), nullptr);
  std::vector<std::string> names, captions;
  // The icon and the label fail the cast and are skipped. The buttons are gathered in the order of
  // the box's controls, so the comparisons below check their order too.
  for (int i = 0; i < d->GetControlCount(); ++i)
    if (auto* b = dynamic_cast<TButton*>(d->GetControl(i))) {
      names.push_back(b->GetName());
      captions.push_back(b->GetCaption());
    }
  EXPECT_EQ(names, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_EQ(captions, (std::vector<std::string>{"&Yes", "&No"}));
  auto* yes = dynamic_cast<TButton*>(d->FindComponent("Yes"));
  auto* no = dynamic_cast<TButton*>(d->FindComponent("No"));
  EXPECT_TRUE(yes->GetDefault());
  EXPECT_FALSE(yes->GetCancel());
  EXPECT_TRUE(no->GetCancel());
  EXPECT_EQ(no->GetModalResult(), mrNo);
  // The box holds its text and buttons with its margins.
  auto* text = d->FindComponent("Message");
  ASSERT_NE(text, nullptr);
  auto* label = static_cast<TLabel*>(text);
  // The comparisons are strict: at least one pixel must be left to the right of the text and below
  // the buttons, without fixing the width of the margins.
  EXPECT_LT(label->GetLeft() + label->GetWidth(), d->GetClientWidth());
  EXPECT_LT(no->GetTop() + no->GetHeight(), d->GetClientHeight());
  EXPECT_GT(no->GetTop(), label->GetTop() + label->GetHeight());
}

TEST_F(DialogTest, CaptionByType) {
  // The title is set because mtCustom has no caption of its own and is expected to show the
  // application's title.
  Application->SetTitle("Tolvern");
  const std::pair<TMsgDlgType, const char*> cases[] = {{mtWarning, "Warning"},
                                                       {mtError, "Error"},
                                                       {mtInformation, "Information"},
                                                       {mtConfirmation, "Confirmation"},
                                                       {mtCustom, "Tolvern"}};
  for (auto [type, caption] : cases) {
    std::unique_ptr<TForm> d(CreateMessageDialog("x", type, {mbOK}));
    EXPECT_EQ(d->GetCaption(), caption);
    // Two truth values are compared: mtError needs an icon (true and true), mtCustom must have
    // none (false and false).
    EXPECT_EQ(d->FindComponent("Image") != nullptr, type != mtCustom) << caption;
  }
}

TEST_F(DialogTest, LongTextIsWrappedAndLineEndsAreKept) {
  // Sixty times five characters make 300 in a single line without line ends, so any extra height
  // of the label comes from wrapping.
  std::string words;
  for (int i = 0; i < 60; ++i)
    words += "word ";
  std::unique_ptr<TForm> wide(CreateMessageDialog(words, mtWarning, {mbOK}));
  auto* label = static_cast<TLabel*>(wide->FindComponent("Message"));
  EXPECT_LE(label->GetWidth(), Screen->GetWidth() / 2);
  EXPECT_GE(label->GetHeight(), 3 * 13);
  std::unique_ptr<TForm> one(CreateMessageDialog("first", mtWarning, {mbOK}));
  std::unique_ptr<TForm> two(CreateMessageDialog("first\r\nsecond", mtWarning, {mbOK}));
  auto height = [](TForm* f) {
    return static_cast<TLabel*>(f->FindComponent("Message"))->GetHeight();
  };
  // The pair \r\n has to count as one line end. Were each character a break of its own, the text
  // would take three lines and not twice the height of one.
  EXPECT_EQ(height(two.get()), 2 * height(one.get()));
}

// Enter presses the first button, Escape the cancel button (Cancel, else No,
// else OK), a letter the button it marks, Tab moves along the buttons.
TEST_F(DialogTest, AnsweredByKey) {
  struct TCase {
    TMsgDlgButtons Buttons;
    std::vector<Word> Keys;
    int Result;
  };
  const TCase cases[] = {
      {{mbYes, mbNo}, {VK_RETURN}, mrYes},
      {{mbYes, mbNo}, {VK_ESCAPE}, mrNo},
      {{mbYes, mbNo, mbCancel}, {VK_ESCAPE}, mrCancel},
      {{mbOK, mbCancel}, {VK_ESCAPE}, mrCancel},
      {{mbOK}, {VK_ESCAPE}, mrOk},
      {{mbYes, mbNo}, {'N'}, mrNo},
      {{mbAbort, mbRetry, mbIgnore}, {'I'}, mrIgnore},
      {{mbYes, mbNo}, {VK_TAB, VK_RETURN}, mrNo},
  };
  for (const TCase& c : cases) {
    // The keys are queued before the call, since MessageDlg returns only once the box is answered.
    // The reference to c stays good because the call ends within the same turn of the loop.
    WhenIdle({[&] {
      // In the last case Tab moves the focus from Yes to No, so Return presses No and the result
      // is mrNo, where Return alone gives mrYes as in the first case.
      for (Word k : c.Keys)
        Headless->PressKey(k);
    }});
    EXPECT_EQ(MessageDlg("Question", mtConfirmation, c.Buttons, 0), c.Result) << c.Keys[0];
    EXPECT_EQ(OpenDialog(), nullptr);
  }
}

// A box is laid out at 96 pixels an inch and scaled to the screen's density
// as it shows, as a form read from its file is: at 192 it is twice its size,
// its icon drawn twice as large, each of its pixels a square of four.
TEST_F(DialogTest, OnAScreenOfTwiceTheDensityTheBoxIsTwiceItsSize) {
  // What a step reads from the box is copied in here, since it is compared only after the call
  // that showed the box has returned.
  struct TShown {
    TSize Client;
    std::vector<std::uint32_t> Icon; // its pixels, row by row
  };
  auto Show = [&](int Density) {
    SetScreenPixelsPerInch(Density);
    TShown shown;
    // The first step reads the size and the icon while the box is up, and only the second closes
    // it. The pixels are pushed row by row, so pixel (x, y) ends up at y * width + x.
    WhenIdle({[&] {
                TCustomForm* box = OpenDialog();
                auto* icon = dynamic_cast<TControl*>(box->FindComponent("Image"));
                shown.Client = TSize{box->GetClientWidth(), box->GetClientHeight()};
                for (int y = 0; y < icon->GetHeight(); ++y)
                  for (int x = 0; x < icon->GetWidth(); ++x)
                    shown.Icon.push_back(PixelAt(box, icon->GetLeft() + x, icon->GetTop() + y));
              },
              [&] { Headless->PressKey(VK_ESCAPE); }});
    MessageDlg("This value is Higher then expected! Accept anyway?", mtInformation, {mbYes, mbNo},
               0);
    SetScreenPixelsPerInch(0);
    return shown;
  };
  const TShown small = Show(96), large = Show(192);
  EXPECT_EQ(large.Client, (TSize{2 * small.Client.cx, 2 * small.Client.cy}));
  // The sizes are asserted because the loop below indexes both pictures by fixed widths and would
  // run past the end of a smaller one.
  ASSERT_EQ(small.Icon.size(), 32u * 32u);
  ASSERT_EQ(large.Icon.size(), 64u * 64u);
  int differences = 0;
  // Each large pixel is compared with the small one it was doubled from. For x = 7, y = 5 that is
  // large 5 * 64 + 7 = 327 against small 5 / 2 * 32 + 7 / 2 = 67; the division of y has to come
  // first to drop its odd half.
  for (std::size_t y = 0; y < 64; ++y)
    for (std::size_t x = 0; x < 64; ++x)
      differences += large.Icon[y * 64 + x] != small.Icon[y / 2 * 32 + x / 2];
  EXPECT_EQ(differences, 0);
}

TEST_F(DialogTest, AnsweredByClickOverTheActiveForm) {
  TForm* main = NewForm("Form1");
  auto* start = new TButton(main);
  start->SetParent(main);
  main->Show();
  Pump();
  // The button must have the focus before the box opens, or finding it focused afterwards would
  // not show that the focus came back.
  ASSERT_TRUE(start->Focused());
  TCustomForm* seen = nullptr;
  WhenIdle({[&] {
    // This records that the step ran with a box up. After the call the pointer is only compared
    // with nullptr, never followed.
    seen = OpenDialog();
    EXPECT_FALSE(IsWindowEnabled(main->GetHandle())) << "the box is modal";
    EXPECT_TRUE(DialogButton("Yes")->Focused());
    EXPECT_EQ(DialogText(), "This value is Higher then expected! Accept anyway?");
    // No is clicked while Yes has the focus, so the answer mrNo can only come from the click and
    // not from the default button.
    PushClick(DialogButton("No"));
  }});
  EXPECT_EQ(MessageDlg("This value is Higher then expected! Accept anyway?", mtInformation,
                       {mbYes, mbNo}, 0),
            mrNo);
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(start->Focused()) << "the focus is back where it was";
  EXPECT_TRUE(IsWindowEnabled(main->GetHandle()));
}

TEST_F(DialogTest, CentredOnTheScreen) {
  WhenIdle({[&] {
    TCustomForm* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    // Dividing by 2.0 keeps half pixels, and the tolerance of 1 allows for rounding: a box 301
    // wide on a screen 1024 wide may sit at 361, with its centre at 511.5 and the screen's at 512.
    EXPECT_NEAR(d->GetLeft() + d->GetWidth() / 2.0, Screen->GetWidth() / 2.0, 1);
    EXPECT_NEAR(d->GetTop() + d->GetHeight() / 2.0, Screen->GetHeight() / 2.0, 1);
    Headless->PressKey(VK_RETURN);
  }});
  ShowMessage("Saved.");
}

// The default error report: the message (ending with a full stop) in a box
// with a stop icon and OK under the application's title; then the program goes on.
TEST_F(DialogTest, DefaultErrorReport) {
  Application->SetTitle("Tolvern");
  std::string caption, text;
  std::vector<std::string> buttons;
  WhenIdle({[&] {
    TCustomForm* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    caption = d->GetCaption();
    text = DialogText();
    for (int i = 0; i < d->GetControlCount(); ++i)
      if (auto* b = dynamic_cast<TButton*>(d->GetControl(i))) buttons.push_back(b->GetCaption());
    EXPECT_NE(d->FindComponent("Image"), nullptr);
    Headless->PressKey(VK_RETURN);
  }});
  try {
    StrToInt("");
  } catch (...) {
    // The exception is not passed as an argument, so the call has to stand inside the handler,
    // where it is still the current one.
    Application->HandleException(nullptr);
  }
  EXPECT_EQ(caption, "Tolvern");
  EXPECT_EQ(text, "'' is not a valid integer value.");
  EXPECT_EQ(buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(Application->TakeErrorReports(), std::vector<std::string>{text});
  EXPECT_EQ(OpenDialog(), nullptr);
  EXPECT_FALSE(Application->GetTerminated());
}

// The screenshots of a box of each kind over its form: the box's face, its
// icon in the kind's colours (and none of the others'), its text in ink, and
// its three buttons.
TEST_F(DialogTest, Screenshot) {
  TForm* main = NewForm("Form1", 360, 200);
  main->SetCaption("Form1");
  main->Show();
  Pump();
  constexpr std::uint32_t Black = 0x000000, White = 0xFFFFFF, Yellow = 0xFFFF00, Red = 0xFF0000,
                          Blue = 0x0000FF;
  const struct {
    TMsgDlgType Type;
    const char* File;
    std::uint32_t Ground, Mark; // the icon's most colour, and the colour of its sign
  } kinds[] = {{mtInformation, "information.png", White, Blue},
               {mtWarning, "warning.png", Yellow, Black},
               {mtError, "error.png", Red, White},
               {mtConfirmation, "confirmation.png", White, Blue}};
  // Where a part of the box lies on the screen.
  auto OnScreen = [](const char* Name) {
    // This needs the box to be up, so it is called only from the queued step. A part that is not a
    // control, or is not there, gives an empty rectangle.
    auto* c = dynamic_cast<TControl*>(OpenDialog()->FindComponent(Name));
    if (!c) return TRect{};
    const TPoint p = c->ClientToScreen(Point(0, 0));
    return Bounds(p.X, p.Y, c->GetWidth(), c->GetHeight());
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.File);
    TRect icon, text, face;
    std::vector<TRect> buttons;
    TPoint origin; // of the picture on the screen
    WhenIdle({[&] {
                icon = OnScreen("Image");
                text = OnScreen("Message");
                for (const char* b : {"Yes", "No", "Cancel"})
                  buttons.push_back(OnScreen(b));
                const TPoint client = OpenDialog()->ClientToScreen(Point(0, 0));
                // A corner of four by four pixels of the client area, which is why 16 pixels of
                // the face colour are expected below.
                face = Bounds(client.X, client.Y, 4, 4);
                Headless->Composite(&origin);
                Headless->Screenshot(ShotPath(k.File));
              },
              [&] { Headless->PressKey(VK_ESCAPE); }});
    MessageDlg("This value is Higher then expected! Accept anyway?\r\nA second line.", k.Type,
               {mbYes, mbNo, mbCancel}, 0);
    const TSurface shot = ReadPng(ShotPath(k.File));
    ASSERT_GT(shot.Width, 0);
    // Turns screen coordinates into those of the picture: with the origin at (100, 80), a part at
    // (130, 95) is cropped from (30, 15). R is a copy, so the caller's rectangle stays in screen
    // coordinates.
    auto Part = [&](TRect R) {
      OffsetRect(R, -origin.X, -origin.Y);
      return ::Crop(shot, R);
    };
    EXPECT_EQ(CountOf(Part(face), Rgb(clBtnFace)), 16u) << "the box's face";
    const TSurface shown = Part(icon);
    ASSERT_EQ(shown.Pixels.size(), 32u * 32u);
    EXPECT_GT(CountOf(shown, k.Ground), shown.Pixels.size() / 3) << "the icon's ground";
    EXPECT_GT(CountOf(shown, k.Mark), 20u) << "the icon's sign";
    // The kind's own two colours are skipped. A warning has yellow and black, so red and blue must
    // be absent; an error has red and white, so yellow and blue must be.
    for (std::uint32_t other : {Yellow, Red, Blue}) {
      if (other == k.Ground || other == k.Mark) continue;
      EXPECT_EQ(CountOf(shown, other), 0u) << std::hex << "no " << other << " in this icon";
    }
    EXPECT_GT(CountOf(Part(text), Black), 50u) << "the text in ink";
    for (const TRect& b : buttons) {
      const TSurface button = Part(b);
      ASSERT_EQ(button.Width, 75);
      EXPECT_GT(CountOf(button, Black), 10u) << "the button's caption and frame";
      EXPECT_GT(CountOf(button, Rgb(clBtnFace)), button.Pixels.size() / 2);
    }
  }
}

} // namespace
