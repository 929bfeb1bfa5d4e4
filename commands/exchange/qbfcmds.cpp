// Commands 3011 and 3012: the QBF import and export, reached from the file
// menu's Shift+F2 and Shift+F3.

#include "commands/exchange/qbfcmds.h"

#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/hatch/holecmds.h"
#include "exchange/qbfexchange.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/extents.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kMsgImportTitle = 6604, kMsgExportTitle = 6616;
constexpr int16_t kMsgJoinKey = 6608, kMsgJoinOn = 6609, kMsgJoinOff = 6610;
constexpr int16_t kMsgChooseImport = 6630, kMsgChooseExport = 6631, kMsgPrompt = 6617;
constexpr int16_t kMsgFilter = 6603, kMsgImportTitleDlg = 6605, kMsgExportTitleDlg = 6620;
constexpr int16_t kMsgImporting = 6606, kMsgExporting = 6621, kMsgExported = 6623;
constexpr int16_t kMsgRecomputingExtents = 74;
constexpr int16_t kMsgImportUndo = 8890;
constexpr int16_t kMsgNotWritten = 8893, kMsgNotRead = 8894;

struct TQbfImportState {
  int32_t state;
  uint8_t join;
  Str255 name, path;
  TIdleDrawArgRec keys;
  TSelectFileArgRec file;
  TZoomArgRec zoom;
};
struct TQbfExportState {
  int32_t state;
  Str255 path, name;
  TIdleDrawArgRec keys;
  TSelectFileArgRec file;
};

int16_t Menu(int16_t title) {
  SetMenuTitleMsg(title);
  PromptMsg(kMsgPrompt);
  return 0;
}

int16_t ImportShow(TQbfImportState& s) {
  int16_t result = kResultDone;
  SetMenuTitleMsg(kMsgImportTitle);
  switch (s.state) {
    case 1:
      ClearFunctionKeys();
      SetToggleKeyMsg(1, kMsgJoinKey, s.join != 0, true);
      SetFunctionKeyMsg(12, kMsgChooseImport, true);
      SetExitKey();
      Menu(kMsgImportTitle);
      s.keys = TIdleDrawArgRec{};
      CallIdleDraw(0, s.keys, result);
      return result;
    case 2:
      ResetFunctionKeys();
      if (KernelGlobals) KernelGlobals->FileDialogKind = 1;
      s.name = "";
      s.path = "";
      CallSelectFile(s.name.b, kMsgFilter, 0, kMsgImportTitleDlg, s.path.b, 1, 1, 1, s.file, result);
      return result;
    case 5: {
      TVec3 lo, hi, centre;
      DwgExtents(lo, hi, centre, 0);
      s.zoom.project = 1;
      CallZoomWindow(lo, hi, s.zoom, result);
      return result;
    }
    default: return kResultDone;
  }
}

void ImportAnswer(TQbfImportState& s) {
  switch (s.state) {
    case 1:
      if (s.keys.key == kKeyF1) ToggleInfoMsg(s.join, kMsgJoinOn, kMsgJoinOff);
      else if (s.keys.key == kKeyShiftF2) s.state = 2;
      else if (s.keys.key == kKeyShiftF10) s.state = 0;
      break;
    case 2: {
      s.state = 1;
      Str255 chosen = s.path.empty() ? s.name : s.path;
      if (s.file.status == 0 && !chosen.empty() && FExists(chosen)) {
        InfoMsg(kMsgImporting);
        UndoBeginStep();
        if (!QbfImport(chosen, 255, s.join != 0)) InfoMsg(kMsgNotRead);
        UndoEndStep(kMsgImportUndo);
        PromptMsg(kMsgRecomputingExtents);
        LyrAllUpdateExtents();
        s.state = 5;
      }
      break;
    }
    case 5: s.state = 1; break;
    default: s.state = 0; break;
  }
}

int16_t CmdQbfImport(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TQbfImportState> kSteps{[](TQbfImportState& s) {
                                                       s.state = 1;
                                                       s.join = 1;
                                                     },
                                                     ImportAnswer, ImportShow,
                                                     [](TQbfImportState& s) {
                                                       // Left: the menu's end shows as after the last step.
                                                       s.state = 0;
                                                       ImportShow(s);
                                                     }};
  return RunCmdSteps(kSteps, mode, state);
}

int16_t ExportShow(TQbfExportState& s) {
  int16_t result = kResultDone;
  SetMenuTitleMsg(kMsgExportTitle);
  switch (s.state) {
    case 1:
      ClearFunctionKeys();
      SetFunctionKeyMsg(13, kMsgChooseExport, true);
      SetExitKey();
      Menu(kMsgExportTitle);
      s.keys = TIdleDrawArgRec{};
      CallIdleDraw(0, s.keys, result);
      return result;
    case 2:
      ResetFunctionKeys();
      if (KernelGlobals) KernelGlobals->FileDialogKind = 2;
      s.name = "";
      s.path = "";
      CallSelectFile(s.name.b, kMsgFilter, 0, kMsgExportTitleDlg, s.path.b, 1, 1, 1, s.file, result);
      return result;
    default: return kResultDone;
  }
}

void ExportAnswer(TQbfExportState& s) {
  switch (s.state) {
    case 1:
      if (s.keys.key == kKeyShiftF3) s.state = 2;
      else if (s.keys.key == kKeyShiftF10) s.state = 0;
      break;
    case 2: {
      s.state = 1;
      const Str255 target = s.path.empty() ? s.name : s.path;
      if (s.file.status == 0 && !target.empty()) {
        InfoMsg(kMsgExporting);
        const int r = QbfExport(target);
        if (r < 0) InfoMsg(kMsgNotWritten);
        if (r >= 0 && r != 100) {
          Str255 t;
          MsgClear(t, 255);
          // The file name is a platform text; the info line shows the drawing's code page.
          MsgAddStr(t, 255, plat::CharToOem(s.name.empty() ? target.view() : s.name.view()));
          MsgAdd(t, 255, kMsgExported);
          ShowInfoText(t);
        }
      }
      break;
    }
    default: s.state = 0; break;
  }
}

int16_t CmdQbfExport(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TQbfExportState> kSteps{[](TQbfExportState& s) { s.state = 1; }, ExportAnswer,
                                                     ExportShow, [](TQbfExportState& s) {
                                                       // Left: the menu's end shows as after the last step.
                                                       s.state = 0;
                                                       ExportShow(s);
                                                     }};
  return RunCmdSteps(kSteps, mode, state);
}

}  // namespace

void RegisterQbfCommands() {
  SetQbfHoleCut(&HoleCutInto);
  RegisterCommand(kCmdQbfImport, &CmdQbfImport);
  RegisterCommand(kCmdQbfExport, &CmdQbfExport);
}
