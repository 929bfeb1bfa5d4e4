// Registers every group of the drawing database's commands (layers, symbols,
// the small commands) in the dispatcher.
#include "commands/database/dbcmds.h"

#include "commands/database/layerfiles.h"
#include "commands/database/layerorder.h"
#include "commands/database/symlibcmds.h"
#include "commands/database/symmenu.h"
#include "commands/database/symreplace.h"
#include "commands/database/symreport.h"
#include "commands/database/layerpreview.h"
#include "commands/database/sympagecmds.h"

void RegisterDbCommands() {
  RegisterLayerCommands();
  RegisterLayerOrderCommands();
  RegisterLayerFileCommands();
  RegisterSymbolCommands();
  RegisterSymbolMenuCommand();
  RegisterSymbolPageCommands();
  RegisterSymbolReplaceCommands();
  RegisterSymbolLibraryCommands();
  RegisterSymbolReportCommand();
  RegisterLayerPreviewCommand();
  RegisterMiscDbCommands();
}
