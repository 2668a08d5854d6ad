// Canvas.cpp - TCanvas.
#include "Canvas.h"

#include "Graphic.h"
#include "SysUtils.h"

#include <vector>

const TClassInfo& TCanvas::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TCanvas>("TCanvas").Build();
  return Info;
}

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FBrush(std::make_unique<TBrush>()),
      FPen(std::make_unique<TPen>()) {
  FFont->SetOnChange(TNotifyEvent(this, &TCanvas::FontChanged));
  FBrush->SetOnChange(TNotifyEvent(this, &TCanvas::BrushChanged));
  FPen->SetOnChange(TNotifyEvent(this, &TCanvas::PenChanged));
}

TCanvas::~TCanvas() {
  SetHandle(0);
}

HDC TCanvas::GetHandle() {
  RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  if (FHandle == Value) return;
  if (FHandle) {
    DeselectHandles();
    FPenPos = GetPenPos();
    FHandle = 0;
    FState.Exclude(csHandleValid);
  }
  if (Value) {
    FHandle = Value;
    FState.Include(csHandleValid);
    MoveToEx(FHandle, FPenPos.X, FPenPos.Y, nullptr);
  }
}

void TCanvas::RequiredState(TCanvasState Required) {
  const TCanvasState needed = Required - FState;
  if (needed.Empty()) return;
  if (needed.Contains(csHandleValid)) {
    CreateHandle();
    if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
  }
  if (needed.Contains(csFontValid)) CreateFont();
  if (needed.Contains(csPenValid)) CreatePen();
  if (needed.Contains(csBrushValid)) CreateBrush();
}

void TCanvas::CreateFont() {
  const HFONT old = SelectObject(FHandle, FFont->GetHandle());
  if (!FOldFont) FOldFont = old;
  SetTextColor(FHandle, ColorToRGB(FFont->GetColor()));
  FState.Include(csFontValid);
}

void TCanvas::CreatePen() {
  const HPEN old = SelectObject(FHandle, FPen->GetHandle());
  if (!FOldPen) FOldPen = old;
  FState.Include(csPenValid);
}

void TCanvas::CreateBrush() {
  const HBRUSH old = SelectObject(FHandle, FBrush->GetHandle());
  if (!FOldBrush) FOldBrush = old;
  SetBkColor(FHandle, ColorToRGB(FBrush->GetColor()));
  SetBkMode(FHandle, FBrush->GetStyle() == bsClear ? TRANSPARENT : OPAQUE);
  FState.Include(csBrushValid);
}

// A context that held nothing of its own gets the stock objects back.
void TCanvas::DeselectHandles() {
  if (FState.Contains(csFontValid))
    SelectObject(FHandle, FOldFont ? FOldFont : GetStockObject(SYSTEM_FONT));
  if (FState.Contains(csBrushValid))
    SelectObject(FHandle, FOldBrush ? FOldBrush : GetStockObject(WHITE_BRUSH));
  if (FState.Contains(csPenValid))
    SelectObject(FHandle, FOldPen ? FOldPen : GetStockObject(BLACK_PEN));
  FState = FState * TCanvasState{csHandleValid};
  FOldFont = FOldBrush = FOldPen = 0;
}

// The tool's old handle is given back before its owner tells of the change:
// the new one goes straight in its place.
void TCanvas::FontChanged(TObject*) {
  if (FState.Contains(csFontValid)) CreateFont();
}

void TCanvas::BrushChanged(TObject*) {
  if (FState.Contains(csBrushValid)) CreateBrush();
}

void TCanvas::PenChanged(TObject*) {
  if (FState.Contains(csPenValid)) CreatePen();
}

void TCanvas::Changed() {
  FOnChange(this);
}

TPoint TCanvas::GetPenPos() {
  if (!FHandle) return FPenPos;
  TPoint p;
  MoveToEx(FHandle, 0, 0, &p);
  MoveToEx(FHandle, p.X, p.Y, nullptr);
  return p;
}

void TCanvas::MoveTo(int X, int Y) {
  RequiredState({csHandleValid});
  MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
  RequiredState({csHandleValid, csPenValid});
  ::LineTo(FHandle, X, Y);
  Changed();
}

void TCanvas::FillRect(const TRect& R) {
  RequiredState({csHandleValid, csBrushValid});
  ::FillRect(FHandle, R, FBrush->GetHandle());
  Changed();
}

void TCanvas::FrameRect(const TRect& R) {
  RequiredState({csHandleValid, csBrushValid});
  ::FrameRect(FHandle, R, FBrush->GetHandle());
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Rectangle(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Ellipse(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Polygon(std::span<const TPoint> Points) {
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Polygon(FHandle, Points.data(), int(Points.size()));
  Changed();
}

void TCanvas::Polyline(std::span<const TPoint> Points) {
  RequiredState({csHandleValid, csPenValid});
  ::Polyline(FHandle, Points.data(), int(Points.size()));
  Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  ::TextOut(FHandle, X, Y, Text);
  TSize size;
  GetTextExtentPoint(FHandle, Text, size);
  MoveToEx(FHandle, X + size.cx, Y, nullptr);
  Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text) {
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  UINT options = ETO_CLIPPED;
  if (FBrush->GetStyle() != bsClear) options |= ETO_OPAQUE;
  ExtTextOut(FHandle, X, Y, options, &R, Text);
  Changed();
}

TSize TCanvas::TextExtent(const std::string& Text) {
  RequiredState({csHandleValid, csFontValid});
  TSize size;
  GetTextExtentPoint(FHandle, Text, size);
  return size;
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  RequiredState({csHandleValid});
  Graphic->Draw(this, Bounds(X, Y, Graphic->GetWidth(), Graphic->GetHeight()));
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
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
