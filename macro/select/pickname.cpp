// Sub-commands 588 and 587: eight-character names from a folder (see
// pickname.h).
//
// 588 states: 1 the line editor with the names on the keys -> 2 the folder
// choice (Shift+F8) -> 1; an accepted name or a key it does not handle ends
// it (state 0).
#include "macro/select/pickname.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <sstream>

#include "platform/text/codepage.h"
#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "kernel/base/fileio.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "macro/machine.h"
#include "platform/sys/errors.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"

namespace {

// Lets the user type a name or take one from a folder's listing on the function keys, and hands
// back the name, the folder and the full path. Show starts a sub-command for the current state,
// and the next PickStep reads its outcome from the state record, until Finish sets the state to 0.
// NameListScan fills the list, OrderedFront settles its first entries by the order file, and the
// rest is sorted. Command 587 wraps 588, taking the folder from the path table and storing it
// back.
constexpr int16_t kCmdPickPathName = 587, kCmdPickName = 588;
constexpr int16_t kMsgOrderFile = 1851, kKeyNext = 3299, kKeyBack = 3300, kKeyFolder = 3286;
constexpr int16_t kMsgTooLong = 111, kMsgEmpty = 112, kMsgBadChar = 114;
constexpr int kPathOrder = 6;
constexpr int kPerPage = 15;
constexpr int16_t kFolderKind = 115;
constexpr int16_t kKeyExit = kKeyShiftF10;

using TEntry = char[9];

// An entry is exactly eight characters, padded with blanks and ended by a zero: "PEN1" is stored
// with four blanks behind it, and a longer name is cut. SameEntry relies on the padding, as it
// compares all eight bytes.
void SetEntry(TEntry& e, std::string_view name) {
  std::memset(e, ' ', 8);
  e[8] = 0;
  std::memcpy(e, name.data(), std::min<size_t>(8, name.size()));
}
std::string Upper(std::string s) {
  for (char& c : s)
    c = char(plat::CharUpper(plat::kAsciiCase, uint8_t(c)));
  return s;
}
bool SameEntry(const TEntry& a, const TEntry& b) { return std::memcmp(a, b, 8) == 0; }
void Swap(TEntry& a, TEntry& b) {
  TEntry t;
  std::memcpy(t, a, 9);
  std::memcpy(a, b, 9);
  std::memcpy(b, t, 9);
}

// Bubble sort of entries first..last (from 0), a-z folded.
void NameListSort(TNameList& l, int first, int last) {
  auto fold = [](const TEntry& e) { return Upper(std::string(e, 8)); };
  for (int i = last; i > first; --i)
    for (int j = first; j < i; ++j)
      if (fold(l.entries[j]) > fold(l.entries[j + 1])) Swap(l.entries[j], l.entries[j + 1]);
}

// Returns how many entries at the front are settled; the caller sorts only those behind them. For
// A B C D and the lines "C", "^", "A", the list becomes C, gap, A, D, B with 3 returned, and
// sorting the rest gives C, gap, A, B, D. Names not in the list are ignored.
int OrderedFront(TNameList& l, const std::string& text) {
  int f = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line.resize(plat::TrimTextRightOf(line, "\r\n").size());
    if (line.empty()) continue;
    line = Upper(line);
    if (line[0] == '^') {
      // A gap adds an entry, so a full list takes no more of them.
      if (l.count >= kNameListMax) continue;
      // A gap at F + 1: the entry there moves to the end.
      std::memcpy(l.entries[l.count], l.entries[f], 9);
      SetEntry(l.entries[f], "");
      ++l.count;
      ++f;
    } else if (line[0] == '>') {
      TEntry gone;
      SetEntry(gone, line.substr(1));
      // Going downwards, the last entry, which fills the hole, has already been checked. Entries
      // before f are settled and are not removed.
      for (int i = l.count - 1; i >= f; --i)
        if (SameEntry(l.entries[i], gone)) {
          std::memcpy(l.entries[i], l.entries[l.count - 1], 9);
          --l.count;
        }
    } else {
      TEntry want;
      SetEntry(want, line);
      for (int i = f; i < l.count; ++i)
        if (SameEntry(l.entries[i], want)) {
          // The displaced entry lands somewhere behind the front, where the later sort puts it in
          // order.
          Swap(l.entries[i], l.entries[f]);
          ++f;
          break;
        }
    }
  }
  return f;
}

// The records of the sub-commands live here because Show fills them in one step and PickStep reads
// them in the next. The edit field is a short string: a length byte and up to 132 characters.
struct TPickNameState {
  int16_t state;
  unsigned char edit[133];
  Str255 folder;
  Str255 prompt;
  uint8_t rescan;
  uint8_t refused;  // the prompt line shows why a name was refused
  TNameList list;
  TSavedKeys saved;
  TEditStringArgs ed;
  TPickFileArgRec pick;
};

// Empty for a key without an entry and also for a gap, whose blanks are all trimmed, so PickStep
// ignores both keys.
std::string SlotLabel(const TPickNameState& s, int slot) {
  const int at = s.list.pageStart + slot - 1;
  if (at < 0 || at >= s.list.count) return std::string();
  std::string n(s.list.entries[at], 8);
  n.resize(plat::TrimTextRightOf(n, " ").size());
  return n;
}

// The page of names on the keys; false when the folder could not be read.
bool ShowPage(TPickNameState& s, const TPickNameArgRec& arg) {
  if (s.rescan) {
    const int16_t st = NameListScan(s.folder.str(), StrStd(arg.extension), s.list);
    if (st != 0) {
      ShowIoError(st, s.folder);
      // The changed state sends Show on to the folder choice instead of the line editor.
      s.state = 2;
      return false;
    }
  }
  // The order of the two limits matters: an empty list first gives -1, which the next line raises
  // to 0. That line also catches a step back past the first page.
  if (s.list.pageStart > s.list.count - 1) s.list.pageStart = int16_t(s.list.count - 1);
  if (s.list.pageStart < 0) s.list.pageStart = 0;
  for (int k = 1; k <= kPerPage; ++k) {
    const int at = s.list.pageStart + k - 1;
    if (at < s.list.count) SetFunctionKeyLabel(int16_t(k), s.list.entries[at]);
    else SetFunctionKeyLabel(int16_t(k), "<<<<<<<<");
  }
  // With 40 names the pages start at 0, 15 and 30; the key for the next page is missing on the
  // last one, since 30 + 15 is not below 40.
  if (s.list.pageStart + kPerPage < s.list.count) SetFunctionKeyMsg(17, kKeyNext, true);
  if (s.list.pageStart != 0) SetFunctionKeyMsg(16, kKeyBack, true);
  SetFunctionKeyMsg(20, kMsgExitKey, true);
  return true;
}

int16_t Show(TPickNameState& s, TPickNameArgRec& arg) {
  int16_t result = kResultDone;
  if (s.state == 1) {
    RestoreFunctionKeys(s.saved, false);
    if (arg.showList) {
      ShowPage(s, arg);
      s.rescan = 0;
    }
  }
  // The state is tested again because ShowPage may have switched to the folder choice.
  if (s.state == 1) {
    SetFunctionKeyMsg(18, kKeyFolder, true);
    SetExitKey();
    // After a refusal the prompt line keeps the reason for one round, so the message is not
    // overwritten at once.
    if (!s.refused) ShowPromptText(s.prompt);
    s.refused = 0;
    // The editor starts from the caller's name each time. That name changes only on acceptance, so
    // refused input is not offered again.
    StrFromView(s.edit, 132, arg.name ? StrView(static_cast<PCStr>(arg.name)) : std::string_view());
    s.ed = TEditStringArgs{};
    CallEditString(s.edit, 8, s.ed, result);
  } else if (s.state == 2) {
    ClearFunctionKeys();
    RedrawFunctionKeys();
    s.pick = TPickFileArgRec{};
    CallPickFile(s.folder.b, kFolderKind, s.pick, result);
  }
  return result;
}

// Kind 0 stands for an accepted name, kind 2 for an ending by key. The folder goes back to the
// caller in both cases, so a folder chosen before leaving is kept.
int16_t Finish(TPickNameState& s, TPickNameArgRec& arg, uint8_t kind, int16_t key) {
  arg.resultKind = kind;
  arg.resultKey = key;
  if (arg.folder) StrFromView(static_cast<PStr>(arg.folder), 255, s.folder.view());
  s.state = 0;
  return kResultDone;
}

// A typed or picked name: accepted, or refused with its message.
int16_t Candidate(TPickNameState& s, TPickNameArgRec& arg, std::string name) {
  // Unless strict, a leading blank means no name: " ABC" is accepted as empty. In strict mode it
  // is refused, because a blank is not a valid character.
  if (!arg.strict && !name.empty() && name[0] == ' ') name.clear();
  const int16_t check = NameCheck(name);
  const bool ok = check == 0 || (!arg.strict && name.empty());
  if (!ok) {
    Str255 t;
    MsgSet(t, 255, check);
    ShowPromptText(t);
    SignalAlert(4);
    s.refused = 1;
    return Show(s, arg);
  }
  name = Upper(name);
  if (arg.name) StrFromView(static_cast<PStr>(arg.name), 8, name);
  std::string path = s.folder.str() + name;
  if (arg.appendExtension) path += StrStd(arg.extension);
  // The name goes back in upper case, while the path, folder included, is folded to lower case.
  std::transform(path.begin(), path.end(), path.begin(), [](char c) {
    return char(plat::CharLower(plat::kAsciiCase, uint8_t(c)));
  });
  if (arg.resultPath) VmPokeStr(arg.resultPath, Str255(path));
  return Finish(s, arg, 0, 0);
}

int16_t PickEnter(TPickNameState& s, TPickNameArgRec* arg) {
  SaveFunctionKeys(s.saved);
  s.state = 1;
  if (arg->prompt) MsgSet(s.prompt, 255, arg->prompt);
  else GetInputText(s.prompt, 255);
  s.folder = arg->folder ? Str255(StrView(static_cast<PCStr>(arg->folder))) : Str255("");
  // Requests a scan when the page is first shown. Show clears the flag, so paging reuses the list
  // without reading the folder again.
  s.rescan = 1;
  arg->resultKind = 0;
  arg->resultKey = 0;
  return Show(s, *arg);
}

int16_t PickStep(TPickNameState& s, TPickNameArgRec* arg) {
  if (s.state == 1) {
    // An ending without a key means the typed text itself is the candidate.
    if (!s.ed.endedByKey) return Candidate(s, *arg, StrStd(s.edit));
    const int16_t key = s.ed.key, slot = FnKeyIndex(key);
    // Name keys without a name, or pressed while no list is shown, fall through to Show, which
    // repeats the round.
    if (slot >= 1 && slot <= kPerPage && arg->showList) {
      const std::string n = SlotLabel(s, slot);
      if (!n.empty() && n[0] != '<') return Candidate(s, *arg, n);
    } else if (slot == 16 || key == kKeyPgUp) {
      if (s.list.pageStart > 0) s.list.pageStart = int16_t(s.list.pageStart - kPerPage);
    } else if (slot == 17 || key == kKeyPgDn) {
      if (arg->showList && s.list.count >= 16 && s.list.pageStart + kPerPage < s.list.count)
        s.list.pageStart = int16_t(s.list.pageStart + kPerPage);
    } else if (slot == 18) {
      s.state = 2;
    } else if (!(slot >= 1 && slot <= kPerPage)) {
      // A key that nothing above handles ends the command and is handed to the caller.
      return Finish(s, *arg, 2, key);
    }
  } else if (s.state == 2) {
    // A new folder was chosen: its names are scanned afresh and shown from the first page.
    if (s.pick.resultKind == 0) {
      s.list.pageStart = 0;
      s.rescan = 1;
      s.state = 1;
    } else if (s.pick.key == kKeyExit) {
      s.state = 1;
    } else if (s.pick.key < kKeyF1 || s.pick.key > kKeyShiftF9) {
      return Finish(s, *arg, 2, s.pick.key);
    }
  }
  return Show(s, *arg);
}

// The frame of 587 and 588: without the argument record, and on Leave,
// the command only ends; Enter starts afresh.
template <class S, class A, int16_t (*Enter)(S&, A*), int16_t (*Step)(S&, A*)>
int16_t RunPick(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<S> kPick{
      [](S& s, void* arg) -> int16_t {
        if (!arg) return kResultDone;
        MakeStateAfresh(s);
        return Enter(s, static_cast<A*>(arg));
      },
      [](S& s, void* arg) -> int16_t { return arg ? Step(s, static_cast<A*>(arg)) : int16_t(kResultDone); }};
  return RunCmdModes(kPick, mode, state, arg);
}

int16_t CmdPickName(uint8_t mode, void* state, void* arg) {
  return RunPick<TPickNameState, TPickNameArgRec, PickEnter, PickStep>(mode, state, arg);
}

struct TPickPathState {
  int16_t state;
  Str255 folder;
  TPickNameArgRec rec;
};

// Command 588 works directly on s.folder and writes the final folder back into it, where PathStep
// picks it up.
int16_t PathEnter(TPickPathState& s, TPickPathNameArgRec* arg) {
  s.state = 1;
  GetPath(arg->pathEntry, s.folder);
  int16_t result = kResultDone;
  CallPickName(arg->name, s.folder.b, arg->extension, arg->prompt, arg->resultPath, arg->appendExtension,
               arg->showList, arg->strict, s.rec, result);
  return result;
}

int16_t PathStep(TPickPathState& s, TPickPathNameArgRec* arg) {
  // Stored whatever the result kind, so a change of folder lasts even when no name was accepted.
  SetPath(arg->pathEntry, s.folder.str());
  arg->resultKind = s.rec.resultKind;
  arg->resultKey = s.rec.resultKey;
  return kResultDone;
}

int16_t CmdPickPathName(uint8_t mode, void* state, void* arg) {
  return RunPick<TPickPathState, TPickPathNameArgRec, PathEnter, PathStep>(mode, state, arg);
}

}  // namespace

// Blank, '.', ':', '/' and '\' are refused, so a valid name carries neither a folder nor an
// extension. Codes from 127 up pass.
bool NameCharValid(unsigned char c) {
  if (c >= 127) return true;
  return c == '!' || (c >= '#' && c <= '*') || c == '-' || (c >= '0' && c <= '9') || (c >= '?' && c <= 'Z') ||
         (c >= '^' && c <= '{') || c == '}';
}

// Gives 0 or the number of the message to show. The length is tested first: nine characters give
// 111 whatever they are.
int16_t NameCheck(std::string_view name) {
  const std::string n = Upper(std::string(name));
  if (n.size() >= 9) return kMsgTooLong;
  if (n.empty()) return kMsgEmpty;
  for (unsigned char c : n)
    if (!NameCharValid(c)) return kMsgBadChar;
  return 0;
}

void NameListApplyOrder(TNameList& list, const std::string& orderText) {
  const int f = OrderedFront(list, orderText);
  // Sorting needs at least two entries behind the settled front.
  if (list.count > f + 1) NameListSort(list, f, list.count - 1);
}

int16_t NameListScan(const std::string& folder, const std::string& extension, TNameList& list) {
  list.count = 0;
  plat::SearchRec r;
  // The parts are simply joined, so the folder must end in a separator and the extension must
  // bring its dot.
  const uint32_t st = plat::FindFirst(folder + "*" + extension, 0, &r);
  if (st == 0) {
    do {
      std::string n = r.name;
      // Cut at the first dot, unlike the module names: "AB.CD.PEN" is listed as "AB".
      const size_t dot = n.find('.');
      if (dot != std::string::npos) n = n.substr(0, dot);
      SetEntry(list.entries[list.count], Upper(n));
      ++list.count;
    } while (list.count < kNameListMax && plat::FindNext(&r) == 0);
    plat::FindClose(&r);
  } else if (st != plat::ERROR_FILE_NOT_FOUND) {
    return int16_t(st);
  }
  Str255 orderFolder, orderName;
  GetPath(kPathOrder, orderFolder);
  MsgSet(orderName, 255, kMsgOrderFile);
  // A missing or unreadable order file leaves the list in its own order.
  std::string text;
  if (!plat::ReadWholeFile(orderFolder.str() + orderName.str(), &text)) text.clear();
  NameListApplyOrder(list, text);
  return 0;
}

void RegisterPickNameCommands() {
  RegisterCommand(kCmdPickName, OnHeap<CmdPickName>);
  RegisterCommand(kCmdPickPathName, OnHeap<CmdPickPathName>);
}
