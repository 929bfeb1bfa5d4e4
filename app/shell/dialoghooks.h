#pragma once
// Dialogs of the main window that commands open: the window installs them
// when it is created; without a window (a command run alone) nothing opens.

struct TDialogHooks {
  // The drawing properties form, shown modally.
  void (*showDrawingProperties)() = nullptr;
};
TDialogHooks& DialogHooks();
