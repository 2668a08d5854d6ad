// XHints.h - what the SDL backend sets right on an X window that SDL leaves
// wrong.
#pragma once

struct SDL_Window;

// Without a window manager's atoms on the server (Xvfb alone, a minimal
// manager), SDL marks every window with a border as transient for the root
// window, which tells a window manager that the program's main window is a
// dialog. A window is transient only for the window it belongs to: the mark
// SDL left is taken off again. Harmless on other video drivers.
void ClearTransientForRoot(SDL_Window* Window);
// Marks Window transient for Owner, as a dialog of that window, or for none
// when Owner is null.
void SetTransientFor(SDL_Window* Window, SDL_Window* Owner);

// The X display's density: the one the desktop set in the X resources
// (Xft.dpi), which the desktop's own programs follow, else the screen's size
// in pixels over its size in millimetres (what Xvfb -dpi sets); 0 when X is
// not the video driver.
int XDisplayDpi();
