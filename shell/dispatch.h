#pragma once
// The command dispatcher: maps a command number to the handler of that
// command's state machine. Command units register their handlers at start-up;
// numbers without a handler are reported (message 1366) and answer -2.

#include <cstdint>

#include "shell/cmdstate.h"

// Registers (or replaces) the handler of a command number.
void RegisterCommand(int16_t command, TCmdHandler handler);
// Registers a table of handlers.
struct TCmdEntry {
  int16_t command;
  TCmdHandler handler;
};
void RegisterCommands(const TCmdEntry* table, int count);
bool HasCommand(int16_t command);
// Has a handler of its own: neither missing nor marked unavailable.
bool CommandBuilt(int16_t command);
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

// Whether an icon code (a menu call 8000 + code of the icon bars) does
// something in this build; the icon code dispatcher installs the check.
// Without one (or without command 3003) no code is available.
using TIconCodeCheck = bool (*)(int16_t code);
void SetIconCodeCheck(TIconCodeCheck check);
bool IconCodeAvailable(int16_t code);

// The icon page shown with a command, 0 when none.
int IconPageOf(int32_t command);

int16_t DispatchCommand(int32_t command, uint8_t mode);
