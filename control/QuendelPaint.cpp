// QuendelPaint.cpp - TKorvane: the drawing of a right-aligned or centred
// field while the control does not have the focus. Focused, or for a
// left-aligned field or none, the edit window paints itself.
#include "Quendel.h"

#include "Utf8.h"

void TKorvane::WMPaint(TMessage& Message) {
  if (FAlignment == taLeftJustify || FFocused) {
    inherited::WMPaint(Message);
    return;
  }
  if (!FCanvas) {
    FCanvas = std::make_unique<TControlCanvas>();
    FCanvas->SetControl(this);
  }
  TPaintScope paint(GetHandle(), Message);
  // The canvas lets go of the context before the scope ends it.
  struct TRelease {
    TControlCanvas& Canvas;
    ~TRelease() { Canvas.SetHandle(0); }
  } release{*FCanvas};
  PaintAligned(paint.DC());
}

void TKorvane::PaintAligned(HDC DC) {
  FCanvas->SetHandle(DC);
  FCanvas->SetFont(GetFont());
  TRect r = GetClientRect();
  if (GetBorderStyle() == bsSingle) {
    FCanvas->GetBrush()->SetColor(clWindowFrame);
    FCanvas->FrameRect(r);
    InflateRect(r, -1, -1);
  }
  FCanvas->GetBrush()->SetColor(GetColor());
  std::string text = GetEditText();
  if (const Char p = GetPasswordChar()) text = Utf8::Encode(std::u32string(Utf8::Length(text), p));
  const int width = FCanvas->TextWidth(text);
  const int indent = GetBorderStyle() == bsNone ? 0 : FTextMargin;
  // Integer division truncates toward zero, so a negative sum halves toward it.
  const int x =
      FAlignment == taRightJustify ? r.Right - width - indent : (r.Left + r.Right - width) / 2;
  FCanvas->TextRect(r, x, indent, text);
}
