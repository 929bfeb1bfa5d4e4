// The installed outside-link commands of the main window.
#include "app/shell/linkcommands.h"

TLinkCommands& LinkCommands() {
  static TLinkCommands c;
  return c;
}
