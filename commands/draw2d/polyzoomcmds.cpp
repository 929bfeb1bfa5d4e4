// Registers the polyline input, zoom-window, icon code, hole and hatch
// commands with the dispatcher.
#include "commands/draw2d/polyzoomcmds.h"

#include "commands/draw2d/hatch/hatchcmd.h"
#include "commands/draw2d/hatch/holecmds.h"
#include "commands/draw2d/iconcodes.h"
#include "commands/draw2d/input/polyinput.h"
#include "commands/draw2d/views/zoomwindow.h"

void RegisterPolylineAndZoomCommands() {
  RegisterPolyInput();
  RegisterZoomWindow();
  RegisterIconCodes();
  RegisterHoleCommand();
  RegisterHatchCommand();
}
