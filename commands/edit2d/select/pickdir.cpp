// 583: a folder chosen on the function keys. The subfolders of the current
// path stand on the keys fifteen at a time, with the root "/", the home
// folder and ".." (up) before them; a key descends into its folder, the
// path can also be typed, and a typed folder that does not exist is made
// after a question. Callers push it through CallPickFile with a path buffer.
#include "commands/edit2d/select/pickdir.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/fileio.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace {

constexpr int kNameMax = 200, kNameCap = 63, kPerPage = 15;
constexpr int16_t kMsgMore = 3299, kMsgBack = 3300, kMsgExit = 3480, kMsgAtRoot = 647, kMsgInFolder = 648;
constexpr int16_t kMsgRootLabel = 529, kMsgHomeLabel = 8469;
constexpr int16_t kMsgMakeAsk = 1245, kMsgMakeAskEnd = 1246, kMsgMade = 1248, kMsgExists = 1247;
constexpr int16_t kMsgMakeFailed = 1150, kMsgBadName = 1495, kMsgNoName = 1497;
constexpr uint32_t kAttrDirectory = 0x10;
constexpr char kRootEntry[] = "/", kHomeEntry[] = "~", kUpEntry[] = "..";

enum : int32_t { kStEnd = 0, kStList = 1, kStMake = 2 };

struct TDirName {
  char s[kNameCap + 1];
};

struct TPickDirState {
  int32_t step;
  Str255 typed;   // the path typed or chosen
  Str255 prompt;
  uint8_t root;   // the list holds no up entry
  TDirName names[kNameMax];
  int16_t count;
  int32_t first;  // page start, a multiple of 15
  uint8_t rebuild;
  uint8_t start;  // set on entry, cleared when a chosen name led to a new list
  Str255 current;
  TSavedKeys saved;
  unsigned char text[133];
  Str255 shown;  // the field's text as it was shown
  TEditStringArgs ed;
  TYesNoFlagArgRec yes;
  uint8_t made;  // ended by the question to make a folder
};

std::string WithSlash(std::string p) {
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

void AddName(TPickDirState& s, const std::string& name) {
  if (s.count >= kNameMax) return;
  std::strncpy(s.names[s.count].s, name.c_str(), kNameCap);
  s.names[s.count].s[kNameCap] = 0;
  ++s.count;
}

void ListSubdirs(TPickDirState& s) {
  s.count = 0;
  const std::string p = WithSlash(s.current.str());
  s.root = p == "/";
  if (!s.root) AddName(s, kRootEntry);
  AddName(s, kHomeEntry);
  if (!s.root) AddName(s, kUpEntry);
  const int fixed = s.count;
  plat::SearchRec rec;
  for (uint32_t r = plat::FindFirst(p + "*", kAttrDirectory, &rec); r == 0; r = plat::FindNext(&rec))
    if ((rec.attributes & kAttrDirectory) && rec.name != "." && rec.name != ".." && rec.name.size() <= kNameCap)
      AddName(s, rec.name);
  plat::FindClose(&rec);
  std::sort(&s.names[fixed], &s.names[s.count],
            [](const TDirName& a, const TDirName& b) { return std::strcmp(a.s, b.s) < 0; });  // byte order
}

void ShowDirKeys(TPickDirState& s) {
  ClearFunctionKeys();
  for (int i = 0; i < kPerPage && s.first + i < s.count; ++i) {
    const char* name = s.names[s.first + i].s;
    const int16_t slot = int16_t(1 + i);
    if (std::strcmp(name, kRootEntry) == 0) SetMenuKeyLabel(slot, kMsgRootLabel);
    else if (std::strcmp(name, kHomeEntry) == 0) SetFunctionKeyMsg(slot, kMsgHomeLabel, true);
    else SetFunctionKeyLabel(slot, std::string(name).substr(0, 8).c_str());
    SetFunctionKeyHint(slot, Str255(name));
  }
  if (s.first + kPerPage < s.count) SetFunctionKeyMsg(17, kMsgMore, true);
  if (s.first > 0) SetFunctionKeyMsg(16, kMsgBack, true);
  SetFunctionKeyMsg(20, kMsgExit, true);
  RedrawFunctionKeys();
  Str255 t;
  MsgSet(t, Str255::cap, s.root ? kMsgAtRoot : kMsgInFolder);
  StrAppendLong(t, Str255::cap, WithSlash(s.current.str()).c_str());
  ShowInfoText(t);
}

int16_t ShowList(TPickDirState& s) {
  RestoreFunctionKeys(s.saved, false);
  if (s.rebuild) ListSubdirs(s);
  ShowDirKeys(s);
  s.rebuild = 0;
  SetPromptText(s.prompt);
  StrFromView(s.text, 132, WithSlash(s.current.str()));
  s.shown = StrStd(s.text);
  s.ed = TEditStringArgs{};
  int16_t result = kResultDone;
  CallEditString(s.text, 128, s.ed, result);
  return result;
}

// The path one level up ("/" stays).
std::string Up(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.find_last_of('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : p.substr(0, slash + 1);
}

// The path a chosen name leads to; empty for none.
std::string Chosen(const TPickDirState& s, int slot) {
  const int at = s.first + slot - 1;
  if (at < 0 || at >= s.count) return std::string();
  const std::string name = s.names[at].s;
  if (name == kUpEntry) return Up(s.current.str());
  if (name == kRootEntry) return "/";
  if (name == kHomeEntry) return WithSlash(plat::HomeFolder());
  if (name.empty() || name[0] == '<') return std::string();
  return WithSlash(s.current.str()) + name + "/";
}

int16_t Done(TPickDirState& s, TPickFileArgRec* arg, uint8_t kind, int16_t key) {
  if (arg) {
    arg->resultKind = kind;
    arg->key = key;
  }
  s.step = kStEnd;
  return kResultIdle;
}

// A new path: a folder that exists becomes the current path (a chosen one
// lists its subfolders); a missing one is asked to be made.
int16_t NewPath(TPickDirState& s, TPickFileArgRec* arg, const std::string& path, bool chosen) {
  const std::string p = WithSlash(path);
  if (DirExistsShort(Str255(p)) != 0) {
    s.typed = p;
    s.step = kStMake;
    return kResultIdle;
  }
  s.current = p;
  if (arg) arg->resultKind = 0;
  if (!chosen) return Done(s, arg, 0, 0);
  s.start = 0;
  s.first = 0;
  s.rebuild = 1;
  return kResultIdle;
}

}  // namespace

int16_t CheckPathName(const std::string& path) {
  if (path.empty()) return 20;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    const bool ok = std::isalnum(c) || c >= 128 || c == '-' || c == '_' || c == '/' || c == '.';
    if (!ok) return 10;
  }
  return 0;
}

int16_t MakeDirChecked(const std::string& path) {
  if (const int16_t r = CheckPathName(path)) return r;
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const int16_t r = MakeDirCode(Str255(p));
  return r == 0 || r == 5 ? r : 3;
}

namespace {
int16_t PickDirShow(TPickDirState& s, TPickFileArgRec* arg) {
  switch (s.step) {
    case kStList: return ShowList(s);
    case kStMake: {
      Str255 t;
      std::string p = s.typed.str();
      while (p.size() > 1 && p.back() == '/') p.pop_back();
      MsgSet(t, Str255::cap, kMsgMakeAsk);
      StrAppendLong(t, Str255::cap, p.c_str());
      MsgAdd(t, Str255::cap, kMsgMakeAskEnd);
      ShowInfoText(t);
      int16_t result = kResultDone;
      CallAskYesNoAlert(s.yes, result);
      return result;
    }
    default:
      if (!s.made) ShowInfoReady();
      if (arg && arg->name) StrFromView(arg->name, 255, s.current.str());
      RestoreFunctionKeys(s.saved, true);
      return kResultDone;
  }
}

int16_t PickDirEnter(TPickDirState& s, TPickFileArgRec* arg) {
  s.step = kStList;
  if (arg && arg->kind) MsgSet(s.prompt, Str255::cap, arg->kind);
  else s.prompt = Str255(FnKeyBar().prompt);
  s.rebuild = s.start = 1;
  s.current = arg && arg->name && arg->name[0] ? StrStd(arg->name) : plat::HomeFolder();
  s.current = WithSlash(s.current.str());
  if (arg) arg->resultKind = 0, arg->key = 0;
  SaveFunctionKeys(s.saved);
  return ShowList(s);
}

// The path the field gives. A current path longer than the field is shown
// cut; taken as it stood, the cut text named another folder (or one to be
// made), so a text left as shown gives the whole current path.
std::string FieldPath(const TPickDirState& s) {
  const std::string text = StrStd(s.text);
  return text == s.shown.str() ? s.current.str() : text;
}

int16_t PickDirStep(TPickDirState& s, TPickFileArgRec* arg) {
  if (s.step == kStList) {
    if (!s.ed.endedByKey) {
      NewPath(s, arg, FieldPath(s), false);
    } else {
      const int16_t key = s.ed.key, slot = FnKeyIndex(key);
      if (slot >= 1 && slot <= kPerPage) {
        const std::string p = Chosen(s, slot);
        if (!p.empty()) NewPath(s, arg, p, true);
      } else if (slot == 16 || key == kKeyPgUp) {
        if (s.first > 0) s.first -= kPerPage;
      } else if (slot == 17 || key == kKeyPgDn) {
        if (s.first + kPerPage < s.count) s.first += kPerPage;
      } else if (slot == 20) {
        NewPath(s, arg, s.start ? s.current.str() : FieldPath(s), false);
      } else {
        Done(s, arg, 2, key);
      }
    }
  } else if (s.step == kStMake) {
    if (s.yes.answer) {
      const int16_t r = MakeDirChecked(s.typed.str());
      Str255 t;
      static constexpr int16_t kInfo[][2] = {{3, kMsgMakeFailed}, {5, kMsgExists}, {10, kMsgBadName}, {20, kMsgNoName}};
      if (r == 0) {
        s.current = WithSlash(s.typed.str());
        MsgSet(t, Str255::cap, kMsgMakeAsk);
        StrAppendLong(t, Str255::cap, s.current.str().c_str());
        MsgAdd(t, Str255::cap, kMsgMade);
      } else {
        for (const auto& m : kInfo)
          if (m[0] == r) MsgSet(t, Str255::cap, m[1]);
      }
      ShowInfoText(t);
      Done(s, arg, 0, 0);
      s.made = 1;  // the answer stays on the info line
    } else {
      s.first = 0;
      s.rebuild = 1;
      s.step = kStList;
    }
  }
  return PickDirShow(s, arg);
}
}  // namespace

int16_t PickDirCmd(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TPickDirState, TPickFileArgRec> kPrompts{
      PickDirEnter, PickDirStep, [](TPickDirState& s, TPickFileArgRec* arg) {
        // Left: the path as it stands goes back to the caller.
        s.step = kStEnd;
        PickDirShow(s, arg);
      }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

void RegisterPickDirCommand() {
  RegisterCommand(kCmdPickDir, OnHeap<PickDirCmd>);
}
