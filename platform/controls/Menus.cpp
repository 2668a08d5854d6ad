/*
 * Draws a menu bar and the list of its open menu, and turns mouse presses into item clicks. The
 * bar creates a single list control and reuses it for whichever menu opens: OpenMenu puts it on
 * the form, points it at the menu and keeps the index in FOpen. Painting, hit testing and part
 * lookup take their rectangles from the same two helpers, MenuRect and ItemRect, so a change to
 * the layout there reaches all three.
 */
#include "Menus.h"

#include "Forms.h"
#include "Graphics.h"

namespace {

// A caption as a part's name: without the & of its accelerator.
std::string PartName(const std::string& Caption) {
  return TShownCaption(Caption).Text;
}

} // namespace

// ---- Items ----

const TClassInfo& TMenuItem::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TMenuItem>("TMenuItem").Build();
  return Info;
}

TMenuItem* TMenuItem::Add(const std::string& Caption, const TNotifyEvent& OnClick,
                          const std::string& ShortCutText) {
  // The new item goes to this menu's owner, the bar for a menu made by AddMenu; only a menu
  // without an owner owns its items itself. FItems just keeps their order.
  auto* item = new TMenuItem(GetOwner() ? GetOwner() : this);
  item->SetCaption(Caption);
  item->SetOnClick(OnClick);
  item->SetShortCutText(ShortCutText);
  FItems.push_back(item);
  return item;
}

void TMenuItem::Click() {
  // Tested here too, so a call from the program also does nothing on a disabled item.
  if (FEnabled) FOnClick(this);
}

// ---- The list of an open menu ----

// Lies on the bar's form over what is below the bar, drawn after it.
class TMenuList : public TCustomControl {
  KV_CLASS(TMenuList, TCustomControl)
public:
  TMenuList(TMenuBar* Bar) : TCustomControl(Bar), FBar(Bar) {
    SetVisible(false);
    SetColor(clMenu);
  }
  // The width is an estimate of 7 pixels a byte, any & included, plus 40 for margins, and at least
  // 160: "Save As..." with "Ctrl+Shift+S" gives 22 * 7 + 40 = 194. The 4 added to the height is
  // the 2-pixel border that ItemRect leaves above and below the items.
  void Show(TMenuItem* Menu, TPoint At) {
    FMenu = Menu;
    int width = 160;
    for (int i = 0; i < Menu->GetCount(); ++i)
      width = std::max(width, 7 * int(Menu->GetItem(i)->GetCaption().size() +
                                      Menu->GetItem(i)->GetShortCutText().size()) +
                                  40);
    SetBounds(At.X, At.Y, width, Menu->GetCount() * TMenuBar::ItemHeight + 4);
    BringToFront();
    SetVisible(true);
    Invalidate();
  }
  // Item 1, for example, spans 20 to 38 from the list's top.
  TRect ItemRect(int Index) const {
    return Bounds(2, 2 + Index * TMenuBar::ItemHeight, GetWidth() - 4, TMenuBar::ItemHeight);
  }
  TMenuItem* Menu() const { return FMenu; }

protected:
  void Paint() override {
    TCanvas* canvas = GetCanvas();
    TRect r = GetClientRect();
    Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
    canvas->GetBrush()->SetColor(clMenu);
    canvas->FillRect(r);
    // FMenu is null until the first Show.
    for (int i = 0; FMenu && i < FMenu->GetCount(); ++i) {
      const TMenuItem* item = FMenu->GetItem(i);
      const TRect ir = ItemRect(i);
      if (item->GetCaption() == "-") {
        canvas->GetBrush()->SetColor(clBtnShadow);
        canvas->FillRect(Rect(ir.Left + 2, ir.Top + ir.Height() / 2, ir.Right - 2,
                              ir.Top + ir.Height() / 2 + 1));
        continue;
      }
      canvas->GetBrush()->SetColor(clMenu);
      canvas->GetFont()->SetColor(item->GetEnabled() ? clMenuText : clGrayText);
      if (item->GetChecked()) {
        // A tick: two strokes, down to the right and up.
        const TPoint tick[] = {Point(ir.Left + 4, ir.Top + 8), Point(ir.Left + 7, ir.Top + 11),
                               Point(ir.Left + 12, ir.Top + 5)};
        canvas->GetPen()->SetColor(clMenuText);
        canvas->Polyline(tick);
      }
      // The 16 pixels on the left are kept for the tick, which ends at 12, so captions line up
      // whether checked or not.
      DrawCaption(canvas, ir.Left + 16, ir.Top + 2, TShownCaption(item->GetCaption()));
      if (!item->GetShortCutText().empty())
        canvas->TextOut(ir.Right - 8 - canvas->TextWidth(item->GetShortCutText()), ir.Top + 2,
                        item->GetShortCutText());
    }
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    inherited::MouseDown(Button, Shift, X, Y);
    for (int i = 0; FMenu && i < FMenu->GetCount(); ++i)
      if (PtInRect(ItemRect(i), Point(X, Y))) {
        TMenuItem* item = FMenu->GetItem(i);
        // A press on a separator or a disabled item leaves the list open.
        if (item->GetCaption() == "-" || !item->GetEnabled()) return;
        // Closing comes first, so the list is already hidden when the handler runs, even if that
        // shows a dialog. It only hides the list, so the item is still there to click.
        FBar->CloseMenu();
        item->Click();
        return;
      }
  }

private:
  TMenuBar* FBar;
  TMenuItem* FMenu = nullptr;
};

const TClassInfo& TMenuList::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TMenuList>("TMenuList").Build();
  return Info;
}

// ---- The bar ----

const TClassInfo& TMenuBar::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TMenuBar>("TMenuBar").Build();
  return Info;
}

TMenuBar::TMenuBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clMenu);
  SetBounds(0, 0, 400, BarHeight);
  // Owned by the bar but without a parent until OpenMenu gives it one.
  FList = new TMenuList(this);
}

TMenuItem* TMenuBar::AddMenu(const std::string& Caption) {
  auto* menu = new TMenuItem(this);
  menu->SetCaption(Caption);
  FMenus.push_back(menu);
  Invalidate();
  return menu;
}

// Adds up the widths of the menus before Index, which must be valid. With "File" and "Edit" the
// first runs from 2 to 42 and the second from 42 to 82; an & in a caption adds 7 pixels.
TRect TMenuBar::MenuRect(int Index) const {
  int x = 2;
  for (int i = 0; i < Index; ++i)
    x += 7 * int(FMenus[std::size_t(i)]->GetCaption().size()) + 12;
  return Rect(x, 1, x + 7 * int(FMenus[std::size_t(Index)]->GetCaption().size()) + 12,
              BarHeight - 1);
}

void TMenuBar::OpenMenu(int Index) {
  // Any index out of range closes the menu; CloseMenu relies on this by passing -1.
  if (Index < 0 || Index >= int(FMenus.size())) {
    FOpen = -1;
    FList->SetVisible(false);
    Invalidate();
    return;
  }
  FOpen = Index;
  // The list goes on the form, over the controls below the bar.
  TWinControl* host = GetParentForm(this);
  if (!host) host = GetParent();
  if (FList->GetParent() != host) FList->SetParent(host);
  // MenuRect is in the bar's coordinates while the list is placed in its host's, so the corner
  // goes by way of the screen.
  const TRect r = MenuRect(Index);
  FList->Show(FMenus[std::size_t(Index)],
              host->ScreenToClient(ClientToScreen(Point(r.Left, r.Bottom))));
  Invalidate();
}

void TMenuBar::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetColor(clMenu);
  canvas->FillRect(GetClientRect());
  for (int i = 0; i < int(FMenus.size()); ++i) {
    TRect r = MenuRect(i);
    if (i == FOpen) {
      TRect frame = r;
      Frame3D(canvas, frame, clBtnShadow, clBtnHighlight, 1);
    }
    canvas->GetBrush()->SetColor(clMenu);
    canvas->GetFont()->SetColor(clMenuText);
    DrawCaption(canvas, r.Left + 6, r.Top + 2, TShownCaption(FMenus[std::size_t(i)]->GetCaption()));
  }
}

void TMenuBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  for (int i = 0; i < int(FMenus.size()); ++i)
    if (PtInRect(MenuRect(i), Point(X, Y))) {
      // A press on the open menu's caption closes it; on another it switches the list over.
      OpenMenu(i == FOpen ? -1 : i);
      return;
    }
  CloseMenu();
}

// Finds items of closed menus as well, for which GetPartRect returns false.
bool TMenuBar::HasPart(std::string_view Part) const {
  for (const TMenuItem* menu : FMenus) {
    if (PartName(menu->GetCaption()) == Part) return true;
    for (int i = 0; i < menu->GetCount(); ++i)
      if (PartName(menu->GetItem(i)->GetCaption()) == Part) return true;
  }
  return false;
}

bool TMenuBar::GetPartRect(std::string_view Part, TRect& Rect) const {
  for (int m = 0; m < int(FMenus.size()); ++m)
    if (PartName(FMenus[std::size_t(m)]->GetCaption()) == Part) {
      Rect = MenuRect(m);
      return true;
    }
  if (FOpen < 0) return false; // an item shows only while its menu is open
  const TMenuItem* menu = FMenus[std::size_t(FOpen)];
  for (int i = 0; i < menu->GetCount(); ++i)
    if (PartName(menu->GetItem(i)->GetCaption()) == Part) {
      const TRect r = FList->ItemRect(i);
      // The list is not a child of the bar, so its item is converted through the screen into the
      // bar's coordinates, where it may lie outside the bar's own area.
      const TPoint origin = ScreenToClient(FList->ClientToScreen(Point(r.Left, r.Top)));
      Rect = Bounds(origin.X, origin.Y, r.Width(), r.Height());
      return true;
    }
  return false;
}

void TMenuBar::WriteState(TStateWriter& Writer) const {
  inherited::WriteState(Writer);
  Writer.Str("openMenu", FOpen >= 0 ? PartName(FMenus[std::size_t(FOpen)]->GetCaption()) : "");
}
