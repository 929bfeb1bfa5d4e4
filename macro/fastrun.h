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
//
// The machine's rule is one page-cache look-up per fetch and per operand,
// with nothing else cached. Like the held pages (vmpages.h), the fast run
// keeps pointers into the cache's buffers instead, and within one run it
// does not even check them again: it reads and writes the very bytes the
// look-ups would give, nothing outside the run loop can run meanwhile, and
// so no program can tell the difference, while a counting loop runs several
// times faster than with a look-up (or a held-page check) per access. The
// slots it wrote are marked changed when it stops rather than at each
// write, before anything can look at the marks.
//
// Only the run loop calls it, with the held pages' trust cleared whenever the
// page cache may have run since (vmpages.h).

#include <cstdint>

// Performs at most `budget` instructions from VmPC on (the run state must
// be running); gives how many it performed. VmPC, VmStackTop and VmOpcode
// are as after those instructions.
int VmFastRun(int budget);
