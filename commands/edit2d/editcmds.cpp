// Registration of the editing commands.
#include "commands/edit2d/editcmds.h"
#include "commands/edit2d/select/pickdir.h"

#include <iterator>

#include "shell/dispatch.h"
#include "commands/edit2d/change/changecmd.h"
#include "commands/edit2d/identify/clientmenus.h"
#include "commands/edit2d/select/choicecmds.h"
#include "commands/edit2d/rooms/roomcmd.h"
#include "commands/edit2d/construct/constructcmds.h"
#include "commands/edit2d/dlines/dlineedit.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/transform/erasecmds.h"
#include "commands/edit2d/select/filtermenu.h"
#include "commands/edit2d/aids/gridcmd.h"
#include "commands/edit2d/poly/polyedit.h"
#include "commands/edit2d/select/selectcmds.h"
#include "commands/edit2d/solids/solidops.h"
#include "commands/edit2d/aids/snapmodes.h"
#include "commands/edit2d/transform/transformcmds.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "commands/edit2d/aids/viewcmds.h"
#include "commands/edit2d/walldims/walldims.h"
#include "commands/edit2d/transform/xformkit.h"
#include "kernel/base/cmdnumbers.h"

namespace {
// The text sub-commands 251 to 258 belong to the text command.
constexpr int16_t kLater[] = {kCmdSelectFontFile, kCmdTextFileImport, kCmdTextPosition, kCmdLeaderArrow,
                              kCmdAlignTexts,     kCmdTextPresets,    kCmdTextExport,     kCmdPointList};
}

// Puts the whole 2D editing family into the dispatcher: first the sets and zone transfers, then
// the commands listed here, then each subgroup through its own register function. A new subgroup
// has to be called from here to be reachable through this function.
void RegisterEditCommands() {
  RegisterNamedSetsCommand();
  RegisterZoneTransferCommands();
  // Each row pairs a command number with its handler; OnHeap gives the handler its state record on
  // the heap, so a handler listed without it would need another place for its state.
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
  // The row count comes from the array itself, 21 at present, so adding a row needs no other
  // change.
  RegisterCommands(table, int(std::size(table)));
  // None of these eight names stands in the table above. A command that gets a handler should
  // leave kLater when it joins a table, or its number would be given two answers.
  RegisterUnavailable(kLater, int(std::size(kLater)));
  EditTransferPortInstall();
  RegisterTrimCommands();
  // Brings in the four window commands and the cut between, five entries in all.
  RegisterDoubleLineEditCommands();
  RegisterConstructCommands();
  RegisterWallDimCommand();
  RegisterPolylineEditCommands();
  RegisterSnapModesCommand();
  RegisterGridCommand();
  RegisterViewCommands();
  RegisterPickDirCommand();
  RegisterSolidOpsCommand();
  // Adds the identify pick and the client's selection, whose handlers are registered without the
  // OnHeap wrapper used in the table above.
  RegisterClientMenus();
}
