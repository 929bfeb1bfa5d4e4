#pragma once
// The exchange runs' progress shown in the main window's title (the shell's
// ShowProgressTitle and RestoreMainCaption, shell/dwgstart.h).

// Hands the window's title to the runs (exchange/progress.h).
void InstallExchangeTitle();
