#pragma once
// SIGTERM, SIGHUP and SIGINT end the program as a closed window does when
// no question can be asked (a shutdown, a logout, a kill): the open
// drawing's work state is kept as a recovery copy that the next open
// offers, the drawing gets its own name back, the markers and scratch files
// go, and the program ends with 0. The signal is taken as an event of the
// window's loop (platform/sys/endsignals.h), never in the handler. The
// signals are caught from the program's start (main); one that came before
// the window's loop ran is served as soon as it runs, before the main
// window, under the start assistant or any box of the start alike.

// Watches for the ending signals from now on while the application lives
// (called once the application object is made).
void EndSignalsServe();
