#pragma once
// The run loop's fast run: the machine's plain instructions (arithmetic,
// comparisons, jumps, loads and stores of the program's variables, literals)
// performed straight on the held pages' buffers, with the program counter,
// the stack top and the pages kept in registers.
//
// An instruction is taken by the fast run only when it can be finished
// whole without a run error and without the page cache: its bytes, the
// stack values it moves and the variable it reaches all lie in the held
// code, stack and data pages, the stack checks pass, a divisor is not 0.
// Otherwise the fast run stops in front of it, with VmPC and VmStackTop
// pointing there, and the checked step (runloop.cpp) performs it, with the
// same result, or with the run error, the page fetch or the built-in it
// needs. So every instruction has the effect the checked step gives it; only
// the number of page-cache look-ups differs.

#include <cstdint>

// Performs at most `budget` instructions from VmPC on (the run state must
// be running); gives how many it performed. VmPC, VmStackTop and VmOpcode
// are as after those instructions.
int VmFastRun(int budget);
