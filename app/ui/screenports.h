#pragma once
// Wires the screen save of the work window (screenrect.h) into the screen
// panels and the pixel zoom node of the shell, which keep the pixels under a
// panel or the zoom window while it is shown.
void ScreenPanelPortsInstall();
