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
// (0 to 10), the colour of the grid's dots, the large cursor (1: arms
// across the whole window, else the short cross), the cursor colour (the
// current layer's colour, whose second grid goes off) and the coordinate
// input mode (0 to 3). A value out of range leaves the kernel's, and so
// does colour 0, the background's, in which nothing would show. The
// picture is drawn again.
void DisplaySettingsApply(int16_t scaleType, int16_t gridColour, int16_t bigCursor, int16_t cursorColour,
                          int16_t inputStyle);
// The colour the drawing cursor is drawn in: the current layer's.
int16_t EditorCursorColour();
// The values now in force (the host's four from the arguments).
TEditorIniValues SettingsCollect(int16_t view, int16_t symbol, int16_t auxlines, int32_t button);

}  // namespace sketch
