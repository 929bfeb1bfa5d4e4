// The macro sub-commands 2000 to 2052 (see subcmds.h).
//
// The asking sub-commands are rows of the command frame (shell/cmdframe.h),
// which answers the modes for them; each row's functions:
//   Enter  pops the arguments (the macro's last argument first), reads the
//          variables that give initial values, saves the function-key bar
//          where the input changes it;
//   Leave  (a break) gives the keys back: nothing written, nothing pushed;
//   Step   the input has returned: writes the answers, pushes the status,
//          restores the keys (or asks again where the row says);
//   Ask    calls its input through the call stub, whose number is the
//          result.
#include "macro/subcmds.h"

#include <array>
#include <cstring>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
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

// The asking sub-commands are rows of the command frame (shell/cmdframe.h):
// their number, their name, and the functions that pop the arguments, write
// the answers, run the input and give the function keys back.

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
void EnterPoint(TPointState& s) {
  s.key = VmPopLong();
  s.point = VmPopLong();
}
bool StepPoint(TPointState& s) {
  PointAnswer(s);
  return true;
}

// 2001: var point P, key -> point input (sub-command 3, mode 0); pushes k, key, P.
constexpr TCmdFrame<TPointState> kPointInput{
    kSubPointInput, "point input", EnterPoint, StepPoint,
    [](TPointState& s, int16_t& result) { CallGetPoint(0, s.rec, result); }};

// 2039: var point P, key, int mode, boolean d -> point input with that mode
// and default byte d; pushes k, key, P.
constexpr TCmdFrame<TPointState> kPointInputWithMode{
    kSubPointInputWithMode, "point input with a mode and default",
    [](TPointState& s) {
      s.defaultMode = VmPopBool() ? 1 : 0;
      s.mode = VmPopInt16();
      EnterPoint(s);
    },
    StepPoint,
    [](TPointState& s, int16_t& result) {
      CallGetPoint(s.mode, s.rec, result);
      s.rec.defaultMode = s.defaultMode;
    }};

// 2044: var point P, key, boolean d -> point input with the coordinate modes
// (command 1043); pushes k, key, P.
constexpr TCmdFrame<TPointState> kPointInputCoordModes{
    kSubPointInputCoordModes, "point input with the coordinate modes",
    [](TPointState& s) {
      s.defaultMode = VmPopBool() ? 1 : 0;
      EnterPoint(s);
    },
    StepPoint,
    [](TPointState& s, int16_t& result) {
      CallCoordInput(s.rec, result);
      s.rec.defaultMode = s.defaultMode;
    }};

// ---- Values by function keys: 2002, 2003, 2004, 2005, 2010 ---------------------------

template <typename V, typename R>
struct TKeysState {
  int32_t state;
  int32_t var;
  V value;
  TSavedKeys keys;
  R rec;
};

// The function-key inputs: V is read as the initial value and written back;
// the keys are saved before and restored after.
template <typename V, typename R>
void EnterKeys(TKeysState<V, R>& s) {
  s.var = VmPopLong();
  if constexpr (sizeof(V) == 2) s.value = V(VmPeekInt(s.var));
  else s.value = V(VmPeekReal(s.var));
  SaveFunctionKeys(s.keys);
}
template <typename V, typename R>
bool StepKeys(TKeysState<V, R>& s) {
  if constexpr (sizeof(V) == 2) VmPokeInt(s.var, int16_t(s.value));
  else VmPokeReal(s.var, float(s.value));
  RestoreFunctionKeys(s.keys, true);
  return true;
}
template <typename V, typename R>
void LeaveKeys(TKeysState<V, R>& s) {
  RestoreFunctionKeys(s.keys, true);
}
// A row of a function-key input.
template <typename V, typename R>
constexpr TCmdFrame<TKeysState<V, R>> KeysRow(int16_t number, const char* name,
                                              void (*ask)(TKeysState<V, R>&, int16_t&)) {
  return {number, name, EnterKeys<V, R>, StepKeys<V, R>, ask, LeaveKeys<V, R>};
}

// 2002: var int V -> integer by function keys (sub-command 5).
constexpr auto kIntegerByKeys = KeysRow<int16_t, TIntegerKeysArgRec>(
    kSubIntegerByKeys, "integer by function keys",
    [](TKeysState<int16_t, TIntegerKeysArgRec>& s, int16_t& r) { CallGetIntegerKeys(0, &s.value, 6, 0, s.rec, r); });
// 2003: var real V -> length by function keys (sub-command 13).
constexpr auto kLengthByKeys = KeysRow<float, TGetLengthKeysArgs>(
    kSubLengthByKeys, "length by function keys",
    [](TKeysState<float, TGetLengthKeysArgs>& s, int16_t& r) { CallGetLengthKeys(0, &s.value, 0, s.rec, r); });
// 2004: var real V -> angle by function keys (sub-command 15).
constexpr auto kAngleByKeys = KeysRow<float, TAngleKeysArgRec>(
    kSubAngleByKeys, "angle by function keys",
    [](TKeysState<float, TAngleKeysArgRec>& s, int16_t& r) { CallGetAngleKeys(0, &s.value, 0, s.rec, r); });
// 2005: var int V -> colour choice (sub-command 508).
constexpr auto kColourChoice = KeysRow<int16_t, TColorArgRec>(
    kSubColourChoice, "colour choice",
    [](TKeysState<int16_t, TColorArgRec>& s, int16_t& r) { CallGetColor(0, &s.value, s.rec, r); });
// 2010: var real V -> real number by function keys (sub-command 7).
constexpr auto kRealByKeys = KeysRow<float, TRealKeysArgRec>(
    kSubRealByKeys, "real number by function keys",
    [](TKeysState<float, TRealKeysArgRec>& s, int16_t& r) { CallGetRealKeys(0, 0, &s.value, 0, s.rec, r); });

// ---- Typed values: 2016, 2018, 2019, 2020 ---------------------------------------------

template <typename V, typename R>
struct TTypedState {
  int32_t state;
  int32_t var, key;
  V value;
  R rec;
};

// The typed inputs with an ending key: pushes k, key, V. EndedByKey(rec)
// tells whether a key ended the input, EndKey(rec) which.
bool EndedByKey(const TIntegerArgRec& r) { return r.result == 2; }
bool EndedByKey(const TAngleArgRec& r) { return r.result == 2; }
bool EndedByKey(const TGetLengthArgs& r) { return r.endedByKey != 0; }
bool EndedByKey(const TRealArgRec& r) { return r.result == 2; }
int16_t EndKey(const TIntegerArgRec& r) { return r.key; }
int16_t EndKey(const TAngleArgRec& r) { return r.key; }
int16_t EndKey(const TGetLengthArgs& r) { return r.endKey; }
int16_t EndKey(const TRealArgRec& r) { return r.key; }

template <typename V, typename R>
void EnterTyped(TTypedState<V, R>& s) {
  s.key = VmPopLong();
  s.var = VmPopLong();
  if constexpr (sizeof(V) == 2) s.value = V(VmPeekInt(s.var));
  else s.value = V(VmPeekReal(s.var));
}
template <typename V, typename R>
bool StepTyped(TTypedState<V, R>& s) {
  VmPushIsTwo(EndedByKey(s.rec) ? 2 : 0);
  VmPokeInt(s.key, EndKey(s.rec));
  if constexpr (sizeof(V) == 2) VmPokeInt(s.var, int16_t(s.value));
  else VmPokeReal(s.var, float(s.value));
  return true;
}
template <typename V, typename R>
constexpr TCmdFrame<TTypedState<V, R>> TypedRow(int16_t number, const char* name,
                                                void (*ask)(TTypedState<V, R>&, int16_t&)) {
  return {number, name, EnterTyped<V, R>, StepTyped<V, R>, ask};
}

// 2016: var int V, key -> typed integer (sub-command 9, at most 10 characters).
constexpr auto kTypedInteger = TypedRow<int16_t, TIntegerArgRec>(
    kSubTypedInteger, "typed integer",
    [](TTypedState<int16_t, TIntegerArgRec>& s, int16_t& r) { CallGetInteger(&s.value, 10, s.rec, r); });
// 2018: var real V, key -> angle input (sub-command 14, flag 1).
constexpr auto kAngleInput = TypedRow<float, TAngleArgRec>(
    kSubAngleInput, "angle input",
    [](TTypedState<float, TAngleArgRec>& s, int16_t& r) { CallGetAngle(&s.value, 1, s.rec, r); });
// 2019: var real V, key -> typed length (sub-command 12).
constexpr auto kTypedLength = TypedRow<float, TGetLengthArgs>(
    kSubTypedLength, "typed length",
    [](TTypedState<float, TGetLengthArgs>& s, int16_t& r) { CallGetLength(&s.value, s.rec, r); });
// 2020: var real V, key -> typed real (sub-command 10, at most 10 characters).
constexpr auto kTypedReal = TypedRow<float, TRealArgRec>(
    kSubTypedReal, "typed real",
    [](TTypedState<float, TRealArgRec>& s, int16_t& r) { CallGetReal(&s.value, 10, s.rec, r); });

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
constexpr TCmdFrame<TKeyState> kEntityPick{
    kSubEntityPick, "entity pick", [](TKeyState& s) { s.key = VmPopLong(); },
    [](TKeyState& s) {
      VmPokeInt(s.key, s.pick.key);
      return true;
    },
    [](TKeyState& s, int16_t& result) { CallIdleDraw(0, s.pick, result); }};

// 2009: key -> key input (sub-command 2) while the graphics window is open;
// otherwise the next input event's code at once.
constexpr TCmdFrame<TKeyState> kKeyInput{
    kSubKeyInput, "key input",
    [](TKeyState& s) {
      s.key = VmPopLong();
      if (!G().GraphicsReady) {
        VmPokeInt(s.key, WaitEvent());
        s.state = 0;
      }
    },
    [](TKeyState& s) {
      VmPokeInt(s.key, s.rec.key);
      return true;
    },
    [](TKeyState& s, int16_t& result) { CallGetKey(s.rec, result); }};

// 2013: int key code -> the global escape handler (sub-command 6) with that key.
constexpr TCmdFrame<TKeyState> kGlobalEscape{
    kSubGlobalEscape, "global escape handler", [](TKeyState& s) { s.code = VmPopInt16(); }, nullptr,
    [](TKeyState& s, int16_t& result) { CallGlobalEscape(s.code, s.esc, result); }};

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

void EnterText(TTextState& s) {
  if (s.withKey) s.key = VmPopLong();
  s.maxLen = VmPopInt16();
  if (s.maxLen > kEditCap) s.maxLen = kEditCap;
  s.text = VmPopStrRef(nullptr);
  VmPeekStr(s.text, s.edit, kEditCap);
  std::memcpy(s.start, s.edit, sizeof s.edit);
}
bool StepText(TTextState& s) {
  if (s.withKey) {
    VmPushIsTwo(s.rec.endedByKey ? 2 : 0);
    VmPokeInt(s.key, s.rec.key);
    VmPokeStr(s.text, s.edit);
    return true;
  }
  if (!s.rec.endedByKey) {
    VmPokeStr(s.text, s.edit);
    return true;
  }
  // Ended with another key: asked again with the text it started with.
  std::memcpy(s.edit, s.start, sizeof s.edit);
  return false;
}
void AskText(TTextState& s, int16_t& result) { CallEditString(s.edit, s.maxLen, s.rec, result); }
template <uint8_t WithKey>
void EnterTextWith(TTextState& s) {
  s.withKey = WithKey;
  EnterText(s);
}

// 2012: var string S, int length N -> line editor (sub-command 8) until Enter.
constexpr TCmdFrame<TTextState> kLineEditor{kSubLineEditor, "line editor", EnterTextWith<0>, StepText, AskText};
// 2017: var string S, int length N, key -> line editor; pushes k, key, the text.
constexpr TCmdFrame<TTextState> kLineEditorWithKey{kSubLineEditorWithKey, "line editor giving back its ending key",
                                                   EnterTextWith<1>, StepText, AskText};

// ---- Questions and views: 2022, 2029 ------------------------------------------------

struct TAskState {
  int32_t state;
  int16_t value;
  TYesNoFlagArgRec yes;
  TViewArgRec view;
};

// 2022: int prompt message -> yes/no question (sub-command 530); pushes the answer.
constexpr TCmdFrame<TAskState> kYesNoQuestion{
    kSubYesNoQuestion, "yes/no question", [](TAskState& s) { s.value = VmPopInt16(); },
    [](TAskState& s) {
      VmPushBool(s.yes.answer != 0);
      return true;
    },
    [](TAskState& s, int16_t& result) { CallAskYesNoFlag(s.value, s.yes, result); }};

// 2029: int view v -> switches to stored view v (sub-command 537) when v is
// 1..10; otherwise the macro goes on at once.
constexpr TCmdFrame<TAskState> kStoredView{
    kSubStoredView, "switch to a stored view",
    [](TAskState& s) {
      s.value = VmPopInt16();
      s.state = s.value >= 1 && s.value <= 10 ? 1 : 0;
    },
    nullptr, [](TAskState& s, int16_t& result) { CallGoToView(s.value, s.view, result); }};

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
constexpr TCmdFrame<TLayerState> kLayerChoice{
    kSubLayerChoice, "layer choice", [](TLayerState& s) { s.layer = VmPopLong(); },
    [](TLayerState& s) {
      if (s.rec.status != 0) return false;  // asked again until a layer is chosen
      VmPokeLong(s.layer, VmLongOfAddr(s.rec.layer));
      return true;
    },
    [](TLayerState& s, int16_t& result) { CallSelectLayer(0, 0, s.rec, result); }};

// 2045: var int M (the prompt), key, var long L -> layer choice with prompt
// M; pushes k, the layer when one was chosen, key.
constexpr TCmdFrame<TLayerState> kLayerChoiceWithPrompt{
    kSubLayerChoiceWithPrompt, "layer choice with a prompt",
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
    [](TLayerState& s, int16_t& result) { CallSelectLayer(s.prompt, 0, s.rec, result); }};

// 2034: long layer address -> command 558 deletes the layer unless it is
// the current one; nothing to write back: the macro goes on when 558 ends.
constexpr TCmdFrame<TLayerState> kLayerDelete{
    kSubLayerDelete, "layer deletion", [](TLayerState& s) { s.layer = VmPopLong(); }, nullptr,
    [](TLayerState& s, int16_t& result) { CallCmd558(0, VmAddrOfLong(s.layer), s.del, result); }};

// ---- Files: 2015, 2025, 2052 ------------------------------------------------------------

struct TFileState {
  int32_t state;
  int32_t name, folder, filter, result;
  int16_t entry;
  uint8_t keep, byEntry;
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

// The file selections from a folder (byEntry 0) or from a path entry (1):
// pushes whether a file was chosen (false after the exit key; asked again
// after another key).
void EnterFiles(TFileState& s) {
  s.keep = VmPopBool() ? 1 : 0;
  s.result = VmPopStrRef(nullptr);
  s.filter = VmPopStr(s.filterText, 255);
  if (s.byEntry) {
    s.entry = VmPopInt16();
    GetPath(s.entry, s.folderText);
  } else {
    s.folder = VmPopStr(s.folderText, 255);
  }
  s.name = VmPopStr(s.nameText, 255);
  s.resultText = "";
}
bool StepFiles(TFileState& s) {
  if (s.rec.status == 0) {
    if (s.byEntry) SetPath(s.entry, s.folderText.view());
    else VmPokeStr(s.folder, s.folderText);
    VmPokeStr(s.name, s.nameText);
    VmPokeStr(s.result, s.resultText);
    VmPushBool(true);
    return true;
  }
  if (s.rec.endKey == kKeyExit) {
    VmPushBool(false);
    return true;
  }
  return false;
}
template <uint8_t ByEntry>
void EnterFilesBy(TFileState& s) {
  s.byEntry = ByEntry;
  EnterFiles(s);
}
void AskFiles(TFileState& s, int16_t& result) {
  PrepareSelection();
  CallSelectFileEx(s.nameText.b, s.folderText.b, s.filterText, 0, s.resultText.b, s.keep, 0, 0, s.rec, result);
}

// 2015: var strings name, folder, filter, result, boolean keep -> file
// selection from the folder with the filter (sub-command 505).
constexpr TCmdFrame<TFileState> kFileSelection{kSubFileSelection, "file selection from a folder", EnterFilesBy<0>,
                                               StepFiles, AskFiles};
// 2025: var string name, int path entry E, var strings filter, result,
// boolean keep -> the same from path entry E, which takes the chosen folder.
constexpr TCmdFrame<TFileState> kFileSelectionFromPath{kSubFileSelectionFromPath, "file selection from a path entry",
                                                       EnterFilesBy<1>, StepFiles, AskFiles};

// 2052: var string name -> file choice from a list on the function keys
// (command 583, kind 115).
constexpr TCmdFrame<TFileState> kFileChoiceOnKeys{
    kSubFileChoiceOnKeys, "file choice from a list on the function keys",
    [](TFileState& s) { s.name = VmPopStr(s.nameText, 255); },
    [](TFileState& s) {
      // The list leaves its answer in the kernel's status record; 583 writes
      // the name only when one was chosen, and ends with the exit key.
      VmPokeStr(s.name, s.nameText);
      return true;
    },
    [](TFileState& s, int16_t& result) {
      ClearFunctionKeys();
      RedrawFunctionKeys();
      CallPickFile(s.nameText.b, 115, s.pick, result);
    }};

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

// The entity selections: the prompt a text or a message; key, the scan,
// pushes k.
void EnterSelection(TSelectState& s, bool message) {
  s.key = VmPopLong();
  s.scanAt = VmPopLong();
  if (message) s.prompt = VmPopInt16();
  else VmPopStr(s.promptText, 255);
  if (!VmStopped()) VmPeekScan(s.scan, s.scanAt);
}
void AnswerSelection(TSelectState& s, int16_t key, uint8_t status) {
  VmPokeInt(s.key, key);
  VmPokeScan(s.scan, s.scanAt);
  VmPushIsTwo(status);
}
void EnterSelectionText(TSelectState& s) { EnterSelection(s, false); }
bool StepSelectionText(TSelectState& s) {
  AnswerSelection(s, s.text.key, s.text.resultKind);
  return true;
}

// 2006: string prompt, var scan S, key -> entity selection with the prompt
// text (command 502); key, the scan, pushes k.
constexpr TCmdFrame<TSelectState> kSelectionWithText{
    kSubSelectionWithText, "entity selection with a prompt text", EnterSelectionText, StepSelectionText,
    [](TSelectState& s, int16_t& result) { CallSelectEntsText(s.promptText, &s.scan, s.fence, result, s.text); }};
// 2007: int prompt message, var scan S, key -> entity selection (command 503).
constexpr TCmdFrame<TSelectState> kSelectionWithMessage{
    kSubSelectionWithMessage, "entity selection with a prompt message",
    [](TSelectState& s) { EnterSelection(s, true); },
    [](TSelectState& s) {
      AnswerSelection(s, s.msg.key, s.msg.resultKind);
      return true;
    },
    [](TSelectState& s, int16_t& result) { CallSelectEntities(s.prompt, &s.scan, s.fence, result, s.msg); }};
// 2049: as 2006 without the selection's first option.
constexpr TCmdFrame<TSelectState> kSelectionPlain{
    kSubSelectionPlain, "entity selection without its first option", EnterSelectionText, StepSelectionText,
    [](TSelectState& s, int16_t& result) {
      CallSelectEntsTextPlain(s.promptText, &s.scan, s.fence, result, s.text);
    }};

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
constexpr TCmdFrame<TCmdState> kLayerFilePreview{
    kSubLayerFilePreview, "layer file preview",
    [](TCmdState& s) {
      s.r = VmPopReal();
      s.b = VmPopBool();
      s.a = VmPopBool();
      VmPopStrAddr(s.text, 255);
    },
    nullptr, [](TCmdState& s, int16_t& result) { CallCmd559(s.text, s.b, s.a, result, s.file, s.r); }};

// 2043: command 1007 with flag 1 (no layer given).
constexpr TCmdFrame<TCmdState> kPointsAndFile3D{
    kSubPointsAndFile3D, "points and file in 3D", nullptr, nullptr,
    [](TCmdState& s, int16_t& result) { CallCmd1007(1, 0, s.flag, result); }};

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
constexpr TCmdFrame<TCutState> kCutOut{
    kSubCutOut, "cut-out",
    [](TCutState& s) {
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
    },
    [](TCutState& s) {
      VmPokePoint(s.p1At, s.p1);
      VmPokePoint(s.p2At, s.p2);
      VmPokePoint(s.q1At, s.q1);
      VmPokePoint(s.q2At, s.q2);
      for (int i = 0; i < 6; ++i) VmPokeLong(s.lineAt[i], VmLongOfAddr(s.rec.lines[i]));
      VmPushBool(s.goOn != 0);
      return true;
    },
    [](TCutState& s, int16_t& result) {
      CallCmd391(&s.p1, &s.p2, &s.p3, &s.q1, &s.q2, &s.goOn, 1, &s.done, s.rec, result);
    }};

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

// string prompt (address only), int flags F, booleans a, b, var bytes Y1
// (a new contour) and Y2 (closed), var longs L1, L2 (the vertex list's
// first and last vertex), key -> the extended point input with its rubber
// band (sub-command 16; 18 when bit 4 or 5 of F is set) with mode F, the
// drawing and closing switches a and b; writes L1, L2, Y2, Y1, key and
// pushes k.
void EnterContour(TContourState& s) {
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
}
bool StepContour(TContourState& s) {
  VmPokeLong(s.l1, VmLongOfAddr(s.first));
  VmPokeLong(s.l2, VmLongOfAddr(s.last));
  VmPokeByte(s.y2, s.closed);
  VmPokeByte(s.y1, s.newContour);
  VmPokeInt(s.key, s.rec.endKey);
  VmPushIsTwo(s.rec.status);
  return true;
}

// 2041: the contour input.
constexpr TCmdFrame<TContourState> kContourInput{
    kSubContourInput, "contour input", EnterContour, StepContour, [](TContourState& s, int16_t& result) {
      if ((s.flags & 0x30) != 0)
        CallGetPoint3(0, s.flags, s.a, s.b, &s.newContour, &s.closed, &s.first, &s.last, s.rec, result);
      else
        CallGetPointEx(0, s.flags, s.a, s.b, &s.newContour, &s.closed, &s.first, &s.last, s.rec, result);
    }};
// 2050: as 2041, always sub-command 16, where a function key other than the
// exit key also ends the input.
constexpr TCmdFrame<TContourState> kContourInputKeysReturn{
    kSubContourInputKeysReturn, "contour input ended by any function key", EnterContour, StepContour,
    [](TContourState& s, int16_t& result) {
      CallGetPointExKeysReturn(0, s.flags, s.a, s.b, &s.newContour, &s.closed, &s.first, &s.last, s.rec, result);
    }};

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

// The three: entering pops (nothing is asked when popping stopped the
// machine), the step answers, leaving ends at once.
template <void (*Pop)(TSymState&)>
void EnterSymbol(TSymState& s) {
  Pop(s);
  if (VmStopped()) s.state = 0;
}
template <void (*Answer)(TSymState&)>
bool StepSymbol(TSymState& s) {
  Answer(s);
  return true;
}

// 2021: var record R, var scan T, var point P, string name, booleans a, b ->
// the definition `name` from the entities of T relative to P (command 409,
// options 0, 0, 1, b, a; the entities stay in the drawing). R receives the
// definition; a refused one leaves R with a nil address, so the macro can
// tell.
void PopSymbolCreate(TSymState& s) {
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
}
void AnswerSymbolCreate(TSymState& s) {
  if (!s.create.ok) {
    s.sym = TSymRec{};
    s.sym.own = kNilAddr;
  }
  VmPokeSym(s.symAt, s.sym);
}
constexpr TCmdFrame<TSymState> kSymbolCreate{
    kSubSymbolCreate, "symbol definition from a scan", EnterSymbol<PopSymbolCreate>,
    StepSymbol<AnswerSymbolCreate>, [](TSymState& s, int16_t& result) {
      CallCmd409(&s.sym, &s.scan, s.ref, result, s.create, s.options, s.name);
    }};

// 2023: var record R, string file -> the definition of R into the symbol
// file (command 410); pushes the command's result word.
void PopSymbolWriteFile(TSymState& s) {
  VmPopStr(s.name, 255);
  CutName(s.name);
  s.symAt = VmPopLong();
  VmPeekSym(s.symAt, s.sym);
}
void AnswerSymbolWriteFile(TSymState& s) { VmPushInt(s.write.result); }
constexpr TCmdFrame<TSymState> kSymbolWriteFile{
    kSubSymbolWriteFile, "symbol definition into its file", EnterSymbol<PopSymbolWriteFile>,
    StepSymbol<AnswerSymbolWriteFile>,
    [](TSymState& s, int16_t& result) { CallCmd410(&s.sym, s.name, s.write, result); }};

// 2024: string a, string b, var record R -> the definition a read from its
// symbol file (b, or the file of the name when b is empty; command 411);
// pushes the command's result word and writes the definition to R (R as it
// was when the file could not be read).
void PopSymbolReadFile(TSymState& s) {
  s.symAt = VmPopLong();
  VmPopStr(s.file, 255);
  VmPopStr(s.name, 255);
  CutName(s.name);
  VmPeekSym(s.symAt, s.sym);
  s.kept = s.sym;
}
void AnswerSymbolReadFile(TSymState& s) {
  VmPushInt(s.read.result);
  VmPokeSym(s.symAt, s.read.result == 0 ? s.sym : s.kept);
}
constexpr TCmdFrame<TSymState> kSymbolReadFile{
    kSubSymbolReadFile, "symbol definition from its file", EnterSymbol<PopSymbolReadFile>,
    StepSymbol<AnswerSymbolReadFile>,
    [](TSymState& s, int16_t& result) { CallCmd411(&s.sym, s.name, s.file, result, s.read); }};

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
constexpr TCmdFrame<THatchState> kHatchJob{
    kSubHatchJob, "hatch job",
    [](THatchState& s) {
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
    },
    [](THatchState& s) {
      VmPokeInt(s.breakAt, s.breakFlag);
      return true;
    },
    [](THatchState& s, int16_t& result) {
      HatchCmdParams(s.pen, s.scan, s.block, s.z1, s.z2, s.origin, s.angle, s.scale, 1, s.kind, s.layer, s.extMin,
                     s.extMax, s.pollBreak, s.breakFlag, s.draw, s.rec, result, CmdLoop().pending);
    }};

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
constexpr TCmdFrame<TZoomState> kZoomRectangle{
    kSubZoomRectangle, "zoom to a rectangle",
    [](TZoomState& s) {
      s.b = VmPeekPoint(VmPopAddr());
      s.a = VmPeekPoint(VmPopAddr());
    },
    nullptr, [](TZoomState& s, int16_t& result) { CallZoomWindow(s.a, s.b, s.rec, result); }};

// 2028: pops nothing and asks for nothing; it finishes at once. Entered,
// its state is 1 (asking) as every sub-command's, but with nothing to ask
// every mode answers 0 and the loop ends it; leave and step set 0.
struct TNothingState {
  int16_t state;
};
constexpr TCmdFrame<TNothingState> kNothing{kSubNothing, "nothing", nullptr, nullptr, nullptr};

// ---- Sub-commands whose family this build does not have ----------------------------

int16_t SubNotAvailable(uint8_t mode, void*, void* arg) {
  static constexpr TCmdAtOnce kNotAvailable{[](void*) {
    VmRunErrorText(kVmErrNotAvailable, Str255(": " + std::to_string(CmdLoop().command)));
  }};
  return RunCmdAtOnce(kNotAvailable, mode, arg);
}

void Install() {
  static bool done = false;
  if (done) return;
  done = true;
  const std::pair<int16_t, TCmdHandler> own[] = {
      {2000, CmdMacroRun},
      {kSubPointInput, OnHeap<CmdFrameHandler<kPointInput>>},
      {kSubIntegerByKeys, OnHeap<CmdFrameHandler<kIntegerByKeys>>},
      {kSubLengthByKeys, OnHeap<CmdFrameHandler<kLengthByKeys>>},
      {kSubAngleByKeys, OnHeap<CmdFrameHandler<kAngleByKeys>>},
      {kSubColourChoice, OnHeap<CmdFrameHandler<kColourChoice>>},
      {kSubSelectionWithText, OnHeap<CmdFrameHandler<kSelectionWithText>>},
      {kSubSelectionWithMessage, OnHeap<CmdFrameHandler<kSelectionWithMessage>>},
      {kSubEntityPick, OnHeap<CmdFrameHandler<kEntityPick>>},
      {kSubKeyInput, OnHeap<CmdFrameHandler<kKeyInput>>},
      {kSubRealByKeys, OnHeap<CmdFrameHandler<kRealByKeys>>},
      {kSubLayerChoice, OnHeap<CmdFrameHandler<kLayerChoice>>},
      {kSubLineEditor, OnHeap<CmdFrameHandler<kLineEditor>>},
      {kSubGlobalEscape, OnHeap<CmdFrameHandler<kGlobalEscape>>},
      {2014, CmdMacroResume},
      {kSubFileSelection, OnHeap<CmdFrameHandler<kFileSelection>>},
      {kSubTypedInteger, OnHeap<CmdFrameHandler<kTypedInteger>>},
      {kSubLineEditorWithKey, OnHeap<CmdFrameHandler<kLineEditorWithKey>>},
      {kSubAngleInput, OnHeap<CmdFrameHandler<kAngleInput>>},
      {kSubTypedLength, OnHeap<CmdFrameHandler<kTypedLength>>},
      {kSubTypedReal, OnHeap<CmdFrameHandler<kTypedReal>>},
      {kSubSymbolCreate, OnHeap<CmdFrameHandler<kSymbolCreate>>},
      {kSubYesNoQuestion, OnHeap<CmdFrameHandler<kYesNoQuestion>>},
      {kSubSymbolWriteFile, OnHeap<CmdFrameHandler<kSymbolWriteFile>>},
      {kSubSymbolReadFile, OnHeap<CmdFrameHandler<kSymbolReadFile>>},
      {kSubHatchJob, OnHeap<CmdFrameHandler<kHatchJob>>},
      {kSubFileSelectionFromPath, OnHeap<CmdFrameHandler<kFileSelectionFromPath>>},
      {kSubCutOut, OnHeap<CmdFrameHandler<kCutOut>>},
      {kSubZoomRectangle, OnHeap<CmdFrameHandler<kZoomRectangle>>},
      {kSubNothing, CmdFrameHandler<kNothing>},
      {kSubStoredView, OnHeap<CmdFrameHandler<kStoredView>>},
      {kSubLayerDelete, OnHeap<CmdFrameHandler<kLayerDelete>>},
      {kSubLayerFilePreview, OnHeap<CmdFrameHandler<kLayerFilePreview>>},
      {kSubPointInputWithMode, OnHeap<CmdFrameHandler<kPointInputWithMode>>},
      {kSubPointsAndFile3D, OnHeap<CmdFrameHandler<kPointsAndFile3D>>},
      {kSubPointInputCoordModes, OnHeap<CmdFrameHandler<kPointInputCoordModes>>},
      {kSubLayerChoiceWithPrompt, OnHeap<CmdFrameHandler<kLayerChoiceWithPrompt>>},
      {kSubContourInput, OnHeap<CmdFrameHandler<kContourInput>>},
      {kSubSelectionPlain, OnHeap<CmdFrameHandler<kSelectionPlain>>},
      {kSubContourInputKeysReturn, OnHeap<CmdFrameHandler<kContourInputKeysReturn>>},
      {kSubFileChoiceOnKeys, OnHeap<CmdFrameHandler<kFileChoiceOnKeys>>},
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
