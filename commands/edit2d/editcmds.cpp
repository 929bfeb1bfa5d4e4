// Registration of the editing commands.
#include "commands/edit2d/editcmds.h"

#include <iterator>

#include "app/shell/dispatch.h"
#include "commands/edit2d/changecmd.h"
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
#include "commands/edit2d/snapmodes.h"
#include "commands/edit2d/transformcmds.h"
#include "commands/edit2d/trimcmds.h"
#include "commands/edit2d/walldims.h"
#include "commands/edit2d/xformkit.h"

namespace {
// The text sub-commands 251 to 258 belong to the text command.
constexpr int16_t kLater[] = {251, 252, 253, 254, 255, 256, 258, 601, 1058};
}

void RegisterEditCommands() {
  const TCmdEntry table[] = {
      {501, OnHeap<CmdCopyVector>},   {502, OnHeap<CmdSelectEntsText>}, {503, OnHeap<CmdSelectEntities>}, {508, OnHeap<CmdPickColor>},
      {509, OnHeap<CmdPickLineType>}, {513, OnHeap<CmdArrayRect>},      {514, OnHeap<CmdArrayPolar>},     {516, OnHeap<CmdRotate>},
      {517, OnHeap<CmdEnlarge>},      {518, OnHeap<CmdMirror>},         {530, OnHeap<CmdAskYesNoFlag>},   {531, OnHeap<CmdAskYesNo>},
      {563, OnHeap<CmdStretch>},      {566, OnHeap<CmdErase>},          {576, OnHeap<CmdLayerMove>},      {577, OnHeap<CmdLayerCopy>},
      {581, OnHeap<CmdPartialErase>}, {1136, OnHeap<CmdSelectEntsByMode>}, {1137, OnHeap<CmdSelectFilterMenu>},
      {562, OnHeap<CmdChange>},
      {1109, OnHeap<CmdRoom>},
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
}
