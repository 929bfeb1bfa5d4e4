// The wall commands in the dispatcher.
#include <iterator>

#include "app/shell/dispatch.h"
#include "app/shell/heapframe.h"
#include "commands/building/walls/wallcmds.h"
#include "commands/building/walls/wallcut.h"
#include "commands/building/walls/wallkit.h"

void RegisterWallCommands() {
  const TCmdEntry table[] = {{kCmdWallDraw, OnHeap<CmdWallDraw>}, {kCmdWallOpening, OnHeap<CmdWallOpening>}};
  RegisterCommands(table, int(std::size(table)));
  RegisterWallCutCommand();
  wallkit::RegisterWallPreviews();
}
