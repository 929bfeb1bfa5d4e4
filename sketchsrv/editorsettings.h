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
// The values now in force (the host's four from the arguments).
TEditorIniValues SettingsCollect(int16_t view, int16_t symbol, int16_t auxlines, int32_t button);

}  // namespace sketch
