// Makes one allocation of the shared heap fail and counts the blocks left
// behind, for the tests of the out-of-memory paths.
#include "heap_failure.h"

#include <dlfcn.h>

#include <unordered_set>

namespace {
bool gAn = false;
int32_t gGesehen = 0, gZiel = -1;
bool gFehlgeschlagen = false;
std::unordered_set<void*>* gBloecke = nullptr;

// True when this allocation is the one to fail.
bool Scheitern() {
  if (!gAn) return false;
  if (gGesehen++ == gZiel) {
    gFehlgeschlagen = true;
    return true;
  }
  return false;
}
void* Merken(void* p) {
  if (gAn && p) {
    gAn = false;  // the set's own allocations are not the heap's
    gBloecke->insert(p);
    gAn = true;
  }
  return p;
}
void Vergessen(void* p) {
  if (gBloecke && p) gBloecke->erase(p);
}

template <class F>
F Echt(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

namespace heapfail {
void Start(int32_t fail) {
  if (!gBloecke) gBloecke = new std::unordered_set<void*>;
  gBloecke->clear();
  gGesehen = 0;
  gZiel = fail;
  gFehlgeschlagen = false;
  gAn = true;
}
Result Stop() {
  gAn = false;
  Result r{gGesehen, gFehlgeschlagen, gBloecke ? gBloecke->size() : 0};
  if (gBloecke) gBloecke->clear();
  return r;
}
}  // namespace heapfail

extern "C" void* heap_malloc(size_t size) {
  static auto echt = Echt<void* (*)(size_t)>("heap_malloc");
  return Scheitern() ? nullptr : Merken(echt(size));
}

extern "C" void* heap_calloc(size_t count, size_t size) {
  static auto echt = Echt<void* (*)(size_t, size_t)>("heap_calloc");
  return Scheitern() ? nullptr : Merken(echt(count, size));
}

extern "C" void* heap_realloc(void* block, size_t size) {
  static auto echt = Echt<void* (*)(void*, size_t)>("heap_realloc");
  if (Scheitern()) return nullptr;
  void* neu = echt(block, size);
  if (neu) {
    Vergessen(block);
    Merken(neu);
  }
  return neu;
}

extern "C" void heap_free(void* block) {
  static auto echt = Echt<void (*)(void*)>("heap_free");
  Vergessen(block);
  echt(block);
}

extern "C" void heap_smart_free(void* variable) {
  static auto echt = Echt<void (*)(void*)>("heap_smart_free");
  if (variable) Vergessen(*static_cast<void**>(variable));
  echt(variable);
}
