#pragma once
// What the system tells about itself for a support report: its name and
// release, the machine, the logged-in user and the memory.

#include <cstdint>
#include <string>

namespace plat {

struct SystemFacts {
  std::string systemName;  // "Linux"
  std::string release;     // kernel release ("6.1.0-13-amd64")
  std::string version;     // the kernel's build text
  std::string machine;     // "x86_64"
  std::string computerName;
  std::string userName;
  uint64_t totalMemory = 0, freeMemory = 0;  // bytes, 0 when unknown
  int processors = 0;
  int pageSize = 0;
};
SystemFacts GetSystemFacts();

}  // namespace plat
