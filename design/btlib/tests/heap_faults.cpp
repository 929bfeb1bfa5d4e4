// Test double of designcore's heap: counts the blocks taken and refuses the
// n-th one when armed, so that every allocation can be failed in turn.
#include "heap_faults.h"

#include <cstdlib>

namespace {
long gZaehler = 0;
long gVersagen = -1;
long gOffen = 0;

bool versagen() {
  ++gZaehler;
  return gVersagen >= 0 && gZaehler == gVersagen;
}
}  // namespace

void heapFehlerBei(long n) {
  gZaehler = 0;
  gVersagen = n;
}
long heapZaehler() { return gZaehler; }
long heapOffen() { return gOffen; }

extern "C" {
void* heap_malloc(size_t size) {
  if (versagen()) return nullptr;
  ++gOffen;
  return std::malloc(size ? size : 1);
}
void* heap_calloc(size_t count, size_t size) {
  if (versagen()) return nullptr;
  ++gOffen;
  return std::calloc(count ? count : 1, size ? size : 1);
}
void* heap_realloc(void* block, size_t size) {
  if (versagen()) return nullptr;
  if (!block) ++gOffen;
  return std::realloc(block, size ? size : 1);
}
void heap_free(void* block) {
  if (block) --gOffen;
  std::free(block);
}
}
