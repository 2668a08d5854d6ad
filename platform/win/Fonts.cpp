// Fonts.cpp - FreeType faces found through fontconfig, and their glyphs.
//
// Metrics are computed from the face's design units with one rounding rule
// (to the nearest pixel), so a size asked for by cell height and one asked
// for by em height agree. Advances are hinted and whole pixels: a text's
// width is exactly the sum of its glyphs' widths, which keeps clipped and
// partly repainted text stable.
#include "Fonts.h"

#include "ClipRegion.h"
#include "FontMatchFile.h"
#include "SysUtils.h"
#include "Utf8.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Fonts {

namespace {

constexpr int DefaultEmHeight = 11; // MS Sans Serif 8pt
// The condensed face: its widths come close to those of MS Sans Serif, so that
// forms laid out for that font keep their labels clear of their edits.
constexpr const char* SansFamily = "DejaVu Sans Condensed";
constexpr const char* MonoFamily = "DejaVu Sans Mono";

std::string Lower(std::string_view S) {
  std::string r(S);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

// The family to ask fontconfig for: the classic face names that forms store
// have no file here and map to the DejaVu faces of the same kind.
std::string MappedFamily(const std::string& LowerName) {
  if (LowerName.empty() || LowerName == "ms sans serif" || LowerName == "system" ||
      LowerName == "arial" || LowerName == "helvetica")
    return SansFamily;
  if (LowerName == "courier new" || LowerName == "courier") return MonoFamily;
  return LowerName;
}

int Scaled(long Units, int EmHeight, int UnitsPerEm) {
  return int(std::lround(double(Units) * EmHeight / UnitsPerEm));
}

// A font file and the design metrics needed to pick a pixel size.
struct TFontFile {
  std::string Path;
  int Index = 0;
  int UnitsPerEm = 2048, Ascender = 0, Descender = 0; // Descender as a positive depth
  bool HasBold = false, HasItalic = false;

  int CellHeight(int Em) const {
    return Scaled(Ascender, Em, UnitsPerEm) + Scaled(Descender, Em, UnitsPerEm);
  }
};

class TFontCache {
public:
  TFontCache() {
    if (FT_Init_FreeType(&FLibrary) != 0) FLibrary = nullptr;
  }
  ~TFontCache() {
    FFaces.clear();
    if (FLibrary) FT_Done_FreeType(FLibrary);
    // fontconfig's own configuration would otherwise stay behind as a leak.
    if (FUsedFontconfig) FcFini();
  }

  TFontFace& Face(const TLogFont& Font) {
    if (!FLibrary) throw EInvalidOperation("The font engine could not be started");
    const bool bold = Font.Weight >= 600;
    const bool italic = Font.Italic;
    const TFontFile& file = File(Lower(Font.FaceName), bold, italic);

    // A height beyond the limit is drawn at the limit (TFont refuses one).
    const int height = std::clamp(Font.Height, -MaxFontHeight, MaxFontHeight);
    int em = DefaultEmHeight;
    if (height < 0) {
      em = -height;
    } else if (height > 0) {
      // The largest em height whose cell fits the cell height asked for.
      em = height;
      while (em > 1 && file.CellHeight(em) > height)
        --em;
    }

    auto key = std::make_tuple(&file, em, bold, italic);
    auto it = FFaces.find(key);
    if (it != FFaces.end()) return *it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(FLibrary, file.Path.c_str(), file.Index, &face) != 0)
      throw EInvalidOperation("Cannot open the font file " + file.Path);
    auto made =
        std::make_unique<TFontFace>(face, em, bold && !file.HasBold, italic && !file.HasItalic);
    return *FFaces.emplace(key, std::move(made)).first->second;
  }

private:
  const TFontFile& File(const std::string& LowerName, bool Bold, bool Italic) {
    auto key = std::make_tuple(LowerName, Bold, Italic);
    auto it = FByName.find(key);
    if (it != FByName.end()) return *it->second;
    const std::string family = MappedFamily(LowerName);
    const std::string request = family + (Bold ? ":bold" : "") + (Italic ? ":italic" : "");
    TMatchedFile match;
    if (!Matches().Find(request, match)) {
      FUsedFontconfig = true;
      if (Match(family, Bold, Italic, match.Path, match.Index) ||
          Match(SansFamily, Bold, Italic, match.Path, match.Index))
        Matches().Add(request, match, DependenciesOf(match.Path));
      else if (!MatchAny(Bold, Italic, match.Path, match.Index))
        throw EInvalidOperation("No font file found for \"" + family + "\"");
    }
    const TFontFile& file = Load(match.Path, match.Index);
    FByName.emplace(key, &file);
    return file;
  }

  // The answers of runs before, read on the first request.
  TFontMatchFile& Matches() {
    if (!FMatches)
      FMatches =
          std::make_unique<TFontMatchFile>(TFontMatchFile::DefaultFileName(), std::time(nullptr));
    return *FMatches;
  }

  // What fontconfig's answer depended on: the configuration files and folders
  // it read, the font folders it scanned, and the file it answered.
  static std::vector<std::string> DependenciesOf(const std::string& Answer) {
    std::vector<std::string> paths;
    for (FcStrList* list : {FcConfigGetConfigFiles(nullptr), FcConfigGetFontDirs(nullptr)}) {
      if (!list) continue;
      while (FcChar8* path = FcStrListNext(list))
        paths.emplace_back(reinterpret_cast<const char*>(path));
      FcStrListDone(list);
    }
    paths.push_back(Answer);
    return paths;
  }

  // Without the DejaVu faces, whatever fontconfig offers for a sans-serif
  // text, named once on standard error: a program shows its forms in some
  // font rather than none.
  static bool MatchAny(bool Bold, bool Italic, std::string& Path, int& Index) {
    std::string family;
    if (!Match("sans-serif", Bold, Italic, Path, Index, &family)) return false;
    static bool warned = false;
    if (!warned)
      std::fprintf(stderr, "warning: no font of the family \"%s\" found; using \"%s\" (%s)\n",
                   SansFamily, family.c_str(), Path.c_str());
    warned = true;
    return true;
  }

  // Asks fontconfig for Family; false when it has only a substitute of another
  // family. With Substitute, any match is taken and its family is told there.
  static bool Match(const std::string& Family, bool Bold, bool Italic, std::string& Path,
                    int& Index, std::string* Substitute = nullptr) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, Italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool found = false;
    FcChar8* name = nullptr;
    for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      found = Lower(reinterpret_cast<const char*>(name)) == Lower(Family);
    if (Substitute && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
      *Substitute = reinterpret_cast<const char*>(name);
      found = true;
    }
    FcChar8* file = nullptr;
    if (found && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      Path = reinterpret_cast<const char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &Index) != FcResultMatch) Index = 0;
    } else {
      found = false;
    }
    FcPatternDestroy(match);
    return found;
  }

  const TFontFile& Load(const std::string& Path, int Index) {
    auto key = std::make_pair(Path, Index);
    auto it = FFiles.find(key);
    if (it != FFiles.end()) return *it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(FLibrary, Path.c_str(), Index, &face) != 0)
      throw EInvalidOperation("Cannot open the font file " + Path);
    auto file = std::make_unique<TFontFile>();
    file->Path = Path;
    file->Index = Index;
    if (face->units_per_EM > 0) file->UnitsPerEm = face->units_per_EM;
    file->Ascender = face->ascender;
    file->Descender = -face->descender;
    file->HasBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    file->HasItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    FT_Done_Face(face);
    return *FFiles.emplace(key, std::move(file)).first->second;
  }

  FT_Library FLibrary = nullptr;
  std::unique_ptr<TFontMatchFile> FMatches;
  bool FUsedFontconfig = false;
  std::map<std::tuple<std::string, bool, bool>, const TFontFile*> FByName;
  std::map<std::pair<std::string, int>, std::unique_ptr<TFontFile>> FFiles;
  std::map<std::tuple<const TFontFile*, int, bool, bool>, std::unique_ptr<TFontFace>> FFaces;
};

TFontCache& Cache() {
  static TFontCache cache;
  return cache;
}

// Calls F with each code point of Text; plain ASCII, the usual text, is read
// without decoding.
template <class F> void ForEachChar(std::string_view Text, F f) {
  for (std::size_t pos = 0; pos < Text.size();) {
    Char c = (unsigned char)Text[pos];
    pos += c < 0x80 ? 1 : Utf8::Next(Text, pos, c);
    f(c);
  }
}

bool Inside(const TRect& Inner, const TRect& Outer) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
         Inner.Bottom <= Outer.Bottom;
}

// Draws the runs of Glyph, its mask origin at Origin (column Left, row Top
// of pixels of Stride to a row), inside Part.
void DrawClipped(const TGlyph& Glyph, std::uint32_t* Origin, int Stride, int Left, int Top,
                 const TRect& Part, std::uint32_t Color) {
  for (const TGlyphRun& run : Glyph.Runs) {
    const int y = Top + run.Row;
    const int from = std::max(Left + run.Left, Part.Left);
    const int to = std::min(Left + run.Left + run.Length, Part.Right);
    if (y < Part.Top || y >= Part.Bottom || from >= to) continue;
    std::fill_n(Origin + std::ptrdiff_t(run.Row) * Stride + (from - Left), to - from, Color);
  }
}

// The union of the rectangles drawn so far, all of them not empty.
class TBounds {
public:
  void Add(const TRect& R) {
    FLeft = std::min(FLeft, R.Left);
    FTop = std::min(FTop, R.Top);
    FRight = std::max(FRight, R.Right);
    FBottom = std::max(FBottom, R.Bottom);
  }
  TRect Rect() const { return FLeft < FRight ? TRect{FLeft, FTop, FRight, FBottom} : TRect{}; }

private:
  int FLeft = INT_MAX, FTop = INT_MAX, FRight = INT_MIN, FBottom = INT_MIN;
};

// The offsets of Glyph's pixels in rows of Stride pixels, padded to a
// multiple of four by repeating the last: four stores a step, the repeated
// ones storing the same pixel again.
void PlaceOffsets(const TGlyph& Glyph, int Stride) {
  Glyph.Stride = Stride;
  Glyph.Offsets.clear();
  for (const TGlyphRun& run : Glyph.Runs)
    for (int x = run.Left; x < run.Left + run.Length; ++x)
      Glyph.Offsets.push_back(std::int32_t(run.Row * Stride + x));
  while (Glyph.Offsets.size() % 4 != 0)
    Glyph.Offsets.push_back(Glyph.Offsets.back());
}

} // namespace

TFontFace::TFontFace(FT_FaceRec_* Face, int EmHeight, bool SynthBold, bool SynthItalic)
    : FFace(Face), FEmHeight(EmHeight), FSynthBold(SynthBold), FSynthItalic(SynthItalic) {
  FLatinAdvance.fill(-1);
  FT_Set_Pixel_Sizes(FFace, 0, FT_UInt(EmHeight));
  const int upem = FFace->units_per_EM > 0 ? FFace->units_per_EM : 2048;
  auto scaled = [&](long units) { return Scaled(units, EmHeight, upem); };
  FMetrics.tmAscent = scaled(FFace->ascender);
  FMetrics.tmDescent = scaled(-FFace->descender);
  FMetrics.tmHeight = FMetrics.tmAscent + FMetrics.tmDescent;
  FMetrics.tmInternalLeading = FMetrics.tmHeight - EmHeight;
  FMetrics.tmExternalLeading = std::max(0, scaled(FFace->height) - FMetrics.tmHeight);
  FMetrics.tmAveCharWidth = Glyph(U'x').Advance;
  FMetrics.tmMaxCharWidth = std::max(scaled(FFace->max_advance_width), FMetrics.tmAveCharWidth);
  FMetrics.tmWeight = (FFace->style_flags & FT_STYLE_FLAG_BOLD) || FSynthBold ? 700 : 400;

  // The lines stay inside the cell: the underline in the descent, the strike-out above the
  // baseline.
  FUnderlineOffset =
      std::clamp(scaled(-FFace->underline_position), 1, std::max(1, FMetrics.tmDescent - 1));
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
  FStrikeOutOffset = os2 && os2->yStrikeoutPosition > 0 ? scaled(os2->yStrikeoutPosition)
                                                        : int(std::lround(EmHeight * 0.3));
  FStrikeOutOffset = std::clamp(FStrikeOutOffset, 1, std::max(1, FMetrics.tmAscent - 1));
}

TFontFace::~TFontFace() {
  FT_Done_Face(FFace);
}

const TGlyph& TFontFace::Rendered(Char C) {
  auto it = FGlyphs.find(C);
  if (it != FGlyphs.end()) return it->second;
  TGlyph& glyph = FGlyphs[C]; // a map's elements stay where they are
  Render(C, glyph);
  if (C < FLatin.size()) {
    FLatin[C] = &glyph;
    FLatinAdvance[C] = glyph.Advance;
  }
  return glyph;
}

void TFontFace::Render(Char C, TGlyph& Glyph) {
  const FT_UInt index = FT_Get_Char_Index(FFace, FT_ULong(C));
  // Hinted and rendered as for monochrome: whole pixels in the text colour, so
  // that text looks the same on every machine and on any background.
  if (FT_Load_Glyph(FFace, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return;
  FT_GlyphSlot slot = FFace->glyph;
  if (FSynthBold) FT_GlyphSlot_Embolden(slot);
  if (FSynthItalic) FT_GlyphSlot_Oblique(slot);
  Glyph.Advance = int((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return;
  Glyph.Left = slot->bitmap_left;
  Glyph.Top = slot->bitmap_top;
  Glyph.Width = int(bitmap.width);
  Glyph.Height = int(bitmap.rows);
  for (int row = 0; row < Glyph.Height; ++row) {
    const unsigned char* src = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
    auto set = [&](int Col) { return (src[Col >> 3] & (0x80 >> (Col & 7))) != 0; };
    for (int col = 0; col < Glyph.Width; ++col) {
      if (!set(col)) continue;
      const int first = col;
      while (col < Glyph.Width && set(col))
        ++col;
      Glyph.Runs.push_back(TGlyphRun{row, first, col - first});
    }
  }
}

int TFontFace::TextWidth(std::string_view Text) {
  int width = 0;
  ForEachChar(Text, [&](Char C) { width += Advance(C); });
  return width;
}

TRect TFontFace::DrawText(const TPixels& Target, const TRect& Clip, std::span<const TRect> Parts,
                          int X, int Baseline, std::string_view Text, std::uint32_t Color,
                          int* Advance) {
  const TRect clip = Gdi::Intersection(Clip, TRect{0, 0, Target.Width, Target.Height});
  if (!Target.Bits || clip.IsEmpty() || Parts.empty()) {
    if (Advance) *Advance = TextWidth(Text);
    return TRect{};
  }
  // Copies: a store of a pixel may alias the target's fields and the colour,
  // which would otherwise be read again after every glyph.
  std::uint32_t* const bits = Target.Bits;
  const int stride = Target.Width;
  const std::uint32_t color = Color;
  TBounds touched;
  // The part that held the last glyph wholly, inside the clip: a text mostly
  // lies in one, so most glyphs need one test.
  TRect area = Gdi::Intersection(clip, Parts.front());
  int pen = X;
  ForEachChar(Text, [&](Char C) {
    const TGlyph& glyph = Glyph(C);
    const int left = pen + glyph.Left, top = Baseline - glyph.Top;
    pen += glyph.Advance;
    const TRect box{left, top, left + glyph.Width, top + glyph.Height};
    if (box.IsEmpty()) return; // a space
    std::uint32_t* const origin = bits + std::ptrdiff_t(top) * stride + left;
    if (!Inside(box, area)) {
      if (Gdi::Intersection(box, clip).IsEmpty()) return;
      auto holder = Inside(box, clip) ? std::find_if(Parts.begin(), Parts.end(),
                                                     [&](const TRect& P) { return Inside(box, P); })
                                      : Parts.end();
      if (holder == Parts.end()) {
        for (const TRect& whole : Parts) {
          const TRect part = Gdi::Intersection(Gdi::Intersection(box, whole), clip);
          if (part.IsEmpty()) continue;
          touched.Add(part);
          DrawClipped(glyph, origin, stride, left, top, part, color);
        }
        return;
      }
      area = Gdi::Intersection(clip, *holder);
    }
    touched.Add(box);
    if (glyph.Stride != stride) PlaceOffsets(glyph, stride);
    const std::int32_t* offset = glyph.Offsets.data();
    const std::int32_t* const end = offset + glyph.Offsets.size();
    for (; offset != end; offset += 4) {
      origin[offset[0]] = color;
      origin[offset[1]] = color;
      origin[offset[2]] = color;
      origin[offset[3]] = color;
    }
  });
  if (Advance) *Advance = pen - X;
  return touched.Rect();
}

TFontFace& FaceFor(const TLogFont& Font) {
  return Cache().Face(Font);
}

} // namespace Fonts
