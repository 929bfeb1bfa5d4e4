// Program entry of the drawing program: the commands are registered, then
// the start-up steps, the main form and the command loop run from here.
#include "commands/draw2d/input/contourinput.h"
#include "shell/cmdlineopts.h"
#include "app/headless/headlessexport.h"
#include "shell/cmdtext.h"
#include "shell/custommenu.h"
#include "automation/extlinks.h"
#include "shell/dwgload.h"
#include "commands/draw2d/input/coordinput.h"
#include "shell/globalescape.h"
#include "shell/libbindings.h"
#include "shell/officelink.h"
#include "shell/pdxbrowse.h"
#include "commands/view3d/shadecmds.h"
#include "commands/view3d/view3dcmds.h"
#include "shell/startup.h"
#include "commands/building/catalogue/browsetables.h"
#include "commands/building/catalogue/catinstall.h"
#include "commands/building/rectangle/rectanglecmd.h"
#include "commands/building/ceilings/ceilingcmd.h"
#include "commands/building/modellayers/modellayers.h"
#include "commands/building/planlayers/planlayers.h"
#include "commands/building/columns/columncmd.h"
#include "commands/building/stairs/staircmd.h"
#include "commands/building/costs/costcmd.h"
#include "commands/building/wallroof/wallroofcmd.h"
#include "commands/building/roofs/roofdesign.h"
#include "commands/building/identify/identcmds.h"
#include "commands/building/walls/wallcmds.h"
#include "commands/database/dbcmds.h"
#include "commands/dimsym/dimcmds.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/database/symplacecmds.h"
#include "commands/draw2d/input/inputcmds.h"
#include "commands/draw2d/polyzoomcmds.h"
#include "commands/draw2d/text/textcmds.h"
#include "commands/draw2d/views/viewcmds.h"
#include "commands/edit2d/editcmds.h"
#include "commands/model3d/menu3d.h"
#include "commands/draw3d/draw3dcmds.h"
#include "commands/exchange/exportcmds.h"
#include "commands/exchange/importcmds.h"
#include "exchange/dxfexport.h"
#include "macro/runmacro.h"
#include "macro/vmhooks.h"
#include "macro/select/fileselect.h"
#include "output/plotcmd.h"
#include "output/titleblockcmd.h"
#include "platform/sys/endsignals.h"
#ifdef AD_MAIN_FORM
#include "app/ui/backcolour.h"
#include "app/ui/visstartform.h"
#include "app/ui/objecttree.h"
#include "app/ui/iconbars.h"
#include "app/ui/linetypes.h"
#include "output/penfiles.h"
#include "app/ui/mainform.h"
#include "app/ui/forms/qtmsgbox.h"
#include "app/ui/saveresults.h"
#include "app/ui/frmtxtstyle.h"
#include "commands/exchange/qbfcmds.h"
#include "app/ui/exchange/exchangeforms.h"
#include "app/ui/print/printsetup.h"
#include "app/ui/print/screenhardcopy.h"
#include "app/ui/exchange/exportforms.h"
#endif
#ifdef AD_AUTOMATION_BUS
#include "automation/dbus/programserve.h"
#include "automation/dbus/visclient.h"
#endif

#ifdef AD_MAIN_FORM
namespace {
bool gServeAutomation = false;
// A hook set before the program's own (a driver that runs the program from
// within): it runs too.
TMainWindowShownHook gShownBefore = nullptr;
// Once the main window shows: the automation serves its classes when asked
// to.
void MainWindowShown(TDlgVelmar32Main* form) {
  if (gShownBefore) gShownBefore(form);
  SaveResultsServe(form);
#ifdef AD_AUTOMATION_BUS
  if (gServeAutomation)
    AutomationServeMainWindow(form, [form](const std::string& name) { return form->MenuItem(name); });
#endif
}
}  // namespace
#endif

int main(int argc, char** argv) {
  // A peer that closes a socket or pipe before it read our answer ends only
  // that write (EPIPE), never the program.
  plat::IgnoreBrokenPipes();
  // A write past the file size limit (ulimit -f) fails as on a full disk:
  // the save or export says so and keeps the older file.
  plat::IgnoreFileSizeLimit();
  // The design libraries' missing entries reach the error output only when
  // asked for (--verbose), as the start's steps reach standard output.
  DesignBindLogSet(CommandLineVerbose(argc, argv));
  // SIGTERM, SIGHUP and SIGINT are caught from here on: the window's loop
  // (endonsignal.h) or the export's watch (headlessexport.h) serves them.
  plat::CatchEndSignals();
  // The export works without a window and without a display.
  if (IsExportCommandLine(argc, argv)) return HeadlessExportMain(argc, argv);
  // Help and version are answered before anything needs a display; a
  // drawing named on the command line is opened at the start.
  if (const int code = AnswerCommandLine(argc, argv); code >= 0) return code;
#ifdef AD_AUTOMATION_BUS
  // The automation switches: /regserver and /unregserver end here; with
  // --automation the classes are served once the main window is shown.
  bool serve = false;
  if (const int code = AutomationSwitches(argc, argv, serve); code >= 0) return code;
#ifdef AD_MAIN_FORM
  gServeAutomation = serve;
#endif
#endif
#ifdef AD_MAIN_FORM
  if (!MainFormDisplayCheck()) return 2;
  gShownBefore = SetMainWindowShownHook(&MainWindowShown);
  MainFormRegisterSteps();
  SetMainFormRunner(&MainFormRun);
  SetStartupErrorBox(&QtMessageBoxAlone);
  RegisterLineTypeCommands();
  ExchangeFormsInstall();
  PrintFormsInstall();
  ScreenHardcopyInstall();
  ExportFormsInstall();
  RegisterExchangeCommands();
  VmHooks().showLineTypeName = &ShowLineTypeName;
  VmHooks().savePaletteFile = &SavePaletteFile;
  VmHooks().saveDisplayColours = &SaveDisplayColours;
  VmHooks().loadDisplayColours = &LoadDisplayColours;
  VmHooks().iconBarName = [](std::string& name) {
    if (!ContextIcons()) return false;
    name = ContextIcons()->BaseName();
    return true;
  };
  VmHooks().iconBarLoad = [](const std::string& name) {
    if (ContextIcons()) ContextIcons()->LoadForDrawing(name);
  };
  VmHooks().iconButtonDown = [](int tag) { return ContextIcons() ? int(ContextIcons()->ButtonDown(tag)) : -1; };
  VmHooks().textStyleDialog = &MacroTextStyleDialog;
  VmHooks().iconButtonToggle = [](int tag) {
    if (ContextIcons()) ContextIcons()->ToggleButton(tag);
  };
  SetIconNameShow([](const std::string& name) {
    if (!ContextIcons()) return false;
    ContextIcons()->LoadForDrawing(name);
    return true;
  });
#endif
  qxm::InstallExternalLinks();
  SetExportSavedHook(&OfficeLinkExportSaved);
#ifdef AD_AUTOMATION_BUS
  qx::InstallBusVisProgram();
#endif
#ifdef AD_MAIN_FORM
  SetObjectPropertySource(&qxm::ObjectModelPropertyList);
  SetVisStartFormFactory(&MakeVisStartForm);
#endif
  RegisterGlobalEscape();
  RegisterContourInput();
  RegisterCoordInput();
  RegisterCustomMenuCommand();
  RegisterClipboardViewCommands();
  RegisterShadeCommands();
  RegisterDbCommands();
  RegisterFileSelectCommands();
  RegisterInputCommands();
  RegisterCurveCommands();
  RegisterViewMenuCommands();
  RegisterTextAndDoubleLineCommands();
  RegisterDrawingFileCommands();
  RegisterEditCommands();
  RegisterPolylineAndZoomCommands();
  RegisterSymbolPlaceCommands();
  RegisterExportCommands();
  RegisterDimCommands();
  RegisterModelMenuCommands();
  RegisterDraw3DCommands();
  RegisterView3DCommands();
  catalogue::CatalogueInstall();
  RegisterWallCommands();
  RegisterRectangleCommand();
  InstallDbfBrowseTables();
  InstallPdxBrowseTables();
  RegisterMacroCommands();
  RegisterPlotCommands();
  RegisterQbfCommands();
  RegisterColumnCommand();
  RegisterStairCommand();
  RegisterWallRoofCommand();
  RegisterRoofDesignCommand();
  RegisterCeilingCommand();
  RegisterPlanLayersCommand();
  RegisterModelLayersCommand();
  RegisterIdentifyCommands();
  RegisterCostEstimateCommand();
  RegisterTitleBlockCommand();
  const int code = ArchdeskMain(argc, argv);
  // The office link's library goes with the main window.
  OfficeLinkUnload();
  return code;
}
