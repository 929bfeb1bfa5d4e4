#pragma once
// The menus an automation client starts in the drawing window: the identify
// pick (1119, key code 579) and the selection for the client (3022, key
// code 8132). What they tell the client goes through the shell's
// automation client port (shell/autoclient.h).

void RegisterClientMenus();

#include <cstdint>

// The colour and line type the identify pick chose for markers (for the
// run of the program).
int16_t IdentColour();
int16_t IdentLineType();
