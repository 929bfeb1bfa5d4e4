// System facts for support reports (see sysinfo.h).
#include "platform/sys/sysinfo.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/sys/memory.h"
#include "platform/sys/process.h"

namespace plat {

// Collects the facts from uname, the password database, sysconf and the platform's own queries. A
// failed uname leaves its four texts empty, and a user without a password entry is named from
// USER.
SystemFacts GetSystemFacts() {
  SystemFacts f;
  utsname u{};
  if (uname(&u) == 0) {
    f.systemName = u.sysname;
    f.release = u.release;
    f.version = u.version;
    f.machine = u.machine;
  }
  f.computerName = HostName();
  if (const passwd* pw = getpwuid(getuid())) f.userName = pw->pw_name;
  if (f.userName.empty())
    if (const char* u2 = std::getenv("USER")) f.userName = u2;
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  // Widened before multiplying: 4194304 pages of 4096 bytes are 17179869184 bytes, too many for 32
  // bits.
  if (pages > 0 && size > 0) f.totalMemory = uint64_t(pages) * uint64_t(size);
  f.freeMemory = FreePhysicalMemory();
  f.processors = int(sysconf(_SC_NPROCESSORS_ONLN));
  f.pageSize = size > 0 ? int(size) : 0;
  return f;
}

}  // namespace plat
