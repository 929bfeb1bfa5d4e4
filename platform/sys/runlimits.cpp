// Process bounds over setrlimit and alarm.
#include "platform/sys/runlimits.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace plat {

namespace {
volatile sig_atomic_t g_alarmCode = 1;
void OnAlarm(int) { _exit(g_alarmCode); }
}  // namespace

bool LimitAddressSpace(uint64_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer reserves terabytes of shadow memory up front: a
  // bound on the address space would stop it before the program runs. The
  // time bound still holds in such a build.
  (void)bytes;
  return true;
#else
  rlimit r{};
  if (getrlimit(RLIMIT_AS, &r) != 0) return false;
  rlim_t want = rlim_t(bytes);
  if (r.rlim_max != RLIM_INFINITY && want > r.rlim_max) want = r.rlim_max;
  r.rlim_cur = want;
  return setrlimit(RLIMIT_AS, &r) == 0;
#endif
}

void EndAfterSeconds(unsigned seconds, int code) {
  g_alarmCode = code;
  struct sigaction sa {};
  sa.sa_handler = &OnAlarm;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGALRM, &sa, nullptr);
  alarm(seconds);
}

}  // namespace plat
