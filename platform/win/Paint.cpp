// Paint.cpp - invalidation, WM_PAINT, device contexts for windows, and
// presenting changed surfaces.
//
// Windows are drawn in tree order (a parent, then its children in z-order),
// each over what came before, with no clipping of siblings. So an invalid
// area of a window also invalidates that area in every visible window drawn
// after it, and WM_PAINT goes to the first invalid window in that order. A
// window with WS_CLIPCHILDREN leaves its shown children out of its own
// painting: they are invalid wherever it is, and paint those parts themselves.
// A window with a frame (a border outside its client area) gets WM_NCPAINT
// first when the frame is invalid, then WM_PAINT for its client area.
#include "WindowManager.h"

#include <algorithm>
#include <cassert>

namespace {

// A visitor of drawn windows: bool Visit(TWindowRecord&, const TRect& Clip,
// const TRect& WindowClip, TPoint Origin), Clip being the visible client area
// on the surface and WindowClip the same with the frame.
//
// R and its children in drawing order, R's client origin on the surface being
// Origin; the children's origins follow from it, so no window's parents are
// walked again. With Within, a window drawn wholly outside it is passed over
// with its children, which are drawn inside it.
template <class TVisit>
bool ForEachDrawnFrom(TWindowRecord& R, const TRect& ParentClip, TPoint Origin, const TVisit& Visit,
                      const TRect* Within = nullptr);

// R's children from its From-th on, each with its own, R's client area on
// the surface being Clip at Origin. With Within, those whose rectangles meet
// it, found among the few that lie there when R has many.
template <class TVisit>
bool ForEachChildDrawn(TWindowRecord& R, std::size_t From, const TRect& Clip, TPoint Origin,
                       const TVisit& Visit, const TRect* Within) {
  const auto Walk = [&](TWindowRecord& C) {
    return ForEachDrawnFrom(
        C, Clip, {Origin.X + C.Bounds.Left + C.Border, Origin.Y + C.Bounds.Top + C.Border}, Visit,
        Within);
  };
  if (From >= R.Children.size()) return true;
  TRect Area;
  if (Within) {
    if (!IntersectRect(Area, *Within, Clip)) return true;
    OffsetRect(Area, -Origin.X, -Origin.Y);
    if (std::vector<TWindowRecord*> Met; ChildrenMeeting(R, From, Area, Met)) {
      for (TWindowRecord* C : Met)
        if (!Walk(*C)) return false;
      return true;
    }
  }
  for (std::size_t I = From; I < R.Children.size(); ++I) {
    TWindowRecord& C = *FindWindowRecord(R.Children[I]);
    // The test that Walk makes first, without the call: most miss.
    if (Within && !(C.Bounds.Left < Area.Right && Area.Left < C.Bounds.Right &&
                    C.Bounds.Top < Area.Bottom && Area.Top < C.Bounds.Bottom))
      continue;
    if (!Walk(C)) return false;
  }
  return true;
}

template <class TVisit>
bool ForEachDrawnFrom(TWindowRecord& R, const TRect& ParentClip, TPoint Origin, const TVisit& Visit,
                      const TRect* Within) {
  if (!R.IsVisible()) return true;
  TRect WindowClip, Clip;
  if (!IntersectRect(
          WindowClip, ParentClip,
          Bounds(Origin.X - R.Border, Origin.Y - R.Border, R.Bounds.Width(), R.Bounds.Height())))
    WindowClip = TRect{};
  if (Within && !IntersectRect(Clip, WindowClip, *Within)) return true;
  if (!IntersectRect(Clip, WindowClip,
                     Bounds(Origin.X, Origin.Y, R.ClientWidth(), R.ClientHeight())))
    Clip = TRect{};
  if (!Visit(R, Clip, WindowClip, Origin)) return false;
  return ForEachChildDrawn(R, 0, Clip, Origin, Visit, Within);
}

// Visits the visible windows from Wnd on in drawing order with their clipped
// surface rectangles and origins; stops when Visit returns false.
template <class TVisit> bool ForEachDrawn(HWND Wnd, const TRect& ParentClip, const TVisit& Visit) {
  return ForEachDrawnFrom(*FindWindowRecord(Wnd), ParentClip, SurfaceOrigin(Wnd), Visit);
}

TRect WholeSurface(HWND TopLevel) {
  const TSurface* S = FindWindowRecord(TopLevel)->Surface.get();
  return Rect(0, 0, S->Width, S->Height);
}

// Builds Parent.Overlaps for its children as they stand: a sweep of their
// rectangles in order of their left edges, each compared with those it meets
// across.
void BuildOverlaps(TWindowRecord& Parent) {
  TSiblingOverlaps& O = *Parent.Overlaps;
  const auto& Children = Parent.Children;
  std::vector<std::size_t> ByLeft;
  for (std::size_t I = 0; I < Children.size(); ++I)
    if (!FindWindowRecord(Children[I])->Bounds.IsEmpty()) ByLeft.push_back(I);
  auto BoundsOf = [&](std::size_t I) -> const TRect& {
    return FindWindowRecord(Children[I])->Bounds;
  };
  std::sort(ByLeft.begin(), ByLeft.end(),
            [&](std::size_t A, std::size_t B) { return BoundsOf(A).Left < BoundsOf(B).Left; });
  O.Later.assign(Children.size(), false);
  O.Cost = ByLeft.size();
  std::vector<std::size_t> Across; // those whose right edge lies beyond the left edge swept to
  for (std::size_t I : ByLeft) {
    const TRect& B = BoundsOf(I);
    std::erase_if(Across, [&](std::size_t J) { return BoundsOf(J).Right <= B.Left; });
    for (std::size_t J : Across) {
      const TRect& C = BoundsOf(J);
      if (C.Top < B.Bottom && B.Top < C.Bottom) O.Later[std::min(I, J)] = true;
    }
    O.Cost += Across.size();
    Across.push_back(I);
  }
  O.Layout = Parent.ChildLayout;
}

// Whether a sibling drawn after Parent's child at Index may meet an area
// inside that child.
bool LaterSiblingsMeet(TWindowRecord& Parent, std::size_t Index) {
  const std::size_t Later = Parent.Children.size() - Index - 1;
  if (Later == 0) return false;
  if (!Parent.Overlaps) Parent.Overlaps = std::make_unique<TSiblingOverlaps>();
  TSiblingOverlaps& O = *Parent.Overlaps;
  if (O.Layout != Parent.ChildLayout) {
    if (O.Seen != Parent.ChildLayout) {
      O.Seen = Parent.ChildLayout;
      O.Walked = 0;
    }
    O.Walked += Later;
    if (O.Walked < std::max(O.Cost, Parent.Children.size())) return true;
    BuildOverlaps(Parent);
  }
  return O.Later[Index];
}

// Visits Wnd (of a visible top-level window) and every window drawn after it
// that meets Area (surface coordinates, inside Wnd's place on the surface):
// its children, then the later siblings of Wnd and of each of its parents
// with theirs. The windows drawn before it are not walked, so that a window
// made or changed after many others costs nothing for those; nor are those
// that Area misses, so that a change to one control costs little for the many
// beside it. Area lies inside every parent's clip, so it stands for them; the
// parents' origins follow from Wnd's (Origin), so none is walked up again.
template <class TVisit>
void ForEachDrawnAfter(TWindowRecord& Wnd, TPoint Origin, const TRect& Area, const TVisit& Visit) {
  if (!ForEachDrawnFrom(Wnd, Area, Origin, Visit, &Area)) return;
  for (TWindowRecord* R = &Wnd; R->IsChild();) {
    Origin = Point(Origin.X - R->Bounds.Left - R->Border, Origin.Y - R->Bounds.Top - R->Border);
    TWindowRecord& Parent = *FindWindowRecord(R->Parent);
    const std::size_t After = R->Index + 1;
    R = &Parent;
    if (!LaterSiblingsMeet(Parent, After - 1)) continue;
    if (!ForEachChildDrawn(Parent, After, Area, Origin, Visit, &Area)) return;
  }
}

bool NeedsPaint(const TWindowRecord& R) {
  return R.Invalid || R.FrameInvalid;
}

TWindowRecord* ParentRecord(const TWindowRecord& R) {
  return R.IsChild() ? FindWindowRecord(R.Parent) : nullptr;
}

// Delta windows needing paint more (or fewer) in the subtrees of R and its
// ancestors. One that comes to need paint may lie among the children that
// the search for the next window to paint passed over.
void CountPaintNeedFrom(TWindowRecord* R, std::ptrdiff_t Delta,
                        const TWindowRecord* Child = nullptr) {
  for (; R; Child = R, R = ParentRecord(*R)) {
    assert(Delta >= 0 || R->NeedPaintBelow >= std::size_t(-Delta));
    R->NeedPaintBelow += std::size_t(Delta);
    // The scan passes over the children before the one that now holds a
    // window needing paint, no further.
    if (Delta > 0 && Child) R->PaintScanFrom = std::min(R->PaintScanFrom, Child->Index);
  }
}

// Called before R's need of paint changes to Needs.
void PaintNeedChanges(TWindowRecord& R, bool Needs) {
  if (NeedsPaint(R) == Needs) return;
  assert(Needs || WM().InvalidCount > 0);
  WM().InvalidCount += Needs ? 1 : std::size_t(-1);
  CountPaintNeedFrom(&R, Needs ? 1 : -1);
}

void AddUpdate(TWindowRecord& R, const TRect& ClientRect, bool Erase) {
  if (ClientRect.IsEmpty()) return;
  if (R.Invalid) {
    UnionRect(R.Update, R.Update, ClientRect);
  } else {
    PaintNeedChanges(R, true);
    R.Update = ClientRect;
  }
  R.Invalid = true;
  R.Erase = R.Erase || Erase;
}

void InvalidateFrame(TWindowRecord& R) {
  if (R.Border == 0 || R.FrameInvalid) return;
  PaintNeedChanges(R, true);
  R.FrameInvalid = true;
}

// Counted from scratch, to check the count that is kept.
[[maybe_unused]] std::size_t CountInvalid() {
  std::size_t N = 0;
  WM().Windows.ForEach([&](const TWindowRecord& R) { N += NeedsPaint(R); });
  return N;
}

void Validate(TWindowRecord& R) {
  ++WM().Changes;
  if (!R.FrameInvalid) PaintNeedChanges(R, false);
  R.Invalid = false;
  R.Erase = false;
  R.Update = TRect{};
}

void ValidateFrame(TWindowRecord& R) {
  ++WM().Changes;
  if (!R.Invalid) PaintNeedChanges(R, false);
  R.FrameInvalid = false;
}

// The first window of R's subtree in drawing order that needs paint, R being
// visible. Subtrees that need none are passed over, and so are the first
// children for as long as they hold no visible window needing paint, for
// good: painting many windows one after another searches the tree once.
TWindowRecord* NextToPaint(TWindowRecord& R) {
  if (NeedsPaint(R)) return &R;
  for (std::size_t I = R.PaintScanFrom; I < R.Children.size(); ++I) {
    TWindowRecord& C = *FindWindowRecord(R.Children[I]);
    if (C.NeedPaintBelow > 0 && C.IsVisible())
      if (TWindowRecord* Found = NextToPaint(C)) return Found;
    if (I == R.PaintScanFrom) ++R.PaintScanFrom;
  }
  return nullptr;
}

// The same found by walking every visible window, to check the search.
[[maybe_unused]] HWND NextToPaintByWalk() {
  for (HWND Top : WM().TopLevels) {
    HWND Found = 0;
    ForEachDrawn(Top, WholeSurface(Top), [&](TWindowRecord& R, const TRect&, const TRect&, TPoint) {
      if (NeedsPaint(R)) Found = R.Handle;
      return Found == 0;
    });
    if (Found) return Found;
  }
  return 0;
}

bool Contains(const TRect& Outer, const TRect& Inner) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
         Inner.Bottom <= Outer.Bottom;
}

} // namespace

// A window whose whole client area is invalid, with nothing validated or moved
// since, needs nothing more for its client area: the windows drawn after it
// still hold that area too. So a control changed many times between two
// paints walks the windows once.
void InvalidateArea(HWND Wnd, const TRect& ClientRect, bool Erase, bool Frame) {
  TWindowRecord* Self = FindWindowRecord(Wnd);
  if (!Self || (!Frame && Self->WholeInvalidAt == WM().Changes)) return;
  const TSurfacePlace Place = PlaceOnSurface(Wnd, Frame);
  TRect Area = ClientRect;
  OffsetRect(Area, Place.Origin.X, Place.Origin.Y);
  // Empty also when the window or a parent is hidden.
  if (!IntersectRect(Area, Area, Place.Clip)) return;
  if (Erase && Contains(ClientRect, Rect(0, 0, Self->ClientWidth(), Self->ClientHeight())))
    Self->WholeInvalidAt = WM().Changes;
  ForEachDrawnAfter(*Self, Place.Origin, Area,
                    [&](TWindowRecord& R, const TRect& Clip, const TRect& WindowClip, TPoint P) {
                      TRect Part;
                      if (IntersectRect(Part, Area, Clip)) {
                        OffsetRect(Part, -P.X, -P.Y);
                        AddUpdate(R, Part, Erase);
                      }
                      // The area reaches into the frame: it is drawn again as well.
                      if ((R.Handle != Wnd || Frame) && IntersectRect(Part, Area, WindowClip) &&
                          !Contains(Clip, Part))
                        InvalidateFrame(R);
                      return true;
                    });
}

// Windows are invalidated whole when they are made, shown, moved, sized or
// raised: the drawing order or the geometry changed.
void InvalidateWindow(HWND Wnd) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return;
  ++WM().Changes;
  InvalidateArea(Wnd, Bounds(-R->Border, -R->Border, R->Bounds.Width(), R->Bounds.Height()), true,
                 true);
}

bool InvalidateRect(HWND Wnd, const TRect* R, bool Erase) {
  TWindowRecord* Self = FindWindowRecord(Wnd);
  if (!Self) return false;
  if (Self->WholeInvalidAt == WM().Changes) return true; // see InvalidateArea
  InvalidateArea(Wnd, R ? *R : Rect(0, 0, Self->ClientWidth(), Self->ClientHeight()), Erase);
  return true;
}

// The update region is one rectangle, so only a part that leaves a rectangle
// behind (a band across one side) is taken off; other parts stay invalid.
bool ValidateRect(HWND Wnd, const TRect* Rc) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return false;
  ++WM().Changes;
  if (!R->Invalid) return true;
  if (!Rc) {
    Validate(*R);
    return true;
  }
  TRect& U = R->Update;
  const TRect& V = *Rc;
  bool SpansX = V.Left <= U.Left && V.Right >= U.Right;
  bool SpansY = V.Top <= U.Top && V.Bottom >= U.Bottom;
  if (SpansX && SpansY) {
    Validate(*R);
  } else if (SpansX && V.Top <= U.Top && V.Bottom > U.Top) {
    U.Top = V.Bottom;
  } else if (SpansX && V.Bottom >= U.Bottom && V.Top < U.Bottom) {
    U.Bottom = V.Top;
  } else if (SpansY && V.Left <= U.Left && V.Right > U.Left) {
    U.Left = V.Right;
  } else if (SpansY && V.Right >= U.Right && V.Left < U.Right) {
    U.Right = V.Left;
  }
  return true;
}

bool GetUpdateRect(HWND Wnd, TRect& Rc) {
  TWindowRecord* R = FindWindowRecord(Wnd);
  Rc = R && R->Invalid ? R->Update : TRect{};
  return R && R->Invalid;
}

void CountPaintNeedInParents(TWindowRecord& R, bool Joins) {
  const auto N = std::ptrdiff_t(R.NeedPaintBelow);
  CountPaintNeedFrom(ParentRecord(R), Joins ? N : -N, &R);
}

void RestartPaintScan(const TWindowRecord& R) {
  for (TWindowRecord* A = ParentRecord(R); A; A = ParentRecord(*A))
    A->PaintScanFrom = 0;
}

void DropPaintNeed(TWindowRecord& R) {
  PaintNeedChanges(R, false);
  R.Invalid = R.FrameInvalid = false;
}

bool FindPaintMessage(MSG& Msg) {
  // The counts decide which trees are searched at all: a window missed by
  // them would never be painted.
  assert(WM().InvalidCount == CountInvalid());
  if (WM().InvalidCount == 0) return false; // the usual case: no tree to search
  TWindowRecord* Found = nullptr;
  for (HWND Top : WM().TopLevels) {
    TWindowRecord& R = *FindWindowRecord(Top);
    if (R.NeedPaintBelow > 0 && R.IsVisible() && (Found = NextToPaint(R))) break;
  }
  assert((Found ? Found->Handle : 0) == NextToPaintByWalk());
  if (!Found) return false;
  Msg = MSG{Found->Handle, WM_PAINT, 0, 0, GetTickCount()};
  return true;
}

// A window procedure that ignores WM_PAINT would otherwise get it forever, so
// the default handling validates such a window.
LRESULT DispatchPaint(const MSG& Msg) {
  TWindowRecord* R = FindWindowRecord(Msg.hwnd);
  if (!R) return 0;
  if (R->FrameInvalid) {
    ValidateFrame(*R);
    SendMessage(Msg.hwnd, WM_NCPAINT, 0, 0);
    R = FindWindowRecord(Msg.hwnd);
    if (!R || !R->Invalid) return 0;
  }
  unsigned Before = R->PaintCount;
  LRESULT Result = SendMessage(Msg.hwnd, WM_PAINT, Msg.wParam, Msg.lParam);
  R = FindWindowRecord(Msg.hwnd);
  if (R && R->PaintCount == Before) Validate(*R);
  return Result;
}

bool UpdateWindow(HWND Wnd) {
  if (!IsWindow(Wnd)) return false;
  std::vector<HWND> Order;
  if (IsWindowVisible(Wnd))
    ForEachDrawn(Wnd, SurfaceWindowClip(Wnd),
                 [&](TWindowRecord& R, const TRect&, const TRect&, TPoint) {
                   Order.push_back(R.Handle);
                   return true;
                 });
  for (HWND W : Order) {
    TWindowRecord* R = FindWindowRecord(W);
    if (R && NeedsPaint(*R) && IsWindowVisible(W)) DispatchPaint(MSG{W, WM_PAINT, 0, 0, 0});
  }
  PresentChangedSurfaces();
  return true;
}

namespace {

// A window that clips its children leaves out their whole rectangles, frames
// included, where they meet its clip.
void ExcludeChildren(const TWindowRecord& R, TPaintTarget& Target) {
  if (!(R.Style & WS_CLIPCHILDREN)) return;
  Target.Excluded.reserve(R.Children.size());
  for (HWND Child : R.Children) {
    const TWindowRecord& C = *FindWindowRecord(Child);
    TRect Area = C.Bounds;
    OffsetRect(Area, Target.Origin.X, Target.Origin.Y);
    if (C.IsVisible() && IntersectRect(Area, Area, Target.Clip)) Target.Excluded.push_back(Area);
  }
}

} // namespace

HDC BeginPaint(HWND Wnd, PAINTSTRUCT& Paint) {
  Paint = PAINTSTRUCT{};
  TWindowRecord* R = FindWindowRecord(Wnd);
  TPaintTarget Target;
  if (!R || !GetPaintTarget(Wnd, Target)) return 0;
  bool Erase = R->Invalid && R->Erase;
  if (R->Invalid) Paint.rcPaint = R->Update;
  Validate(*R);
  ++R->PaintCount;

  TRect Update = Paint.rcPaint;
  OffsetRect(Update, Target.Origin.X, Target.Origin.Y);
  if (!IntersectRect(Target.Clip, Target.Clip, Update)) Target.Clip = TRect{};
  ExcludeChildren(*R, Target);
  Paint.hdc = GdiCreateDC(Wnd, Target);
  // The window erases its background on WM_ERASEBKGND; fErase tells it to
  // do so in WM_PAINT when it did not.
  if (Erase) Paint.fErase = SendMessage(Wnd, WM_ERASEBKGND, Paint.hdc, 0) == 0;
  return Paint.hdc;
}

bool EndPaint(HWND Wnd, const PAINTSTRUCT& Paint) {
  if (Paint.hdc) GdiDeleteDC(Paint.hdc);
  return true;
}

HDC GetDC(HWND Wnd) {
  TPaintTarget Target;
  if (Wnd && !GetPaintTarget(Wnd, Target)) return 0;
  if (Wnd) ExcludeChildren(*FindWindowRecord(Wnd), Target);
  return GdiCreateDC(Wnd, Target);
}

HDC GetWindowDC(HWND Wnd) {
  TPaintTarget Target;
  if (!Wnd || !GetPaintTarget(Wnd, Target, true)) return 0;
  return GdiCreateDC(Wnd, Target);
}

int ReleaseDC(HWND Wnd, HDC DC) {
  if (!DC) return 0;
  GdiDeleteDC(DC);
  return 1;
}

// Hidden surfaces keep their changes until they are shown. The loop calls
// this each time it finds nothing to do, so it looks at no surface when none
// changed since.
void PresentChangedSurfaces() {
  auto& M = WM();
  if (!M.SurfacesChanged) return;
  M.SurfacesChanged = false;
  for (HWND Top : M.TopLevels) {
    TWindowRecord* R = FindWindowRecord(Top);
    if (R->Dirty.IsEmpty()) continue;
    if (!R->IsVisible()) {
      M.SurfacesChanged = true;
      continue;
    }
    Backend().Present(Top, *R->Surface, R->Dirty.Parts());
    R->Dirty.Clear();
  }
}
