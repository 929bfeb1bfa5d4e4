// Texts and plain text files: the import (252) places every line of a file
// as a text, one line below the other, in one undo step; the export (258)
// writes the strings of selected texts to a file, one line each, every
// text once.
#include <cmath>
#include <cstring>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/text/draw2dsettings.h"
#include "commands/draw2d/text/textcmds.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/highlight.h"

namespace {

// Both commands run as state machines under RunCmdPrompts: a show function issues the prompt for
// the current state, the step lambda reads the answer and sets the next state, and state 0 ends in
// the show function's closing branch. The import opens its file first, lets keys change the live
// text settings, and places the lines once a point is given. The export keeps one file open over
// repeated selections; a mark on the entity and the written set stop a text from being written
// twice, and both are taken back at the end or on an unwind.
constexpr int16_t kKeyExit = 349;
constexpr int16_t kSetWritten = 15, kSetHighlight = 10;

TKernelGlobals& G() { return *KernelGlobals; }
TTextParamSet& P() { return DwgTextParams(0); }

// The path chosen by a file selection: its folder and name, or the full name.
void JoinPath(const Str255& folder, const Str255& name, Str255& out) {
  // A name with a slash of either kind counts as a full path and the folder is ignored. Folder
  // "C:/txt" with name "a.txt" gives "C:/txt/a.txt"; an empty name gives an empty path, on which
  // the import ends.
  std::string f = folder.str(), n = name.str();
  if (n.empty()) {
    out = "";
    return;
  }
  if (!f.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos) {
    if (f.back() != '/' && f.back() != '\\') f += '/';
    n = f + n;
  }
  out = n;
}

// ---- Import (252) ------------------------------------------------------------------------------

struct TImportState {
  // 0 end, 1 file choice, 2 start point, 3 size, 4 angle, 5 weight, 6 slant, 7 aspect, 9 line
  // spacing, 10 font; the parameter prompts return to 2.
  int32_t state;
  Str255 filter, folder, name, chosen;
  FileCtl file;
  uint8_t fileOpen;
  TVec3 at;
  float aspect;
  int16_t result;
  TPointArgRec point;
  TSelectFileExArgRec select;
  TScaledLengthArgRec size;
  TAngleKeysArgRec angle;
  TIntegerKeysArgRec weight;
  TRealKeysArgRec real;
  TFontFileArgRec font;
  ShortStr<8> fontName;
};
static_assert(alignof(TImportState) <= 4, "command frames are 4-byte aligned");

// Clearing the flag lets the import, the closing branch and the unwind all call this without
// closing the file twice.
void CloseImport(TImportState& s) {
  if (s.fileOpen) FileCtlClose(s.file);
  s.fileOpen = 0;
}

// Every line of the file as a text, from the point down, in one undo step;
// blank lines leave their gap. A user break ends it after the current line.
void ImportLines(TImportState& s) {
  LyrEndLastGroup(DwgCurLayer());
  CheckUserBreak();
  UndoBeginStep();
  bool stop = false;
  while (!stop && !FileCtlEof(s.file)) {
    Str255 line;
    if (FileCtlReadStr(s.file, line, 255, 255) != 0) break;
    // Polled after the read: on a break the line just read is not placed, while the texts already
    // added stay.
    stop = CheckUserBreak() != 0;
    if (!stop && !TextIsBlank(line)) {
      // Each control character, such as a tab, becomes one blank. A line of tabs passes the blank
      // test above but is then refused by TextMakeEntity, so it only leaves a gap.
      for (int i = 1; i <= line.len(); ++i)
        if (line[i] < 32) line[i] = ' ';
      TEntRec e;
      if (TextMakeEntity(e, line, s.at) && !TextAddEntity(e)) stop = true;
    }
    TextLineFeed(s.at);
    if (FileCtlSkipLine(s.file) != 0) break;
  }
  // Every way out of the loop leads here, so the undo step opened above is closed after a break or
  // an error too.
  UndoEndStep(3526);
  CloseImport(s);
}

// Starts the command that asks for the current state's input and returns its number; the answer is
// in the matching record of s when the step lambda runs.
int16_t ImportShow(TImportState& s) {
  switch (s.state) {
    case 1: {
      ClearFunctionKeys();
      // The filter starts as "." plus the extension, so a length of 1 means that no extension is
      // set.
      if (s.filter.len() < 2) {
        InfoMsg(kMsgNoExtension);
      } else {
        StrUpperOem(s.filter);
        Str255 t, path;
        GetPath(9, path);
        MsgSet(t, 255, 1556);
        MsgAddStr(t, 255, path.view());
        MsgAddStr(t, 255, "*");
        MsgAddStr(t, 255, s.filter.view());
        MsgAdd(t, 255, 278);
        ShowInfoText(t);
      }
      ShowMenuName(279);
      GetPath(9, s.folder);
      s.name = "";
      CallSelectFileEx(&s.name, &s.folder, s.filter, 667, 0, 1, 0, 0, s.select, s.result);
      return s.result;
    }
    case 2:
      ClearFunctionKeys();
      SetFunctionKeyMsg(2, 3429, true);
      SetExitKey();
      ShowMenuName(279);
      PromptMsg(kMsgTextStartPoint);
      G().TextCursorOn = 1;
      s.point = TPointArgRec{};
      CallGetPoint(0, s.point, s.result);
      return s.result;
    case 3:
      // The prompt gets the address of the setting itself, so the step has nothing to store and
      // just goes back to state 2.
      CallGetScaledLength(365, &P().size, TextCmdSettings().sizeRelative, s.size, s.result);
      return s.result;
    case 4:
      CallGetAngleKeys(366, &DwgTextAngle(), 0, s.angle, s.result);
      return s.result;
    case 5:
      CallGetIntegerKeys(367, &P().weight, 2, 1, s.weight, s.result);
      return s.result;
    case 6:
      CallGetAngleKeys(679, &P().slant, 1, s.angle, s.result);
      return s.result;
    case 7:
      // Asked into a copy, because the step tests the value before it reaches the settings.
      s.aspect = P().aspect;
      CallGetRealKeys(680, 5, &s.aspect, 0, s.real, s.result);
      return s.result;
    case 9:
      CallGetRealKeys(1213, 5, &TextCmdSettings().lineSpacing, 1, s.real, s.result);
      return s.result;
    case 10:
      SetKeyPictureMode(2);
      s.fontName = P().font.view();
      CallCmd251(&s.fontName, s.font, s.result);
      return s.result;
    default:
      CloseImport(s);
      G().TextCursorOn = 0;
      return kResultDone;
  }
}

}  // namespace

int16_t CmdTextFileImport(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TImportState> kFrame{
      [](TImportState& s, void*) -> int16_t {
        s.filter = ".";
        StrAppendLong(s.filter, 255, TextImportExtension().view());
        s.state = 1;
        return ImportShow(s);
      },
      [](TImportState& s) -> int16_t {
        switch (s.state) {
          case 1: {
            JoinPath(s.folder, s.name, s.chosen);
            if (s.chosen.empty()) {
              s.state = 0;
              break;
            }
            const int16_t st = FileCtlOpen(s.file, s.chosen, true, 0);
            // A failed open keeps state 1, so the file selection comes up again.
            if (st != 0) ShowIoError(st, s.chosen);
            else s.fileOpen = 1, s.state = 2;
            break;
          }
          case 2:
            if (s.point.resultKind == 0) {
              s.at = s.point.point;
              ImportLines(s);
              s.state = 0;
              break;
            }
            switch (s.point.keyCode) {
              case kKeyF1: s.state = 3; break;
              case kKeyF2: s.state = 4; break;
              case kKeyF3: s.state = 5; break;
              case kKeyF4: s.state = 6; break;
              case kKeyF5: s.state = 7; break;
              case kKeyShiftF8: s.state = 9; break;
              case kKeyShiftF9: s.state = 10; break;
              case kKeyExit: s.state = 0; break;
              default: break;
            }
            break;
          case 7:
            // Zero is stored as it is, other values only from 0.0316227766 up in magnitude: -0.5
            // is taken, while 0.03 is dropped and the old aspect stays.
            if (s.aspect == 0 || std::fabs(s.aspect) >= 0.0316227766f) P().aspect = s.aspect;
            s.state = 2;
            break;
          case 10:
            P().font = s.fontName.view();
            SetKeyPictureMode(0);
            s.state = 2;
            break;
          default:
            SetKeyPictureMode(0);
            s.state = 2;
            break;
        }
        return ImportShow(s);
      },
      [](TImportState& s) {
        // An unwind can come from any prompt, so the file, the key pictures and the cursor are all
        // put back whichever state was active.
        CloseImport(s);
        SetKeyPictureMode(0);
        G().TextCursorOn = 0;
      }};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}

// ---- Export (258) ------------------------------------------------------------------------------

namespace {

struct TExportState {
  int32_t state;
  FileCtl file;
  // wrote tells CloseExport whether to keep the file; it is set once a line has been written
  // successfully.
  uint8_t fileOpen, wrote;
  Str255 name, path;
  TVec3 fence[36];
  int16_t result;
  TSelectFileArgRec select;
  TYesNoFlagArgRec yesNo;
  TSelectMsgArgRec selection;
};
static_assert(alignof(TExportState) <= 4, "command frames are 4-byte aligned");

// The selection's scan (one export runs at a time; frames hold no pointers).
TEntScan& ExportScan() {
  static TEntScan scan;
  return scan;
}

TTextExportAskHook g_askHook = nullptr;

void ClearKeysUnlessAsked() {
  if (!g_askHook) ClearFunctionKeys();
}

// Takes the marks and highlights the export set off again.
void ClearWritten() {
  TSelSetIter it{};
  TEntRec e;
  // The set is the way back to the changed entities, so it is emptied last; an entity that cannot
  // be read or has lost its mark is passed over.
  for (TLglAddr a = SelSetFirst(kSetWritten, it); !IsNil(a); a = SelSetNext(it))
    if (EntGet(e, a) && e.mark) {
      EntSetMark(e, false);
      EntUpdate(e);
    }
  HighlightClearAll(true, true);
  SelSetClear(kSetWritten);
}

bool CreateFile(TExportState& s) {
  const int16_t st = FileCtlCreate(s.file, s.path.view(), true);
  if (st != 0) {
    ShowIoError(st, s.path);
    return false;
  }
  s.fileOpen = 1;
  s.wrote = 0;
  SelSetClear(kSetWritten);
  return true;
}

// Closes the file; a file nothing was written to is deleted.
void CloseExport(TExportState& s) {
  // Makes a second call do nothing, so the unwind cannot delete a file that was already closed and
  // kept.
  if (!s.fileOpen) return;
  FileCtlClose(s.file);
  s.fileOpen = 0;
  if (!s.wrote) FDelete(s.path);
}

// The texts of a finished selection, each written once.
void WriteSelection(TExportState& s) {
  TEntScan& scan = ExportScan();
  ScanAddType(scan, VXEntTxt);
  ScanSkipMarked(scan);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    if (e.kind != VXEntTxt || e.mark) continue;
    if (!EntInSelSet(kSetWritten, e)) {
      // Entered in the set before the mark is stored, as ClearWritten reaches marked entities only
      // through the set.
      SelSetAdd(kSetWritten, e);
      EntSetMark(e, true);
      EntUpdate(e);
    }
    EntHighlight(true, e, true, false);
    if (FileCtlWriteLine(s.file, e.text.txt, e.text.txt[0]) != 0) {
      // A failed write gives up the file: the marks are taken back and a new file is chosen, to
      // which the same texts can be written again.
      ShowIoError(1, s.path);
      FileCtlClose(s.file);
      s.fileOpen = 0;
      ClearWritten();
      s.state = 1;
      return;
    }
    s.wrote = 1;
  }
}

// The answer to the replace question: a new file on yes, the file
// selection again on no.
void ReplaceAnswered(TExportState& s, bool yes) {
  // Yes deletes the old file before creating the new one. If either fails the state stays 3 and
  // the question is asked again, or with a hook the file selection follows.
  if (!yes) s.state = 1;
  else if (FDelete(s.path) == 0 && CreateFile(s)) s.state = 2;
  else ShowIoError(1, s.path);
}

int16_t ExportShow(TExportState& s) {
  switch (s.state) {
    case 1:
      ClearKeysUnlessAsked();
      s.name = "";
      s.path = "";
      CallSelectFile(&s.name, 627, 9, 1699, &s.path, 1, 0, 0, s.select, s.result);
      return s.result;
    case 3: {
      Str255 t;
      MsgSet(t, 255, 282);
      MsgAddStr(t, 255, s.path.view());
      MsgAdd(t, 255, 96);
      MsgAdd(t, 255, 1698);
      if (g_askHook) {
        // The hook answers at once, so the next state is worked out here and shown by the call
        // below instead of waiting for a step.
        ReplaceAnswered(s, g_askHook(t));
        if (s.state == 3) s.state = 1;  // a file that cannot be replaced: choose another
        return ExportShow(s);
      }
      ShowPromptText(t);
      CallAskYesNoFlag(0, s.yesNo, s.result);
      s.yesNo.answer = 0;  // a question that answers nothing keeps the file
      return s.result;
    }
    case 2:
      ClearKeysUnlessAsked();
      CallSelectOrExit(1700, ExportScan(), s.fence, s.selection, s.result);
      return s.result;
    default:
      CloseExport(s);
      ClearWritten();
      return kResultDone;
  }
}

}  // namespace

void TextExportAskHookSet(TTextExportAskHook hook) { g_askHook = hook; }

int16_t CmdTextExport(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TExportState> kFrame{
      [](TExportState& s, void*) -> int16_t {
        SelSetClear(kSetWritten);
        s.state = 1;
        return ExportShow(s);
      },
      [](TExportState& s) -> int16_t {
        switch (s.state) {
          case 1:
            if (s.path.empty() && !s.name.empty()) s.path = s.name;
            if (s.path.empty()) s.state = 0;
            else if (FExists(s.path)) s.state = 3;
            else if (CreateFile(s)) s.state = 2;
            break;
          case 3: ReplaceAnswered(s, s.yesNo.answer != 0); break;
          case 2:
            // State 2 is kept after a selection, so further ones add to the same file until the
            // exit key ends the export.
            if (s.selection.resultKind == 0) WriteSelection(s);
            else if (s.selection.key == kKeyExit) s.state = 0;
            break;
          default: s.state = 0; break;
        }
        return ExportShow(s);
      },
      [](TExportState& s) {
        // An unwind takes back the marks the export set.
        CloseExport(s);
        ClearWritten();
        s.state = 0;
      }};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}
