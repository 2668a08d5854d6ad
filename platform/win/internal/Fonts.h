// Fonts.h - the font cache behind the fonts of device contexts: FreeType
// faces found through fontconfig, their text metrics, and glyphs in whole
// pixels drawn into 0x00RRGGBB pixels. Internal to win/.
#pragma once

#include "WinApi.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;

namespace Fonts {

// A run of set pixels in a glyph's mask: Length columns from column Left of row Row.
struct TGlyphRun {
  int Row = 0, Left = 0, Length = 0;
};

// One rendered glyph: its mask as runs of set pixels, placed relative to the
// pen position on the baseline.
struct TGlyph {
  int Advance = 0;       // whole pixels, so text widths are sums of integers
  int Left = 0, Top = 0; // mask origin: Left columns right of the pen, Top rows above the baseline
  int Width = 0, Height = 0;
  std::vector<TGlyphRun> Runs; // row by row, left to right
  // The set pixels as offsets from the mask origin in pixels of Stride to a
  // row, padded to a multiple of four with the last one: text mostly goes to
  // surfaces of one width, so a whole glyph is then one store a pixel.
  mutable int Stride = 0;
  mutable std::vector<std::int32_t> Offsets;
};

// A block of pixels to draw on: 0x00RRGGBB, top row first.
struct TPixels {
  std::uint32_t* Bits = nullptr;
  int Width = 0, Height = 0;
};

// One face at one pixel size. Faces are made by FaceFor and live as long as
// the program; glyphs are rendered once and kept.
class TFontFace {
public:
  TFontFace(FT_FaceRec_* Face, int EmHeight, bool Bold, bool Italic);
  ~TFontFace();
  TFontFace(const TFontFace&) = delete;
  TFontFace& operator=(const TFontFace&) = delete;

  const TEXTMETRIC& Metrics() const { return FMetrics; }
  int EmHeight() const { return FEmHeight; }
  // Rows of the underline below, and of the strike-out line above, the baseline.
  int UnderlineOffset() const { return FUnderlineOffset; }
  int StrikeOutOffset() const { return FStrikeOutOffset; }

  // Inline: text is drawn and measured a glyph at a time, mostly in Latin-1.
  const TGlyph& Glyph(Char C) {
    if (C < FLatin.size() && FLatin[C]) return *FLatin[C];
    return Rendered(C);
  }
  // The sum of the advances of the code points of Text (UTF-8).
  int TextWidth(std::string_view Text);
  // Draws Text (UTF-8) in Color (0x00RRGGBB) into Target inside Clip and the
  // union of Parts (rectangles that do not overlap), the pen starting at X on
  // the baseline row Baseline; returns the part it touched. Advance, when
  // given, receives the text's width as TextWidth measures it, drawn or not.
  TRect DrawText(const TPixels& Target, const TRect& Clip, std::span<const TRect> Parts, int X,
                 int Baseline, std::string_view Text, std::uint32_t Color, int* Advance = nullptr);

private:
  // The glyph of C, rendered on its first use.
  const TGlyph& Rendered(Char C);
  void Render(Char C, TGlyph& Glyph);
  int Advance(Char C) {
    if (C < FLatinAdvance.size() && FLatinAdvance[C] >= 0) return FLatinAdvance[C];
    return Glyph(C).Advance;
  }

  FT_FaceRec_* FFace;
  int FEmHeight;
  bool FSynthBold, FSynthItalic; // the file lacks the style asked for
  TEXTMETRIC FMetrics;
  int FUnderlineOffset = 1, FStrikeOutOffset = 3;
  std::unordered_map<Char, TGlyph> FGlyphs;
  // The glyphs of Latin-1 kept so far, straight from the code point: most
  // text drawn is in it.
  std::array<const TGlyph*, 256> FLatin{};
  // Their advances, -1 for one not rendered yet: text is measured more often
  // than drawn, and a flat table of widths is the least to read.
  std::array<int, 256> FLatinAdvance;
};

// The face for a logical font: Height < 0 is the em height in pixels, > 0 the
// cell height (ascent + descent), 0 the default of 11 pixels. The usual face
// names of the platform map to DejaVu Sans Condensed and DejaVu Sans Mono; a
// name that fontconfig does not know falls back to DejaVu Sans Condensed. Raises
// EInvalidOperation when no font file can be found at all.
TFontFace& FaceFor(const TLogFont& Font);

} // namespace Fonts
