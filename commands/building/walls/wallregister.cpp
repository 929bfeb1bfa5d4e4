// The wall commands in the dispatcher.
#include <iterator>

#include "shell/dispatch.h"
#include "shell/heapframe.h"
#include "commands/building/walls/wallcmds.h"
#include "commands/building/walls/wallcut.h"
#include "commands/building/walls/wallkit.h"

// Hands the dispatcher one table that pairs each wall command number with its handler, then lets
// the wall cut command and the wall previews register themselves. Two rows wrap their command
// class in OnHeap, while the others name a handler function directly. The row count is taken from
// the array itself, so a new row needs no number changed.
void RegisterWallCommands() {
  const TCmdEntry table[] = {{kCmdWallDraw, OnHeap<CmdWallDraw>},
                             {kCmdWallOpening, OnHeap<CmdWallOpening>},
                             {kCmdWallsMenu, CmdWall1110},
                             {kCmdWallEditMenu, CmdWall1111},
                             {kCmdWallCornerJoin, CmdWall1112},
                             {kCmdWallTeeJoin, CmdWall1113},
                             {kCmdWallEndJoin, CmdWall1114},
                             {kCmdWallFixSelection, CmdWall1115},
                             {kCmdWallUpdatePartners, CmdWall1116},
                             {kCmdWallFixJunctions, CmdWallFixJunctions},
                             {kCmdWallBothEnds, CmdWall1143},
                             {kCmdWallDisplay, CmdWallDisplay}};
  RegisterCommands(table, int(std::size(table)));
  RegisterWallCutCommand();
  wallkit::RegisterWallPreviews();
}
