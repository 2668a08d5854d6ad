// The designed form under the mouse, in the test's own process: placing by a
// dragged rectangle, moving and sizing by dragging, the grid, and the rubber
// band.
#include "DesignerWindow.h"
#include "FormDesigner.h"
#include "FormFixture.h"

#include "StdCtrls.h"

namespace {

class DesigningTest : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    Host = NewForm("Host");
    Designer = std::make_unique<TFormDesigner>(Host);
    Designer->NewForm(0, 0);
    Pump();
  }
  void TearDown() override {
    Designer.reset();
    TFormFixture::TearDown();
  }
  TForm* Form() const { return Designer->Form(); }
  TControl* Placed(const char* Name) {
    return dynamic_cast<TControl*>(Form()->FindComponent(Name));
  }
  // An edit placed at the default size centred on the point.
  TControl* PlaceEdit(TPoint At) {
    Designer->Place(TEdit::StaticClass(), Form(), Rect(At.X, At.Y, At.X, At.Y));
    Pump();
    return dynamic_cast<TControl*>(Designer->Selection().back());
  }

  TForm* Host = nullptr;
  std::unique_ptr<TFormDesigner> Designer;
};

// The user makes the designer's window larger: the palette spans it and the
// inspector reaches its foot, so that more of the rows show.
TEST_F(DesigningTest, ThePaletteAndTheInspectorFollowTheDesignersSize) {
  auto window = std::make_unique<TDesignerWindow>(nullptr);
  window->Show();
  window->SetBounds(0, 0, 1200, 900);
  Pump();
  const auto* palette = dynamic_cast<TControl*>(window->FindComponent("Palette"));
  const auto* inspector = dynamic_cast<TControl*>(window->FindComponent("Inspector"));
  ASSERT_TRUE(palette && inspector);
  EXPECT_EQ(palette->GetWidth(), window->GetClientWidth());
  EXPECT_EQ(inspector->GetTop() + inspector->GetHeight(), window->GetClientHeight());
}

TEST_F(DesigningTest, ADraggedRectanglePlacesTheChosenClassAtThatSizeOnTheGrid) {
  Designer->SetPlacingClass(&TButton::StaticClass());
  Drag(Form(), Point(17, 21), Point(115, 62));
  TControl* button = Placed("Button1");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetBoundsRect(), Rect(16, 24, 16 + 98, 24 + 41));
  EXPECT_TRUE(button->IsDesigning());
  EXPECT_EQ(Designer->PlacingClass(), nullptr);
  EXPECT_EQ(button->GetCaption(), "Button1");
}

TEST_F(DesigningTest, DraggingMovesOnTheGridOrByPixelsAndOneUndoPutsItBack) {
  TControl* edit = PlaceEdit(Point(100, 100));
  const TRect placed = edit->GetBoundsRect();
  struct TCase {
    bool Snap;
    TPoint By, Moved;
  };
  for (const TCase& c :
       {TCase{true, Point(13, 5), Point(16, 8)}, TCase{false, Point(13, 5), Point(13, 5)}}) {
    SCOPED_TRACE(c.Snap);
    Designer->SetSnapToGrid(c.Snap);
    Drag(edit, Point(10, 10), Point(10 + c.By.X, 10 + c.By.Y));
    EXPECT_EQ(edit->GetLeft() - placed.Left, c.Moved.X);
    EXPECT_EQ(edit->GetTop() - placed.Top, c.Moved.Y);
    Designer->Undo();
    EXPECT_EQ(edit->GetBoundsRect(), placed);
  }
}

TEST_F(DesigningTest, TheBottomRightHandleSizesTheSelectedComponent) {
  TControl* edit = PlaceEdit(Point(100, 100));
  const TRect r = edit->GetBoundsRect();
  // The handle lies on the corner, half outside the component.
  const TPoint corner = Form()->ScreenToClient(edit->ClientToScreen(Point(r.Width(), r.Height())));
  Drag(Form(), corner, Point(corner.X + 24, corner.Y + 16));
  // The edges moved go to the grid: 161 + 24 to 184, 109 + 16 to 128.
  ASSERT_EQ(r, Rect(40, 88, 161, 109));
  EXPECT_EQ(edit->GetBoundsRect(), Rect(40, 88, 184, 128));
  Designer->Undo();
  EXPECT_EQ(edit->GetBoundsRect(), r);
}

// The handles of a windowed component show whole, their inner halves over
// its window too; after a move no pixel of them stays where they were.
TEST_F(DesigningTest, TheHandlesShowWholeOverAnEditAndLeaveNothingBehindAMove) {
  PlaceEdit(Point(100, 100)); // at (40, 88) to (161, 109), handles 6 pixels square
  Headless->Screenshot(ShotPath("designer-handles.png"));
  // Inside the edit: the top left, top and bottom right handles' inner pixels.
  for (const TPoint at : {Point(41, 89), Point(99, 89), Point(159, 107)}) {
    SCOPED_TRACE(std::to_string(at.X) + "," + std::to_string(at.Y));
    EXPECT_EQ(PixelAt(Form(), at.X, at.Y), 0x000000u);
  }
  Designer->MoveSelection(16, 16); // to (56, 104) to (177, 125)
  Pump();
  EXPECT_EQ(PixelAt(Form(), 38, 86), PixelAt(Form(), 4, 200));     // the form's face
  EXPECT_EQ(PixelAt(Form(), 160, 108), PixelAt(Form(), 170, 120)); // the edit's own white
  EXPECT_EQ(PixelAt(Form(), 57, 105), 0x000000u);                  // the top left handle went along
  // The handles are no controls of the form: one placed now is its second.
  EXPECT_EQ(dynamic_cast<TWinControl*>(PlaceEdit(Point(100, 200)))->GetTabOrder(), 1);
}

TEST_F(DesigningTest, ARubberBandSelectsWhatItTouches) {
  TControl* a = PlaceEdit(Point(80, 40));
  TControl* b = PlaceEdit(Point(80, 120));
  PlaceEdit(Point(80, 200));
  Drag(Form(), Point(4, 30), Point(60, 125));
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{a, b}));
  Designer->AlignSelection(TFormDesigner::akWidths);
  Designer->SizeSelection(10, 0);
  EXPECT_EQ(a->GetWidth(), b->GetWidth());
}

// While the mouse drags a band its dotted frame shows, over a component's
// window too; on release it is gone and what lay beneath shows again.
TEST_F(DesigningTest, TheBandIsDrawnWhileTheMouseDragsAndGoesOnRelease) {
  PlaceEdit(Point(80, 40)); // at (24, 32) to (145, 53)
  Designer->Select(nullptr);
  Pump();
  PushMouse(Form(), TInputEvent::MouseDown, Point(4, 40));
  PushMouse(Form(), TInputEvent::MouseMove, Point(60, 90));
  PushMouse(Form(), TInputEvent::MouseMove, Point(120, 125));
  Pump();
  Headless->Screenshot(ShotPath("designer-band.png"));
  // Along the top edge, over the form and over the edit, and down the sides.
  struct TCase {
    TPoint At;
    std::uint32_t Drawn;
  };
  for (const TCase& c : {TCase{Point(6, 40), 0x000000}, TCase{Point(7, 40), 0xFFFFFF},
                         TCase{Point(100, 40), 0x000000}, TCase{Point(101, 40), 0xFFFFFF},
                         TCase{Point(4, 100), 0x000000}, TCase{Point(119, 101), 0x000000}}) {
    SCOPED_TRACE(std::to_string(c.At.X) + "," + std::to_string(c.At.Y));
    EXPECT_EQ(PixelAt(Form(), c.At.X, c.At.Y), c.Drawn);
  }
  Mouse(Form(), TInputEvent::MouseUp, Point(120, 125));
  EXPECT_EQ(PixelAt(Form(), 100, 40), PixelAt(Form(), 100, 44)); // the edit's own white
  EXPECT_EQ(PixelAt(Form(), 4, 100), PixelAt(Form(), 5, 100));   // the form's face
}

} // namespace
