// The ending signals through a self-pipe (endsignals.h).
#include "platform/sys/endsignals.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <initializer_list>

namespace plat {

namespace {

// Turns SIGTERM, SIGHUP and SIGINT into bytes that ordinary code can read. CatchEndSignals makes
// the pipe held here and then installs OnEndSignal, which writes to end [1]; TakeEndSignal and
// WaitChildOrEndSignal read from end [0]. A value of -1 means there is no pipe, which both readers
// test for. EndBySignal is the last step, as it does not return.
int g_pipe[2] = {-1, -1};

void OnEndSignal(int sig) {
  // Async-signal-safe only: one byte into the pipe, errno kept.
  const int saved = errno;
  const unsigned char b = static_cast<unsigned char>(sig);
  (void)!write(g_pipe[1], &b, 1);
  errno = saved;
}

}  // namespace

void IgnoreBrokenPipes() {
  struct sigaction sa {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGPIPE, &sa, nullptr);
}

void IgnoreFileSizeLimit() {
  struct sigaction sa {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGXFSZ, &sa, nullptr);
}

int CatchEndSignals() {
  if (g_pipe[0] >= 0) return g_pipe[0];
  // Non-blocking, so that a full pipe cannot hang the handler and an empty one makes TakeEndSignal
  // return 0. The pipe must exist before the handlers are installed below, since they write to it.
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return -1;
  }
  struct sigaction sa {};
  sa.sa_handler = &OnEndSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &sa, nullptr);
  return g_pipe[0];
}

int TakeEndSignal() {
  if (g_pipe[0] < 0) return 0;
  unsigned char b = 0;
  for (;;) {
    const ssize_t r = read(g_pipe[0], &b, 1);
    if (r == 1) return b;
    if (r < 0 && errno == EINTR) continue;
    return 0;
  }
}

int WaitChildOrEndSignal(int pid, int* signal) {
  *signal = 0;
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // A child that exits with 3 gives 3; one killed by SIGKILL (9) gives 137.
    if (r == pid) return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r < 0 && errno != EINTR) return -1;
    // The pipe is looked at every few milliseconds, the child between.
    struct pollfd p {g_pipe[0], POLLIN, 0};
    if (g_pipe[0] >= 0 && poll(&p, 1, 20) > 0) {
      if (const int sig = TakeEndSignal(); sig != 0) {
        *signal = sig;
        return -1;
      }
    } else if (g_pipe[0] < 0) {
      usleep(20000);
    }
  }
}

void EndBySignal(int sig) {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  // A blocked signal would only stay pending after raise, and the process would end through _Exit
  // instead.
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  std::_Exit(128 + sig);
}

}  // namespace plat
