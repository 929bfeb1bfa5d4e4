// Registration of the circle, arc, curve, polygon, sketch and move commands.
#include "commands/draw2d/curvecmds.h"

#include "app/shell/callstubs.h"
#include "app/shell/dispatch.h"
#include "commands/draw2d/curveunit.h"

// Gathers the registration of the curve command groups and wraps the point input they share.
void RegisterCurveCommand(int16_t command, TCmdHandler handler) { RegisterCommand(command, handler); }

// The point lands in rec; the returned result lets a command's display step hand it straight to
// its caller.
int16_t AskPoint(TPointArgRec& rec) {
  int16_t result = 0;
  CallGetPoint(0, rec, result);
  return result;
}

void RegisterCurveCommands() {
  RegisterArcPlacement();
  RegisterCircleCommands();
  RegisterArcBuilds();
  RegisterCircleMenu();
  RegisterCogoCommands();
  RegisterPolygonCommand();
  RegisterSketchCommand();
  RegisterOffsetPreviews();
  RegisterDimPlacement();
  RegisterMoveCommands();
}
