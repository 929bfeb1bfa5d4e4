#pragma once
// The polyline input and the zoom-window commands of the drawing commands.

// Puts them into the dispatcher (after the kernel's own commands).
void RegisterPolylineAndZoomCommands();
