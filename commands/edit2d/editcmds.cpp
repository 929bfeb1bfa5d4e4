// Registration of the editing commands.
#include "commands/edit2d/editcmds.h"
#include "commands/edit2d/pickdir.h"

#include <iterator>

#include "app/shell/dispatch.h"
#include "commands/edit2d/changecmd.h"
#include "commands/edit2d/clientmenus.h"
#include "commands/edit2d/choicecmds.h"
#include "commands/edit2d/roomcmd.h"
#include "commands/edit2d/constructcmds.h"
#include "commands/edit2d/dlineedit.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/erasecmds.h"
#include "commands/edit2d/filtermenu.h"
#include "commands/edit2d/gridcmd.h"
#include "commands/edit2d/polyedit.h"
#include "commands/edit2d/selectcmds.h"
#include "commands/edit2d/solidops.h"
#include "commands/edit2d/snapmodes.h"
#include "commands/edit2d/transformcmds.h"
#include "commands/edit2d/trimcmds.h"
#include "commands/edit2d/viewcmds.h"
#include "commands/edit2d/walldims.h"
#include "commands/edit2d/xformkit.h"
#include "kernel/base/cmdnumbers.h"

namespace {
// The text sub-commands 251 to 258 belong to the text command.
constexpr int16_t kLater[] = {kCmdSelectFontFile, kCmdTextFileImport, kCmdTextPosition, kCmdLeaderArrow,
                              kCmdAlignTexts,     kCmdTextPresets,    kCmdTextExport,     kCmdPointList};
}

void RegisterEditCommands() {
  RegisterNamedSetsCommand();
  RegisterZoneTransferCommands();
  const TCmdEntry table[] = {
      {kCmdCopyVector, OnHeap<CmdCopyVector>},
      {kCmdSelectEntsText, OnHeap<CmdSelectEntsText>},
      {kCmdSelectEntities, OnHeap<CmdSelectEntities>},
      {kCmdPickColor, OnHeap<CmdPickColor>},
      {kCmdPickLineType, OnHeap<CmdPickLineType>},
      {kCmdArrayRect, OnHeap<CmdArrayRect>},
      {kCmdArrayPolar, OnHeap<CmdArrayPolar>},
      {kCmdRotate, OnHeap<CmdRotate>},
      {kCmdEnlarge, OnHeap<CmdEnlarge>},
      {kCmdMirror, OnHeap<CmdMirror>},
      {kCmdYesNoFlag, OnHeap<CmdAskYesNoFlag>},
      {kCmdYesNoThree, OnHeap<CmdAskYesNo>},
      {kCmdStretch, OnHeap<CmdStretch>},
      {kCmdErase, OnHeap<CmdErase>},
      {kCmdLayerMove, OnHeap<CmdLayerMove>},
      {kCmdLayerCopy, OnHeap<CmdLayerCopy>},
      {kCmdPartialErase, OnHeap<CmdPartialErase>},
      {kCmdSelectEntsByMode, OnHeap<CmdSelectEntsByMode>},
      {kCmdSelectFilterMenu, OnHeap<CmdSelectFilterMenu>},
      {kCmdChange, OnHeap<CmdChange>},
      {kCmdRoom, OnHeap<CmdRoom>},
  };
  RegisterCommands(table, int(std::size(table)));
  RegisterUnavailable(kLater, int(std::size(kLater)));
  EditTransferPortInstall();
  RegisterTrimCommands();
  RegisterDoubleLineEditCommands();
  RegisterConstructCommands();
  RegisterWallDimCommand();
  RegisterPolylineEditCommands();
  RegisterSnapModesCommand();
  RegisterGridCommand();
  RegisterViewCommands();
  RegisterPickDirCommand();
  RegisterSolidOpsCommand();
  RegisterClientMenus();
}
