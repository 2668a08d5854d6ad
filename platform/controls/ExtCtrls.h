// ExtCtrls.h - panels and timers.
//
// A panel is a container that paints bevels and its caption. A timer is no
// control: it owns a hidden window of its own whose window procedure turns
// WM_TIMER into OnTimer, and runs only while it is enabled, has an interval
// and an OnTimer handler, and is not being designed.
#pragma once

#include "Controls.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised };
KV_ENUM_TYPEINFO(TPanelBevel, "bvNone", "bvLowered", "bvRaised");

// ---- Panels ---------------------------------------------------------------------------
class TCustomPanel : public TCustomControl {
  KV_CLASS(TCustomPanel, TCustomControl)
public:
  explicit TCustomPanel(TComponent* AOwner);

  // Where the caption goes across; it is always centred vertically.
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TPanelBevel GetBevelInner() const { return FBevelInner; }
  void SetBevelInner(TPanelBevel Value);
  TPanelBevel GetBevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TPanelBevel Value);
  Integer GetBevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(Integer Value);
  // The flat band, in the panel's colour, between the outer and the inner bevel.
  Integer GetBorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(Integer Value);
  // bsSingle: a frame line around everything (sunken when Ctl3D).
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);

protected:
  void Paint() override;
  // Aligned children keep inside the border and the bevels.
  void AlignControls(TControl* AControl, TRect& Rect) override;

private:
  // The width of the frame drawn inside the edges: border line, bevels and border.
  int FrameWidth() const;
  void FrameChanged();

  TAlignment FAlignment = taCenter;
  TPanelBevel FBevelInner = bvNone;
  TPanelBevel FBevelOuter = bvRaised;
  Integer FBevelWidth = 1;
  Integer FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
};

class TPanel : public TCustomPanel {
  KV_CLASS(TPanel, TCustomPanel)
public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

// ---- Timers ---------------------------------------------------------------------------
class TTimer : public TComponent {
  KV_CLASS(TTimer, TComponent)
public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Milliseconds between ticks; 0 stops the timer.
  Cardinal GetInterval() const { return FInterval; }
  void SetInterval(Cardinal Value);
  const TNotifyEvent& GetOnTimer() const { return FOnTimer; }
  void SetOnTimer(const TNotifyEvent& Value);

  void Loaded() override;

protected:
  // One tick: fires OnTimer.
  virtual void Timer();

private:
  static LRESULT TimerWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
  // Starts, restarts or stops the system timer to match the properties.
  void UpdateTimer();

  HWND FWindowHandle = 0;
  bool FEnabled = true;
  Cardinal FInterval = 1000;
  TNotifyEvent FOnTimer;
};
