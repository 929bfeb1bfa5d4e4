// Point input (sub-command 3): a click, Enter, a snapped point or a point
// built from typed distances and angles, or a key that ends the input;
// other keys go to the global function keys while the input goes on.
#include <cmath>
#include <cstring>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/input/inputcmds.h"
#include "commands/draw2d/snap/snapsearch.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/base/viewslots.h"
#include "kernel/geometry/matrix.h"

namespace {

constexpr int16_t kKeyEnter = 13, kKeySpace = 32, kKeyInsert = 338, kKeyGlobal = 402, kKeyExit = 349;
constexpr int16_t kPromptDirection = 2816, kInfoDistanceTaken = 6175, kInfoPlanView = 1593;
constexpr int16_t kPickSet = 9;
constexpr int16_t kSnapLetterCode = 513;

struct TSavedDrag {
  int16_t mode;
  TVec3 base;
  uint8_t box, rubber, textCursor;
};

// One nested input runs at a time, so their records share storage. Each is assigned afresh before
// its call, and its answer must be read before the next one starts.
union TNestedArgs {
  TGetLengthKeysArgs length;
  TAngleKeysArgRec angle;
  TPointArgRec point;
  TEscapeArgRec escape;
};

struct TPointState {
  TCmdInputRec in;
  uint8_t snapped;
  // 1 waits for a click or key; 2 to 9 ask typed values in pairs (2-3, 4-5, 6-7, 8-9); 15 asks a
  // direction by point; 10, 11 and 16 run a global key; 20 and 30 run a nested command; 50 toggles
  // the pick set; 0 is done.
  int32_t state;
  TSavedDrag drag;
  uint8_t savedRefMarker;
  float distance, angle, dx, dy;
  TVec3 base;
  TSavedKeys keys;
  // The caller's flag as it was on entry. The record's own flag is cleared then and reused to
  // report that the point was transformed.
  uint8_t coordBar;
  ShortStr<80> prompt;
  char menuName[8];
  uint8_t hadPoint;
  int16_t escapeKey;  // the key handed to the global function keys
  TNestedArgs nested;
  int16_t result;
};

TKernelGlobals& G() { return *KernelGlobals; }

// The working view the input works in: the view-kind word's, unless it is 5
// (keep the current one).
void SwitchView(const TPointArgRec& a) {
  if (a.mode != 5) SetViewKind(a.mode);
}

// Taken once on Enter, because nested inputs clear and replace the drag display; each return to
// state 1 puts the caller's preview back from here.
void SaveDrag(TSavedDrag& d) {
  const TDragState& s = DragState();
  d = TSavedDrag{s.DragMode, s.DragBase, s.DragBoxOn, s.DragRubberLine, G().TextCursorOn};
}

void RestoreDrag(const TSavedDrag& d) {
  TDragState& s = DragState();
  s.DragMode = d.mode;
  s.DragBase = d.base;
  s.DragBoxOn = d.box;
  s.DragRubberLine = d.rubber;
  G().TextCursorOn = d.textCursor;
}

void ClearDrag() {
  DragClear();
  G().TextCursorOn = 0;
}

// Empties the pick set unless the keep flag holds it once.
void PickSetEmpty() {
  if (G().PickSetOn && !G().PickSetKeep) {
    HighlightClearAll(true, true);
    SelSetClear(kPickSet);
    G().PickSetOn = 0;
  }
  G().PickSetKeep = 0;
}

// Ctrl+left: the nearest symbol, polyline, solid, block, slab or wall in or
// out of the pick set.
void PickSetToggle(const TVec3& at) {
  if (!Dwg() || !Dwg()->open) return;
  TEntScan scan{};
  ScanInit(scan);
  for (int16_t k : {11, 14, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 32}) ScanAddType(scan, k);
  TEntRec ent{};
  if (!EntPick(ent, at, scan, true, false)) return;
  G().PickSetOn = 1;
  if (EntInSelSet(kPickSet, ent)) {
    EntHighlight(false, ent, true, true);
    SelSetRemove(kPickSet, ent);
  } else {
    EntHighlight(true, ent, true, true);
    SelSetAdd(kPickSet, ent);
  }
}

float Elevation() { return G().CurBase; }

TVec3 Polar(const TVec3& b, float a, float d) { return TVec3{b.x + d * std::cos(a), b.y + d * std::sin(a), b.z}; }

int16_t CoordMode() {
  TOpenDrawing* d = Dwg();
  if (!d) return 0;
  // The drawing can carry a second coordinate mode that applies while its alternative settings are
  // on.
  return d->altSettings ? d->altCoordMode : d->coordMode;
}

// The hot letters of messages 1140 and 1141: a character at position p
// becomes 511 + p.
int16_t HotLetterCode(int16_t ch) {
  for (int i = 0; i < 2; ++i) {
    ShortStr<80>& t = G().SnapLetters[i];
    // The letters are fetched on first use and kept in the globals afterwards.
    if (t.empty()) MsgSet(t, 80, int16_t(1140 + i));
  }
  const std::string letters = G().SnapLetters[0].str() + G().SnapLetters[1].str();
  const size_t at = letters.find(char(ch));
  // With the letters "AB", 'B' is found at index 1 and becomes 513, the code PointStepKey treats
  // as object snap. A character that is not found keeps its own code.
  return at == std::string::npos ? ch : int16_t(512 + at);
}

// Ends the input in state 0 but does no bookkeeping: the Step routine calls AfterEnd next, and
// ShowState then calls Finish.
void EndWithPoint(TPointState& s, TPointArgRec& a, const TVec3& p) {
  a.resultKind = 0;
  a.point = p;
  s.hadPoint = 1;
  s.state = 0;
}

// Object snap at the cursor; true when a point was found.
bool ObjectSnap(TPointState& s, TPointArgRec& a) {
  if (!G().InWindow) return false;
  TVec3 p{s.in.x, s.in.y, s.in.z};
  if (!SnapAtPoint(p)) return false;
  s.snapped = 1;
  a.flag = 0;
  G().CursorRaw[0] = p.x;
  G().CursorRaw[1] = p.y;
  EndWithPoint(s, a, p);
  return true;
}

// The first input of the typed coordinates by the coordinate mode.
void StartTyped(TPointState& s) {
  // The keys are saved here since the length and angle inputs put up their own; StepTyped restores
  // them when the point is built.
  SaveFunctionKeys(s.keys);
  s.base = G().RefPoint;
  const int16_t m = CoordMode();
  if (m < 0) return;
  // Picks the first state of a pair: mode 0 relative distance and angle, 1 the same from the
  // origin, 2 relative x and y, anything higher x and y from the origin. A negative mode leaves
  // state 1, and the wait simply starts again.
  s.state = m == 0 ? 2 : m == 1 ? 4 : m == 2 ? 6 : 8;
}

void PointStepPointer(TPointState& s, TPointArgRec& a) {
  const TVec3 cursor{s.in.x, s.in.y, s.in.z};
  switch (s.in.button) {
    case 1: PickSetEmpty(); EndWithPoint(s, a, cursor); break;
    case 2: PickSetEmpty(); ObjectSnap(s, a); break;
    case 5:
      // The caller's option bit turns the button into an ordinary point; without it the nested
      // command of state 20 runs and the input continues afterwards.
      if (a.options & 1) EndWithPoint(s, a, cursor);
      else s.state = 20;
      PickSetEmpty();
      break;
    case 6:
      ObjectSnap(s, a);
      // Replaces the 0 that a successful snap has just set, so the input goes on through state 30
      // unless option bit 2 is given.
      if (!(a.options & 2)) s.state = 30;
      PickSetEmpty();
      break;
    case 9: s.state = 50; break;
    default: break;
  }
}

void PointStepKey(TPointState& s, TPointArgRec& a) {
  int16_t key = s.in.key;
  switch (key) {
    // These keys leave the pick set alone; any other key empties it before it is handled.
    case 27: case kKeyLeft: case kKeyRight: case kKeyPgUp: case kKeyPgDn: case kKeyUp: case kKeyDown: case 117: case 85: break;
    default: PickSetEmpty(); break;
  }
  const TVec3 cursor{s.in.x, s.in.y, s.in.z};
  if (key == kKeyEnter) {
    EndWithPoint(s, a, cursor);
    G().InputSource = 1;
    return;
  }
  if (key == kKeySpace || (key == kKeyInsert && s.coordBar)) {
    // With the coordinate bar on, the key goes back to the caller together with the cursor point;
    // otherwise it starts the typed coordinates.
    if (s.coordBar) {
      a.resultKind = 2;
      a.keyCode = key;
      a.point = cursor;
      s.state = 0;
    } else {
      StartTyped(s);
    }
    return;
  }
  if (key >= 32 && key <= 255) {
    key = HotLetterCode(key);
    a.keyCode = key;
    if (key == kSnapLetterCode) {
      G().InputSource = 2;
      // If nothing is found the state stays 1 and the input keeps waiting, so the letter does not
      // end it.
      ObjectSnap(s, a);
      return;
    }
    a.resultKind = 2;
    s.state = 0;
    return;
  }
  a.resultKind = 2;
  a.keyCode = key;
  s.state = 0;
}

// After a step that ended the input: the point's bookkeeping, the key's
// number, and keys that go to the global function keys instead.
void AfterEnd(TPointState& s, TPointArgRec& a) {
  if (a.resultKind == 0) {
    if (!G().SymPageShown) {
      G().RefPoint = a.point;
      G().RefPointValid = 1;
      DragState().DragBase = a.point;
    }
  }
  a.keySlot = FnKeyIndex(a.keyCode);
  // These two keys belong to the coordinate bar's caller and must not be passed on to the global
  // function keys.
  if (s.coordBar && (a.keyCode == kKeySpace || a.keyCode == kKeyInsert)) return;
  // A key with no function-key slot reopens the input: state 10 replaces the 0, runs the global
  // key and then waits for a point again. Without defaultMode the key is returned to the caller.
  if (a.resultKind == 2 && a.keySlot < 0 && a.defaultMode && s.state == 0) {
    if (a.mode == 0 && a.keyCode == 384) {
      InfoMsg(kInfoPlanView);
      return;
    }
    s.escapeKey = a.keyCode;
    s.state = 10;
  }
}

// Runs after AfterEnd, so the reference point holds the point as it was given, before its z is set
// to the elevation and before any transformation.
void Finish(TPointState& s, TPointArgRec& a) {
  ClearDrag();
  G().CursorPoint.z = Elevation();
  if (!(s.hadPoint && a.resultKind == 0)) return;
  a.point.z = Elevation();
  if (!s.coordBar) return;
  // The coordinate bar works in model coordinates: a plan or parallel
  // view's point goes back through the inverse of the working view.
  a.flag = 0;
  const int16_t kind = CurrentViewKind();
  if (kind == 0 || IsViewKindOne(kind)) {
    TVec3 model = a.point;
    MatrixTransformCopy(model, WorkingView().inverse);
    a.point = model;
    a.flag = 1;
  }
}

// ---- Typed coordinates: first and second inputs ----

struct TTypedInput {
  int16_t sub;     // 13 length by keys, 15 angle by keys, 599 length or point
  int16_t prompt;
  bool refMarker;
  // The field of the state that receives the value, which lets StartNested handle all eight inputs
  // alike.
  float TPointState::*into;
};

const TTypedInput* TypedInput(int32_t state) {
  static const TTypedInput kInputs[] = {
      {13, 970, true, &TPointState::distance}, {15, 971, true, &TPointState::angle},  // 2, 3
      {13, 972, false, &TPointState::distance}, {15, 973, false, &TPointState::angle}, // 4, 5
      {13, 974, true, &TPointState::dx},       {599, 975, true, &TPointState::dy},     // 6, 7
      {13, 976, false, &TPointState::dx},      {13, 977, false, &TPointState::dy},     // 8, 9
  };
  // The table starts at state 2, so state 6 reads entry 4, the relative x. Entries and state
  // numbers must be kept in step.
  return state >= 2 && state <= 9 ? &kInputs[state - 2] : nullptr;
}

TVec3 DrawingOrigin() { return TVec3{0, 0, 0}; }

TVec3 BuildTyped(const TPointState& s, int32_t state) {
  if (state == 3) return Polar(s.base, s.angle, s.distance);
  if (state == 5) return Polar(DrawingOrigin(), s.angle, s.distance);
  const TVec3 b = state == 7 ? s.base : DrawingOrigin();
  // For x and y the angle and length are worked out first: 3 and 4 give a length of 5, and Polar
  // leads back to base + (3, 4). States 7 and 9 differ in the base alone.
  return Polar(b, float(std::atan2(s.dy, s.dx)), float(std::hypot(s.dx, s.dy)));
}

int16_t StartNested(TPointState& s, TPointArgRec& a) {
  const TTypedInput* in = TypedInput(s.state);
  ClearDrag();
  if (in->refMarker) {
    // The marker's old setting is saved here and put back by StepTyped, for the inputs whose
    // refMarker is set.
    s.savedRefMarker = G().ShowRefPoint;
    G().ShowRefPoint = 1;
  }
  float& v = s.*(in->into);
  v = 0;
  if (in->sub == 15) {
    s.nested.angle = TAngleKeysArgRec{};
    CallGetAngleKeys(in->prompt, &v, 0, s.nested.angle, s.result);
    // State 3 accepts a point in place of the angle; StepTyped then goes to state 15 to ask the
    // direction.
    s.nested.angle.allowPoint = s.state == 3 ? 1 : 0;
  } else {
    s.nested.length = TGetLengthKeysArgs{};
    if (in->sub == 13) CallGetLengthKeys(in->prompt, &v, 0, s.nested.length, s.result);
    else CallGetLengthOrPoint(in->prompt, &v, 0, s.nested.length, s.result);
  }
  (void)a;
  return s.result;
}

void StepTyped(TPointState& s, TPointArgRec& a) {
  const TTypedInput* in = TypedInput(s.state);
  if (in->refMarker) G().ShowRefPoint = s.savedRefMarker;
  const bool angle = in->sub == 15;
  const int16_t key = angle ? s.nested.angle.key : s.nested.length.endKey;
  const bool pointGiven = angle ? s.nested.angle.pointGiven : s.nested.length.pointFlag;
  // The global key abandons the typed value: after state 11 the input returns to state 1, not to
  // the length.
  if (!angle && key == kKeyGlobal) {
    s.escapeKey = key;
    s.state = 11;
    return;
  }
  switch (s.state) {
    case 2: InfoMsg(kInfoDistanceTaken); s.state = 3; return;
    case 4: s.state = 5; return;
    case 6: s.state = 7; return;
    case 8: s.state = 9; return;
    case 3:
    case 7:
      if (pointGiven) {
        // State 15 works with a distance, so the x value already typed takes that role when a
        // point is given instead of y.
        if (s.state == 7) s.distance = s.dx;
        s.state = 15;
        return;
      }
      break;
    default: break;
  }
  RestoreFunctionKeys(s.keys, true);
  EndWithPoint(s, a, BuildTyped(s, s.state));
}

// Sets up whatever the current state needs and returns its result code. Both Enter and Step finish
// here, so changing s.state is enough to choose the next input.
int16_t ShowState(TPointState& s, TPointArgRec& a) {
  switch (s.state) {
    case 1:
      // State 1 is also reached after nested inputs, which change keys, prompt and drag display;
      // all three are put back before waiting.
      RestoreFunctionKeys(s.keys, true);
      ShowPromptText(s.prompt);
      RestoreDrag(s.drag);
      WaitInput(0, s.in, s.result);
      return s.result;
    case 10:
    case 11:
    case 16:
      ClearDrag();
      s.nested.escape = TEscapeArgRec{};
      CallGlobalEscape(s.escapeKey, s.nested.escape, s.result);
      return s.result;
    case 15:
      ClearDrag();
      DragState().DragBase = s.base;
      DragState().DragMode = 116;
      DragState().DragRubberLine = 1;
      PromptMsg(kPromptDirection);
      ResetFunctionKeys();
      s.nested.point = TPointArgRec{};
      CallGetPoint(a.mode, s.nested.point, s.result);
      // With defaultMode off, the nested point input returns unknown keys instead of running them
      // itself, and the Step routine's state 15 decides about them.
      s.nested.point.defaultMode = 0;
      return s.result;
    case 20:
    case 30:
      // Identify (1119) and the point coordinates (552) with the cursor point.
      SaveFunctionKeys(s.keys);
      s.nested.point = TPointArgRec{};
      // The nested command works at the cursor position of the click that started it, raised to
      // the current elevation.
      s.nested.point.point = TVec3{s.in.x, s.in.y, Elevation()};
      CallWithRecord(s.state == 20 ? 1119 : 552, &s.nested.point, s.result);
      return s.result;
    // Yields once without starting an input; the following Step toggles the pick set at the stored
    // cursor position.
    case 50: return kResultIdle;
    case 0:
      Finish(s, a);
      return kResultDone;
    default: return TypedInput(s.state) ? StartNested(s, a) : int16_t(kResultDone);
  }
}

}  // namespace

int16_t CmdGetPoint(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TPointState> kFrame{
      [](TPointState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TPointArgRec*>(arg);
        s.prompt = FnKeyBar().prompt;
        SaveFunctionKeys(s.keys);
        s.coordBar = a.flag;
        a.flag = 0;
        a.secondFlag = 0;
        s.snapped = 0;
        s.hadPoint = 0;
        G().InputSource = 0;
        SaveDrag(s.drag);
        SwitchView(a);
        s.state = 1;
        return ShowState(s, a);
      },
      [](TPointState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TPointArgRec*>(arg);
        switch (s.state) {
          case 1:
            if (s.in.kind == 1) PointStepPointer(s, a);
            else PointStepKey(s, a);
            // AfterEnd may change the 0 to 10, so the state has to be looked at again by ShowState
            // rather than returning done here.
            if (s.state == 0) AfterEnd(s, a);
            break;
          case 10:
          case 11:
            SwitchView(a);
            s.state = 1;
            break;
          case 16:
            SwitchView(a);
            // After a global key the direction is asked again, measured from the reference point
            // as that key left it.
            s.base = G().RefPoint;
            s.state = 15;
            break;
          case 15: {
            const TPointArgRec& p = s.nested.point;
            if (p.resultKind == 0) {
              // The nested input has made the direction point the reference point, so the base is
              // put back first. AfterEnd then moves it to the result unless the symbol page is
              // shown.
              G().RefPoint = s.base;
              // The point given supplies a direction only: base (0, 0), point (3, 3) and distance
              // 10 give about (7.07, 7.07).
              const float dir = float(std::atan2(p.point.y - s.base.y, p.point.x - s.base.x));
              RestoreFunctionKeys(s.keys, true);
              EndWithPoint(s, a, Polar(s.base, dir, s.distance));
              AfterEnd(s, a);
            } else if (p.keyCode == kKeyGlobal) {
              s.escapeKey = p.keyCode;
              s.state = 11;
            } else if (p.keyCode == kKeyExit) {
              s.state = 1;
            } else {
              switch (p.keyCode) {
                // These codes are run as global keys whatever defaultMode says. Other keys need
                // defaultMode; without it the state stays 15 and the direction is asked again.
                case 209: case 210: case 211: case 212: case 218: case 219: case 515: case 531: case 534:
                  s.escapeKey = p.keyCode;
                  s.state = 16;
                  break;
                default:
                  if (a.defaultMode) {
                    s.escapeKey = p.keyCode;
                    s.state = 16;
                  }
                  break;
              }
            }
            break;
          }
          case 20:
          case 30:
            RestoreFunctionKeys(s.keys, true);
            ShowPromptText(s.prompt);
            s.state = 1;
            break;
          case 50:
            SwitchView(a);
            PickSetToggle(TVec3{s.in.x, s.in.y, s.in.z});
            s.state = 1;
            break;
          default:
            if (TypedInput(s.state)) {
              StepTyped(s, a);
              if (s.state == 0) AfterEnd(s, a);
            }
            break;
        }
        return ShowState(s, a);
      },
      [](TPointState& s, void* arg) -> int16_t {
        auto& a = *static_cast<TPointArgRec*>(arg);
        // Leaves through Finish so the drag display is cleared and a point already taken gets its
        // elevation, but without AfterEnd's reference point update.
        s.state = 0;
        Finish(s, a);
        return kResultDone;
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}
