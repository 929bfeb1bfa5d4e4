#include "commands/database/dbcmds.h"

void RegisterDbCommands() {
  RegisterLayerCommands();
  RegisterSymbolCommands();
  RegisterMiscDbCommands();
}
