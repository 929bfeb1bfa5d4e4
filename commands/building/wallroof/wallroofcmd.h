#pragma once
// The wall roof command (1118): fits the walls of the construction layers
// under the faces of their zone's roof layer, or removes the fits; each run
// is one undo step.

// Registers command 1118 with the dispatcher.
void RegisterWallRoofCommand();
