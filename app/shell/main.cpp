// Program entry of the drawing program: the commands are registered, then
// the start-up steps, the main form and the command loop run from here.
#include "app/shell/contourinput.h"
#include "app/shell/dwgload.h"
#include "app/shell/coordinput.h"
#include "app/shell/globalescape.h"
#include "app/shell/shadecmds.h"
#include "app/shell/startup.h"
#include "commands/database/dbcmds.h"
#include "commands/dimsym/dimcmds.h"
#include "commands/draw2d/curvecmds.h"
#include "commands/database/symplacecmds.h"
#include "commands/draw2d/inputcmds.h"
#include "commands/draw2d/polyzoomcmds.h"
#include "commands/draw2d/textcmds.h"
#include "commands/edit2d/editcmds.h"
#include "commands/model3d/menu3d.h"
#include "exchange/dxfexport.h"
#include "macro/runmacro.h"
#include "macro/vmhooks.h"
#include "macro/select/fileselect.h"
#ifdef AD_MAIN_FORM
#include "app/ui/linetypes.h"
#include "app/ui/mainform.h"
#include "exchange/dxfimport.h"
#include "exchange/exchangeforms.h"
#include "exchange/forms/exportforms.h"
#endif

int main(int argc, char** argv) {
#ifdef AD_MAIN_FORM
  // Comes before any registration, so a failed display check ends the program with exit code 2 and
  // nothing started.
  if (!MainFormDisplayCheck()) return 2;
  MainFormRegisterSteps();
  // The form is handed over as a function address, so the start-up code can run it without naming
  // the form, which exists only under AD_MAIN_FORM.
  SetMainFormRunner(&MainFormRun);
  RegisterLineTypeCommands();
  ExchangeFormsInstall();
  ExportFormsInstall();
  RegisterExchangeCommands();
  VmHooks().showLineTypeName = &ShowLineTypeName;
#endif
  // Both builds register the commands from here on. Registering a number again replaces its
  // handler, so where two calls share a number the later one wins.
  RegisterGlobalEscape();
  RegisterContourInput();
  RegisterCoordInput();
  RegisterShadeCommands();
  RegisterDbCommands();
  RegisterFileSelectCommands();
  RegisterInputCommands();
  RegisterCurveCommands();
  RegisterTextAndDoubleLineCommands();
  RegisterDrawingFileCommands();
  RegisterEditCommands();
  RegisterPolylineAndZoomCommands();
  RegisterSymbolPlaceCommands();
  RegisterExportCommands();
  RegisterDimCommands();
  RegisterModelMenuCommands();
  RegisterMacroCommands();
  // Must stay last: the command loop runs inside this call, and its result becomes the exit code
  // of the process.
  return ArchdeskMain(argc, argv);
}
