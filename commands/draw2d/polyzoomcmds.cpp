// Registers the polyline input, zoom-window, icon code, hole and hatch
// commands with the dispatcher.
#include "commands/draw2d/polyzoomcmds.h"

#include "commands/draw2d/hatchcmd.h"
#include "commands/draw2d/holecmds.h"
#include "commands/draw2d/iconcodes.h"
#include "commands/draw2d/polyinput.h"
#include "commands/draw2d/zoomwindow.h"

void RegisterPolylineAndZoomCommands() {
  RegisterPolyInput();
  RegisterZoomWindow();
  RegisterIconCodes();
  RegisterHoleCommand();
  RegisterHatchCommand();
}
