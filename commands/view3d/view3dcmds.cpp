// Registration of the 3D view commands.
#include "commands/view3d/view3dcmds.h"

#include "commands/view3d/cameracmds.h"
#include "commands/view3d/clipbox.h"
#include "commands/view3d/hiddenline.h"
#include "commands/view3d/lineviewcmds.h"
#include "commands/view3d/obliquecmd.h"
#include "commands/view3d/planeview.h"
#include "commands/view3d/savedviews.h"
#include "commands/view3d/view3dkept.h"
#include "commands/view3d/viewcompass.h"
#include "commands/view3d/viewdircmd.h"
#include "commands/view3d/viewimage.h"
#include "commands/view3d/views3d.h"
#include "shell/dispatch.h"

// Fills the command table with the 3D view commands in two groups that can be registered
// separately. The first calls each unit's own registration function and also hooks the view
// settings into the drawing's store and read; the second passes number and handler pairs in one go
// and leaves the clip box to its unit.
void RegisterViewMenuCommands() {
  Register3DViewMenu();
  RegisterViewDirCommand();
  RegisterObliqueViewCommand();
  RegisterPlaneViewCommand();
  RegisterLineViewCommands();
  View3DSettingsKeep();
  RegisterPerspectiveCommands();
}

void RegisterView3DCommands() {
  // The count passed on comes from the array's size, so a new pair needs no other change.
  static const TCmdEntry kTable[] = {
      {1002, &CmdPlanView1002}, {1003, &CmdParallelView1003}, {1006, &CmdSavedViews1006},
      {1007, &CmdViewImage1007}, {1033, &CmdHiddenLine1033}, {1034, &CmdHiddenLine1034},
      {1092, &CmdHiddenLineOptions1092}};
  RegisterCommands(kTable, int(sizeof kTable / sizeof kTable[0]));
  RegisterClipBoxCommand();
}
