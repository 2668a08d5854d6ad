// XErrors.h - what the SDL backend changes in how Xlib answers errors.
#pragma once

// An X error that only says a window is gone no longer ends the program.
// SDL wakes a loop that waits for input by sending an event, over a
// connection of its own, to the window that had the focus when the wait
// began; when the program has destroyed that window by the time the server
// reads the request, the server answers BadWindow, and Xlib's default answer
// to any error is to end the program. Nothing is lost by going on: the event
// was for a window that no longer exists. Every other error is answered as
// before. Called before SDL starts: SDL's own handler then hands errors on
// to this one, and SDL puts this one back when it ends, before it closes the
// connection where the error of a late wake-up may still be waiting. Harmless
// where SDL takes another video driver.
void KeepGoneWindowsHarmless();
