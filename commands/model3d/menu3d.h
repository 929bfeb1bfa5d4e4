#pragma once
// The 3D menu (command 1063): two pages of function keys that start the 3D
// commands as sub-commands and come back when they end; and the 3D edit menu
// (command 1000), one page of the 3D editing commands.

#include <cstdint>

void RegisterModelMenuCommands();
// True from the start of either 3D menu to its end.
bool Menu3DActive();
