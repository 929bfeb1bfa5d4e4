// The exchange runs' progress in the main window's title.
#include "commands/exchange/exchangetitle.h"

#include "shell/dwgstart.h"
#include "exchange/progress.h"

void InstallExchangeTitle() { SetExchangeTitlePort(&ShowProgressTitle, &RestoreMainCaption); }
