#pragma once
// The drawing database's commands in the dispatcher. Each group registers its
// own handlers; RegisterDbCommands registers them all.

// Layers: 519 the layer menu, 522..527, 549 display switches, 578, 579, 585.
void RegisterLayerCommands();
// Symbols and the symbol library page: 402, 403, 407, 409..411, 413, 414.
void RegisterSymbolCommands();
// Pause, screen refresh, external references, zones and the element display
// switch: 107, 405, 603, 1134, 1142. The walls menu, the wall junctions and
// the wall display are registered with the wall commands
// (commands/building/walls/wallcmds.h).
void RegisterMiscDbCommands();

void RegisterDbCommands();
