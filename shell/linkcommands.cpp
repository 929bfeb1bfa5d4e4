// The installed outside-link commands of the main window.
#include "shell/linkcommands.h"

TLinkCommands& LinkCommands() {
  static TLinkCommands c;
  return c;
}
