/*
 * Fills a grid of property or event rows from the designer's selection and writes edited values
 * back through the designer. Reload rebuilds FRows from Targets; FCurrent and FTopRow are indexes
 * into it, so both are fitted again on each rebuild. One edit serves all rows and PlaceEdit moves
 * it over the current one. Typed text, picks from the drop-down and edited lines all end in
 * ApplyText, which sets the value, reloads and selects the same row again. Painting, clicks and
 * the part lookup share RowRect and ButtonRect, so a change of layout belongs there.
 */
#include "Inspector.h"

#include "FormCheck.h"
#include "FormDesigner.h"
#include "Forms.h"
#include "Graphics.h"
#include "ScrollBars.h"

// The drop-down of a row's choices: a list under the row; a click on an item
// applies it, a click beside the list or Escape closes it. A set's list is a
// check list, a box an element: a click puts the element in or takes it out
// and the list stays open for the next.
class TChoiceList : public TCustomControl {
  KV_CLASS(TChoiceList, TCustomControl)
public:
  static constexpr int ItemHeight = 16, MaxItems = 12;
  TChoiceList(TComponent* AOwner, TInspector* Inspector)
      : TCustomControl(AOwner), FInspector(Inspector) {
    SetVisible(false);
    SetColor(clWindow);
  }
  // Checks, when given, hold whether each item is in the value (a check list).
  void Open(std::vector<std::string> Items, TRect Under, std::vector<bool> Checks = {}) {
    // The list keeps its own items and does not follow later changes of the value: a new state
    // needs a new Open. Under is in the coordinates of the list's parent.
    FItems = std::move(Items);
    FChecks = std::move(Checks);
    // Each opening starts at the first item, also the one that follows a toggled element.
    FTop = 0;
    const int shown = std::min<int>(int(FItems.size()), MaxItems);
    // The 2 extra pixels are the frame above and below: 5 items give 5 * 16 + 2 = 82 pixels. From
    // 12 items on the height stays at 194 and FTop decides which are shown.
    SetBounds(Under.Left, Under.Bottom, Under.Width(), shown * ItemHeight + 2);
    BringToFront();
    SetVisible(true);
    Invalidate();
  }
  // Only hides the list. The items stay until the next Open, so HasPart still finds them.
  void Close() { SetVisible(false); }

  bool HasPart(std::string_view Part) const override {
    return std::find_if(FItems.begin(), FItems.end(),
                        [&](const std::string& i) { return SameText(i, Part); }) != FItems.end();
  }
  bool GetPartRect(std::string_view Part, TRect& Rect) const override {
    for (std::size_t i = 0; i < FItems.size(); ++i)
      if (SameText(FItems[i], Part)) {
        // The list scrolls the item into view, as a user's wheel would.
        auto* self = const_cast<TChoiceList*>(this);
        if (int(i) < FTop) self->FTop = int(i);
        // Item 14 with FTop 0 is past the 12 shown, so FTop becomes 14 - 12 + 1 = 3 and the item
        // is the last one in view.
        if (int(i) >= FTop + MaxItems) self->FTop = int(i) - MaxItems + 1;
        self->Invalidate();
        Rect = ItemRect(int(i));
        return true;
      }
    return false;
  }

protected:
  // Counts from the first item shown, below the 1 pixel frame: with FTop 3, item 5 starts at 1 + 2
  // * 16 = 33. An item above FTop gets a rectangle outside the list, so callers limit the index or
  // scroll first.
  TRect ItemRect(int Index) const {
    const int y = 1 + (Index - FTop) * ItemHeight;
    return Rect(1, y, GetWidth() - 1, y + ItemHeight);
  }
  void Paint() override {
    TCanvas* canvas = GetCanvas();
    canvas->GetBrush()->SetColor(clWindowFrame);
    canvas->FrameRect(GetClientRect());
    for (int i = FTop; i < int(FItems.size()) && i < FTop + MaxItems; ++i) {
      const TRect r = ItemRect(i);
      canvas->GetBrush()->SetColor(clWindow);
      canvas->FillRect(r);
      int x = 4;
      if (!FChecks.empty()) {
        PaintCheck(Rect(r.Left + 3, r.Top + 3, r.Left + 13, r.Top + 13), FChecks[std::size_t(i)]);
        x = 18;
      }
      // PaintCheck leaves the brush in the frame's colour, so it is set back before the text is
      // drawn.
      canvas->GetBrush()->SetColor(clWindow);
      canvas->GetFont()->SetColor(clWindowText);
      canvas->TextOut(x, r.Top + 1, FItems[std::size_t(i)]);
    }
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    inherited::MouseDown(Button, Shift, X, Y);
    // The same range as in Paint, so that an item scrolled out of view cannot be hit.
    for (int i = FTop; i < int(FItems.size()) && i < FTop + MaxItems; ++i)
      if (PtInRect(ItemRect(i), Point(X, Y))) {
        // A copy, because ToggleElement opens the list again and Open replaces FItems while the
        // text is still in use.
        const std::string item = FItems[std::size_t(i)];
        if (!FChecks.empty()) {
          FInspector->ToggleElement(item);
          return;
        }
        // A plain list is done after one pick. The empty item of a class property arrives here too
        // and is applied as empty text.
        Close();
        FInspector->ApplyText(item);
        return;
      }
  }

private:
  // A sunken box, with a tick when checked.
  void PaintCheck(TRect Box, bool Checked) {
    TCanvas* canvas = GetCanvas();
    canvas->GetBrush()->SetColor(clWindowFrame);
    canvas->FrameRect(Box);
    if (!Checked) return;
    canvas->GetPen()->SetColor(clWindowText);
    // Two strokes, one pixel apart in height, make the tick thick enough to see.
    for (int d = 0; d < 2; ++d) {
      canvas->MoveTo(Box.Left + 2, Box.Top + 4 + d);
      canvas->LineTo(Box.Left + 4, Box.Top + 6 + d);
      canvas->LineTo(Box.Left + 8, Box.Top + 2 + d);
    }
  }

  // Called back on a pick. ApplyText and ToggleElement are private there, which is why TInspector
  // names this class a friend.
  TInspector* FInspector;
  std::vector<std::string> FItems;
  // Empty for a plain list, which is how Paint and MouseDown tell the two kinds apart; otherwise
  // it needs one entry for each item, since Paint indexes it by item.
  std::vector<bool> FChecks;
  int FTop = 0;
};

const TClassInfo& TChoiceList::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TChoiceList>("TChoiceList").Build();
  return Info;
}

const TClassInfo& TInspector::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TInspector>("TInspector").Build();
  return Info;
}

TInspector::TInspector(TComponent* AOwner, TFormDesigner* Designer)
    : TCustomControl(AOwner), FDesigner(Designer) {
  SetColor(clBtnFace);
  FEdit = new TEdit(this);
  FEdit->SetName("InspectorEdit");
  FEdit->SetParent(this);
  // Hidden until PlaceEdit finds a current row in view.
  FEdit->SetVisible(false);
  FEdit->SetBorderStyle(bsNone);
  FEdit->SetOnKeyDown(TKeyEvent(this, &TInspector::EditKeyDown));
  FEdit->SetOnClick(TNotifyEvent(this, &TInspector::EditClick));
  // Owned by the inspector's owner, not by the inspector. That owner must be a TWinControl, or the
  // cast below gives a null parent.
  FChoices = new TChoiceList(AOwner, this);
  FChoices->SetName("Choices");
  // Over the whole window, so that a long list may reach below the inspector.
  FChoices->SetParent(dynamic_cast<TWinControl*>(AOwner));
}

void TInspector::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  // A new size changes the width of the rows and how many are shown, so the edit may have to move
  // or hide.
  if (FEdit) PlaceEdit();
}

// The form stands in for an empty selection, so the result is empty only when there is no form.
std::vector<TComponent*> TInspector::Targets() const {
  std::vector<TComponent*> targets;
  if (!FDesigner->Form()) return targets;
  targets = FDesigner->Selection();
  if (targets.empty()) targets.push_back(FDesigner->Form());
  return targets;
}

void TInspector::Reload() {
  // The current row is remembered by its path, before the rows are cleared, because its index can
  // differ for the next selection.
  const std::string current =
      FCurrent >= 0 && FCurrent < int(FRows.size()) ? FRows[std::size_t(FCurrent)].Path : "";
  FRows.clear();
  const std::vector<TComponent*> targets = Targets();
  if (!targets.empty()) {
    // With several components selected, the rows that they all have; a
    // value shows when they all hold it.
    for (const TPropRow& r : PropRows(targets.front(), FEvents)) {
      TRow row{r.Path, FEvents ? FDesigner->EventHandler(targets.front(), r.Path) : ValueText(r)};
      // The first component gives the rows and their order; the others can only drop a row or
      // blank its value. If one has Width 50 and the next Width 75, the row stays with an empty
      // value; if the next has no Width, the row goes.
      bool shared = true;
      for (std::size_t i = 1; i < targets.size() && shared; ++i) {
        const TPropRow other = FindPropRow(targets[i], r.Path);
        // The same path is not enough: one text is applied to the row, so the property must have
        // the same type in each component.
        shared = other.Prop && other.Prop->Type == r.Prop->Type;
        if (shared &&
            row.Value != (FEvents ? FDesigner->EventHandler(targets[i], r.Path) : ValueText(other)))
          row.Value.clear();
      }
      if (!shared) continue;
      // Event rows get no button, and OpenChoices returns at once for them.
      if (!FEvents) {
        row.Lines = IsStringListRow(r);
        // Enumerations and component references get the button even when ValueChoices finds
        // nothing. For a reference OpenChoices still has its empty item to show.
        row.Choices =
            !ValueChoices(r, FDesigner->Form()).empty() ||
            r.Prop->Type->Kind == TTypeKind::Enumeration ||
            (r.Prop->Type->Kind == TTypeKind::Class && IsComponentReference(*r.Prop->Type));
      }
      FRows.push_back(std::move(row));
    }
  }
  // Becomes -1 when no row was current and also when the new rows lack that path; PlaceEdit then
  // hides the edit.
  FCurrent = current.empty() ? -1 : RowIndex(current);
  // No blank space below the rows while some above are hidden: the rows of
  // a component with fewer properties than the one before start at the top.
  FTopRow = std::clamp(FTopRow, 0, std::max(0, int(FRows.size()) - VisibleRows()));
  FChoices->Close();
  // Comes after FCurrent and FTopRow are settled, as the edit's place depends on both.
  PlaceEdit();
  Invalidate();
}

void TInspector::ShowEvents(bool Value) {
  // A click on the tab already shown must not lose the current row and the scroll position.
  if (FEvents == Value) return;
  FEvents = Value;
  // Cleared before Reload, which would otherwise look for a property's path among the events.
  FCurrent = -1;
  FTopRow = 0;
  Reload();
}

std::vector<TInspector::TRowState> TInspector::Rows() const {
  std::vector<TRowState> rows;
  for (const TRow& r : FRows)
    rows.push_back({r.Path, r.Value});
  return rows;
}

std::string TInspector::TopRow() const {
  return FTopRow < int(FRows.size()) ? FRows[std::size_t(FTopRow)].Path : "";
}

int TInspector::RowIndex(std::string_view Path) const {
  for (std::size_t i = 0; i < FRows.size(); ++i)
    if (SameText(FRows[i].Path, Path)) return int(i);
  return -1;
}

// Counts whole rows only: a height of 200 gives (200 - 20 - 2) / 16 = 11. At least 1, so that
// scrolling still works out in a control lower than one row.
int TInspector::VisibleRows() const {
  return std::max(1, (GetHeight() - TabHeight - 2) / RowHeight);
}

bool TInspector::Scrollable() const {
  return int(FRows.size()) > VisibleRows();
}

TRect TInspector::ScrollBarRect() const {
  return Rect(GetWidth() - ScrollBarWidth, TabHeight + 2, GetWidth(), GetHeight());
}

// With FTopRow 3, row 5 starts at 22 + 2 * 16 = 54. Rows end at the scroll bar when there is one,
// which also moves their buttons to the left.
TRect TInspector::RowRect(int Index) const {
  const int y = TabHeight + 2 + (Index - FTopRow) * RowHeight;
  return Rect(0, y, Scrollable() ? GetWidth() - ScrollBarWidth : GetWidth(), y + RowHeight);
}

TRect TInspector::ButtonRect(int Index) const {
  const TRect r = RowRect(Index);
  return Rect(r.Right - RowHeight, r.Top, r.Right, r.Bottom);
}

// Scrolls no further than needed: with 11 rows visible from row 0, row 14 makes FTopRow 4 and
// comes last. The edit is placed by RowRect, so it has to follow.
void TInspector::ScrollTo(int Index) {
  const int visible = VisibleRows();
  if (Index < FTopRow) FTopRow = Index;
  if (Index >= FTopRow + visible) FTopRow = Index - visible + 1;
  PlaceEdit();
  Invalidate();
}

// A current row that is scrolled away hides the edit but stays current, and the edit comes back
// when the row does.
void TInspector::PlaceEdit() {
  const int visible = VisibleRows();
  if (FCurrent < 0 || FCurrent >= int(FRows.size()) || FCurrent < FTopRow ||
      FCurrent >= FTopRow + visible) {
    FEdit->SetVisible(false);
    return;
  }
  const TRect r = RowRect(FCurrent);
  const TRow& row = FRows[std::size_t(FCurrent)];
  const int right = row.Choices || row.Lines ? r.Right - RowHeight : r.Right;
  // Leaves the grid lines free: in a row 200 wide without a button the edit starts at 120 and is
  // 79 wide, ending at 199. The minimum of 8 keeps the width positive in a narrow inspector.
  FEdit->SetBounds(NameWidth + 2, r.Top + 1, std::max(8, right - NameWidth - 3), RowHeight - 1);
  FEdit->SetVisible(true);
}

bool TInspector::EditRow(const std::string& Path) {
  const int i = RowIndex(Path);
  if (i < 0) return false;
  FCurrent = i;
  // Also places and shows the edit, which has to be visible before it can take the focus below.
  ScrollTo(i);
  FEdit->SetText(FRows[std::size_t(i)].Value);
  PlaceEdit();
  // A control cannot take the focus while its form is hidden, so the row is then only made
  // current.
  if (GetParentForm(this) && GetParentForm(this)->GetVisible()) FEdit->SetFocus();
  FEdit->SelectAll();
  Invalidate();
  return true;
}

void TInspector::FocusEdit() {
  if (FCurrent < 0 && !FRows.empty()) {
    EditRow(FRows.front().Path);
    return;
  }
  if (FEdit->GetVisible()) FEdit->SetFocus();
}

void TInspector::ApplyText(const std::string& Text) {
  if (FCurrent < 0 || FCurrent >= int(FRows.size())) return;
  // A copy, because Reload clears the rows that hold the path.
  const std::string path = FRows[std::size_t(FCurrent)].Path;
  try {
    if (FEvents)
      FDesigner->SetEvent(path, Text);
    else
      FDesigner->SetProperty(path, Text);
  } catch (const std::exception& e) {
    // The row keeps its old value; the error says why.
    Reload();
    EditRow(path);
    // Comes last, so that the grid behind the message already shows the old value again.
    Application->ShowException(e);
    return;
  }
  // The value is read back from the component, as its text can differ from what was typed and
  // other rows may have changed with it.
  Reload();
  EditRow(path);
}

void TInspector::Apply() {
  ApplyText(FEdit->GetText());
}

// A click on the row's value selects it, so that typing replaces it.
void TInspector::EditClick(TObject*) {
  // A selection made by dragging over the text is kept.
  if (FEdit->GetSelLength() == 0) FEdit->SelectAll();
}

// The order of the tests matters: Alt+Down must come before plain Down, or it would move to the
// next row. Setting Key to 0 keeps the edit from handling the key as well.
void TInspector::EditKeyDown(TObject*, Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN) {
    Key = 0;
    Apply();
  } else if (Key == VK_ESCAPE) {
    Key = 0;
    FChoices->Close();
    if (FCurrent >= 0) FEdit->SetText(FRows[std::size_t(FCurrent)].Value);
    FEdit->SelectAll();
  } else if (Key == VK_DOWN && Shift.Contains(ssAlt)) {
    Key = 0;
    OpenChoices();
  } else if ((Key == VK_UP || Key == VK_DOWN) && !FRows.empty()) {
    // With no current row, Down gives -1 + 1 = 0, the first row; at either end the clamp stays on
    // the same row. Moving on does not apply what was typed.
    const int next = std::clamp(FCurrent + (Key == VK_UP ? -1 : 1), 0, int(FRows.size()) - 1);
    Key = 0;
    EditRow(FRows[std::size_t(next)].Path);
  } else if (OnShortCut && OnShortCut(Key, Shift)) {
    Key = 0;
  }
}

void TInspector::OpenChoices() {
  if (FCurrent < 0 || FEvents) return;
  const std::vector<TComponent*> targets = Targets();
  const TPropRow row = FindPropRow(targets.front(), FRows[std::size_t(FCurrent)].Path);
  if (!row.Prop) return;
  std::vector<std::string> items = ValueChoices(row, FDesigner->Form());
  // The empty item lets a pick apply an empty value to a reference.
  if (row.Prop->Type->Kind == TTypeKind::Class) items.insert(items.begin(), "");
  if (items.empty()) return;
  // Stays empty for anything but a set, which makes the list a plain one.
  std::vector<bool> checks;
  if (row.Prop->Type->Kind == TTypeKind::Set)
    for (const std::string& element : items)
      checks.push_back(SetHolds(row, element));
  TRect r = RowRect(FCurrent);
  r.Left = NameWidth;
  // The list has another parent than the inspector's rows, so the point goes through screen
  // coordinates to reach that parent's.
  const TPoint origin = FChoices->GetParent()->ScreenToClient(ClientToScreen(Point(r.Left, r.Top)));
  FChoices->Open(std::move(items), Bounds(origin.X, origin.Y, r.Width(), r.Height()),
                 std::move(checks));
}

void TInspector::ToggleElement(const std::string& Element) {
  if (FCurrent < 0 || FEvents) return;
  const TPropRow row = FindPropRow(Targets().front(), FRows[std::size_t(FCurrent)].Path);
  if (!row.Prop || row.Prop->Type->Kind != TTypeKind::Set) return;
  // The text is that of the whole set, built from the first component's value. ApplyText reloads,
  // and Reload closes the list.
  ApplyText(ToggledSetText(row, Element));
  // Open again on the value as it is now, for the next element.
  OpenChoices();
}

// Works on the current row, as ApplyText does, so the row must be made current first. A cancelled
// dialog applies nothing.
void TInspector::OpenLines() {
  if (FCurrent < 0 || !OnEditLines) return;
  const std::string path = FRows[std::size_t(FCurrent)].Path;
  const TPropRow row = FindPropRow(Targets().front(), path);
  if (!row.Prop) return;
  std::string lines = EditText(row);
  if (OnEditLines(path, lines)) ApplyText(lines);
}

void TInspector::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetColor(clBtnFace);
  canvas->FillRect(GetClientRect());
  const char* tabs[2] = {"Properties", "Events"};
  for (int i = 0; i < 2; ++i) {
    TRect r = Rect(2 + i * 80, 2, 80 + i * 80, TabHeight);
    const bool current = (i == 1) == FEvents;
    if (!current) r.Top += 2;
    // Frame3D shrinks the rectangle it is given, so it gets a copy and r still places the text.
    TRect frame = r;
    Frame3D(canvas, frame, clBtnHighlight, clWindowFrame, 1);
    canvas->GetBrush()->SetColor(clBtnFace);
    canvas->GetFont()->SetColor(clBtnText);
    canvas->TextOut(r.Left + 8, r.Top + 2, tabs[i]);
  }
  const int visible = VisibleRows();
  if (Scrollable())
    PaintVertScrollBar(canvas, ScrollBarRect(), int(FRows.size()), visible, FTopRow);
  for (int i = FTopRow; i < int(FRows.size()) && i < FTopRow + visible; ++i) {
    const TRow& row = FRows[std::size_t(i)];
    const TRect r = RowRect(i);
    canvas->GetBrush()->SetColor(i == FCurrent ? clHighlight : clBtnFace);
    canvas->FillRect(Rect(0, r.Top, NameWidth, r.Bottom));
    canvas->GetFont()->SetColor(i == FCurrent ? clHighlightText : clBtnText);
    canvas->TextRect(Rect(0, r.Top, NameWidth, r.Bottom), 4, r.Top + 1, row.Path);
    canvas->GetBrush()->SetColor(clWindow);
    canvas->FillRect(Rect(NameWidth + 1, r.Top, r.Right, r.Bottom - 1));
    canvas->GetFont()->SetColor(clNavy);
    canvas->TextRect(Rect(NameWidth + 1, r.Top, r.Right, r.Bottom), NameWidth + 3, r.Top + 1,
                     row.Value);
    // The lines come after the cells, because the fill of the name covers the full height of the
    // row.
    canvas->GetBrush()->SetColor(clBtnShadow);
    canvas->FillRect(Rect(0, r.Bottom - 1, r.Right, r.Bottom));
    canvas->FillRect(Rect(NameWidth, r.Top, NameWidth + 1, r.Bottom));
    if (row.Choices || row.Lines) {
      TRect b = ButtonRect(i);
      Frame3D(canvas, b, clBtnHighlight, clWindowFrame, 1);
      canvas->GetBrush()->SetColor(clBtnFace);
      // Frame3D has shrunk b to the inside of the frame, so this fill leaves the frame standing.
      canvas->FillRect(b);
      canvas->GetFont()->SetColor(clBtnText);
      canvas->TextOut(b.Left + 2, b.Top, row.Lines ? "..." : "v");
    }
  }
}

void TInspector::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FChoices->Close();
  if (Y < TabHeight) {
    // The strip is split at 80, the right edge of the first tab, and everything beyond counts as
    // Events.
    ShowEvents(X >= 80);
    return;
  }
  // Tested before the rows, because the row is worked out from Y alone.
  if (Scrollable() && PtInRect(ScrollBarRect(), Point(X, Y))) {
    FTopRow = VertScrollBarClick(ScrollBarRect(), Y, int(FRows.size()), VisibleRows(), FTopRow);
    PlaceEdit();
    Invalidate();
    return;
  }
  // The reverse of RowRect: with FTopRow 3, Y 60 gives 3 + 38 / 16 = 5. The 2 pixels under the
  // tabs divide to 0 and count as the first row shown.
  const int i = FTopRow + (Y - TabHeight - 2) / RowHeight;
  if (i < 0 || i >= int(FRows.size())) return;
  const TRow& row = FRows[std::size_t(i)];
  if ((row.Choices || row.Lines) && PtInRect(ButtonRect(i), Point(X, Y))) {
    // Makes the row current first, since OpenLines and OpenChoices work on FCurrent.
    EditRow(row.Path);
    if (row.Lines)
      OpenLines();
    else
      OpenChoices();
    return;
  }
  EditRow(row.Path);
}

bool TInspector::HasPart(std::string_view Part) const {
  if (SameText(Part, "Properties") || SameText(Part, "Events")) return true;
  if (SameText(Part, "ScrollBar.Up") || SameText(Part, "ScrollBar.Down")) return Scrollable();
  std::string_view path = Part;
  // Both affixes are 7 characters long, and the test for more than 7 leaves at least one for the
  // path: Events.OnClick.Button becomes OnClick.
  if (path.size() > 7 && SameText(path.substr(path.size() - 7), ".Button")) path.remove_suffix(7);
  if (path.size() > 7 && SameText(path.substr(0, 7), "Events.")) path.remove_prefix(7);
  return RowIndex(path) >= 0;
}

bool TInspector::GetPartRect(std::string_view Part, TRect& Rect) const {
  if (SameText(Part, "Properties") || SameText(Part, "Events")) {
    const int i = SameText(Part, "Events") ? 1 : 0;
    // Must match the tabs drawn in Paint: 2 to 80 and 82 to 160. The parameter Rect hides the
    // function of that name, hence the leading colons.
    Rect = ::Rect(2 + i * 80, 2, 80 + i * 80, TabHeight);
    return true;
  }
  if (SameText(Part, "ScrollBar.Up") || SameText(Part, "ScrollBar.Down")) {
    if (!Scrollable()) return false;
    const TRect bar = ScrollBarRect();
    Rect = SameText(Part, "ScrollBar.Up")
               ? ::Rect(bar.Left, bar.Top, bar.Right, bar.Top + ScrollBarWidth)
               : ::Rect(bar.Left, bar.Bottom - ScrollBarWidth, bar.Right, bar.Bottom);
    return true;
  }
  std::string_view path = Part;
  bool button = false, events = false;
  if (path.size() > 7 && SameText(path.substr(path.size() - 7), ".Button")) {
    path.remove_suffix(7);
    button = true;
  }
  if (path.size() > 7 && SameText(path.substr(0, 7), "Events.")) {
    path.remove_prefix(7);
    events = true;
  }
  if (events != FEvents) return false; // on the other tab
  const int i = RowIndex(path);
  if (i < 0) return false;
  if (button && !FRows[std::size_t(i)].Choices && !FRows[std::size_t(i)].Lines) return false;
  // The inspector scrolls the row into view, as a user would before a click.
  const_cast<TInspector*>(this)->ScrollTo(i);
  // The rectangles depend on FTopRow, so they are taken after the scroll.
  if (button) {
    Rect = ButtonRect(i);
  } else {
    Rect = RowRect(i);
    Rect.Left = NameWidth + 1;
  }
  return true;
}
