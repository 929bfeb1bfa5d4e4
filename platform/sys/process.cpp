// Starting programs with an argument vector, and the shell's open action.
#include "platform/sys/process.h"

#include <spawn.h>
#include <sys/prctl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/sys/errors.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

// Starts other programs through posix_spawn or fork, waits for or kills them, exchanges small
// fixed records with them, and opens documents and addresses the way a shell would. StartProcess,
// RunProcessFor and StartProcessWithChannel all go through Spawn, which resolves the program,
// prepares the child's state and decides who reaps it. ShellExecute sits on top: it locates a
// file, then runs it through StartProcess or hands it to OpenWithProgram. Texts arrive in ANSI and
// are converted to UTF-8 before they reach the system. Failures to start are reported by return
// value together with SetLastError, which ShellExecute reads back to choose its code.
extern char** environ;

namespace plat {

namespace {

// Requires a regular file because folders normally carry the execute bit too and would pass access
// alone. stat follows links, so a link to a program counts.
bool IsExecutableFile(const std::string& native) {
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(native.c_str(), X_OK) == 0;
}

bool LooksLikeAddress(const std::string& s) {
  for (const char* scheme : {"http://", "https://", "mailto:", "file://", "ftp://"}) {
    size_t n = std::char_traits<char>::length(scheme);
    if (s.size() > n && AnsiSameText(s.substr(0, n), scheme)) return true;
  }
  return false;
}


}  // namespace

bool GetEnvironmentVariable(const std::string& name, std::string* value) {
  const char* v = std::getenv(name.c_str());
  if (!v) return false;
  if (value) *value = v;
  return true;
}

bool SetEnvironmentVariable(const std::string& name, const std::string& value, bool replace) {
  if (name.empty() || name.find('=') != std::string::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (::setenv(name.c_str(), value.c_str(), replace ? 1 : 0) != 0) {
    SetLastErrorFromErrno();
    return false;
  }
  return true;
}

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }
bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

std::string FindProgramOnPath(const std::string& nativeName) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  // Running up to and including p.size() lets a trailing colon count as an empty entry, which
  // means the current folder. For "/bin:" the passes start at 0 and 5; the second yields "." and
  // the next start, 6, ends the loop.
  for (size_t i = 0; i <= p.size();) {
    size_t j = p.find(':', i);
    if (j == std::string::npos) j = p.size();
    std::string dir = p.substr(i, j - i);
    if (dir.empty()) dir.push_back('.');
    std::string cand = dir + "/" + nativeName;
    if (IsExecutableFile(cand)) return cand;
    i = j + 1;
  }
  return {};
}

namespace {
// In a child of ForkChild: the process that forked it (0 elsewhere).
pid_t g_forkParent = 0;
}  // namespace

int ForkChild(int (*body)(void* arg), void* arg) {
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    SetLastErrorFromErrno();
    return -1;
  }
  if (pid == 0) {
    // The child ends with its parent: a parent killed outright (SIGKILL,
    // which it cannot pass on) would leave it running under another parent,
    // finishing work that nobody waits for any more. The parent may have
    // died between the fork and the request: then it is gone already.
    g_forkParent = parent;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(128 + SIGKILL);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be written twice. The body's result becomes the exit status, of which only
    // the low 8 bits reach the parent.
    _exit(body(arg));
  }
  return int(pid);
}

// An orphan is handed to another parent, so a changed getppid shows that the forking process has
// ended. In a process not made by ForkChild the stored id is 0 and the answer is false.
bool ForkParentGone() { return g_forkParent != 0 && getppid() != g_forkParent; }

bool KillProcess(int pid) {
  if (pid <= 0 || kill(pid, SIGKILL) != 0) {
    SetLastErrorFromErrno();
    return false;
  }
  return true;
}

// Gives the exit status, or 128 plus the signal number for a killed child, so SIGKILL (9) gives
// 137. The call reaps the child, so a second wait for the same pid gives -1.
int WaitProcess(int pid) {
  int status = 0;
  pid_t r;
  do r = waitpid(pid, &status, 0);
  while (r < 0 && errno == EINTR);
  if (r < 0) return -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int CurrentProcessId() { return int(getpid()); }

// Identifies a process beyond its pid, which the system reuses: the same pid with another start
// time gives another stamp. Empty means no such running process, or that its record could not be
// read.
std::string ProcessStartStamp(int pid) {
  if (pid <= 0) return {};
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return {};
  // After the program name in parentheses (which may hold blanks): the
  // state, then 18 fields, then the start time in clock ticks since boot.
  size_t close = line.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream fields(line.substr(close + 1));
  std::string state, field;
  fields >> state;
  // A zombie or dead process still has an entry in /proc but does no more work, so it counts as
  // gone.
  if (state.empty() || state == "Z" || state == "X" || state == "x") return {};
  // The state is field 3 of the record, so 19 further reads end on field 22, the start time. A
  // record that is too short leaves the stream failed and is rejected below.
  for (int i = 0; i < 19 && fields >> field; ++i) {
  }
  if (field.empty() || !fields) return {};
  // Start times count from boot and can repeat after a restart, so the boot id goes in front. It
  // cannot change while this process lives and is read once.
  static const std::string boot = [] {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id;
  }();
  return boot + "/" + field;
}

std::string HostName() {
  char name[256] = {};
  // One byte is held back from the zeroed buffer so the name stays terminated even when it is cut
  // off.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

namespace {

// Starts the program; with channelFd >= 0 that descriptor becomes the
// child's descriptor 3. Without exitCode the child is reaped in the
// background unless keepChild (the caller then waits for it).
bool Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
           int* exitCode, int* pid, int channelFd, bool keepChild = false) {
  if (program.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  // A name with a separator is taken as a path; a bare name is looked up on PATH only.
  std::string exe = program.find_first_of("/\\") != std::string::npos ? OsPath(program)
                                                                      : FindProgramOnPath(NativePath(program));
  if (exe.empty() || !IsExecutableFile(exe)) {
    struct stat st;
    // Something that exists but cannot be run, such as a folder or a file without the execute bit,
    // reports access denied instead of not found. ShellExecute turns the two into different codes.
    SetLastError(!exe.empty() && stat(exe.c_str(), &st) == 0 ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
    return false;
  }
  std::string dir;
  if (!workDir.empty()) {
    dir = OsPath(workDir);
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return false;
    }
  }
  std::vector<std::string> argStore;
  argStore.push_back(exe);
  for (const std::string& a : args) argStore.push_back(AnsiToUtf8(a));
  std::vector<char*> argv;
  // These pointers lead into the strings of argStore, so it must be complete before this loop and
  // stay unchanged until posix_spawn returns.
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  if (channelFd >= 0) posix_spawn_file_actions_adddup2(&fa, channelFd, 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  // The signal mask and ignored signals survive exec. Without this reset a child would start with
  // whatever this process blocks or ignores.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  // A child the caller waits for gets a process group of its own, so that
  // stopping it stops what it started too.
  if (keepChild) {
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);
  pid_t child = 0;
  int rc = posix_spawn(&child, exe.c_str(), &fa, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    // posix_spawn returns its error code and need not set errno, so rc is passed on explicitly.
    SetLastErrorFromErrno(rc);
    return false;
  }
  if (pid) *pid = child;
  if (keepChild) {
    SetLastError(ERROR_SUCCESS);
    return true;
  }
  if (!exitCode) {
    // Nobody waits for it: reap it in the background so it leaves no zombie.
    std::thread([child] {
      // Waits for this one pid, so the thread cannot take the status of a child that other code is
      // waiting for.
      int st;
      while (waitpid(child, &st, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    SetLastError(ERROR_SUCCESS);
    return true;
  }
  int st = 0;
  while (waitpid(child, &st, 0) < 0) {
    if (errno != EINTR) {
      SetLastErrorFromErrno();
      return false;
    }
  }
  *exitCode = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
  SetLastError(ERROR_SUCCESS);
  return true;
}

}  // namespace

bool StartProcess(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workDir, int* exitCode, int* pid) {
  return Spawn(program, args, workDir, exitCode, pid, -1);
}

// Returns 0 when the program ended by itself, 1 when the time ran out, 2 when stop asked for the
// end, and -1 when starting or waiting failed. exitCode is written only with 0.
int RunProcessFor(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
                  int timeoutMs, bool (*stop)(), int* exitCode) {
  int child = -1;
  if (!Spawn(program, args, workDir, nullptr, &child, -1, true)) return -1;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int outcome = 1;
  for (;;) {
    int st = 0;
    const pid_t r = waitpid(child, &st, WNOHANG);
    if (r == child) {
      kill(-child, SIGKILL);  // what it left running in its group
      if (exitCode) *exitCode = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1;
      return 0;
    }
    if (r < 0 && errno != EINTR) {
      SetLastErrorFromErrno();
      return -1;
    }
    // stop is asked before the clock is checked, so it wins when both apply. With a timeout of 0
    // the child is still polled once and stop asked once before the result is 1.
    if (stop && stop()) {
      outcome = 2;
      break;
    }
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The negative number addresses the whole process group, whose id equals the child's pid because
  // Spawn was called with keepChild. The wait below then reaps the child itself.
  kill(-child, SIGKILL);
  int st = 0;
  while (waitpid(child, &st, 0) < 0 && errno == EINTR) {
  }
  return outcome;
}

bool StartProcessWithChannel(const std::string& program, const std::vector<std::string>& args,
                             const std::string& workDir, int* channel, int* pid) {
  int fds[2];
  // SOCK_SEQPACKET keeps record boundaries, so one send arrives as one receive. Close-on-exec
  // keeps both ends out of other programs started meanwhile, which would hold the channel open.
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) {
    SetLastErrorFromErrno();
    return false;
  }
  // The child's end loses its close-on-exec flag through the duplication.
  const bool ok = Spawn(program, args, workDir, nullptr, pid, fds[1]);
  // The parent must drop its copy of the child's end, or ChannelReceive would never see the
  // channel close when the child exits.
  close(fds[1]);
  if (!ok) {
    close(fds[0]);
    return false;
  }
  *channel = fds[0];
  return true;
}

// Never blocks: a full queue gives false, as does a closed peer, which MSG_NOSIGNAL keeps from
// raising SIGPIPE. A record is three 32-bit values, 12 bytes.
bool ChannelSend(int channel, const TChannelMessage& m) {
  if (channel < 0) return false;
  const int32_t rec[3] = {m.message, m.wParam, m.lParam};
  ssize_t n;
  do {
    n = send(channel, rec, sizeof rec, MSG_NOSIGNAL | MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  return n == ssize_t(sizeof rec);
}

// Returns 1 with a message, 0 when none came within waitMs, and -1 when the other end has closed
// or the channel failed. A waitMs of 0 only looks; a negative one waits without limit.
int ChannelReceive(int channel, TChannelMessage& m, int waitMs) {
  if (channel < 0) return -1;
  pollfd p{channel, POLLIN, 0};
  int r;
  do {
    r = poll(&p, 1, waitMs);
  } while (r < 0 && errno == EINTR);
  if (r <= 0) return 0;
  int32_t rec[3];
  ssize_t n;
  do {
    n = recv(channel, rec, sizeof rec, MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n == 0 || (n < 0 && errno != EAGAIN)) return -1;
  if (n != ssize_t(sizeof rec)) return 0;  // a short record is dropped
  m = TChannelMessage{rec[0], rec[1], rec[2]};
  return 1;
}

void ChannelClose(int channel) {
  if (channel >= 0) close(channel);
}

bool OpenWithProgram(const std::string& fileOrUrl, const std::string& workDir) {
  std::string arg;
  if (LooksLikeAddress(fileOrUrl)) {
    arg = fileOrUrl;
  } else {
    std::string native = OsPath(fileOrUrl);
    struct stat st;
    if (native.empty() || stat(native.c_str(), &st) != 0) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return false;
    }
    // Absolute, so that it can never be taken for an option.
    arg = GetFullPathName(FromNativePath(native));
  }
  // No exit code is requested, so true means that xdg-open was started, not that it managed to
  // open the file.
  if (!StartProcess("xdg-open", {arg}, workDir)) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND) SetLastError(ERROR_NO_ASSOCIATION);
    return false;
  }
  return true;
}

// Quotes group blanks and are removed; there is no escape for a literal quote. The text a "b c"d
// "" gives three arguments: a, then b cd, then an empty one. An unclosed quote runs to the end.
std::vector<std::string> SplitParams(const std::string& params) {
  std::vector<std::string> out;
  std::string cur;
  bool inArg = false, quoted = false;
  for (char c : params) {
    if (c == '"') {
      quoted = !quoted;
      inArg = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArg) out.push_back(cur);
      cur.clear();
      inArg = false;
    } else {
      cur += c;
      inArg = true;
    }
  }
  if (inArg) out.push_back(cur);
  return out;
}

// Returns 42 on success and a code below 33 on failure, following the ShellExecute convention that
// values above 32 mean success: 2 not found, 3 bad folder, 5 access denied, 8 out of memory, 31
// nothing to open it with.
int32_t ShellExecute(const std::string& file, const std::string& params, const std::string& folder) {
  if (file.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 2;
  }
  struct stat fst;
  if (!folder.empty() && (stat(OsPath(folder).c_str(), &fst) != 0 || !S_ISDIR(fst.st_mode))) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 3;
  }
  if (LooksLikeAddress(file)) return OpenWithProgram(file, folder) ? 42 : 31;

  // The file as named, relative names taken in the folder first.
  std::string native;
  bool relative = SlashPath(file)[0] != '/';
  if (relative && !folder.empty()) {
    std::string f = SlashPath(folder);
    if (f.back() != '/') f += '/';
    std::string cand = OsPath(f + file);
    struct stat st;
    if (stat(cand.c_str(), &st) == 0) native = cand;
  }
  if (native.empty()) {
    std::string cand = OsPath(file);
    struct stat st;
    if (stat(cand.c_str(), &st) == 0) native = cand;
  }
  // PATH comes last and only for a bare name, so a file in the given folder or the current one
  // takes precedence.
  if (native.empty() && SlashPath(file).find('/') == std::string::npos) native = FindProgramOnPath(NativePath(file));
  if (native.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 2;
  }
  std::string ansi = FromNativePath(native);
  // Programs are run directly with their parameters. Anything else, folders included, goes to the
  // desktop's opener, and params is not used there.
  if (IsExecutableFile(native)) {
    if (StartProcess(ansi, SplitParams(params), folder)) return 42;
    uint32_t e = GetLastError();
    return e == ERROR_ACCESS_DENIED ? 5 : e == ERROR_NOT_ENOUGH_MEMORY ? 8 : 2;
  }
  if (OpenWithProgram(ansi, folder)) return 42;
  return GetLastError() == ERROR_FILE_NOT_FOUND ? 2 : 31;
}

}  // namespace plat
