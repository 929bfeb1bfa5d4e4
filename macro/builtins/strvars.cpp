// Writing string variables (see strvars.h).
#include "macro/builtins/strvars.h"

#include "kernel/base/shortstr.h"
#include "macro/machine.h"

// Text passes through a Str255 both ways: VmPopStrArg reads it from macro memory, and VmPutStrVar
// limits it to the capacity before writing.
void VmPutStrVar(int32_t address, int16_t capacity, std::string_view text) {
  const int cap = capacity > 0 && capacity < 255 ? capacity : 255;
  Str255 s;
  StrFromView(s, cap, text);
  VmPokeStr(address, s);
}

TVmStrArg VmPopStrArg() {
  TVmStrArg a;
  a.at = VmPopStrRef(&a.cap);
  a.s[0] = 0;
  if (!VmStopped()) VmPeekStr(a.at, a.s, 255);
  return a;
}
