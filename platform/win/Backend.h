// Backend.h - the one seam between the library and the machine it runs on.
//
// The windowing layer (win/) keeps every window, its pixels and its messages;
// a backend only shows top-level surfaces, reports input, keeps the clock and
// plays sounds. No SDL type appears here. win/ declares it; each folder under
// backends/ implements it and registers its backend by name: headless (memory
// framebuffers, a virtual clock that moves only when told, scripted input,
// PNG screenshots, a log of beeps), always built, and sdl (operating-system
// windows), built when SDL2 is found.
#pragma once

#include "WinApi.h"

class TScriptInput;

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The pixels of one top-level window: 0x00RRGGBB, top row first.
struct TSurface {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;
  void Resize(int W, int H) {
    Width = W;
    Height = H;
    Pixels.assign(std::size_t(W > 0 ? W : 0) * std::size_t(H > 0 ? H : 0), 0);
  }
  // Sets the pixels of R that lie on the surface to Color.
  void Fill(const TRect& R, std::uint32_t Color);
};

// Input as the backend reports it; positions are in screen coordinates.
struct TInputEvent {
  enum TKind { None, KeyDown, KeyUp, Char, MouseDown, MouseUp, MouseMove, Close, Moved, Quit };
  TKind Kind = None;
  Word Key = 0;              // virtual-key code for KeyDown and KeyUp
  ::Char Character = 0;      // for Char: printable characters only (TranslateMessage makes the
                             // control characters of Escape, Enter, Tab, Backspace and Ctrl+letter)
  int Button = 0;            // 1 left, 2 right
  int Clicks = 1;            // 2 for a double click
  TPoint Pos;                // mouse events
  std::uint32_t Surface = 0; // Close: the surface whose close box was used; Moved: the surface
                             // the user moved or sized; mouse events: the surface under the
                             // pointer (0: found from Pos)
  bool Shift = false, Ctrl = false, Alt = false;
  TRect Bounds; // Moved: the surface's new screen bounds, as the user left them
};

class TBackend {
public:
  virtual ~TBackend() = default;
  virtual const char* Name() const = 0;

  // Top-level surfaces, identified by the window that owns them; Style is the
  // window's (WS_CAPTION: the backend frames it with a title bar; WS_THICKFRAME:
  // the user may size it, and a Moved event then tells the new bounds).
  virtual void CreateSurface(std::uint32_t Id, const TRect& ScreenBounds, const std::string& Title,
                             std::uint32_t Style) {}
  virtual void DestroySurface(std::uint32_t Id) {}
  virtual void ShowSurface(std::uint32_t Id, bool Visible) {}
  virtual void MoveSurface(std::uint32_t Id, const TRect& ScreenBounds) {}
  virtual void SetSurfaceTitle(std::uint32_t Id, const std::string& Title) {}
  // The icon the system shows for the surface; its pixels are 0xAARRGGBB.
  virtual void SetSurfaceIcon(std::uint32_t Id, const TSurface& Icon) {}
  // The surface is a dialog of the surface Owner (0: of none), kept above it.
  virtual void SetSurfaceOwner(std::uint32_t Id, std::uint32_t Owner) {}
  virtual void EnableSurface(std::uint32_t Id, bool Enabled) {}
  // Shows the frame; Parts (which do not overlap) changed.
  virtual void Present(std::uint32_t Id, const TSurface& Frame, std::span<const TRect> Parts) {}

  // Waits at most TimeoutMs (-1: no limit) for input; false when none came.
  // The loop calls it only when it has nothing else to do.
  virtual bool WaitEvent(TInputEvent& Event, int TimeoutMs) = 0;
  // Input that has already arrived, without waiting or doing idle work.
  virtual bool PollEvent(TInputEvent& Event) { return WaitEvent(Event, 0); }
  // Milliseconds since the backend started; 64 bits, so that it never wraps.
  virtual std::uint64_t Now() = 0;
  virtual void Beep(UINT Type) {}
  virtual void SetClipboard(const std::string& Text) { FClipboard = Text; }
  virtual std::string Clipboard() { return FClipboard; }
  virtual TSize ScreenSize() { return TSize{1024, 768}; }
  // The screen's density in pixels an inch; a backend that cannot tell says 96.
  virtual int PixelsPerInch() { return 96; }
  // Input made up by a script; nullptr for a backend whose input is real.
  virtual TScriptInput* ScriptInput() { return nullptr; }

protected:
  std::string FClipboard;
};

// ---- frames, for a backend without a window manager -------------------------------
// Such a backend draws the frames itself, the same for every backend: a raised
// border SM_CXFRAME wide and, above the client area, a title bar SM_CYCAPTION
// high with the title in it, for a surface whose style has WS_CAPTION; a
// surface without it has no frame.
constexpr std::uint32_t FrameCaptionColor = 0x000080;         // the window on top
constexpr std::uint32_t FrameInactiveCaptionColor = 0x808080; // the others
// The screen bounds of a surface with its frame, from those of its client area.
TRect FramedBounds(const TRect& Client, std::uint32_t Style);
// Draws the frame of a surface whose client area is at Client in Picture.
void DrawFrame(TSurface& Picture, const TRect& Client, std::uint32_t Style,
               const std::string& Title, bool Active);

// The backend in use; the headless one until a program picks another.
TBackend& Backend();
// Installs a backend (the library owns it from then on).
void SetBackend(std::unique_ptr<TBackend> NewBackend);

// Makes a backend, or returns nullptr with Error set when it cannot start
// (no display, for one).
using TBackendFactory = std::unique_ptr<TBackend> (*)(std::string& Error);
// Each backend registers its factory under its name when its module loads
// (a static object of its own folder); returns true, for that object to keep.
bool RegisterBackend(const char* Name, TBackendFactory Create);
// The backend registered under Name, or nullptr with Error set when none is
// (the build left it out) or it cannot start.
std::unique_ptr<TBackend> CreateBackend(const std::string& Name, std::string& Error);
