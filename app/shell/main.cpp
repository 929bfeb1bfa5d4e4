// Program entry of the drawing program: the commands are registered, then
// the start-up steps, the main form and the command loop run from here.
#include "app/shell/startup.h"
#include "commands/database/dbcmds.h"
#include "commands/draw2d/inputcmds.h"

int main(int argc, char** argv) {
  RegisterDbCommands();
  RegisterInputCommands();
  return ArchdeskMain(argc, argv);
}
