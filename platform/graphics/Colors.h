// Colors.h - TColor: an RGB value (0x00BBGGRR) or a system colour, whose
// encoding the build profile decides (Profile::SysColor).
#pragma once

#include "TypInfo.h"
#include "WinApi.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TColor : std::int32_t {
  clBlack = 0x000000,
  clMaroon = 0x000080,
  clGreen = 0x008000,
  clOlive = 0x008080,
  clNavy = 0x800000,
  clPurple = 0x800080,
  clTeal = 0x808000,
  clGray = 0x808080,
  clSilver = 0xC0C0C0,
  clRed = 0x0000FF,
  clLime = 0x00FF00,
  clYellow = 0x00FFFF,
  clBlue = 0xFF0000,
  clFuchsia = 0xFF00FF,
  clAqua = 0xFFFF00,
  clWhite = 0xFFFFFF,
  clNone = 0x1FFFFFFF,
  clDefault = 0x20000000,

  clScrollBar = Profile::SysColor(COLOR_SCROLLBAR),
  clBackground = Profile::SysColor(COLOR_BACKGROUND),
  clActiveCaption = Profile::SysColor(COLOR_ACTIVECAPTION),
  clInactiveCaption = Profile::SysColor(COLOR_INACTIVECAPTION),
  clMenu = Profile::SysColor(COLOR_MENU),
  clWindow = Profile::SysColor(COLOR_WINDOW),
  clWindowFrame = Profile::SysColor(COLOR_WINDOWFRAME),
  clMenuText = Profile::SysColor(COLOR_MENUTEXT),
  clWindowText = Profile::SysColor(COLOR_WINDOWTEXT),
  clCaptionText = Profile::SysColor(COLOR_CAPTIONTEXT),
  clActiveBorder = Profile::SysColor(COLOR_ACTIVEBORDER),
  clInactiveBorder = Profile::SysColor(COLOR_INACTIVEBORDER),
  clAppWorkSpace = Profile::SysColor(COLOR_APPWORKSPACE),
  clHighlight = Profile::SysColor(COLOR_HIGHLIGHT),
  clHighlightText = Profile::SysColor(COLOR_HIGHLIGHTTEXT),
  clBtnFace = Profile::SysColor(COLOR_BTNFACE),
  clBtnShadow = Profile::SysColor(COLOR_BTNSHADOW),
  clGrayText = Profile::SysColor(COLOR_GRAYTEXT),
  clBtnText = Profile::SysColor(COLOR_BTNTEXT),
  clInactiveCaptionText = Profile::SysColor(COLOR_INACTIVECAPTIONTEXT),
  clBtnHighlight = Profile::SysColor(COLOR_BTNHIGHLIGHT),
  cl3DDkShadow = Profile::SysColor(COLOR_3DDKSHADOW),
  cl3DLight = Profile::SysColor(COLOR_3DLIGHT),
  clInfoText = Profile::SysColor(COLOR_INFOTEXT),
  clInfoBk = Profile::SysColor(COLOR_INFOBK),
};

// The RGB value of a colour: system colours through GetSysColor, others with
// the bits above the three bytes of RGB dropped, as the drawing calls read them.
COLORREF ColorToRGB(TColor Color);

// The identifier of a colour (clBtnFace); false when it has none.
bool ColorToIdent(std::int64_t Color, std::string& Ident);
// The colour of an identifier, case-insensitive; false when there is none.
bool IdentToColor(std::string_view Ident, std::int64_t& Color);
// Every colour identifier, the named colours first, then the system colours.
std::vector<std::string> ColorIdentNames();
// The identifier, or else the value as $00BBGGRR.
std::string ColorToString(TColor Color);
// An identifier or a number (decimal or $hex); EConvertError otherwise.
TColor StringToColor(std::string_view S);

const TTypeInfo* ColorTypeInfo();
template <> struct TTypeInfoOf<TColor> {
  static const TTypeInfo* Get() { return ColorTypeInfo(); }
};
