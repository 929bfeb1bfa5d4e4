// The main window's dialogs that commands open.
#include "app/shell/dialoghooks.h"

TDialogHooks& DialogHooks() {
  static TDialogHooks hooks;
  return hooks;
}
