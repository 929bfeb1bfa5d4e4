// The drawing-load command, its open sub-command and the load helpers.
#include "shell/dwgload.h"

#include <cstring>
#include <new>
#include <iterator>
#include <utility>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/drawfiletexts.h"
#include "shell/dwgpassword.h"
#include "shell/dwgsave.h"
#include "shell/dwgstart.h"
#include "shell/fnkeys.h"
#include "shell/newdwg.h"
#include "shell/officelink.h"
#include "shell/overview.h"
#include "shell/shelltexts.h"
#include "shell/startup.h"
#include "shell/workstart.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/debuglog.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/dwgstate.h"
#include "kernel/database/journal.h"
#include "kernel/database/layers.h"
#include "kernel/database/save.h"
#include "kernel/database/undo.h"
#include "kernel/database/viewhelp.h"
#include "kernel/database/xref.h"
#include "kernel/expansion/pictureport.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/views.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr int16_t kMsgDwgExt = 274, kMsgLockedExt = 2361, kMsgLineTypeDefault = 1849;
constexpr int kPathDrawings = 0, kPathPrototypes = 14;

std::string Res(int id) { return DrawingFileRes(id); }

int Box(int res, unsigned flags) { return plat::MessageBox(Res(res), Res(kResVelmarCaption), flags); }

// The prototype name: DEFAULTNAME up to its first "." and the drawing extension.
std::string PrototypeName() {
  if (!KernelGlobals) return DrawingFileMsg(kMsgDwgExt);
  std::string n = KernelGlobals->DefaultName.str();
  n = n.substr(0, n.find('.'));
  KernelGlobals->DefaultName = n;
  return n + DrawingFileMsg(kMsgDwgExt);
}

// ---- The questions of opening a drawing: message boxes --------------------------------------------
class TOpenQuestions : public IDwgStatePort {
 public:
  bool AskOpenReadOnly(PCStr station) override {
    std::string text = plat::OemToChar(DrawingFileMsg(2367)) + " " + std::string(StrView(station)) + "\n" +
                       plat::OemToChar(DrawingFileMsg(2890));
    return plat::MessageBox(text, Res(kResVelmarCaption), plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
  }
  // The copies newest first, each offered in turn; the last saved drawing
  // is the first of the list.
  int AskRecovery(const std::vector<TRecoveryCopy>& copies) override {
    for (int i = int(copies.size()) - 1; i >= 0; --i) {
      std::string text = plat::OemToChar(DrawingFileMsg(2891)) + "\n" + copies[size_t(i)].file + " (" +
                         std::to_string(copies[size_t(i)].size) + " B)";
      // A copy that failed the walk is offered with what is damaged.
      if (!copies[size_t(i)].damage.empty())
        text += "\n" + plat::Utf8ToAnsi("Kopie není celá: ") + copies[size_t(i)].damage;
      if (plat::MessageBox(text, Res(kResVelmarCaption), plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES)
        return i;
    }
    return -1;
  }
};
TOpenQuestions g_questions;

// ---- CmdDwgLoad --------------------------------------------------------------------------------
struct TDwgLoadState {
  int16_t state;
  uint8_t clearArea;
  Str255 prototype;
  Str255 chosen;
  Str255 nameBuf;
  unsigned char text[256];
  uint8_t startFlag;
  uint8_t spare;
  int16_t answer;       // low byte: the answer of the yes/no question
  uint8_t inputKind;    // 0 a name was chosen, 2 a function key
  int16_t key;
  TSelectDrawingArgRec open;
  TSelectFileArgRec file;
  TYesNoFlagArgRec yesNo;
  TFileNameArgRec lineTypes;
  uint8_t sourceAsked;  // the name source gave its name in this load
  Str255 lineTypesNote;  // the info line's word on the line types taken instead (OEM)
};
// The record is larger than the 1552 bytes of its first form: its
// sub-commands' records live in it.
constexpr int16_t kDwgLoadStateSize = int16_t(sizeof(TDwgLoadState) > 1552 ? sizeof(TDwgLoadState) : 1552);

// The overview window's mode word: 0 until the first load has started it,
// 1 it could not be opened, 4 it is switched off.
int16_t g_overviewMode = 0;

// After the first successful load: the overview window, once.
void OverviewStartOnce(bool startFlag) {
  if (g_overviewMode != 0) return;
  TOverviewState* o = Overview();
  if (!o || !o->on) {
    g_overviewMode = 4;
    return;
  }
  if (!startFlag) {
    if (!OverviewProbe()) {
      g_overviewMode = 1;
      return;
    }
    o->on = 0;
  }
  if (!OverviewOpen()) g_overviewMode = 1;
}

void SetCurrentName(const std::string& name) {
  Str255 folder;
  GetPath(kPathDrawings, folder);
  DwgSetName(folder, Str255(name));
}

std::string CurrentName() { return Dwg() ? Dwg()->name.str() : std::string(); }

TDrawingNameSource g_nameSource = nullptr;
bool g_endingWithoutQuestions = false;

// The load ends as the exit key of the choice ends it.
void EndWithoutDrawing(TDwgLoadState& s) {
  s.inputKind = 2;
  s.key = kKeyShiftF10;
}

// State 1: the name to work on, from the name source, else from the start
// assistant, else the quit or new-drawing question.
void ChooseDrawing(TDwgLoadState& s) {
  ShowMenuName(178);
  ClearFunctionKeys();
  s.nameBuf = CurrentName();
  if (g_nameSource) {
    // Its name again after a failed open would fail again.
    std::string name;
    if (s.sourceAsked || !g_nameSource(name) || name.empty()) return EndWithoutDrawing(s);
    s.sourceAsked = 1;
    s.chosen = name;
    s.inputKind = 0;
    return;
  }
  for (;;) {
    std::string name;
    if (g_endingWithoutQuestions) return EndWithoutDrawing(s);
    if (ChooseDrawingStart(name)) {
      s.chosen = name;
      s.inputKind = 0;
      return;
    }
    // The assistant closed because the program ends: nothing more is asked.
    if (g_endingWithoutQuestions) return EndWithoutDrawing(s);
    // The assistant closed because an automation client opened a drawing
    // meanwhile: that drawing is worked on, nothing more is asked.
    if (CmdLoop().drawingOpen) return EndWithoutDrawing(s);
    const int q = AskQuitOrNew();
    // Without the assistant and without a request no drawing can be chosen:
    // asking again would never end.
    const bool noChoice = !StartDialogInstalled() && MainFileState().startRequest != 2 &&
                          MainFileState().startRequest != 3;
    if (q == 3 || noChoice) return EndWithoutDrawing(s);
    if (q == 6) {
      s.nameBuf = Res(kResNewName);
      if (ChooseDrawingStart(name) && DefaultPrototypeCopy(name)) {
        s.chosen = name;
        s.inputKind = 0;
        return;
      }
    }
  }
}

int16_t LoadShow(TDwgLoadState& s) {
  int16_t result = kResultIdle;
  switch (s.state) {
    case 1:
      ChooseDrawing(s);
      return kResultIdle;
    case 2:
      ShowInfoReady();
      s.open.code = 0;
      s.open.text[0] = 0;
      CallSelectDrawing(s.prototype.b, s.open, result);
      return result;
    case 7: {
      ShowInfoReady();
      ShowMenuName(178);
      s.nameBuf = Str255(KernelGlobals ? KernelGlobals->DefaultName.str() : std::string());
      PromptMsg(kMsgChoosePrototype);
      ClearFunctionKeys();
      // An unanswered selection comes back as the exit key.
      s.inputKind = 2;
      s.key = kKeyShiftF10;
      s.text[0] = 0;
      CallSelectFile(s.chosen.b, kMsgDwgExt, kPathPrototypes, 0, s.text, 0, 1, 1, s.file, result);
      return result;
    }
    case 8:
      InfoMsg(kMsgQuitProgram);
      PromptMsg(kMsgQuitProgramYesNo);
      s.yesNo.answer = 0;
      CallAskYesNoFlag(0, s.yesNo, result);
      return result;
    case 9:
      // The line-type file the drawing names (its view settings).
      {
        std::string note;
        s.lineTypes.name = DrawingLineTypes(note);
        s.lineTypesNote = note;
      }
      CallCmd586(s.lineTypes.name, s.lineTypes, result);
      return result;
    default:
      return kResultDone;
  }
}

void LoadStep(TDwgLoadState& s) {
  switch (s.state) {
    case 1:
      if (s.inputKind == 0) {
        s.prototype = PrototypeName();
        SetCurrentName(s.chosen.str());
        if (s.clearArea) s.clearArea = 0;
        s.state = 2;
      } else if (s.key == kKeyShiftF4) {
        s.spare = s.spare ? 0 : 1;
        InfoMsg(s.spare ? 2893 : 2894);
      } else if (s.key == kKeyShiftF5) {
        s.state = 7;
      } else if (s.key == kKeyShiftF10) {
        s.state = 0;
      }
      break;
    case 2: {
      // The folder of a drawing known by its content, for this open only.
      const std::string source = std::exchange(MainFileState().byContentFolder, std::string());
      switch (s.open.code) {
        case 0: {
          Str255 folder;
          GetPath(kPathDrawings, folder);
          std::string f = folder.str();
          if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '/';
          if (!source.empty()) {
            // A drawing known by its content, opened read-only from its
            // link in the work folder: named as its file is, its saves
            // offered in the file's folder, the link gone (the work copy
            // holds the drawing), and no entry of the recent list, which
            // opens drawings by their ".vx6".
            UpdateMainCaption(CurrentName());
            if (TOpenDrawing* d = Dwg()) FDelete(d->dwgFile);
            SetPath(kPathDrawings, source);
            // Its boxes and questions name the file the user opened.
            MainFileState().contentFile = source + CurrentName();
          } else {
            MainFileState().contentFile.clear();
            UpdateMainCaption(DrawingNameShown(f + CurrentName() + DrawingFileMsg(kMsgDwgExt)));
            RecentDrawingsAdd(f + CurrentName() + DrawingFileMsg(kMsgDwgExt));
          }
          MainFileDrawingOpened(f + CurrentName() + DrawingFileMsg(kMsgDwgExt));
          // The station remembers it for the next start (LAST_DRAWINGNAME).
          if (KernelGlobals) KernelGlobals->LastDrawingName = CurrentName().substr(0, 8);
          CmdLoop().drawingOpen = true;
          ShowInfoReady();
          // The drawing a Save As just wrote, opened in place of the old
          // one: its line says that it was saved.
          if (std::string& savedAs = MainFileState().savedAs; !savedAs.empty()) {
            if (IsOpenDrawing(savedAs)) ShowDrawingSaved(DrawingFileShown(savedAs));
            savedAs.clear();
          }
          s.state = 9;
          break;
        }
        case 5:
          plat::MessageBox(Res(kResNoDiskSpace), Res(kResVelmarCaption), plat::MB_OK | plat::MB_ICONERROR);
          s.state = 1;
          break;
        case kDwgPageLimit:
          InfoMsg(kMsgDrawingTooLarge);
          s.state = 1;
          break;
        default:
          if (s.open.code >= 6 && s.open.code <= 15) ShowInfoText(s.open.text);
          s.state = 1;
          break;
      }
      break;
    }
    case 7:
      if (s.inputKind == 0) s.prototype = s.chosen.str() + DrawingFileMsg(kMsgDwgExt);
      InfoMsg(kMsgChooseDrawing);
      s.state = 1;
      break;
    case 8:
      if (s.yesNo.answer & 1) {
        s.state = 0;
      } else {
        InfoMsg(kMsgChooseDrawing);
        s.state = 1;
      }
      break;
    case 9:
      OverviewStartOnce(s.startFlag != 0);
      if (s.lineTypesNote.len() > 0) ShowInfoText(s.lineTypesNote);
      s.state = 0;
      break;
    default:
      s.state = 0;
      break;
  }
}

// ---- CmdDwgOpen --------------------------------------------------------------------------------
struct TDwgOpenState {
  int16_t state;
  Str255 workFile, lockedFile, dwgFile, lastFile;
  Str255 password;
  uint8_t locked;
  uint8_t fileOpen;
  int16_t tries;
  int16_t autoSave;
  TYesNoFlagArgRec yesNo;
  TEditStringArgs edit;
};

void Abandon(TDwgOpenState& s, TSelectDrawingArgRec& a) {
  if (a.code == 0) a.code = -1;
  TOpenDrawing* d = Dwg();
  if (d && d->file && d->file->isOpen) PageFileClose(d->file, true);
  if (s.locked) FileRenameChecked(s.lockedFile, s.dwgFile);
  if (!d || !d->readOnly) DwgInUseMarkerDelete();  // the claim goes last
  s.locked = 0;
  s.fileOpen = 0;
  if (d) {
    d->open = 0;
    d->locked = 0;
    d->readOnly = 0;
    d->layerCount = 0;
  }
  MainFileState().readOnly = 0;
}

// A drawing the open found damaged is named with its damage before the
// user works on it (or saves over what its file still holds).
void TellOpenDamage() {
  if (!DwgOpenDamage().empty() && !(KernelGlobals && KernelGlobals->DbErrorPort))
    plat::MessageBox(DwgOpenDamage(), Res(kResVelmarCaption), plat::MB_OK | plat::MB_ICONWARNING);
}

// Copies a drawing file onto the work file and opens it.
int16_t CopyAndOpen(TDwgOpenState& s, PCStr source) {
  ShowDwgLoadPrompt(s.dwgFile);
  BusyCursorOn();
  TOpenDrawing* od = Dwg();
  const int16_t code = od && od->readOnly ? DwgCopyAndOpenReadOnly(s.lockedFile, s.dwgFile, s.workFile)
                                          : DwgCopyAndOpen(source, s.workFile);
  BusyCursorOff();
  if (code == 0) TellOpenDamage();
  if (code == 0) {
    s.fileOpen = 1;
    TOpenDrawing* d = Dwg();
    d->locked = s.locked;
    d->dwgFile = s.dwgFile;
    d->lockedFile = s.lockedFile;
    d->workFile = s.workFile;
    d->isNew = 0;
    // The start assistant's new drawing copied from the prototype.
    if (IsNewDrawing()) NewDrawingViewsRenew();
  }
  return code;
}

void PutCodeText(const TDwgOpenState& s, TSelectDrawingArgRec& a) {
  if (a.code == 0) return;
  const std::string t = DwgOpenCodeText(a.code);
  if (t.empty() && a.code != kDwgPageLimit) ShowIoError(a.code, s.lastFile);
  Str255 text(t);
  std::memcpy(a.text, text.b, size_t(text.len()) + 1);
  DbgLogLine(t);
}

int16_t OpenShow(TDwgOpenState& s, TSelectDrawingArgRec& a) {
  int16_t result = kResultIdle;
  switch (s.state) {
    case 1:
      s.autoSave = AutoSaveInterval();
      AutoSaveSetInterval(0);
      s.password = "";
      if (!DwgHasPassword()) return kResultIdle;
      PromptMsg(kMsgDrawingPassword);
      s.edit = TEditStringArgs{};
      s.edit.masked = 1;
      CallEditString(s.password.b, 10, s.edit, result);
      return result;
    case 2:
    case 3:
    case 6:
      InfoMsg(s.state == 2 ? 2367 : s.state == 3 ? 2892 : 6445);
      PromptMsg(s.state == 6 ? 6446 : 2890);
      s.yesNo.answer = 0;
      CallAskYesNoFlag(0, s.yesNo, result);
      return result;
    case 4:
      a.code = CopyAndOpen(s, s.lockedFile);
      return kResultIdle;
    case 7:
      a.code = CopyAndOpen(s, s.dwgFile);
      return kResultIdle;
    default:
      PutCodeText(s, a);
      return kResultDone;
  }
}

void OpenEnd(TDwgOpenState& s) {
  DwgAfterLoad();
  // A drawing that keeps its own auto-save interval brings it along.
  const TOpenDrawing* kept = Dwg();
  AutoSaveSetInterval(kept && kept->open && kept->prefs.autoSaveKept ? kept->prefs.autoSaveMinutes : s.autoSave);
  AutoSaveRestart();
  TOpenDrawing* d = Dwg();
  if (d && !d->readOnly) DwgInUseMarkerCreate();
  MainFileState().readOnly = d ? d->readOnly : 0;
  s.state = 0;
}

void OpenEnter(TDwgOpenState& s, TSelectDrawingArgRec& a) {
  s.tries = 0;
  s.state = 0;
  TOpenDrawing* d = Dwg();
  DwgFileWithSuffix(s.dwgFile, Str255::cap, kMsgDwgExt);
  DwgFileWithSuffix(s.lockedFile, Str255::cap, kMsgLockedExt);
  DwgNameInFolder11(s.workFile, Str255::cap);
  s.locked = 0;
  s.fileOpen = 0;
  a.code = 0;
  ShowMenuName(180);
  s.lastFile = s.lockedFile;
  if (d) {
    d->readOnly = 0;
    d->version = int16_t(FormatVersionNumber(false));
  }
  // The user agreed already to open another station's drawing read-only.
  TMainFileState& st = MainFileState();
  const bool readOnlyAgreed = st.checked && st.checkedReadOnly;
  st.checked = false;
  st.checkedReadOnly = 0;
  if (readOnlyAgreed && d) {
    d->readOnly = 1;
    s.state = FExists(s.lockedFile) ? 4 : 7;
    return;
  }
  switch (DwgLockTake(s.dwgFile, s.lockedFile)) {
    case kRenDone:
      s.lastFile = s.workFile;
      s.locked = 1;
      s.state = 4;
      break;
    case kRenNoSource:
      // Only its locked name left: another station has it open, or a crash
      // left it so; never an empty drawing in its place.
      if (FExists(s.lockedFile)) {
        a.code = kDwgInUse;
        s.state = 2;
        break;
      }
      a.code = DwgCreateNewDrawing();
      if (a.code == 0) {
        s.fileOpen = 1;
        s.state = 1;
      } else {
        Abandon(s, a);
        s.state = 0;
      }
      break;
    case kRenTargetLocked:
    case kRenTargetExists:
      a.code = kDwgInUse;
      s.state = 2;
      break;
    case kRenFailed:
      a.code = kDwgRenameFailed;
      s.state = 3;
      break;
    default:
      a.code = kDwgBadFile;
      Abandon(s, a);
      s.state = 0;
      break;
  }
}

void OpenStep(TDwgOpenState& s, TSelectDrawingArgRec& a) {
  TOpenDrawing* d = Dwg();
  switch (s.state) {
    case 2:
    case 3:
      if (s.yesNo.answer & 1) {
        s.lastFile = s.lockedFile;
        a.code = 0;
        if (d) d->readOnly = 1;
        s.state = s.state == 2 ? 4 : 7;
      } else {
        const int16_t code = s.state == 2 ? kDwgInUse : kDwgRenameFailed;
        Abandon(s, a);
        a.code = code;
        s.state = 0;
      }
      break;
    case 4:
    case 7:
      if (a.code == 0) {
        s.state = 1;
      } else {
        Abandon(s, a);
        s.state = 0;
      }
      break;
    case 1: {
      const bool match = DwgPasswordMatches(s.password.view()) && !s.edit.endedByKey;
      // The typed text is not kept in the command's record.
      std::memset(s.password.b, 0, sizeof s.password.b);
      if (!match) {
        ++s.tries;
        InfoMsg(kMsgWrongPassword);
        if (s.tries >= 3) {
          Abandon(s, a);
          a.code = 10;
          s.state = 0;
        }
        break;
      }
      if (a.code == 0) LyrOwnerFlagsRefresh();
      if (d && d->version < 600) {
        s.state = 6;
      } else if (a.code == 0) {
        OpenEnd(s);
      } else {
        s.state = 0;
      }
      break;
    }
    case 6:
      if (s.yesNo.answer & 1) {
        PromptMsg(kMsgDrawingCheckCaption);
        // No drawing checker in this build: said on the info line.
        ShowInfoText(Str255(DrawingFileMsg(6997) + DrawingFileMsg(6239)));
      }
      if (a.code == 0) OpenEnd(s);
      else s.state = 0;
      break;
    default:
      s.state = 0;
      break;
  }
}

}  // namespace

// ---- The commands ------------------------------------------------------------------------------

namespace {

void LoadEnter(TDwgLoadState& s) {
  InfoMsg(kMsgChooseDrawing);
  s.state = 1;
  s.prototype = PrototypeName();
  s.startFlag = KernelGlobals ? KernelGlobals->SavedInfo : 0;
  if (s.startFlag) ShowInfoText(Str255(plat::CharToOem(Res(kResCopyright))));
  TStartDrawing& start = StartDrawing();
  if (!start.pathName.empty()) {
    // The drawing of the command line, once.
    const std::string folder = start.folder, name = start.fileName;
    const bool byContent = start.readOnly;
    const std::string source = start.sourceFolder;
    start = TStartDrawing{};
    SetPath(kPathDrawings, folder);
    SetCurrentName(name);
    // A drawing known by its content is named as its file is.
    UpdateMainCaption(byContent ? name : DrawingNameShown(folder + name + DrawingFileMsg(kMsgDwgExt)));
    Str255 full = Dwg() ? Dwg()->fullName : Str255(folder + name);
    uint8_t readOnly = 0;
    if (DwgOpenCheck(full, Str255::cap, readOnly)) {
      MainFileState().checked = true;
      MainFileState().checkedReadOnly = byContent ? 1 : readOnly;
      if (byContent) MainFileState().byContentFolder = source;
      // A recovered copy has a name of its own; a link's target a folder
      // of its own too.
      const std::string f = full.str();
      const size_t slash = f.find_last_of("/\\");
      if (slash != std::string::npos) SetPath(kPathDrawings, f.substr(0, slash + 1));
      SetCurrentName(slash == std::string::npos ? f : f.substr(slash + 1));
      s.state = 2;
    }
  } else {
    // Message texts are OEM; the caption is ANSI.
    UpdateMainCaption(plat::OemToChar(DrawingFileMsg(4925)));
    if (KernelGlobals && !KernelGlobals->LastDrawingName.empty()) {
      std::string last = KernelGlobals->LastDrawingName.str();
      SetCurrentName(last.substr(0, last.find('.')));
    }
  }
}

// The argument record of the open, or a scratch one where the caller gave none.
template <class F>
auto WithOpenArg(void* arg, F f) {
  TSelectDrawingArgRec scratch{};
  return f(arg ? *static_cast<TSelectDrawingArgRec*>(arg) : scratch);
}

}  // namespace

int16_t CmdDwgLoad(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TDwgLoadState> kLoad{LoadEnter, LoadStep, LoadShow,
                                                  [](TDwgLoadState& s) { s.state = 0; }, nullptr, false,
                                                  uint16_t(kDwgLoadStateSize)};
  return RunCmdSteps(kLoad, mode, state);
}

int16_t CmdDwgOpen(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TDwgOpenState> kOpen{
      [](TDwgOpenState& s, void* arg) -> int16_t {
        MakeStateAfresh(s);
        return WithOpenArg(arg, [&](TSelectDrawingArgRec& a) {
          OpenEnter(s, a);
          return OpenShow(s, a);
        });
      },
      [](TDwgOpenState& s, void* arg) -> int16_t {
        return WithOpenArg(arg, [&](TSelectDrawingArgRec& a) {
          OpenStep(s, a);
          return OpenShow(s, a);
        });
      },
      [](TDwgOpenState& s, void* arg) -> int16_t {
        // Left half-way: nothing of the open stays behind.
        return WithOpenArg(arg, [&](TSelectDrawingArgRec& a) {
          if (s.fileOpen || s.locked) Abandon(s, a);
          s.state = 0;
          return int16_t(kResultDone);
        });
      }};
  return RunCmdModes(kOpen, mode, state, arg);
}

void SetDrawingNameSource(TDrawingNameSource source) { g_nameSource = source; }

// ---- Helpers -----------------------------------------------------------------------------------

std::string DwgOpenCodeText(int16_t code) {
  int16_t msg = 0;
  if (code >= 1 && code <= 10) msg = int16_t(34 + code);
  else if (code == 11) msg = 1456;
  else if (code == 12) msg = 1457;
  else if (code == 14) msg = 2367;
  else if (code == 15) msg = 6537;
  return msg ? DrawingFileMsg(msg) : std::string();
}

int16_t DwgCreateNewDrawing() {
  TOpenDrawing* d = Dwg();
  if (!d) return kDwgNoWorkFile;
  Str255 dwg;
  DwgFileWithSuffix(dwg, Str255::cap, kMsgDwgExt);
  ShowInfoText(Str255(DrawingFileMsg(282) + dwg.str() + DrawingFileMsg(283)));
  const int16_t code = DwgCreateNew();
  if (code != kDwgOk) return code;
  const int32_t setup = NewDrawingSetup();
  if (setup != kSetupOk) return int16_t(setup);

  DwgFileWithSuffix(d->dwgFile, Str255::cap, kMsgDwgExt);
  DwgFileWithSuffix(d->lockedFile, Str255::cap, kMsgLockedExt);
  SetNewDrawing(true);
  // The station and its current project are recorded in the project fields.
  if (KernelGlobals && !KernelGlobals->StationName.empty()) {
    TDwgProject p{};
    DwgProjectGet(p);
    p.employee = KernelGlobals->StationName.str().substr(0, 7);
    p.number = KernelGlobals->CurrentProject.str().substr(0, 8);
    DwgProjectPut(p);
  }
  return kDwgOk;
}

std::string DrawingLineTypes(std::string& note) {
  constexpr int kPathLineTypes = 6;
  constexpr int16_t kMsgLineTypeExt = 1847, kMsgNoneNamed = 9740, kMsgNamedMissing = 9741, kMsgStationTaken = 9742;
  note.clear();
  TOpenDrawing* d = Dwg();
  const std::string name(plat::TrimTextRight(d ? d->LineTypeFile.view() : std::string_view()));
  const std::string station = DrawingFileMsg(kMsgLineTypeDefault);
  Str255 folder;
  GetPath(kPathLineTypes, folder);
  const std::string ext = DrawingFileMsg(kMsgLineTypeExt);
  if (!name.empty() && plat::FileExists(folder.str() + name + ext)) return name;
  note = name.empty() ? DrawingFileMsg(kMsgNoneNamed)
                      : DrawingFileMsg(kMsgNamedMissing) + " " + plat::CharToOem(name + ext) + ";";
  note += " " + DrawingFileMsg(kMsgStationTaken) + " " + plat::CharToOem(station + ext) + ".";
  if (d) d->LineTypeFile = station;
  return station;
}

bool DefaultPrototypeCopy(const std::string& name) {
  Str255 folder, dwg;
  GetPath(kPathPrototypes, folder);
  const std::string source = folder.str() + (KernelGlobals ? KernelGlobals->DefaultName.str() : std::string()) +
                             DrawingFileMsg(kMsgDwgExt);
  if (!plat::FileExists(source)) {
    WarnPrototypeMissing();
    return false;
  }
  GetPath(kPathDrawings, dwg);
  const std::string target = dwg.str() + name + ".VX6";
  if (plat::FileExists(target)) {
    WarnDrawingExists();
    return false;
  }
  return PrototypeCopyTo(source, target);
}

bool PrototypeCopyTo(const std::string& source, const std::string& target) {
  if (!plat::CopyFile(source, target, false)) return false;
  // The copy keeps the prototype's permission bits: an installed prototype
  // is read-only, and a new drawing that cannot be written cannot be opened.
  const uint32_t a = plat::GetFileAttributes(target);
  return a != plat::kInvalidFileAttributes &&
         ((a & plat::kAttrReadOnly) == 0 || plat::SetFileAttributes(target, a & ~plat::kAttrReadOnly));
}

void LyrOwnerFlagsRefresh() {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  TLyrRec l{};
  for (TLglAddr a = d->firstLayer; !IsNil(a); a = l.next) {
    if (!GetLyr(a, l)) break;
    LyrCheckOwner(l);
    PutLyr(l);
  }
}

void ShowDwgLoadPrompt(PCStr file) {
  // The prompt is OEM; the file name is in the platform's code page.
  const std::string t = DrawingFileMsg(285) + plat::CharToOem(StrView(file)) + DrawingFileMsg(278);
  ShowPromptText(Str255(t));
  DbgLogLine(t);
}

void D3TestSwitchRead() { D3TestByte() = D3TestSwitch() ? 1 : 0; }

void DwgAfterLoad() {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  OfficeLinkDrawingLoaded();
  ViewTerrainValidate(d->view);
  MarkTimeOfDay();
  // The switches bar shows the loaded drawing's ZAK switch: the wall mode
  // comes back with the drawing, and with it the Architektura menu that
  // follows the switch.
  if (ISwitchBarPort* bar = DbSwitchBarPort()) bar->SetZak(d->zak != 0);
  UndoJournalsRestart();
  D3TestSwitchRead();
  // The scales the drawing was saved with, for its plots and scaled lengths.
  KernelScaleTableFromDrawing();
  ViewShowSaved();
  XrefOpenAll(true);
  if (IPicturePort* p = PicturePort()) p->DrawingOpened();
  // The work window is cleared first: a drawing opened after another one
  // would otherwise show the other's picture under its own until the next
  // zoom.
  RedrawDrawing(false);
  RedrawDrawing(true);
}

void SetEndingWithoutQuestions(bool on) { g_endingWithoutQuestions = on; }
bool EndingWithoutQuestions() { return g_endingWithoutQuestions; }

int16_t DwgOpenForClient(const std::string& named, bool save) {
  // The new drawing is looked at before the open one is left: a file that
  // is no drawing, or that another station holds, leaves everything as it was.
  // A link names the drawing it leads to, whatever that file's state.
  const std::string file = DwgLinkResolved(named);
  const size_t slash = file.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
  std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
  // Every file of a drawing is named from its name and the drawing
  // extension: a file whose name does not end in ".VX6" could only be
  // opened as another (new, empty) drawing of that name with ".VX6" added.
  // It is refused as no drawing, the open drawing left as it was. Only the
  // extension at the end is taken off, not the first ".VX6" within the name.
  const std::string ext = ".VX6";
  if (name.size() <= ext.size() || plat::AnsiUpper(name.substr(name.size() - ext.size())) != ext) return 6;
  name.erase(name.size() - ext.size());
  // A drawing a dead program left under its locked name gets its name back
  // first: read as the answers are listed, its missing file would give 2
  // and its left locked name 3 for ever after, while every other way of
  // opening finds it. Only a drawing a live program holds still has the
  // locked name then: 3, the in-use answer, before anything else is looked
  // at (its file is not there to be judged; 6 would call it damaged).
  DwgNameRestore(file);
  if (FExists(Str255(folder + name + DrawingFileMsg(kMsgLockedExt)))) return 3;
  if (!DwgFileIntact(file)) return 6;
  // The dead program's work is kept as drawings of their own before the
  // open makes its work file: a box asking which copy to take would hold
  // the client's call. A copy that cannot be kept: the working copy cannot
  // be made without losing it, 6.
  if (!DwgLeftoversKeep(file)) return 6;
  TOpenDrawing* d = Dwg();
  if (d && d->open) {
    if (save) {
      // A save that fails keeps the drawing open as it was.
      if (SaveAndCloseDrawing() != 0) return 4;
      SetNewDrawing(false);
      JournalAddEntry(Str255("S"));
    }
    DiscardDrawing();
  }
  SetPath(kPathDrawings, folder);
  SetCurrentName(name);
  d = Dwg();
  if (d) d->version = int16_t(FormatVersionNumber(false));
  int16_t code = DwgOpenNamed(false);
  // Held by another station after all: read-only, as the user would get it.
  if (code == kDwgInUse || code == kDwgRenameFailed) code = DwgOpenNamed(true);
  TMainFileState& st = MainFileState();
  if (code != kDwgOk || !(d = Dwg()) || !d->open) {
    st.readOnly = 0;
    CmdLoop().drawingOpen = false;
    UpdateMainCaption(plat::OemToChar(DrawingFileMsg(4925)));
    return code == kDwgInUse ? 7 : 6;
  }
  LyrOwnerFlagsRefresh();
  DwgAfterLoad();
  if (!d->readOnly) DwgInUseMarkerCreate();
  AutoSaveRestart();
  st.readOnly = d->readOnly;
  const std::string full = folder + name + DrawingFileMsg(kMsgDwgExt);
  UpdateMainCaption(DrawingNameShown(full));
  RecentDrawingsAdd(full);
  MainFileDrawingOpened(full);
  if (KernelGlobals) KernelGlobals->LastDrawingName = name.substr(0, 8);
  CmdLoop().drawingOpen = true;
  // The start assistant, when it is still shown, goes: the client's
  // drawing is the one open now.
  CloseStartDialog();
  ShowInfoReady();
  // The client's open answers its caller at once: a box would hold the
  // client's call until someone in front of the window closed it, so the
  // damage is named on the info line instead.
  // It is not success: the client gets its own code (8: open, but damaged;
  // what could be read is open) and reads the damage text from the
  // application's OpenDrawingDamage.
  if (!DwgOpenDamage().empty()) {
    ShowInfoText(Str255(plat::CharToOem(DwgOpenDamage())));
    return kClientOpenDamaged;
  }
  return 0;
}

// ---- Questions ---------------------------------------------------------------------------------

bool AskQuit() { return Box(kResAskQuit, plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES; }

int AskNewDrawing() {
  const int a = Box(kResAskNewDrawing, plat::MB_YESNO | plat::MB_ICONQUESTION);
  MainFileState().startRequest = a == plat::IDYES ? 1 : 0;
  return a == plat::IDYES ? 6 : 7;
}

int AskQuitOrNew() {
  if (AskQuit()) return 3;
  return AskNewDrawing();
}

// A drawing that holds nothing new since it was opened or saved (no page
// of the page cache changed since). A new drawing, never saved, is never
// unchanged.
bool UnchangedSinceSaved() {
  const TOpenDrawing* d = Dwg();
  return d && d->open && !d->isNew && !IsNewDrawing() && !DwgChangedSinceNoted();
}

// Nový, Otevřít and the recent list ask every time, changed or not, as the
// program's end does: the answer also says whether the drawing is saved
// before the next one is loaded.
int AskSaveBeforeLoad() {
  const int a = Box(kResAskSaveBeforeLoad, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
  SetSaveFirstFlag(a == plat::IDYES);
  return a;
}

namespace {
TSaveAnswer gSaveAnswer = nullptr;
}  // namespace

void SetSaveQuestionAnswer(TSaveAnswer answer) { gSaveAnswer = answer; }

namespace {
int AskSaveBefore(int question, bool onlyWhenChanged) {
  if (gSaveAnswer)
    if (const int a = gSaveAnswer()) return a;
  if (onlyWhenChanged && UnchangedSinceSaved()) return plat::IDNO;
  return Box(question, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
}
}  // namespace

int AskSaveBeforeQuit() { return AskSaveBefore(kResAskSaveBeforeQuit, false); }
// Soubor > Zavřít asks only about a drawing changed since it was saved or
// opened: an unchanged drawing is closed without a question.
int AskSaveBeforeClose() { return AskSaveBefore(kResAskSaveBeforeClose, true); }
void WarnDrawingExists() { Box(kResDrawingExists, plat::MB_OK | plat::MB_ICONWARNING); }
void WarnPrototypeMissing() { Box(kResPrototypeMissing, plat::MB_OK | plat::MB_ICONWARNING); }

void RegisterDrawingLoadCommands() {
  const TCmdEntry table[] = {
      {kCmdDrawingLoad, CmdDwgLoad},
      {kCmdOpen, CmdDwgOpen},
      {kCmdFileMenu, CmdFileMenu},
      {kCmdDwgClose, CmdDwgClose},
  };
  RegisterCommands(table, int16_t(std::size(table)));
}

void RegisterDrawingFileCommands() {
  RegisterDrawingFileTexts();
  RegisterShellResourceTexts();
  RegisterDrawingLoadCommands();
  const TCmdEntry table[] = {{kCmdFileManage, CmdFileManage}};
  RegisterCommands(table, int16_t(std::size(table)));
  // The line-type commands are registered by the user interface; without it
  // the load answers "not available" for them.
  // So are the picture import and export, the database and the exchange
  // commands of the file menu's keys where this build lacks them.
  const int16_t elsewhere[] = {kCmdLineTypeFile, kCmdPictureImportExport, kCmdScreenPicture,
                               kCmdElementDatabank, kCmdQbfImport, kCmdQbfExport};
  RegisterUnavailable(elsewhere, int16_t(std::size(elsewhere)));
  DwgStateSetPort(&g_questions);
}
