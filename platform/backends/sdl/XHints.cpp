#include "XHints.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

void ClearTransientForRoot(SDL_Window* Window) {
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  if (!Window || !SDL_GetWindowWMInfo(Window, &Info) || Info.subsystem != SDL_SYSWM_X11) return;
  Display* D = Info.info.x11.display;
  ::Window W = Info.info.x11.window, For = 0;
  XWindowAttributes Attributes;
  if (!XGetTransientForHint(D, W, &For) || !XGetWindowAttributes(D, W, &Attributes)) return;
  if (For == Attributes.root) XDeleteProperty(D, W, XA_WM_TRANSIENT_FOR);
}
