#pragma once
// Starting other programs and opening files with their programs.
// Programs are started directly with an argument vector (posix_spawn), never
// through a shell, so no text handed over is ever interpreted as a command.
// Texts are platform texts (ANSI); names go through OsPath (paths.h).

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The value of an environment variable as the environment holds it (bytes,
// not converted); false when it is not set. The one way outside platform/ to
// read the environment.
bool GetEnvironmentVariable(const std::string& name, std::string* value);
// Sets an environment variable of the process (for the programs it starts
// and the libraries it loads); with replace false a value already set
// stays. False when the name is empty or holds "=". The one way outside
// platform/ to change the environment.
bool SetEnvironmentVariable(const std::string& name, const std::string& value, bool replace = true);
// Whether the program's standard input is a terminal (a person typing), not
// a pipe or a file.
bool StandardInputIsTerminal();
// True when the error output goes to a terminal (a progress line is shown there).
bool StandardErrorIsTerminal();
// A bare program name (native) found as an executable file on $PATH
// ("/usr/bin:/bin" when unset): its native path, or empty when none.
std::string FindProgramOnPath(const std::string& nativeName);

// Starts program (a path, or a bare name searched on $PATH) with the given
// arguments (argv[1..]) in workDir (the current folder when empty).
// With exitCode null the call returns at once and the child is reaped in the
// background; otherwise it waits and stores the exit status (128 + signal
// number when the child was killed). The child's pid goes to *pid when given.
bool StartProcess(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workDir, int* exitCode = nullptr, int* pid = nullptr);

// Starts program as StartProcess does and waits for it at most timeoutMs,
// asking `stop` (when given) every few milliseconds whether to give up; a
// child still running then is killed. 0 it ended (its exit status in
// *exitCode, 128 + the signal number when killed by one), 1 the time ran
// out, 2 stopped, -1 it could not start (the last error says why). The
// program runs in a process group of its own; whatever it started there is
// stopped with it when it ends or is stopped.
int RunProcessFor(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
                  int timeoutMs, bool (*stop)(), int* exitCode);

// Starts program as StartProcess does (without waiting) with one end of a
// message channel as its file descriptor 3: a local socket that carries
// whole records of three 32-bit values, in both directions. The other end
// goes to *channel. False when it could not start.
bool StartProcessWithChannel(const std::string& program, const std::vector<std::string>& args,
                             const std::string& workDir, int* channel, int* pid = nullptr);
struct TChannelMessage {
  int32_t message, wParam, lParam;
};
// False when the record could not be sent (the other end gone or full).
bool ChannelSend(int channel, const TChannelMessage& m);
// 1 a record arrived, 0 none within waitMs, -1 the other end closed.
int ChannelReceive(int channel, TChannelMessage& m, int waitMs);
void ChannelClose(int channel);

// A copy of the running program as a child process (fork): `body` runs in
// the child, which then ends with body's result without running exit
// handlers. For work that must be stoppable at any instant (tests of what a
// killed process leaves behind). The child ends with its parent (SIGKILL
// when the calling thread's process ends, however it ends), and at once
// when the parent ended before the child could ask for that. The child's
// pid, or -1.
int ForkChild(int (*body)(void* arg), void* arg);
// In a child of ForkChild: true when the parent that forked it has ended
// (work done for it, such as putting its output in place, is then left
// undone). False in any other process.
bool ForkParentGone();
// Ends a process at once, as a power switch would (SIGKILL).
bool KillProcess(int pid);
// Waits for a child to end: its exit code, 128 + the signal number when it
// was killed, -1 when there is no such child.
int WaitProcess(int pid);

// This process's id.
int CurrentProcessId();
// What tells a running process from a later one that got the same id: the
// machine's boot and the moment the process started (in clock ticks), as a
// text; two processes of different ids may have the same stamp. Empty when
// no process of that id runs (one that ended but was not yet waited for
// counts as ended).
std::string ProcessStartStamp(int pid);
// The machine's network name; empty when it has none.
std::string HostName();

// Opens a file or address with the user's program for it (xdg-open), without
// waiting for that program.
bool OpenWithProgram(const std::string& fileOrUrl, const std::string& workDir = {});

// Splits a parameter text into arguments: blanks separate, double quotes
// group ("a b" is one argument, "" an empty one), nothing else is special.
std::vector<std::string> SplitParams(const std::string& params);

// The shell's open action: an executable file is started with params split
// by SplitParams in folder; any other existing file (or an http/https/mailto
// address) is opened with its program, the params being ignored.
// Results as the program expects of its shell: above 32 on success, else
// 2 (file not found), 3 (path not found), 5 (access denied), 8 (out of
// memory) or 31 (no program for the file). The last error is set too.
int32_t ShellExecute(const std::string& file, const std::string& params, const std::string& folder);

}  // namespace plat
