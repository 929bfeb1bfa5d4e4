// Registration of the editing commands.
#include "commands/edit2d/editcmds.h"

#include <iterator>

#include "app/shell/dispatch.h"
#include "commands/edit2d/choicecmds.h"
#include "commands/edit2d/erasecmds.h"
#include "commands/edit2d/filtermenu.h"
#include "commands/edit2d/selectcmds.h"
#include "commands/edit2d/transformcmds.h"
#include "commands/edit2d/xformkit.h"

namespace {
// The text sub-commands 251 to 258 belong to the text command.
constexpr int16_t kLater[] = {251, 252, 253, 254, 255, 256, 258, 521, 601, 1058};
}

void RegisterEditCommands() {
  const TCmdEntry table[] = {
      {501, CmdCopyVector},   {502, CmdSelectEntsText}, {503, CmdSelectEntities}, {508, CmdPickColor},
      {509, CmdPickLineType}, {513, CmdArrayRect},      {514, CmdArrayPolar},     {516, CmdRotate},
      {517, CmdEnlarge},      {518, CmdMirror},         {530, CmdAskYesNoFlag},   {531, CmdAskYesNo},
      {563, CmdStretch},      {566, CmdErase},          {576, CmdLayerMove},      {577, CmdLayerCopy},
      {581, CmdPartialErase}, {1136, CmdSelectEntsByMode}, {1137, CmdSelectFilterMenu},
  };
  RegisterCommands(table, int(std::size(table)));
  RegisterUnavailable(kLater, int(std::size(kLater)));
  EditTransferPortInstall();
}
