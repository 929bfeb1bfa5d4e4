// Library page files: 401 opens an existing page file or creates a new one,
// which becomes the current page, and 408 writes the attribute-field lines
// of a new page file (sub-command of 401); 412 changes the page's columns
// and rows, 419 removes a cell's entry and, after a question each, its
// symbol files. A page file is a text file: the
// header line (message 18), a free line, the columns, the rows, field lines
// ("S", "#" or "$" + name), a line "*", then the entries.
#include "commands/database/sympagecmds.h"

#include <cmath>
#include <iterator>
#include <new>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/sympage.h"
#include "platform/text/codepage.h"

namespace {

// Runs four commands as small step machines over the text file that describes a library page. In
// each, one function starts the dialog or prompt of the current step, and another reads its answer
// and picks the next step. When a page is created, the open command writes the head of the file
// and lends its open file control to the field command, which appends its lines through that
// pointer; closing stays with the open command. The current page's path and grid live in the
// kernel globals, and three of the commands start 407 to show the page.
constexpr int16_t kCmdPageOpen = 401, kCmdPageFields = 408, kCmdPageShow = 407;
constexpr int16_t kMenuSymbols = 27;
constexpr int16_t kMsgFilter = 376, kMsgTitle = 405, kPathPages = 1;
constexpr int16_t kInfoMissing1 = 401, kInfoMissing2 = 402, kPromptCreate = 403, kInfoNotAPage = 1475;
constexpr int16_t kInfoPathTooLong = 8644;
constexpr int16_t kMsgFieldMenu = 377, kPromptFieldName = 387, kPromptFieldKind = 391;
// A chosen path longer than 80 characters is refused before the file is opened, and the page name
// is cut to the same length.
constexpr int kPathCap = 80;
constexpr int kFieldNameLen = 20;
constexpr int16_t kNewPageColumns = 3;

// The file belongs to the caller, which has it open already; 408 writes to it but never closes it.
struct TFieldsArgRec {
  FileCtl* file;
};

enum : int32_t { kStEnd = 0, kStChoose = 1, kStCreate = 2, kStFields = 3, kStShow = 4 };

// The file stays open across steps only from Create until the field command has ended, and
// fileOpen marks that time. The record in fields points back at file in this same state, so the
// state must stay in place while 408 runs.
struct TPageOpenState {
  int32_t step;
  Str255 name;
  Str255 path;
  FileCtl file;
  uint8_t fileOpen;
  TSelectFileArgRec pick;
  TYesNoFlagArgRec yes;
  TFieldsArgRec fields;
};

TKernelGlobals& G() { return *KernelGlobals; }

// The flag decides whether there is anything to close, so a second call does nothing.
void CloseFile(TPageOpenState& s) {
  if (s.fileOpen) FileCtlClose(s.file);
  s.fileOpen = 0;
}

// Makes the file the current page. Chosen calls it only after the header has matched, so a file
// that is refused leaves the previous page current.
void TakePage(const TPageOpenState& s) {
  G().SymPageName = std::string(s.name.view().substr(0, kPathCap));
  G().SymPagePath = std::string(s.path.view());
}

// A chosen file: step 4 when it is a page file, step 2 when it does not
// exist, else the dialog again.
int32_t Chosen(TPageOpenState& s) {
  if (s.pick.status != 0) return kStEnd;  // cancelled (the end key is set only then)
  if (s.path.len() > kPathCap) {
    InfoMsg(kInfoPathTooLong);
    return kStChoose;
  }
  s.file = FileCtl{};
  if (FileCtlOpen(s.file, s.path, true, 0) != kFcOk) {
    // The error is copied before the control is closed, so closing cannot change what is reported.
    const int16_t code = s.file.status;
    FileCtlClose(s.file);
    // Only a missing file leads to the create question. A file that exists but cannot be opened
    // gets its error shown and the dialog again, so it is not offered for creation.
    if (!FExists(s.path)) {
      Str255 t;
      MsgSet(t, Str255::cap, kInfoMissing1);
      StrAppendLong(t, Str255::cap, plat::CharToOem(s.path.view()));  // file names are ANSI, the info line OEM
      MsgAdd(t, Str255::cap, kInfoMissing2);
      ShowInfoText(t);
      return kStCreate;
    }
    ShowIoError(code, s.path);
    return kStChoose;
  }
  Str255 line;
  Str255 header;
  MsgSet(header, Str255::cap, kMsgPageHeader);
  // A failed read counts as a wrong header. Only the first line is compared; the columns, rows and
  // entries are not looked at here.
  const bool page = FileCtlReadLine(s.file, line, Str255::cap, kPathCap) == kFcOk && line.view() == header.view();
  FileCtlClose(s.file);
  if (!page) {
    InfoMsg(kInfoNotAPage);
    return kStChoose;
  }
  TakePage(s);
  return kStShow;
}

// Rows that make the cells of a 3-column page about square.
int16_t NewPageRows() {
  const TSymPageFrame f = SymPageFrame();
  // A frame without a positive width and height gives no usable ratio, so the page becomes 3 by 3.
  if (!(f.width > 0) || !(f.height > 0)) return kNewPageColumns;
  // A frame 300 wide and 400 high gives 3 * 400 / 300 = 4 rows, so each cell is 100 by 100.
  return int16_t(std::nearbyint(double(kNewPageColumns) * f.height / f.width));
}

// Answering no goes back to the dialog, and a file that cannot be created brings the question
// again. On success the file is left open at the end of the rows line, where 408 continues.
int32_t Create(TPageOpenState& s) {
  if (!s.yes.answer) return kStChoose;
  s.file = FileCtl{};
  if (FileCtlCreate(s.file, s.path.view(), true) != kFcOk) {
    ShowIoError(s.file.status, s.path);
    FileCtlClose(s.file);
    return kStCreate;
  }
  // Set as soon as the file exists, so that a cancel in the field step closes it.
  s.fileOpen = 1;
  TakePage(s);
  Str255 t;
  MsgSet(t, Str255::cap, kMsgPageHeader);
  // The writes follow the order of the format: header, free line, columns, rows. The first failure
  // stops the chain, so the status shown below is that of the write that failed.
  bool ok = FileCtlWriteLine(s.file, t, 255) == kFcOk && FileCtlWriteLn(s.file) == kFcOk;
  ok = ok && FileCtlWriteShort(s.file, kNewPageColumns) == kFcOk && FileCtlWriteLn(s.file) == kFcOk;
  ok = ok && FileCtlWriteShort(s.file, NewPageRows()) == kFcOk && FileCtlWriteLn(s.file) == kFcOk;
  if (!ok) {
    ShowIoError(s.file.status, s.path);
    CloseFile(s);
    return kStEnd;
  }
  return kStFields;
}

// Starts what the current step waits for. The answer records are part of the state because they
// are read in a later call, after this function has returned.
int16_t ShowPageOpen(TPageOpenState& s) {
  int16_t result = kResultDone;
  switch (s.step) {
    case kStChoose:
      ShowMenuName(kMenuSymbols);
      ClearFunctionKeys();
      RedrawFunctionKeys();
      G().FileDialogKind = 3;  // an open dialog that also takes a new page's name
      s.name = std::string(G().SymPageName.view());
      s.path = "";
      s.pick = TSelectFileArgRec{};
      // Chosen takes only 0 as a choice, so a dialog that ends without setting the status counts
      // as cancelled.
      s.pick.status = 2;
      CallSelectFile(s.name.b, kMsgFilter, kPathPages, kMsgTitle, s.path.b, 1, 0, 0, s.pick, result);
      return result;
    case kStCreate:
      PromptMsg(kPromptCreate);
      s.yes = TYesNoFlagArgRec{};
      CallAskYesNoFlag(0, s.yes, result);
      return result;
    case kStFields:
      s.fields.file = &s.file;
      CallWithRecord(kCmdPageFields, &s.fields, result);
      return result;
    case kStShow:
      ClearFunctionKeys();
      RedrawFunctionKeys();
      CallCmd(kCmdPageShow, result);
      return result;
    default: return kResultDone;
  }
}

// ---- 408 -------------------------------------------------------------------------------------------

struct TFieldsState {
  // 1 asks for the name, 2 for the kind, and 0 closes the header part and ends.
  int32_t step;
  // The number shown in the menu name; it is not written to the file.
  int32_t field;
  Str255 name;
  unsigned char text[133];
  TEditStringArgs ed;
  TIdleDrawArgRec wait;
  FileCtl* file;
};

void FieldMenuName(const TFieldsState& s) {
  Str255 t;
  MsgSet(t, Str255::cap, kMsgFieldMenu);
  MsgAddInt(t, Str255::cap, s.field);
  std::string name = t.str();
  // Cuts or pads the text to exactly eight characters.
  name.resize(8, ' ');
  ShowMenuNameText(Str255(name));
  // The name shown is no menu's: the next menu shows its name again.
  FnKeyBar().menuNumber = 0;
}

void WriteLine(const TFieldsState& s, const std::string& line) {
  // Without a caller's record there is no file, and the questions run through without writing.
  if (s.file) FileCtlWriteLine(*s.file, Str255(line), 255);
}

}  // namespace

int16_t CmdSymPageOpen(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TPageOpenState> kSteps{
      [](TPageOpenState& s) { s.step = kStChoose; },
      [](TPageOpenState& s) {
        switch (s.step) {
          case kStChoose: s.step = Chosen(s); break;
          case kStCreate: s.step = Create(s); break;
          case kStFields: {
            // The result of the close decides whether the page is shown. The flag is cleared in
            // both cases, so the cancel handler does not close the file a second time.
            const bool ok = FileCtlClose(s.file) == kFcOk;
            s.fileOpen = 0;
            if (!ok) ShowIoError(s.file.status, s.path);
            s.step = ok ? kStShow : kStEnd;
            break;
          }
          default: s.step = kStEnd; break;
        }
      },
      ShowPageOpen,
      [](TPageOpenState& s) {
        CloseFile(s);
        s.step = kStEnd;
      },
      CmdGlobals};
  return RunCmdSteps(kSteps, mode, state);
}

namespace {

// The start, answer and cancel handlers all come through here, so setting step 0 before the call
// is enough to close the header part.
int16_t FieldsShow(TFieldsState& s) {
  int16_t result = kResultDone;
  switch (s.step) {
    case 1:
      FieldMenuName(s);
      ResetFunctionKeys();
      PromptMsg(kPromptFieldName);
      // Emptied for each field, so the previous name is not offered again.
      s.text[0] = 0;
      s.ed = TEditStringArgs{};
      CallEditString(s.text, kFieldNameLen, s.ed, result);
      return result;
    case 2:
      FieldMenuName(s);
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 3434, true);
      SetFunctionKeyMsg(2, 3435, true);
      SetFunctionKeyMsg(3, 3436, true);
      SetExitKey();
      PromptMsg(kPromptFieldKind);
      s.wait = TIdleDrawArgRec{};
      CallIdleDraw(0, s.wait, result);
      return result;
    default:
      // The header part of the page is closed however the command ends.
      WriteLine(s, "*");
      return kResultDone;
  }
}

}  // namespace

int16_t CmdSymPageFields(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TFieldsState> kPrompts{
      [](TFieldsState& s, void* arg) -> int16_t {
        s.field = 7;
        s.step = 1;
        // Only the pointer is kept; the caller's file control has to outlive this command.
        s.file = arg ? static_cast<TFieldsArgRec*>(arg)->file : nullptr;
        return FieldsShow(s);
      },
      [](TFieldsState& s) -> int16_t {
        if (s.step == 1) {
          const std::string name = TrimBlanks(StrView(s.text));
          // The key is tested before the text, so a name typed before the end key is dropped. A
          // name that is empty after trimming leaves step 1 as it is, and the question comes
          // again.
          if (s.ed.endedByKey) s.step = 0;
          else if (!name.empty()) s.name = name.substr(0, kFieldNameLen), s.step = 2;
        } else if (s.step == 2) {
          static constexpr char kKinds[] = {'S', '#', '$'};
          // Keys 1 to 3 pick the kind by position: key 2 with the name WIDTH writes "#WIDTH". Any
          // other key except Shift+F10 leaves step 2 unchanged and repeats the question.
          const int16_t k = FnKeyIndex(s.wait.key);
          if (k >= 1 && k <= 3) {
            WriteLine(s, std::string(1, kKinds[k - 1]) + s.name.str());
            ++s.field;
            s.step = 1;
          } else if (s.wait.key == kKeyShiftF10) {
            // The name already typed is dropped, since its line is written only once the kind is
            // known.
            s.step = 0;
          }
        }
        return FieldsShow(s);
      },
      [](TFieldsState& s) {
        s.step = 0;
        FieldsShow(s);  // closes the header part
      }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

// ---- 412 -------------------------------------------------------------------------------------------

namespace {

constexpr int16_t kMenuGrid = 557, kPromptCols = 19, kPromptRows = 20;
constexpr int16_t kInfoPageNotWritten = 8466;

// The new counts are collected here, and neither the file nor the globals change until both have
// been asked.
struct TPageGridState {
  int32_t step;
  int16_t cols, rows;
  TIntegerKeysArgRec ask;
};

}  // namespace

int16_t CmdSymPageGrid(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TPageGridState> kSteps{
      [](TPageGridState& s) { s.step = 1; },
      [](TPageGridState& s) {
        if (s.step == 1) {
          s.step = 2;  // the keys leave the value as it was on the exit key
        } else if (s.step == 2) {
          s.step = 0;
          // With the same counts as before, the command ends without writing the file or showing
          // the page again.
          const bool changed = s.cols != G().SymPageCols || s.rows != G().SymPageRows;
          if (changed && s.cols > 0 && s.rows > 0) {
            // The file is written first and the globals follow only on success, so a failed write
            // leaves the page in memory with the grid the file had.
            if (SymPageSetGrid(G().SymPagePath, s.cols, s.rows)) {
              G().SymPageCols = s.cols;
              G().SymPageRows = s.rows;
              s.step = 3;
            } else {
              InfoMsg(kInfoPageNotWritten);
            }
          }
        } else {
          s.step = 0;
        }
      },
      [](TPageGridState& s) -> int16_t {
        int16_t result = kResultDone;
        // The number of columns or rows asked, the page's own offered.
        const auto askCount = [&](auto prompt, auto& count, auto offered) {
          ShowMenuName(kMenuGrid);
          // Filled in before the call because the key entry may leave the value untouched; the
          // page's own count then stands.
          count = offered;
          s.ask = TIntegerKeysArgRec{};
          CallGetIntegerKeys(prompt, &count, 2, 1, s.ask, result);
          return result;
        };
        switch (s.step) {
          case 1: return askCount(kPromptCols, s.cols, G().SymPageCols);
          case 2: return askCount(kPromptRows, s.rows, G().SymPageRows);
          case 3:
            CallCmd(kCmdPageShow, result);
            return result;
          default: return kResultDone;
        }
      },
      [](TPageGridState& s) { s.step = 0; },
      CmdGlobals};
  return RunCmdSteps(kSteps, mode, state);
}

// ---- 419 -------------------------------------------------------------------------------------------

namespace {

constexpr int16_t kMenuRemove = 218, kPromptRemovePick = 378, kPromptRemoveAsk = 379, kInfoOffPage = 382;
constexpr int16_t kAskDeleteFile = 1510, kAskDeleteFileEnd = 678, kInfoDeleted = 1008, kInfoDeletedEnd = 1005;
constexpr int16_t kInfoOutsideFolder = 8467, kInfoNotDeleted = 8468;

// The usual path is pick, ask, first file, second file, show, and then pick again.
enum : int32_t { kRmEnd = 0, kRmPick = 1, kRmAsk = 2, kRmShow = 3, kRmFirst = 4, kRmSecond = 5 };

// The cell and the entry text are kept from the pick to the answer, since the entry is removed
// only after the question.
struct TPageRemoveState {
  int32_t step;
  Str255 first, second;
  Str255 removed;
  int16_t cell;
  TPointArgRec pt;
  TYesNoFlagArgRec yes;
};

// The symbol file of an entry's path, upper-cased as the entries are.
std::string EntryFile(const Str255& path) {
  Str255 file;
  SymFilePath(path, file, Str255::cap);
  return file.str();
}

int32_t Picked(TPageRemoveState& s) {
  // A key instead of a point: Shift+F10 ends the command, and any other key asks for the cell
  // again.
  if (s.pt.resultKind != 0) return s.pt.keyCode == kKeyShiftF10 ? kRmEnd : kRmPick;
  s.cell = SymPageCellAt(s.pt.point);
  if (s.cell < 0) {
    InfoMsg(kInfoOffPage);
    return kRmPick;
  }
  // The last argument is false here and true in RemoveAnswered: the entry's text is fetched for
  // the question first, and the removal waits for yes. A negative result ends the command, another
  // non-zero one asks for a different cell.
  const int16_t r = SymPageRemoveEntry(G().SymPagePath, s.cell, s.removed, 80, false);
  if (r < 0) return kRmEnd;
  if (r != 0) return kRmPick;
  // The split gets a copy, so s.removed still holds the whole entry when the question shows it.
  Str255 entry = s.removed;
  SymPageSplitEntry(entry, s.first, s.second);
  return kRmAsk;
}

int32_t RemoveAnswered(TPageRemoveState& s) {
  if (!s.yes.answer) return kRmPick;
  // The entry leaves the page before its files are asked about, so a page that could not be
  // written keeps its symbol files.
  if (SymPageRemoveEntry(G().SymPagePath, s.cell, s.removed, 80, true) != 0) {
    InfoMsg(kInfoPageNotWritten);
    return kRmPick;
  }
  return kRmFirst;
}

// Deletes the symbol file of a removed entry after yes; only files inside
// the symbol folder are deleted.
void DeleteAnswered(const TPageRemoveState& s, const Str255& path) {
  if (!s.yes.answer) return;
  const std::string file = EntryFile(path);
  Str255 t;
  // The folder test stands first in the chain, so FDelete is not reached for a file outside the
  // symbol folder. A non-zero result from FDelete means the file was not deleted.
  if (!SymFileInFolder(Str255(file))) {
    MsgSet(t, Str255::cap, kInfoOutsideFolder);
  } else if (FDelete(Str255(file)) != 0) {
    MsgSet(t, Str255::cap, kInfoNotDeleted);
    StrAppendLong(t, Str255::cap, file.c_str());
  } else {
    MsgSet(t, Str255::cap, kInfoDeleted);
    StrAppendLong(t, Str255::cap, file.c_str());
    MsgAdd(t, Str255::cap, kInfoDeletedEnd);
  }
  ShowInfoText(t);
}

// Names the file through EntryFile, as DeleteAnswered does, so the file in the question is the one
// that is deleted.
int16_t AskDelete(TPageRemoveState& s, const Str255& path) {
  Str255 t;
  MsgSet(t, Str255::cap, kAskDeleteFile);
  StrAppendLong(t, Str255::cap, EntryFile(path).c_str());
  MsgAdd(t, Str255::cap, kAskDeleteFileEnd);
  SetPromptText(t);
  int16_t result = kResultDone;
  CallAskYesNoAlert(s.yes, result);
  return result;
}

}  // namespace

int16_t CmdSymPageRemove(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TPageRemoveState> kSteps{
      [](TPageRemoveState& s) { s.step = kRmPick; },
      [](TPageRemoveState& s) {
        switch (s.step) {
          case kRmPick: s.step = Picked(s); break;
          case kRmAsk: s.step = RemoveAnswered(s); break;
          case kRmFirst:
            DeleteAnswered(s, s.first);
            // When both paths of the entry are the same, the second question is left out, as it
            // would ask about the same file again.
            s.step = s.second.view() != s.first.view() ? kRmSecond : kRmShow;
            break;
          case kRmSecond: DeleteAnswered(s, s.second), s.step = kRmShow; break;
          // Reached once the page has been shown again: the command returns to picking, so several
          // entries can be removed in a row.
          default: s.step = kRmPick; break;
        }
      },
      [](TPageRemoveState& s) -> int16_t {
        int16_t result = kResultDone;
        switch (s.step) {
          case kRmPick:
            ShowMenuName(kMenuRemove);
            ClearFunctionKeys();
            SetExitKey();
            PromptMsg(kPromptRemovePick);
            s.pt = TPointArgRec{};
            CallGetPoint(0, s.pt, result);
            return result;
          case kRmAsk: {
            ShowInfoText(s.removed);
            PromptMsg(kPromptRemoveAsk);
            CallAskYesNoAlert(s.yes, result);
            return result;
          }
          case kRmFirst: return AskDelete(s, s.first);
          case kRmSecond: return AskDelete(s, s.second);
          case kRmShow:
            CallCmd(kCmdPageShow, result);
            return result;
          default: return kResultDone;
        }
      },
      [](TPageRemoveState& s) { s.step = kRmEnd; },
      CmdGlobals};
  return RunCmdSteps(kSteps, mode, state);
}

void RegisterSymbolPageCommands() {
  // 408 is listed with the others because 401 starts it by its number.
  const TCmdEntry table[] = {
      {kCmdPageOpen, OnHeap<CmdSymPageOpen>},
      {kCmdPageFields, OnHeap<CmdSymPageFields>},
      {kCmdSymPageGrid, OnHeap<CmdSymPageGrid>},
      {kCmdSymPageRemove, OnHeap<CmdSymPageRemove>},
  };
  RegisterCommands(table, int(std::size(table)));
}
