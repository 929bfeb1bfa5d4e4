#pragma once
// What the system tells of its memory.

#include <cstdint>

namespace plat {

// Physical memory not in use at the moment, in bytes (0 when unknown).
uint64_t FreePhysicalMemory();

}  // namespace plat
