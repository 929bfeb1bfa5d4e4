#pragma once
// Bounds of a run that works on files from outside (a file manager's
// thumbnailer): the address space the process may take and the wall-clock
// time after which it ends itself.

#include <cstdint>

namespace plat {

// Limits the process's address space to `bytes` (setrlimit RLIMIT_AS); false
// when the system refuses.
bool LimitAddressSpace(uint64_t bytes);
// After `seconds` the process ends with exit code `code`, whatever it is
// doing (an alarm whose handler calls _exit). 0 seconds cancels.
void EndAfterSeconds(unsigned seconds, int code);

}  // namespace plat
