#pragma once
// Command 538, run a macro: asks for a macro program (the file selection
// with the module tree for macros), loads it and runs it through
// sub-command 2014, then runs the macro names that were queued on the
// kernel's name stack, the last pushed first.

#include <cstdint>

#include "shell/callstubs.h"
#include "kernel/base/shortstr.h"

struct TRunMacroState {
  int16_t state;          // 0 finished, 1 choosing a macro, 2 running it
  Str255 name;            // the macro's name
  Str255 path;            // the program file
  uint8_t queued;         // the name came from the name stack
  void* savedTextEntry;   // the alternative text-entry object when entered
  TSelectFileArgRec file; // the file selection's record
};

int16_t CmdRunMacro(uint8_t mode, void* state, void* arg);

// The last macro name of the drawing (the next choice's default).
void MacroLastNameGet(PStr name, int cap);
void MacroLastNameSet(std::string_view name);

// Hooks of the macros' own files: close every file a macro opened, or
// forget them without closing (the file built-ins install them).
struct TMacroFileHooks {
  void (*closeAll)() = nullptr;
  void (*forget)() = nullptr;
};
TMacroFileHooks& MacroFileHooks();
void MacroFilesCloseAll();
void MacroFilesForget();

// Registers command 538, the macro sub-commands and the kept last macro
// name with the program.
void RegisterMacroCommands();
