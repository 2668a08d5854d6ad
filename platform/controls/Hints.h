// Hints.h - help hints: a small window with a control's Hint that shows near
// the mouse once the mouse has rested over the control.
//
// The application watches the mouse: when the pointer comes to rest over a
// control whose ShowHint is on and that has a hint, the hint window shows
// below the pointer after HintPause milliseconds; it goes when the pointer
// leaves the control (or the area the control named for its hint) or the
// program's windows, when a key or a button is pressed, or by itself after
// HintHidePause milliseconds. After a press, or once it went by itself, the
// hint stays away until the pointer has left the control, so a click is never
// covered by a hint and a resting pointer is not nagged.
// Controls being designed show none.
//
// Before the hint shows, the control is sent CM_HINTSHOW with the THintInfo:
// a control of several parts (a row of palette buttons) gives each part a
// hint of its own by changing HintStr and CursorRect there.
#pragma once

#include "Controls.h"

#include <string>

struct THintInfo {
  TPoint CursorPos{};  // in the control's client coordinates
  TRect CursorRect{};  // the hint holds while the pointer stays in it (client coordinates)
  std::string HintStr; // empty: no hint
};

// The window that shows a hint: a top-level window that is never activated.
class THintWindow : public TCustomControl {
  KV_CLASS(THintWindow, TCustomControl)
public:
  explicit THintWindow(TComponent* AOwner);
  // The size that the text needs.
  TSize CalcHintSize(const std::string& Hint);
  // Shows the text with its top left corner at the screen point, kept on the screen.
  void ActivateHint(TPoint At, const std::string& Hint);
  void ReleaseHint();
  bool Showing() const override { return FVisible; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  // The tracker's timer ticks here.
  void WndProc(TMessage& Message) override;
};

// The application's hint timing: it hears of each mouse move and press, and
// owns the hint window. Its timer runs on the hint window's handle, so that
// it fires on the clock that every other timer does.
class THintTracker : public TComponent {
  KV_CLASS(THintTracker, TComponent)
public:
  explicit THintTracker(TComponent* AOwner);
  // The pointer moved over Control, at the screen point.
  void MouseMoved(TControl* Control, TPoint ScreenPos);
  // A key or a button went down: the hint goes, and stays away until the
  // pointer leaves the control.
  void Cancel();
  // The control whose hint is shown, and its text; nullptr when none is.
  TControl* ShownControl() const { return FShown ? FControl : nullptr; }
  const std::string& ShownText() const { return FInfo.HintStr; }
  TRect ShownBounds() const;
  Cardinal GetHintPause() const { return FHintPause; }
  void SetHintPause(Cardinal Value) { FHintPause = Value; }
  Cardinal GetHintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(Cardinal Value) { FHintHidePause = Value; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  friend class THintWindow;
  void TimerFired();
  void Forget();
  THintWindow* FWindow;
  TControl* FControl = nullptr; // under the pointer
  THintInfo FInfo;
  TPoint FScreenPos{};
  bool FCancelled = false, FShown = false;
  Cardinal FHintPause = 500;
  Cardinal FHintHidePause = 2500;
};
