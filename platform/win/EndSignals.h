// EndSignals.h - SIGTERM and SIGINT ask the program to end, as closing its
// main form does: the input ends, modal loops and waits return, the forms and
// the tables are closed and the program exits with code 0.
//
// A signal may reach any thread, and a thread of a library (SDL's) that takes
// it would leave the main thread asleep in its wait. So from WatchEndSignals
// on, both signals are blocked in the calling thread and in every thread it
// starts later, and one thread of their own waits for them: it records the
// request, makes EndRequestFd readable and calls the waker that the backend
// set, which wakes the backend's wait. The message loop finds the request at
// its next wait and ends the input.
#pragma once

// Called once by the main thread before any other thread starts (the driver
// calls it before it creates the backend); later calls do nothing.
void WatchEndSignals();

// Whether a signal asked the program to end; any thread may ask.
bool EndRequested();

// A descriptor that becomes readable once the program is asked to end, for a
// wait outside the backend (the driver's script read); -1 before
// WatchEndSignals.
int EndRequestFd();

// The backend's way to wake its wait from another thread; nullptr for none.
// It is called on the signals' thread, so it must be safe there.
void SetEndWaker(void (*Waker)());
