// Hints.cpp - the hint window and the application's hint timing.
#include "Hints.h"

#include <algorithm>

namespace {

constexpr UINT HintTimerId = 1;
constexpr int Margin = 3;        // between the frame and the text
constexpr int BelowPointer = 20; // the pointer's own picture stays uncovered

// The hint of a control: its own, or else its parent's, as a control with no
// hint of its own stands for the part of its parent that it covers. Only the
// text before a '|' shows; the rest is the long hint, for a status line.
std::string ShortHint(const TControl* Control) {
  for (const TControl* c = Control; c; c = c->GetParent())
    if (!c->GetHint().empty()) {
      const std::string& hint = c->GetHint();
      return hint.substr(0, hint.find('|'));
    }
  return {};
}

} // namespace

// ---- THintWindow ----

const TClassInfo& THintWindow::StaticClass() {
  static const TClassInfo Info = TClassBuilder<THintWindow>("THintWindow").Build();
  return Info;
}

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetVisible(false);
  SetColor(clInfoBk);
  GetFont()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.Style = WS_POPUP;
}

TSize THintWindow::CalcHintSize(const std::string& Hint) {
  HandleNeeded();
  TSize text = GetCanvas()->TextExtent(Hint);
  return {text.cx + 2 * Margin + 2, text.cy + 2 * Margin};
}

void THintWindow::ActivateHint(TPoint At, const std::string& Hint) {
  SetText(Hint);
  const TSize size = CalcHintSize(Hint);
  const int x = std::max(0, std::min<int>(At.X, GetSystemMetrics(SM_CXSCREEN) - size.cx));
  const int y = std::max(0, std::min<int>(At.Y, GetSystemMetrics(SM_CYSCREEN) - size.cy));
  SetBounds(Integer(x), Integer(y), Integer(size.cx), Integer(size.cy));
  SetVisible(true);
  ::BringWindowToTop(GetHandle());
  Invalidate();
}

void THintWindow::ReleaseHint() {
  SetVisible(false);
}

void THintWindow::WndProc(TMessage& Message) {
  if (Message.Msg == WM_TIMER && Message.WParam == HintTimerId)
    static_cast<THintTracker*>(GetOwner())->TimerFired();
  else
    inherited::WndProc(Message);
}

void THintWindow::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect r = GetClientRect();
  canvas->GetBrush()->SetColor(clInfoBk);
  canvas->FillRect(r);
  canvas->GetBrush()->SetColor(clWindowFrame);
  canvas->FrameRect(r);
  canvas->GetBrush()->SetStyle(bsClear);
  canvas->TextOut(Margin + 1, Margin, GetText());
}

// ---- THintTracker ----

const TClassInfo& THintTracker::StaticClass() {
  static const TClassInfo Info = TClassBuilder<THintTracker>("THintTracker").Build();
  return Info;
}

THintTracker::THintTracker(TComponent* AOwner) : TComponent(AOwner) {
  FWindow = new THintWindow(this);
}

void THintTracker::MouseMoved(TControl* Control, TPoint ScreenPos) {
  FScreenPos = ScreenPos;
  if (Control == FWindow) return; // a hint never hides itself
  if (Control && Control == FControl &&
      PtInRect(FInfo.CursorRect, Control->ScreenToClient(ScreenPos)))
    return; // resting, or moving within the hint's area: the hint holds
  Forget();
  if (!Control || Control->IsDesigning() || !Control->GetShowHint()) return;
  FControl = Control;
  FControl->FreeNotification(this);
  FInfo.CursorPos = Control->ScreenToClient(ScreenPos);
  FInfo.CursorRect = Control->GetClientRect();
  FInfo.HintStr = ShortHint(Control);
  Control->Perform(CM_HINTSHOW, 0, LPARAM(&FInfo));
  // Without a hint here the next move asks again: a part further on may have one.
  if (FInfo.HintStr.empty())
    Forget();
  else
    ::SetTimer(FWindow->GetHandle(), HintTimerId, FHintPause);
}

void THintTracker::Cancel() {
  if (!FControl || FCancelled) return;
  ::KillTimer(FWindow->GetHandle(), HintTimerId);
  FWindow->ReleaseHint();
  FShown = false;
  FCancelled = true;
}

TRect THintTracker::ShownBounds() const {
  return FWindow->GetBoundsRect();
}

// One timer, first for the pause before the hint shows, then for the time
// it stays.
void THintTracker::TimerFired() {
  ::KillTimer(FWindow->GetHandle(), HintTimerId);
  if (FShown) {
    Cancel();
    return;
  }
  if (!FControl || FCancelled || FInfo.HintStr.empty()) return;
  FWindow->ActivateHint(Point(FScreenPos.X, FScreenPos.Y + BelowPointer), FInfo.HintStr);
  FShown = true;
  ::SetTimer(FWindow->GetHandle(), HintTimerId, FHintHidePause);
}

void THintTracker::Forget() {
  if (FControl) FControl->RemoveFreeNotification(this);
  ::KillTimer(FWindow->GetHandle(), HintTimerId);
  FWindow->ReleaseHint();
  FControl = nullptr;
  FInfo = THintInfo{};
  FCancelled = FShown = false;
}

void THintTracker::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FControl) {
    FControl = nullptr; // gone: nothing to tell it
    Forget();
  }
}
