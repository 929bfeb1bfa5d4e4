#pragma once
// The macro sub-commands 2000 to 2052 and their dispatcher.
//
// A macro that needs input, a dialog or a kernel command ends its run with a
// request for one of these numbers. The kernel pushes it as an ordinary
// command frame: on entry it pops its arguments from the value stack, calls
// the kernel's own input or command with an argument record kept in its
// state record, and when that returns it writes the answers into the
// macro's variables, pushes its status and finishes. The run sub-command
// below it (2000 or 2014) then resumes the machine.
//
// Sub-commands of families that this build does not have stop the macro
// with run error 6985 naming the number.

#include <cstdint>

#include "shell/cmdstate.h"

// The kernel dispatcher's entry for 2000..2999 and 4000 on: the handler of
// 2000..2052 runs with the current state and argument records; any other
// number sets unknown and answers 506.
int16_t MacroSubCommand(int32_t command, uint8_t mode, void* state, bool* unknown);

// Registers (or replaces) the handler of a macro sub-command 2000..2052;
// for the families that own sub-commands of their own.
void VmRegisterSubCommand(int16_t number, TCmdHandler handler);
// Whether a number has a handler of its own in this build.
bool VmSubCommandBuilt(int16_t number);

// The argument record of sub-command 2000: the start address.
struct TMacroRunArgRec {
  int32_t address;
};

// 2000: runs the machine from the start address in its argument record.
int16_t CmdMacroRun(uint8_t mode, void* state, void* arg);
// 2014: runs the machine from where it stands.
int16_t CmdMacroResume(uint8_t mode, void* state, void* arg);
