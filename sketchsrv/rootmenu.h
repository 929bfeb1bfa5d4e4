#pragma once
// The editor's dispatcher entries: its root command (command 0, the two
// function-key pages through which the host's bridge reaches every
// command), the menu-action command (3003), the editor's properties command
// (564) and the numbers that finish at once.
#include <cstdint>

namespace sketch {

// The state a function key leads to from root page 1 or 2 (0: the key
// keeps the state). key is a kernel key code (F1 315 .. Shift+F10 349);
// the letters B, D, L and X start move, rotate, erase and the snap modes.
int16_t RootKeyState(int page, int16_t key);
// The page a state returns to after its command ran (1 or 2; 0 for states
// that return elsewhere: 8 to the remembered page, the exit states).
int RootReturnPage(int32_t state);
// The command a state starts (0: none; 506 step again).
int16_t RootStateCommand(int32_t state);
// The command a menu action starts (0: the action finishes at once).
int16_t MenuActionCommand(int16_t action);

// Switches of the editor's exit sequence: a quick exit (no question) and
// the exit confirmation (one more question).
struct TRootSwitches {
  int16_t quickExit = 0;
  bool exitConfirm = false;
};
TRootSwitches& RootSwitches();

// Registers the editor's commands in the dispatcher (over the drawing
// program's command units).
void RegisterEditorCommands();

}  // namespace sketch
