/*
 * Goes past SDL to Xlib for the display's density and a window's transient-for property. The
 * density is read over a connection opened and closed within the call; the two window functions
 * borrow SDL's own connection, which they must not close, and do nothing for a window that is not
 * on X11.
 */
#include "XHints.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstdlib>

int XDisplayDpi() {
  if (SDL_strcmp(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "", "x11") != 0)
    return 0;
  Display* D = XOpenDisplay(nullptr);
  if (!D) return 0;
  XrmInitialize();
  int Dpi = 0;
  if (const char* Resources = XResourceManagerString(D)) {
    XrmDatabase Db = XrmGetStringDatabase(Resources);
    char* Type = nullptr;
    XrmValue Value;
    // Value.addr points into the database, so the number is taken before that is destroyed; text
    // that is no number gives 0 and falls through to the screen's size.
    if (Db && XrmGetResource(Db, "Xft.dpi", "Xft.Dpi", &Type, &Value) && Value.addr)
      Dpi = int(std::lround(std::atof(Value.addr)));
    if (Db) XrmDestroyDatabase(Db);
  }
  const int Screen = DefaultScreen(D), Millimetres = DisplayHeightMM(D, Screen);
  // 25.4 millimetres to the inch: 1080 pixels over 286 mm give 96.
  if (!Dpi && Millimetres > 0)
    Dpi = int(std::lround(DisplayHeight(D, Screen) * 25.4 / Millimetres));
  XCloseDisplay(D);
  return Dpi;
}

void ClearTransientForRoot(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  // SDL_GetWindowWMInfo fails unless the caller has filled in the version.
  SDL_VERSION(&Info.version);
  if (!Window || !SDL_GetWindowWMInfo(Window, &Info) || Info.subsystem != SDL_SYSWM_X11) return;
  Display* D = Info.info.x11.display;
  ::Window W = Info.info.x11.window, For = 0;
  XWindowAttributes Attributes;
  if (!XGetTransientForHint(D, W, &For) || !XGetWindowAttributes(D, W, &Attributes)) return;
  // A hint that names any window but the root stays.
  if (For == Attributes.root) XDeleteProperty(D, W, XA_WM_TRANSIENT_FOR);
}

void SetTransientFor(SDL_Window* Window, SDL_Window* Owner) {
  SDL_SysWMinfo Info, OwnerInfo;
  SDL_VERSION(&Info.version);
  SDL_VERSION(&OwnerInfo.version);
  if (!Window || !SDL_GetWindowWMInfo(Window, &Info) || Info.subsystem != SDL_SYSWM_X11) return;
  Display* D = Info.info.x11.display;
  if (Owner && SDL_GetWindowWMInfo(Owner, &OwnerInfo) && OwnerInfo.subsystem == SDL_SYSWM_X11)
    XSetTransientForHint(D, Info.info.x11.window, OwnerInfo.info.x11.window);
  else
    XDeleteProperty(D, Info.info.x11.window, XA_WM_TRANSIENT_FOR);
  // Xlib buffers requests; this sends the change now.
  XFlush(D);
}
