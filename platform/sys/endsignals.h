#pragma once
// The signals that end a program from outside (SIGTERM at a shutdown or
// kill, SIGHUP at a logout, SIGINT at Ctrl+C in its terminal), taken as an
// event of the program's own loop: the handler only writes the signal's
// number into a pipe (the one thing a handler may safely do); the loop
// watches the pipe and ends the program in order. SIGPIPE and SIGXFSZ are
// ignored.

namespace plat {

// SIGPIPE ignored for the whole process: a write to a peer that went away
// fails with EPIPE instead of ending the process.
void IgnoreBrokenPipes();
// SIGXFSZ ignored for the whole process (and the children it forks): a
// write past the file size limit (ulimit -f) fails with EFBIG, as a write
// to a full disk fails, instead of ending the process.
void IgnoreFileSizeLimit();
// Catches SIGTERM, SIGHUP and SIGINT from now on; the descriptor to watch
// for reading (-1 when the pipe cannot be made; the signals then keep
// their default). Once only; later calls give the same descriptor.
int CatchEndSignals();
// The signal that arrived (its number), taken from the pipe; 0 when none
// waits.
int TakeEndSignal();
// Waits until the child process `pid` ends or an ending signal arrives
// (CatchEndSignals called before): the child's exit code (128 + the signal
// number when a signal killed it), or -1 with *signal set to the ending
// signal that came first (the child still runs then).
int WaitChildOrEndSignal(int pid, int* signal);
// Ends the process as the signal `sig` does by default, once what it asked
// for is done: whoever waits for the process sees it ended by that signal.
[[noreturn]] void EndBySignal(int sig);

}  // namespace plat
