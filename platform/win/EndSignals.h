// EndSignals.h - SIGTERM and SIGINT ask the program to end, as closing its
// main form does: the input ends, modal loops and waits return, the forms and
// the tables are closed and the program exits with code 0.
//
// A signal may reach any thread, and a thread of a library (SDL's) that takes
// it would leave the main thread asleep in its wait. So from BlockEndSignals
// on, both signals are blocked in the calling thread and in every thread it
// starts later, and from WatchEndSignals on one thread of their own waits for
// them: it records the request, makes EndRequestFd readable and calls the
// waker that the backend set, which wakes the backend's wait. The message loop
// finds the request at its next wait and ends the input.
//
// That thread starts at the program's first wait, not before: while a process
// has one thread the C library takes no locks, and the start is measurably
// faster for it (Xlib reads the half-megabyte Compose table a character at a
// time as the display opens, each read a lock once a second thread exists).
// A signal that comes before then waits, blocked, for the thread to take it.
#pragma once

// Called once by the main thread before any other thread starts (the driver
// calls it before it creates the backend); later calls do nothing.
void BlockEndSignals();

// Starts the thread that takes the signals, once BlockEndSignals has blocked
// them (a program that never called it keeps the signals' usual effect);
// called on the main thread before every wait, only the first call counts.
void WatchEndSignals();

// Whether a signal asked the program to end; any thread may ask.
bool EndRequested();

// A descriptor that becomes readable once the program is asked to end, for a
// wait outside the backend (the driver's script read); -1 before
// BlockEndSignals.
int EndRequestFd();

// The backend's way to wake its wait from another thread; nullptr for none.
// It is called on the signals' thread, so it must be safe there.
void SetEndWaker(void (*Waker)());
