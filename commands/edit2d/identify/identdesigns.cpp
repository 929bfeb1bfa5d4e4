// The design kinds the identify pick reopens (see identdesigns.h).
#include "commands/edit2d/identify/identdesigns.h"

#include <cstddef>

namespace {

// Kinds fill a fixed table from the front, and lookup asks them in that order; a replaced kind
// keeps its place.
constexpr size_t kMaxKinds = 8;
TIdentDesignKind g_kinds[kMaxKinds];
size_t g_count = 0;

}  // namespace

void RegisterIdentDesignKind(const TIdentDesignKind& kind) {
  // Both functions are required, so lookup can call owns unchecked.
  if (!kind.owns || !kind.reopen) return;
  for (size_t i = 0; i < g_count; ++i)
    if (g_kinds[i].owns == kind.owns) {
      g_kinds[i] = kind;
      return;
    }
  if (g_count < kMaxKinds) g_kinds[g_count++] = kind;
}

const TIdentDesignKind* IdentDesignKindOf(const TEntRec& e) {
  for (size_t i = 0; i < g_count; ++i)
    if (g_kinds[i].owns(e)) return &g_kinds[i];
  return nullptr;
}
