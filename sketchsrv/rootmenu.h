#pragma once
// The editor's dispatcher entries: its root command (command 0, the two
// function-key pages through which the host's bridge reaches every
// command), the menu-action command (3003), the editor's properties command
// (564) and the numbers that finish at once.
#include <cstdint>

#include "shell/libstubs.h"
#include "commands/draw2d/iconcodes.h"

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
// The command a plain menu action starts (0: the action does something of
// its own or finishes at once).
int16_t MenuActionCommand(int16_t action);
// The menu action's state record: the action; the polyline placement of
// action 118 with the new-element switch (its new-contour flag), the two
// vertex addresses and the contour input's answers; the current pen's line
// type and colour when the action started; the argument record of a command
// started with one. Entering sets the switch, makes both addresses nil and
// clears the rest.
struct TMenuActionState {
  int32_t state;
  TPolylinePlacement placement;
  int16_t lineType, colour;
  TByteValueArgRec layerArg;
};
// Command 3003: the host's menu actions and the kernel's menu shortcuts,
// the action number first in the argument record. Plain actions start
// their command; 11 the entity pick at the root; 27 the plot; 71 command
// 1007 on the current layer; 88 to 93 set the view word (1 even, 2 odd)
// for commands 1012, 1010, 1011; 108 to 117 need the alternative selection
// (else info 6240); 118 places polylines until Shift+F10; 119 takes the
// element's mirror box; 121 and 122 switch the hatch and fill display.
int16_t EditorMenuAction(uint8_t mode, void* state, void* arg);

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
