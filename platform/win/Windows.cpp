// Windows.cpp - the window table: creation, destruction, the tree, geometry
// and state. Top-level windows own a surface the size of their bounds (their
// client area is the whole surface; a title bar belongs to the backend);
// children draw into their top-level surface at their position.
#include "WindowManager.h"

#include "Lists.h"

#include <algorithm>
#include <cassert>

bool IsWithin(HWND Wnd, HWND Ancestor) {
  for (TWindowRecord* R = FindWindowRecord(Wnd); R; R = FindWindowRecord(R->Parent))
    if (R->Handle == Ancestor) return true;
  return false;
}

TPoint SurfaceOrigin(HWND Wnd) {
  TPoint P;
  for (TWindowRecord* R = FindWindowRecord(Wnd); R && R->IsChild();
       R = FindWindowRecord(R->Parent)) {
    P.X += R->Bounds.Left + R->Border;
    P.Y += R->Bounds.Top + R->Border;
  }
  return P;
}

// The clip is gathered in the window's own client coordinates, each parent's
// client area being met at that parent's origin as seen from the window, and
// moved to the surface's at the top, whose origin the walk ends on.
TSurfacePlace PlaceOnSurface(HWND Wnd, bool Frame) {
  TSurfacePlace P;
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return P;
  TRect Clip = Frame ? Bounds(-R->Border, -R->Border, R->Bounds.Width(), R->Bounds.Height())
                     : Bounds(0, 0, R->ClientWidth(), R->ClientHeight());
  bool Shown = true;
  TPoint O; // the client origin of R, seen from Wnd's
  for (;;) {
    Shown = Shown && R->IsVisible();
    if (!R->IsChild()) {
      P.Top = R;
      break;
    }
    O = Point(O.X - R->Bounds.Left - R->Border, O.Y - R->Bounds.Top - R->Border);
    if (!(R = FindWindowRecord(R->Parent))) break;
    if (Shown && !IntersectRect(Clip, Clip, Bounds(O.X, O.Y, R->ClientWidth(), R->ClientHeight())))
      Clip = TRect{};
  }
  P.Origin = Point(-O.X, -O.Y);
  if (Shown && !Clip.IsEmpty())
    P.Clip = Bounds(Clip.Left - O.X, Clip.Top - O.Y, Clip.Width(), Clip.Height());
  return P;
}

TRect SurfaceWindowClip(HWND Wnd) {
  return PlaceOnSurface(Wnd, true).Clip;
}

bool AcceptsInput(HWND Wnd) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return false;
  for (; R; R = FindWindowRecord(R->Parent))
    if (!R->IsEnabled()) return false;
  return true;
}

namespace {

// Bounds within the window manager's limits: no extent below 0 or beyond
// MaxWindowExtent, no position beyond MaxWindowCoord.
TRect SaneBounds(std::int64_t X, std::int64_t Y, std::int64_t Width, std::int64_t Height) {
  const auto coord = [](std::int64_t V) {
    return int(std::clamp<std::int64_t>(V, -MaxWindowCoord, MaxWindowCoord));
  };
  const auto extent = [](std::int64_t V) {
    return int(std::clamp<std::int64_t>(V, 0, MaxWindowExtent));
  };
  return Bounds(coord(X), coord(Y), extent(Width), extent(Height));
}

void Raise(HWND TopLevel) {
  auto& Z = WM().ZOrder;
  EraseFromEnd(Z, TopLevel);
  Z.push_back(TopLevel);
}

// The parent's area under a visible child needs paint once the child leaves it.
void InvalidateUnder(const TWindowRecord& R) {
  if (R.IsChild() && IsWindowVisible(R.Handle)) InvalidateArea(R.Parent, R.Bounds, true);
}

void AttachTopLevel(TWindowRecord& R) {
  ++WM().SurfaceChanges;
  R.Surface = std::make_unique<TSurface>();
  R.Surface->Resize(R.Bounds.Width(), R.Bounds.Height());
  R.Dirty.Clear();
  WM().TopLevels.push_back(R.Handle);
  WM().ZOrder.push_back(R.Handle);
  // The same windows in two orders: that of creation and that of stacking.
  assert(WM().TopLevels.size() == WM().ZOrder.size());
  Backend().CreateSurface(R.Handle, R.Bounds, R.Caption, R.Style);
  if (!R.IsEnabled()) Backend().EnableSurface(R.Handle, false);
  if (R.IsVisible()) Backend().ShowSurface(R.Handle, true);
}

void DetachTopLevel(TWindowRecord& R) {
  EraseFromEnd(WM().TopLevels, R.Handle);
  EraseFromEnd(WM().ZOrder, R.Handle);
  assert(WM().TopLevels.size() == WM().ZOrder.size());
  Backend().DestroySurface(R.Handle);
  ++WM().SurfaceChanges;
  R.Surface.reset();
}

void ShownTopLevel(HWND Wnd) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (R && !R->IsChild() && R->IsVisible() && R->IsEnabled() && !(R->Style & WS_POPUP))
    Activate(Wnd, true);
}

} // namespace

HWND CreateWindow(const TCreateParams& P) {
  TWindowRecord* Parent = nullptr;
  if (P.Style & WS_CHILD) {
    Parent = FindWindowRecord(P.Parent);
    if (!Parent || Parent->Destroying) return 0;
  }
  const HWND Wnd = WM().Windows.Add(TWindowRecord{});
  if (!Wnd) return 0; // as many windows as handles
  TWindowRecord& R = *FindWindowRecord(Wnd);
  R.Handle = Wnd;
  R.Parent = Parent ? Parent->Handle : 0;
  const TRect& b = P.Bounds;
  R.Bounds =
      SaneBounds(b.Left, b.Top, std::int64_t(b.Right) - b.Left, std::int64_t(b.Bottom) - b.Top);
  R.Border = Parent ? std::max(0, P.Border) : 0;
  R.Style = P.Style;
  R.Caption = P.Caption;
  R.WndProc = P.WndProc;
  R.UserData = P.UserData;
  if (Parent)
    AddChild(*Parent, R);
  else
    AttachTopLevel(R);

  if (SendMessage(Wnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(Wnd);
    return 0;
  }
  if (!IsWindow(Wnd)) return 0;
  if (IsWindowVisible(Wnd)) {
    InvalidateWindow(Wnd);
    ShownTopLevel(Wnd);
  }
  return Wnd;
}

void AddChild(TWindowRecord& Parent, TWindowRecord& Child) {
  Child.Index = Parent.Children.size();
  Parent.Children.push_back(Child.Handle);
  ++Parent.ChildLayout;
  if (Parent.Grid) Parent.Grid->Add(Child.Handle, Child.Bounds);
}

void RemoveChild(TWindowRecord& Parent, TWindowRecord& Child) {
  auto& Children = Parent.Children;
  assert(Child.Index < Children.size() && Children[Child.Index] == Child.Handle);
  if (Child.Index >= Children.size() || Children[Child.Index] != Child.Handle) return;
  Children.erase(Children.begin() + std::ptrdiff_t(Child.Index));
  for (std::size_t I = Child.Index; I < Children.size(); ++I)
    FindWindowRecord(Children[I])->Index = I;
  ++Parent.ChildLayout;
  if (Parent.Grid) Parent.Grid->Remove(Child.Handle, Child.Bounds);
}

bool DestroyWindow(HWND Wnd) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R || R->Destroying) return false;
  R->Destroying = true;
  // A child of a window that goes too leaves nothing behind to repaint: the
  // area under the outermost window that goes is repainted once.
  const TWindowRecord* Parent = R->IsChild() ? FindWindowRecord(R->Parent) : nullptr;
  if (!Parent || !Parent->Destroying) InvalidateUnder(*R);

  // Its children all go with it, so their grid is not kept up as they do: one
  // looked up meanwhile is made again from those still there.
  R->Grid.reset();
  // The last made first, each then found at the end of the list.
  std::vector<HWND> Children = R->Children;
  for (auto Child = Children.rbegin(); Child != Children.rend(); ++Child)
    DestroyWindow(*Child);
  SendMessage(Wnd, WM_DESTROY, 0, 0);

  R = FindWindowRecord(Wnd);
  KillWindowTimers(Wnd);
  DropWindowMessages(Wnd);
  DropPaintNeed(*R);
  if (R->IsChild()) {
    RestartPaintScan(*R);
    if (TWindowRecord* Parent = FindWindowRecord(R->Parent)) RemoveChild(*Parent, *R);
  } else {
    DetachTopLevel(*R);
  }
  ForgetWindow(Wnd);
  ++WM().SurfaceChanges;
  WM().Windows.Remove(Wnd);
  return true;
}

bool IsWindow(HWND Wnd) {
  return FindWindowRecord(Wnd) != nullptr;
}

HWND GetParent(HWND Wnd) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  return R ? R->Parent : 0;
}

HWND SetParent(HWND Wnd, HWND NewParent) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return 0;
  if (NewParent && (!IsWindow(NewParent) || IsWithin(NewParent, Wnd))) return 0;
  HWND Old = R->Parent;
  if (Old == NewParent) return Old;

  InvalidateUnder(*R);
  if (R->IsChild()) {
    CountPaintNeedInParents(*R, false);
    RestartPaintScan(*R);
    RemoveChild(*FindWindowRecord(Old), *R);
  } else {
    DetachTopLevel(*R);
    if (WM().Active == Wnd) WindowHidden(Wnd);
  }
  R->Parent = NewParent;
  if (NewParent) {
    R->Style |= WS_CHILD;
    AddChild(*FindWindowRecord(NewParent), *R);
    CountPaintNeedInParents(*R, true);
  } else {
    R->Style &= ~std::uint32_t(WS_CHILD);
    AttachTopLevel(*R);
  }
  InvalidateWindow(Wnd);
  return Old;
}

HWND GetTopLevel(HWND Wnd) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  while (R && R->IsChild())
    R = FindWindowRecord(R->Parent);
  return R ? R->Handle : 0;
}

bool SetWindowBorder(HWND Wnd, int Border) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R || !R->IsChild()) return false;
  Border = std::max(0, Border);
  if (R->Border == Border) return true;
  R->Border = Border;
  InvalidateWindow(Wnd);
  return true;
}

void* GetWindowUserData(HWND Wnd) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  return R ? R->UserData : nullptr;
}

bool MoveWindow(HWND Wnd, int X, int Y, int Width, int Height, bool Repaint) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return false;
  TRect New = SaneBounds(X, Y, Width, Height);
  TRect Old = R->Bounds;
  if (New == Old) return true;
  ++WM().Changes; // even unpainted, a move changes what lies over what
  bool Moved = New.Left != Old.Left || New.Top != Old.Top;
  bool Sized = New.Width() != Old.Width() || New.Height() != Old.Height();

  if (Repaint) InvalidateUnder(*R);
  R->Bounds = New;
  if (R->IsChild()) {
    TWindowRecord& Parent = *FindWindowRecord(R->Parent);
    ++Parent.ChildLayout;
    if (Parent.Grid) {
      Parent.Grid->Remove(Wnd, Old);
      Parent.Grid->Add(Wnd, New);
    }
  }
  if (!R->IsChild()) {
    Backend().MoveSurface(Wnd, New);
    if (Sized) {
      // A new surface has no pixels worth keeping.
      R->Surface->Resize(New.Width(), New.Height());
      R->Dirty.Clear();
      InvalidateRect(Wnd, nullptr, true);
    }
  } else if (Repaint) {
    InvalidateWindow(Wnd);
  }
  if (Moved) SendMessage(Wnd, WM_MOVE, 0, MakeLParam(X, Y));
  if (Sized) SendMessage(Wnd, WM_SIZE, 0, MakeLParam(New.Width(), New.Height()));
  return true;
}

// Returns whether the window was visible before.
bool ShowWindow(HWND Wnd, bool Show) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return false;
  bool Was = R->IsVisible();
  if (Was == Show) return Was;
  SendMessage(Wnd, WM_SHOWWINDOW, Show, 0);
  R = FindWindowRecord(Wnd);
  if (!R || R->IsVisible() == Show) return Was;

  ++WM().Changes;
  if (!Show) InvalidateUnder(*R);
  if (Show)
    R->Style |= WS_VISIBLE;
  else
    R->Style &= ~std::uint32_t(WS_VISIBLE);
  if (!R->IsChild()) {
    if (Show) Raise(Wnd);
    Backend().ShowSurface(Wnd, Show);
  }
  if (Show) {
    RestartPaintScan(*R); // it may hold windows that needed paint while it was hidden
    InvalidateWindow(Wnd);
    ShownTopLevel(Wnd);
  } else {
    WindowHidden(Wnd);
  }
  return Was;
}

bool IsWindowVisible(HWND Wnd) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return false;
  for (; R; R = FindWindowRecord(R->Parent))
    if (!R->IsVisible()) return false;
  return true;
}

// Returns whether the window was disabled before, so that a caller can put
// the state back as it found it.
bool EnableWindow(HWND Wnd, bool Enable) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return false;
  bool WasDisabled = !R->IsEnabled();
  if (WasDisabled != Enable) return WasDisabled;
  if (Enable)
    R->Style &= ~std::uint32_t(WS_DISABLED);
  else
    R->Style |= WS_DISABLED;
  if (!Enable && WM().Capture && IsWithin(WM().Capture, Wnd)) ReleaseCapture();
  if (!R->IsChild()) Backend().EnableSurface(Wnd, Enable);
  SendMessage(Wnd, WM_ENABLE, Enable, 0);
  InvalidateRect(Wnd, nullptr, true);
  return WasDisabled;
}

bool IsWindowEnabled(HWND Wnd) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  return R && R->IsEnabled();
}

// No WM_SETTEXT: the component layer keeps its own text and calls this to
// show it, so a message here would come back to it.
bool SetWindowText(HWND Wnd, const std::string& Text) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return false;
  R->Caption = Text;
  if (!R->IsChild()) Backend().SetSurfaceTitle(Wnd, Text);
  return true;
}

bool SetWindowIcon(HWND Wnd, const TSurface& Icon) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R || R->IsChild()) return false;
  Backend().SetSurfaceIcon(Wnd, Icon);
  return true;
}

bool SetWindowOwner(HWND Wnd, HWND Owner) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  TWindowRecord* O = Owner ? FindWindowRecord(Owner) : nullptr;
  if (!R || R->IsChild() || (Owner && (!O || O->IsChild() || Owner == Wnd))) return false;
  Backend().SetSurfaceOwner(Wnd, Owner);
  return true;
}

std::string GetWindowText(HWND Wnd) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  return R ? R->Caption : std::string();
}

bool GetClientRect(HWND Wnd, TRect& Rc) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return false;
  Rc = Rect(0, 0, R->ClientWidth(), R->ClientHeight());
  return true;
}

bool GetWindowRect(HWND Wnd, TRect& Rc) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return false;
  TPoint P{-R->Border, -R->Border};
  ClientToScreen(Wnd, P);
  Rc = Bounds(P.X, P.Y, R->Bounds.Width(), R->Bounds.Height());
  return true;
}

bool ClientToScreen(HWND Wnd, TPoint& P) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return false;
  for (; R; R = FindWindowRecord(R->Parent)) {
    P.X += R->Bounds.Left + R->Border;
    P.Y += R->Bounds.Top + R->Border;
  }
  return true;
}

bool ScreenToClient(HWND Wnd, TPoint& P) {
  TPoint Origin{0, 0};
  if (!ClientToScreen(Wnd, Origin)) return false;
  P.X -= Origin.X;
  P.Y -= Origin.Y;
  return true;
}

HWND ChildWindowFromPoint(HWND Parent, TPoint ClientPoint) {
  TWindowRecord* R = FindWindowRecord(Parent);
  if (!R) return 0;
  for (;;) {
    TWindowRecord* Hit = nullptr;
    for (auto It = R->Children.rbegin(); It != R->Children.rend() && !Hit; ++It) {
      TWindowRecord* C = FindWindowRecord(*It);
      if (C->IsVisible() && PtInRect(C->Bounds, ClientPoint)) Hit = C;
    }
    if (!Hit) return R->Handle;
    ClientPoint.X -= Hit->Bounds.Left + Hit->Border;
    ClientPoint.Y -= Hit->Bounds.Top + Hit->Border;
    R = Hit;
  }
}

HWND WindowFromPoint(TPoint ScreenPoint) {
  const auto& Z = WM().ZOrder;
  for (auto It = Z.rbegin(); It != Z.rend(); ++It) {
    TWindowRecord* R = FindWindowRecord(*It);
    if (R->IsVisible() && PtInRect(R->Bounds, ScreenPoint))
      return ChildWindowFromPoint(
          R->Handle, Point(ScreenPoint.X - R->Bounds.Left, ScreenPoint.Y - R->Bounds.Top));
  }
  return 0;
}

int GetChildCount(HWND Wnd) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  return R ? int(R->Children.size()) : 0;
}

HWND GetChild(HWND Wnd, int Index) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R || Index < 0 || Index >= int(R->Children.size())) return 0;
  return R->Children[std::size_t(Index)];
}

bool BringWindowToTop(HWND Wnd) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return false;
  if (R->IsChild()) {
    TWindowRecord& Parent = *FindWindowRecord(R->Parent);
    RestartPaintScan(*R);
    RemoveChild(Parent, *R);
    AddChild(Parent, *R);
    InvalidateWindow(Wnd);
    return true;
  }
  Raise(Wnd);
  if (R->IsVisible()) {
    Backend().ShowSurface(Wnd, true); // showing a shown surface puts it on top
    ShownTopLevel(Wnd);
  }
  return true;
}

bool GetPaintTarget(HWND Wnd, TPaintTarget& Target, bool Frame) {
  const TSurfacePlace P = PlaceOnSurface(Wnd, Frame);
  if (!P.Top) return false;
  Target.Surface = P.Top->Surface.get();
  Target.TopLevel = P.Top->Handle;
  Target.Origin = P.Origin;
  Target.Clip = P.Clip;
  if (Frame) {
    const int B = FindWindowRecord(Wnd)->Border;
    Target.Origin = Point(Target.Origin.X - B, Target.Origin.Y - B);
  }
  return true;
}

int GetTopLevelCount() {
  return int(WM().TopLevels.size());
}

HWND GetTopLevelWindow(int Index) {
  const auto& T = WM().TopLevels;
  return Index >= 0 && Index < int(T.size()) ? T[std::size_t(Index)] : 0;
}

const TSurface* GetWindowSurface(HWND TopLevel) {
  TWindowRecord* R = FindWindowRecord(TopLevel);
  return R ? R->Surface.get() : nullptr;
}

void ResetWindowing() {
  for (HWND Top : WM().TopLevels)
    Backend().DestroySurface(Top);
  const std::uint64_t surfaceChanges = WM().SurfaceChanges;
  WM() = TWindowManager{};
  WM().SurfaceChanges = surfaceChanges + 1;
}
