// Colors.cpp - colour identifiers and the resolution of system colours.
#include "Colors.h"

#include "SysUtils.h"

#include <array>
#include <limits>

namespace {

// Converts colours between the TColor value, its identifier and the RGB that drawing calls take.
// One constant table serves both directions of the name lookup and the list of names, so an entry
// added there reaches all of them. Text conversion falls back to numbers both ways: hex is written
// when no identifier fits, and a number is parsed when none matches.
struct TColorIdent {
  TColor Value;
  const char* Name;
};

// The order of the colour list, which a designer shows: the 16 basic colours
// first, then the system colours.
constexpr std::array<TColorIdent, 43> ColorIdents{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
}};

} // namespace

COLORREF ColorToRGB(TColor Color) {
  if (Profile::IsSysColor(Color)) return GetSysColor(Profile::SysColorIndex(Color));
  // Should clNone get this far, the mask turns 0x1FFFFFFF into 0xFFFFFF, the same as clWhite.
  return COLORREF(Color) & 0xFFFFFF;
}

bool ColorToIdent(std::int64_t Color, std::string& Ident) {
  // The comparison is done in 64 bits, so a number outside the 32-bit range matches nothing
  // instead of wrapping onto a colour. Ident is left untouched when nothing matches.
  for (const auto& c : ColorIdents)
    if (c.Value == Color) {
      Ident = c.Name;
      return true;
    }
  return false;
}

bool IdentToColor(std::string_view Ident, std::int64_t& Color) {
  for (const auto& c : ColorIdents)
    if (SameText(c.Name, Ident)) {
      Color = c.Value;
      return true;
    }
  return false;
}

std::vector<std::string> ColorIdentNames() {
  std::vector<std::string> names;
  for (const auto& c : ColorIdents)
    names.push_back(c.Name);
  return names;
}

std::string ColorToString(TColor Color) {
  std::string ident;
  if (ColorToIdent(Color, ident)) return ident;
  // The unsigned cast writes a negative value as its 32-bit pattern; 0x123456 becomes $00123456.
  return "$" + IntToHex(std::uint32_t(Color), 8);
}

TColor StringToColor(std::string_view S) {
  std::int64_t color = 0;
  // Names go first, so only text that matches no identifier can raise the number parser's error.
  if (IdentToColor(S, color)) return TColor(color);
  return TColor(StrToInt(S));
}

const TTypeInfo* ColorTypeInfo() {
  // Built once, on the first call; later calls return the same pointer.
  static const TTypeInfo* Info =
      MakeIdentIntTypeInfo("TColor", std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max(), &IdentToColor, &ColorToIdent);
  return Info;
}
