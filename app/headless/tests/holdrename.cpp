// A test double loaded before the C library (LD_PRELOAD) into the program
// under test, holding a rename onto a given name for AD_HOLD_MS
// milliseconds (3000 when unset):
// - AD_HOLD_AFTER_RENAME: the rename is done, then the process waits, so
//   that a test's signal arrives after the output is in place and before
//   the run has ended;
// - AD_HOLD_BEFORE_RENAME: the process waits, then renames, so that a test
//   can end the program while its run is about to put the output in place.
// When AD_HOLD_MARK names a file, it is made as the wait begins.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {
bool Named(const char* variable, const char* to) {
  const char* name = std::getenv(variable);
  return name && std::strcmp(name, to) == 0;
}
void Hold() {
  if (const char* mark = std::getenv("AD_HOLD_MARK")) {
    const int fd = open(mark, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) close(fd);
  }
  const char* ms = std::getenv("AD_HOLD_MS");
  usleep(useconds_t(ms ? std::atoi(ms) : 3000) * 1000);
}
}  // namespace

extern "C" int rename(const char* from, const char* to) {
  using Fn = int (*)(const char*, const char*);
  static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "rename"));
  if (Named("AD_HOLD_BEFORE_RENAME", to)) Hold();
  const int r = real(from, to);
  if (r == 0 && Named("AD_HOLD_AFTER_RENAME", to)) Hold();
  return r;
}
