// Inspector.h - the object inspector: the published properties of the
// selection on one tab and its events on another, one row a property with
// its value, edited in place.
//
// A click on a row's value puts its text in the row's edit, selected, so that
// typing replaces it; Enter applies it, Escape puts the old text back. A row
// with a choice of values (an enumeration, a boolean, a colour, a component,
// a field, the elements of a set as a check list) has a drop-down button; a
// string list has a button that opens its lines in a dialog. A refused value
// shows the library's error and the row keeps its old value.
//
// Parts for the driver: the tabs Properties and Events, each property's
// value by its path (Inspector.DataField, Inspector.Font.Name), each event's
// as Events.EVENT, and a row's button as PATH.Button. The drop-down list is
// the control Choices, its items parts by their text (a set's elements by
// their names: Choices.fsBold). With more rows than it shows, the inspector
// has a scroll bar, whose arrows are ScrollBar.Up and ScrollBar.Down.
#pragma once

#include "Edits.h"
#include "PropText.h"

#include <functional>
#include <string>
#include <vector>

class TFormDesigner;
class TChoiceList;

class TInspector : public TCustomControl {
  KV_CLASS(TInspector, TCustomControl)
public:
  static constexpr int TabHeight = 20, RowHeight = 16, NameWidth = 118;
  TInspector(TComponent* AOwner, TFormDesigner* Designer);

  // Reads the rows again from the designer's selection.
  void Reload();
  bool EventsShown() const { return FEvents; }
  void ShowEvents(bool Value);
  struct TRowState {
    std::string Name, Value;
  };
  // The rows: their paths and value texts.
  std::vector<TRowState> Rows() const;
  // The path of the first row shown (the others above it are scrolled away).
  std::string TopRow() const;
  // Starts editing a row (by path); false when there is none.
  bool EditRow(const std::string& Path);
  // Applies the text of the row's edit, as Enter does.
  void Apply();
  // Puts the edit in front, for F11.
  void FocusEdit();

  // Keys that are commands of the program, from the edit; true: taken.
  std::function<bool(Word Key, TShiftState Shift)> OnShortCut;
  // The string list dialog: the lines edited, false when cancelled.
  std::function<bool(const std::string& Title, std::string& Lines)> OnEditLines;

  bool HasPart(std::string_view Part) const override;
  bool GetPartRect(std::string_view Part, TRect& Rect) const override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  struct TRow {
    std::string Path;
    std::string Value;
    bool Choices = false, Lines = false;
  };
  int RowIndex(std::string_view Path) const;
  int VisibleRows() const;
  // Whether there are more rows than are shown: a scroll bar on the right.
  bool Scrollable() const;
  TRect ScrollBarRect() const;
  TRect RowRect(int Index) const;
  TRect ButtonRect(int Index) const;
  // Scrolls the row into view (a part that the driver asks for, too).
  void ScrollTo(int Index);
  void PlaceEdit();
  void EditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void EditClick(TObject* Sender);
  void OpenChoices();
  // Puts a set's element in the row's value, or takes it out (the check list).
  void ToggleElement(const std::string& Element);
  void OpenLines();
  void ApplyText(const std::string& Text);
  std::vector<TComponent*> Targets() const;

  TFormDesigner* FDesigner;
  TEdit* FEdit;
  TChoiceList* FChoices;
  std::vector<TRow> FRows;
  bool FEvents = false;
  int FCurrent = -1;
  int FTopRow = 0;
  friend class TChoiceList;
};
