// Program entry, the start-up steps of both phases, shutdown and fatal exits.

#include "shell/startup.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>

#include "shell/cmdlineopts.h"
#include "shell/cmdtext.h"
#include "shell/kernelwire.h"
#include "shell/libbindings.h"
#include "shell/officelink.h"
#include "shell/plotdev.h"
#include "shell/shadelib.h"
#include "shell/shelltexts.h"
#include "shell/stationcfg.h"
#include "kernel/base/charconv.h"
#include "kernel/base/globals.h"
#include "kernel/base/instance.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/restexts.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwgstate.h"
#include "kernel/database/fontstore.h"
#include "platform/sys/files.h"
#include "platform/sys/path.h"
#include "platform/sys/process.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
#include "platform/text/stringlist.h"
#include "platform/text/numtext.h"

namespace {

TStartupState gState;
TStartupReporter gReporter = nullptr;
TMainFormRunner gMainForm = nullptr;
TProcessExit gExit = nullptr;
std::map<int, TDbgStepFn> gStepProcs;
std::vector<std::string> gArgs;
TStartDrawing gDrawing;
TKernConsts gConsts{};

constexpr int kStepAlloc = 6086, kStepSettings = 6087, kStepToken = 6089, kStepPaths = 6090;
constexpr int kStepStation = 6093, kStepMsg = 6094, kStepPlot = 6095, kStepOffice = 6096;
constexpr int kStepCrt = 6097, kStepSlot0 = 6099, kStepPixelZoom = 6100, kStepGdt = 6101;
constexpr int kStepColours = 6102, kStepShade = 6103, kStepDpl = 6104, kStepSlot1 = 6569;
constexpr int kStepCursor = 0;
// The cursor state's step has no number of its own in the message file.
const char* const kCursorLabel = "Stav kurzoru";
const char* const kHomeLabel = "Domovská složka";
const char* const kExeLabel = "Složka programu";
constexpr int kMsgNoDrawingCaption = 4925;
constexpr int kMsgMissingMainWindow = 6992, kMsgMissingConsole = 6993;
constexpr int kMsgMissingPictures = 6994, kMsgMissingWorkWindow = 6995;

std::string MsgAnsi(int n) {
  Str255 t;
  GetMsg(n, t);
  return plat::OemToChar(t.view());
}

std::string Res(int id) {
  std::string s;
  GetResourceString(id, s);
  return s;
}

// A step whose part of the program this build lacks: its box names the step
// and the missing part, and the step fails.
bool Unavailable(int step, int missingMsg) {
  std::string label = step ? plat::OemToChar(StartupStepLabel(step)) : plat::Utf8ToAnsi(kCursorLabel);
  std::string what = MsgAnsi(missingMsg);
  if (what.empty()) what = std::to_string(missingMsg);
  plat::MessageBox(FormatResText(Res(kResStepUnavailable), {std::to_string(step) + " " + label, what}),
                   Res(kResShellCaption), plat::MB_OK | plat::MB_ICONERROR);
  return false;
}

// Before the first drawing is opened the unit format is that of a new
// drawing (millimetres), not the zero of a fresh record (feet and inches),
// which the coordinate bar and the first dialogs showed until then.
constexpr int16_t kStationUnit = 7;
bool StepAlloc() {
  if (!KernelGlobalsAlloc()) return false;
  KernelGlobals->UnitFormat = kStationUnit;
  return true;
}
bool StepToken() { return ConfigKeyTableAlloc(); }
bool StepSettings() { return DwgSettingsAlloc(); }
bool StepCursor() { return Unavailable(kStepCursor, kMsgMissingMainWindow); }
bool StepPaths() { return PathTablesAlloc(); }
bool StepStation() { return CfgLoadStation(); }
bool StepPlot() { return PlotDevicesStep(); }
bool StepCrt() { return Unavailable(kStepCrt, kMsgMissingConsole); }
bool StepPixelZoom() { return Unavailable(kStepPixelZoom, kMsgMissingPictures); }
bool StepSlot0() { return DeviceSlotStep(0); }
bool StepSlot1() { return DeviceSlotStep(1); }
bool StepSlot2() { return DeviceSlotStep(2); }
bool StepSlot3() { return DeviceSlotStep(3); }
bool StepSlot4() { return DeviceSlotStep(4); }
bool StepSlot5() { return DeviceSlotStep(5); }
bool StepGdt() { return Unavailable(kStepGdt, kMsgMissingWorkWindow); }
bool StepColours() { return Unavailable(kStepColours, kMsgMissingWorkWindow); }
bool StepShade() {
  gState.shadingStarted = true;
  return ShadeStart();
}
bool StepDpl() {
  // Only a display list that the main form bound (device slot 2) is opened.
  gState.dplState = 0;
  return true;
}

TDbgStepFn Proc(int id, TDbgStepFn builtin) {
  auto it = gStepProcs.find(id);
  return it != gStepProcs.end() ? it->second : builtin;
}

void Report(int id, const std::string& label, int outcome) {
  if (gReporter) gReporter(id, label, outcome);
}

// A label (UTF-8) padded to 30 characters, "= " and the value.
void PrintLine(std::string l, const char* value) {
  size_t chars = 0;
  for (unsigned char c : l) chars += (c & 0xC0) != 0x80;
  if (chars < 30) l.append(30 - chars, ' ');
  std::printf("%s= %s\n", l.c_str(), value);
  std::fflush(stdout);
}

void PrintReport(int, const std::string& label, int outcome) {
  PrintLine(plat::OemToUtf8(label), outcome > 0 ? "v pořádku" : outcome == 0 ? "selhal" : "vynechán");
}

void PrintValue(const char* label, const std::string& ansiValue) {
  PrintLine(label, plat::AnsiToUtf8(ansiValue).c_str());
}

void SplitDrawingName(const std::string& name) {
  std::string path = name;
  const size_t slash = path.find_last_of("\\/");
  const size_t dot = path.find_last_of('.');
  gDrawing.ext.clear();
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    gDrawing.ext = path.substr(dot);
    path.resize(dot);
  }
  gDrawing.pathName = path;
  gDrawing.folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  gDrawing.fileName = slash == std::string::npos ? path : path.substr(slash + 1);
}

void ProcessExit(int code) {
  if (gExit) gExit(code);
  std::exit(code);
}

// The folder that holds the link to a drawing known by its content: one of
// this run's own inside the work folder, marked as the run's for as long as
// it runs (the folders of killed runs go at the next start). The link never
// takes the place of a file of the work folder, which may be any folder the
// station names, the drawings' own too. Empty when it cannot be made.
std::string ContentLinkFolder(const std::string& work) {
  static const char kPrefix[] = "archdesk-obsah-";
  static int ownerLock = -1;  // held until the program ends
  const plat::Path in = plat::Path::FromText(work);
  plat::RemoveDeadScratchFolders(in, kPrefix);
  const plat::Path made =
      plat::MakeOwnedScratchFolder(in, kPrefix + std::to_string(plat::CurrentProcessId()) + "-", &ownerLock);
  return made.Empty() ? std::string() : made.Text() + "/";
}

}  // namespace

TStartupState& StartupState() { return gState; }
void SetStartupReporter(TStartupReporter reporter) { gReporter = reporter; }
void SetMainFormRunner(TMainFormRunner runner) { gMainForm = runner; }
void SetProcessExit(TProcessExit exitFn) { gExit = exitFn; }

void SetStartupStepProc(int id, TDbgStepFn step) {
  if (step) gStepProcs[id] = step;
  else gStepProcs.erase(id);
}

std::string StartupStepLabel(int id) {
  if (gState.msgLoaded) {
    Str255 t;
    GetMsg(id, t);
    if (!t.empty()) return t.str();
  }
  // The steps before the message file is read carry their own Czech
  // labels (the message file's texts, OEM 852), so that the start's report
  // reads alike before and after it.
  if (id == kStepAlloc) return plat::Utf8ToOem("Paměť jádra");
  if (id == kStepToken) return plat::Utf8ToOem("Tabulka konfiguračních klíčů");
  if (id == kStepMsg) return plat::Utf8ToOem("Soubor hlášení");
  return std::to_string(id);
}

void StartupStep(TDbgStepFn step, bool& failed, int id) {
  const std::string label = StartupStepLabel(id);
  if (failed) {
    Report(id, label, -1);
    return;
  }
  const bool ok = DbgRunStep(label, Proc(id, step));
  if (!ok) failed = true;
  Report(id, label, ok ? 1 : 0);
}

// ---- Phases -------------------------------------------------------------------------

void KernelStartSteps(bool& failed, int16_t& phase) {
  const int16_t entry = phase;
  if (phase < 2) {
    phase = 1;
    gState.phase = 1;
    KernelStartPhase1(failed);
    if (failed) return;
  }
  if (entry == 2) {
    phase = 2;
    gState.phase = 2;
    KernelStartPhase2(failed);
    if (failed) return;
    phase = 3;
    gState.phase = 3;
    KernelStartFinish();
  }
}

void KernelStopSteps(int16_t phase) {
  if (phase >= 2) KernelShutdown();
}

void KernelStartPhase1(bool& failed) {
  DbgInit();
  failed = false;
  gState.failed = false;
  gState.msgLoaded = false;
  gState.kernelStarted = false;
  gState.shadingStarted = false;
  DbgLogValue(plat::Utf8ToOem(kHomeLabel), ProgramFolder());
  DbgLogValue(plat::Utf8ToOem(kExeLabel), plat::ProgramFolder());

  StartupStep(StepAlloc, failed, kStepAlloc);
  StartupStep(StepToken, failed, kStepToken);
  StartupStep(MsgFileStep, failed, kStepMsg);
  gState.msgLoaded = !failed;
  StartupStep(StepSettings, failed, kStepSettings);
  // The cursor state answers without a label of its own.
  if (failed) {
    Report(kStepCursor, plat::Utf8ToOem(kCursorLabel), -1);
  } else {
    const bool ok = Proc(kStepCursor, StepCursor)();
    if (!ok) failed = true;
    Report(kStepCursor, plat::Utf8ToOem(kCursorLabel), ok ? 1 : 0);
  }
  StartupStep(StepPaths, failed, kStepPaths);
  StartupStep(StepStation, failed, kStepStation);
  StartupStep(StepPlot, failed, kStepPlot);
  StartupStep(OfficeLinkStep, failed, kStepOffice);
  gState.failed = failed;
}

void KernelStartPhase2(bool& failed) {
  failed = false;
  KernConstInit();
  if (KernelGlobals) {
    KernelGlobals->GraphicsReady = 0;
    KernelGlobals->StartState = 2;
  }
  StationNameLoad();

  StartupStep(StepCrt, failed, kStepCrt);
  StartupStep(StepPixelZoom, failed, kStepPixelZoom);
  StartupStep(StepSlot0, failed, kStepSlot0);
  StartupStep(StepSlot1, failed, kStepSlot1);
  StartupStep(StepGdt, failed, kStepGdt);
  gState.kernelStarted = !failed;
  StartupStep(StepSlot2, failed, 6570);
  StartupStep(StepSlot3, failed, 6571);
  StartupStep(StepSlot4, failed, 6572);
  StartupStep(StepSlot5, failed, 6573);
  StartupStep(StepColours, failed, kStepColours);
  StartupStep(StepShade, failed, kStepShade);
  StartupStep(StepDpl, failed, kStepDpl);
  gState.failed = failed;
}

// The shaded-picture finish and the draw-area clearing belong to the shading
// binding and the graphics device layer; with neither present there is
// nothing to finish.
void KernelStartFinish() {}

void KernelShutdown() {
  KernelCleanup();
  // A registered main window writes the settings through its own writer,
  // which ends in CfgWriteBack; without one the shell writes them.
  if (KernelMainWindow()) CfgSaveAll();
  else CfgWriteBack();
  DwgSettingsRelease();
}

void KernelCleanup() {
  FontTableFree();  // closes and deletes the definitions store
  KeyConvDone();
  MsgFileFree();
  gState.msgLoaded = false;
  gState.kernelStarted = false;
  gState.shadingStarted = false;
}

// ---- Step procedures ----------------------------------------------------------------

bool MsgFileStep() {
  Str255 folder;
  GetCfgPath(ConfigKeyName(56), folder);
  std::string name = folder.empty() ? ProgramFolder() : folder.str();
  if (!name.empty() && name.back() != '\\' && name.back() != '/') name += '\\';
  // The station's own folder: a user's own station reads the message file
  // where it ships (it changes with the program, it is no setting).
  name = name == ProgramFolder() ? plat::StationPath(ProgramFolder(), kMsgFileName) : name + kMsgFileName;
  if (MsgFileLoad(Str255(name))) return true;
  plat::MessageBox(FormatResText(Res(kResFileNotOpened), {name}), Res(kResErrorCaption),
                   plat::MB_OK | plat::MB_ICONERROR);
  return false;
}

bool DeviceSlotStep(int slot) {
  gState.deviceSlot = int16_t(slot);
  // Slot 0 clears the device state; slot 2 marks a display list only when
  // the main form bound one; slot 3 opens the configured shading device.
  if (slot == 0) gState.dplState = 0;
  if (slot == 3) ShadeDeviceOpen();
  return true;
}

bool OfficeLinkStep() {
  if (!KernelGlobals) return false;
  TKernelGlobals& g = *KernelGlobals;
  g.CmdLineName = 0;
  NameStackClear();
  g.LinkWord = -1;
  gDrawing = TStartDrawing{};
  // The program runs stand-alone: the automation server is not part of this
  // build, so the first parameter names the drawing.
  if (!gArgs.empty()) {
    // Under its locked name too: the open gives a dead holder's its name back.
    if (!HasDrawingExtension(gArgs[0]) && plat::FileExists(gArgs[0]) && HasDrawingBanner(plat::NativePath(gArgs[0]))) {
      // A drawing known by its content (the desktop hands it over as it
      // lies, without ".vx6"): opened as the export opens it, as a drawing
      // of the work folder under its whole name, and read-only, so that
      // the file itself is never written under a name that is no
      // drawing's; a save asks for a drawing name, in the file's folder.
      Str255 work;
      GetPath(11, work);  // the work folder
      const std::string folder = ContentLinkFolder(work.str());
      const std::string here = folder.empty() ? std::string() : DrawingByContentLink(gArgs[0], folder);
      if (!here.empty()) {
        SplitDrawingName(here);
        gDrawing.readOnly = true;
        const size_t slash = gArgs[0].find_last_of('/');
        gDrawing.sourceFolder = slash == std::string::npos ? std::string() : gArgs[0].substr(0, slash + 1);
      }
    } else if (DwgFileFound(gArgs[0])) {
      SplitDrawingName(gArgs[0]);
    }
    // No drawing to open (a work folder that takes no link names none
    // either): the start assistant asks, the caption says so.
    if (gDrawing.pathName.empty()) {
      Str255 caption;
      GetMsg(kMsgNoDrawingCaption, caption);
      gDrawing.caption = plat::OemToChar(caption.view());
    }
  }
  if (gArgs.size() >= 2) {
    NameStackPush(gArgs[1]);
    g.CmdLineName = 1;
    KeyBufUnget(kKeyShiftF9);
  }
  // The office link, when its program and library are installed.
  Str255 path26;
  GetPath(26, path26);
  return OfficeLinkStartup(ProgramFolder(), std::string(path26.view()));
}

void SetCommandLine(const std::vector<std::string>& args) { gArgs = args; }
TStartDrawing& StartDrawing() { return gDrawing; }

std::string OfficeLinkDrawingName() {
  Str255 folder;
  GetPath(22, folder);
  std::string data;
  plat::ReadWholeFile(folder.str() + "RWB.ini", &data);  // a missing file names no drawing
  for (const std::string& line : plat::SplitLines(data)) {
    const std::string up = plat::AnsiUpper(line);
    if (up.rfind("//", 0) == 0 || up.find("DRAWINGNAME") == std::string::npos) continue;
    const size_t eq = up.find("=\"");
    const size_t ext = up.find(".VX6", eq == std::string::npos ? 0 : eq);
    if (eq == std::string::npos || ext == std::string::npos) continue;
    const std::string name = up.substr(eq + 2, ext + 4 - (eq + 2));
    if (plat::FileExists(name)) return name;
  }
  Str255 dwg;
  GetPath(0, dwg);
  return dwg.str() + (KernelGlobals ? KernelGlobals->DefaultName.str() : std::string());
}

// ---- Constants and versions ----------------------------------------------------------------

const TKernConsts& KernConsts() { return gConsts; }

void KernConstInit() {
  TKernConsts& k = gConsts;
  k = TKernConsts{};
  k.c0 = 0, k.c1 = 1, k.c2 = 2, k.c3 = 3, k.c4 = 4, k.c10 = 10, k.c32 = 32, k.cHalf = 0.5f, k.c075 = 0.75f;
  k.c100 = 100, k.unitsPerFoot = 384, k.mmPerUnit = 0.79375f, k.unitsPerMetre = 1000.0f / 0.79375f;
  k.ln10 = float(std::log(10.0));
  for (int i = 0; i < 4; ++i) k.identity[i][i] = 1;
  k.nilAddr[0] = -1;
  k.nilAddr[1] = 0;
  k.eps = 1e-6f, k.epsSq = 1e-12f, k.c17 = 1.7f, k.c06 = 0.6f, k.c08 = 0.8f, k.cAtanSqrt2 = 0.9553166f;
  k.pi = float(std::numbers::pi), k.twoPi = float(2 * std::numbers::pi), k.halfPi = float(std::numbers::pi / 2),
  k.threeHalfPi = float(3 * std::numbers::pi / 2);
  k.sqrt2 = float(std::sqrt(2.0)), k.sqrt3 = float(std::sqrt(3.0));
  k.d0 = 0, k.d1e12 = 1e-12, k.dEpsSq = double(k.epsSq);
  k.large = 1.7014e38f;
}

void GetCopyrightText(std::string& out) {
  GetResourceString(kResCopyright, out);
  if (out.size() > 255) out.resize(255);
}

double ProgramVersion() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%d%d", kVersionMajor, kVersionMinor, kVersionRelease);
  return plat::NumOr(buf);  // the version's point, whatever the locale
}

std::string ProgramVersionIntText() { return std::to_string(int(std::lround(ProgramVersion()))); }

std::string ProgramTitleText() {
  return std::string(" Velmar ") + plat::PrintfC("%4.2f", ProgramVersion()) + " - 10.05.99";
}

std::string DrawingFormatVersionText(bool alternate) { return alternate ? "01.00" : "10.00"; }
int FormatVersionNumber(bool alternate) { return alternate ? 100 : 1000; }
std::string SymbolFormatVersionText() { return "06.00"; }

// ---- Fatal exits --------------------------------------------------------------------------

void AbortRun9() {
  DbgLogMenuLevel();
  // Closing the drawing belongs to the drawing database, which holds no
  // drawing in this build.
  KernelShutdown();
  ProcessExit(9);
  std::abort();
}

void AbortRun11() {
  KernelShutdown();
  ProcessExit(11);
  std::abort();
}

void AbortRun12() {
  KernelShutdown();
  ProcessExit(12);
  std::abort();
}

// ---- Program entry -------------------------------------------------------------------------

namespace {
TStartupErrorBox gStartupErrorBox = nullptr;
// Work without a window (the command line's export, the thumbnailer): run in
// place of the main form, with no instance guard and no step reports.
TMainFormRunner gHeadlessWork = nullptr;
}  // namespace

void SetStartupErrorBox(TStartupErrorBox box) { gStartupErrorBox = box; }

int ArchdeskHeadless(int argc, char** argv, TMainFormRunner work) {
  gHeadlessWork = work;
  return ArchdeskMain(argc, argv);
}

int ArchdeskMain(int argc, char** argv) {
  const bool headless = gHeadlessWork != nullptr;
  // A headless run reads the station and never holds the guard: it works
  // beside a running program of the same user.
  // A second start while the program runs shows its box (the start's own,
  // made alone: no window of the program exists yet) and ends there.
  if (!headless) {
    const plat::MessageBoxHandler before = gStartupErrorBox ? plat::SetMessageBoxHandler(gStartupErrorBox) : nullptr;
    SingleInstanceGuard();
    if (gStartupErrorBox) plat::SetMessageBoxHandler(before);
  }
  // Names on the command line are the user's, from the folder the program
  // was started in: taken before the program changes to its own folder.
  const std::vector<std::string> args = CommandLineStartArgs(argc, argv);
  const std::string exeDir = plat::ProgramFolder();
  RegisterKernelResourceTexts();
  RegisterShellResourceTexts();
  // Installed, or in a folder the user cannot write, the program works in the
  // user's own station (made at the first start from the shipped one) and
  // runs there; built, it runs in its own folder as always.
  const plat::StationLayout& layout = plat::Station();
  if (layout.perUser) {
    std::string failed;
    if (!plat::PrepareStation(layout, &failed)) {
      const std::string text = FormatResText(Res(kResStationFolderNotMade), {plat::FromNativePath(failed)});
      std::fprintf(stderr, "%s\n", plat::AnsiToUtf8(text).c_str());
      if (gStartupErrorBox) gStartupErrorBox(text, Res(kResErrorCaption), plat::MB_OK | plat::MB_ICONERROR);
      // Without the station itself nothing can be kept; without the drawing
      // or scratch folder the program still runs.
      if (failed == layout.station) return 1;
    }
  }
  const std::string runDir = layout.perUser ? plat::FromNativePath(layout.station) : exeDir;
  if (chdir(plat::NativePath(runDir).c_str()) != 0) {
    std::fprintf(stderr, "%s\n",
                 plat::AnsiToUtf8(FormatResText(Res(kResFolderNotFound), {runDir})).c_str());
    return 1;
  }
  KernelServicesInstall();
  // The information dialog shown as the splash belongs to the main window's
  // dialogs, which this build lacks.
  const std::string home = HomeDirectory(exeDir);
  if (home == "\\") return 0;
  RegistryProgramEntriesWrite(home);
  CfgPathsInit(home);
  KeyConvInit();  // the kernel characters' Unicode table, from the program folder
  SetCommandLine(args);

  // The steps of the start on standard output only when asked for
  // (--verbose): a user who starts the program from a terminal reads only
  // what went wrong.
  if (!headless && CommandLineVerbose(argc, argv)) {
    PrintValue(kHomeLabel, ProgramFolder());
    PrintValue(kExeLabel, exeDir);
    SetStartupReporter(PrintReport);
  }
  // The polygon kernel is bound for the whole run; without it the program
  // goes on (box 2014 said why).
  CKernDllStart();
  bool failed = false;
  int16_t phase = 1;
  KernelStartSteps(failed, phase);
  int code = 1;
  if (!failed) {
    if (headless) {
      code = gHeadlessWork();
      KernelStopSteps(phase);
    } else if (gMainForm) {
      code = gMainForm();
    } else {
      const std::string text = FormatResText(Res(kResStepUnavailable), {"VELMAR", MsgAnsi(kMsgMissingMainWindow)});
      std::printf("%s\n", plat::AnsiToUtf8(text).c_str());
      KernelStopSteps(phase);
    }
  }
  SetStartupReporter(nullptr);
  ShadeClose();
  CKernDllStop();
  MsgFileFree();
  ConfigKeyTableFree();
  PathTablesFree();
  DwgSettingsRelease();
  KernelGlobalsFree();
  SingleInstanceRelease();
  return code;
}
