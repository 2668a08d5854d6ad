/*
 * Panels draw their frame from the edge inwards, while timers turn window messages into an event.
 * Both follow the same pattern: a setter stores the new value, then calls one shared routine that
 * brings the outside into line, FrameChanged for a panel's frame and UpdateTimer for a timer.
 * FrameWidth, used to place aligned children, and Paint each work through the same border line,
 * bevels and band, so a change to one needs the matching change in the other.
 */
#include "ExtCtrls.h"

#include "Forms.h"
#include "SysUtils.h"

#include <algorithm>

// ---- TCustomPanel ----

const TClassInfo& TCustomPanel::StaticClass() {
  using C = TCustomPanel;
  // The last argument of each Declare repeats the field's initialiser in the header, so the two
  // must change together.
  static const TClassInfo Info =
      TClassBuilder<C>("TCustomPanel")
          .Declare("Alignment", &C::GetAlignment, &C::SetAlignment, taCenter)
          .Declare("BevelInner", &C::GetBevelInner, &C::SetBevelInner, bvNone)
          .Declare("BevelOuter", &C::GetBevelOuter, &C::SetBevelOuter, bvRaised)
          .Declare("BevelWidth", &C::GetBevelWidth, &C::SetBevelWidth, Integer(1))
          .Declare("BorderWidth", &C::GetBorderWidth, &C::SetBorderWidth, Integer(0))
          .Declare("BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle, bsNone)
          .Build();
  return Info;
}

const TClassInfo& TPanel::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TPanel>("TPanel")
          .PublishAll({"Align", "Alignment", "BevelInner", "BevelOuter", "BevelWidth",
                       "BorderWidth", "BorderStyle", "DragCursor", "DragMode", "Enabled",
                       "Caption"})
          .Publish("Color", clBtnFace)
          .PublishAll({"Ctl3D", "Font"})
          // A new panel has a colour of its own, so that is the default.
          .Publish("ParentColor", false)
          .PublishAll({"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint",
                       "TabOrder", "TabStop", "Visible", "OnClick", "OnDblClick", "OnDragDrop",
                       "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove",
                       "OnMouseUp", "OnResize"})
          .Build();
  return Info;
}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // Paint covers the whole client area with frames and fill, which is what csOpaque relies on.
  ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,
                  csSetCaption,      csOpaque,       csDoubleClicks};
  FColor = clBtnFace;
  FWidth = 185;
  FHeight = 41;
}

// Children are realigned as well as the panel repainted, because the frame's thickness decides the
// room they get.
void TCustomPanel::FrameChanged() {
  Realign();
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel Value) {
  if (FBevelInner == Value) return;
  FBevelInner = Value;
  FrameChanged();
}

void TCustomPanel::SetBevelOuter(TPanelBevel Value) {
  if (FBevelOuter == Value) return;
  FBevelOuter = Value;
  FrameChanged();
}

void TCustomPanel::SetBevelWidth(Integer Value) {
  // Checked before anything is stored, so a refused value leaves the panel as it was.
  if (Value < 1) throw EInvalidOperation("BevelWidth must be at least 1");
  if (FBevelWidth == Value) return;
  FBevelWidth = Value;
  FrameChanged();
}

void TCustomPanel::SetBorderWidth(Integer Value) {
  if (Value < 0) throw EInvalidOperation("BorderWidth must not be negative");
  if (FBorderWidth == Value) return;
  FBorderWidth = Value;
  FrameChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
  if (Value != bsNone && Value != bsSingle)
    throw EInvalidOperation("A panel's BorderStyle is bsNone or bsSingle");
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  FrameChanged();
}

// Summed without overflow and no wider than the panel: a frame wider than
// that leaves no room inside, however wide it is.
int TCustomPanel::FrameWidth() const {
  // With a sunken border line (2), one bevel of width 1 and a BorderWidth of 3 the sum is 6. On a
  // 185 by 41 panel a BevelWidth of 1000 is cut to 185.
  std::int64_t width = FBorderWidth;
  if (FBorderStyle == bsSingle) width += FCtl3D ? 2 : 1;
  if (FBevelOuter != bvNone) width += FBevelWidth;
  if (FBevelInner != bvNone) width += FBevelWidth;
  return int(std::min<std::int64_t>(width, std::max<int>({GetWidth(), GetHeight(), 0})));
}

void TCustomPanel::AlignControls(TControl* AControl, TRect& Rect) {
  int frame = FrameWidth();
  InflateRect(Rect, -frame, -frame);
  // A frame of 185 on a client area of 185 by 41 gives Left 185 and Right 0; raising Right to 185
  // makes the area empty rather than inverted.
  Rect.Right = std::max(Rect.Right, Rect.Left); // a frame wider than the panel leaves no room
  Rect.Bottom = std::max(Rect.Bottom, Rect.Top);
  inherited::AlignControls(AControl, Rect);
}

void TCustomPanel::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect r = GetClientRect();
  auto bevel = [&](TPanelBevel Bevel) {
    if (Bevel == bvNone) return;
    bool raised = Bevel == bvRaised;
    // A raised bevel is light at the top left and dark at the bottom right; a lowered one swaps
    // the two colours. Frame3D also shrinks r, so each call draws inside the one before and their
    // order matters.
    Frame3D(canvas, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight,
            FBevelWidth);
  };
  if (FBorderStyle == bsSingle) {
    if (FCtl3D) {
      Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
      Frame3D(canvas, r, cl3DDkShadow, cl3DLight, 1);
    } else {
      Frame3D(canvas, r, clWindowFrame, clWindowFrame, 1);
    }
  }
  bevel(FBevelOuter);
  Frame3D(canvas, r, FColor, FColor, FBorderWidth);
  bevel(FBevelInner);

  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(FColor);
  canvas->FillRect(r);
  const std::string caption = GetText();
  if (caption.empty()) return;
  // The font is set before measuring, since the caption's position depends on the extent in that
  // font.
  canvas->SetFont(FFont);
  canvas->GetBrush()->SetStyle(bsClear);
  const TSize size = canvas->TextExtent(caption);
  const int w = size.cx, h = size.cy;
  // Centred in an r from 1 to 184, a caption 63 wide starts at 1 + (183 - 63) / 2 = 61. One wider
  // than r starts left of it and is clipped at both ends.
  int x = FAlignment == taLeftJustify    ? r.Left
          : FAlignment == taRightJustify ? r.Right - w
                                         : r.Left + (r.Width() - w) / 2;
  int y = r.Top + (r.Height() - h) / 2;
  // The caption stays inside the bevels, however long it is.
  int saved = SaveDC(canvas->GetHandle());
  IntersectClipRect(canvas->GetHandle(), r.Left, r.Top, r.Right, r.Bottom);
  canvas->TextOut(x, y, caption);
  RestoreDC(canvas->GetHandle(), saved);
}

// ---- TTimer ----

const TClassInfo& TTimer::StaticClass() {
  using C = TTimer;
  static const TClassInfo Info =
      TClassBuilder<C>("TTimer")
          .Publish("Enabled", &C::GetEnabled, &C::SetEnabled, true)
          .Publish("Interval", &C::GetInterval, &C::SetInterval, Cardinal(1000))
          .Publish("OnTimer", &C::GetOnTimer, &C::SetOnTimer)
          .Build();
  return Info;
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  TCreateParams params;
  params.Style = WS_POPUP; // never shown
  params.WndProc = &TTimer::TimerWndProc;
  // Lets the static window procedure find its way back to this object.
  params.UserData = this;
  FWindowHandle = ::CreateWindow(params);
  if (!FWindowHandle) throw EInvalidOperation("Error creating window");
}

TTimer::~TTimer() {
  // Cleared first so that UpdateTimer only kills the system timer, while the window it belongs to
  // still exists.
  FEnabled = false;
  UpdateTimer();
  ::DestroyWindow(FWindowHandle);
}

void TTimer::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(Cardinal Value) {
  if (FInterval == Value) return;
  FInterval = Value;
  UpdateTimer();
}

// Assigning a handler can start the timer and clearing it stops it; assigning again restarts the
// interval.
void TTimer::SetOnTimer(const TNotifyEvent& Value) {
  FOnTimer = Value;
  UpdateTimer();
}

void TTimer::Loaded() {
  inherited::Loaded();
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // Killing first makes this callable in any state: a running timer starts its interval afresh,
  // and one that no longer qualifies simply stays stopped.
  KillTimer(FWindowHandle, 1);
  if (FInterval != 0 && FEnabled && FOnTimer && !IsDesigning())
    if (!SetTimer(FWindowHandle, 1, FInterval))
      throw EInvalidOperation("Not enough timers available");
}

void TTimer::Timer() {
  FOnTimer(this);
}

LRESULT TTimer::TimerWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg != WM_TIMER) return 0;
  auto* timer = static_cast<TTimer*>(GetWindowUserData(Wnd));
  if (!timer) return 0;
  // The timer may have come to be designed since it started.
  if (timer->IsDesigning()) {
    // While designing, UpdateTimer kills the timer without setting it again, so this tick is
    // dropped and no more follow.
    timer->UpdateTimer();
    return 0;
  }
  try {
    timer->Timer();
  } catch (...) {
    // A handler's exception is reported here instead of passing out through the window procedure,
    // and the timer keeps running.
    Application->HandleException(timer);
  }
  return 0;
}

namespace {
const TRegisterClasses ExtCtrlsClasses{&TPanel::StaticClass(), &TTimer::StaticClass()};
} // namespace
