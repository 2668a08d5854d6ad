// The menu bar: a menu opens its list below its caption, a click on an item
// closes the list and runs the item, and the driver reaches menus and the
// open menu's items by their captions.
#include "FormFixture.h"

#include "Edits.h"
#include "Menus.h"

namespace {

struct TRanLog : TObject {
  std::vector<std::string> Items;
  void Ran(TObject* Sender) { Items.push_back(static_cast<TMenuItem*>(Sender)->GetCaption()); }
};

class MenusTest : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    Form = NewForm("Form1");
    Bar = new TMenuBar(Form);
    Bar->SetName("Menu");
    Bar->SetParent(Form);
    Bar->SetBounds(0, 0, 320, TMenuBar::BarHeight);
    Edit = Add<TEdit>(Form, "Edit1", Bounds(8, 24, 120, 21));
    TMenuItem* file = Bar->AddMenu("&File");
    file->Add("&Open...", TNotifyEvent(&Log, &TRanLog::Ran), "Ctrl+O");
    file->Add("-");
    Closed = file->Add("&Close", TNotifyEvent(&Log, &TRanLog::Ran));
    Bar->AddMenu("&Edit")->Add("&Undo", TNotifyEvent(&Log, &TRanLog::Ran), "Ctrl+Z");
    Form->Show();
    Pump();
  }
  // Clicks the centre of a part of the bar, as the driver does.
  void ClickPart(const std::string& Part) {
    TRect r;
    ASSERT_TRUE(Bar->GetPartRect(Part, r)) << Part;
    Mouse(Bar, TInputEvent::MouseDown, Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    Mouse(Bar, TInputEvent::MouseUp, Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }

  TForm* Form = nullptr;
  TMenuBar* Bar = nullptr;
  TEdit* Edit = nullptr;
  TMenuItem* Closed = nullptr;
  TRanLog Log;
};

TEST_F(MenusTest, AnItemRunsFromItsOpenMenuAndTheListCloses) {
  TRect r;
  EXPECT_TRUE(Bar->HasPart("Open..."));
  EXPECT_FALSE(Bar->GetPartRect("Open...", r)); // shown only while File is open
  ClickPart("File");
  EXPECT_EQ(Bar->GetOpenMenu(), 0);
  // The list lies over the edit below the bar, drawn after it.
  ASSERT_TRUE(Bar->GetPartRect("Close", r));
  EXPECT_GT(r.Top, Edit->GetTop());
  ClickPart("Close");
  EXPECT_EQ(Log.Items, std::vector<std::string>{"&Close"});
  EXPECT_EQ(Bar->GetOpenMenu(), -1);
  EXPECT_FALSE(Bar->GetPartRect("Close", r));
}

TEST_F(MenusTest, ACaptionClickedAgainClosesAndADisabledItemDoesNothing) {
  ClickPart("File");
  ClickPart("File");
  EXPECT_EQ(Bar->GetOpenMenu(), -1);
  ClickPart("File");
  ClickPart("Edit"); // another menu in its place
  EXPECT_EQ(Bar->GetOpenMenu(), 1);
  ClickPart("File");
  Closed->SetEnabled(false);
  ClickPart("Close");
  EXPECT_TRUE(Log.Items.empty());
  EXPECT_EQ(Bar->GetOpenMenu(), 0); // still open: nothing was chosen
}

} // namespace
