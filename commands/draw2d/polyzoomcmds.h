#pragma once
// The polyline input, the zoom-window commands, the icon code dispatcher
// and the holes of polygons and slabs, of the drawing commands.

// Puts them into the dispatcher (after the kernel's own commands).
void RegisterPolylineAndZoomCommands();
