#pragma once
// String variables of the macro machine as built-ins write them: the whole
// text (length byte and characters) at the variable's address, never more
// characters than the variable holds.

#include <cstdint>
#include <string_view>

#include "kernel/base/shortstr.h"

// Writes text to a string variable of the given capacity (the difference of
// its two words); a capacity of 0 or less is taken as 255, the longest
// string there is.
void VmPutStrVar(int32_t address, int16_t capacity, std::string_view text);

// A string argument popped with its two words: its address, capacity (0
// when the words give none) and current text (at most 255 characters).
struct TVmStrArg {
  int32_t at = 0;
  int16_t cap = 0;
  Str255 s;
  int room() const { return cap > 0 ? cap : 255; }
  void put(PCStr t) const { VmPutStrVar(at, cap, StrView(t)); }
  void put(std::string_view t) const { VmPutStrVar(at, cap, t); }
};
TVmStrArg VmPopStrArg();
