// The coordinate input command.
#include "commands/draw2d/input/coordinput.h"

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/heapframe.h"
#include "shell/libstubs.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/lengthinput.h"
#include "kernel/database/drawing.h"
#include "kernel/geometry/vecmath.h"

namespace {

constexpr int16_t kKeyInsert = 338, kKeySpace = 32, kKeyLeave = 349;
// The caller's option bit of the typed vector.
constexpr uint8_t kOptVector = 0x04;

struct TCoordInputState {
  int32_t state;
  float distance, angle, elevation;
  TVec3 typed;  // x, y, z of the cartesian modes; z of the cylindrical ones
  TVec3 base;
  uint8_t savedOMode;
  uint8_t vector;  // the typed vector: dx, dy, dz from the caller's start
  TPointArgRec point;
  TGetLengthKeysArgs length;
  TAngleKeysArgRec angleRec;
  int16_t result;
};

bool g_waiting = false;
int16_t g_mode = 0;

// The first state of the typed input of each mode.
constexpr int32_t kFirstTyped[6] = {2, 5, 8, 11, 14, 17};

struct TTypedStep {
  int16_t prompt;  // the prompt message
  int what;        // 0 x, 1 y, 2 z, 3 distance, 4 angle, 5 elevation
  bool angle;
};
// States 2..19.
constexpr TTypedStep kSteps[18] = {
    {974, 0, false},  {975, 1, false},  {5646, 2, false}, {976, 0, false},  {977, 1, false},
    {5647, 2, false}, {5648, 3, false}, {5649, 4, true},  {5650, 2, false}, {5651, 3, false},
    {5652, 4, true},  {5653, 2, false}, {5654, 3, false}, {5655, 4, true},  {5656, 5, true},
    {5657, 3, false}, {5658, 4, true},  {5659, 5, true},
};

float* Variable(TCoordInputState& s, int what) {
  switch (what) {
    case 0: return &s.typed.x;
    case 1: return &s.typed.y;
    case 2: return &s.typed.z;
    case 3: return &s.distance;
    case 4: return &s.angle;
    default: return &s.elevation;
  }
}

TOpenDrawing* D() { return Dwg(); }

void Leave(TCoordInputState& s) {
  if (TOpenDrawing* d = D()) d->oMode = s.savedOMode;
  g_waiting = false;
}

int16_t Action(TCoordInputState& s, TPointArgRec& a) {
  g_waiting = false;
  if (s.state == 1) {
    g_waiting = true;
    s.point = TPointArgRec{};
    CallGetPointOpt(a.options, 4, s.point, s.result);
    s.point.flag = 1;  // the coordinate bar shows the cursor in the input's mode
    return s.result;
  }
  if (s.state >= 2 && s.state <= 19) {
    const TTypedStep& t = kSteps[s.state - 2];
    float* var = Variable(s, t.what);
    if (!s.vector) *var = 0.0f;
    const int16_t prompt = s.vector ? int16_t(kMsgVectorPrompt + t.what) : t.prompt;
    if (t.angle) {
      s.angleRec = TAngleKeysArgRec{};
      CallGetAngleKeys(prompt, var, 0, s.angleRec, s.result);
    } else {
      s.length = TGetLengthKeysArgs{};
      CallGetLengthKeys(prompt, var, 0, s.length, s.result);
    }
    return s.result;
  }
  Leave(s);
  return kResultDone;
}

// The caller's record gets the answer (0 a point, 2 the key the point
// input ended with) and the input ends.
int16_t Finish(TCoordInputState& s, TPointArgRec& a, const TVec3& p, uint8_t kind = 0) {
  a.resultKind = kind;
  a.point = p;
  a.keyCode = s.point.keyCode;
  a.keySlot = s.point.keySlot;
  s.state = 0;
  return Action(s, a);
}

TVec3 Add(const TVec3& a, const TVec3& b) { return TVec3{a.x + b.x, a.y + b.y, a.z + b.z}; }

int16_t Answer(TCoordInputState& s, TPointArgRec& a) {
  const int32_t st = s.state;
  if (st == 1) {
    if (s.point.resultKind == 0) return Finish(s, a, s.point.point);
    if (s.point.resultKind != 2) return Action(s, a);
    const int16_t key = s.point.keyCode;
    if (key == kKeyInsert) {
      g_mode = int16_t((g_mode + 1) % 6);
      ShowInfoMsg(int16_t(kMsgCoordModeInfo - 5000 + g_mode));
      return Action(s, a);
    }
    if (key == kKeySpace) {
      s.base = KernelGlobals ? KernelGlobals->RefPoint : TVec3{};
      s.state = kFirstTyped[g_mode];
      return Action(s, a);
    }
    return Finish(s, a, s.point.point, 2);
  }
  // Shift+F10 while the vector is typed gives that key and no vector.
  if (s.vector && st >= 2 && st <= 4 && s.length.endKey == kKeyLeave) {
    s.point.keyCode = kKeyLeave;
    s.point.keySlot = 20;
    return Finish(s, a, s.typed, 2);
  }
  // The modes relative to the reference point finish on the base, the
  // others on the drawing origin.
  const TVec3 origin{};
  switch (st) {
    case 4: return Finish(s, a, Add(s.base, s.typed));
    case 7: return Finish(s, a, Add(origin, s.typed));
    case 10:
    case 13: {
      TVec3 p;
      CylToCart(TVec3{s.distance, s.angle, s.typed.z}, p);
      return Finish(s, a, Add(st == 10 ? s.base : origin, p));
    }
    case 16:
    case 19: {
      TVec3 p;
      SphToCart(TVec3{s.distance, s.angle, s.elevation}, p);
      return Finish(s, a, Add(st == 16 ? s.base : origin, p));
    }
    default:
      if (st >= 2 && st <= 18) {
        s.state = st + 1;
        return Action(s, a);
      }
      s.state = 0;
      return Action(s, a);
  }
}

}  // namespace

// Without the caller's record the answers go to a scratch record.
int16_t CmdCoordInput(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TCoordInputState> kFrame{
      [](TCoordInputState& s, void* arg) -> int16_t {
        TPointArgRec scratch{};
        TPointArgRec& a = arg ? *static_cast<TPointArgRec*>(arg) : scratch;
        s = TCoordInputState{};
        if (TOpenDrawing* d = D()) {
          s.savedOMode = d->oMode;
          d->oMode = 0;
        }
        s.state = 1;
        if (a.options & kOptVector) {
          // The vector is the typed x, y, z relative to the origin.
          s.vector = 1;
          s.typed = a.point;
          s.base = TVec3{};
          s.state = kFirstTyped[0];
        }
        return Action(s, a);
      },
      [](TCoordInputState& s, void* arg) -> int16_t {
        TPointArgRec scratch{};
        return Answer(s, arg ? *static_cast<TPointArgRec*>(arg) : scratch);
      },
      [](TCoordInputState& s, void*) -> int16_t {
        Leave(s);
        return kResultDone;
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

void CallCoordVector(const TVec3& start, TPointArgRec& rec, int16_t& result) {
  CallCoordInputMode(kOptVector, rec, result);
  rec.point = start;
}

// The record holds the nested inputs' pointers: it lives on the heap.
void RegisterCoordInput() { RegisterCommand(kCmdCoordInput, OnHeap<CmdCoordInput>); }

bool CoordInputWaiting() { return g_waiting; }
int16_t CoordInputMode() { return g_mode; }
void SetCoordInputMode(int16_t mode) { g_mode = int16_t(mode >= 0 && mode <= 5 ? mode : 0); }
