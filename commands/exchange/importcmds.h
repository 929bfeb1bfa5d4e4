#pragma once
// Command 573: the DXF import (exchange/dxfimport.h) of the file named in its
// argument record, TTextValuesArgRec (file name, value, word).

#include <cstdint>

constexpr int16_t kDwgImportStateSize = 2600;
int16_t CmdDwgImport(uint8_t mode, void* state, void* arg);
// Registers command 573 and the file menu's import entry, tells the office
// link of every completed import and shows the run's progress in the main
// window's title.
void RegisterExchangeCommands();
