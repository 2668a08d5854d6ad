// DBNavigator.h - TDBNavigator: a row of buttons that moves through a dataset
// and edits it.
//
// The buttons are speed buttons: they have no window, so clicking one leaves
// the focus in the edit that has it. The visible ones share the navigator's
// width. Each is enabled only while its action makes sense, from the state and
// the position of the dataset as the navigator's data link reports them.
//
// BtnClick is what a click does: on an open dataset it performs the button's
// action (Delete asks "Delete record?" first while ConfirmDelete is set), then
// it fires OnClick with the button. An action that raises ends it there, so
// OnClick only ever sees an action that happened.
#pragma once

#include "Buttons.h"
#include "Db.h"
#include "ExtCtrls.h"

#include <array>

enum TNavigateBtn {
  nbFirst,
  nbPrior,
  nbNext,
  nbLast,
  nbInsert,
  nbDelete,
  nbEdit,
  nbPost,
  nbCancel,
  nbRefresh
};
KV_ENUM_TYPEINFO(TNavigateBtn, "nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete",
                 "nbEdit", "nbPost", "nbCancel", "nbRefresh");
using TButtonSet = TSet<TNavigateBtn>;
using TNavClickEvent = TEvent<TObject*, TNavigateBtn>;

class TDBNavigator;
class TNavDataLink;

// One button of a navigator, owned by it; a click is the navigator's BtnClick.
class TNavButton : public TSpeedButton {
  KV_CLASS(TNavButton, TSpeedButton)
public:
  TNavButton(TDBNavigator* Navigator, TNavigateBtn Index);
  TNavigateBtn GetIndex() const { return FIndex; }

protected:
  void Click() override;

private:
  TDBNavigator* FNavigator;
  TNavigateBtn FIndex;
};

class TDBNavigator : public TCustomPanel {
  KV_CLASS(TDBNavigator, TCustomPanel)
public:
  explicit TDBNavigator(TComponent* AOwner);
  ~TDBNavigator() override;

  TDataSource* GetDataSource() const;
  void SetDataSource(TDataSource* Value);
  TButtonSet GetVisibleButtons() const { return FVisibleButtons; }
  void SetVisibleButtons(TButtonSet Value);
  bool GetConfirmDelete() const { return FConfirmDelete; }
  void SetConfirmDelete(bool Value) { FConfirmDelete = Value; }
  // One hint a line, in the order of TNavigateBtn; a missing or empty line
  // leaves the button its own ("Next record").
  TStrings* GetHints() const { return FHints; }
  void SetHints(TStrings* Value);
  const TNavClickEvent& GetOnClick() const { return FOnNavClick; }
  void SetOnClick(const TNavClickEvent& Value) { FOnNavClick = Value; }

  TNavButton* GetButton(TNavigateBtn Index) const { return FButtons[Index]; }
  // The button's action on the open dataset (none while it is closed), then OnClick.
  virtual void BtnClick(TNavigateBtn Index);

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  // Parts: the buttons by name ("nbNext"); a hidden one has no rectangle.
  bool HasPart(std::string_view Part) const override;
  bool GetPartRect(std::string_view Part, TRect& Rect) const override;
  // Adds the visible buttons by name, each with whether it can be pressed.
  void WriteState(TStateWriter& Writer) const override;
  // The buttons are part of the navigator: a form file holds none of them.
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override {}

protected:
  void CMEnabledChanged(TMessage& Message) override;

private:
  friend class TNavDataLink;
  void LayoutButtons();
  void UpdateButtons();
  void HintsChanged(TObject* Sender);

  std::array<TNavButton*, nbRefresh + 1> FButtons{};
  TNavDataLink* FDataLink;
  TButtonSet FVisibleButtons;
  TStringList* FHints;
  bool FConfirmDelete = true;
  TNavClickEvent FOnNavClick;
};
