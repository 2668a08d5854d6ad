// TextDrawing.cpp - text metrics, measuring and drawing text with the
// selected font.
//
// Text is placed by the top-left corner of its cell: the baseline lies
// tmAscent rows below Y. In OPAQUE mode the cell box is filled with the
// background colour first.
#include "Gdi.h"

using namespace Gdi;

bool GetTextMetrics(HDC DC, TEXTMETRIC& Metrics) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc) return false;
  Metrics = SelectedFont(*dc).Face->Metrics();
  return true;
}

bool GetTextExtentPoint(HDC DC, const std::string& Text, TSize& Size) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc) return false;
  Fonts::TFontFace& face = *SelectedFont(*dc).Face;
  Size = TSize{face.TextWidth(Text), face.Metrics().tmHeight};
  return true;
}

bool GetCharABCWidths(HDC DC, UINT First, UINT Last, ABC* Widths) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc || Last < First || !Widths) return false;
  Fonts::TFontFace& face = *SelectedFont(*dc).Face;
  for (UINT c = First;; ++c) {
    const Fonts::TGlyph& glyph = face.Glyph(Char(c));
    // A character without ink (a space) is all advance.
    const int a = glyph.Width > 0 ? glyph.Left : 0;
    *Widths++ = ABC{a, UINT(glyph.Width), glyph.Advance - a - glyph.Width};
    if (c == Last) break;
  }
  return true;
}

namespace {

// ExtTextOut; Extent, when given, receives what GetTextExtentPoint measures.
bool DrawTextOut(HDC DC, int X, int Y, UINT Options, const TRect* R, const std::string& Text,
                 TSize* Extent) {
  TDeviceContext* dc = FindDC(DC);
  if (!dc) return false;
  const TFontObject& font = SelectedFont(*dc);
  Fonts::TFontFace& face = *font.Face;
  const TEXTMETRIC& tm = face.Metrics();
  if (Extent) *Extent = TSize{0, tm.tmHeight};
  TPainter p(*dc);
  if (!p.CanDraw()) {
    if (Extent) Extent->cx = face.TextWidth(Text);
    return true;
  }
  const TDCState& s = dc->State;

  const TPoint at = p.ToDevice(X, Y);
  const bool filled = R && (Options & ETO_OPAQUE);
  // Clipped to a rectangle just filled, the cell has its background already.
  const bool fillCell = s.BkMode == OPAQUE && !(filled && (Options & ETO_CLIPPED));
  // The cell's width only matters to what is drawn across it; without that,
  // the text's width is summed as its glyphs are drawn.
  const bool across = fillCell || font.LogFont.Underline || font.LogFont.StrikeOut;
  const int width = across ? face.TextWidth(Text) : 0;
  int* const advance = Extent ? &Extent->cx : nullptr;
  if (advance) *advance = width;
  const TRect cell{at.X, at.Y, at.X + width, at.Y + tm.tmHeight};
  TRect clip = p.Raster().Clip;
  if (R && (Options & ETO_CLIPPED)) clip = Intersection(clip, p.ToDevice(*R));
  if (filled) p.Fill(p.ToDevice(*R), PixelOf(s.BkColor));
  if (fillCell) p.Fill(Intersection(cell, clip), PixelOf(s.BkColor));
  if (clip.IsEmpty() || Text.empty()) {
    if (advance && !across) *advance = face.TextWidth(Text);
    return true;
  }

  const int baseline = at.Y + tm.tmAscent;
  const std::uint32_t ink = PixelOf(s.TextColor);
  p.Touch(face.DrawText(p.Raster().Pixels, clip, p.Raster().Region->Rects(), at.X, baseline, Text,
                        ink, across ? nullptr : advance));
  if (font.LogFont.Underline) {
    const int y = baseline + face.UnderlineOffset();
    p.Fill(Intersection(TRect{cell.Left, y, cell.Right, y + 1}, clip), ink);
  }
  if (font.LogFont.StrikeOut) {
    const int y = baseline - face.StrikeOutOffset();
    p.Fill(Intersection(TRect{cell.Left, y, cell.Right, y + 1}, clip), ink);
  }
  return true;
}

} // namespace

bool TextOut(HDC DC, int X, int Y, const std::string& Text) {
  return DrawTextOut(DC, X, Y, 0, nullptr, Text, nullptr);
}

bool TextOut(HDC DC, int X, int Y, const std::string& Text, TSize& Extent) {
  Extent = TSize{};
  return DrawTextOut(DC, X, Y, 0, nullptr, Text, &Extent);
}

bool ExtTextOut(HDC DC, int X, int Y, UINT Options, const TRect* R, const std::string& Text) {
  return DrawTextOut(DC, X, Y, Options, R, Text, nullptr);
}
