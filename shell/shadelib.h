#pragma once
// The shading library in the drawing program: its start (device slot 3 and
// start-up step 6103) and its end at shutdown, the scan of the entities a
// view mode shades, and the shaded picture of that scan.

#include <cstdint>

bool ShadeDeviceOpen();
bool ShadeStart();
void ShadeClose();

struct TEntScan;
bool ScanInitByViewMode(TEntScan& scan, int16_t mode);

void ShadeSelection();
