// Headless.cpp - the backend without a display.
#include "Headless.h"

#include "Png.h"
#include "Utf8.h"

#include <algorithm>

namespace {

// The characters of the keys of a US keyboard that are not letters.
struct TKeyChar {
  Word Key;
  Char Plain, Shifted;
};
// Searched in both directions: KeyCharacter goes from key to character, KeyFor from character to
// key. KeyFor takes the first match, so a character listed under two keys would be typed with the
// earlier one.
constexpr TKeyChar KeyChars[] = {
    {'0', '0', ')'},      {'1', '1', '!'},   {'2', '2', '@'},  {'3', '3', '#'},  {'4', '4', '$'},
    {'5', '5', '%'},      {'6', '6', '^'},   {'7', '7', '&'},  {'8', '8', '*'},  {'9', '9', '('},
    {VK_SPACE, ' ', ' '}, {0xBA, ';', ':'},  {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'},
    {0xBE, '.', '>'},     {0xBF, '/', '?'},  {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'},
    {0xDD, ']', '}'},     {0xDE, '\'', '"'},
};

// The result 0 means that the key makes no character, and KeyDown then sends no Char event. Letter
// keys carry the code of the capital, so 'A' without Shift becomes 'A' - 'A' + 'a' = 'a'.
Char KeyCharacter(Word Key, bool Shift) {
  if (Key >= 'A' && Key <= 'Z') return Shift ? Char(Key) : Char(Key - 'A' + 'a');
  for (const TKeyChar& K : KeyChars)
    if (K.Key == Key) return Shift ? K.Shifted : K.Plain;
  return 0;
}

// The key that makes C, and whether Shift is needed; false when none does.
bool KeyFor(Char C, Word& Key, bool& Shift) {
  // Key and Shift are set only when the result is true.
  if (C >= 'a' && C <= 'z') {
    Key = Word(C - 'a' + 'A');
    Shift = false;
    return true;
  }
  if (C >= 'A' && C <= 'Z') {
    Key = Word(C);
    Shift = true;
    return true;
  }
  for (const TKeyChar& K : KeyChars)
    if (K.Plain == C || K.Shifted == C) {
      Key = K.Key;
      // Space is both the plain and the shifted character of its key, and this test types it
      // without Shift. For '%' the plain character is '5', which differs, so Shift is needed.
      Shift = K.Plain != C;
      return true;
    }
  return false;
}

TInputEvent KeyEvent(TInputEvent::TKind Kind, Word Key, bool Shift, bool Ctrl, bool Alt) {
  TInputEvent E;
  E.Kind = Kind;
  E.Key = Key;
  E.Shift = Shift;
  E.Ctrl = Ctrl;
  E.Alt = Alt;
  return E;
}

TRect Moved(TRect R, int DX, int DY) {
  return Rect(R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY);
}

// Copies the part R of Src to Dst at (DX + R.Left, DY + R.Top), clipped to both.
void CopyRect(TSurface& Dst, int DX, int DY, const TSurface& Src, const TRect& R) {
  // The limits are in Src coordinates: column X lands on Dst column X + DX, so -DX is the first
  // column that is not left of Dst. With DX = -5 copying starts at column 5; with DX = 30 and a
  // Dst 100 wide it ends before column 70.
  int Left = std::max({R.Left, 0, -DX});
  int Right = std::min({R.Right, Src.Width, Dst.Width - DX});
  int Top = std::max({R.Top, 0, -DY});
  int Bottom = std::min({R.Bottom, Src.Height, Dst.Height - DY});
  // Leaving here also keeps the iterators below from being formed outside the pixels, as for a Src
  // without any.
  if (Left >= Right || Top >= Bottom) return;
  if (Left == 0 && Right == Src.Width && DX == 0 && Dst.Width == Src.Width) {
    // Whole rows of surfaces of one width: one block.
    auto From = Src.Pixels.begin() + std::ptrdiff_t(Top) * Src.Width;
    std::copy(From, From + std::ptrdiff_t(Bottom - Top) * Src.Width,
              Dst.Pixels.begin() + std::ptrdiff_t(Top + DY) * Dst.Width);
    return;
  }
  for (int Y = Top; Y < Bottom; ++Y) {
    auto From = Src.Pixels.begin() + std::ptrdiff_t(Y) * Src.Width;
    auto To = Dst.Pixels.begin() + std::ptrdiff_t(Y + DY) * Dst.Width + DX;
    std::copy(From + Left, From + Right, To + Left);
  }
}

} // namespace

THeadlessSurface* THeadlessBackend::Find(std::uint32_t Id) {
  auto It = FSurfaces.find(Id);
  return It == FSurfaces.end() ? nullptr : &It->second;
}

const THeadlessSurface* THeadlessBackend::FindSurface(std::uint32_t Id) const {
  auto It = FSurfaces.find(Id);
  return It == FSurfaces.end() ? nullptr : &It->second;
}

void THeadlessBackend::CreateSurface(std::uint32_t Id, const TRect& ScreenBounds,
                                     const std::string& Title, std::uint32_t Style) {
  // An Id used again starts from a fresh, hidden surface. It is taken out of FZOrder before it is
  // added, so that it stands there once and is drawn once.
  THeadlessSurface& S = FSurfaces[Id];
  S = THeadlessSurface{};
  S.Bounds = ScreenBounds;
  S.Title = Title;
  S.Style = Style;
  std::erase(FZOrder, Id);
  FZOrder.push_back(Id);
}

void THeadlessBackend::DestroySurface(std::uint32_t Id) {
  FSurfaces.erase(Id);
  std::erase(FZOrder, Id);
}

void THeadlessBackend::ShowSurface(std::uint32_t Id, bool Visible) {
  THeadlessSurface* S = Find(Id);
  // An unknown Id must not get into FZOrder: ShownSurfaces looks up each entry with at(), which
  // throws for a missing one.
  if (!S) return;
  S->Visible = Visible;
  // Hiding keeps the place in FZOrder. Showing moves the surface to the top even if it was visible
  // already.
  if (Visible) {
    std::erase(FZOrder, Id);
    FZOrder.push_back(Id);
  }
}

void THeadlessBackend::MoveSurface(std::uint32_t Id, const TRect& ScreenBounds) {
  if (THeadlessSurface* S = Find(Id)) S->Bounds = ScreenBounds;
}

void THeadlessBackend::SetSurfaceTitle(std::uint32_t Id, const std::string& Title) {
  if (THeadlessSurface* S = Find(Id)) S->Title = Title;
}

void THeadlessBackend::SetSurfaceIcon(std::uint32_t Id, const TSurface& Icon) {
  if (THeadlessSurface* S = Find(Id)) S->Icon = Icon;
}

void THeadlessBackend::SetSurfaceOwner(std::uint32_t Id, std::uint32_t Owner) {
  if (THeadlessSurface* S = Find(Id)) S->Owner = Owner;
}

void THeadlessBackend::EnableSurface(std::uint32_t Id, bool Enabled) {
  if (THeadlessSurface* S = Find(Id)) S->Enabled = Enabled;
}

void THeadlessBackend::Present(std::uint32_t Id, const TSurface& Frame,
                               std::span<const TRect> Parts) {
  THeadlessSurface* S = Find(Id);
  if (!S) return;
  // After a change of size the kept pixels no longer match the new rows, so the whole frame is
  // taken and Parts is ignored.
  if (S->Frame.Width != Frame.Width || S->Frame.Height != Frame.Height) {
    S->Frame = Frame;
    return;
  }
  for (const TRect& Part : Parts)
    CopyRect(S->Frame, 0, 0, Frame, Part);
}

bool THeadlessBackend::PollEvent(TInputEvent& Event) {
  if (FEvents.empty()) return false;
  Event = FEvents.front();
  FEvents.pop_front();
  return true;
}

bool THeadlessBackend::WaitEvent(TInputEvent& Event, int TimeoutMs) {
  if (PollEvent(Event)) return true;
  // A feeder step that waits for the program would come back here.
  if (FFeeding) return false;
  // Each round runs one feeder step. A step that returns true without queuing an event or moving
  // the clock is followed at once by the next, so a feeder must in time do one of these or return
  // false.
  while (FFeeder && !FEnded) {
    std::uint64_t Before = FNow;
    auto Feeder = FFeeder; // the step may replace the feeder
    FFeeding = true;
    bool More;
    try {
      More = Feeder();
    } catch (...) {
      // With the flag left set, each later wait on an empty queue would return false without
      // running the feeder.
      FFeeding = false;
      throw;
    }
    FFeeding = false;
    if (!More)
      FEnded = true;
    else if (PollEvent(Event))
      return true;
    else if (FNow != Before)
      return false; // let the timers that came due fire
  }
  // Without a feeder an empty queue returns at once, whatever TimeoutMs is. Once the input has
  // ended, FEnded stays set and each wait that finds the queue empty gives Quit again.
  if (!FEnded) return false;
  Event = TInputEvent{};
  Event.Kind = TInputEvent::Quit;
  return true;
}

namespace {

bool IsModifier(Word Key) {
  return Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU;
}

} // namespace

void THeadlessBackend::KeyDown(Word Key) {
  // The held state changes before the event is made, so the KeyDown of Shift already reports Shift
  // as held, and its KeyUp reports it as released.
  if (Key == VK_SHIFT) FShiftHeld = true;
  if (Key == VK_CONTROL) FCtrlHeld = true;
  if (Key == VK_MENU) FAltHeld = true;
  PushEvent(KeyEvent(TInputEvent::KeyDown, Key, FShiftHeld, FCtrlHeld, FAltHeld));
  Char C = IsModifier(Key) ? 0 : KeyCharacter(Key, FShiftHeld);
  if (C && !FCtrlHeld && !FAltHeld) {
    TInputEvent E = KeyEvent(TInputEvent::Char, 0, FShiftHeld, false, false);
    E.Character = C;
    PushEvent(E);
  }
}

void THeadlessBackend::KeyUp(Word Key) {
  if (Key == VK_SHIFT) FShiftHeld = false;
  if (Key == VK_CONTROL) FCtrlHeld = false;
  if (Key == VK_MENU) FAltHeld = false;
  PushEvent(KeyEvent(TInputEvent::KeyUp, Key, FShiftHeld, FCtrlHeld, FAltHeld));
}

void THeadlessBackend::PressKey(Word Key, bool Shift, bool Ctrl, bool Alt) {
  // The modifiers named hold only for this key.
  bool Held[] = {FShiftHeld, FCtrlHeld, FAltHeld};
  FShiftHeld |= Shift;
  FCtrlHeld |= Ctrl;
  FAltHeld |= Alt;
  KeyDown(Key);
  KeyUp(Key);
  // The earlier state is put back rather than cleared: a Shift held by KeyDown stays held after
  // PressKey, even when the key pressed was Shift itself and KeyUp cleared the flag.
  FShiftHeld = Held[0];
  FCtrlHeld = Held[1];
  FAltHeld = Held[2];
}

void THeadlessBackend::TypeText(const std::string& Text) {
  for (Char C : Utf8::Decode(Text)) {
    Word Key;
    bool Shift;
    if (C == '\t')
      PressKey(VK_TAB);
    else if (C == '\n')
      PressKey(VK_RETURN);
    else if (KeyFor(C, Key, Shift))
      PressKey(Key, Shift);
    else if (Utf8::IsPrintable(C)) {
      // A printable character that no key in the table makes arrives as a Char event alone, with
      // no KeyDown or KeyUp around it.
      TInputEvent E;
      E.Kind = TInputEvent::Char;
      E.Character = C;
      PushEvent(E);
    }
  }
}

void THeadlessBackend::ClickCloseBox(std::uint32_t Surface) {
  TInputEvent E;
  E.Kind = TInputEvent::Close;
  E.Surface = Surface;
  PushEvent(E);
}

void THeadlessBackend::MoveMouse(TPoint ScreenPos) {
  TInputEvent E;
  E.Pos = ScreenPos;
  E.Kind = TInputEvent::MouseMove;
  PushEvent(E);
}

void THeadlessBackend::Click(TPoint ScreenPos, int Button, int Clicks) {
  TInputEvent E;
  E.Pos = ScreenPos;
  E.Button = Button;
  E.Kind = TInputEvent::MouseMove;
  PushEvent(E);
  E.Kind = TInputEvent::MouseDown;
  E.Clicks = Clicks;
  PushEvent(E);
  E.Kind = TInputEvent::MouseUp;
  // Only the press carries the click count.
  E.Clicks = 1;
  PushEvent(E);
}

void THeadlessBackend::Drag(TPoint From, TPoint To) {
  constexpr int Steps = 4;
  TInputEvent E;
  E.Button = 1;
  E.Pos = From;
  E.Kind = TInputEvent::MouseMove;
  PushEvent(E);
  E.Kind = TInputEvent::MouseDown;
  PushEvent(E);
  E.Kind = TInputEvent::MouseMove;
  for (int I = 1; I <= Steps; ++I) {
    // Multiplying before dividing makes the last step land exactly on To. From X 10 to 20 the
    // moves go to 12, 15, 17 and 20.
    E.Pos = Point(From.X + (To.X - From.X) * I / Steps, From.Y + (To.Y - From.Y) * I / Steps);
    PushEvent(E);
  }
  E.Kind = TInputEvent::MouseUp;
  PushEvent(E);
}

std::vector<std::uint32_t> THeadlessBackend::ShownSurfaces() const {
  std::vector<std::uint32_t> Shown;
  for (std::uint32_t Id : FZOrder)
    if (FSurfaces.at(Id).Visible) Shown.push_back(Id);
  return Shown;
}

TSurface THeadlessBackend::Composite(TPoint* Origin) const {
  std::vector<std::uint32_t> Shown = ShownSurfaces();
  TRect Box = Rect(0, 0, FScreen.cx, FScreen.cy);
  for (std::size_t I = 0; I < Shown.size(); ++I) {
    const THeadlessSurface& S = FSurfaces.at(Shown[I]);
    TRect R = FramedBounds(S.Bounds, S.Style);
    // The first surface replaces the screen rectangle, which counts only when nothing is shown;
    // the others then widen the box.
    if (I == 0) Box = R;
    Box = Rect(std::min(Box.Left, R.Left), std::min(Box.Top, R.Top), std::max(Box.Right, R.Right),
               std::max(Box.Bottom, R.Bottom));
  }
  // Surfaces far apart would make a picture of gigabytes: it keeps the part
  // nearest its top left corner, as wide and high as the largest window at most.
  Box.Right = std::min(Box.Right, Box.Left + MaxWindowExtent);
  Box.Bottom = std::min(Box.Bottom, Box.Top + MaxWindowExtent);
  TSurface Picture;
  Picture.Resize(Box.Width(), Box.Height());
  std::fill(Picture.Pixels.begin(), Picture.Pixels.end(), DesktopColor);
  // Drawn bottom first, so that higher surfaces cover lower ones.
  for (std::uint32_t Id : Shown) {
    const THeadlessSurface& S = FSurfaces.at(Id);
    // From screen to picture coordinates: with Box.Left at -20, a client area starting at screen
    // column 30 starts at picture column 50.
    TRect Client = Moved(S.Bounds, -Box.Left, -Box.Top);
    DrawFrame(Picture, Client, S.Style, S.Title, Id == Shown.back() && S.Enabled);
    Picture.Fill(Client, 0); // what a surface shows before its first frame
    // The source rectangle has the size of the client area, so a frame presented before the
    // surface shrank does not spill over its border. A smaller frame leaves the rest at the fill
    // colour.
    CopyRect(Picture, Client.Left, Client.Top, S.Frame,
             Rect(0, 0, Client.Width(), Client.Height()));
  }
  if (Origin) *Origin = Point(Box.Left, Box.Top);
  return Picture;
}

void THeadlessBackend::Screenshot(const std::string& Path) const {
  SavePng(Composite(), Path);
}

namespace {

std::unique_ptr<TBackend> CreateHeadlessBackend(std::string&) {
  return std::make_unique<THeadlessBackend>();
}

// The constant exists for its initializer, which registers the backend by name during static
// initialization.
const bool Registered = RegisterBackend("headless", CreateHeadlessBackend);

} // namespace
