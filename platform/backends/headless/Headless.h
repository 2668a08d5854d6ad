// Headless.h - a backend without a display, for tests and scripted runs.
//
// It is a real backend: surfaces keep the frames presented to them at their
// screen position, input waits in a queue, and the clock is virtual: it moves
// only with Advance, so timed behaviour is tested without sleeping.
//
// Keyboard: like a US keyboard, each printable key press is reported as
// KeyDown, Char, KeyUp (no Char while Ctrl or Alt is held); keys without a
// character (Escape, Enter, Tab, arrows) give KeyDown and KeyUp only. Shift,
// Ctrl and Alt pressed as keys (KeyDown) stay held until their KeyUp.
//
// Window frames are not part of any surface: with no window manager to draw
// them, Composite draws win/'s frame (DrawFrame) around each shown surface.
#pragma once

#include "Backend.h"
#include "ScriptInput.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct THeadlessSurface {
  TRect Bounds; // screen coordinates of the client area
  std::string Title;
  std::uint32_t Style = 0;
  bool Visible = false;
  bool Enabled = true;
  TSurface Icon;           // none: empty
  TSurface Frame;          // what was last presented
  std::uint32_t Owner = 0; // the surface it is a dialog of; 0: none
};

class THeadlessBackend : public TBackend, public TScriptInput {
public:
  static constexpr std::uint32_t DesktopColor = 0x008080;
  static constexpr std::uint32_t CaptionColor = FrameCaptionColor;
  static constexpr std::uint32_t InactiveCaptionColor = FrameInactiveCaptionColor;

  explicit THeadlessBackend(TSize Screen = TSize{1024, 768}) : FScreen(Screen) {}

  const char* Name() const override { return "headless"; }
  void CreateSurface(std::uint32_t Id, const TRect& ScreenBounds, const std::string& Title,
                     std::uint32_t Style) override;
  void DestroySurface(std::uint32_t Id) override;
  void ShowSurface(std::uint32_t Id, bool Visible) override; // showing puts it on top
  void MoveSurface(std::uint32_t Id, const TRect& ScreenBounds) override;
  void SetSurfaceTitle(std::uint32_t Id, const std::string& Title) override;
  void SetSurfaceIcon(std::uint32_t Id, const TSurface& Icon) override;
  void SetSurfaceOwner(std::uint32_t Id, std::uint32_t Owner) override;
  void EnableSurface(std::uint32_t Id, bool Enabled) override;
  void Present(std::uint32_t Id, const TSurface& Frame, std::span<const TRect> Parts) override;
  // A queued event at once; with the queue empty, runs the idle feeder until
  // it queues an event or moves the clock. Never moves the clock itself.
  bool WaitEvent(TInputEvent& Event, int TimeoutMs) override;
  bool PollEvent(TInputEvent& Event) override; // the queue only
  std::uint64_t Now() override { return FNow; }
  void Beep(UINT Type) override { FBeeps.push_back(Type); }
  TSize ScreenSize() override { return FScreen; }
  TScriptInput* ScriptInput() override { return this; }

  // ---- input and time, for tests and the script driver ----
  void PushEvent(const TInputEvent& Event) { FEvents.push_back(Event); }
  std::size_t PendingEvents() const { return FEvents.size(); }
  void Advance(std::uint64_t Ms) override { FNow += Ms; }
  // A key down or up; a key down makes its character (none while Ctrl or Alt
  // is held). Shift, Ctrl and Alt stay held until their own key goes up.
  void KeyDown(Word Key) override;
  void KeyUp(Word Key) override;
  // Press and release one key (a virtual-key code), with the character it
  // makes; the modifiers named are added to those held, without keys of their own.
  void PressKey(Word Key, bool Shift = false, bool Ctrl = false, bool Alt = false);
  void TypeText(const std::string& Text) override;
  void Click(TPoint ScreenPos) override { Click(ScreenPos, 1, 1); }
  void MoveMouse(TPoint ScreenPos) override;
  void Drag(TPoint From, TPoint To) override;
  // Move there, press and release (Clicks 2: the second click of a double click).
  void Click(TPoint ScreenPos, int Button, int Clicks = 1);
  void ClickCloseBox(std::uint32_t Surface) override;
  // Called when a wait finds the queue empty (see TScriptInput). A long wait
  // is best fed in steps up to each next timer (NextTimerDue) so that every
  // period fires.
  void SetIdleFeeder(std::function<bool()> Feeder) override { FFeeder = std::move(Feeder); }
  bool InputEnded() const { return FEnded; }

  // ---- what a user would see and hear ----
  std::vector<UINT> TakeBeeps() override { return std::exchange(FBeeps, {}); }
  const THeadlessSurface* FindSurface(std::uint32_t Id) const;
  // Shown surfaces, bottom first.
  std::vector<std::uint32_t> ShownSurfaces() const override;
  // The shown surfaces with their title bars, over the desktop colour, cut
  // to their bounding box (the whole screen when none is shown); Origin
  // receives the screen position of the picture's top-left pixel.
  TSurface Composite(TPoint* Origin = nullptr) const;
  // Composite as a PNG file; raises EFOpenError or EWriteError.
  void Screenshot(const std::string& Path) const override;

private:
  TSize FScreen;
  std::uint64_t FNow = 0;
  std::map<std::uint32_t, THeadlessSurface> FSurfaces;
  std::vector<std::uint32_t> FZOrder; // bottom first
  std::deque<TInputEvent> FEvents;
  std::function<bool()> FFeeder;
  bool FFeeding = false, FEnded = false;
  std::vector<UINT> FBeeps;
  bool FShiftHeld = false, FCtrlHeld = false, FAltHeld = false;

  THeadlessSurface* Find(std::uint32_t Id);
};
