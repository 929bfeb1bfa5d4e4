#pragma once
// String variables of the macro machine as built-ins write them: the whole
// text (length byte and characters) at the variable's address, never more
// characters than the variable holds.

#include <cstdint>
#include <string_view>

// Writes text to a string variable of the given capacity (the difference of
// its two words); a capacity of 0 or less is taken as 255, the longest
// string there is.
void VmPutStrVar(int32_t address, int16_t capacity, std::string_view text);
