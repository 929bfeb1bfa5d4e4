#pragma once
// The 3D menu (command 1063): two pages of function keys that start the 3D
// commands as sub-commands and come back when they end.

#include <cstdint>

void RegisterModelMenuCommands();
// True from the 3D menu's start to its end.
bool Menu3DActive();
