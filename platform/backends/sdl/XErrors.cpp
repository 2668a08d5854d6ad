/*
 * Installs one process-wide X error handler that drops BadWindow replies to SendEvent requests and
 * forwards other errors to its predecessor.
 */
#include "XErrors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler GPrevious = nullptr;

int OnXError(Display* D, XErrorEvent* E) {
  if (E->error_code == BadWindow && E->request_code == X_SendEvent) return 0;
  return GPrevious ? GPrevious(D, E) : 0;
}

} // namespace

void KeepGoneWindowsHarmless() {
  XErrorHandler Previous = XSetErrorHandler(OnXError);
  // On a second call Xlib hands back OnXError itself; storing that would make the handler call
  // itself without end.
  if (Previous != OnXError) GPrevious = Previous;
}
