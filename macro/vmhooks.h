#pragma once
// What the macro machine asks of the program's window side, set by the
// program when it assembles its parts (the machine includes no
// user-interface header). Each hook may be nil: its built-in then does
// nothing visible.

struct TVmHooks {
  void (*showLineTypeName)() = nullptr;  // the current line type's name in the state bar
};
TVmHooks& VmHooks();
