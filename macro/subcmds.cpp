// The macro sub-commands 2000 to 2052 (see subcmds.h).
//
// The asking sub-commands share one shape:
//   mode 3  answers the state size;
//   mode 0  state 1, pops the arguments (the macro's last argument first),
//           reads the variables that give initial values, saves the
//           function-key bar where the input changes it;
//   mode 1  state 0 (a break: nothing written, nothing pushed);
//   mode 2  the input has returned: writes the answers, pushes the status,
//           restores the keys, state 0 (or asks again where the row says);
// and then, while the state is 1, calls its input through the call stub,
// whose number is the result; otherwise the result is 0.
#include "macro/subcmds.h"

#include <array>
#include <cstring>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdloop.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "shell/libstubs.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/hatch/hatching.h"
#include "macro/builtins/images.h"
#include "macro/machine.h"
#include "macro/runloop.h"

namespace {

// The sub-commands by number (the macro's call numbers).
enum : int16_t {
  kSubPointInput = 2001,              // point input (sub-command 3, mode 0)
  kSubIntegerByKeys = 2002,           // integer by function keys (sub-command 5)
  kSubLengthByKeys = 2003,            // length by function keys (sub-command 13)
  kSubAngleByKeys = 2004,             // angle by function keys (sub-command 15)
  kSubColourChoice = 2005,            // colour choice (sub-command 508)
  kSubSelectionWithText = 2006,       // entity selection with a prompt text (command 502)
  kSubSelectionWithMessage = 2007,    // entity selection with a prompt message (command 503)
  kSubEntityPick = 2008,              // entity pick (sub-command 11)
  kSubKeyInput = 2009,                // key input (sub-command 2)
  kSubRealByKeys = 2010,              // real number by function keys (sub-command 7)
  kSubLayerChoice = 2011,             // layer choice (command 521)
  kSubLineEditor = 2012,              // line editor (sub-command 8)
  kSubGlobalEscape = 2013,            // the global escape handler (sub-command 6)
  kSubFileSelection = 2015,           // file selection from a folder (sub-command 505)
  kSubTypedInteger = 2016,            // typed integer (sub-command 9)
  kSubLineEditorWithKey = 2017,       // line editor that gives back its ending key
  kSubAngleInput = 2018,              // angle input (sub-command 14)
  kSubTypedLength = 2019,             // typed length (sub-command 12)
  kSubTypedReal = 2020,               // typed real (sub-command 10)
  kSubSymbolCreate = 2021,            // a symbol definition from a scan (command 409)
  kSubYesNoQuestion = 2022,           // yes/no question (sub-command 530)
  kSubSymbolWriteFile = 2023,         // a definition into its symbol file (command 410)
  kSubSymbolReadFile = 2024,          // a definition from its symbol file (command 411)
  kSubFileSelectionFromPath = 2025,   // file selection from a path entry
  kSubCutOut = 2026,                  // the cut-out command 391
  kSubZoomRectangle = 2027,           // zoom to a rectangle (command 511)
  kSubNothing = 2028,                 // finishes at once
  kSubStoredView = 2029,              // switch to a stored view (sub-command 537)
  kSubLayerDelete = 2034,             // delete a layer (command 558)
  kSubLayerFilePreview = 2038,        // layer file preview (command 559)
  kSubPointInputWithMode = 2039,      // point input with a mode and default
  kSubHatchJob = 2040,                // one hatch job (command 350)
  kSubContourInput = 2041,            // contour input
  kSubPointsAndFile3D = 2043,         // the 3D command asking for points and a file (command 1007)
  kSubPointInputCoordModes = 2044,    // point input with the coordinate modes (command 1043)
  kSubLayerChoiceWithPrompt = 2045,   // layer choice with a prompt
  kSubSelectionPlain = 2049,          // entity selection without its first option
  kSubContourInputKeysReturn = 2050,  // contour input ended by any function key
  kSubFileChoiceOnKeys = 2052,        // file choice from a list on the function keys (command 583)
};

TKernelGlobals& G() { return *KernelGlobals; }

constexpr int16_t kKeyExit = 349;
constexpr int kEditCap = 132;  // the line editor's text buffer

std::array<TCmdHandler, 53> g_subs{};  // 2000..2052

// The common frame of the asking sub-commands: S is the state record (its
// first field `state`), Ask calls the input, Enter pops, Answer writes.
template <typename S>
int16_t Finish(S& s, int16_t result) {
  return s.state == 1 ? result : int16_t(kResultDone);
}

// The shape of a sub-command that asks once: entering pops its arguments,
// the input runs until it answers, the step writes the answer (when answer
// says the input is done) and ends; leaving ends at once.
template <class S, class Pop, class Answer, class Ask>
int16_t AskOnce(uint8_t mode, void* state, Pop pop, Answer answer, Ask ask) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(S));
  auto& s = StateOf<S>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    pop(s);
  } else if (mode == kModeLeave) {
    s.state = 0;
  } else if (mode == kModeStep && answer(s)) {
    s.state = 0;
  }
  if (s.state == 1) ask(s, result);
  return Finish(s, result);
}

// A command that an instruction or a sub-command asks for and that this
// build does not have stops the macro with a message naming it: an unknown
// number would abandon every command, and a command marked unavailable
// would leave its answer untouched, which the macro would take for one.
int16_t Guard(int16_t result) {
  const bool command = result > 1 && result != kResultIdle && !(result >= 2000 && result <= 2999) && result < 4000;
  if (!command || CommandBuilt(result)) return result;
  std::string detail = ": " + std::to_string(result);
  VmRunErrorText(kVmErrNotAvailable, Str255(detail));
  return kResultDone;
}

// ---- 2000 and 2014: the run sub-commands ---------------------------------------------

struct TRunState {
  int32_t state;
};

int16_t RunStep(TRunState& s, uint8_t mode) {
  int16_t result = 0;
  // Resumed after a sub-command that stopped the machine (a run error while
  // it popped or wrote): the run ends here.
  if (s.state == 1 && !(mode == kModeStep && VmStopped())) VmRunLoop(result);
  result = Guard(result);
  if (result == 0) s.state = 0;
  return result;
}

// ---- Point input: 2001, 2039, 2044 ------------------------------------------------

struct TPointState {
  int32_t state;
  int32_t point, key;
  int16_t mode;
  uint8_t defaultMode;
  TPointArgRec rec;
};

void PointAnswer(TPointState& s) {
  VmPushIsTwo(s.rec.resultKind);
  VmPokeInt(s.key, s.rec.keyCode);
  VmPokePoint(s.point, s.rec.point);
}

// The three point inputs differ only in what they pop and in the input they
// run; each step answers k, the key and the point the same way.
template <class Pop, class Ask>
int16_t PointInput(uint8_t mode, void* state, Pop pop, Ask ask) {
  return AskOnce<TPointState>(
      mode, state,
      [&pop](TPointState& s) {
        pop(s);
        s.key = VmPopLong();
        s.point = VmPopLong();
      },
      [](TPointState& s) {
        PointAnswer(s);
        return true;
      },
      ask);
}

// 2001: var point P, key -> point input (sub-command 3, mode 0); pushes k, key, P.
int16_t SubPointInput(uint8_t mode, void* state, void*) {
  return PointInput(
      mode, state, [](TPointState&) {}, [](TPointState& s, int16_t& result) { CallGetPoint(0, s.rec, result); });
}

// 2039: var point P, key, int mode, boolean d -> point input with that mode
// and default byte d; pushes k, key, P.
int16_t SubPointInputWithMode(uint8_t mode, void* state, void*) {
  return PointInput(
      mode, state,
      [](TPointState& s) {
        s.defaultMode = VmPopBool() ? 1 : 0;
        s.mode = VmPopInt16();
      },
      [](TPointState& s, int16_t& result) {
        CallGetPoint(s.mode, s.rec, result);
        s.rec.defaultMode = s.defaultMode;
      });
}

// 2044: var point P, key, boolean d -> point input with the coordinate modes
// (command 1043); pushes k, key, P.
int16_t SubPointInputCoordModes(uint8_t mode, void* state, void*) {
  return PointInput(
      mode, state, [](TPointState& s) { s.defaultMode = VmPopBool() ? 1 : 0; },
      [](TPointState& s, int16_t& result) {
        CallCoordInput(s.rec, result);
        s.rec.defaultMode = s.defaultMode;
      });
}

// ---- Values by function keys: 2002, 2003, 2004, 2005, 2010 ---------------------------

template <typename V, typename R>
struct TKeysState {
  int32_t state;
  int32_t var;
  V value;
  TSavedKeys keys;
  R rec;
};

// The shape of the function-key inputs: V is read as the initial value and
// written back; the keys are saved before and restored after.
template <typename V, typename R, typename Call>
int16_t KeysInput(uint8_t mode, void* state, Call call) {
  using S = TKeysState<V, R>;
  if (mode == kModeQuery) return AnswerStateSize(sizeof(S));
  auto& s = StateOf<S>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    s.var = VmPopLong();
    if constexpr (sizeof(V) == 2) s.value = V(VmPeekInt(s.var));
    else s.value = V(VmPeekReal(s.var));
    SaveFunctionKeys(s.keys);
  } else if (mode == kModeLeave) {
    RestoreFunctionKeys(s.keys, true);
    s.state = 0;
  } else if (mode == kModeStep) {
    if constexpr (sizeof(V) == 2) VmPokeInt(s.var, int16_t(s.value));
    else VmPokeReal(s.var, float(s.value));
    RestoreFunctionKeys(s.keys, true);
    s.state = 0;
  }
  if (s.state == 1) call(s, result);
  return Finish(s, result);
}

// 2002: var int V -> integer by function keys (sub-command 5).
int16_t SubIntegerByKeys(uint8_t mode, void* state, void*) {
  return KeysInput<int16_t, TIntegerKeysArgRec>(mode, state, [](auto& s, int16_t& r) {
    CallGetIntegerKeys(0, &s.value, 6, 0, s.rec, r);
  });
}
// 2003: var real V -> length by function keys (sub-command 13).
int16_t SubLengthByKeys(uint8_t mode, void* state, void*) {
  return KeysInput<float, TGetLengthKeysArgs>(mode, state, [](auto& s, int16_t& r) {
    CallGetLengthKeys(0, &s.value, 0, s.rec, r);
  });
}
// 2004: var real V -> angle by function keys (sub-command 15).
int16_t SubAngleByKeys(uint8_t mode, void* state, void*) {
  return KeysInput<float, TAngleKeysArgRec>(mode, state, [](auto& s, int16_t& r) {
    CallGetAngleKeys(0, &s.value, 0, s.rec, r);
  });
}
// 2005: var int V -> colour choice (sub-command 508).
int16_t SubColourChoice(uint8_t mode, void* state, void*) {
  return KeysInput<int16_t, TColorArgRec>(mode, state, [](auto& s, int16_t& r) {
    CallGetColor(0, &s.value, s.rec, r);
  });
}
// 2010: var real V -> real number by function keys (sub-command 7).
int16_t SubRealByKeys(uint8_t mode, void* state, void*) {
  return KeysInput<float, TRealKeysArgRec>(mode, state, [](auto& s, int16_t& r) {
    CallGetRealKeys(0, 0, &s.value, 0, s.rec, r);
  });
}

// ---- Typed values: 2016, 2018, 2019, 2020 ---------------------------------------------

template <typename V, typename R>
struct TTypedState {
  int32_t state;
  int32_t var, key;
  V value;
  R rec;
};

// The shape of the typed inputs with an ending key: pushes k, key, V.
// Ended(rec) tells whether a key ended the input, Key(rec) which.
template <typename V, typename R, typename Call, typename Ended, typename Key>
int16_t TypedInput(uint8_t mode, void* state, Call call, Ended ended, Key key) {
  using S = TTypedState<V, R>;
  if (mode == kModeQuery) return AnswerStateSize(sizeof(S));
  auto& s = StateOf<S>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    s.key = VmPopLong();
    s.var = VmPopLong();
    if constexpr (sizeof(V) == 2) s.value = V(VmPeekInt(s.var));
    else s.value = V(VmPeekReal(s.var));
  } else if (mode == kModeLeave) {
    s.state = 0;
  } else if (mode == kModeStep) {
    VmPushIsTwo(ended(s.rec) ? 2 : 0);
    VmPokeInt(s.key, key(s.rec));
    if constexpr (sizeof(V) == 2) VmPokeInt(s.var, int16_t(s.value));
    else VmPokeReal(s.var, float(s.value));
    s.state = 0;
  }
  if (s.state == 1) call(s, result);
  return Finish(s, result);
}

// 2016: var int V, key -> typed integer (sub-command 9, at most 10 characters).
int16_t SubTypedInteger(uint8_t mode, void* state, void*) {
  return TypedInput<int16_t, TIntegerArgRec>(
      mode, state, [](auto& s, int16_t& r) { CallGetInteger(&s.value, 10, s.rec, r); },
      [](const TIntegerArgRec& r) { return r.result == 2; }, [](const TIntegerArgRec& r) { return r.key; });
}
// 2018: var real V, key -> angle input (sub-command 14, flag 1).
int16_t SubAngleInput(uint8_t mode, void* state, void*) {
  return TypedInput<float, TAngleArgRec>(
      mode, state, [](auto& s, int16_t& r) { CallGetAngle(&s.value, 1, s.rec, r); },
      [](const TAngleArgRec& r) { return r.result == 2; }, [](const TAngleArgRec& r) { return r.key; });
}
// 2019: var real V, key -> typed length (sub-command 12).
int16_t SubTypedLength(uint8_t mode, void* state, void*) {
  return TypedInput<float, TGetLengthArgs>(
      mode, state, [](auto& s, int16_t& r) { CallGetLength(&s.value, s.rec, r); },
      [](const TGetLengthArgs& r) { return r.endedByKey != 0; }, [](const TGetLengthArgs& r) { return r.endKey; });
}
// 2020: var real V, key -> typed real (sub-command 10, at most 10 characters).
int16_t SubTypedReal(uint8_t mode, void* state, void*) {
  return TypedInput<float, TRealArgRec>(
      mode, state, [](auto& s, int16_t& r) { CallGetReal(&s.value, 10, s.rec, r); },
      [](const TRealArgRec& r) { return r.result == 2; }, [](const TRealArgRec& r) { return r.key; });
}

// ---- Keys and picks: 2008, 2009, 2013 ------------------------------------------------

struct TKeyState {
  int32_t state;
  int32_t key;
  TIdleDrawArgRec pick;
  TKeyArgRec rec;
  TEscapeArgRec esc;
  int16_t code;
};

// 2008: key -> entity pick (sub-command 11, option 0); its ending key to key.
int16_t SubEntityPick(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TKeyState));
  auto& s = StateOf<TKeyState>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    s.key = VmPopLong();
  } else if (mode == kModeLeave) {
    s.state = 0;
  } else if (mode == kModeStep) {
    VmPokeInt(s.key, s.pick.key);
    s.state = 0;
  }
  if (s.state == 1) CallIdleDraw(0, s.pick, result);
  return Finish(s, result);
}

// 2009: key -> key input (sub-command 2) while the graphics window is open;
// otherwise the next input event's code at once.
int16_t SubKeyInput(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TKeyState));
  auto& s = StateOf<TKeyState>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    s.key = VmPopLong();
    if (!G().GraphicsReady) {
      VmPokeInt(s.key, WaitEvent());
      s.state = 0;
    }
  } else if (mode == kModeLeave) {
    s.state = 0;
  } else if (mode == kModeStep) {
    VmPokeInt(s.key, s.rec.key);
    s.state = 0;
  }
  if (s.state == 1) CallGetKey(s.rec, result);
  return Finish(s, result);
}

// 2013: int key code -> the global escape handler (sub-command 6) with that key.
int16_t SubGlobalEscape(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TKeyState));
  auto& s = StateOf<TKeyState>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    s.code = VmPopInt16();
  } else {
    s.state = 0;
  }
  if (s.state == 1) CallGlobalEscape(s.code, s.esc, result);
  return Finish(s, result);
}

// ---- Texts: 2012, 2017 ----------------------------------------------------------------

struct TTextState {
  int32_t state;
  int32_t text, key;
  int16_t maxLen;
  uint8_t withKey;
  unsigned char edit[kEditCap + 1];
  unsigned char start[kEditCap + 1];
  TEditStringArgs rec;
};

int16_t TextInput(uint8_t mode, void* state, bool withKey) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TTextState));
  auto& s = StateOf<TTextState>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    s.withKey = withKey;
    if (withKey) s.key = VmPopLong();
    s.maxLen = VmPopInt16();
    if (s.maxLen > kEditCap) s.maxLen = kEditCap;
    s.text = VmPopStrRef(nullptr);
    VmPeekStr(s.text, s.edit, kEditCap);
    std::memcpy(s.start, s.edit, sizeof s.edit);
  } else if (mode == kModeLeave) {
    s.state = 0;
  } else if (mode == kModeStep) {
    if (s.withKey) {
      VmPushIsTwo(s.rec.endedByKey ? 2 : 0);
      VmPokeInt(s.key, s.rec.key);
      VmPokeStr(s.text, s.edit);
      s.state = 0;
    } else if (!s.rec.endedByKey) {
      VmPokeStr(s.text, s.edit);
      s.state = 0;
    } else {
      // Ended with another key: asked again with the text it started with.
      std::memcpy(s.edit, s.start, sizeof s.edit);
    }
  }
  if (s.state == 1) CallEditString(s.edit, s.maxLen, s.rec, result);
  return Finish(s, result);
}

// 2012: var string S, int length N -> line editor (sub-command 8) until Enter.
int16_t SubLineEditor(uint8_t mode, void* state, void*) { return TextInput(mode, state, false); }
// 2017: var string S, int length N, key -> line editor; pushes k, key, the text.
int16_t SubLineEditorWithKey(uint8_t mode, void* state, void*) { return TextInput(mode, state, true); }

// ---- Questions and views: 2022, 2029 ------------------------------------------------

struct TAskState {
  int32_t state;
  int16_t value;
  TYesNoFlagArgRec yes;
  TViewArgRec view;
};

// 2022: int prompt message -> yes/no question (sub-command 530); pushes the answer.
int16_t SubYesNoQuestion(uint8_t mode, void* state, void*) {
  return AskOnce<TAskState>(
      mode, state, [](TAskState& s) { s.value = VmPopInt16(); },
      [](TAskState& s) {
        VmPushBool(s.yes.answer != 0);
        return true;
      },
      [](TAskState& s, int16_t& result) { CallAskYesNoFlag(s.value, s.yes, result); });
}

// 2029: int view v -> switches to stored view v (sub-command 537) when v is
// 1..10; otherwise the macro goes on at once.
int16_t SubStoredView(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TAskState));
  auto& s = StateOf<TAskState>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.value = VmPopInt16();
    s.state = s.value >= 1 && s.value <= 10 ? 1 : 0;
  } else {
    s.state = 0;
  }
  if (s.state == 1) CallGoToView(s.value, s.view, result);
  return Finish(s, result);
}

// ---- Layers: 2011, 2045, 2034 -------------------------------------------------------

struct TLayerState {
  int32_t state;
  int32_t layer, key;
  int16_t prompt;
  uint8_t withKey;
  TSelectLayerArgRec rec;
  TLayerDeleteArgRec del;
};

// 2011: var long L -> layer choice (command 521) until a layer is chosen.
int16_t SubLayerChoice(uint8_t mode, void* state, void*) {
  return AskOnce<TLayerState>(
      mode, state, [](TLayerState& s) { s.layer = VmPopLong(); },
      [](TLayerState& s) {
        if (s.rec.status != 0) return false;  // asked again until a layer is chosen
        VmPokeLong(s.layer, VmLongOfAddr(s.rec.layer));
        return true;
      },
      [](TLayerState& s, int16_t& result) { CallSelectLayer(0, 0, s.rec, result); });
}

// 2045: var int M (the prompt), key, var long L -> layer choice with prompt
// M; pushes k, the layer when one was chosen, key.
int16_t SubLayerChoiceWithPrompt(uint8_t mode, void* state, void*) {
  return AskOnce<TLayerState>(
      mode, state,
      [](TLayerState& s) {
        s.layer = VmPopLong();
        s.key = VmPopLong();
        int32_t prompt = VmPopLong();
        s.prompt = VmPeekInt(prompt);
      },
      [](TLayerState& s) {
        VmPushIsTwo(s.rec.status);
        if (s.rec.status == 0) VmPokeLong(s.layer, VmLongOfAddr(s.rec.layer));
        VmPokeInt(s.key, s.rec.key);
        return true;
      },
      [](TLayerState& s, int16_t& result) { CallSelectLayer(s.prompt, 0, s.rec, result); });
}

// 2034: long layer address -> command 558 deletes the layer unless it is
// the current one.
int16_t SubLayerDelete(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TLayerState));
  auto& s = StateOf<TLayerState>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    s.layer = VmPopLong();
  } else {
    s.state = 0;
  }
  if (s.state == 1) {
    CallCmd558(0, VmAddrOfLong(s.layer), s.del, result);
    s.state = 0;  // nothing to write back: the macro goes on when 558 ends
    return result;
  }
  return kResultDone;
}

// ---- Files: 2015, 2025, 2052 ------------------------------------------------------------

struct TFileState {
  int32_t state;
  int32_t name, folder, filter, result;
  int16_t entry;
  uint8_t keep;
  Str255 nameText, folderText, filterText, resultText;
  TSelectFileExArgRec rec;
  TPickFileArgRec pick;
};

// Before a file selection: the bar emptied, no path entry to update, the
// open dialog unless the macro asked for another kind.
void PrepareSelection() {
  ClearFunctionKeys();
  G().LastPathEntry = -1;
  if (G().FileDialogKind == 0) G().FileDialogKind = 1;
}

int16_t FileSelection(uint8_t mode, void* state, bool byEntry) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TFileState));
  auto& s = StateOf<TFileState>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    s.keep = VmPopBool() ? 1 : 0;
    s.result = VmPopStrRef(nullptr);
    s.filter = VmPopStr(s.filterText, 255);
    if (byEntry) {
      s.entry = VmPopInt16();
      GetPath(s.entry, s.folderText);
    } else {
      s.folder = VmPopStr(s.folderText, 255);
    }
    s.name = VmPopStr(s.nameText, 255);
    s.resultText = "";
  } else if (mode == kModeLeave) {
    s.state = 0;
  } else if (mode == kModeStep) {
    if (s.rec.status == 0) {
      if (byEntry) SetPath(s.entry, s.folderText.view());
      else VmPokeStr(s.folder, s.folderText);
      VmPokeStr(s.name, s.nameText);
      VmPokeStr(s.result, s.resultText);
      VmPushBool(true);
      s.state = 0;
    } else if (s.rec.endKey == kKeyExit) {
      VmPushBool(false);
      s.state = 0;
    }
  }
  if (s.state == 1) {
    PrepareSelection();
    CallSelectFileEx(s.nameText.b, s.folderText.b, s.filterText, 0, s.resultText.b, s.keep, 0, 0, s.rec, result);
  }
  return Finish(s, result);
}

// 2015: var strings name, folder, filter, result, boolean keep -> file
// selection from the folder with the filter (sub-command 505); pushes
// whether a file was chosen (false after the exit key).
int16_t SubFileSelection(uint8_t mode, void* state, void*) { return FileSelection(mode, state, false); }
// 2025: var string name, int path entry E, var strings filter, result,
// boolean keep -> the same from path entry E, which takes the chosen folder.
int16_t SubFileSelectionFromPath(uint8_t mode, void* state, void*) { return FileSelection(mode, state, true); }

// 2052: var string name -> file choice from a list on the function keys
// (command 583, kind 115).
int16_t SubFileChoiceOnKeys(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TFileState));
  auto& s = StateOf<TFileState>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    s.name = VmPopStr(s.nameText, 255);
  } else if (mode == kModeLeave) {
    s.state = 0;
  } else if (mode == kModeStep) {
    // The list leaves its answer in the kernel's status record; 583 writes
    // the name only when one was chosen, and ends with the exit key.
    VmPokeStr(s.name, s.nameText);
    s.state = 0;
  }
  if (s.state == 1) {
    ClearFunctionKeys();
    RedrawFunctionKeys();
    CallPickFile(s.nameText.b, 115, s.pick, result);
  }
  return Finish(s, result);
}

// ---- Entity selections: 2006, 2007, 2049 -------------------------------------------

struct TSelectState {
  int32_t state;
  int32_t scanAt, key;
  int16_t prompt;
  Str255 promptText;
  TEntScan scan;
  TVec3 fence[36];
  TSelectArgRec text;
  TSelectMsgArgRec msg;
};

enum class SelectKind : uint8_t { Text, Plain, Message };

int16_t Selection(uint8_t mode, void* state, SelectKind kind) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TSelectState));
  auto& s = StateOf<TSelectState>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    s.key = VmPopLong();
    s.scanAt = VmPopLong();
    if (kind == SelectKind::Message) s.prompt = VmPopInt16();
    else VmPopStr(s.promptText, 255);
    if (!VmStopped()) VmPeekScan(s.scan, s.scanAt);
  } else if (mode == kModeLeave) {
    s.state = 0;
  } else if (mode == kModeStep) {
    const bool msg = kind == SelectKind::Message;
    const int16_t key = msg ? s.msg.key : s.text.key;
    const uint8_t status = msg ? s.msg.resultKind : s.text.resultKind;
    VmPokeInt(s.key, key);
    VmPokeScan(s.scan, s.scanAt);
    VmPushIsTwo(status);
    s.state = 0;
  }
  if (s.state == 1) {
    switch (kind) {
      case SelectKind::Text: CallSelectEntsText(s.promptText, &s.scan, s.fence, result, s.text); break;
      case SelectKind::Plain: CallSelectEntsTextPlain(s.promptText, &s.scan, s.fence, result, s.text); break;
      case SelectKind::Message: CallSelectEntities(s.prompt, &s.scan, s.fence, result, s.msg); break;
    }
  }
  return Finish(s, result);
}

// 2006: string prompt, var scan S, key -> entity selection with the prompt
// text (command 502); key, the scan, pushes k.
int16_t SubSelectionWithText(uint8_t mode, void* state, void*) { return Selection(mode, state, SelectKind::Text); }
// 2007: int prompt message, var scan S, key -> entity selection (command 503).
int16_t SubSelectionWithMessage(uint8_t mode, void* state, void*) { return Selection(mode, state, SelectKind::Message); }
// 2049: as 2006 without the selection's first option.
int16_t SubSelectionPlain(uint8_t mode, void* state, void*) { return Selection(mode, state, SelectKind::Plain); }

// ---- Kernel commands: 2038, 2043 ---------------------------------------------------

struct TCmdState {
  int32_t state;
  Str255 text;
  uint8_t a, b;
  float r;
  TLayerFileArgRec file;
  TByteValueArgRec flag;
};

// 2038: string s (address only), boolean a, boolean b, real r -> command 559
// with s, b, a and r.
int16_t SubLayerFilePreview(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TCmdState));
  auto& s = StateOf<TCmdState>(state);
  int16_t result = 0;
  if (mode != kModeEnter) return s.state = 0, kResultDone;
  s.r = VmPopReal();
  s.b = VmPopBool();
  s.a = VmPopBool();
  VmPopStrAddr(s.text, 255);
  s.state = 0;
  CallCmd559(s.text, s.b, s.a, result, s.file, s.r);
  return result;
}

// 2043: command 1007 with flag 1 (no layer given).
int16_t SubPointsAndFile3D(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TCmdState));
  auto& s = StateOf<TCmdState>(state);
  int16_t result = 0;
  if (mode != kModeEnter) return s.state = 0, kResultDone;
  s.state = 0;
  CallCmd1007(1, 0, s.flag, result);
  return result;
}

// ---- Cut-outs: 2026 ------------------------------------------------------------------

struct TCutState {
  int32_t state;
  int32_t p1At, p2At, q1At, q2At, lineAt[6];
  TVec3 p1, p2, p3, q1, q2;
  uint8_t goOn, done;
  TCutOpeningArgRec rec;
};

// 2026: var points P1, P2, Q1, Q2, var longs L1..L6, boolean b -> the
// cut-out command 391 with P1, P2 and a copy of P1 as the side point, asking
// before far-apart cuts; b is its go-on switch. Writes P1, P2, Q1, Q2, the
// six pieces made and pushes b as the command left it.
int16_t SubCutOut(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TCutState));
  auto& s = StateOf<TCutState>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    s.goOn = VmPopBool() ? 1 : 0;
    for (int i = 5; i >= 0; --i) s.lineAt[i] = VmPopLong();
    s.q2At = VmPopLong();
    s.q1At = VmPopLong();
    s.p2At = VmPopLong();
    s.p1At = VmPopLong();
    s.p1 = VmPeekPoint(s.p1At);
    s.p2 = VmPeekPoint(s.p2At);
    s.p3 = s.p1;
    s.q1 = VmPeekPoint(s.q1At);
    s.q2 = VmPeekPoint(s.q2At);
    s.done = 0;
  } else if (mode == kModeLeave) {
    s.state = 0;
  } else if (mode == kModeStep) {
    VmPokePoint(s.p1At, s.p1);
    VmPokePoint(s.p2At, s.p2);
    VmPokePoint(s.q1At, s.q1);
    VmPokePoint(s.q2At, s.q2);
    for (int i = 0; i < 6; ++i) VmPokeLong(s.lineAt[i], VmLongOfAddr(s.rec.lines[i]));
    VmPushBool(s.goOn != 0);
    s.state = 0;
  }
  if (s.state == 1) CallCmd391(&s.p1, &s.p2, &s.p3, &s.q1, &s.q2, &s.goOn, 1, &s.done, s.rec, result);
  return Finish(s, result);
}

// ---- Contours: 2041, 2050 ------------------------------------------------------

struct TContourState {
  int32_t state;
  int32_t y1, y2, l1, l2, key;
  int16_t flags;
  uint8_t a, b;
  uint8_t newContour, closed;
  TLglAddr first, last;
  Str255 prompt;
  TContourArgRec rec;
};

enum class ContourKind : uint8_t { ByFlags, KeysReturn };

// string prompt (address only), int flags F, booleans a, b, var bytes Y1
// (a new contour) and Y2 (closed), var longs L1, L2 (the vertex list's
// first and last vertex), key -> the extended point input with its rubber
// band (sub-command 16; 18 when bit 4 or 5 of F is set) with mode F, the
// drawing and closing switches a and b; writes L1, L2, Y2, Y1, key and
// pushes k.
int16_t ContourInput(uint8_t mode, void* state, ContourKind kind) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TContourState));
  auto& s = StateOf<TContourState>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    s.key = VmPopLong();
    s.l2 = VmPopLong();
    s.l1 = VmPopLong();
    s.y2 = VmPopLong();
    s.y1 = VmPopLong();
    s.b = VmPopBool();
    s.a = VmPopBool();
    s.flags = VmPopInt16();
    VmPopStrAddr(s.prompt, 255);
    s.first = VmAddrOfLong(VmPeekLong(s.l1));
    s.last = VmAddrOfLong(VmPeekLong(s.l2));
    s.newContour = VmPeekByte(s.y1);
    s.closed = VmPeekByte(s.y2);
    ShowPromptText(s.prompt);
  } else if (mode == kModeLeave) {
    s.state = 0;
  } else if (mode == kModeStep) {
    VmPokeLong(s.l1, VmLongOfAddr(s.first));
    VmPokeLong(s.l2, VmLongOfAddr(s.last));
    VmPokeByte(s.y2, s.closed);
    VmPokeByte(s.y1, s.newContour);
    VmPokeInt(s.key, s.rec.endKey);
    VmPushIsTwo(s.rec.status);
    s.state = 0;
  }
  if (s.state == 1) {
    const bool second = kind == ContourKind::ByFlags && (s.flags & 0x30) != 0;
    if (kind == ContourKind::KeysReturn)
      CallGetPointExKeysReturn(0, s.flags, s.a, s.b, &s.newContour, &s.closed, &s.first, &s.last, s.rec, result);
    else if (second)
      CallGetPoint3(0, s.flags, s.a, s.b, &s.newContour, &s.closed, &s.first, &s.last, s.rec, result);
    else
      CallGetPointEx(0, s.flags, s.a, s.b, &s.newContour, &s.closed, &s.first, &s.last, s.rec, result);
  }
  return Finish(s, result);
}

int16_t SubContourInput(uint8_t mode, void* state, void*) { return ContourInput(mode, state, ContourKind::ByFlags); }
// 2050: as 2041, always sub-command 16, where a function key other than the
// exit key also ends the input.
int16_t SubContourInputKeysReturn(uint8_t mode, void* state, void*) { return ContourInput(mode, state, ContourKind::KeysReturn); }

// ---- Symbol definitions: 2021, 2023, 2024 ----------------------------------------------

struct TSymState {
  int32_t state;
  int32_t symAt;
  Str255 name, file;
  TSymRec sym, kept;
  TEntScan scan;
  TVec3 ref;
  uint8_t options[5];
  TSymCreateArgRec create;
  TSymWriteArgRec write;
  TSymReadArgRec read;
};

// A symbol name as the symbol commands take it: at most 63 characters.
void CutName(Str255& s) {
  if (s.b[0] > kSymNameLen) s.b[0] = kSymNameLen;
}

// The shape of the three: entering pops (nothing is asked when popping
// stopped the machine), the step answers, leaving ends at once.
template <class Pop, class Answer, class Ask>
int16_t SymbolStep(uint8_t mode, void* state, Pop pop, Answer answer, Ask ask) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TSymState));
  auto& s = StateOf<TSymState>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    pop(s);
    if (VmStopped()) s.state = 0;
  } else if (mode == kModeLeave) {
    s.state = 0;
  } else if (mode == kModeStep) {
    answer(s);
    s.state = 0;
  }
  if (s.state == 1) ask(s, result);
  return Finish(s, result);
}

// 2021: var record R, var scan T, var point P, string name, booleans a, b ->
// the definition `name` from the entities of T relative to P (command 409,
// options 0, 0, 1, b, a; the entities stay in the drawing). R receives the
// definition; a refused one leaves R with a nil address, so the macro can
// tell.
int16_t SubSymbolCreate(uint8_t mode, void* state, void*) {
  return SymbolStep(
      mode, state,
      [](TSymState& s) {
        const uint8_t b = VmPopBool() ? 1 : 0;
        const uint8_t a = VmPopBool() ? 1 : 0;
        VmPopStr(s.name, 255);
        CutName(s.name);
        s.ref = VmPeekPoint(VmPopLong());
        const int32_t scanAt = VmPopLong();
        s.symAt = VmPopLong();
        if (!VmStopped()) VmPeekScan(s.scan, scanAt);
        const uint8_t options[5] = {0, 0, 1, b, a};
        std::memcpy(s.options, options, sizeof options);
        s.sym = TSymRec{};
        s.sym.own = kNilAddr;
      },
      [](TSymState& s) {
        if (!s.create.ok) {
          s.sym = TSymRec{};
          s.sym.own = kNilAddr;
        }
        VmPokeSym(s.symAt, s.sym);
      },
      [](TSymState& s, int16_t& result) {
        CallCmd409(&s.sym, &s.scan, s.ref, result, s.create, s.options, s.name);
      });
}

// 2023: var record R, string file -> the definition of R into the symbol
// file (command 410); pushes the command's result word.
int16_t SubSymbolWriteFile(uint8_t mode, void* state, void*) {
  return SymbolStep(
      mode, state,
      [](TSymState& s) {
        VmPopStr(s.name, 255);
        CutName(s.name);
        s.symAt = VmPopLong();
        VmPeekSym(s.symAt, s.sym);
      },
      [](TSymState& s) { VmPushInt(s.write.result); },
      [](TSymState& s, int16_t& result) { CallCmd410(&s.sym, s.name, s.write, result); });
}

// 2024: string a, string b, var record R -> the definition a read from its
// symbol file (b, or the file of the name when b is empty; command 411);
// pushes the command's result word and writes the definition to R (R as it
// was when the file could not be read).
int16_t SubSymbolReadFile(uint8_t mode, void* state, void*) {
  return SymbolStep(
      mode, state,
      [](TSymState& s) {
        s.symAt = VmPopLong();
        VmPopStr(s.file, 255);
        VmPopStr(s.name, 255);
        CutName(s.name);
        VmPeekSym(s.symAt, s.sym);
        s.kept = s.sym;
      },
      [](TSymState& s) {
        VmPushInt(s.read.result);
        VmPokeSym(s.symAt, s.read.result == 0 ? s.sym : s.kept);
      },
      [](TSymState& s, int16_t& result) { CallCmd411(&s.sym, s.name, s.file, result, s.read); });
}

// ---- Hatching: 2040 --------------------------------------------------------------------

// The macro's hatch line block H (138 bytes): the line family as stored
// (THatchLine, libs/vxformat/hatchrec.h) at 0, the store flag at 60 (the
// first family of a job stores the hatch record), the rest reserved.
constexpr int kVmHatchBlockSize = 138;
static_assert(sizeof(THatchLine) + 1 <= kVmHatchBlockSize);

struct THatchState {
  int32_t state;
  int32_t breakAt;
  TEntScan scan;
  THatchLineBlock block;
  TLineAttr pen;
  float z1, z2, angle, scale;
  TVec3 origin, extMin, extMax;
  int16_t kind;
  TLglAddr layer;
  uint8_t pollBreak, draw;
  int16_t breakFlag;
  THatchCmdRec rec;
};

// 2040: var scan T, var record H, reals r1, r2, var point A, reals r3, r4,
// int i, long v, var points B, C, boolean e, var int W, boolean f -> one
// hatch job (command 350) for the family of H over the entities of T:
// heights r1, r2, origin A, angle r3, scale r4, the boundary shown, kind i,
// layer v, extents B to C, polling for a break with e, W the break flag,
// drawn with f. Writes W.
int16_t SubHatchJob(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(THatchState));
  auto& s = StateOf<THatchState>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    s.draw = VmPopBool() ? 1 : 0;
    s.breakAt = VmPopLong();
    s.pollBreak = VmPopBool() ? 1 : 0;
    s.extMax = VmPeekPoint(VmPopLong());
    s.extMin = VmPeekPoint(VmPopLong());
    s.layer = VmAddrOfLong(VmPopLong());
    s.kind = VmPopInt16();
    s.scale = VmPopReal();
    s.angle = VmPopReal();
    s.origin = VmPeekPoint(VmPopLong());
    s.z2 = VmPopReal();
    s.z1 = VmPopReal();
    const int32_t blockAt = VmPopLong();
    const int32_t scanAt = VmPopLong();
    s.breakFlag = VmPeekInt(s.breakAt);
    uint8_t image[kVmHatchBlockSize] = {};
    if (VmPeek(image, blockAt, kVmHatchBlockSize)) {
      std::memcpy(&s.block.line, image, sizeof(THatchLine));
      s.block.store = image[sizeof(THatchLine)];
    }
    if (!VmStopped()) VmPeekScan(s.scan, scanAt);
    s.pen = Dwg() ? Dwg()->pen : TLineAttr{};
    if (VmStopped()) s.state = 0;
  } else if (mode == kModeLeave) {
    s.state = 0;
  } else if (mode == kModeStep) {
    VmPokeInt(s.breakAt, s.breakFlag);
    s.state = 0;
  }
  if (s.state == 1)
    HatchCmdParams(s.pen, s.scan, s.block, s.z1, s.z2, s.origin, s.angle, s.scale, 1, s.kind, s.layer, s.extMin,
                   s.extMax, s.pollBreak, s.breakFlag, s.draw, s.rec, result, CmdLoop().pending);
  return Finish(s, result);
}

// The state records hold pointers (argument records, scans), which the
// command stack's 4-byte frames cannot align: they live on the heap.

// ---- Sub-commands of the built-in families ------------------------------------------

// 2027 (A58): var point A, var point B -> command 511 zooms the view to the
// rectangle they span; nothing is given back.
struct TZoomState {
  int16_t state;
  TVec3 a, b;
  TZoomArgRec rec;
};
int16_t SubZoomRectangle(uint8_t mode, void* state, void*) {
  return AskOnce<TZoomState>(
      mode, state,
      [](TZoomState& s) {
        s.b = VmPeekPoint(VmPopAddr());
        s.a = VmPeekPoint(VmPopAddr());
      },
      [](TZoomState&) { return true; },
      [](TZoomState& s, int16_t& result) { CallZoomWindow(s.a, s.b, s.rec, result); });
}

// 2028: pops nothing and asks for nothing; it finishes at once.
int16_t SubNothing(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(int16_t));
  if (state) *static_cast<int16_t*>(state) = mode == kModeEnter ? 1 : 0;
  return kResultDone;
}

// ---- Sub-commands whose family this build does not have ----------------------------

int16_t SubNotAvailable(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  if (mode == kModeEnter) {
    std::string detail = ": " + std::to_string(CmdLoop().command);
    VmRunErrorText(kVmErrNotAvailable, Str255(detail));
  }
  return kResultDone;
}

void Install() {
  static bool done = false;
  if (done) return;
  done = true;
  const std::pair<int16_t, TCmdHandler> own[] = {
      {2000, CmdMacroRun},
      {kSubPointInput, OnHeap<SubPointInput>},
      {kSubIntegerByKeys, OnHeap<SubIntegerByKeys>},
      {kSubLengthByKeys, OnHeap<SubLengthByKeys>},
      {kSubAngleByKeys, OnHeap<SubAngleByKeys>},
      {kSubColourChoice, OnHeap<SubColourChoice>},
      {kSubSelectionWithText, OnHeap<SubSelectionWithText>},
      {kSubSelectionWithMessage, OnHeap<SubSelectionWithMessage>},
      {kSubEntityPick, OnHeap<SubEntityPick>},
      {kSubKeyInput, OnHeap<SubKeyInput>},
      {kSubRealByKeys, OnHeap<SubRealByKeys>},
      {kSubLayerChoice, OnHeap<SubLayerChoice>},
      {kSubLineEditor, OnHeap<SubLineEditor>},
      {kSubGlobalEscape, OnHeap<SubGlobalEscape>},
      {2014, CmdMacroResume},
      {kSubFileSelection, OnHeap<SubFileSelection>},
      {kSubTypedInteger, OnHeap<SubTypedInteger>},
      {kSubLineEditorWithKey, OnHeap<SubLineEditorWithKey>},
      {kSubAngleInput, OnHeap<SubAngleInput>},
      {kSubTypedLength, OnHeap<SubTypedLength>},
      {kSubTypedReal, OnHeap<SubTypedReal>},
      {kSubSymbolCreate, OnHeap<SubSymbolCreate>},
      {kSubYesNoQuestion, OnHeap<SubYesNoQuestion>},
      {kSubSymbolWriteFile, OnHeap<SubSymbolWriteFile>},
      {kSubSymbolReadFile, OnHeap<SubSymbolReadFile>},
      {kSubHatchJob, OnHeap<SubHatchJob>},
      {kSubFileSelectionFromPath, OnHeap<SubFileSelectionFromPath>},
      {kSubCutOut, OnHeap<SubCutOut>},
      {kSubZoomRectangle, OnHeap<SubZoomRectangle>},
      {kSubNothing, SubNothing},
      {kSubStoredView, OnHeap<SubStoredView>},
      {kSubLayerDelete, OnHeap<SubLayerDelete>},
      {kSubLayerFilePreview, OnHeap<SubLayerFilePreview>},
      {kSubPointInputWithMode, OnHeap<SubPointInputWithMode>},
      {kSubPointsAndFile3D, OnHeap<SubPointsAndFile3D>},
      {kSubPointInputCoordModes, OnHeap<SubPointInputCoordModes>},
      {kSubLayerChoiceWithPrompt, OnHeap<SubLayerChoiceWithPrompt>},
      {kSubContourInput, OnHeap<SubContourInput>},
      {kSubSelectionPlain, OnHeap<SubSelectionPlain>},
      {kSubContourInputKeysReturn, OnHeap<SubContourInputKeysReturn>},
      {kSubFileChoiceOnKeys, OnHeap<SubFileChoiceOnKeys>},
  };
  for (auto& h : g_subs)
    if (!h) h = SubNotAvailable;
  for (const auto& [n, h] : own)
    if (g_subs[size_t(n - 2000)] == SubNotAvailable) g_subs[size_t(n - 2000)] = h;
}

}  // namespace

int16_t CmdMacroRun(uint8_t mode, void* state, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TRunState));
  auto& s = StateOf<TRunState>(state);
  if (mode == kModeEnter) {
    s.state = 1;
    if (arg) G().VmPC = static_cast<TMacroRunArgRec*>(arg)->address;
  } else if (mode == kModeStep) {
    s.state = 1;
  } else if (mode == kModeLeave) {
    s.state = 0;
  }
  return RunStep(s, mode);
}

int16_t CmdMacroResume(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TRunState));
  auto& s = StateOf<TRunState>(state);
  if (mode == kModeEnter || mode == kModeStep) s.state = 1;
  else if (mode == kModeLeave) s.state = 0;
  return RunStep(s, mode);
}

void VmRegisterSubCommand(int16_t number, TCmdHandler handler) {
  Install();
  if (number >= 2000 && number <= 2052 && handler) g_subs[size_t(number - 2000)] = handler;
}

bool VmSubCommandBuilt(int16_t number) {
  Install();
  return number >= 2000 && number <= 2052 && g_subs[size_t(number - 2000)] != SubNotAvailable;
}

int16_t MacroSubCommand(int32_t command, uint8_t mode, void* state, bool* unknown) {
  Install();
  if (command < 2000 || command > 2052) {
    if (unknown) *unknown = true;
    return kResultIdle;
  }
  if (unknown) *unknown = false;
  const int16_t result = g_subs[size_t(command - 2000)](mode, state, CmdLoop().arg);
  return mode == kModeQuery ? result : Guard(result);
}
