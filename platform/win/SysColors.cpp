// SysColors.cpp - the system colours of the classic desktop scheme and the
// system metrics.
#include "Backend.h"
#include "WinApi.h"

#include <array>

namespace {

// Indexed by COLOR_*; values are COLORREF (0x00BBGGRR).
constexpr std::array<COLORREF, COLOR_INFOBK + 1> SysColors = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(0, 128, 128),   // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(192, 192, 192), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),       // COLOR_3DDKSHADOW
    RGB(192, 192, 192), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
};

} // namespace

COLORREF GetSysColor(int Index) {
  return Index >= 0 && Index < int(SysColors.size()) ? SysColors[std::size_t(Index)] : 0;
}

int GetSystemMetrics(int Index) {
  return GetSystemMetricsForDpi(Index, UINT(ScreenPixelsPerInch()));
}

int GetSystemMetricsForDpi(int Index, UINT Dpi) {
  switch (Index) {
  case SM_CXSCREEN:
    return Backend().ScreenSize().cx;
  case SM_CYSCREEN:
    return Backend().ScreenSize().cy;
  // The title bar and the frame are sized for 96 pixels an inch and grow with
  // the density, as the forms inside them do.
  case SM_CYCAPTION:
    return MulDiv(19, int(Dpi), 96);
  case SM_CXFRAME:
  case SM_CYFRAME:
    return MulDiv(4, int(Dpi), 96);
  case SM_CXBORDER:
  case SM_CYBORDER:
    return 1;
  default:
    return 0;
  }
}
