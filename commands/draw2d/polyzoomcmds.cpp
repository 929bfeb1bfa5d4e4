#include "commands/draw2d/polyzoomcmds.h"

#include "commands/draw2d/polyinput.h"

void RegisterPolylineAndZoomCommands() { RegisterPolyInput(); }
