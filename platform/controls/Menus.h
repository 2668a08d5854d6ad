// Menus.h - a form's menu bar: the captions of its menus along the top of the
// window, each opening the list of its items below it. A click on an item
// closes the list and fires the item's OnClick; a click on the open menu's
// caption, or Escape while the list is open, closes it without a choice. An
// item shows the keys of its command (ShortCutText) on its right; the keys
// themselves are the program's to handle, so that one handler serves both.
//
// Parts for the driver: each menu by its caption and each item of the open
// menu by its caption, both without the & of the accelerator (Menu.File,
// Menu.Save As...).
#pragma once

#include "Controls.h"

#include <string>
#include <vector>

class TMenuItem : public TComponent {
  KV_CLASS(TMenuItem, TComponent)
public:
  explicit TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}
  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  const std::string& GetShortCutText() const { return FShortCutText; }
  void SetShortCutText(const std::string& Value) { FShortCutText = Value; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  // A check mark beside the caption (an option that is on).
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }
  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& Value) { FOnClick = Value; }

  // The items of a menu of the bar; an item of a list has none.
  int GetCount() const { return int(FItems.size()); }
  TMenuItem* GetItem(int Index) const { return FItems.at(std::size_t(Index)); }
  // Adds an item (a caption of "-" is a separator line).
  TMenuItem* Add(const std::string& Caption, const TNotifyEvent& OnClick = nullptr,
                 const std::string& ShortCutText = "");

  virtual void Click();

private:
  std::string FCaption, FShortCutText;
  bool FEnabled = true, FChecked = false;
  TNotifyEvent FOnClick;
  std::vector<TMenuItem*> FItems;
};

class TMenuList;

class TMenuBar : public TCustomControl {
  KV_CLASS(TMenuBar, TCustomControl)
public:
  static constexpr int BarHeight = 20, ItemHeight = 18;
  explicit TMenuBar(TComponent* AOwner);

  // A menu at the end of the bar.
  TMenuItem* AddMenu(const std::string& Caption);
  int GetMenuCount() const { return int(FMenus.size()); }
  TMenuItem* GetMenu(int Index) const { return FMenus.at(std::size_t(Index)); }
  // The open menu's index, or -1.
  int GetOpenMenu() const { return FOpen; }
  void OpenMenu(int Index);
  void CloseMenu() { OpenMenu(-1); }

  bool HasPart(std::string_view Part) const override;
  bool GetPartRect(std::string_view Part, TRect& Rect) const override;
  void WriteState(TStateWriter& Writer) const override;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  friend class TMenuList;
  TRect MenuRect(int Index) const;
  std::vector<TMenuItem*> FMenus;
  TMenuList* FList = nullptr;
  int FOpen = -1;
};
