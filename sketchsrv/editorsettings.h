#pragma once
// The editor's settings file applied to the kernel and collected from it:
// the current layer's grid, the angle lock, the pen, the trim and divide
// settings, the editing settings, the command units' options. A value the
// kernel cannot take keeps the kernel's; values the editor has no kernel
// place for are kept as read, so saving writes them back unchanged.
#include <string>

#include "sketchsrv/settingsfile.h"

namespace sketch {

// Reads the file and applies it; the values as read.
TEditorIniValues SettingsRead(const std::string& fileName);
// The host's display values: the unit system of typed and shown lengths
// (0 to 10) and the coordinate input mode (0 to 3); a value out of range
// leaves the kernel's. The grid and cursor colours and the large cursor
// have no place in the editor's kernel yet.
void DisplaySettingsApply(int16_t scaleType, int16_t gridColour, int16_t bigCursor, int16_t cursorColour,
                          int16_t inputStyle);
// The values now in force (the host's four from the arguments).
TEditorIniValues SettingsCollect(int16_t view, int16_t symbol, int16_t auxlines, int32_t button);

}  // namespace sketch
