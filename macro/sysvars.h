#pragma once
// Numbered system variables of the macro machine: the current layer's
// display values, the current pen, places of the drawing and view settings
// records and a few kernel values, moved between their place and the value
// stack by the width the instruction gives.

#include <cstdint>

// Opcode 44: pushes w bytes of variable v in memory order. A number that
// names no variable: run error 1322, nothing pushed.
void VmSysVarPush(uint16_t w, int16_t v);
// Opcode 45: pops w bytes into variable v (its last byte first). A number
// that names no variable (or has bit 15 set): run error 1322, nothing
// popped. Variables 0..13 write the current layer back.
void VmSysVarPop(uint16_t w, int16_t v);

// Whether v names a variable.
bool VmSysVarExists(int16_t v);

constexpr int16_t kVmErrNoSysVar = 1322;
