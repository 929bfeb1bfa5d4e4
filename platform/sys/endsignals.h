#pragma once
// The signals that end a program from outside (SIGTERM at a shutdown or
// kill, SIGHUP at a logout, SIGINT at Ctrl+C in its terminal), taken as an
// event of the program's own loop: the handler only writes the signal's
// number into a pipe (the one thing a handler may safely do); the loop
// watches the pipe and ends the program in order. SIGPIPE is ignored.

namespace plat {

// SIGPIPE ignored for the whole process: a write to a peer that went away
// fails with EPIPE instead of ending the process.
void IgnoreBrokenPipes();
// Catches SIGTERM, SIGHUP and SIGINT from now on; the descriptor to watch
// for reading (-1 when the pipe cannot be made; the signals then keep
// their default). Once only; later calls give the same descriptor.
int CatchEndSignals();
// The signal that arrived (its number), taken from the pipe; 0 when none
// waits.
int TakeEndSignal();

}  // namespace plat
