// A test double loaded before the C library (LD_PRELOAD) into the program
// under test: a rename onto the name that AD_HOLD_AFTER_RENAME gives is
// done, then the process waits there for AD_HOLD_MS milliseconds (3000
// when unset), so that a test's signal arrives after the output is in
// place and before the run has ended.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern "C" int rename(const char* from, const char* to) {
  using Fn = int (*)(const char*, const char*);
  static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "rename"));
  const int r = real(from, to);
  const char* hold = std::getenv("AD_HOLD_AFTER_RENAME");
  if (r == 0 && hold && std::strcmp(hold, to) == 0) {
    const char* ms = std::getenv("AD_HOLD_MS");
    usleep(useconds_t(ms ? std::atoi(ms) : 3000) * 1000);
  }
  return r;
}
