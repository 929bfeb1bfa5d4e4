#pragma once
// What the system tells of its memory.

#include <cstddef>
#include <cstdint>

namespace plat {

// Physical memory not in use at the moment, in bytes (0 when unknown).
uint64_t FreePhysicalMemory();

// Blocks of tens of megabytes written once and then read (a file's bytes and
// what is made of them): mapped on their own in huge pages where the system
// offers them, so they are not faulted in four kilobytes at a time. Smaller
// blocks come from the heap. Freed with the size they were asked with;
// std::bad_alloc when there is no memory.
void* AllocateLarge(size_t bytes);
void FreeLarge(void* p, size_t bytes);

}  // namespace plat
