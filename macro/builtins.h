#pragma once
// Built-in dispatch of the macro machine and its calling convention.
//
// Numbers: direct opcodes 78..230 that the instruction set does not define;
// table A (opcode 222 + byte N, 0..255), table B (223 + N, 0..253) and
// table C (224 + N, 0..254). Each number is
//  - a routine: runs at once inside the step, takes its arguments from the
//    value stack and gives its results there or in machine memory;
//  - a request: sets the step's result to a command number (a macro
//    sub-command 2001..2052 or a kernel command) and pops nothing; the run
//    loop then ends and the kernel runs that command;
//  - free: run error 82, nothing popped.
//
// Calling convention of a routine (machine.h has the stack routines):
//  - arguments are pushed in source order, so the last one is popped first;
//  - widths: integer 2, real 4, boolean and byte 1, long and address 4;
//  - a by-reference argument is the variable's 4-byte machine address: read
//    it with the typed peeks, write results with the typed pokes;
//  - a string comes with its two words (VmPopStr, VmPopStrRef) or as its
//    address only (VmPopStrAddr), as the built-in's table says;
//  - a function result is pushed last, after every argument was popped;
//  - a routine never moves VmPC;
//  - a routine that does not find what it was asked for writes nothing and
//    pushes its neutral result; a failure that must stop the macro is a run
//    error (VmRunError), after which the routine finishes its step quietly;
//  - a routine may set result to a command number to have the kernel run
//    that command next (as requests do).
//
// Each family of built-ins registers its routines from its own file: a
// function `void VmRegister<Family>Builtins()` that calls VmRegisterBuiltins
// with its table, listed once in builtins/families.cpp. Numbers that a
// family claims but this build does not register answer run error 6985
// (not available), naming the family and number, and pop nothing.

#include <cstdint>

// The four number spaces.
enum class VmTable : uint8_t { Op = 0, A = 1, B = 2, C = 3 };

// A routine: result is the step's 16-bit result word (0 on entry).
using TVmRoutine = void (*)(int16_t& result);

struct TVmBuiltin {
  VmTable table;
  uint8_t number;
  TVmRoutine routine;
  const char* name;  // as the family names it, for messages and traces
};

// Registers (or replaces) one routine, or a table of them. Numbers outside
// a table's range (opcodes outside 78..230 or defined by the instruction
// set, B254..B255, C255) are ignored.
void VmRegisterBuiltin(VmTable table, uint8_t number, TVmRoutine routine, const char* name);
void VmRegisterBuiltins(const TVmBuiltin* entries, int count);

// Registers a request: the number sets the result to command.
void VmRegisterRequest(VmTable table, uint8_t number, int16_t command);

// Claims numbers first..last for a family (the dispatch does this for every
// family it knows): until the family registers them they answer "not
// available" with the family's name.
void VmClaimFamily(VmTable table, uint8_t first, uint8_t last, const char* family);

// What a number is in this build.
enum class VmBuiltinKind : uint8_t { Free, Routine, Request, NotAvailable };
VmBuiltinKind VmBuiltinKindOf(VmTable table, uint8_t number);
// The registered name, or the claiming family's name; nil for free numbers
// and requests.
const char* VmBuiltinName(VmTable table, uint8_t number);
// The requested command of a request, else 0.
int16_t VmBuiltinRequest(VmTable table, uint8_t number);

// Dispatch of number N (the step calls these after fetching N).
void VmBuiltinOp(int16_t& result, uint8_t opcode);
void VmBuiltinA(int16_t& result, uint8_t n);
void VmBuiltinB(int16_t& result, uint8_t n);
void VmBuiltinC(int16_t& result, uint8_t n);

// Builds the dispatch table once: the family claims, the requests, the
// dispatch units' own routines, then every family's registration
// (builtins/families.cpp). Calling it again does nothing.
void VmBuiltinsInit();

// The list of families' registration functions (builtins/families.cpp).
void VmRegisterBuiltinFamilies();

// Frees the wall face walks a program left open (its handles become stale).
void VmWallWalksFree();
