#pragma once
// The polyline input, the zoom-window commands and the icon code
// dispatcher of the drawing commands.

// Puts them into the dispatcher (after the kernel's own commands).
void RegisterPolylineAndZoomCommands();
