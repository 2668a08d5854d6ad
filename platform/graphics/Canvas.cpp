// Canvas.cpp - TCanvas.
#include "Canvas.h"

#include "Graphic.h"
#include "SysUtils.h"

#include <vector>

// Draws on a device context with a font, a pen and a brush that are put into it only when a call
// needs them. Each method names its needs to RequiredState, which has CreateHandle supply a
// missing context and then sets up the tools whose flags are absent from FState; a method that
// draws ends with Changed. Changing a tool merely clears its flags. SetHandle gives a context its
// own objects back before leaving it. After GetHandle has handed the context out, the pen position
// is read from the context instead of from FPenPos.
const TClassInfo& TCanvas::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TCanvas>("TCanvas").Build();
  return Info;
}

TCanvas::TCanvas() {
  // Without these three hooks the flags in FState would stay set after a change, and drawing would
  // go on with the old tool.
  FFont.SetOnChange(TNotifyEvent(this, &TCanvas::FontChanged));
  FBrush.SetOnChange(TNotifyEvent(this, &TCanvas::BrushChanged));
  FPen.SetOnChange(TNotifyEvent(this, &TCanvas::PenChanged));
}

TCanvas::~TCanvas() {
  // Done while the tools still exist, so the context is not left with their handles. The context
  // itself is not deleted here: a descendant that makes one deletes it, as the bitmap's canvas
  // does.
  SetHandle(0);
}

// Whoever takes the handle may move the pen, set colours or restore a saved
// state: the canvas asks the context again afterwards.
HDC TCanvas::GetHandle() {
  RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid, csBrushSelected});
  // Must come before FHandleGivenOut is set, since PlacePen does nothing from then on.
  PlacePen();
  FHandleGivenOut = true;
  ForgetContextState();
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  if (FHandle == Value) return;
  if (FHandle) {
    // Needs the old FHandle to select into, so it comes before the handle is cleared.
    DeselectHandles();
    // The context is left with its pen where the canvas's is.
    if (FHandleGivenOut)
      GetPenPos();
    else
      PlacePen();
    FHandle = 0;
    FState.Exclude(csHandleValid);
  }
  FHandleGivenOut = false;
  // FPenPos outlives the context: the first line on the next one starts where the pen was left on
  // this one.
  FPenPlaced = false;
  ForgetContextState();
  if (Value) {
    FHandle = Value;
    FState.Include(csHandleValid);
  }
}

void TCanvas::ForgetContextState() {
  FTextColor = FBkColor = NoColor;
  // 0 is neither TRANSPARENT (1) nor OPAQUE (2), so the next CreateBrush sets the mode whatever it
  // is.
  FBkMode = 0;
}

void TCanvas::RequiredState(TCanvasState Required) {
  // What is asked for less what is already valid. If TextOut follows a change of font, only
  // csFontValid is left and only CreateFont runs.
  const TCanvasState needed = Required - FState;
  if (needed.Empty()) return;
  // The context comes first because the tools are selected into it. Their flags are already clear
  // at this point: DeselectHandles drops them along with the old context.
  if (needed.Contains(csHandleValid)) {
    CreateHandle();
    if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
  }
  if (needed.Contains(csFontValid)) CreateFont();
  if (needed.Contains(csPenValid)) CreatePen();
  if (needed.Contains(csBrushValid)) CreateBrush();
  if (needed.Contains(csBrushSelected)) SelectBrush();
}

// The context's own object is kept from the first selection only: later ones
// give back the canvas's own. Once the handle was given out, the context may
// hold anything: every tool goes in again.
void TCanvas::Select(TSelection& Selection, HGDIOBJ Handle) {
  if (!Handle || (Handle == Selection.Ours && !FHandleGivenOut)) return;
  const HGDIOBJ old = SelectObject(FHandle, Handle);
  // With pen A selected over the context's own S, Old is S. Selecting B next returns A, which is
  // not kept, so Deselect still gives back S.
  if (!Selection.Ours) Selection.Old = old;
  Selection.Ours = Handle;
}

// A context that held nothing of its own gets the stock object back.
void TCanvas::Deselect(TSelection& Selection, int Stock) {
  if (Selection.Ours) SelectObject(FHandle, Selection.Old ? Selection.Old : GetStockObject(Stock));
  // Emptied so that the next context has its own object recorded afresh.
  Selection = TSelection{};
}

void TCanvas::CreateFont() {
  Select(FFontSelection, FFont.GetHandle());
  // The text colour belongs to the font, so csFontValid covers both the handle and the colour.
  const COLORREF text = ColorToRGB(FFont.GetColor());
  if (text != FTextColor) SetTextColor(FHandle, FTextColor = text);
  FState.Include(csFontValid);
}

void TCanvas::CreatePen() {
  Select(FPenSelection, FPen.GetHandle());
  FState.Include(csPenValid);
}

// Sets only the background colour and mode, which is all that text needs of the brush. Shapes that
// are filled with the selected brush ask for csBrushSelected as well, which SelectBrush serves.
void TCanvas::CreateBrush() {
  const COLORREF back = ColorToRGB(FBrush.GetColor());
  if (back != FBkColor) SetBkColor(FHandle, FBkColor = back);
  const int mode = FBrush.GetStyle() == bsClear ? TRANSPARENT : OPAQUE;
  if (mode != FBkMode) SetBkMode(FHandle, FBkMode = mode);
  FState.Include(csBrushValid);
}

void TCanvas::SelectBrush() {
  Select(FBrushSelection, FBrush.GetHandle());
  FState.Include(csBrushSelected);
}

// A context that has the brush selected gets a new handle of it at once, so
// that it never holds one that the brush let go of.
HBRUSH TCanvas::BrushHandle() {
  if (FBrushSelection.Ours) RequiredState({csBrushSelected});
  return FBrush.GetHandle();
}

void TCanvas::DeselectHandles() {
  Deselect(FFontSelection, SYSTEM_FONT);
  Deselect(FBrushSelection, WHITE_BRUSH);
  Deselect(FPenSelection, BLACK_PEN);
  // The intersection keeps csHandleValid if it was set and drops every tool flag, so each tool is
  // selected again before its next use.
  FState = FState * TCanvasState{csHandleValid};
}

// A changed tool still has its old handle selected, which it holds until the
// next drawing call asks for the new one.
void TCanvas::FontChanged(TObject*) {
  FState.Exclude(csFontValid);
}

void TCanvas::BrushChanged(TObject*) {
  FState = FState - TCanvasState{csBrushValid, csBrushSelected};
}

void TCanvas::PenChanged(TObject*) {
  FState.Exclude(csPenValid);
}

void TCanvas::Changed() {
  FOnChange(this);
}

TPoint TCanvas::GetPenPos() {
  if (FHandle && FHandleGivenOut) {
    // MoveToEx reports the old position only while moving, so the pen goes to 0,0 to learn it and
    // is then put back.
    MoveToEx(FHandle, 0, 0, &FPenPos);
    MoveToEx(FHandle, FPenPos.X, FPenPos.Y, nullptr);
  }
  return FPenPos;
}

void TCanvas::MoveTo(int X, int Y) {
  RequiredState({csHandleValid});
  MovePen(Point(X, Y));
}

// Normally the move is just noted and left to PlacePen, so several moves before a line cost one
// MoveToEx. A context given out is moved at once, because GetPenPos reads the position from there.
void TCanvas::MovePen(TPoint To) {
  FPenPos = To;
  if (FHandleGivenOut)
    MoveToEx(FHandle, To.X, To.Y, nullptr);
  else
    FPenPlaced = false;
}

void TCanvas::PlacePen() {
  if (FPenPlaced || FHandleGivenOut) return;
  MoveToEx(FHandle, FPenPos.X, FPenPos.Y, nullptr);
  FPenPlaced = true;
}

void TCanvas::LineTo(int X, int Y) {
  RequiredState({csHandleValid, csPenValid});
  PlacePen();
  ::LineTo(FHandle, X, Y);
  // The context's pen has ended at the same point, so FPenPlaced stays true and a connected line
  // needs no move.
  FPenPos = Point(X, Y);
  Changed();
}

void TCanvas::FillRect(const TRect& R) {
  // The brush is passed by handle, so neither pen nor brush has to be selected.
  RequiredState({csHandleValid});
  ::FillRect(FHandle, R, BrushHandle());
  Changed();
}

void TCanvas::FrameRect(const TRect& R) {
  RequiredState({csHandleValid});
  ::FrameRect(FHandle, R, BrushHandle());
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  RequiredState({csHandleValid, csPenValid, csBrushValid, csBrushSelected});
  ::Rectangle(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  RequiredState({csHandleValid, csPenValid, csBrushValid, csBrushSelected});
  ::Ellipse(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Polygon(std::span<const TPoint> Points) {
  RequiredState({csHandleValid, csPenValid, csBrushValid, csBrushSelected});
  ::Polygon(FHandle, Points.data(), int(Points.size()));
  Changed();
}

void TCanvas::Polyline(std::span<const TPoint> Points) {
  // No brush is asked for, as nothing is filled. The pen position is neither used nor changed.
  RequiredState({csHandleValid, csPenValid});
  ::Polyline(FHandle, Points.data(), int(Points.size()));
  Changed();
}

void TCanvas::DrawBevel(const TRect& R, TColor TopLeft, TColor BottomRight) {
  RequiredState({csHandleValid});
  ::DrawBevel(FHandle, R, ColorToRGB(TopLeft), ColorToRGB(BottomRight));
  Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  TSize size;
  ::TextOut(FHandle, X, Y, Text, size);
  // The pen ends at the right edge of the text: 45 pixels of text written at X = 10 leave it at
  // 55, with Y unchanged.
  MovePen(Point(X + size.cx, Y));
  Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text) {
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  UINT options = ETO_CLIPPED;
  // With a clear brush what lies behind the text stays; otherwise all of R is filled with the
  // background colour. The pen does not move.
  if (FBrush.GetStyle() != bsClear) options |= ETO_OPAQUE;
  ExtTextOut(FHandle, X, Y, options, &R, Text);
  Changed();
}

TSize TCanvas::TextExtent(const std::string& Text) {
  // Measuring needs a context and the font, but draws nothing, so Changed is not called and a
  // bitmap keeps its file bytes.
  RequiredState({csHandleValid, csFontValid});
  TSize size;
  GetTextExtentPoint(FHandle, Text, size);
  return size;
}

TEXTMETRIC TCanvas::TextMetrics() {
  RequiredState({csHandleValid, csFontValid});
  TEXTMETRIC metrics;
  GetTextMetrics(FHandle, metrics);
  return metrics;
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  RequiredState({csHandleValid});
  // The rectangle has the graphic's own size, so it is drawn unscaled; StretchDraw hands over the
  // caller's rectangle instead.
  Graphic->Draw(this, Bounds(X, Y, Graphic->GetWidth(), Graphic->GetHeight()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  RequiredState({csHandleValid});
  Graphic->Draw(this, Rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  // BitBlt copies pixel for pixel and cannot scale, so both rectangles must have the same size.
  if (Dest.Width() != Source.Width() || Dest.Height() != Source.Height())
    throw EInvalidOperation("Cannot copy rectangles of different sizes");
  RequiredState({csHandleValid});
  BitBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas->GetHandle(),
         Source.Left, Source.Top, SRCCOPY);
  Changed();
}

TColor TCanvas::GetPixel(int X, int Y) {
  RequiredState({csHandleValid});
  const COLORREF c = ::GetPixel(FHandle, X, Y);
  // 0xFFFFFFFF is what the call returns for a point outside the clipping region; it becomes
  // clNone.
  return c == 0xFFFFFFFF ? clNone : TColor(c);
}

void TCanvas::SetPixel(int X, int Y, TColor Value) {
  RequiredState({csHandleValid});
  ::SetPixel(FHandle, X, Y, ColorToRGB(Value));
  Changed();
}

TRect TCanvas::GetClipRect() {
  RequiredState({csHandleValid});
  TRect r;
  GetClipBox(FHandle, r);
  return r;
}
