// The value tables editor (104): the scales (named zoom steps), the preset
// angles and the preset lengths, each at most 18 entries kept sorted; they
// are shown, added to, changed, deleted, and saved to or loaded from list
// files.
#include "commands/draw2d/settings/valuetables.h"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/text/trim.h"
#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/deffiles.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/statustexts.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/angletext.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/redraw.h"
#include "platform/text/codepage.h"

namespace {

// Runs a key-driven editor over three tables: kind 0 is the scales in the drawing's window, kinds
// 1 and 2 are the preset angles and lengths in the kernel globals. Show puts up the input for the
// current state; the step function in CmdValueTables reads the answer, changes the table and picks
// the next state. Entries are numbered from 1, like the function keys that choose them, while the
// arrays start at 0. Changing the scales can shift the current zoom step, so the zoom is read
// first and SelectNearestScale runs last.
constexpr int16_t kCmdTables = 104, kCmdSelectFile = 504, kPathLists = 12;
constexpr float kTolerance = 1e-6f;
// The add key has a label of its own: message 3597 labels the curve commands' key.
constexpr int16_t kLabelAdd = 8483;

enum : int32_t {
  kMenu = 1, kShown = 2, kScaleName = 3, kScaleValue = 4, kChoose = 5, kChangeName = 6, kChangeValue = 7,
  kDelete = 8, kSave = 9, kLoad = 10, kAddAngle = 11, kChangeAngle = 12, kAddLength = 13, kChangeLength = 14,
};

// Whatever a later step needs has to be kept here, because an input's answer is handled in a
// different call from the one that asked for it.
struct TTablesState {
  int32_t state;
  int16_t kind;
  ShortStr<8> name;
  float scaleValue;
  float zoom;
  // Number from 1 of the entry picked in kChoose; the change states index with entry - 1.
  int32_t entry;
  Str255 fileName, fullName;
  float value;
  // One input runs at a time, so the records share storage. Show resets the member that belongs to
  // the state, and the step must read that same member before it calls Show again.
  union {
    TIdleDrawArgRec idle;
    TKeyArgRec key;
    TEditStringArgs edit;
    TRealArgRec real;
    TAngleArgRec angle;
    TGetLengthArgs length;
    TSelectFileArgRec file;
  } arg;
};

TWindowRec& Win() { return Dwg()->window; }
int16_t& ScaleCount() { return Dwg()->zoomStepCount; }

// The value list of a kind (1 angles, 2 lengths) as the kernel keeps it.
float* Values(int16_t kind) { return kind == 1 ? KernelGlobals->PresetAngles : KernelGlobals->PresetLengths; }
// Gives the stored count itself, so callers can write through it; loops take CountOf instead.
int16_t& Count(int16_t kind) {
  if (kind == 0) return ScaleCount();
  return kind == 1 ? KernelGlobals->PresetAngleCount : KernelGlobals->PresetLengthCount;
}
// Limits a stored count to 0..18 so that loops stay inside the arrays: -1 counts as 0 and 40 as
// 18.
int16_t CountOf(int16_t kind) {
  const int16_t n = Count(kind);
  return n < 0 ? 0 : n > kValueTableMax ? kValueTableMax : n;
}

int16_t ByKind(int16_t kind, int16_t scales, int16_t angles, int16_t lengths) {
  return kind == 0 ? scales : kind == 1 ? angles : lengths;
}

// A scale is spread over three parallel columns: zoom factor, second factor and name. They must
// move together, or a name would end up beside another scale's factors. Names are 8 bytes without
// a closing zero, hence the memcpy.
void SwapScales(TWindowRec& w, int i, int j) {
  const float zi = w.zoomFactors[i].get(), si = w.scaleTable[i].get();
  w.zoomFactors[i].set(w.zoomFactors[j].get());
  w.scaleTable[i].set(w.scaleTable[j].get());
  w.zoomFactors[j].set(zi);
  w.scaleTable[j].set(si);
  char name[8];
  std::memcpy(name, w.names[i], 8);
  std::memcpy(w.names[i], w.names[j], 8);
  std::memcpy(w.names[j], name, 8);
}

void ShowTableOnKeys(int16_t kind) {
  ClearFunctionKeys();
  const int16_t count = CountOf(kind);
  for (int16_t i = 1; i <= count; ++i) {
    char label[9];
    std::memset(label, ' ', 8);
    label[8] = 0;
    if (kind == 0) {
      std::memcpy(label, Win().names[i - 1], 8);
    } else {
      ShortStr<255> t;
      if (kind == 1) FormatAngle(t, 255, true, false, Values(1)[i - 1]);
      else LenToStr(t, Values(2)[i - 1]);
      const std::string s = t.str();
      // Only the first 8 characters fit on a key; a shorter text such as 12.5 keeps the four
      // blanks set above.
      std::memcpy(label, s.data(), s.size() < 8 ? s.size() : 8);
    }
    SetFunctionKeyLabel(i, label);
  }
  SetExitKey();
  RedrawFunctionKeys();
}

// Pads with blanks to the full 8 bytes, so nothing of a longer earlier name remains. The padding
// is trimmed again when the name is offered for change.
void StoreScaleName(int16_t n, const ShortStr<8>& name) {
  char* dst = Win().names[n - 1];
  std::memset(dst, ' ', 8);
  const std::string s = name.str();
  std::memcpy(dst, s.data(), s.size() < 8 ? s.size() : 8);
}

// Starts the input for s.state and returns its result code. It is also called to repeat a
// question, so anything set here is set again at each repeat.
int16_t Show(TTablesState& s) {
  int16_t result = 0;
  switch (s.state) {
    case kMenu:
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 4274, true);
      SetFunctionKeyMsg(2, kLabelAdd, true);
      SetFunctionKeyMsg(3, 3598, true);
      SetFunctionKeyMsg(4, 3599, true);
      SetFunctionKeyMsg(6, 3600, true);
      SetFunctionKeyMsg(7, 3601, true);
      SetExitKey();
      RedrawFunctionKeys();
      ShowMenuName(ByKind(s.kind, 347, 348, 349));
      PromptMsg(ByKind(s.kind, 1020, 809, 813));
      s.arg.idle = TIdleDrawArgRec{};
      CallIdleDraw(0, s.arg.idle, result);
      return result;
    case kShown:
      s.arg.key = TKeyArgRec{};
      CallGetKey(s.arg.key, result);
      return result;
    case kScaleName:
    case kChangeName:
      ClearFunctionKeys();
      SetExitKey();
      RedrawFunctionKeys();
      s.arg.edit = TEditStringArgs{};
      CallEditString(s.name.b, 8, s.arg.edit, result);
      return result;
    case kScaleValue:
    case kChangeValue:
      PromptMsg(835);
      s.arg.real = TRealArgRec{};
      CallGetReal(&s.scaleValue, 15, s.arg.real, result);
      return result;
    // The table was already put on the keys by MenuStep. After a key without an entry this state
    // simply waits again, with the labels still in place.
    case kChoose:
    case kDelete: {
      s.arg.idle = TIdleDrawArgRec{};
      CallIdleDraw(0, s.arg.idle, result);
      return result;
    }
    case kAddAngle:
    case kChangeAngle:
      // An added angle begins at 0 each time the question is put. A changed one keeps the old
      // value from kChoose, and the table stays on the keys.
      if (s.state == kAddAngle) {
        s.value = 0;
        ClearFunctionKeys();
        SetExitKey();
        RedrawFunctionKeys();
      }
      PromptMsg(818);
      s.arg.angle = TAngleArgRec{};
      CallGetAngle(&s.value, 1, s.arg.angle, result);
      return result;
    case kAddLength:
    case kChangeLength:
      // Unlike for angles, the 0 for an added length comes from MenuStep, so repeating the
      // question does not reset the value here.
      if (s.state == kAddLength) {
        ClearFunctionKeys();
        SetExitKey();
        RedrawFunctionKeys();
      }
      PromptMsg(824);
      s.arg.length = TGetLengthArgs{};
      CallGetLength(&s.value, s.arg.length, result);
      return result;
    case kSave:
    case kLoad:
      s.fileName = "";
      ClearFunctionKeys();
      RedrawFunctionKeys();
      // The file selection of this build may be missing: the menu stays.
      if (!CommandBuilt(kCmdSelectFile)) {
        ShowCommandUnavailable(kCmdSelectFile);
        // The state has to change before the nested call; otherwise Show would enter this branch
        // again without end.
        s.state = kMenu;
        return Show(s);
      }
      KernelGlobals->FileDialogKind = s.state == kSave ? 2 : 1;
      s.arg.file = TSelectFileArgRec{};
      CallSelectFile(s.fileName.b, ByKind(s.kind, 829, 810, 814), kPathLists,
                     s.state == kSave ? ByKind(s.kind, 830, 811, 815) : ByKind(s.kind, 831, 812, 816),
                     s.fullName.b, 1, 1, 1, s.arg.file, result);
      return result;
    default: return kResultDone;
  }
}

// Acts on the key that ended the menu's wait. Keys without a function leave the state alone, so
// the menu is shown again.
int16_t MenuStep(TTablesState& s) {
  const int16_t count = CountOf(s.kind);
  switch (FnKeyIndex(s.arg.idle.key)) {
    case 1:
      ShowTableOnKeys(s.kind);
      PromptMsg(837);
      s.state = kShown;
      break;
    case 2:
      // This is the check that keeps additions inside the arrays; the later steps raise the count
      // without testing it again.
      if (count >= kValueTableMax) {
        InfoMsg(ByKind(s.kind, 832, 817, 822));
        break;
      }
      if (s.kind == 0) {
        s.name = "";
        PromptMsg(834);
        s.state = kScaleName;
      } else if (s.kind == 1) {
        s.state = kAddAngle;
      } else {
        s.value = 0;
        s.state = kAddLength;
      }
      break;
    case 3:
      ShowTableOnKeys(s.kind);
      PromptMsg(ByKind(s.kind, 836, 820, 823));
      s.state = kChoose;
      break;
    case 4:
      ShowTableOnKeys(s.kind);
      PromptMsg(ByKind(s.kind, 833, 819, 825));
      s.state = kDelete;
      break;
    case 6: s.state = kSave; break;
    case 7: s.state = kLoad; break;
    case 20: s.state = 0; return kResultDone;
    default: break;
  }
  return Show(s);
}

// A typed scale value stored as entry n (count + 1 for a new one).
bool StoreScale(TTablesState& s, int16_t n) {
  // Written as a negated comparison so that a NaN is refused along with zero, negative and tiny
  // values. On false the caller keeps its state and the value is asked for again.
  if (!(s.scaleValue > kTolerance)) {
    InfoMsg(1627);
    return false;
  }
  s.zoom = ViewZoom();
  // The count is raised before the sort, since ValueTableSort only looks at counted entries and
  // would leave a new one at the end.
  if (n > ScaleCount()) ScaleCount() = n;
  StoreScaleName(n, s.name);
  SetScaleEntry(n, s.scaleValue);
  // Sorting may move the new entry and the current one to other numbers, so the current step is
  // found again by its zoom, not by its old number.
  ValueTableSort(0);
  SelectNearestScale(s.zoom);
  return true;
}

int16_t FileStep(TTablesState& s) {
  // A nonzero status ends the selection without a file operation and goes back to the menu.
  if (s.arg.file.status != 0) {
    s.state = kMenu;
    return Show(s);
  }
  Str255 full;
  GetPath(kPathLists, full);
  std::string name = full.str() + s.fileName.str();
  ShortStr<255> ext;
  // These are the message numbers that Show also passes to CallSelectFile; keep the two places the
  // same.
  MsgSet(ext, 255, ByKind(s.kind, 829, 810, 814));
  name += ext.str();
  full = name;
  bool ok = false;
  const bool saving = s.state == kSave;
  if (s.kind == 0) {
    if (saving) {
      ok = ScaleListWrite(full);
    } else {
      s.zoom = ViewZoom();
      ok = ScaleListLoad(full);
      if (ok) {
        ValueTableSort(0);
        SelectNearestScale(s.zoom);
      }
    }
  } else {
    // Reading goes into a copy, so a failed read leaves the table in use untouched.
    TValueList list{};
    list.count = CountOf(s.kind);
    std::memcpy(list.value, Values(s.kind), sizeof list.value);
    if (saving) {
      ok = ValueListWrite(list, full);
    } else {
      ok = s.kind == 1 ? ValueListRead17(list, full) : ValueListRead18(list, full);
      if (ok) {
        std::memcpy(Values(s.kind), list.value, sizeof list.value);
        // The count from the file is limited to 0..18 before it is stored.
        Count(s.kind) = list.count < 0 ? 0 : list.count > kValueTableMax ? kValueTableMax : list.count;
      }
    }
  }
  // A failure is reported by the list operation; the selection comes again.
  if (!ok) return Show(s);
  ShortStr<255> t;
  MsgSet(t, 255, 826);
  MsgAddStr(t, 255, plat::CharToOem(full.str()));  // a platform text on the info line
  MsgAdd(t, 255, saving ? 827 : 828);
  ShowInfoText(t);
  s.state = kMenu;
  return Show(s);
}

int16_t CmdValueTables(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TTablesState, TStatePlace::kAligned> kFrame{
      [](TTablesState& s, void* arg) -> int16_t {
        // The argument, when given, points to the table kind; without one, or with a kind outside
        // 0..2, the scales are edited.
        s.kind = arg ? *static_cast<const int16_t*>(arg) : 0;
        if (s.kind < 0 || s.kind > 2) s.kind = 0;
        s.state = kMenu;
        return Show(s);
      },
      [](TTablesState& s) -> int16_t {
        const int16_t count = CountOf(s.kind);
        switch (s.state) {
          case kMenu: return MenuStep(s);
          case kShown: s.state = kMenu; return Show(s);
          case kScaleName:
          case kChangeName:
            if (s.arg.edit.endedByKey) {
              if (FnKeyIndex(s.arg.edit.key) == 20) s.state = kMenu;
              return Show(s);
            }
            // Turns the stored second factor back into the scale value the user knows: 0.64 is
            // offered as 32 / 0.64 = 50.
            if (s.state == kChangeName) s.scaleValue = 32 / Win().scaleTable[s.entry - 1].get();
            s.state = s.state == kScaleName ? kScaleValue : kChangeValue;
            return Show(s);
          case kScaleValue:
          case kChangeValue:
            if (s.arg.real.result != 0) {
              if (FnKeyIndex(s.arg.real.key) == 20) s.state = kMenu;
              return Show(s);
            }
            // A new scale goes to count + 1, a changed one back to its own entry. With 5 scales,
            // adding writes entry 6.
            if (StoreScale(s, s.state == kScaleValue ? int16_t(count + 1) : int16_t(s.entry))) s.state = kMenu;
            return Show(s);
          case kChoose:
          case kDelete: {
            const int16_t n = FnKeyIndex(s.arg.idle.key);
            if (n == 20) {
              s.state = kMenu;
              return Show(s);
            }
            // Keys beyond the last entry are ignored: with 5 entries, key 6 just repeats the wait.
            if (n < 1 || n > count) return Show(s);
            if (s.state == kDelete) {
              // Must come before the deletion, so that the nearest remaining scale is measured
              // from the zoom now in use.
              if (s.kind == 0) s.zoom = ViewZoom();
              ValueTableDelete(s.kind, n);
              if (s.kind == 0) SelectNearestScale(s.zoom);
              s.state = kMenu;
              return Show(s);
            }
            s.entry = n;
            if (s.kind == 0) {
              std::string name(Win().names[n - 1], 8);
              name.resize(plat::TrimTextRightOf(name, " ").size());
              s.name = name;
              PromptMsg(834);
              s.state = kChangeName;
            } else {
              s.value = Values(s.kind)[n - 1];
              s.state = s.kind == 1 ? kChangeAngle : kChangeLength;
            }
            return Show(s);
          }
          case kAddAngle:
          case kChangeAngle:
          case kAddLength:
          case kChangeLength: {
            const bool angle = s.state == kAddAngle || s.state == kChangeAngle;
            // The state tells which union member was filled; the angle and length records must not
            // be read for one another.
            const bool ended = angle ? s.arg.angle.result != 0 : s.arg.length.endedByKey != 0;
            const int16_t key = angle ? s.arg.angle.key : s.arg.length.endKey;
            if (ended) {
              if (FnKeyIndex(key) == 20) s.state = kMenu;
              return Show(s);
            }
            int16_t n = int16_t(s.entry);
            // Raising the count first makes n the number of the new last entry: from 4 entries, n
            // is 5 and the value lands in index 4.
            if (s.state == kAddAngle || s.state == kAddLength) n = ++Count(s.kind);
            Values(s.kind)[n - 1] = s.value;
            ValueTableSort(s.kind);
            s.state = kMenu;
            return Show(s);
          }
          case kSave:
          case kLoad: return FileStep(s);
          default: return kResultDone;
        }
      },
      [](TTablesState& s) {
        s.state = 0;
      },
      CmdDrawingAndGlobals, true};
  return RunCmdPrompts(kFrame, mode, state, arg);
}

}  // namespace

// Repeats passes over neighbouring pairs until one pass swaps nothing. The strict comparison keeps
// equal entries in order and lets the loop end. Scale values 1, 50 and 100 have second factors 32,
// 0.64 and 0.32, so they end up as 100, 50, 1.
void ValueTableSort(int16_t kind) {
  const int16_t count = CountOf(kind);
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < count; ++i) {
      if (kind == 0) {
        if (Win().scaleTable[i].get() > Win().scaleTable[i + 1].get()) {
          SwapScales(Win(), i, i + 1);
          swapped = true;
        }
      } else {
        float* v = Values(kind);
        if (v[i] > v[i + 1]) {
          std::swap(v[i], v[i + 1]);
          swapped = true;
        }
      }
    }
  }
}

void ValueTableDelete(int16_t kind, int16_t n) {
  const int16_t count = CountOf(kind);
  if (n < 1 || n > count) return;
  for (int i = n - 1; i + 1 < count; ++i) {
    // Swapping carries the deleted scale to the end, where the lower count drops it: deleting B
    // from A B C D gives A C D, with B behind them. Plain values are just copied down.
    if (kind == 0) SwapScales(Win(), i, i + 1);
    else Values(kind)[i] = Values(kind)[i + 1];
  }
  Count(kind) = int16_t(count - 1);
  ValueTableSort(kind);
}

void SelectNearestScale(float zoom) {
  TWindowRec& w = Win();
  const int16_t count = CountOf(0);
  // With the last scale deleted the zoom is free and stays as it is.
  if (count == 0) {
    w.zoomStep.set(0);
    ShowZoomName();
    return;
  }
  // Only a strictly smaller distance replaces the choice, so a tie goes to the lower number. With
  // factors 0.5, 1 and 2, zoom 1.4 is 0.9, 0.4 and 0.6 away and picks step 2.
  int16_t n = 1;
  for (int16_t i = 2; i <= count; ++i)
    if (std::fabs(w.zoomFactors[i - 1].get() - zoom) < std::fabs(w.zoomFactors[n - 1].get() - zoom)) n = i;
  const float z1 = w.zoomFactors[n - 1].get();
  if (z1 > 0 && z1 != zoom) {
    // The window's centre stays where it was.
    float cx = 0, cy = 0;
    // The centre has to be read before ViewSetZoom and put back after it, and the redraw comes
    // last so that it shows the final view.
    ViewCentre(cx, cy);
    ViewSetZoom(z1, n);
    ViewCentreAt(cx, cy);
    RedrawDrawing(true);
  } else {
    // The zoom itself needs no change here, so only the step number is updated and the redraw is
    // saved.
    w.zoomStep.set(n);
  }
  ShowZoomName();
}

void RegisterValueTablesCommand() { RegisterCommand(kCmdTables, CmdValueTables); }
