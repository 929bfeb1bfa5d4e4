// File management (590): copies, deletes and renames files of one chosen
// file type in the folder configured for it. Every file is chosen through
// the file selection (504); names come back as platform texts (ANSI) and are
// shown on the info and prompt lines in the drawing's code page.
#include "shell/cmdframe.h"
#include "shell/dwgsave.h"

#include <cstring>
#include <new>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/drawfiletexts.h"
#include "shell/fnkeys.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "platform/sys/errors.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kMsgDwgExt = 274;
constexpr int16_t kPathTemplates = 1;

// The type keys: key code, extension message, path-table entry.
struct TFileType {
  int16_t key, extMsg, path;
};
constexpr TFileType kTypes[] = {{319, 636, 0}, {320, 274, 0}, {321, 369, 3}, {322, 308, 8},
                                {323, 158, 9}, {324, 15, 2},  {340, 376, 1}, {341, 627, 9}};
constexpr int kTypeCount = int(sizeof kTypes / sizeof kTypes[0]);
// Function-key slot of a key code (F1..F10 are 1..10, Shift+F1.. are 11..).
int16_t SlotOf(int16_t key) { return int16_t(key >= kKeyShiftF1 ? key - kKeyShiftF1 + 11 : key - kKeyF1 + 1); }

enum : int16_t {
  kMenu = 1, kDelete = 2, kDeleteAsk = 3, kRename = 4, kRenameTo = 5, kCopy = 8, kCopyTarget = 9,
  kCopyAsk = 11,
};

struct TFileManageState {
  int16_t state;
  Str255 target, source, folder;
  ShortStr<8> extension;  // upper case
  int16_t path, extMsg;
  uint8_t marks[9];
  int16_t marked;
  Str255 buffer;  // the full name the file selection gives
  Str255 name;    // the file name the selection gives (no folder, no extension)
  union TArg {
    TArg() : keys{} {}
    TIdleDrawArgRec keys;
    TSelectFileArgRec file;
    TYesNoArgRec yesNo;
    TEditStringArgs edit;
  } arg;
};

std::string Msg(int16_t n) { return DrawingFileMsg(n); }
// A file name (ANSI) as the info and prompt lines show it.
std::string Shown(std::string_view ansi) { return plat::CharToOem(ansi); }

bool IsPictureFileType(int16_t extMsg) {
  return extMsg == 15 || extMsg == 158 || extMsg == 274 || extMsg == 308 || extMsg == 376 || extMsg == 636;
}

std::string PathOf(int16_t entry) {
  Str255 p;
  GetPath(entry, p);
  return p.str();
}

// The type-key label: "*" when marked, four characters of the extension,
// three blanks.
std::string TypeLabel(int16_t extMsg, bool marked) {
  std::string ext = plat::OemUpper(Msg(extMsg));
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  ext = ext.substr(0, 4);
  ext.resize(4, ' ');
  return std::string(marked ? "*" : " ") + ext + "   ";
}

void ChooseType(TFileManageState& s, int i) {
  s.extMsg = kTypes[i].extMsg;
  s.extension = plat::OemUpper(Msg(s.extMsg));
  s.path = kTypes[i].path;
  std::memset(s.marks, 0, sizeof s.marks);
  s.marks[i] = 1;
  s.marked = int16_t(i);
}

// The file selection on the chosen type: style 1 an existing file, 2 a new name.
int16_t Select(TFileManageState& s, int16_t prompt, uint8_t style) {
  int16_t result = kResultIdle;
  SetKeyPictureMode(IsPictureFileType(s.extMsg) ? 1 : 0);
  KernelGlobals->FileDialogKind = style;
  s.name = "";
  s.buffer = "";
  s.arg.file = TSelectFileArgRec{};
  CallSelectFile(s.name.b, s.extMsg, s.path, prompt, s.buffer.b, 1, 1, 1, s.arg.file, result);
  return result;
}

// A selection left without a file: the path entry gets its folder back.
bool Cancelled(TFileManageState& s) {
  if (s.arg.file.status == 0) return false;
  SetPath(s.path, s.folder.view());
  s.state = kMenu;
  return true;
}

// The extension text in the file's own case (the one of the message).
// A text without its dot ("TXT") gets one.
std::string Ext(const TFileManageState& s) {
  const std::string e = plat::OemToChar(Msg(s.extMsg));
  return !e.empty() && e[0] != '.' ? "." + e : e;
}

void MenuStep(TFileManageState& s) {
  const int16_t key = s.arg.keys.key;
  for (int i = 0; i < kTypeCount; ++i)
    if (kTypes[i].key == key) {
      ChooseType(s, i);
      return;
    }
  switch (key) {
    case kKeyF1:
    case kKeyF2:
    case kKeyF3:
      if (key == kKeyF3 && s.path == kPathTemplates) {
        InfoMsg(1014);
        return;
      }
      s.folder = PathOf(s.path);
      s.state = key == kKeyF1 ? kCopy : key == kKeyF2 ? kDelete : kRename;
      return;
    case kKeyShiftF10: s.state = 0; return;
    default: return;
  }
}

void CopyTargetChosen(TFileManageState& s) {
  s.target = PathOf(s.path) + s.name.str() + Ext(s);
  if (IsLockedDrawing(Str255(PathOf(s.path) + s.name.str()), s.extMsg)) {
    InfoMsg(2367);
    s.state = kMenu;
    return;
  }
  if (FExists(s.target)) {
    if (plat::AnsiSameText(s.target.view(), s.source.view())) {
      InfoMsg(1825);
      s.state = kMenu;
      return;
    }
    s.state = kCopyAsk;
    return;
  }
  s.state = kCopyAsk + 1;  // copy at once
}

void DoCopy(TFileManageState& s) {
  const int16_t failed = FileCopyChecked(s.source, s.target);
  SetPath(s.path, s.folder.view());
  if (failed) {
    s.state = kMenu;
    return;
  }
  ShowInfoReady();
  s.state = kCopy;
}

void DeleteAnswered(TFileManageState& s) {
  if (s.arg.yesNo.answer != 1) {
    s.state = kDelete;
    return;
  }
  const std::string shown = Shown(s.name.str() + Ext(s));
  if (FDelete(s.buffer) == 0) {
    ShowInfoText(Str255(Msg(1008) + shown + Msg(1005)));
    s.state = kDelete;
    return;
  }
  switch (plat::GetLastError()) {
    case plat::ERROR_FILE_NOT_FOUND:
    case plat::ERROR_PATH_NOT_FOUND:
      ShowInfoText(Str255(Msg(1008) + shown + Msg(1012)));
      s.state = kMenu;
      return;
    case plat::ERROR_ACCESS_DENIED:
      ShowInfoText(Str255(Msg(1008) + shown + Msg(2369)));
      s.state = kMenu;
      return;
    default: s.state = kDeleteAsk; return;  // asked again
  }
}

void RenameAnswered(TFileManageState& s) {
  if (s.arg.edit.endedByKey) {  // left without a new name
    s.state = kRename;
    return;
  }
  const std::string typed = plat::OemToChar(s.target.view());
  // A new name stays in the file's folder: none, or one naming a folder, is asked again.
  if (typed.empty() || typed.find_first_of("\\/:") != std::string::npos) return;
  const std::string folder = PathOf(s.path);
  if (IsLockedDrawing(Str255(folder + typed), s.extMsg)) {
    InfoMsg(2367);
    s.state = kMenu;
    return;
  }
  const Str255 to(folder + typed + Ext(s));
  const std::string oldShown = Shown(s.name.str() + Ext(s));
  if (FRename(s.buffer, to) == 0) {
    ShowInfoText(Str255(Msg(1008) + oldShown + Msg(1009) + Shown(typed + Ext(s))));
    s.state = kRename;
    return;
  }
  switch (plat::GetLastError()) {
    case plat::ERROR_FILE_NOT_FOUND:
      ShowInfoText(Str255(Msg(1008) + oldShown + Msg(1012)));
      s.state = kMenu;
      return;
    case plat::ERROR_ACCESS_DENIED:
    case plat::ERROR_NOT_SAME_DEVICE:
      InfoMsg(1011);
      s.state = kMenu;
      return;
    default: return;  // the new name is asked again
  }
}

void Step(TFileManageState& s) {
  switch (s.state) {
    case kMenu: MenuStep(s); return;
    case kCopy:
      if (Cancelled(s)) return;
      s.source = s.buffer.view();
      s.state = kCopyTarget;
      return;
    case kCopyTarget:
      if (Cancelled(s)) return;
      CopyTargetChosen(s);
      return;
    case kCopyAsk:
      if (s.arg.yesNo.answer == 1) s.state = kCopyAsk + 1;
      else s.state = kMenu;
      return;
    case kDelete:
      if (Cancelled(s)) return;
      s.state = kDeleteAsk;
      return;
    case kDeleteAsk: DeleteAnswered(s); return;
    case kRename:
      if (Cancelled(s)) return;
      ShowInfoText(Str255(Msg(1007) + Shown(s.name.str() + Ext(s))));
      s.target = plat::CharToOem(s.name.view());  // the new name starts from the old
      s.state = kRenameTo;
      return;
    case kRenameTo: RenameAnswered(s); return;
    default: s.state = 0; return;
  }
}

int16_t Show(TFileManageState& s) {
  int16_t result = kResultIdle;
  // A copy that needs no question runs before anything is shown.
  if (s.state == kCopyAsk + 1) DoCopy(s);
  switch (s.state) {
    case kMenu: {
      SetKeyPictureMode(0);
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 3854, true);
      SetFunctionKeyMsg(2, 3682, true);
      SetFunctionKeyMsg(3, 3683, true);
      for (int i = 0; i < kTypeCount; ++i)
        SetToggleKeyLabel(SlotOf(kTypes[i].key), TypeLabel(kTypes[i].extMsg, s.marks[i] != 0).c_str(),
                          s.marks[i] != 0);
      SetExitKey();
      RedrawFunctionKeys();
      ShowMenuName(379);
      PromptMsg(872);
      s.arg.keys = TIdleDrawArgRec{};
      CallIdleDraw(0, s.arg.keys, result);
      return result;
    }
    case kCopy: return Select(s, 1402, 1);
    case kCopyTarget: return Select(s, 1403, 2);
    case kCopyAsk:
      ShowPromptText(Str255(Msg(282) + Shown(s.target.view()) + Msg(96) + Msg(1339)));
      s.arg.yesNo = TYesNoArgRec{};
      CallAskYesNo(s.arg.yesNo, result);
      return result;
    case kDelete: ShowMenuName(435); return Select(s, 1003, 1);
    case kDeleteAsk: {
      std::string q = Msg(1004) + Shown(plat::AnsiUpper(s.name.str()) + Ext(s)) + Msg(678);
      // The blank before the closing mark goes.
      if (q.size() >= 2 && q[q.size() - 2] == ' ') q.erase(q.size() - 2, 1);
      ShowPromptText(Str255(q));
      s.arg.yesNo = TYesNoArgRec{};
      CallAskYesNo(s.arg.yesNo, result);
      return result;
    }
    case kRename: ShowMenuName(436); return Select(s, 1006, 1);
    case kRenameTo:
      ClearFunctionKeys();
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(400);
      s.arg.edit = TEditStringArgs{};
      CallEditString(s.target.b, 64, s.arg.edit, result);
      return result;
    default: SetKeyPictureMode(0); return kResultDone;
  }
}

}  // namespace

int16_t CmdFileManage(uint8_t mode, void* state, void*) {
  static_assert(sizeof(TFileManageState) <= 1592);
  static constexpr TCmdSteps<TFileManageState> kFileManage{
      [](TFileManageState& s) {
        ChooseType(s, 1);  // the drawing type
        // The folder as it is named: on a file system that tells case apart,
        // an upper-cased copy could name another folder.
        s.folder = PathOf(0);
        s.state = kMenu;
      },
      Step, Show,
      [](TFileManageState& s) {
        SetKeyPictureMode(0);
        s.state = 0;
        Show(s);  // nothing left to show: the key pictures off again
      },
      nullptr, false, 1592};
  return RunCmdSteps(kFileManage, mode, state);
}
