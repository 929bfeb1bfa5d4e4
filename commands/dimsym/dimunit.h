#pragma once
// Shared internals of the dimension command units.

#include <cstdint>

#include "app/shell/cmdstate.h"

void RegisterDimMenu();    // dimmenu.cpp: 300 and the stubs
void RegisterDimLinear();  // dimlinear.cpp: 301
void RegisterDimPoints();  // dimpoints.cpp: 310, 312
void RegisterDimRadius();  // dimradius.cpp: 304

// The state records hold entity records: they live at the first address of
// their frame's record that suits their alignment, and the size they report
// leaves room for that.
template <class S>
S& DimState(void* state) {
  auto at = reinterpret_cast<uintptr_t>(state);
  at = (at + alignof(S) - 1) & ~uintptr_t(alignof(S) - 1);
  return *reinterpret_cast<S*>(at);
}
template <class S>
int16_t DimStateSize() {
  return AnswerStateSize(sizeof(S) + alignof(S));
}
