#pragma once
// Inserting symbols: command 415 inserts the symbol of the page cell under
// a clicked point (a left click puts the symbol's origin on the cursor, a
// right click the symbol point clicked in the cell); command 416 places a
// given symbol at each point the user clicks until a function key ends it,
// with its outline dragged by the cursor.

#include <cstdint>

int16_t CmdSymPageInsert(uint8_t mode, void* state, void* arg);  // 415
int16_t CmdSymInsert(uint8_t mode, void* state, void* arg);      // 416

void RegisterSymbolPlaceCommands();
