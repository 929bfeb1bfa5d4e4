// The file menu and closing the drawing.
#include "shell/dwgsave.h"
#include "shell/dialoghooks.h"

#include <cctype>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <new>
#include <thread>

#include "shell/autoclient.h"
#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/drawfiletexts.h"
#include "shell/dwgstart.h"
#include "shell/eventgate.h"
#include "shell/dwgload.h"
#include "shell/fnkeys.h"
#include "shell/officelink.h"
#include "shell/shelltexts.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/fileio.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwgstate.h"
#include "kernel/database/journal.h"
#include "kernel/database/save.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/ui/msgbox.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kMsgDwgExt = 274;

std::string Res(int id) { return DrawingFileRes(id); }

// The drawing's full name with the drawing's own extension.
std::string DrawingFileName() {
  TOpenDrawing* d = Dwg();
  return (d ? d->fullName.str() : std::string()) + ".VX6";
}

void ReadOnlyBox() {
  plat::MessageBox(FormatResText(Res(kResReadOnlyFile), {ReadOnlyFileShown(DrawingFileName())}), Res(kResVelmarCaption),
                   plat::MB_OK | plat::MB_ICONINFORMATION);
}

TDxfImportFromMenu g_dxfImport = nullptr;
TDxfExportFromMenu g_dxfExport = nullptr;

void NotAvailable(int16_t command) {
  ShowInfoText(Str255(DrawingFileMsg(6997) + std::to_string(command)));
}

struct TFileMenuState {
  int16_t state;
  TIdleDrawArgRec keys;
  TNumberArgRec number;
  TExportArgRec exportRec;
};
struct TDwgCloseState {
  int16_t state;
  TYesNoArgRec answer;
  TYesNoFlagArgRec flag;
};

// The file menu's keys: slot, label, the command the key starts (0: an
// action of the menu itself).
struct TFileMenuKey {
  int16_t slot, msg, command;
};
constexpr TFileMenuKey kFileMenuKeys[] = {{1, 3256, 0},     {2, 3255, 0},     {3, 8410, kCmdFileManage}, {4, 3627, 0},
                                          {5, 3628, 0},     {7, 3998, 1082},  {8, 3997, 395},
                                          {10, 4075, 591},  {12, 6604, 3011}, {13, 6616, 3012},
                                          {14, 8561, kCmd3DImportMenu}, {15, 8562, kCmd3DExportMenu}};

// Saves in the background with the office link's notices: a new drawing is
// announced before its first save; a started save marks it changed.
// The drawing's file name without its folder, as the lines about its saves
// name it.
std::string ShownFileName() {
  std::string shown = DrawingFileName();
  if (const size_t slash = shown.find_last_of("/\\"); slash != std::string::npos) shown.erase(0, slash + 1);
  return shown;
}

int16_t StartSaveNoticed(bool wait = false) {
  OfficeLinkBeforeFirstSave(IsNewDrawing());
  SetNewDrawing(false);
  // The line says that the save runs until its result replaces it: a save
  // that takes long (a slow or frozen file system) does not leave the
  // result of the save before on the line. Three dots: the info line's
  // code page has no ellipsis.
  if (TOpenDrawing* d = Dwg(); d && d->open && !d->readOnly && !SaveThreadRunning())
    ShowInfoText(Str255(plat::Utf8ToOem("Ukládá se výkres " + plat::AnsiToUtf8(ShownFileName()) + "...")));
  const int16_t code = StartSaveThread(wait);
  if (code == 0) OfficeLinkMarkChanged();
  return code;
}

int16_t FileMenuShow(TFileMenuState& s) {
  int16_t result = kResultIdle;
  switch (s.state) {
    case 1: {
      ClearFunctionKeys();
      // Keys of commands this build lacks are shown greyed.
      for (const TFileMenuKey& k : kFileMenuKeys) {
        SetFunctionKeyMsg(k.slot, k.msg, true);
        if (k.command && !CommandBuilt(k.command)) SetFunctionKeyDisabled(k.slot);
      }
      SetExitKey();
      ShowMenuName(379);
      PromptMsg(kMsgSelectFunction);
      s.keys.key = 0;
      CallIdleDraw(0, s.keys, result);  // the menu's own prompt stays
      return result;
    }
    case 2: CallSaveDrawing(nullptr, result); return result;
    case 3:
      ShowMenuName(380);
      if (g_dxfImport) g_dxfImport();
      else NotAvailable(3021);
      return kResultIdle;
    case 4:
      ShowMenuName(381);
      if (!g_dxfExport) {
        NotAvailable(3020);
        return kResultIdle;
      }
      s.exportRec = TExportArgRec{};
      if (!g_dxfExport(s.exportRec)) return kResultIdle;
      CallCmd3020(s.exportRec.fileName, s.exportRec.version, s.exportRec, result);
      return result;
    case 5: CallCmd395(21, s.number, result); return result;
    case 6: CallCmd1082(result); return result;
    case 7: CallCmd(591, result); return result;
    case 8: CallCmd(kCmdFileManage, result); return result;
    case 100: CallCmd3011(result); return result;
    case 200: CallCmd3012(result); return result;
    case 300: CallCmd(kCmd3DImportMenu, result); return result;
    case 400: CallCmd(kCmd3DExportMenu, result); return result;
    default: return kResultDone;
  }
}

void FileMenuStep(TFileMenuState& s) {
  if (s.state != 1) {
    s.state = 1;
    return;
  }
  switch (s.keys.key) {
    case kKeyF1: s.state = 2; break;
    case kKeyF2: {
      TOpenDrawing* d = Dwg();
      if (d && d->readOnly) {
        ReadOnlyBox();
        s.state = 0;
        break;
      }
      const int16_t code = StartSaveNoticed();
      if (code != 0) {
        ReportSaveError(Str255(DrawingFileName()), code);
        s.state = 0;
      }
      break;
    }
    case kKeyF3: s.state = 8; break;
    case kKeyF4: s.state = 3; break;
    case kKeyF5: s.state = 4; break;
    case kKeyF7: s.state = 6; break;
    case kKeyF8: s.state = 5; break;
    case kKeyF10: s.state = 7; break;
    case kKeyShiftF2: s.state = 100; break;
    case kKeyShiftF3: s.state = 200; break;
    case kKeyShiftF1 + 3:
      if (CommandBuilt(kCmd3DImportMenu)) s.state = 300;
      break;
    case kKeyShiftF1 + 4:
      if (CommandBuilt(kCmd3DExportMenu)) s.state = 400;
      break;
    case kKeyShiftF10: s.state = 0; break;
    default: break;
  }
}

// Saving and leaving the drawing go through the command loop's host, which
// closes it its own way (the program's host with the kernel's routines).
int16_t HostSaveAndClose() {
  ICmdLoopHost* host = CmdLoop().host;
  return host ? int16_t(host->SaveAndCloseDrawing()) : SaveAndCloseDrawing();
}

void HostDiscard() {
  if (ICmdLoopHost* host = CmdLoop().host) host->DiscardDrawing();
  else DiscardDrawing();
}

// The drawing is closed: the loop starts again without it.
int16_t CloseAndRestart(bool saved) {
  NoteDrawingLeft(saved);
  TCmdLoopState& loop = CmdLoop();
  loop.drawingOpen = false;
  HostDiscard();
  // Nothing of the closed drawing stays on the screen or in the undo bar.
  if (ICmdLoopHost* host = loop.host) host->ClearDrawingState();
  if (TOpenDrawing* d = Dwg()) {
    d->name = "";
    d->fullName = "";
  }
  MainFileState().readOnly = 0;
  return kResultAbort;
}

}  // namespace

int16_t CmdFileMenu(uint8_t mode, void* state, void*) {
  static_assert(sizeof(TFileMenuState) <= 1544);
  static constexpr TCmdSteps<TFileMenuState> kFileMenu{
      [](TFileMenuState& s) { s.state = 1; }, FileMenuStep, FileMenuShow,
      [](TFileMenuState& s) { s.state = 0; }, nullptr, false, 1544};
  return RunCmdSteps(kFileMenu, mode, state);
}

namespace {

// What the answer to the close question leads to.
void CloseAnswer(TDwgCloseState& s) {
  if (s.state == 1) {
    switch (s.answer.answer) {
      case 1: {
        TOpenDrawing* d = Dwg();
        if (d && d->readOnly) {
          ReadOnlyBox();
          s.state = 0;
          break;
        }
        OfficeLinkBeforeFirstSave(IsNewDrawing());
        const std::string drawing = OfficeLinkDrawingPath();
        const int16_t code = HostSaveAndClose();
        if (code != 0) {
          ReportSaveError(Str255(DrawingFileName()), code);
          s.state = 0;
          break;
        }
        OfficeLinkMarkChanged();
        OfficeLinkUpdateHistory(drawing);
        SetNewDrawing(false);
        JournalAddEntry(Str255("S"));
        s.state = 3;
        break;
      }
      case 2: s.state = 2; break;
      default: s.state = 0; break;
    }
  } else if (s.state == 2) {
    s.state = (s.flag.answer & 1) ? 3 : 0;
  }
}

int16_t CloseShow(TDwgCloseState& s) {
  int16_t result = kResultIdle;
  switch (s.state) {
    case 1:
      PromptMsg(kMsgSaveAndClose);
      s.answer.answer = 0;
      CallAskYesNo(s.answer, result);
      return result;
    case 2:
      PromptMsg(kMsgQuitWithoutSaving);
      s.flag.answer = 0;
      CallAskYesNoFlag(0, s.flag, result);
      return result;
    case 3: return CloseAndRestart(s.answer.answer == 1);
    default: return kResultDone;
  }
}

}  // namespace

int16_t CmdDwgClose(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TDwgCloseState> kClose{[](TDwgCloseState& s) { s.state = 1; }, CloseAnswer, CloseShow,
                                                    [](TDwgCloseState& s) { s.state = 0; }};
  return RunCmdSteps(kClose, mode, state);
}

void SetDxfMenuEntries(TDxfImportFromMenu import, TDxfExportFromMenu exportFn) {
  g_dxfImport = import;
  g_dxfExport = exportFn;
}

void SetDxfImportEntry(TDxfImportFromMenu import) { g_dxfImport = import; }
void SetDxfExportEntry(TDxfExportFromMenu exportFn) { g_dxfExport = exportFn; }

int16_t FileCopyChecked(PCStr source, PCStr target) {
  if (!DiskHasRoomForFile(source, target)) {
    InfoMsg(kMsgTargetDiskFull);
    return 1;
  }
  const std::string t = DrawingFileMsg(1404) + plat::CharToOem(StrView(source)) + DrawingFileMsg(1405) + plat::CharToOem(StrView(target)) +
                        DrawingFileMsg(1406);
  ShowInfoText(Str255(t));
  ShowPromptText(Str255(""));
  return FCopy(source, target);
}

bool IsLockedDrawing(PCStr name, int16_t extensionMsg) {
  if (extensionMsg != kMsgDwgExt) return false;
  return FExists(Str255(std::string(StrView(name)) + DrawingFileMsg(2361)));
}

// ---- The main window's file items ------------------------------------------------------------

namespace {

constexpr int kSequenceSaved = 7, kSequenceDiscard = 8;

// Leads the running commands to closing the drawing: saved first for Yes.
void CloseBySequence(TEventGate& gate, int answer) {
  if (answer == plat::IDYES) gate.PostMenuKeys(kSequenceSaved);
  else if (answer == plat::IDNO) gate.PostMenuKeys(kSequenceDiscard);
}

void SaveNow() {
  TOpenDrawing* d = Dwg();
  if (d && d->readOnly) {
    ReadOnlyBox();
    return;
  }
  const int16_t code = StartSaveNoticed();
  if (code != 0) ReportSaveError(Str255(DrawingFileName()), code);
}

// The stem of a file name, upper case (the name compared with the drawing's).
std::string UpperStem(const std::string& file) {
  const size_t ns = file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1;
  std::string n = file.substr(ns);
  n = n.substr(0, n.find_last_of('.'));
  return plat::AnsiUpper(n);
}

// The folder part of a file name, upper case ("" for a bare name).
// The folder part of a file name as the file system has it (its ".." and
// links resolved, so that "bin/../dwg" and the dialog's "/home/u/dwg" are
// one), upper case; "" for a bare name.
std::string UpperFolder(const std::string& file) {
  std::string f = file;
  std::replace(f.begin(), f.end(), '\\', '/');  // either separator names the same folder
  const size_t slash = f.find_last_of('/');
  if (slash == std::string::npos) return std::string();
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::weakly_canonical(plat::NativePath(f.substr(0, slash)), ec);
  return plat::AnsiUpper(ec ? f.substr(0, slash) : plat::FromNativePath(real.string()));
}

// Whether the chosen name is the drawing's own file: its name (case
// ignored) in its own folder, or a bare name.
bool IsOwnFile(const TOpenDrawing& d, const std::string& chosen) {
  if (UpperStem(chosen) != plat::AnsiUpper(d.name.str())) return false;
  const std::string folder = UpperFolder(chosen);
  return folder.empty() || folder == UpperFolder(d.fullName.str());
}

void SaveAs(TEventGate& gate, int mode) {
  TOpenDrawing* d = Dwg();
  std::string name = DrawingSaveOffer();
  if (!AskSaveDrawingName(name, mode)) return;
  // The drawing's own name: Uložit jako of old asked again, silently, until
  // the name was another, so a user who kept the offered name met the
  // dialog over and over. The own file (for Uložit jako and for a copy
  // alike) is saved as Uložit saves it; a read-only drawing says why not.
  if (d && IsOwnFile(*d, name)) {
    SaveNow();
    return;
  }
  if (mode != 2) OfficeLinkUpdateHistory(OfficeLinkDrawingPath());
  const int16_t code = mode == 2 ? SaveCopyInBackground(Str255(name)) : SaveDrawingAs(Str255(name));
  if (code != 0) {
    ReportSaveError(Str255(name), code);
    return;
  }
  OfficeLinkSavedAs(name, mode == 2 ? 2 : 1);
  if (mode != 2) {
    TellDrawingClosed(false, name);
    MainFileState().readOnly = 0;
    if (IsNewDrawing()) SetSaveFirstFlag(false);
    SetNewDrawing(false);
    RecentDrawingsAdd(name);
    // The drawing goes on under its new name: the file just written is
    // opened in its place (request 3, as the load's choice of a drawing
    // reads it), so the caption, the recent list and every later save are
    // the new file's. The old file keeps what it had at its last save.
    // The reopen starts the undo history anew; a drawing password is asked
    // again. Its info line says that the drawing was saved. (The written
    // step goes on with the open drawing after the save; but the open
    // drawing stays bound to its old file, so the next Ctrl+S would write
    // the old file and the caption would name it.)
    TMainFileState& st = MainFileState();
    st.startRequest = 3;
    st.requestedFile = name;
    st.savedAs = name;
    CloseBySequence(gate, plat::IDNO);
  }
}

}  // namespace

void ShowDrawingSaved(const std::string& file) {
  std::string shown = file;
  const size_t slash = shown.find_last_of("/\\");
  if (slash != std::string::npos) shown.erase(0, slash + 1);
  ShowInfoText(Str255(plat::Utf8ToOem("Výkres " + plat::AnsiToUtf8(shown) + " je uložen.")));
}

bool SaveReadOnlyUnderNewName() {
  TOpenDrawing* d = Dwg();
  std::string q1, q2;
  GetResourceString(kResReadOnlyFile, q1);
  GetResourceString(kResSaveUnderNewName, q2);
  const size_t at = q1.find("%s");
  // The written rule names the drawing's locked name ("<name>.VX$"); a
  // drawing known by its content is named by the user's own file instead,
  // its link in the work folder being nothing the user knows.
  if (at != std::string::npos) q1.replace(at, 2, ReadOnlyFileShown((d ? d->name.str() : std::string()) + ".VX$"));
  if (plat::MessageBox(q1 + "\n" + q2, Res(kResVelmarCaption), plat::MB_YESNO | plat::MB_ICONQUESTION) !=
      plat::IDYES)
    return false;
  std::string name = DrawingSaveOffer();
  if (!AskSaveDrawingName(name, 1)) return false;
  const int16_t code = SaveDrawingAs(Str255(name));
  if (code != 0) {
    ReportSaveError(Str255(name), code);
    return false;
  }
  MainFileState().readOnly = 0;
  RecentDrawingsAdd(name);
  return true;
}

namespace {
// The result of a save the user started, on the info line (a failure as
// every failed save is reported).
void SaySaveResult(const std::string& written, int16_t code) {
  if (code != kSaveOk) {
    ReportSaveError(Str255(written), code);
    return;
  }
  // The locked name is the drawing's own while it is open; the file's name
  // without its folder is said.
  std::string shown = written;
  if (TOpenDrawing* d = Dwg(); d && written == d->lockedFile.str()) shown = DrawingFileName();
  ShowDrawingSaved(shown);
}
}  // namespace

bool SaveEndedReport() {
  int16_t ended = kSaveOk;
  std::string written;
  if (!SaveThreadPoll(ended, written)) return false;
  SaySaveResult(written, ended);
  return true;
}

void WaitForRunningSave() {
  TOpenDrawing* d = Dwg();
  if (!d || !d->open || !SaveThreadRunning() || SaveEndedReport()) return;
  // A save still running is waited for rather than refused: the closing
  // needs its result (the save the user asked for) before anything else.
  // The line says so and is painted while the save goes on.
  // The drawing by its file's name, as the saved line names it; the
  // three dots, since the info line's code page has no ellipsis.
  ShowInfoText(Str255(
      plat::Utf8ToOem("Čeká se, až se dokončí ukládání výkresu " + plat::AnsiToUtf8(ShownFileName()) + "...")));
  int16_t ended = kSaveOk;
  std::string written;
  while (SaveThreadRunning()) {
    if (SaveThreadPoll(ended, written)) {
      SaySaveResult(written, ended);
      return;
    }
    // A timer of the window that collects the ended save says its result
    // itself.
    if (DialogHooks().paintWhileWaiting) DialogHooks().paintWhileWaiting();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool MainCloseQuery() {
  TOpenDrawing* d = Dwg();
  if (!d || !d->open) return true;
  WaitForRunningSave();
  const int answer = AskSaveBeforeQuit();
  if (answer == plat::IDCANCEL) return false;
  if (answer != plat::IDYES) return true;
  if (d->readOnly) return SaveReadOnlyUnderNewName();
  const int16_t code = StartSaveNoticed(true);
  if (code != 0) {
    ReportSaveError(Str255(DrawingFileName()), code);
    return false;
  }
  OfficeLinkUpdateHistory(OfficeLinkDrawingPath());
  return true;
}

bool MainFileMenuItem(TEventGate& gate, const std::string& item) {
  const bool open = CmdLoop().drawingOpen;
  if (item == "MnuDateiNeu" || item == "MnuDateiOeffnen") {
    if (!open) return true;  // the start assistant is up already
    WaitForRunningSave();
    MainFileState().startRequest = item == "MnuDateiNeu" ? 1 : 0;
    if (item == "MnuDateiNeu") OfficeLinkNewCommandHistory(OfficeLinkDrawingPath());
    CloseBySequence(gate, AskSaveBeforeLoad());
    return true;
  }
  if (item == "MnuDateiZavrit") {
    if (open) WaitForRunningSave();
    // The close asks in its own words: the program goes on after it, so
    // the quit's question ("před ukončením") would tell the user wrong.
    if (open) CloseBySequence(gate, AskSaveBeforeClose());
    return true;
  }
  if (!open) return item == "MnuDateiSpeichern" || item == "MnuDateiSpeichernunter" || item == "MnuDateiKopie";
  if (item == "MnuDateiSpeichern") SaveNow();
  else if (item == "MnuDateiSpeichernunter") SaveAs(gate, 1);
  else if (item == "MnuDateiKopie") SaveAs(gate, 2);
  else if (item == "Druckereinrichten1" && DialogHooks().showPrintSetup) DialogHooks().showPrintSetup();
  else return false;
  return true;
}

bool IsOpenDrawing(const std::string& named) {
  const TOpenDrawing* d = Dwg();
  if (!d || !d->open || !CmdLoop().drawingOpen) return false;
  const TDwgStateNames a = DwgStateNames(DwgLinkResolved(named)), b = DwgStateNames(d->fullName.str());
  const size_t na = a.dwg.find_last_of('/'), nb = b.dwg.find_last_of('/');
  if (na == std::string::npos || nb == std::string::npos) return false;
  // The name without regard to case, as the drawing's files are found; the
  // folder as the file system has it (links and ".." resolved).
  if (plat::AnsiUpper(a.dwg.substr(na + 1)) != plat::AnsiUpper(b.dwg.substr(nb + 1))) return false;
  const std::string fa = plat::GetFinalPathName(a.dwg.substr(0, na + 1));
  return !fa.empty() && fa == plat::GetFinalPathName(b.dwg.substr(0, nb + 1));
}

void RecentFileOpen(TEventGate& gate, const std::string& named) {
  // A link names the drawing it leads to; that drawing is there also under
  // its locked name (open at another station, or left by a crash: the open
  // asks what to do).
  const std::string file = DwgLinkResolved(named);
  if (!DwgFileFound(file)) {
    plat::MessageBox(FormatResText(Res(kResFileMissing), {file}), Res(kResVelmarCaption),
                     plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  TMainFileState& st = MainFileState();
  if (!CmdLoop().drawingOpen) {
    st.startRequest = 2;
    st.requestedFile = file;
    return;
  }
  WaitForRunningSave();
  const int answer = AskSaveBeforeLoad();
  if (answer != plat::IDYES && answer != plat::IDNO) return;
  st.startRequest = 2;
  st.requestedFile = file;
  CloseBySequence(gate, answer);
}
