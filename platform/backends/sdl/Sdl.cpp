// Sdl.cpp - the backend on SDL2: one operating-system window for each shown
// top-level surface, real input, the real clock, a generated beep and the
// system clipboard. Nothing of SDL leaves this file.
#include "Backend.h"
#include "EndSignals.h"
#include "Utf8.h"
#include "XErrors.h"
#include "XHints.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A tone lasts an eighth of a second; the device closes a while after it.
constexpr Uint32 AudioCloseDelayMs = 500;
// The event, registered with SDL on the first beep, that closes a quiet device.
Uint32 GAudioEvent = 0;

struct TSdlWindow {
  TRect Bounds;
  std::string Title;
  std::uint32_t Style = 0;
  bool Enabled = true;
  TSurface Icon;           // none: empty
  std::uint32_t Owner = 0; // the surface it is a dialog of
  SDL_Window* Window = nullptr;
  // The library's frame last presented, which lives as long as the surface;
  // an expose after the window's own pixels were dropped (a resize) draws it.
  const TSurface* Frame = nullptr;
  SDL_Surface* Source = nullptr; // Frame's pixels as SDL sees them, made again when they move
  SDL_Surface* Target = nullptr; // the window's own pixels last drawn into
  bool Stale = true;             // the window's pixels lack the frame: draw it whole
};

// The library's virtual-key code of an SDL key: letters and digits as their
// upper-case characters, the function, editing, arrow and numeric-pad keys
// and the punctuation keys of a US layout by their VK_ codes; 0 for a key the
// library has no code for (the event is then dropped).
Word VirtualKey(SDL_Keycode K) {
  if (K >= SDLK_a && K <= SDLK_z) return Word('A' + (K - SDLK_a));
  if (K >= SDLK_0 && K <= SDLK_9) return Word('0' + (K - SDLK_0));
  if (K >= SDLK_F1 && K <= SDLK_F12) return Word(VK_F1 + (K - SDLK_F1));
  switch (K) {
  case SDLK_BACKSPACE:
    return VK_BACK;
  case SDLK_TAB:
    return VK_TAB;
  case SDLK_RETURN:
  case SDLK_KP_ENTER:
    return VK_RETURN;
  case SDLK_ESCAPE:
    return VK_ESCAPE;
  case SDLK_SPACE:
    return VK_SPACE;
  case SDLK_PAGEUP:
    return VK_PRIOR;
  case SDLK_PAGEDOWN:
    return VK_NEXT;
  case SDLK_END:
    return VK_END;
  case SDLK_HOME:
    return VK_HOME;
  case SDLK_LEFT:
    return VK_LEFT;
  case SDLK_UP:
    return VK_UP;
  case SDLK_RIGHT:
    return VK_RIGHT;
  case SDLK_DOWN:
    return VK_DOWN;
  case SDLK_INSERT:
    return VK_INSERT;
  case SDLK_DELETE:
    return VK_DELETE;
  case SDLK_LSHIFT:
  case SDLK_RSHIFT:
    return VK_SHIFT;
  case SDLK_LCTRL:
  case SDLK_RCTRL:
    return VK_CONTROL;
  case SDLK_LALT:
  case SDLK_RALT:
    return VK_MENU;
  case SDLK_SEMICOLON:
    return 0xBA;
  case SDLK_EQUALS:
    return 0xBB;
  case SDLK_COMMA:
    return 0xBC;
  case SDLK_MINUS:
    return 0xBD;
  case SDLK_PERIOD:
    return 0xBE;
  case SDLK_SLASH:
    return 0xBF;
  case SDLK_BACKQUOTE:
    return 0xC0;
  case SDLK_LEFTBRACKET:
    return 0xDB;
  case SDLK_BACKSLASH:
    return 0xDC;
  case SDLK_RIGHTBRACKET:
    return 0xDD;
  case SDLK_QUOTE:
    return 0xDE;
  default:
    return 0;
  }
}

// How many calls that talk to the display are under way. Xlib ends the
// program from inside one when the display goes away; tearing the windows
// down then would wait for ever for events from the dead server.
int GInsideSdl = 0;
struct TInsideSdl {
  TInsideSdl() { ++GInsideSdl; }
  ~TInsideSdl() { --GInsideSdl; }
};

// Standard error sent to /dev/null for the life of the object.
class TQuietStderr {
public:
  TQuietStderr() {
    std::fflush(stderr);
    FSaved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    int Null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (FSaved >= 0 && Null >= 0) dup2(Null, STDERR_FILENO);
    if (Null >= 0) close(Null);
  }
  ~TQuietStderr() {
    if (FSaved < 0) return;
    std::fflush(stderr);
    dup2(FSaved, STDERR_FILENO);
    close(FSaved);
  }
  TQuietStderr(const TQuietStderr&) = delete;
  TQuietStderr& operator=(const TQuietStderr&) = delete;

private:
  int FSaved;
};

void SetModifiers(TInputEvent& E, Uint16 Mod) {
  E.Shift = (Mod & KMOD_SHIFT) != 0;
  E.Ctrl = (Mod & KMOD_CTRL) != 0;
  E.Alt = (Mod & KMOD_ALT) != 0;
}

class TSdlBackend : public TBackend {
public:
  // X's own first (Xft.dpi, as the desktop's own programs, or the screen's
  // size), which SDL does not read where the server's outputs give no
  // physical size; else what SDL measures of the display.
  int PixelsPerInch() override {
    if (!FPixelsPerInch) {
      float Vertical = 0;
      FPixelsPerInch = XDisplayDpi();
      if (!FPixelsPerInch && SDL_GetDisplayDPI(0, nullptr, nullptr, &Vertical) == 0 && Vertical > 0)
        FPixelsPerInch = int(std::lround(Vertical));
      if (FPixelsPerInch <= 0) FPixelsPerInch = 96;
    }
    return FPixelsPerInch;
  }

  TSdlBackend() : FStart(SDL_GetTicks64()) {
    SDL_StartTextInput();
    SetEndWaker(&WakeToEnd);
  }
  ~TSdlBackend() override {
    SetEndWaker(nullptr);
    if (GInsideSdl) return; // ended by Xlib from inside a call: the display is gone
    for (auto& [Id, W] : FWindows)
      CloseWindow(W);
    CloseAudio();
    SDL_Quit();
  }

  const char* Name() const override { return "sdl"; }

  void CreateSurface(std::uint32_t Id, const TRect& ScreenBounds, const std::string& Title,
                     std::uint32_t Style) override {
    TInsideSdl Inside;
    TSdlWindow& W = FWindows[Id];
    CloseWindow(W);
    std::erase(FShown, Id);
    W = TSdlWindow{ScreenBounds, Title, Style};
  }

  void DestroySurface(std::uint32_t Id) override {
    TInsideSdl Inside;
    auto It = FWindows.find(Id);
    if (It == FWindows.end()) return;
    bool Focused = HasFocus(It->second);
    CloseWindow(It->second);
    FWindows.erase(It);
    Unshown(Id, Focused);
  }

  // The window opens when first shown; the window manager then repaints the
  // whole surface, so no frame needs keeping for it.
  void ShowSurface(std::uint32_t Id, bool Visible) override {
    TInsideSdl Inside;
    TSdlWindow* W = Find(Id);
    if (!W) return;
    if (!Visible) {
      bool Focused = HasFocus(*W);
      if (W->Window) SDL_HideWindow(W->Window);
      Unshown(Id, Focused);
      return;
    }
    if (!W->Window)
      OpenWindow(*W);
    else
      SDL_ShowWindow(W->Window);
    if (W->Window) SDL_RaiseWindow(W->Window);
    std::erase(FShown, Id);
    FShown.push_back(Id);
  }

  void MoveSurface(std::uint32_t Id, const TRect& ScreenBounds) override {
    TInsideSdl Inside;
    TSdlWindow* W = Find(Id);
    if (!W) return;
    W->Bounds = ScreenBounds;
    if (!W->Window) return;
    SDL_SetWindowPosition(W->Window, ScreenBounds.Left, ScreenBounds.Top);
    SDL_SetWindowSize(W->Window, ScreenBounds.Width(), ScreenBounds.Height());
  }

  void SetSurfaceTitle(std::uint32_t Id, const std::string& Title) override {
    TInsideSdl Inside;
    TSdlWindow* W = Find(Id);
    if (!W) return;
    W->Title = Title;
    if (W->Window) SDL_SetWindowTitle(W->Window, Title.c_str());
  }

  void SetSurfaceIcon(std::uint32_t Id, const TSurface& Icon) override {
    TInsideSdl Inside;
    TSdlWindow* W = Find(Id);
    if (!W) return;
    W->Icon = Icon;
    ShowIcon(*W);
  }

  void SetSurfaceOwner(std::uint32_t Id, std::uint32_t Owner) override {
    TInsideSdl Inside;
    TSdlWindow* W = Find(Id);
    if (!W) return;
    W->Owner = Owner;
    ShowOwner(*W);
  }

  void EnableSurface(std::uint32_t Id, bool Enabled) override {
    if (TSdlWindow* W = Find(Id)) W->Enabled = Enabled;
  }

  void Present(std::uint32_t Id, const TSurface& Frame, std::span<const TRect> Parts) override {
    TInsideSdl Inside;
    TSdlWindow* W = Find(Id);
    if (!W || !W->Window || Frame.Width <= 0 || Frame.Height <= 0) return;
    if (W->Frame != &Frame) W->Stale = true;
    W->Frame = &Frame;
    Draw(*W, Parts);
  }

  bool PollEvent(TInputEvent& Event) override { return Next(Event, 0); }
  bool WaitEvent(TInputEvent& Event, int TimeoutMs) override { return Next(Event, TimeoutMs); }

  std::uint64_t Now() override { return SDL_GetTicks64() - FStart; }

  void Beep(UINT Type) override {
    if (!FAudio && !FAudioFailed) OpenAudio();
    if (!FAudio) return;
    // A short sine tone; errors lower than the others, so that the ear tells them apart.
    double Frequency = Type == MB_ICONHAND ? 440.0 : Type == MB_ICONEXCLAMATION ? 660.0 : 880.0;
    int Count = FAudioRate / 8;
    std::vector<float> Samples(static_cast<std::size_t>(Count));
    for (int I = 0; I < Count; ++I) {
      double Fade = 1.0 - double(I) / Count;
      Samples[std::size_t(I)] =
          float(0.25 * Fade * std::sin(2 * M_PI * Frequency * I / FAudioRate));
    }
    SDL_ClearQueuedAudio(FAudio);
    SDL_QueueAudio(FAudio, Samples.data(), Uint32(Samples.size() * sizeof(float)));
    SDL_PauseAudioDevice(FAudio, 0);
    ScheduleAudioClose();
  }

  void SetClipboard(const std::string& Text) override {
    TInsideSdl Inside;
    SDL_SetClipboardText(Text.c_str());
  }

  std::string Clipboard() override {
    TInsideSdl Inside;
    char* Text = SDL_GetClipboardText();
    std::string Result = Text ? Text : "";
    SDL_free(Text);
    return Result;
  }

  TSize ScreenSize() override {
    SDL_Rect R;
    if (SDL_GetDisplayBounds(0, &R) != 0) return TBackend::ScreenSize();
    return TSize{R.w, R.h};
  }

private:
  std::map<std::uint32_t, TSdlWindow> FWindows;
  std::vector<std::uint32_t> FShown; // the shown surfaces, the top one last
  std::deque<TInputEvent> FPending;  // one SDL event can make several
  bool FAltChord = false;            // the last key went down with Alt held
  Uint64 FStart;
  int FPixelsPerInch = 0; // measured on the first question
  SDL_AudioDeviceID FAudio = 0;
  bool FAudioFailed = false; // a machine without sound is not asked again
  int FAudioRate = 44100;
  Sint32 FLastTone = 0; // the tone that a close is for: only the last one's closes

  TSdlWindow* Find(std::uint32_t Id) {
    auto It = FWindows.find(Id);
    return It == FWindows.end() ? nullptr : &It->second;
  }

  static bool HasFocus(const TSdlWindow& W) {
    return W.Window && SDL_GetKeyboardFocus() == W.Window;
  }

  // A window that held the keyboard hands it to the window below: the window
  // that goes is replaced as the active one by the next (a modal form's
  // owner), and without a window manager nobody else would hand it on, so the
  // keys would go nowhere.
  void Unshown(std::uint32_t Id, bool Focused) {
    std::erase(FShown, Id);
    if (!Focused || FShown.empty()) return;
    TSdlWindow* Next = Find(FShown.back());
    if (!Next || !Next->Window) return;
    SDL_RaiseWindow(Next->Window);
    SDL_SetWindowInputFocus(Next->Window);
  }

  // Audio is a nicety: without it the beep is silent. It is open only while a
  // tone plays: an open device, and the sound system's watch for devices
  // coming and going, wake the program many times a second even when nothing
  // plays. A machine without a sound card says nothing: the sound libraries'
  // complaints while probing are kept off standard error.
  void OpenAudio() {
    TQuietStderr Quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      FAudioFailed = true;
      return;
    }
    SDL_AudioSpec Want{}, Have{};
    Want.freq = FAudioRate;
    Want.format = AUDIO_F32SYS;
    Want.channels = 1;
    Want.samples = 1024;
    FAudio = SDL_OpenAudioDevice(nullptr, 0, &Want, &Have, 0);
    if (FAudio) {
      FAudioRate = Have.freq;
    } else {
      FAudioFailed = true;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  void CloseAudio() {
    if (!FAudio) return;
    SDL_CloseAudioDevice(FAudio);
    FAudio = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // The device closes once the last tone has played. SDL's timer thread posts
  // the event that says so; it sleeps while no timer is due.
  void ScheduleAudioClose() {
    if (!GAudioEvent) GAudioEvent = SDL_RegisterEvents(1);
    if (GAudioEvent == Uint32(-1)) return; // no event to close on: the device stays open
    auto Post = [](Uint32, void* Tone) -> Uint32 {
      SDL_Event E{};
      E.type = GAudioEvent;
      E.user.code = Sint32(reinterpret_cast<std::intptr_t>(Tone));
      SDL_PushEvent(&E);
      return 0;
    };
    ++FLastTone;
    SDL_AddTimer(AudioCloseDelayMs, Post, reinterpret_cast<void*>(std::intptr_t(FLastTone)));
  }

  void AudioQuiet(Sint32 Tone) {
    if (Tone != FLastTone || !FAudio) return;
    if (SDL_GetQueuedAudioSize(FAudio) > 0)
      ScheduleAudioClose(); // still playing
    else
      CloseAudio();
  }

  void OpenWindow(TSdlWindow& W) {
    Uint32 Flags = SDL_WINDOW_SHOWN;
    if (!(W.Style & WS_CAPTION)) Flags |= SDL_WINDOW_BORDERLESS;
    if (W.Style & WS_POPUP) Flags |= SDL_WINDOW_SKIP_TASKBAR;
    if (W.Style & WS_THICKFRAME) Flags |= SDL_WINDOW_RESIZABLE;
    W.Window = SDL_CreateWindow(W.Title.c_str(), W.Bounds.Left, W.Bounds.Top, W.Bounds.Width(),
                                W.Bounds.Height(), Flags);
    ClearTransientForRoot(W.Window);
    ShowOwner(W);
    W.Stale = true;
    ShowIcon(W);
  }

  // An owner whose window is not open yet is none to the system for now.
  void ShowOwner(TSdlWindow& W) {
    if (!W.Window) return;
    const TSdlWindow* Owner = W.Owner ? Find(W.Owner) : nullptr;
    SetTransientFor(W.Window, Owner ? Owner->Window : nullptr);
  }

  // SDL copies the pixels into the window's icon property.
  // On the signals' thread: SDL's queue takes events from any thread, and an
  // event pushed wakes the wait.
  static void WakeToEnd() {
    SDL_Event Quit{};
    Quit.type = SDL_QUIT;
    SDL_PushEvent(&Quit);
  }

  static void ShowIcon(TSdlWindow& W) {
    if (!W.Window || W.Icon.Pixels.empty()) return;
    SDL_Surface* Icon =
        SDL_CreateRGBSurfaceWithFormatFrom(W.Icon.Pixels.data(), W.Icon.Width, W.Icon.Height, 32,
                                           W.Icon.Width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!Icon) return;
    SDL_SetWindowIcon(W.Window, Icon);
    SDL_FreeSurface(Icon);
  }

  static void CloseWindow(TSdlWindow& W) {
    if (W.Source) SDL_FreeSurface(W.Source);
    if (W.Window) SDL_DestroyWindow(W.Window);
    W.Source = nullptr;
    W.Target = nullptr;
    W.Window = nullptr;
    W.Frame = nullptr;
  }

  // Copies the Parts of the window's frame that changed into the window's own
  // pixels and shows them. The library draws every pixel itself, so the
  // window needs no renderer: a renderer would load OpenGL, which on a
  // machine without a graphics card is a software rasteriser that costs more
  // to start than the whole program. A window whose size differs from the
  // frame's (the window manager sized it and the form has not followed yet)
  // shows the frame scaled to it.
  static void Draw(TSdlWindow& W, std::span<const TRect> Parts) {
    const TSurface& Frame = *W.Frame;
    auto* Pixels = const_cast<std::uint32_t*>(Frame.Pixels.data());
    if (!W.Source || W.Source->pixels != Pixels || W.Source->w != Frame.Width ||
        W.Source->h != Frame.Height) {
      if (W.Source) SDL_FreeSurface(W.Source);
      // The frame's 0x00RRGGBB is SDL's RGB888, whose top byte is unused.
      W.Source = SDL_CreateRGBSurfaceWithFormatFrom(Pixels, Frame.Width, Frame.Height, 32,
                                                    Frame.Width * 4, SDL_PIXELFORMAT_RGB888);
      if (!W.Source) return;
    }
    SDL_Surface* To = SDL_GetWindowSurface(W.Window);
    if (!To) return;
    if (To != W.Target) W.Stale = true;
    W.Target = To;
    if (To->w != Frame.Width || To->h != Frame.Height) {
      SDL_BlitScaled(W.Source, nullptr, To, nullptr);
      SDL_UpdateWindowSurface(W.Window);
      W.Stale = true; // the frame, once it fits, goes in whole
      return;
    }
    const SDL_Rect All{0, 0, Frame.Width, Frame.Height};
    std::vector<SDL_Rect> Shown;
    if (W.Stale)
      Shown.push_back(All);
    else
      for (const TRect& Changed : Parts) {
        const SDL_Rect D{Changed.Left, Changed.Top, Changed.Width(), Changed.Height()};
        SDL_Rect Part;
        if (SDL_IntersectRect(&All, &D, &Part)) Shown.push_back(Part);
      }
    for (SDL_Rect Part : Shown) {
      SDL_Rect At = Part; // SDL_BlitSurface clips the rectangle it is given
      SDL_BlitSurface(W.Source, &Part, To, &At);
    }
    W.Stale = !Shown.empty() &&
              SDL_UpdateWindowSurfaceRects(W.Window, Shown.data(), int(Shown.size())) != 0;
  }

  // The window lost its pixels or the screen did (an expose): shows them again.
  static void Redraw(TSdlWindow& W) {
    if (!W.Window || !W.Frame) return;
    if (W.Stale || SDL_UpdateWindowSurface(W.Window) != 0) {
      W.Stale = true;
      Draw(W, {});
    }
  }

  // The surface whose window has this SDL id, if it takes input.
  std::uint32_t SurfaceOf(Uint32 WindowId, TSdlWindow** Out = nullptr) {
    SDL_Window* Window = SDL_GetWindowFromID(WindowId);
    for (auto& [Id, W] : FWindows)
      if (W.Window && W.Window == Window) {
        if (Out) *Out = &W;
        return Id;
      }
    return 0;
  }

  bool Next(TInputEvent& Event, int TimeoutMs) {
    TInsideSdl Inside;
    Uint64 Deadline = SDL_GetTicks64() + Uint64(TimeoutMs > 0 ? TimeoutMs : 0);
    for (;;) {
      if (!FPending.empty()) {
        Event = FPending.front();
        FPending.pop_front();
        return true;
      }
      SDL_Event E;
      int Got;
      if (TimeoutMs < 0)
        Got = SDL_WaitEvent(&E);
      else if (TimeoutMs == 0)
        Got = SDL_PollEvent(&E);
      else {
        Uint64 Now = SDL_GetTicks64();
        Got = Deadline > Now ? SDL_WaitEventTimeout(&E, int(Deadline - Now)) : SDL_PollEvent(&E);
      }
      if (!Got) return false;
      Convert(E);
    }
  }

  // Mouse positions become screen positions from the bounds the window
  // manager gave, which stay right when the user drags the window.
  void Mouse(TInputEvent::TKind Kind, Uint32 WindowId, int X, int Y, int Button, int Clicks) {
    TSdlWindow* W = nullptr;
    std::uint32_t Id = SurfaceOf(WindowId, &W);
    if (!Id || !W->Enabled) return;
    TInputEvent Ev;
    Ev.Kind = Kind;
    Ev.Surface = Id;
    Ev.Pos = Point(W->Bounds.Left + X, W->Bounds.Top + Y);
    Ev.Button = Button;
    Ev.Clicks = Clicks;
    SetModifiers(Ev, Uint16(SDL_GetModState()));
    FPending.push_back(Ev);
  }

  // The pointer left a window: a move to where it is now, which is over
  // another of the program's windows or over none (then the library tells
  // whatever followed the pointer that it has gone).
  void Left() {
    int X = 0, Y = 0;
    SDL_GetGlobalMouseState(&X, &Y);
    TInputEvent Ev;
    Ev.Kind = TInputEvent::MouseMove;
    Ev.Pos = Point(X, Y);
    SetModifiers(Ev, Uint16(SDL_GetModState()));
    FPending.push_back(Ev);
  }

  // The window manager moved or sized a window (the user did): the library
  // hears of its new bounds, unless they are those it set.
  void Moved(std::uint32_t Id, TSdlWindow& W) {
    int X, Y, Width, Height;
    SDL_GetWindowPosition(W.Window, &X, &Y);
    SDL_GetWindowSize(W.Window, &Width, &Height);
    TRect Now = Bounds(X, Y, Width, Height);
    if (Now == W.Bounds) return;
    W.Bounds = Now;
    TInputEvent Ev;
    Ev.Kind = TInputEvent::Moved;
    Ev.Surface = Id;
    Ev.Bounds = Now;
    FPending.push_back(Ev);
  }

  static int ButtonOf(Uint8 B) { return B == SDL_BUTTON_LEFT ? 1 : B == SDL_BUTTON_RIGHT ? 2 : 0; }

  void Convert(const SDL_Event& E) {
    if (GAudioEvent && E.type == GAudioEvent) return AudioQuiet(E.user.code);
    TSdlWindow* W = nullptr;
    switch (E.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (E.type == SDL_KEYDOWN) FAltChord = (E.key.keysym.mod & KMOD_ALT) != 0;
      SurfaceOf(E.key.windowID, &W);
      Word Key = VirtualKey(E.key.keysym.sym);
      if (!Key || (W && !W->Enabled)) return;
      TInputEvent Ev;
      Ev.Kind = E.type == SDL_KEYDOWN ? TInputEvent::KeyDown : TInputEvent::KeyUp;
      Ev.Key = Key;
      SetModifiers(Ev, E.key.keysym.mod);
      FPending.push_back(Ev);
      return;
    }
    case SDL_TEXTINPUT: {
      // An Alt chord is a key for accelerators and menus, never text: SDL
      // reports the text of its letter all the same.
      if (FAltChord) return;
      SurfaceOf(E.text.windowID, &W);
      if (W && !W->Enabled) return;
      for (Char C : Utf8::Decode(E.text.text)) {
        if (!Utf8::IsPrintable(C)) continue; // control characters come from TranslateMessage
        TInputEvent Ev;
        Ev.Kind = TInputEvent::Char;
        Ev.Character = C;
        SetModifiers(Ev, Uint16(SDL_GetModState()));
        FPending.push_back(Ev);
      }
      return;
    }
    case SDL_MOUSEMOTION:
      Mouse(TInputEvent::MouseMove, E.motion.windowID, E.motion.x, E.motion.y, 0, 1);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int Button = ButtonOf(E.button.button);
      if (!Button) return;
      bool Down = E.type == SDL_MOUSEBUTTONDOWN;
      // Every second click of a run is a double click: a third click starts
      // the next pair, so fast clicking alternates single and double clicks.
      int Clicks = Down && E.button.clicks % 2 == 0 ? 2 : 1;
      Mouse(Down ? TInputEvent::MouseDown : TInputEvent::MouseUp, E.button.windowID, E.button.x,
            E.button.y, Button, Clicks);
      return;
    }
    case SDL_WINDOWEVENT: {
      std::uint32_t Id = SurfaceOf(E.window.windowID, &W);
      if (!Id) return;
      // A window of a new size has new pixels of its own, all yet to draw.
      if (E.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) W->Stale = true;
      if (E.window.event == SDL_WINDOWEVENT_EXPOSED) Redraw(*W);
      if (E.window.event == SDL_WINDOWEVENT_MOVED || E.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        Moved(Id, *W);
      if (E.window.event == SDL_WINDOWEVENT_LEAVE) Left();
      if (E.window.event == SDL_WINDOWEVENT_CLOSE && W->Enabled) {
        TInputEvent Ev;
        Ev.Kind = TInputEvent::Close;
        Ev.Surface = Id;
        FPending.push_back(Ev);
      }
      return;
    }
    case SDL_QUIT: {
      TInputEvent Ev;
      Ev.Kind = TInputEvent::Quit;
      FPending.push_back(Ev);
      return;
    }
    default:
      return;
    }
  }
};

// Whether SDL_VIDEODRIVER (one name or a list separated by commas) names Driver.
bool VideoDriverAsked(const std::string& Driver) {
  const char* Asked = SDL_getenv("SDL_VIDEODRIVER");
  if (!Asked) return false;
  std::string List = Asked;
  for (std::size_t Start = 0; Start <= List.size();) {
    std::size_t Comma = std::min(List.find(',', Start), List.size());
    if (SDL_strcasecmp(List.substr(Start, Comma - Start).c_str(), Driver.c_str()) == 0) return true;
    Start = Comma + 1;
  }
  return false;
}

// SDL and the libraries it loads (libwayland says "XDG_RUNTIME_DIR is invalid
// or not set" before any window is tried) write to standard error while SDL
// starts; without a display that hid the one line the program says about it.
// Their log stays quiet unless the user asks for it in SDL_LOGGING, as SDL's
// own documentation names it; the reason SDL gives for failing is still
// reported, by the program.
bool SdlLogAsked() {
  const char* Asked = SDL_getenv("SDL_LOGGING");
  return Asked && *Asked;
}

// SDL asks libdbus for the session bus as it starts. Where the environment
// names none (no DBUS_SESSION_BUS_ADDRESS, no user bus at
// $XDG_RUNTIME_DIR/bus), libdbus forks the whole program to run dbus-launch,
// which would start a bus daemon for the display that outlives the program;
// where dbus-launch is not installed the fork was for nothing. For SDL's
// start such an environment names an address that fails at once, and is as
// it was afterwards.
class TNoBusLaunch {
public:
  TNoBusLaunch() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat Bus;
    if (Runtime && *Runtime && stat((std::string(Runtime) + "/bus").c_str(), &Bus) == 0) return;
    FSet = setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0) == 0;
  }
  ~TNoBusLaunch() {
    if (FSet) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  TNoBusLaunch(const TNoBusLaunch&) = delete;
  TNoBusLaunch& operator=(const TNoBusLaunch&) = delete;

private:
  bool FSet = false;
};

// Runs SDL_Init with its log and standard error quiet, unless the log was asked for.
int InitQuietly(Uint32 Flags) {
  TNoBusLaunch NoBusLaunch;
  if (SdlLogAsked()) return SDL_Init(Flags);
  SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
  TQuietStderr Quiet;
  return SDL_Init(Flags);
}

std::unique_ptr<TBackend> CreateSdlBackend(std::string& Error) {
  // Closing the last window is the program's decision (its WM_CLOSE), not SDL's.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SIGTERM and SIGINT are the library's to take (EndSignals.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's pixels go to the display as they are (on X11 through shared
  // memory). Left to itself SDL would open an OpenGL context to find out
  // whether the machine has a graphics card it trusts, and load the whole of
  // OpenGL to learn that. A user who wants it can still ask for it in
  // SDL_FRAMEBUFFER_ACCELERATION, which takes precedence over this.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  KeepGoneWindowsHarmless();
  if (InitQuietly(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Error = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing: the
  // program would run unseen and unreachable. Only a user who asked for one
  // by name gets it.
  const std::string Driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((Driver == "offscreen" || Driver == "dummy") && !VideoDriverAsked(Driver)) {
    Error = "no display; SDL found only its '" + Driver + "' video driver";
    SDL_Quit();
    return nullptr;
  }
  return std::make_unique<TSdlBackend>();
}

const bool Registered = RegisterBackend("sdl", CreateSdlBackend);

} // namespace
