// Registers every group of the drawing database's commands (layers, symbols,
// the small commands) in the dispatcher.
#include "commands/database/dbcmds.h"

void RegisterDbCommands() {
  RegisterLayerCommands();
  RegisterSymbolCommands();
  RegisterMiscDbCommands();
}
