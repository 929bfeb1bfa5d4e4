#pragma once
// The macro machine's run loop and instruction set.
//
// An instruction is an opcode byte (0..230) and its inline little-endian
// operands. The loop steps instructions until the run ends (halt, stop,
// return to address 0, keys handed to the kernel, run error) or an
// instruction asks the kernel for a sub-command or command: its number is
// then the loop's result, VmPC already points at the next instruction, and
// the next call goes on there.
//
// Procedure frames, low to high: the caller's parameters; at VmFrame - 8 the
// caller's frame (dynamic link); at VmFrame - 4 the static link; at VmFrame
// the return address; above it the locals.

#include <cstdint>

// Runs the machine: result is 0 when the run ended, else the number of the
// command that an instruction asked for. VmRunState tells how it ended.
void VmRunLoop(int16_t& result);

// One instruction.
void VmStep(int16_t& result);

// The frame reached by following the static link level times.
int32_t VmFrameOfLevel(int16_t level);
inline int32_t VmLocalAddr(int16_t level, int16_t offset) { return VmFrameOfLevel(level) + offset; }

// The loop polls the break key once every this many instructions; the
// break key (335) stops the run with a run error. The machine's own rule
// leaves keyboard and break to the program (built-in A72 and the kernel's
// input commands) and has the loop poll neither. We poll here anyway: an
// endless macro, or one that never asks for input, would otherwise hold
// the drawing hostage with no way out but killing the program and losing
// the unsaved work. The other break events are kept for the program's own
// poll. MacroTest.TheBreakKeyStopsAnEndlessLoop and
// MacroTest.TheBreakKeyStopsALongRunThroughTheProgramsGateWithinThePollInterval
// show it.
constexpr int kVmBreakPollSteps = 4096;
// ... but, within one run of the loop, at most once every this many
// milliseconds: a poll runs the window's message loop, and in the main
// window a pass of the toolkit's loop took a fifth of a long run's time
// when it came every 4,096 steps. A break key stops a run within this.
constexpr int kVmBreakPollMs = 25;
