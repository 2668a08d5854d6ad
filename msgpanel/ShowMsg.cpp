// ShowMsg.cpp - showing a message: the caption, the severity's colours, the
// timed phases, the wait for an earlier message and the lock.
#include "Msgpanel.h"

#include "Forms.h"
#include "SysUtils.h"

#include <algorithm>

namespace {

// A control that SetFocus takes: it and its form are shown and enabled.
bool CanTakeFocus(const TWinControl* Control) {
  const TCustomForm* form = Control ? GetParentForm(Control) : nullptr;
  return form && form->CanFocus() && Control->CanFocus();
}

} // namespace

template <class F> bool TMsgPanel::WaitWhile(F Condition) {
  const std::shared_ptr<bool> alive = FAlive;
  // Closing the main form (Terminate) ends the wait as the end of the input does.
  while (Condition() && !Application->GetTerminated()) {
    const bool more = Application->HandleMessage();
    if (!*alive) return false;
    if (!more) break;
  }
  return true;
}

void TMsgPanel::ShowMsg(const std::string& Text, Integer Severity, bool Lock) {
  // An earlier message still in its colour phase holds this one back.
  if (!WaitWhile([this] { return FBusy; })) return;
  const std::shared_ptr<bool> alive = FAlive;
  const std::string text = ShortString(Text);
  FBusy = true;
  try {
    SetCaption(MessageCaption(text));
    FElapsed = 0;
    FPhase = 1;
    const auto severity = std::size_t(std::clamp<int>(Severity, 0, SeverityCount - 1));
    SetMsgColors(FWarningFGColor[severity], FWarningBGColor[severity]);
    // On the screen now, even if the caller works a long time before the loop runs again.
    Update();
    if (FDoBeep) MessageBeep(MB_ICONEXCLAMATION);
    if (Lock)
      HoldUntilUnlocked();
    else
      FTimer->SetEnabled(true);
  } catch (...) {
    // The colour phase that would clear FBusy may never run: a later message
    // must not wait for it. The message still fades when the timer starts.
    if (*alive) {
      FBusy = false;
      try {
        FTimer->SetEnabled(true);
      } catch (...) {
        // The first failure is the one the caller hears of.
      }
    }
    throw;
  }
}

std::string TMsgPanel::MessageCaption(const std::string& Text) const {
  try {
    if (FMsgText->GetCount() == 0) return Text;
    const LongInt number = StrToInt(Text);
    if (number < 1 || number > FMsgText->GetCount()) return "Message " + Text + " not found";
    return FMsgText->Get(int(number - 1));
  } catch (...) {
    return Text;
  }
}

void TMsgPanel::SetMsgColors(TColor FontColor, TColor BackColor) {
  SetColor(BackColor);
  GetFont()->SetColor(FontColor);
}

void TMsgPanel::HoldUntilUnlocked() {
  if (!FKeyEdit) throw EInvalidOperation("A panel that is being designed cannot lock");
  const std::shared_ptr<bool> alive = FAlive;
  // A lock shown while another holds the user keeps the first one's control
  // and button: one unlock ends both.
  const bool savedHere = !FSavedControl;
  const bool shownHere = !FLockButton->GetVisible();
  if (savedHere && Screen->GetActiveControl() != FKeyEdit)
    SetSavedControl(Screen->GetActiveControl());
  try {
    FLockButton->SetVisible(true);
    FKeyEdit->SetFocus();
    if (!WaitWhile([this] { return FLockButton->GetVisible(); })) return;
  } catch (...) {
    if (*alive) {
      if (shownHere) FLockButton->SetVisible(false);
      if (savedHere) SetSavedControl(nullptr);
    }
    throw;
  }
  if (!FLockButton->GetVisible()) return;
  // The application is closing: the lock ends, and nothing gets the focus back.
  FLockButton->SetVisible(false);
  SetSavedControl(nullptr);
  FTimer->SetEnabled(true);
}

void TMsgPanel::CheckUnlockKey(Word& Key) {
  if (Key != FUnlockKey) {
    MessageBeep(MB_OK);
    return;
  }
  Key = 0;
  FLockButton->SetVisible(false);
  // The control is let go of and the phases start before the focus moves: the
  // exit and enter handlers on the way may fail, and the panel must not stay
  // busy or hold a control because of them.
  TWinControl* saved = FSavedControl;
  SetSavedControl(nullptr);
  FTimer->SetEnabled(true);
  const std::shared_ptr<bool> alive = FAlive;
  GiveFocusBack(saved);
  if (*alive) FOnUnlock(this);
}

void TMsgPanel::GiveFocusBack(TWinControl* Control) {
  if (!CanTakeFocus(Control)) {
    // Hidden, disabled or gone: the next control after it that can take the
    // focus, or after the key edit when its form cannot be focused either.
    TWinControl* from = Control;
    if (!from || !GetParentForm(from)->CanFocus()) from = FKeyEdit;
    TCustomForm* form = GetParentForm(from);
    Control = form && form->CanFocus() ? form->FindNextControl(from, true, true, false) : nullptr;
  }
  if (Control) Control->SetFocus();
}

void TMsgPanel::KeyEditKeyDown(TObject*, Word& Key, TShiftState) {
  // Every key counts while locked, Shift and Ctrl themselves included.
  if (GetLocked()) CheckUnlockKey(Key);
}

void TMsgPanel::LockButtonClick(TObject*) {
  Word key = FUnlockKey;
  if (GetLocked()) CheckUnlockKey(key);
}

void TMsgPanel::KeyEditExit(TObject*) {
  // While locked, every move of the focus away is undone at once.
  if (GetLocked() && CanTakeFocus(FKeyEdit)) FKeyEdit->SetFocus();
}

void TMsgPanel::TimerTick(TObject*) {
  // Nothing to count: a timer left running by an unlock stops.
  if (FPhase == 0) {
    FTimer->SetEnabled(false);
    return;
  }
  FElapsed += FTimer->GetInterval();
  if (FPhase == 1 && FElapsed > FColorTime) {
    SetColor(FNormalColor);
    GetFont()->SetColor(FNormalFontColor);
    FBusy = false;
    FPhase = 2;
  }
  if (FPhase == 2 && FElapsed > FWarningTime) {
    FTimer->SetEnabled(false);
    SetCaption("");
    // Idle before OnTimer, so that a message shown from the handler runs its own cycle.
    FPhase = 0;
    FOnTimer(this);
  }
}
