#pragma once
// The kernel's screen port (kernel/expansion/screenport.h) over the device
// call layer: drawing areas, the screen transform, filled polygons and the
// display list of the work window. The screen sink installs it.

void ScreenPortInstall();
void ScreenPortRemove();
