// The ending signals through a self-pipe (endsignals.h).
#include "platform/sys/endsignals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace plat {

namespace {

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

int CatchEndSignals() {
  if (g_pipe[0] >= 0) return g_pipe[0];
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

}  // namespace plat
