// Kernel work start, reset and end.
#include "shell/workstart.h"

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "shell/cmdloop.h"
#include "shell/drawfiletexts.h"
#include "shell/fnkeys.h"
#include "shell/newdwg.h"
#include "shell/startup.h"
#include "shell/stationcfg.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwgstate.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/journal.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/save.h"
#include "kernel/database/undo.h"
#include "platform/registry/registry.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/stringlist.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr int kPathSwap = 11;
constexpr int16_t kMsgWorkFailed = 71, kMsgPlotFailed = 5853, kMsgSwapFolder = 1838, kMsgSwapPrompt = 527;
constexpr int16_t kMsgNoFontTable = 6554, kMsgFontMissing = 1422, kMsgFontTail = 278;
constexpr int16_t kMsgDefaultsFailed = 1244, kMsgStartLength = 2275;
constexpr float kUnitsPerMetre = 1000.0f / 0.79375f;

std::vector<uint8_t> g_workBuffer;
std::vector<int16_t> g_table255;
std::vector<float> g_pairs27;
float g_startLength = 0;
uint8_t g_d3Test = 0;

std::string Res(int id) { return DrawingFileRes(id); }

bool StepPageFiles() { return true; }
bool StepWorkBuffer() {
  g_workBuffer.assign(20000, 0);
  return true;
}
bool StepAlways() { return true; }
bool StepTable255() {
  g_table255.assign(255, 0);
  return true;
}
bool StepValueList2() {
  KernelValueList(2) = TValueList{};
  return true;
}
bool StepValueList3() {
  KernelValueList(3) = TValueList{};
  return true;
}
bool StepValueList1() {
  KernelValueList(1) = TValueList{};
  return true;
}
bool StepPairs27() {
  g_pairs27.assign(54, 0.0f);
  return true;
}
// The plot devices were read by the start-up's own step (6095).
bool StepPlot() { return true; }
bool StepPageCache() { return PageCacheReady(); }
bool StepSwap() {
  MarkTimeOfDay();
  // The swap step only makes the run's swap file by its rule; it also clears
  // what killed writers left beside the station's files, which no later
  // step would (a file that is not written again keeps its scratch file).
  SweepKilledWritersScratch();
  return SwapFileStep();
}
bool StepJournals() {
  Str255 folder;
  GetPath(kPathSwap, folder);
  std::string f = folder.str();
  const int16_t n = InstanceNumber();
  return UndoJournalsOpen(nullptr, UndoJournalName(f, n, false), UndoJournalName(f, n, true));
}

// A failed step 1..10 ends the program after its message.
[[noreturn]] void WorkStepFatal(int16_t msg) {
  InfoMsg(msg);
  WaitForKeyWithMsg(0);
  AbortRun12();
}

void ResetAfterWork() {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  DwgSetI16(86, 15);
  d->settings[744] = 0;
  d->settings[262] = 1;
  DwgSetI16(364, 0);
  DwgSetI16(358, 0);
  d->settings[684] = 1;
  DwgSetF32(132, 0.0f);
  ViewSlotSetFlag(d->viewSlotFlag, 0, 0);
  for (int16_t k = 1; k <= 3; ++k) ViewSlotSetFlag(d->viewSlotFlag, k, 1);
}

}  // namespace

// ---- Work start ---------------------------------------------------------------------------------

bool PageCacheReady() { return KernelGlobals && (KernelGlobals->PageCache || PageCacheCreate() > 1); }

uint8_t& D3TestByte() { return g_d3Test; }

bool D3TestSwitch() {
  const std::string value = RegistryProductValue("D3-TEST");
  int16_t v = 0;
  // A missing value is no number, nor is one without a digit (the number
  // reader drops an unknown first character).
  const bool digit = value.find_first_of("0123456789") != std::string::npos;
  return digit && StrToShort(Str255(value), v) == 0;
}

int16_t CheckFolderPath(PStr path, int cap) {
  std::string p(StrView(path));
  if (p.empty() || p[0] == ' ') {
    StrFromView(path, cap, "");
    return 0;
  }
  const char last = p.back();
  if (last != ' ' && last != ':' && last != '\\' && last != '/') {
    p += '\\';
    StrFromView(path, cap, p);
  }
  if (p == "\\" || p == "/") return 0;
  if (p.size() <= 3 && p.size() >= 2 && p[1] == ':') return plat::DirectoryExists(p.substr(0, 2) + "\\") ? 0 : 15;
  return plat::DirectoryExists(p) ? 0 : -1;
}

int SweepKilledWritersScratch() {
  std::set<std::string> folders;
  for (int n = 0; n < kPathEntries; ++n) {
    Str255 f;
    GetPath(n, f);
    if (f.len() > 0) folders.insert(plat::NativePath(f.str()));
  }
  for (const std::string& file : {MainIniFileName(), plat::RegistryFilePath()}) {
    const std::string native = plat::NativePath(file);
    const size_t slash = native.find_last_of('/');
    if (slash != std::string::npos) folders.insert(native.substr(0, slash + 1));
  }
  int removed = 0;
  for (std::string f : folders) {
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    removed += plat::SweepScratchFiles(plat::FromNativePath(f));
  }
  return removed;
}

bool SwapFileStep() {
  Str255 folder;
  GetPath(kPathSwap, folder);
  // A swap folder that is not there yet is made (a new station's first run).
  if (CheckFolderPath(folder, Str255::cap) == -1) MakeDirCode(folder);
  if (CheckFolderPath(folder, Str255::cap) != 0) {
    InfoMsg(kMsgSwapFolder);
    PromptMsg(kMsgSwapPrompt);
    WaitForKeyWithMsg(0);
    AbortRun12();
  }
  if (SwapFileCreate()) return true;
  // No swap file can be written there: said with the folder's name.
  Str255 text;
  MsgSet(text, Str255::cap, kMsgSwapFolder);
  std::string t = text.str() + " " + folder.str();
  ShowInfoText(Str255(t));
  return false;
}

bool WorkStart() {
  bool failed = false;
  struct Step {
    TDbgStepFn fn;
    int id;
  };
  static const Step kSteps[] = {
      {StepPageFiles, 6106}, {StepWorkBuffer, 6107}, {StepAlways, 6108},  {StepTable255, 6109},
      {StepValueList2, 6110}, {StepValueList3, 6111}, {StepValueList1, 6112}, {StepPairs27, 6113},
  };
  for (const Step& s : kSteps) StartupStep(s.fn, failed, s.id);
  if (failed) WorkStepFatal(kMsgWorkFailed);
  StartupStep(StepPlot, failed, 6114);
  if (failed) WorkStepFatal(kMsgPlotFailed);
  StartupStep(StepPageCache, failed, 6115);
  if (failed) WorkStepFatal(kMsgWorkFailed);
  StartupStep(StepSwap, failed, 6116);
  StartupStep(StepJournals, failed, 6120);
  if (failed) return false;
  ResetAfterWork();
  D3TestByte() = D3TestSwitch() ? 1 : 0;
  return true;
}

void WorkEnd() { UndoJournalsClose(); }

bool DefaultFontSetup() {
  RegisterDrawingFileTexts();
  FontTableReset();
  if (!FontTableAlloc()) {
    plat::MessageBox(plat::OemToChar(DrawingFileMsg(kMsgNoFontTable)), Res(kResVelmarCaption),
                     plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  if (!KernelGlobals) return false;
  std::string name = KernelGlobals->FontName.str();
  // A FONTNAME of more than 8 characters (before its extension) names no
  // font: the settings keep only its first 8.
  if (!ConfigFileName().empty() && plat::FileExists(ConfigFileName())) {
    plat::IniFile ini(ConfigFileName());
    Str255 raw;
    CfgReadRootStr(ini, "FONTNAME", raw, Str255::cap);
    const std::string r = raw.str();
    if (r.substr(0, r.find('.')).size() > 8) name.clear();
  }
  if (name.empty()) {
    name = "ROMAN";
    KernelGlobals->FontName = name;
    plat::MessageBox(Res(kResNoFontName), Res(kResVelmarCaption), plat::MB_OK | plat::MB_ICONINFORMATION);
  }
  int16_t index = 0;
  if (!FontLoad(Str255(name), index)) {
    // A font store that cannot be written (a full temporary folder, a file
    // size limit) is such a failure too: the same box (the store named its
    // folder on the error output when it could not grow).
    plat::MessageBox(plat::OemToChar(DrawingFileMsg(kMsgFontMissing) + name + DrawingFileMsg(kMsgFontTail)),
                     Res(kResVelmarCaption), plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  return true;
}

// ---- Kernel start and stop ------------------------------------------------------------------------

// The start values of settings of other parts (the command-text mode, the
// symbol and contour bytes, the macro machine's table); those parts reset
// them with their own state, so nothing is left to set here.
bool KernelDefaultsStep() { return KernelGlobals != nullptr; }

float KernelStartLength() { return g_startLength; }

bool KernelStart() {
  bool failed = false;
  SetPointInputDefault(1);
  if (!WorkStart()) failed = true;
  if (!failed) {
    StartupStep(KernelDefaultsStep, failed, 6117);
    if (failed) {
      InfoMsg(kMsgDefaultsFailed);
      WaitForKeyWithMsg(1);
    }
  }
  if (!failed) {
    float metres = 0;
    if (StrToReal(Str255(DrawingFileMsg(kMsgStartLength)), metres) != 0) metres = 500;
    g_startLength = metres * kUnitsPerMetre;
  }
  StartupStep(DefaultFontSetup, failed, 6118);
  if (!failed) CmdLoopInit();
  return failed;
}

void KernelStop() {
  CmdLoopDone();
  WorkEnd();
  FontTableFree();
  ShowMenuName(178);
  PageCacheFree();
  SwapFileClose();
}

void KernelEndForRecovery() {
  DwgLeaveForRecovery();
  WorkEnd();
  FontTableFree();
  PageCacheFree();
  SwapFileClose();
}

void ResetNoDrawing() {
  AutoSaveSetInterval(0);
  TOpenDrawing* d = Dwg();
  if (d) {
    d->layerCount = 0;
    DwgSetCurLayer(kNilAddr);
    d->viewKind = 0;
  }
  MarkTimeOfDay();
}
