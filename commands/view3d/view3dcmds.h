#pragma once
// The registration of the 3D view commands, in two groups:
//
// the views of the 3D view menu, which the plan drawing reaches too:
//   1001 3D view menu           1062 view compass placement
//   1005 oblique view           1059 plane view
//   1018 elevation along a line 1061 the same within the 3D view
//   1073 camera placement       1004 perspective
//   3023 view direction of an automation client
//   and their settings kept with the drawing;
//
// the views of the 3D drawing menu:
//   1002 plan view              1003 3D parallel view
//   1006 saved views            1007 3D image
//   1033, 1034 hidden lines     1092 hidden-line options
//   1042 clip box               1051 its empty step
//
// The view control and the walk-through register with the 3D menu
// (commands/model3d/menu3d.h), the shading commands from shadecmds.h.

// Registers the views of the 3D view menu and their kept settings.
void RegisterViewMenuCommands();
// Registers the views of the 3D drawing menu.
void RegisterView3DCommands();
