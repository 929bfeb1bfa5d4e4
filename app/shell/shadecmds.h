#pragma once
// Shading in the drawing program: the start of the shading library (device
// slot 3 and start-up step 6103) and its end at shutdown, the shading
// command with its options (1075), the rendering command it pushes (1074),
// the rendering of one entity (1076, 1078) and of the global key 17.

#include <cstdint>
#include <string>

// Device slot 3: opens the configured shading library (DEVICE3_1) and reads
// its capability bits. False without one.
bool ShadeDeviceOpen();
// Start-up step 6103: the display options and the display kind from the
// capability bits; the renderer gets the library. Always true.
bool ShadeStart();
// At shutdown: ends the library's picture and use, then frees it (display
// kinds 0 and 4 only).
void ShadeClose();

// The scan of the shading commands by scan mode: 1 the current layer, 2 the
// drawing's default selection set (false when none is named or it lies
// outside 0..7), otherwise every layer that is on.
struct TEntScan;
bool ScanInitByViewMode(TEntScan& scan, int16_t mode);

// Global key 17: shades the entities of the scan mode with the kept options
// at once; info 2635 while shading is not ready.
void ShadeSelection();

// Writes the current drawing area as a bitmap file; the main window installs
// it over its work window's picture. False when it could not.
using TDrawAreaSaver = bool (*)(const std::string& fileName);
void SetDrawAreaSaver(TDrawAreaSaver saver);

void RegisterShadeCommands();
