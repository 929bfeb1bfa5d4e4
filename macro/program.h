#pragma once
// Macro program files (".VXX"): page files whose pages are used in place as
// the machine memory. The program header lies at machine address 0 (file
// offset 32):
//
//   ADDRESS FILE SIZE DESCRIPTION
//         0   32    2 reserved word (the compiler's)
//         2   34    2 reserved word (the compiler's)
//         4   36    4 entry address: the first instruction (becomes VmPC)
//         8   40    4 stack base (becomes VmStackBase and VmStackTop)
//
// Code and static data follow, as the compiler laid them out. Changed pages
// go back into the file, so a file that has run holds its variables and
// stack as the run left them.

#include <cstdint>

#include "kernel/base/shortstr.h"

// Why a program file was refused.
enum class MacroLoadResult : uint8_t {
  Ok,
  OpenFailed,    // missing, unreadable or not writable
  BadSize,       // empty, or not a whole number of 4,096-byte pages
  TooManyPages,  // more pages than the page store holds for one file
  BadHeader,     // the entry address or the stack base lies outside the machine memory
};

// Message number that names a refusal (0 for Ok).
int16_t MacroLoadMessage(MacroLoadResult r);

// Opens the program file as the machine memory: closes any open program,
// opens the file, sets the stack base and the entry, empties and redraws
// the function-key bar. On failure nothing else changes and nothing is
// shown; the reason is given.
MacroLoadResult MacroLoadChecked(PCStr path);
inline bool MacroLoad(PCStr path) { return MacroLoadChecked(path) == MacroLoadResult::Ok; }

// Writes the changed pages back, closes the program file, clears the
// memory-open flag and the global escape handler's mode word, and forgets
// the dialog event variables the program registered. Nothing
// without an open program. False when a page could not be written back
// (reported by the page store).
bool MacroClose();

// Counts the programs loaded: a new number at every successful load, so
// that what a program registered can tell whether it is still the one open.
uint32_t MacroProgramSerial();

// MacroClose, then frees the program file's control record (program end).
void MacroMemoryFree();

// The kernel's context name := the first 8 characters of message 1849.
void ResetContextName();
