// Forms as top-level windows: which borders the user may drag, and what a
// form does when the user moves or sizes its window.
#include "FormFixture.h"
#include "NotifyCounter.h"

#include "ExtCtrls.h"
#include "Filer.h"
#include "StdCtrls.h"

#include <memory>

namespace {

class FormWindowTest : public TFormFixture {
protected:
  std::uint32_t SurfaceStyle(TCustomForm* Form) {
    const THeadlessSurface* s = Headless->FindSurface(std::uint32_t(Form->GetHandle()));
    return s ? s->Style : 0;
  }
  std::uint32_t SurfaceOwner(TCustomForm* Form) {
    const THeadlessSurface* s = Headless->FindSurface(std::uint32_t(Form->GetHandle()));
    return s ? s->Owner : 1;
  }
  // The user drags the window to these client bounds on the screen.
  void UserSizes(TCustomForm* Form, const TRect& Client) {
    TInputEvent e;
    e.Kind = TInputEvent::Moved;
    e.Surface = std::uint32_t(Form->GetHandle());
    e.Bounds = Client;
    Headless->PushEvent(e);
    Pump();
  }
};

TEST_F(FormWindowTest, OnlyASizeableFormsWindowCanBeSized) {
  const struct {
    TFormBorderStyle Border;
    bool Sizeable;
  } Cases[] = {{bsSizeable, true}, {bsSingle, false}, {bsDialog, false}, {bsNone, false}};
  for (const auto& c : Cases) {
    TForm* form = NewForm("Form" + std::to_string(int(c.Border)));
    form->SetBorderStyle(c.Border);
    form->Show();
    EXPECT_EQ((SurfaceStyle(form) & WS_THICKFRAME) != 0, c.Sizeable) << int(c.Border);
  }
}

// The form takes the window's new bounds, realigns its controls, tells
// OnResize and paints the new area.
TEST_F(FormWindowTest, SizedByTheUserItRealignsAndPaints) {
  TForm* form = NewForm("Form1", 320, 240);
  auto* panel = Add<TPanel>(form, "Panel1", Bounds(0, 0, 50, 30));
  panel->SetAlign(alBottom);
  panel->SetColor(clRed);
  TNotifyCounter resized;
  form->SetOnResize(resized.Handler());
  form->Show();
  Pump();
  const TRect client = form->GetClientRect();
  const TPoint origin = form->ClientToScreen(Point(0, 0));
  const int frameW = form->GetWidth() - client.Width(),
            frameH = form->GetHeight() - client.Height();

  UserSizes(form, Bounds(origin.X + 10, origin.Y + 5, 500, 400));
  EXPECT_EQ(form->GetWidth(), 500 + frameW);
  EXPECT_EQ(form->GetHeight(), 400 + frameH);
  EXPECT_EQ(form->ClientToScreen(Point(0, 0)), Point(origin.X + 10, origin.Y + 5));
  EXPECT_EQ(form->GetClientRect(), Rect(0, 0, 500, 400));
  EXPECT_EQ(resized.Count, 1);
  EXPECT_EQ(panel->GetTop(), 370);
  EXPECT_EQ(panel->GetWidth(), 500);
  EXPECT_EQ(PixelAt(form, 450, 390), 0xFF0000u) << "the new area shows the panel";

  // Moving alone keeps the size and tells no resize.
  UserSizes(form, Bounds(origin.X, origin.Y, 500, 400));
  EXPECT_EQ(form->GetWidth(), 500 + frameW);
  EXPECT_EQ(form->ClientToScreen(Point(0, 0)), origin);
  EXPECT_EQ(resized.Count, 1);
}

// A form's drawing leaves its windowed controls alone: they paint their own
// rectangles, in a paint of the form or outside one.
TEST_F(FormWindowTest, DrawingOnTheFormLeavesItsControlsAlone) {
  TForm* form = NewForm("Form1", 200, 100);
  auto* panel = Add<TPanel>(form, "Panel1", Bounds(20, 10, 60, 40));
  panel->SetColor(clRed);
  form->Show();
  Pump();
  TControlCanvas canvas;
  canvas.SetControl(form);
  canvas.GetBrush()->SetColor(clBlack);
  canvas.FillRect(form->GetClientRect());
  canvas.FreeHandle();
  EXPECT_EQ(PixelAt(form, 5, 5), 0x000000u);
  EXPECT_EQ(PixelAt(form, 50, 30), 0xFF0000u);
  form->Repaint();
  EXPECT_EQ(PixelAt(form, 50, 30), 0xFF0000u);
}

// Alt+F4 closes the window that holds the focus, asking its OnCloseQuery.
TEST_F(FormWindowTest, AltF4ClosesTheFormAsItsCloseBoxWould) {
  TForm* form = NewForm("Form1");
  auto* panel = Add<TPanel>(form, "Panel1", Bounds(0, 0, 50, 30));
  panel->SetTabStop(true);
  struct TAsked : TObject {
    int Count = 0;
    bool Answer = false;
    void Query(TObject*, bool& CanClose) {
      ++Count;
      CanClose = Answer;
    }
  } asked;
  form->SetOnCloseQuery(TCloseQueryEvent(&asked, &TAsked::Query));
  form->Show();
  panel->SetFocus();
  Headless->PressKey(VK_F4, false, false, true);
  Pump();
  EXPECT_EQ(asked.Count, 1);
  EXPECT_TRUE(form->GetVisible()) << "refused";
  asked.Answer = true;
  Headless->PressKey(VK_F4, false, false, true);
  Pump();
  EXPECT_EQ(asked.Count, 2);
  EXPECT_FALSE(form->GetVisible());
}

// A form read nested in another form's file is a window of its own, owned
// by the outer form: it is written under it once and reads back the same.
TEST_F(FormWindowTest, AFormNestedInAFormFileIsWrittenOnce) {
  std::unique_ptr<TComponent> outer(
      ReadComponentFromText("object FormG: TForm\n  object Panel1: TPanel\n    object Form1: "
                            "TForm\n    end\n  end\nend\n",
                            "nested.dfm", nullptr, Application));
  auto* inner = dynamic_cast<TCustomForm*>(outer->FindComponent("Form1"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetParent(), nullptr);
  const std::string written = WriteComponentToText(outer.get());
  EXPECT_EQ(written.find("object Form1"), written.rfind("object Form1")) << written;
  outer.reset();
  std::unique_ptr<TComponent> again(
      ReadComponentFromText(written, "written.dfm", nullptr, Application));
  EXPECT_EQ(WriteComponentToText(again.get()), written);
}

// A form starts with a font of its own; whichever ParentFont a form file
// gives it is written and read back as given.
TEST_F(FormWindowTest, AFormsParentFontSurvivesWritingAndReading) {
  for (bool parentFont : {true, false}) {
    SCOPED_TRACE(parentFont);
    std::unique_ptr<TComponent> read(
        ReadComponentFromText(std::string("object Form1: TForm\n  ParentFont = ") +
                                  (parentFont ? "True" : "False") + "\nend\n",
                              "parentfont.dfm", nullptr, Application));
    const std::string written = WriteComponentToText(read.get());
    read.reset();
    std::unique_ptr<TComponent> again(
        ReadComponentFromText(written, "written.dfm", nullptr, Application));
    EXPECT_EQ(static_cast<TControl*>(again.get())->GetParentFont(), parentFont) << written;
  }
}

// A form stored visible is shown only once read whole: placed with the size
// that comes after Visible in its text, and never while a bare read builds it.
TEST_F(FormWindowTest, AFormStoredVisibleIsShownOnceReadWhole) {
  const std::string text = "object Form1: TForm\n  Visible = True\n  Position = poScreenCenter\n"
                           "  Width = 400\n  Height = 300\nend\n";
  std::unique_ptr<TComponent> read(
      ReadComponentFromText(text, "visible.dfm", nullptr, Application));
  EXPECT_FALSE(static_cast<TCustomForm*>(read.get())->HandleAllocated());
  read.reset();

  TForm* form = NewForm("Form1");
  form->LoadFromText(text, "visible.dfm");
  ASSERT_TRUE(form->HandleAllocated());
  EXPECT_TRUE(form->GetVisible());
  EXPECT_EQ(form->GetLeft(), (Screen->GetWidth() - 400) / 2);
  EXPECT_EQ(form->GetTop(), (Screen->GetHeight() - 300) / 2);
}

// A form designed at one density and loaded on a screen of another is scaled
// to it when Scaled: its client area, its controls' edges and the fonts that
// are their own, in pixels, so that the font's size in points stays (to the
// rounding of its height). Not scaled when it was designed at the screen's
// density, or when Scaled is False: its pixels then make a smaller size, and
// the screen's wider frame takes its share of the stored outer size.
TEST_F(FormWindowTest, AFormIsScaledToTheScreensDensityAsItLoads) {
  const struct {
    int Screen;
    const char* Properties;
    int ClientWidth, ButtonLeft, ButtonWidth, FontHeight, FontSize;
  } Cases[] = {
      {192, "", 600, 20, 150, -22, 8},
      {192, "  PixelsPerInch = 192\n", 292, 10, 75, -11, 4},
      {192, "  Scaled = False\n", 292, 10, 75, -11, 4},
      {144, "", 450, 15, 113, -17, 9},
      {96, "", 300, 10, 75, -11, 8},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Screen) + " " + C.Properties);
    SetScreenPixelsPerInch(C.Screen);
    TForm* form = NewForm("Form1");
    form->LoadFromText(std::string("object Form1: TForm\n  Width = 308\n  Height = 227\n") +
                           C.Properties +
                           "  object Button1: TButton\n    Left = 10\n    Top = 10\n"
                           "    Width = 75\n    Height = 25\n    Font.Height = -11\n"
                           "    ParentFont = False\n  end\nend\n",
                       "scaled.dfm");
    TControl* button = static_cast<TControl*>(form->FindComponent("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(form->GetClientWidth(), C.ClientWidth);
    EXPECT_EQ(button->GetLeft(), C.ButtonLeft);
    EXPECT_EQ(button->GetWidth(), C.ButtonWidth);
    EXPECT_EQ(button->GetFont()->GetHeight(), C.FontHeight);
    EXPECT_EQ(button->GetFont()->GetSize(), C.FontSize);
    delete form;
  }
  SetScreenPixelsPerInch(0);
}

// A modal form is a dialog of the form that was active when it came up, for
// the system to keep it above that one; a form shown as it is belongs to none.
TEST_F(FormWindowTest, AModalFormIsADialogOfTheFormActiveWhenItCameUp) {
  TForm* main = NewForm("Form1");
  main->Show();
  Pump();
  TForm* modal = NewForm("Form2");
  std::uint32_t owner = 1;
  WhenIdle({[&] {
    owner = SurfaceOwner(modal);
    modal->SetModalResult(mrOk);
  }});
  modal->ShowModal();
  EXPECT_EQ(owner, std::uint32_t(main->GetHandle()));
  EXPECT_EQ(SurfaceOwner(main), 0u);
  modal->Show();
  EXPECT_EQ(SurfaceOwner(modal), 0u) << "shown as it is";
}

// A form built in code is designed in pixels of its PixelsPerInch as a read
// one is, its outer size set or its client area, and is scaled to the screen
// when first shown: once, whatever it is shown again.
TEST_F(FormWindowTest, AFormBuiltInCodeIsScaledWhenFirstShown) {
  const struct {
    const char* Name;
    int Screen;
    bool ClientSet, Scaled;
    int ClientWidth, ClientHeight, ButtonLeft, ButtonWidth, FontHeight;
  } Cases[] = {
      {"outer size", 192, false, true, 600, 400, 20, 150, -22},
      {"client area", 192, true, true, 600, 400, 20, 150, -22},
      {"not Scaled", 192, true, false, 300, 200, 10, 75, -11},
      {"at the screen's density", 96, true, true, 300, 200, 10, 75, -11},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    SetScreenPixelsPerInch(C.Screen);
    TForm* form = NewForm("Form1", 308, 227); // a client area of 300 x 200 at 96
    form->SetScaled(C.Scaled);
    if (C.ClientSet) {
      form->SetClientWidth(300);
      form->SetClientHeight(200);
    }
    auto* button = Add<TButton>(form, "Button1", Bounds(10, 10, 75, 25));
    button->GetFont()->SetHeight(-11);
    for (int shown = 0; shown < 2; ++shown) {
      form->Show();
      form->Hide();
    }
    EXPECT_EQ(form->GetClientWidth(), C.ClientWidth);
    EXPECT_EQ(form->GetClientHeight(), C.ClientHeight);
    EXPECT_EQ(button->GetLeft(), C.ButtonLeft);
    EXPECT_EQ(button->GetWidth(), C.ButtonWidth);
    EXPECT_EQ(button->GetFont()->GetHeight(), C.FontHeight);
    EXPECT_EQ(form->GetPixelsPerInch(), C.Scaled ? C.Screen : 96);
    delete form;
  }
  SetScreenPixelsPerInch(0);
}

TEST_F(FormWindowTest, AFormThatItsDensityScalesPastItsBoundsIsNotRead) {
  TForm* form = NewForm("Form1");
  try {
    form->LoadFromText("object Form1: TForm\n  PixelsPerInch = 1\n"
                       "  object Panel1: TPanel\n    Width = 632\n  end\nend\n",
                       "tiny.dfm");
    ADD_FAILURE() << "read";
  } catch (const EReadError& e) {
    // 632 at 96 times its density: beyond a 16-bit Integer, held at its limit there.
    const std::string width = Profile::Is16Bit ? "32767" : "60672";
    EXPECT_EQ(e.Message(), "Form1, designed at 1 pixels an inch, does not fit a screen of 96: "
                           "Width " +
                               width + " of Panel1 is out of range (0..8192)");
  }
  EXPECT_EQ(form->FindComponent("Panel1"), nullptr);
  delete form;
}

// Built in code, or left by a read that failed half-way, a form is scaled as
// it first shows: one that does not fit the screen is refused there, once,
// and stays hidden.
TEST_F(FormWindowTest, AFormThatDoesNotFitTheScreenWhenFirstShownStaysHidden) {
  TForm* form = NewForm("Form1");
  form->SetPixelsPerInch(46);
  form->SetParentFont(false);
  form->GetFont()->SetHeight(511);
  try {
    form->Show();
    ADD_FAILURE() << "shown";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Form1, designed at 46 pixels an inch, does not fit a screen of 96: "
                           "Font height 1066 is out of range (-1024..1024)");
  }
  EXPECT_FALSE(form->GetVisible());
  form->Show(); // tried once: shown as it is
  EXPECT_TRUE(form->GetVisible());
  delete form;
}

} // namespace
