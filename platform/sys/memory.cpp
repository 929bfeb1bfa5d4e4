// Free physical memory from the system's page counts.
#include "platform/sys/memory.h"

#include <unistd.h>

namespace plat {

uint64_t FreePhysicalMemory() {
  long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : 0;
}

}  // namespace plat
