// Registration of the 3D drawing commands.
#include "commands/draw3d/draw3dcmds.h"

#include "commands/draw3d/bezsurf.h"
#include "commands/draw3d/change3d.h"
#include "commands/draw3d/contour.h"
#include "commands/draw3d/create3d.h"
#include "commands/draw3d/debug3d.h"
#include "commands/draw3d/edit3d.h"
#include "commands/draw3d/kept3d.h"
#include "commands/draw3d/polygon3d.h"
#include "commands/draw3d/settings3d.h"
#include "commands/view3d/hiddenline.h"

void RegisterDraw3DCommands() {
  RegisterCreate3DCommands();
  RegisterBezSurfCommands();
  RegisterContourCommand();
  RegisterDebug3DCommands();
  RegisterSettings3DCommands();
  RegisterPolygon3DCommands();
  RegisterEdit3DCommands();
  RegisterChange3DCommands();
  Draw3DSettingsKeep();
  // The hidden-line options offer the cylinders' and cones' segment count.
  SetHiddenLineSegmentCount(&Create3DSettings().segments);
}
