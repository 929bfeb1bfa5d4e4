#pragma once
// The pen menu (command 3009) and the pen table services it shares with
// the plot command.

#include <cstdint>
#include <string>

// Set when the pen menu chose or copied a table for the drawing.
uint8_t& PenTableChangedFlag();
// The pen table form of the current plotter: 1 for a driver name with "HP"
// or "hp", else 2 with "PS" or "ps", else 1.
int16_t PenFormOfDevice();
// The pen table editor on name + ".DBF" (name without extension), which
// then writes its colours as the palette name + ".RGB"; true on success.
bool PenTableEdit(const std::string& name, int16_t form);
// A pen table of the pen folder from the palette name + ".RGB"; the
// results of ConvertPenTextToDbf.
int16_t PenTableFromPalette(const std::string& name, int16_t form);

void RegisterPenTableCommand();
