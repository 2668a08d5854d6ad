// ScriptInput.h - what a script driver needs of a backend: input made as a
// user makes it, a clock that moves when told, and what the user would see
// and hear. A backend that can be scripted offers it through
// TBackend::ScriptInput(); one with real input (a display) does not.
#pragma once

#include "WinApi.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TScriptInput {
public:
  virtual ~TScriptInput() = default;

  // One key goes down or up (a virtual-key code). Shift, Ctrl and Alt are keys
  // like the others: every key pressed while one of them is down carries it.
  virtual void KeyDown(Word Key) = 0;
  virtual void KeyUp(Word Key) = 0;
  // Each code point as a key press; those no key makes come as a character alone.
  virtual void TypeText(const std::string& Text) = 0;
  // The pointer moves to the screen point, the left button goes down and up.
  virtual void Click(TPoint ScreenPos) = 0;
  // The pointer moves to the screen point, no button pressed.
  virtual void MoveMouse(TPoint ScreenPos) = 0;
  // The left button goes down at From, the pointer moves to To through a
  // few points on the way, as a hand moves it, and the button goes up there.
  virtual void Drag(TPoint From, TPoint To) = 0;
  // The user clicks the close box of a shown surface.
  virtual void ClickCloseBox(std::uint32_t Surface) = 0;
  // The shown surfaces, bottom first.
  virtual std::vector<std::uint32_t> ShownSurfaces() const = 0;

  // Moves the clock on; only the script moves it.
  virtual void Advance(std::uint64_t Ms) = 0;
  // What the screen shows, as a PNG file; raises EFOpenError or EWriteError.
  virtual void Screenshot(const std::string& Path) const = 0;
  // The beeps since the last call, with their arguments.
  virtual std::vector<UINT> TakeBeeps() = 0;

  // Called each time the program waits for input (GetMessage, WaitMessage)
  // and none is queued, never while it only looks (PeekMessage): it runs the
  // next step of the script, which queues input or moves the clock. Returning
  // false ends the input: from then on every wait reports WM_QUIT.
  virtual void SetIdleFeeder(std::function<bool()> Feeder) = 0;
};
