// The main window's dialogs that commands open.
#include "shell/dialoghooks.h"

TDialogHooks& DialogHooks() {
  static TDialogHooks hooks;
  return hooks;
}
