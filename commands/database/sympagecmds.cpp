// Library page files: 401 opens an existing page file or creates a new one,
// which becomes the current page, and 408 writes the attribute-field lines
// of a new page file (sub-command of 401). A page file is a text file: the
// header line (message 18), a free line, the columns, the rows, field lines
// ("S", "#" or "$" + name), a line "*", then the entries.
#include "commands/database/sympagecmds.h"

#include <cmath>
#include <iterator>
#include <new>
#include <string>

#include "app/shell/callstubs.h"
#include "app/shell/cmdstate.h"
#include "app/shell/dbstubs.h"
#include "app/shell/dispatch.h"
#include "app/shell/fnkeys.h"
#include "app/shell/heapframe.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/sympage.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kCmdPageOpen = 401, kCmdPageFields = 408, kCmdPageShow = 407;
constexpr int16_t kMenuSymbols = 27;
constexpr int16_t kMsgFilter = 376, kMsgTitle = 405, kPathPages = 1;
constexpr int16_t kInfoMissing1 = 401, kInfoMissing2 = 402, kPromptCreate = 403, kInfoNotAPage = 1475;
constexpr int16_t kInfoPathTooLong = 8644;
constexpr int16_t kMsgFieldMenu = 377, kPromptFieldName = 387, kPromptFieldKind = 391;
constexpr int kPathCap = 80;
constexpr int kFieldNameLen = 20;
constexpr int16_t kNewPageColumns = 3;

struct TFieldsArgRec {
  FileCtl* file;
};

enum : int32_t { kStEnd = 0, kStChoose = 1, kStCreate = 2, kStFields = 3, kStShow = 4 };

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

void CloseFile(TPageOpenState& s) {
  if (s.fileOpen) FileCtlClose(s.file);
  s.fileOpen = 0;
}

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
    const int16_t code = s.file.status;
    FileCtlClose(s.file);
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
  if (!(f.width > 0) || !(f.height > 0)) return kNewPageColumns;
  return int16_t(std::nearbyint(double(kNewPageColumns) * f.height / f.width));
}

int32_t Create(TPageOpenState& s) {
  if (!s.yes.answer) return kStChoose;
  s.file = FileCtl{};
  if (FileCtlCreate(s.file, s.path.view(), true) != kFcOk) {
    ShowIoError(s.file.status, s.path);
    FileCtlClose(s.file);
    return kStCreate;
  }
  s.fileOpen = 1;
  TakePage(s);
  Str255 t;
  MsgSet(t, Str255::cap, kMsgPageHeader);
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
  int32_t step;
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
  name.resize(8, ' ');
  ShowMenuNameText(Str255(name));
  // The name shown is no menu's: the next menu shows its name again.
  FnKeyBar().menuNumber = 0;
}

void WriteLine(const TFieldsState& s, const std::string& line) {
  if (s.file) FileCtlWriteLine(*s.file, Str255(line), 255);
}

}  // namespace

int16_t CmdSymPageOpen(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TPageOpenState));
  if (!state || !KernelGlobals) return kResultDone;
  TPageOpenState& s = *static_cast<TPageOpenState*>(state);
  if (mode == kModeEnter) {
    new (state) TPageOpenState{};
    s.step = kStChoose;
  } else if (mode == kModeLeave) {
    CloseFile(s);
    return s.step = kStEnd, kResultDone;
  } else {
    switch (s.step) {
      case kStChoose: s.step = Chosen(s); break;
      case kStCreate: s.step = Create(s); break;
      case kStFields: {
        const bool ok = FileCtlClose(s.file) == kFcOk;
        s.fileOpen = 0;
        if (!ok) ShowIoError(s.file.status, s.path);
        s.step = ok ? kStShow : kStEnd;
        break;
      }
      default: s.step = kStEnd; break;
    }
  }
  return ShowPageOpen(s);
}

int16_t CmdSymPageFields(uint8_t mode, void* state, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TFieldsState));
  if (!state) return kResultDone;
  TFieldsState& s = *static_cast<TFieldsState*>(state);
  if (mode == kModeEnter) {
    new (state) TFieldsState{};
    s.field = 7;
    s.step = 1;
    s.file = arg ? static_cast<TFieldsArgRec*>(arg)->file : nullptr;
  } else if (mode == kModeLeave) {
    s.step = 0;
  } else if (s.step == 1) {
    const std::string name = TrimBlanks(StrView(s.text));
    if (s.ed.endedByKey) s.step = 0;
    else if (!name.empty()) s.name = name.substr(0, kFieldNameLen), s.step = 2;
  } else if (s.step == 2) {
    static constexpr char kKinds[] = {'S', '#', '$'};
    const int16_t k = FnKeyIndex(s.wait.key);
    if (k >= 1 && k <= 3) {
      WriteLine(s, std::string(1, kKinds[k - 1]) + s.name.str());
      ++s.field;
      s.step = 1;
    } else if (s.wait.key == kKeyShiftF10) {
      s.step = 0;
    }
  }
  int16_t result = kResultDone;
  switch (s.step) {
    case 1:
      FieldMenuName(s);
      ResetFunctionKeys();
      PromptMsg(kPromptFieldName);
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

void RegisterSymbolPageCommands() {
  const TCmdEntry table[] = {
      {kCmdPageOpen, OnHeap<CmdSymPageOpen>},
      {kCmdPageFields, OnHeap<CmdSymPageFields>},
  };
  RegisterCommands(table, int(std::size(table)));
}
