// A backend sees win/'s backend interface, never the window manager's
// internal headers.
#include "Backend.h"
#include "Fonts.h"
