#pragma once
// Command 3003: an icon code (1 to 135) of the icon bars and pages names
// the command it starts, or a small action done at once (switches, the pen's
// colour and line type, polylines drawn one after another).

#include <cstdint>

int16_t CmdIconCode(uint8_t mode, void* state, void* arg);  // 3003

// The command that a plain icon code starts; 0 for codes with an action of
// their own and for unknown codes.
int16_t IconCodeCommand(int16_t code);

void RegisterIconCodes();
