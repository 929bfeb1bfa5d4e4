// Makes one allocation of the shared heap fail, for tests of the paths that
// must give up cleanly when memory runs out, and counts the blocks such a
// path leaves behind. The test program's heap_malloc, heap_calloc,
// heap_realloc and heap_free stand in front of designcore's and forward to
// them.
#ifndef ROOF_TESTS_OLDER_HEAP_FAILURE_H
#define ROOF_TESTS_OLDER_HEAP_FAILURE_H

#include <cstddef>
#include <cstdint>

namespace heapfail {
// From now on allocations are counted and their blocks followed; the one
// with index `fail` (0 the next one) fails, none for -1.
void Start(int32_t fail);
struct Result {
  int32_t seen;   // allocations since Start
  bool failed;    // the chosen one was reached and failed
  size_t left;    // blocks allocated since Start and not freed
};
Result Stop();
}  // namespace heapfail

#endif
