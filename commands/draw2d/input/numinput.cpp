// Number input: an integer (9) or a real (10) typed in the line editor, an
// integer (5) or a real (7) composed with function keys, and a length asked
// at drawing or plotted size (257).
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/input/inputcmds.h"
#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"

namespace {
// The variables these inputs fill are often fields of packed records, at any
// address: they are read and written bytewise.
template <class T>
T Load(const T* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
// T is deduced from the pointer alone, so Store(a.var, 0) compiles and writes exactly as many
// bytes as the variable has, whatever the type of the literal. A neighbouring field of a packed
// record is left untouched.
template <class T>
void Store(T* p, std::type_identity_t<T> v) {
  std::memcpy(p, &v, sizeof v);
}
}  // namespace

namespace {

constexpr int16_t kMsgTooLong = 2169, kMsgExprError = 2166, kMsgKeysHint = 866, kMsgNumberTooLong = 868;
constexpr int16_t kMsgSignKey = 3648, kMsgZeroKey = 3621;
constexpr int16_t kEditLen = 78;

// Without the kernel globals the unit falls back to 0, so expressions can still be evaluated.
int16_t AngleUnit() { return KernelGlobals ? KernelGlobals->AngleFormat : 0; }

// The prompt text of a by-keys input: message |prompt|, or the input line's
// text for 0; the hint 866 unless the prompt is negative.
void KeysPrompt(int16_t prompt, ShortStr<80>& text) {
  // The sign of the number is a switch: 12 would show message 12 and the hint, -12 message 12
  // without it.
  if (prompt == 0) {
    text = FnKeyBar().prompt;
  } else {
    MsgSet(text, 80, int16_t(prompt < 0 ? -prompt : prompt));
  }
  if (prompt >= 0) InfoMsg(kMsgKeysHint);
}

// A function-key label of a number, right-aligned in 4 and padded to 8.
std::string NumberLabel(const std::string& n, bool rightAlign) {
  // "7" becomes "   7    " when right-aligned, and "2.5" becomes "2.5     " when not. The resize
  // also cuts a longer text to 8 characters.
  std::string t = rightAlign && n.size() < 4 ? std::string(4 - n.size(), ' ') + n : n;
  t.resize(8, ' ');
  return t;
}

// The sign, zero and exit keys of the by-keys inputs.
void SignZeroExitKeys(int sign) {
  // The numbers must agree with the Step routines of both by-keys inputs, which take 18 as the
  // sign, 19 as zero and 20 as the exit.
  SetToggleKeyMsg(18, kMsgSignKey, sign < 0, true);
  SetFunctionKeyMsg(19, kMsgZeroKey, true);
  SetExitKey();
}

// ---- Typed integer (9) ----

struct TIntState {
  // The text last taken or shown. The editor works on buf, so value still holds the earlier text
  // until Step copies buf into it.
  Str255 value;
  Str255 buf;
  TEditStringArgs edit;
  int32_t state;  // 1 edit the value, 3 edit the text again, 0 done
  int16_t result;
};

// ---- Typed real (10) ----

struct TRealState {
  int32_t state;  // 1 edit the value, 2 edit the text again, 0 done
  Str255 value;
  Str255 buf;
  TEditStringArgs edit;
  int16_t result;
};

// Fills the buffer afresh and resets the edit record, so that an endedByKey left from the previous
// round can't be mistaken for the new answer. The buffer and the record live in the command's
// state because the next Step reads them.
int16_t RunEditor(Str255& buf, const Str255& text, TEditStringArgs& edit, int16_t& result) {
  StrFromView(buf, 132, text.view());
  edit = TEditStringArgs{};
  CallEditString(buf, kEditLen, edit, result);
  return result;
}

}  // namespace

int16_t CmdGetInteger(uint8_t mode, void* state, void* arg) {
  // After Enter and Step: the number's text edited.
  static constexpr auto kShow = [](TIntState& s, TIntegerArgRec& a) -> int16_t {
    // In state 1 the text comes from the variable. In state 3 the text in s.value is kept, so a
    // rejected entry can be corrected instead of typed again.
    if (s.state == 1) ShortToStr(Load(a.var), s.value);
    return RunEditor(s.buf, s.value, s.edit, s.result);
  };
  static constexpr TCmdModes<TIntState> kFrame{
      [](TIntState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TIntegerArgRec*>(arg);
        s.state = 1;
        return kShow(s, a);
      },
      [](TIntState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TIntegerArgRec*>(arg);
        // A key ended the edit: s.buf is not taken, and the variable is set from s.value, the text
        // the editor was opened with. The caller sees result 2 and the key.
        if (s.edit.endedByKey) {
          a.result = 2;
          a.key = s.edit.key;
          int16_t v = 0;
          StrToShort(s.value, v);
          Store(a.var, v);
          return kResultDone;
        } else {
          s.value = s.buf.view();
          a.result = 0;
          a.key = 13;
          double value = 0;
          bool isExpr = false;
          // An expression does not end the input. If "2+3" is taken as one, the variable becomes
          // 5, "5" is put in the editor, and the input ends once a text is accepted as a plain
          // number.
          const int16_t err = EvalLengthExpr(s.value, AngleUnit(), value, isExpr);
          if (isExpr) {
            if (err == 0) {
              value = std::fmax(-2147483647.0, std::fmin(2147483647.0, value));
              Store(a.var, int16_t(int32_t(value)));
              ShortToStr(Load(a.var), s.value);
            } else {
              InfoMsg(kMsgExprError);
            }
            // State 3 serves both outcomes: after success s.value holds the computed number, after
            // an error the expression as typed.
            s.state = 3;
          } else if (s.value.len() > a.maxLen) {
            InfoMsg(kMsgTooLong);
            s.state = 3;
          } else {
            int16_t v = 0;
            const bool bad = StrToShort(s.value, v) != 0;
            // Text that is no number stores 0, and state 1 then formats the variable, so the next
            // edit starts from "0".
            Store(a.var, bad ? 0 : v);
            if (!bad) return kResultDone;
            s.state = 1;
          }
        }
        return kShow(s, a);
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

// Works like the integer input, with state 2 as the one that keeps the text. It differs in that a
// key or an unreadable number leaves the variable as it was.
int16_t CmdGetReal(uint8_t mode, void* state, void* arg) {
  // After Enter and Step: the number's text edited.
  static constexpr auto kShow = [](TRealState& s, TRealArgRec& a) -> int16_t {
    if (s.state == 1) RealToStr(s.value, Load(a.var));
    return RunEditor(s.buf, s.value, s.edit, s.result);
  };
  static constexpr TCmdModes<TRealState> kFrame{
      [](TRealState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TRealArgRec*>(arg);
        s.state = 1;
        return kShow(s, a);
      },
      [](TRealState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TRealArgRec*>(arg);
        // Nothing is stored here: the variable keeps its value from Enter or from the last
        // expression evaluated.
        if (s.edit.endedByKey) {
          a.result = 2;
          a.key = s.edit.key;
          return kResultDone;
        } else {
          s.value = s.buf.view();
          a.result = 0;
          a.key = 13;
          double value = 0;
          bool isExpr = false;
          const int16_t err = EvalLengthExpr(s.value, AngleUnit(), value, isExpr);
          if (isExpr) {
            if (err == 0) {
              Store(a.var, float(value));
              RealToStr(s.value, Load(a.var));
            } else {
              InfoMsg(kMsgExprError);
            }
            s.state = 2;
          } else if (s.value.len() > a.maxLen) {
            InfoMsg(kMsgTooLong);
            s.state = 2;
          } else {
            float v = 0;
            if (StrToReal(s.value, v) == 0) {
              Store(a.var, v);
              return kResultDone;
            }
            // The variable has not been written, so state 1 puts its old value back in the editor
            // in place of the unreadable text.
            s.state = 1;
          }
        }
        return kShow(s, a);
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

// ---- Integer by keys (5) ----

namespace {
// Indexed by function key number, so key 12 stands for 30. Entry 0 is a filler, as the keys count
// from 1.
constexpr int16_t kIntKeyValues[18] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80};

struct TIntKeysState {
  int32_t state;
  // The nested typed input's answer: result 0 means a number was entered, otherwise key holds the
  // key that ended the edit.
  TIntegerArgRec typed;
  ShortStr<80> prompt;
  int32_t sign;
  // Set until the first key is handled. While it is set, a value key replaces the number instead
  // of adding to it.
  uint8_t firstKey;
  int16_t result;
};
}  // namespace

int16_t CmdGetIntegerKeys(uint8_t mode, void* state, void* arg) {
  // After Enter and Step: the keys' values shown, the number asked.
  static constexpr auto kShow = [](TIntKeysState& s, TIntegerKeysArgRec& a) -> int16_t {
    ClearFunctionKeys();
    for (int16_t n = 1; n <= 17; ++n)
      SetFunctionKeyLabel(n, NumberLabel(std::to_string(kIntKeyValues[n]), true).c_str());
    SignZeroExitKeys(s.sign);
    ShowPromptText(s.prompt);
    // The record is cleared before each round because Step decides by its result. The nested input
    // edits the caller's variable directly, so a typed number needs no copying afterwards.
    s.typed = TIntegerArgRec{};
    CallGetInteger(a.var, a.maxLen, s.typed, s.result);
    return s.result;
  };
  static constexpr TCmdModes<TIntKeysState> kFrame{
      [](TIntKeysState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TIntegerKeysArgRec*>(arg);
        s.state = 1;
        KeysPrompt(a.prompt, s.prompt);
        s.sign = 1;
        s.firstKey = 1;
        return kShow(s, a);
      },
      [](TIntKeysState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TIntegerKeysArgRec*>(arg);
        bool done = s.typed.result == 0;
        if (!done) {
          const int16_t n = FnKeyIndex(s.typed.key);
          const int16_t before = Load(a.var);
          if (n >= 1 && n <= 17) {
            // Starting from 25, key 5 gives 5, then key 11 (20) gives 25, and after the sign key,
            // key 3 gives 22. Had the sign key come first, key 5 would give 25 - 5 = 20, since any
            // key clears firstKey.
            if (s.firstKey) Store(a.var, 0);
            Store(a.var, int16_t(Load(a.var) + s.sign * kIntKeyValues[n]));
            // The minus sign counts as a character. With maxLen 2, 95 plus key 10 would be 105, so
            // 95 is put back; the value saved before the first-key reset is the one restored.
            if (int(std::to_string(Load(a.var)).size()) > a.maxLen) {
              Store(a.var, before);
              InfoMsg(kMsgNumberTooLong);
            }
          } else if (n == 18) {
            s.sign = -s.sign;
          } else if (n == 19) {
            Store(a.var, 0);
          } else if (n == 20) {
            done = true;
          }
          s.firstKey = 0;
        }
        if (done) {
          // The sign is dropped at the end, so sums may pass through negative values while the
          // keys are being pressed.
          if (a.absolute && Load(a.var) < 0) Store(a.var, int16_t(-Load(a.var)));
          return kResultDone;
        }
        return kShow(s, a);
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

// ---- Real by keys (7) ----

namespace {
struct TRealKeysState {
  int32_t state;
  ShortStr<80> prompt;
  int32_t sign;
  // Longest text a number may have, derived from the prompt's length in Enter.
  int16_t limit;
  uint8_t firstKey;
  // The number being composed. Unlike the integer input, the caller's variable is written when the
  // input is done and not before.
  float work;
  TRealArgRec typed;
  int16_t result;
};

// Clamped to 0..17 because keys 18 to 20 are the sign, zero and exit keys; a larger count would
// overwrite them and read presets under their numbers.
int16_t RealCount() {
  if (!KernelGlobals) return 0;
  const int16_t n = KernelGlobals->PresetRealCount;
  return n < 0 ? 0 : n > 17 ? 17 : n;
}
}  // namespace

int16_t CmdGetRealKeys(uint8_t mode, void* state, void* arg) {
  // After Enter and Step: the keys' values shown, the number asked.
  static constexpr auto kShow = [](TRealKeysState& s, TRealKeysArgRec&) -> int16_t {
    ClearFunctionKeys();
    for (int16_t n = 1; n <= RealCount(); ++n) {
      Str255 t;
      RealToStr(t, KernelGlobals->PresetReals[n - 1]);
      SetFunctionKeyLabel(n, NumberLabel(t.str(), false).c_str());
    }
    SignZeroExitKeys(s.sign);
    ShowPromptText(s.prompt);
    s.typed = TRealArgRec{};
    CallGetReal(&s.work, s.limit, s.typed, s.result);
    return s.result;
  };
  static constexpr TCmdModes<TRealKeysState> kFrame{
      [](TRealKeysState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TRealKeysArgRec*>(arg);
        s.state = 1;
        s.work = Load(a.var);
        KeysPrompt(a.prompt, s.prompt);
        s.sign = 1;
        // Prompt and number share a line: a prompt of up to 43 characters leaves 15 for the
        // number, one of 50 leaves 58 - 50 = 8.
        s.limit = s.prompt.len() > 43 ? int16_t(58 - s.prompt.len()) : 15;
        s.firstKey = 1;
        return kShow(s, a);
      },
      [](TRealKeysState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TRealKeysArgRec*>(arg);
        bool done = s.typed.result == 0;
        if (!done) {
          const int16_t n = FnKeyIndex(s.typed.key);
          const float before = s.work;
          if (n >= 1 && n <= RealCount()) {
            // As with the integer keys, the first value key replaces the number and later ones add
            // to it with the current sign.
            if (s.firstKey) s.work = 0;
            s.work += float(s.sign) * KernelGlobals->PresetReals[n - 1];
            Str255 t;
            RealToStr(t, s.work);
            if (t.len() > s.limit) {
              s.work = before;
              InfoMsg(kMsgNumberTooLong);
            }
          } else if (n == 18) {
            s.sign = -s.sign;
          } else if (n == 19) {
            s.work = 0;
          } else if (n == 20) {
            done = true;
          } else {
            // A key with no meaning here discards what was composed and returns to the caller's
            // value, which is still unchanged.
            s.work = Load(a.var);
          }
          s.firstKey = 0;
        }
        if (done) {
          if (a.absolute) s.work = std::fabs(s.work);
          Store(a.var, s.work);
          return kResultDone;
        }
        return kShow(s, a);
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

// ---- Scaled length (257) ----

namespace {
struct TScaledState {
  int32_t state;
  // The length at the size the user is asked for; the caller's variable keeps the drawing size
  // until Step converts back.
  float work;
  TGetLengthKeysArgs length;
  int16_t result;
};

// 32 divided by the drawing's current scale (its entry of the scale table).
float ScaleFactor() {
  // Zero stands for "no usable scale" (no globals, or an index outside 1..18). Callers test for it
  // before dividing and then use the length unscaled.
  if (!KernelGlobals) return 0;
  const int16_t n = KernelGlobals->ScaleIndex;
  return n >= 1 && n <= 18 ? KernelGlobals->ScaleTable[n - 1] : 0;
}
}  // namespace

int16_t CmdGetScaledLength(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TScaledState> kFrame{
      [](TScaledState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TScaledLengthArgRec*>(arg);
        const float f = ScaleFactor();
        const bool plotted = a.flag && f != 0;
        // With a factor of 16, a stored length of 2 is asked as 2 * 32 / 16 = 4, and Step turns an
        // unchanged 4 back into 4 / 32 * 16 = 2. The two formulas must remain inverses of each
        // other.
        s.work = plotted ? Load(a.var) * 32 / f : Load(a.var);
        s.length = TGetLengthKeysArgs{};
        CallGetLengthKeys(a.prompt, &s.work, 1, s.length, s.result);
        return s.result;
      },
      [](TScaledState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TScaledLengthArgRec*>(arg);
        // The factor is worked out again rather than kept in the state, so the conversion back
        // uses the scale in force when the answer arrives.
        const float f = ScaleFactor();
        const bool plotted = a.flag && f != 0;
        Store(a.var, plotted ? s.work / 32 * f : s.work);
        return kResultDone;
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}
