// Registration of the circle, arc, curve, polygon, sketch and move commands.
#include "commands/draw2d/curves/curvecmds.h"

#include "shell/callstubs.h"
#include "shell/dispatch.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/measure/measurecmds.h"
#include "commands/draw2d/shapes3d/skewboxcmd.h"
#include "commands/draw2d/shapes3d/frustumcmd.h"
#include "commands/draw2d/shapes3d/planecmd.h"
#include "commands/draw2d/settings/digitizercmds.h"
#include "commands/draw2d/shapes3d/arc3dcmd.h"
#include "commands/draw2d/settings/settingscmds.h"
#include "kernel/base/cmdnumbers.h"

#include <iterator>

namespace {
// Commands these commands hand over to whose subsystems this build may not
// have: the rectangle (574), the moves onto another layer (576) and into
// another zone (600). Each answers "not available" until its unit
// registers it.
constexpr int16_t kHandOvers[] = {kCmdRectangle, kCmdLayerMove, kCmdZoneMove};
}  // namespace

void RegisterCurveCommand(int16_t command, TCmdHandler handler) { RegisterCommand(command, handler); }

int16_t AskPoint(TPointArgRec& rec) {
  int16_t result = 0;
  CallGetPoint(0, rec, result);
  return result;
}

int16_t AskMenuPoint(TPointArgRec& rec) {
  rec = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(5, rec, result);
  rec.defaultMode = 0;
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
  RegisterMeasureCommands();
  RegisterSkewBoxCommand();
  RegisterConeFrustumCommand();
  RegisterPlaneCommand();
  RegisterArc3DCommand();
  RegisterDigitizerCommands();
  RegisterSettingsCommands();
  RegisterUnavailable(kHandOvers, int(std::size(kHandOvers)));
}
