#pragma once
// The working selection set: the selection set (0..15, -1 none) that the
// set-driven macro commands walk, and the two commands that fill it while
// showing its members filled: 595 adds or removes whole selections, 596
// makes one picked entity the only member. Without a working set (-1) both
// end at once with info 8307, so no set number outside 0..15 reaches the
// selection sets.

#include <cstdint>

int16_t& WorkSelSet();

// Registers commands 595 and 596.
void RegisterWorkSetCommands();
