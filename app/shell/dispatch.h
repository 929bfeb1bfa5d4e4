#pragma once
// The command dispatcher: maps a command number to the handler of that
// command's state machine. Command units register their handlers at start-up;
// numbers without a handler are reported (message 1366) and answer -2.

#include <cstdint>

#include "app/shell/cmdstate.h"

// Registers (or replaces) the handler of a command number.
void RegisterCommand(int16_t command, TCmdHandler handler);
// Registers a table of handlers.
struct TCmdEntry {
  int16_t command;
  TCmdHandler handler;
};
void RegisterCommands(const TCmdEntry* table, int count);
bool HasCommand(int16_t command);
// Marks sub-commands whose subsystem this build does not have: each answers
// at once, without touching its argument record, after message 6997 and
// its number on the info line. Numbers with a handler are left alone.
void RegisterUnavailable(const int16_t* commands, int count);
// Message 6997 with the command's number: the command is not in this build.
void ShowCommandUnavailable(int32_t command);

// The macro language's switch for 2000..2999 and 4000 on: (command, mode,
// state, out unknown) -> result.
using TMacroDispatch = int16_t (*)(int32_t command, uint8_t mode, void* state, bool* unknown);
void SetMacroDispatch(TMacroDispatch dispatch);

// The icon page shown with a command, 0 when none.
int IconPageOf(int32_t command);

int16_t DispatchCommand(int32_t command, uint8_t mode);
