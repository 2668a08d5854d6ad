// WinApi.h - the windowing and drawing interface the library is built on:
// window handles, messages and the queue, timers, focus, painting, device
// contexts, fonts, beeps and the clipboard. Backends (headless, SDL2) sit
// below it (Backend.h); the component library sits above it.
#pragma once

#include "Profile.h"

#include <cstdint>
#include <string>

using HWND = std::uint32_t;     // 0: no window
using HDC = std::uintptr_t;     // 0: no context
using HGDIOBJ = std::uintptr_t; // fonts, brushes, pens, bitmaps
using HFONT = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HPEN = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HMODULE = std::uintptr_t;
using HINSTANCE = HMODULE;
using UINT = unsigned;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t; // 0x00BBGGRR

struct TPoint {
  int X = 0, Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};
struct TSize {
  int cx = 0, cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// The largest extent of a window and the farthest its position lies from its
// parent's origin, in pixels: a window's pixels stay a fraction of memory, and
// sums of positions and extents stay far within int.
inline constexpr int MaxWindowExtent = 8192;
inline constexpr int MaxWindowCoord = 1000000;
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};
inline TRect Rect(int L, int T, int R, int B) {
  return TRect{L, T, R, B};
}
inline TRect Bounds(int L, int T, int W, int H) {
  return TRect{L, T, L + W, T + H};
}
inline TPoint Point(int X, int Y) {
  return TPoint{X, Y};
}

constexpr COLORREF RGB(int r, int g, int b) {
  return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF c) {
  return int(c & 0xFF);
}
constexpr int GetGValue(COLORREF c) {
  return int((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c) {
  return int((c >> 16) & 0xFF);
}

// ---- Rectangles --------------------------------------------------------------
// A rectangle covers [Left, Right) x [Top, Bottom); one with no area is
// empty. Inline: painting and the window tree call them at every step.
inline bool InflateRect(TRect& R, int dx, int dy) {
  R = TRect{R.Left - dx, R.Top - dy, R.Right + dx, R.Bottom + dy};
  return true;
}
inline bool OffsetRect(TRect& R, int dx, int dy) {
  R = TRect{R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy};
  return true;
}
// False when empty.
inline bool IntersectRect(TRect& Dst, const TRect& A, const TRect& B) {
  const TRect r{A.Left > B.Left ? A.Left : B.Left, A.Top > B.Top ? A.Top : B.Top,
                A.Right < B.Right ? A.Right : B.Right, A.Bottom < B.Bottom ? A.Bottom : B.Bottom};
  Dst = r.IsEmpty() ? TRect{} : r;
  return !r.IsEmpty();
}
// An empty rectangle adds nothing to the union.
inline bool UnionRect(TRect& Dst, const TRect& A, const TRect& B) {
  if (A.IsEmpty())
    Dst = B.IsEmpty() ? TRect{} : B;
  else if (B.IsEmpty())
    Dst = A;
  else
    Dst = TRect{A.Left < B.Left ? A.Left : B.Left, A.Top < B.Top ? A.Top : B.Top,
                A.Right > B.Right ? A.Right : B.Right, A.Bottom > B.Bottom ? A.Bottom : B.Bottom};
  return !Dst.IsEmpty();
}
inline bool PtInRect(const TRect& R, TPoint P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}
inline bool IsRectEmpty(const TRect& R) {
  return R.IsEmpty();
}

// ---- Messages ------------------------------------------------------------------
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::uint32_t time = 0;
};

enum : UINT {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_MOVE = 0x0003,
  WM_SIZE = 0x0005,
  WM_ACTIVATE = 0x0006,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_ENABLE = 0x000A,
  WM_SETTEXT = 0x000C,
  WM_GETTEXT = 0x000D,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_ERASEBKGND = 0x0014,
  WM_SHOWWINDOW = 0x0018,
  WM_SETCURSOR = 0x0020,
  WM_NCPAINT = 0x0085,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_SYSCHAR = 0x0106,
  WM_TIMER = 0x0113,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_MOUSEWHEEL = 0x020A,
  WM_MOUSELEAVE = 0x02A3, // the pointer went off every window of the program
  WM_CUT = 0x0300,
  WM_COPY = 0x0301,
  WM_PASTE = 0x0302,
  WM_CLEAR = 0x0303,
  WM_UNDO = 0x0304,
  WM_USER = 0x0400,
};

// Component messages of the library; their base differs between the profiles.
enum : UINT {
  CM_ACTIVATE = Profile::CMBase + 0x00,
  CM_DEACTIVATE = Profile::CMBase + 0x01,
  CM_DIALOGKEY = Profile::CMBase + 0x05,
  CM_DIALOGCHAR = Profile::CMBase + 0x06,
  CM_FOCUSCHANGED = Profile::CMBase + 0x07,
  CM_PARENTFONTCHANGED = Profile::CMBase + 0x08,
  CM_PARENTCOLORCHANGED = Profile::CMBase + 0x09,
  CM_VISIBLECHANGED = Profile::CMBase + 0x0B,
  CM_ENABLEDCHANGED = Profile::CMBase + 0x0C,
  CM_COLORCHANGED = Profile::CMBase + 0x0D,
  CM_FONTCHANGED = Profile::CMBase + 0x0E,
  CM_CTL3DCHANGED = Profile::CMBase + 0x10,
  CM_PARENTCTL3DCHANGED = Profile::CMBase + 0x11,
  CM_TEXTCHANGED = Profile::CMBase + 0x12,
  CM_MOUSEENTER = Profile::CMBase + 0x13,
  CM_MOUSELEAVE = Profile::CMBase + 0x14,
  CM_BUTTONPRESSED = Profile::CMBase + 0x18,
  CM_SHOWINGCHANGED = Profile::CMBase + 0x19,
  CM_ENTER = Profile::CMBase + 0x1A,
  CM_EXIT = Profile::CMBase + 0x1B,
  CM_WANTSPECIALKEY = Profile::CMBase + 0x1E,
  CM_RELEASE = Profile::CMBase + 0x21,
  CM_SHOWHINTCHANGED = Profile::CMBase + 0x22,
  CM_PARENTSHOWHINTCHANGED = Profile::CMBase + 0x23,
  CM_TABSTOPCHANGED = Profile::CMBase + 0x28,
  CM_HINTSHOW = Profile::CMBase + 0x30, // LParam: the THintInfo, which the control may change
};

// Virtual-key codes.
enum : Word {
  VK_LBUTTON = 0x01,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_F1 = 0x70,
  VK_F2 = 0x71,
  VK_F4 = 0x73,
  VK_F10 = 0x79,
  VK_F11 = 0x7A,
};

// Key messages carry the virtual key in WParam; WM_CHAR the code point.
// Mouse messages carry the client position in LParam (low 16 bits X, high Y,
// both signed) and the buttons and modifiers held in WParam.
enum : WPARAM { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08 };
inline LPARAM MakeLParam(int lo, int hi) {
  return LPARAM((std::uint32_t(std::uint16_t(lo))) | (std::uint32_t(std::uint16_t(hi)) << 16));
}
inline int LParamX(LPARAM l) {
  return std::int16_t(l & 0xFFFF);
}
inline int LParamY(LPARAM l) {
  return std::int16_t((l >> 16) & 0xFFFF);
}

// ---- Windows ---------------------------------------------------------------------
// A window procedure receives every message sent or dispatched to its window.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

enum : std::uint32_t {
  WS_CHILD = 0x0001, // a child of Parent, drawn inside it; otherwise a top-level window
  WS_VISIBLE = 0x0002,
  WS_DISABLED = 0x0004,
  WS_CAPTION = 0x0008, // top-level: has a title bar
  WS_TABSTOP = 0x0010,
  WS_POPUP = 0x0020,      // top-level: not activated when shown (hints, drop-down lists)
  WS_THICKFRAME = 0x0040, // top-level: the user can size it
  // Painting the window leaves out its visible children, which paint their
  // own rectangles in full: no pixel is drawn twice.
  WS_CLIPCHILDREN = 0x0080,
};

struct TCreateParams {
  HWND Parent = 0;
  TRect Bounds; // in the parent's client coordinates; screen for top-level windows
  std::uint32_t Style = 0;
  std::string Caption;
  WNDPROC WndProc = nullptr;
  void* UserData = nullptr;
  // Children: a frame of this width on every side, outside the client area;
  // the window draws it on WM_NCPAINT through GetWindowDC.
  int Border = 0;
};

HWND CreateWindow(const TCreateParams& Params); // sends WM_CREATE
bool DestroyWindow(HWND Wnd);                   // children first; sends WM_DESTROY
bool IsWindow(HWND Wnd);
HWND GetParent(HWND Wnd);
HWND SetParent(HWND Wnd, HWND NewParent);
HWND GetTopLevel(HWND Wnd); // the top-level window that holds Wnd
// A new frame width (the client area grows or shrinks inside the same
// bounds); the whole window is drawn again, frame and client.
bool SetWindowBorder(HWND Wnd, int Border);
void* GetWindowUserData(HWND Wnd);
bool MoveWindow(HWND Wnd, int X, int Y, int Width, int Height,
                bool Repaint); // sends WM_MOVE, WM_SIZE
bool ShowWindow(HWND Wnd, bool Show);
bool IsWindowVisible(HWND Wnd); // the window and all its parents are visible
bool EnableWindow(HWND Wnd, bool Enable);
bool IsWindowEnabled(HWND Wnd);
bool SetWindowText(HWND Wnd, const std::string& Text); // the title of a top-level window
std::string GetWindowText(HWND Wnd);
struct TSurface;
// The icon of a top-level window, its pixels 0xAARRGGBB (see Icon.h).
bool SetWindowIcon(HWND Wnd, const TSurface& Icon);
// Makes a top-level window a dialog of another top-level window, Owner (0:
// of none), which the system keeps it above and shows it as belonging to.
bool SetWindowOwner(HWND Wnd, HWND Owner);
bool GetClientRect(HWND Wnd, TRect& R); // origin 0,0; the frame excluded
bool GetWindowRect(HWND Wnd, TRect& R); // in screen coordinates, the frame included
bool ClientToScreen(HWND Wnd, TPoint& P);
bool ScreenToClient(HWND Wnd, TPoint& P);
HWND ChildWindowFromPoint(HWND Parent, TPoint ClientPoint); // deepest visible child, or Parent
HWND WindowFromPoint(TPoint ScreenPoint);
// Children in creation order; z-order is creation order (later windows on top).
int GetChildCount(HWND Wnd);
HWND GetChild(HWND Wnd, int Index);
bool BringWindowToTop(HWND Wnd);

// ---- The queue -------------------------------------------------------------------
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam,
                    LPARAM LParam); // calls the window procedure now
bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam); // queues it and returns
void PostQuitMessage(int ExitCode);
enum : UINT { PM_NOREMOVE = 0, PM_REMOVE = 1 };
// Takes the next message: posted messages first, then input from the backend,
// then WM_TIMER of a due timer, then WM_PAINT of an invalid window.
bool PeekMessage(MSG& Msg, UINT RemoveFlag);
// The first posted message to Wnd whose number lies in [MsgMin, MsgMax],
// without input, timers or paints: how a sender takes back a message it
// posted and no longer wants delivered.
bool PeekMessage(MSG& Msg, HWND Wnd, UINT MsgMin, UINT MsgMax, UINT RemoveFlag);
bool GetMessage(MSG& Msg); // waits in the backend; false on WM_QUIT
bool WaitMessage();        // waits until a message is there; false when the input has ended
LRESULT DispatchMessage(const MSG& Msg);
bool TranslateMessage(const MSG& Msg); // posts WM_CHAR for a WM_KEYDOWN that makes a character
// Modifier keys as the input last reported them: the high bit of the result is set while down.
SmallInt GetKeyState(int VirtKey);
std::uint32_t GetTickCount();   // the backend's clock in milliseconds; wraps after 49.7 days
std::uint64_t GetTickCount64(); // the same clock, never wrapping

// ---- Timers ----------------------------------------------------------------------
UINT SetTimer(HWND Wnd, UINT IDEvent,
              UINT Elapse); // WM_TIMER with WParam = IDEvent every Elapse ms
bool KillTimer(HWND Wnd, UINT IDEvent);

// ---- Focus, capture, activation -------------------------------------------------------
// SetFocus sends WM_KILLFOCUS (WParam: the new window) to the old window and
// WM_SETFOCUS (WParam: the old window) to the new one; it returns the old one.
HWND SetFocus(HWND Wnd);
HWND GetFocus();
HWND SetCapture(HWND Wnd);
bool ReleaseCapture();
HWND GetCapture();
HWND SetActiveWindow(HWND Wnd); // top-level windows; sends WM_ACTIVATE
enum : WPARAM { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 }; // WParam of WM_ACTIVATE
HWND GetActiveWindow();

// ---- Painting ------------------------------------------------------------------------
struct PAINTSTRUCT {
  HDC hdc = 0;
  bool fErase = false;
  TRect rcPaint;
};
bool InvalidateRect(HWND Wnd, const TRect* R, bool Erase); // nullptr: the whole client area
bool ValidateRect(HWND Wnd, const TRect* R);
bool GetUpdateRect(HWND Wnd, TRect& R); // false when the window is valid
bool UpdateWindow(HWND Wnd);            // sends WM_PAINT now when the window is invalid
HDC BeginPaint(HWND Wnd, PAINTSTRUCT& Paint);
bool EndPaint(HWND Wnd, const PAINTSTRUCT& Paint);
HDC GetDC(HWND Wnd); // 0: the screen
// The whole window, frame included, its origin at the window's top-left corner.
HDC GetWindowDC(HWND Wnd);
int ReleaseDC(HWND Wnd, HDC DC);
HWND WindowFromDC(HDC DC); // 0 for a memory context or the screen's

// ---- GDI objects and drawing --------------------------------------------------------------
// The tallest font, in pixels either way: glyphs of one stay a small fraction of memory.
inline constexpr int MaxFontHeight = 1024;
struct TLogFont {
  int Height = 0; // < 0: character height in pixels; > 0: cell height; at most MaxFontHeight
  int Weight = 400;
  bool Italic = false, Underline = false, StrikeOut = false;
  std::string FaceName;
};
// A character's horizontal extent: A from the pen to its ink (negative when
// the ink reaches left of the pen), B the ink's width, C from the ink's right
// edge to the next pen position; A + B + C is its advance.
struct ABC {
  int abcA = 0;
  UINT abcB = 0;
  int abcC = 0;
};
struct TEXTMETRIC {
  int tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
  int tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0;
};
enum : int { PS_SOLID = 0, PS_DOT = 2, PS_NULL = 5 };
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { SYSTEM_FONT = 13, WHITE_BRUSH = 0, BLACK_BRUSH = 4, NULL_BRUSH = 5, BLACK_PEN = 7 };
enum : UINT { ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004 };

HFONT CreateFontIndirect(const TLogFont& Font);
HBRUSH CreateSolidBrush(COLORREF Color);
HPEN CreatePen(int Style, int Width, COLORREF Color);
HGDIOBJ GetStockObject(int Object);
bool DeleteObject(HGDIOBJ Object);
HGDIOBJ SelectObject(HDC DC, HGDIOBJ Object); // returns the object selected before

bool GetTextMetrics(HDC DC, TEXTMETRIC& Metrics);
bool GetTextExtentPoint(HDC DC, const std::string& Text, TSize& Size);
// The extents of the code points First..Last in the selected font, one an element of Widths.
bool GetCharABCWidths(HDC DC, UINT First, UINT Last, ABC* Widths);
COLORREF SetTextColor(HDC DC, COLORREF Color);
COLORREF SetBkColor(HDC DC, COLORREF Color);
int SetBkMode(HDC DC, int Mode);
bool TextOut(HDC DC, int X, int Y, const std::string& Text);
// TextOut that also gives the extent GetTextExtentPoint would, from the pass
// that draws the text: a caller placing a pen after it need not measure it
// again. Extent is empty when DC is not a context.
bool TextOut(HDC DC, int X, int Y, const std::string& Text, TSize& Extent);
bool ExtTextOut(HDC DC, int X, int Y, UINT Options, const TRect* R, const std::string& Text);
int FillRect(HDC DC, const TRect& R, HBRUSH Brush);
int FrameRect(HDC DC, const TRect& R, HBRUSH Brush);
bool Rectangle(HDC DC, int Left, int Top, int Right, int Bottom); // pen outline, brush inside
bool Ellipse(HDC DC, int Left, int Top, int Right, int Bottom);
bool Polygon(HDC DC, const TPoint* Points, int Count);
bool MoveToEx(HDC DC, int X, int Y, TPoint* Old);
bool LineTo(HDC DC, int X, int Y);
// Lines in the pen from each point to the next, each leaving out its end, as
// LineTo draws them; the pen position stays where it was.
bool Polyline(HDC DC, const TPoint* Points, int Count);
// A bevel one pixel wide along the inside of R: the left and top edges in
// TopLeft, the right and bottom edges in BottomRight (their corners too), the
// pixels that two polylines in solid pens of those colours would draw, in one
// call; the selected pen and the pen position are not used.
bool DrawBevel(HDC DC, const TRect& R, COLORREF TopLeft, COLORREF BottomRight);
COLORREF SetPixel(HDC DC, int X, int Y, COLORREF Color);
COLORREF GetPixel(HDC DC, int X, int Y);
bool DrawFocusRect(HDC DC, const TRect& R);
// Clipping and origin, in the context's logical coordinates.
int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom);
bool GetClipBox(HDC DC, TRect& R);
bool SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Old);
int SaveDC(HDC DC);
bool RestoreDC(HDC DC, int Saved);

// Memory bitmaps: 32-bit pixels 0x00RRGGBB, top row first.
HBITMAP CreateBitmap(int Width, int Height);
bool GetBitmapSize(HBITMAP Bitmap, TSize& Size);
std::uint32_t* GetBitmapBits(HBITMAP Bitmap); // Width * Height pixels
HDC CreateCompatibleDC(HDC DC);
bool DeleteDC(HDC DC);
enum : std::uint32_t { SRCCOPY = 0x00CC0020 };
bool BitBlt(HDC Dst, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
            std::uint32_t Rop);
// Copies the source block SrcWidth x SrcHeight to the block Width x Height,
// stretched by its nearest pixels (at a whole factor each source pixel
// becomes a square of that many).
bool StretchBlt(HDC Dst, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
                int SrcWidth, int SrcHeight, std::uint32_t Rop);
// As StretchBlt, leaving out source pixels of the colour Transparent.
bool TransparentBlt(HDC Dst, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
                    int SrcWidth, int SrcHeight, COLORREF Transparent);

// ---- System colours, metrics, sound, clipboard ----------------------------------------------
enum : int {
  COLOR_SCROLLBAR = 0,
  COLOR_BACKGROUND = 1,
  COLOR_ACTIVECAPTION = 2,
  COLOR_INACTIVECAPTION = 3,
  COLOR_MENU = 4,
  COLOR_WINDOW = 5,
  COLOR_WINDOWFRAME = 6,
  COLOR_MENUTEXT = 7,
  COLOR_WINDOWTEXT = 8,
  COLOR_CAPTIONTEXT = 9,
  COLOR_ACTIVEBORDER = 10,
  COLOR_INACTIVEBORDER = 11,
  COLOR_APPWORKSPACE = 12,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_GRAYTEXT = 17,
  COLOR_BTNTEXT = 18,
  COLOR_INACTIVECAPTIONTEXT = 19,
  COLOR_BTNHIGHLIGHT = 20,
  COLOR_3DDKSHADOW = 21,
  COLOR_3DLIGHT = 22,
  COLOR_INFOTEXT = 23,
  COLOR_INFOBK = 24,
};
COLORREF GetSysColor(int Index);
enum : int {
  SM_CXSCREEN = 0,
  SM_CYSCREEN = 1,
  SM_CYCAPTION = 4,
  SM_CXBORDER = 5,
  SM_CYBORDER = 6,
  SM_CXFRAME = 32,
  SM_CYFRAME = 33,
};
// SM_CYCAPTION and SM_CXFRAME/SM_CYFRAME: the title bar and the frame that a
// top-level window with a caption has around its client area, at the
// screen's density; GetSystemMetricsForDpi gives them at another.
int GetSystemMetrics(int Index);
int GetSystemMetricsForDpi(int Index, UINT Dpi);

// A * B / C rounded half away from zero, in 64 bits so that the product cannot
// overflow.
int MulDiv(int A, int B, int C);

// The screen's density in pixels an inch: the one the user set, else the
// backend's (the headless backend's is 96). Fonts' point sizes and the scaling
// of forms as they load follow it.
int ScreenPixelsPerInch();
// The user's density (48 to 960); 0 gives the backend's again.
void SetScreenPixelsPerInch(int Value);

enum : UINT {
  MB_OK = 0x00000000,
  MB_ICONHAND = 0x00000010,
  MB_ICONQUESTION = 0x00000020,
  MB_ICONEXCLAMATION = 0x00000030,
  MB_ICONASTERISK = 0x00000040,
};
bool MessageBeep(UINT Type); // handed to the backend with its argument

bool SetClipboardText(const std::string& Text);
std::string GetClipboardText();
