// Message dialogs: their parts, answering them by key and by click, and the
// application's default error report.
#include "FormFixture.h"

#include "Dialogs.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

class DialogTest : public TFormFixture {
protected:
  // The message box on the screen, or nullptr.
  static TCustomForm* OpenDialog() {
    for (int i = 0; i < Screen->GetFormCount(); ++i) {
      TCustomForm* f = Screen->GetForm(i);
      if (f->ClassName() == "TMessageForm" && f->GetVisible()) return f;
    }
    return nullptr;
  }
  static TButton* DialogButton(const std::string& Name) {
    TCustomForm* d = OpenDialog();
    return d ? dynamic_cast<TButton*>(d->FindComponent(Name)) : nullptr;
  }
  static std::string DialogText() {
    TCustomForm* d = OpenDialog();
    auto* label = d ? dynamic_cast<TLabel*>(d->FindComponent("Message")) : nullptr;
    return label ? label->GetCaption() : "";
  }
};

TEST_F(DialogTest, PartsOfTheRangeQuestion) {
  std::unique_ptr<TForm> d(CreateMessageDialog("This value is Higher then expected! Accept anyway?",
                                               mtInformation, {mbYes, mbNo}));
  EXPECT_EQ(d->GetCaption(), "Information");
  EXPECT_EQ(d->GetBorderStyle(), bsDialog);
  EXPECT_NE(d->FindComponent("Image"), nullptr);
  std::vector<std::string> names, captions;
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
  EXPECT_LT(label->GetLeft() + label->GetWidth(), d->GetClientWidth());
  EXPECT_LT(no->GetTop() + no->GetHeight(), d->GetClientHeight());
  EXPECT_GT(no->GetTop(), label->GetTop() + label->GetHeight());
}

TEST_F(DialogTest, CaptionByType) {
  Application->SetTitle("Tolvern");
  const std::pair<TMsgDlgType, const char*> cases[] = {{mtWarning, "Warning"},
                                                       {mtError, "Error"},
                                                       {mtInformation, "Information"},
                                                       {mtConfirmation, "Confirmation"},
                                                       {mtCustom, "Tolvern"}};
  for (auto [type, caption] : cases) {
    std::unique_ptr<TForm> d(CreateMessageDialog("x", type, {mbOK}));
    EXPECT_EQ(d->GetCaption(), caption);
    EXPECT_EQ(d->FindComponent("Image") != nullptr, type != mtCustom) << caption;
  }
}

TEST_F(DialogTest, LongTextIsWrappedAndLineEndsAreKept) {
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
    WhenIdle({[&] {
      for (Word k : c.Keys)
        Headless->PressKey(k);
    }});
    EXPECT_EQ(MessageDlg("Question", mtConfirmation, c.Buttons, 0), c.Result) << c.Keys[0];
    EXPECT_EQ(OpenDialog(), nullptr);
  }
}

TEST_F(DialogTest, AnsweredByClickOverTheActiveForm) {
  TForm* main = NewForm("Form1");
  auto* start = new TButton(main);
  start->SetParent(main);
  main->Show();
  Pump();
  ASSERT_TRUE(start->Focused());
  TCustomForm* seen = nullptr;
  WhenIdle({[&] {
    seen = OpenDialog();
    EXPECT_FALSE(IsWindowEnabled(main->GetHandle())) << "the box is modal";
    EXPECT_TRUE(DialogButton("Yes")->Focused());
    EXPECT_EQ(DialogText(), "This value is Higher then expected! Accept anyway?");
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
    Application->HandleException(nullptr);
  }
  EXPECT_EQ(caption, "Tolvern");
  EXPECT_EQ(text, "'' is not a valid integer value.");
  EXPECT_EQ(buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(Application->TakeErrorReports(), std::vector<std::string>{text});
  EXPECT_EQ(OpenDialog(), nullptr);
  EXPECT_FALSE(Application->GetTerminated());
}

TEST_F(DialogTest, Screenshot) {
  TForm* main = NewForm("Form1", 360, 200);
  main->SetCaption("Form1");
  main->Show();
  Pump();
  const std::pair<TMsgDlgType, const char*> kinds[] = {{mtInformation, "information.png"},
                                                       {mtWarning, "warning.png"},
                                                       {mtError, "error.png"},
                                                       {mtConfirmation, "confirmation.png"}};
  for (auto [type, file] : kinds) {
    WhenIdle(
        {[&] { Headless->Screenshot(ShotPath(file)); }, [&] { Headless->PressKey(VK_ESCAPE); }});
    MessageDlg("This value is Higher then expected! Accept anyway?\r\nA second line.", type,
               {mbYes, mbNo, mbCancel}, 0);
  }
}

} // namespace
