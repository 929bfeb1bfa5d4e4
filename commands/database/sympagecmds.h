#pragma once
// Library page files (sympagecmds.cpp): 401 opens or creates the current
// page, 408 writes the attribute-field lines of a new page.
#include <cstdint>

int16_t CmdSymPageOpen(uint8_t mode, void* state, void* arg);
int16_t CmdSymPageFields(uint8_t mode, void* state, void* arg);
int16_t CmdSymPageGrid(uint8_t mode, void* state, void* arg);
int16_t CmdSymPageRemove(uint8_t mode, void* state, void* arg);
void RegisterSymbolPageCommands();
