#include "commands/draw2d/polyzoomcmds.h"

#include "commands/draw2d/polyinput.h"
#include "commands/draw2d/zoomwindow.h"

void RegisterPolylineAndZoomCommands() {
  RegisterPolyInput();
  RegisterZoomWindow();
}
