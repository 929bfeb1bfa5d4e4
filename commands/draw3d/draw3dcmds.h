#pragma once
// The registration of the 3D drawing commands: the 3D entity menu and
// creation, Bezier surfaces, contours, the diagnostic commands, the 3D
// settings, 3D polygons, 3D editing and change, and the kept 3D settings.
// The views of the 3D drawing menu (plan, parallel view, saved views, 3D
// image, hidden lines, clip box) register in commands/view3d.

// Registers every command above with the dispatcher and hands the creation
// settings' segment count to the hidden-line options.
void RegisterDraw3DCommands();
