// Msgpanel.h - TMsgPanel: a panel docked along the bottom of a form that
// shows one message at a time.
//
// A message is the panel's caption. ShowMsg shows it in the colours of its
// severity (0, 1 or 2), repaints the panel at once and beeps; the panel's
// timer then counts the time in ticks: once more than ColorTime has passed the
// panel's own colours come back (the colour phase ends), once more than
// WarningTime has passed the caption is cleared. Both times count from the
// same start. A message shown while an earlier one is still in its colour
// phase waits until that phase ends.
//
// A locking message also shows the lock button and holds the focus in a
// hidden key edit; ShowMsg returns only when the user presses the unlock key
// there or clicks the button. Every other key beeps; every attempt to move
// the focus away is undone. The unlock gives the focus back to the control
// that had it when the message was shown (or, when that one can no longer
// take it, to the next control of its form that can), then starts the timer
// and fires OnUnlock.
//
// Both waits keep the whole program running: they handle the application's
// messages one at a time, blocking between them (an idle wait costs no CPU),
// and test their condition after each. A wait also ends when the application
// is terminated or the panel is destroyed.
#pragma once

#include "Buttons.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TMsgPanel : public TPanel {
  KV_CLASS(TMsgPanel, TPanel)
public:
  static constexpr int SeverityCount = 3;

  explicit TMsgPanel(TComponent* AOwner);
  ~TMsgPanel() override;

  // Shows Text, or, while the message list is not empty and Text is a number
  // N (leading blanks allowed), line N of the list ("Message " + Text +
  // " not found" when there is no such line). Severity picks the colours; a
  // value outside 0..2 counts as the nearest of them. With Lock the call
  // returns after the user has unlocked the panel.
  void ShowMsg(const std::string& Text, Integer Severity, bool Lock);

  // ---- published ----
  TBitmap* GetLockButtonGlyph() const;
  void SetLockButtonGlyph(TBitmap* Value); // the button copies the image
  TAlign GetAlign() const { return FAlign; }
  void SetAlign(TAlign Value) override;
  TStrings* GetMsgText() const { return FMsgText; }
  void SetMsgText(TStrings* Value); // copies the lines
  const std::string& GetMsgFile() const { return FMsgFile; }
  void SetMsgFile(const std::string& Value); // a file name: 79 characters in the 16-bit build
  Integer GetLockButtonHeight() const { return FLockButtonHeight; }
  void SetLockButtonHeight(Integer Value);
  Integer GetLockButtonWidth() const { return FLockButtonWidth; }
  void SetLockButtonWidth(Integer Value);
  Integer GetLockButtonTop() const { return FLockButtonTop; }
  void SetLockButtonTop(Integer Value);
  Integer GetLockButtonLeft() const { return FLockButtonLeft; }
  void SetLockButtonLeft(Integer Value);
  Integer GetLockButtonNumGlyphs() const;
  void SetLockButtonNumGlyphs(Integer Value);
  Integer GetColorTime() const { return FColorTime; }
  void SetColorTime(Integer Value);
  Integer GetWarningTime() const { return FWarningTime; }
  void SetWarningTime(Integer Value);
  // Severity 0..2; another index raises EInvalidOperation.
  TColor GetWarningBGColor(int Severity) const;
  void SetWarningBGColor(int Severity, TColor Value);
  TColor GetWarningFGColor(int Severity) const;
  void SetWarningFGColor(int Severity, TColor Value);
  bool GetDoBeep() const { return FDoBeep; }
  void SetDoBeep(bool Value);
  Word GetUnlockKey() const { return FUnlockKey; }
  void SetUnlockKey(Word Value) { FUnlockKey = Value; }
  const TNotifyEvent& GetOnTimer() const { return FOnTimer; }
  void SetOnTimer(const TNotifyEvent& Value) { FOnTimer = Value; }
  const TNotifyEvent& GetOnUnlock() const { return FOnUnlock; }
  void SetOnUnlock(const TNotifyEvent& Value) { FOnUnlock = Value; }

  // ---- run-time state ----
  // 0 idle, 1 colour phase, 2 text phase.
  Integer GetPhase() const { return FPhase; }
  // A message is in its colour phase; the next one waits.
  bool GetBusy() const { return FBusy; }
  // The lock button is shown: the user is held until the unlock.
  bool GetLocked() const { return FLockButton && FLockButton->GetVisible(); }
  TEdit* GetKeyEdit() const { return FKeyEdit; } // nullptr while designed
  TSpeedButton* GetLockButton() const { return FLockButton; }

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WriteState(TStateWriter& Writer) const override;
  // "LockButton": the lock button, for the script driver's clicks.
  bool HasPart(std::string_view Part) const override;
  bool GetPartRect(std::string_view Part, TRect& Rect) const override;

protected:
  // Centres the lock button vertically.
  void Resize() override;

private:
  void TimerTick(TObject* Sender);
  void KeyEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void KeyEditExit(TObject* Sender);
  void LockButtonClick(TObject* Sender);
  void CheckUnlockKey(Word& Key);
  void SetMsgColors(TColor FontColor, TColor BackColor);

  // The caption for a message text (every exception while choosing it ends
  // in the text itself).
  std::string MessageCaption(const std::string& Text) const;
  // Shows the lock button, takes the focus into the key edit and waits for the unlock.
  void HoldUntilUnlocked();
  // Handles messages while Condition holds; false when the panel was
  // destroyed meanwhile (the caller then touches nothing of it).
  template <class F> bool WaitWhile(F Condition);
  // Moves the focus out of the key edit at the unlock.
  void GiveFocusBack(TWinControl* Control);
  void SetSavedControl(TWinControl* Value);

  TAlign FAlign = alBottom;
  TTimer* FTimer = nullptr;
  bool FDoBeep = true;
  Integer FColorTime = 1000;
  Integer FWarningTime = 5000;
  std::array<TColor, SeverityCount> FWarningBGColor{};
  std::array<TColor, SeverityCount> FWarningFGColor{};
  Word FUnlockKey = 27;
  TEdit* FKeyEdit = nullptr;
  TSpeedButton* FLockButton = nullptr;
  TWinControl* FSavedControl = nullptr;
  Integer FLockButtonHeight = 18;
  Integer FLockButtonWidth = 18;
  Integer FLockButtonTop = 2;
  Integer FLockButtonLeft = 2;
  std::string FMsgFile;
  TStringList* FMsgText = nullptr;
  TNotifyEvent FOnTimer;
  TNotifyEvent FOnUnlock;
  TColor FNormalColor{};
  TColor FNormalFontColor{};
  Integer FPhase = 0;
  // Wider than the times, so that it passes any of them and every phase ends.
  std::int64_t FElapsed = 0;
  bool FBusy = false;
  // Cleared by the destructor: a wait under way learns that the panel is gone.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
