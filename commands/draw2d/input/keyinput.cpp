// Key and text input: one key (2), the line editor (8) and its variant that
// a click also ends (1104), a text until Enter or Shift+F10 (4), and a
// yes/no answer typed as a word (17).
#include <cstring>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "commands/draw2d/input/inputcmds.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"

namespace {

constexpr int kEditCap = 132;
constexpr int16_t kKeyEsc = 27, kKeyEnter = 13, kKeyTab = 9, kKeyHelp = 6100;

void CopyIn(PStr dst, PCStr src) { StrFromView(dst, kEditCap, src ? StrView(src) : std::string_view()); }

// Puts the window at the end of the text.
void WindowToEnd(TLineEdit& e) {
  const int16_t len = int16_t(e.text.len());
  e.pos = len;
  if (len < e.width) {
    e.scroll = 0;
    e.column = int16_t(len + 1);
  } else {
    e.scroll = int16_t(len - e.width + 1);
    e.column = e.width;
  }
}

void ColumnForward(TLineEdit& e) {
  ++e.column;
  if (e.column > e.width) {
    e.column = e.width;
    ++e.scroll;
  }
}

void EditStart(TLineEdit& e, PCStr text, int16_t maxLen) {
  e.firstKey = 1;
  e.pos = 0;
  e.column = 1;
  e.scroll = 0;
  e.insert = 0;
  e.masked = 0;
  e.maxLen = maxLen;
  e.width = int16_t(maxLen + 1);
  CopyIn(e.text, text);
}

// ---- Key input (2) ----

struct TGetKeyState {
  TCmdInputRec in;
  uint8_t waiting;
};

// ---- Line editor (8) ----

struct TEditState {
  TLineEdit e;
  Str255 start;
  TKeyArgRec keyRec;
  int16_t result;
};

// ---- Line editor or point (1104) ----

struct TEditPointState {
  TLineEdit e;
  Str255 start;
  TCmdInputRec in;
  int16_t result;
};

// What a key does to the edit: 0 go on editing, 1 ended (Enter or another key).
int EditStep(TLineEdit& e, PCStr start, int16_t key, TEditStringArgs& a) {
  if (EditKey(key, e)) return 0;
  if (key == kKeyEsc && StrView(e.text) != StrView(start)) {
    CopyIn(e.text, start);
    e.pos = 0;
    e.column = 1;
    e.scroll = 0;
    e.firstKey = 1;
    return 0;
  }
  a.endedByKey = key == kKeyEnter ? 0 : 2;
  a.key = key;
  return 1;
}

void EditEnd(const TLineEdit& e, TEditStringArgs& a) {
  if (a.text) CopyIn(a.text, e.text);
}

}  // namespace

bool IsPrintableKey(int16_t key) { return key >= 32 && key <= 255; }

bool EditKey(int16_t key, TLineEdit& e) {
  const bool first = e.firstKey != 0;
  e.firstKey = 0;
  const int16_t len = int16_t(e.text.len());
  if (key == kKeyHelp || (key >= 6198 && key <= 6399)) return true;
  // A control character other than Backspace (Ctrl+C, the break key, and
  // Ctrl with any letter) is no editing key: it ends the edit with its key,
  // and the caller decides what it means.
  switch (key) {
    case kKeyIns: e.insert ^= 1; return true;
    case kKeyRight:
      if (e.pos >= len) {
        WindowToEnd(e);
      } else {
        ++e.pos;
        ColumnForward(e);
      }
      return true;
    case kKeyEnd: WindowToEnd(e); return true;
    case kKeyHome:
      e.pos = 0;
      e.column = 1;
      e.scroll = 0;
      return true;
    case kKeyLeft:
      if (e.pos > 0) {
        --e.pos;
        if (--e.column < 1) {
          e.column = 1;
          if (e.scroll > 0) --e.scroll;
        }
      }
      return true;
    case kKeyDel: {
      if (e.pos < len) {
        std::string t = e.text.str();
        t.erase(size_t(e.pos), 1);
        e.text = t;
      }
      return true;
    }
    case 8:
      if (first) {
        e.text = "";
        e.pos = 0;
        e.column = 1;
        e.scroll = 0;
      } else if (e.pos > 0) {
        std::string t = e.text.str();
        t.erase(size_t(e.pos - 1), 1);
        e.text = t;
        --e.pos;
        if (--e.column < 1) {
          e.column = 1;
          if (e.scroll > 0) --e.scroll;
        }
      }
      return true;
    default: break;
  }
  if (!IsPrintableKey(key)) return false;
  if (first) {
    e.text = "";
    e.pos = 0;
    e.column = 1;
    e.scroll = 0;
  }
  std::string t = e.text.str();
  if (e.insert) {
    if (int(t.size()) + 1 > e.maxLen) return true;
    t.insert(size_t(e.pos), 1, char(key));
  } else {
    if (e.pos + 1 > e.maxLen) return true;
    if (size_t(e.pos) < t.size()) t[size_t(e.pos)] = char(key);
    else t.push_back(char(key));
  }
  e.text = t;
  ++e.pos;
  ColumnForward(e);
  return true;
}

void EditShowLine(const TLineEdit& e) {
  TInfoPromptPort* port = InfoPromptPort();
  if (!port) return;
  if (e.masked) port->ShowInputEdit(Str255(std::string(e.text.len(), '*')), int16_t(e.column - 1 + e.scroll));
  else port->ShowInputEdit(e.text, int16_t(e.column - 1 + e.scroll));
}

namespace {

// After each mode: the next input waited for while the key is awaited.
int16_t WaitForKey(TGetKeyState& s) {
  if (!s.waiting) return kResultDone;
  int16_t result = 0;
  WaitInput(1, s.in, result);
  return result;
}

}  // namespace

int16_t CmdGetKey(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TGetKeyState> kFrame{
      [](TGetKeyState& s, void*) -> int16_t {
        s.waiting = 1;
        return WaitForKey(s);
      },
      [](TGetKeyState& s, void* arg) -> int16_t {
        auto* a = static_cast<TKeyArgRec*>(arg);
        if (s.waiting) {
          if (s.in.kind == 0) {
            if (a) a->key = s.in.key;
            s.waiting = 0;
          } else if (s.in.button == 2) {
            if (a) a->key = kKeyEnter;
            s.waiting = 0;
          }
        }
        return WaitForKey(s);
      },
      [](TGetKeyState& s, void*) -> int16_t {
        s.waiting = 0;
        return WaitForKey(s);
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

namespace {

// After Enter and Step: the line shown, the next key asked.
int16_t AskEditKey(TEditState& s) {
  EditShowLine(s.e);
  s.keyRec.key = 0;
  CallGetKey(s.keyRec, s.result);
  return s.result;
}

}  // namespace

int16_t CmdEditString(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TEditState> kFrame{
      [](TEditState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TEditStringArgs*>(arg);
        EditStart(s.e, a.text, a.maxLen);
        s.e.masked = a.masked;
        CopyIn(s.start, s.e.text);
        return AskEditKey(s);
      },
      [](TEditState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TEditStringArgs*>(arg);
        if (EditStep(s.e, s.start, s.keyRec.key, a)) {
          EditEnd(s.e, a);
          return kResultDone;
        }
        return AskEditKey(s);
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

namespace {

// After Enter and Step: the line shown, the next input waited for.
int16_t WaitEditInput(TEditPointState& s) {
  EditShowLine(s.e);
  WaitInput(1, s.in, s.result);
  return s.result;
}

}  // namespace

int16_t CmdEditStringOrPoint(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TEditPointState> kFrame{
      [](TEditPointState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TEditStringArgs*>(arg);
        EditStart(s.e, a.text, a.maxLen);
        CopyIn(s.start, s.e.text);
        a.pointFlag = 0;
        return WaitEditInput(s);
      },
      [](TEditPointState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TEditStringArgs*>(arg);
        a.x = s.in.x;
        a.y = s.in.y;
        a.z = s.in.z;
        if (s.in.kind == 1) {
          const bool middle = s.in.button == 2;
          a.endedByKey = middle ? 0 : 2;
          a.key = middle ? kKeyEnter : 0;
          a.pointFlag = 1;
          EditEnd(s.e, a);
          return kResultDone;
        }
        if (EditStep(s.e, s.start, s.in.key, a)) {
          a.pointFlag = 0;
          EditEnd(s.e, a);
          return kResultDone;
        }
        return WaitEditInput(s);
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

// ---- Text input (4) ----

namespace {
struct TGetStringState {
  TEditStringArgs edit;
  int16_t result;
};

// Enter and Step: the text edited (again, after a key other than Shift+F10).
int16_t EditText(TGetStringState& s, void* arg) {
  auto& a = *static_cast<TStringArgRec*>(arg);
  s.edit = TEditStringArgs{};
  CallEditString(a.text, a.maxLen, s.edit, s.result);
  return s.result;
}

}  // namespace

int16_t CmdGetString(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TGetStringState> kFrame{
      EditText, [](TGetStringState& s, void* arg) -> int16_t {
        if (!s.edit.endedByKey || s.edit.key == kKeyShiftF10) return kResultDone;
        return EditText(s, arg);
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

// ---- Yes/no text (17) ----

namespace {
struct TYesNoState {
  ShortStr<80> yes, no;
  Str255 text;
  TEditStringArgs edit;
  int16_t result;
};

// After Enter and Step: the yes or no text edited.
int16_t EditYesNo(TYesNoState& s, TYesNoTextArgRec& a) {
  s.text = (a.answer && *a.answer) ? s.yes.view() : s.no.view();
  s.edit = TEditStringArgs{};
  CallEditStringOrPoint(s.text, 4, s.edit, s.result);
  return s.result;
}

}  // namespace

int16_t CmdGetYesNoText(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TYesNoState> kFrame{
      [](TYesNoState& s, void* arg) -> int16_t {
        MsgSet(s.yes, 80, 2137);
        MsgSet(s.no, 80, 2138);
        return EditYesNo(s, *static_cast<TYesNoTextArgRec*>(arg));
      },
      [](TYesNoState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TYesNoTextArgRec*>(arg);
        if (s.edit.endedByKey || s.edit.pointFlag) {
          a.result = 2;
          a.key = s.edit.key;
          return kResultDone;
        }
        if (s.text.view() == s.yes.view() || s.text.view() == s.no.view()) {
          *a.answer = s.text.view() == s.yes.view() ? 1 : 0;
          a.result = 0;
          a.key = kKeyEnter;
          return kResultDone;
        }
        return EditYesNo(s, a);
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}
