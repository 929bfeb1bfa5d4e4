// The 3D diagnostics: command 1035 flips eight debug switches and takes the
// hidden-line resolution divisor, the length tolerance (its square follows)
// and two debug values; command 1038 picks a polyline and classifies points
// against it with the ray test below, showing the number on the info line.
#include "commands/draw3d/debug3d.h"

#include <cmath>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "commands/edit2d/transform/transfertrace.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/view3d/hiddenline.h"
#include "commands/draw3d/settings3d.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/lengthtol.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/polyvert.h"

// Keeps one process-wide set of debug values, classifies points against a closed outline with a
// horizontal ray, and drives both from two function-key commands. The commands are step machines:
// a show routine paints the keys and starts an input call, the command returns, and the next run
// reads the answer from the state record according to its step. In the point test a picked
// polyline is copied into the state, and every later point goes through PolyTestShow, which
// computes the extents, collects the vertices and prints the class. The length tolerance set by
// the first command is the one the ray test reads.
TDebug3DSettings& Debug3DSettings() {
  // The record must be static: the address of its first switch is handed out once, on the first
  // call, and has to stay valid for the rest of the run.
  static TDebug3DSettings d;
  // Switch 1 is read by the layer and zone transfers, which trace their runs.
  static const bool named = (SetTransferTraceSwitch(&d.switches[0]), true);
  (void)named;
  return d;
}

// ---- The point test ------------------------------------------------------------------------

int32_t PolyPointTestList(const TVec3& p, const std::vector<TPolyTestVertex>& verts, const TVec3& min,
                          const TVec3& max) {
  // The strict comparisons put the border of the box outside. With a box from 0 to 10, a point at
  // x = 10 returns -1 at once, before any edge is looked at.
  if (!(min.x < p.x && p.x < max.x && min.y < p.y && p.y < max.y)) return kPolyOutside;
  // The ray's end shares p's y, so the ray is horizontal and an edge is parallel to it only when
  // its two ends have the same y.
  const TVec3 far{1e15f, p.y, 0};
  const float tol = LengthTolerance();
  // Example: for the square (0,0), (10,0), (10,10), (0,10) and p = (5,5) the two level edges are
  // parallel and skipped, the right edge is met at (10,5) and counts, and the left edge is met at
  // (0,5) behind p and does not. One crossing is odd, so p is inside.
  int crossings = 0;
  bool pending = false;
  TVec3 pendingStart{};
  TVec3 a{}, b{};  // the current edge
  // Stays false until the first straight vertex, so bulge vertices at the head of the list do not
  // test the zero edge that a and b start with.
  bool haveEdge = false;
  const size_t n = verts.size();
  for (size_t i = 0; i < n; ++i) {
    if (verts[i].kind == 0) {
      a = verts[i].point;
      // The modulo closes the outline: with four vertices the edge of vertex 3 ends at vertex 0.
      b = verts[(i + 1) % n].point;
      haveEdge = true;
    }
    if (!haveEdge) continue;
    TVec3 x{};
    if (!IntersectLines(a, b, p, far, x)) {
      // Parallel: only an edge along the ray's line that holds p counts.
      if (std::abs(a.y - p.y) <= tol && ClassifyPointOnSegment(a, b, p) >= 0) return kPolyOnOutline;
      continue;
    }
    // IntersectLines works on the unbounded lines, so the meeting point has to be placed on the
    // edge first and on the ray afterwards. A negative class means that it misses the edge.
    const int16_t onEdge = ClassifyPointOnSegment(a, b, x);
    if (onEdge < 0) continue;
    if (onEdge == kSegNearA && !pending) continue;
    const int16_t onRay = ClassifyPointOnSegment(p, far, x);
    // The meeting point coincides with p itself, so p lies on this edge and no count is needed.
    if (onRay == kSegNearA) return kPolyOnOutline;
    if (onRay != kSegBetween && onRay != kSegBefore) return kPolyUndecided;
    const bool between = onRay == kSegBetween;
    if (onEdge == kSegBetween) {
      if (between) ++crossings;
    } else if (onEdge == kSegNearA) {
      // The ray passes through the vertex that joins the pending edge to
      // this one: a crossing only when the two edges lie on either side.
      if (between && SameSide2D(p, far, pendingStart, b) == -1) ++crossings;
      pending = false;
    } else if (between && !pending) {  // near the edge's second end
      // A hit at the edge's second end is held back until the next edge is known. For the diamond
      // (0,0), (5,-5), (10,0), (5,5) and p = (5,0) the ray runs through (10,0); the stored start
      // (5,-5) and the next end (5,5) lie on opposite sides, so the two edges count as one
      // crossing. A corner that only touches the ray adds none.
      pendingStart = a;
      pending = true;
    }
  }
  return crossings % 2 ? kPolyInside : kPolyOutside;
}

// Collects the linked vertices into a list and hands them to PolyPointTestList. The limit of
// 100000 ends the walk on a chain that loops, and a vertex that cannot be read ends it early, the
// test then running on what was collected. An empty list has no crossings and gives outside.
int32_t PolyPointTest(const TVec3& p, const TLglAddr& first, const TVec3& min, const TVec3& max) {
  std::vector<TPolyTestVertex> verts;
  TPolyvertRec v{};
  for (TLglAddr a = first; !IsNil(a) && verts.size() < 100000; a = v.next) {
    if (!PolyvertGet(v, a, first)) break;
    verts.push_back({v.kind, v.point});
  }
  return PolyPointTestList(p, verts, min, max);
}

void PolyTestShow(const TEntRec& polyline, const TVec3& p) {
  TVec3 min{}, max{};
  EntExtentsMerge(polyline, min, max, 1);
  Str255 t;
  MsgClear(t, 255);
  MsgAddInt(t, 255, PolyPointTest(p, polyline.pln.firstVert, min, max));
  ShowInfoText(t);
}

namespace {

// Returns the view command's number for the caller to pass on as its own result, after saving the
// current step. When that command is not built, the message is shown, the step stays as it was and
// -1 tells the caller to carry on with its own prompt.
int16_t PushView(int16_t& step, int16_t& saved, int16_t viewStep) {
  if (!CommandBuilt(kCmdView)) {
    ShowCommandUnavailable(kCmdView);
    return -1;
  }
  saved = step;
  step = viewStep;
  return kCmdView;
}

// ---- 1035 ------------------------------------------------------------------------------------

enum : int16_t { kDbgEnd = 0, kDbgMenu = 1, kDbgView = 2, kDbgDivisor = 3, kDbgTolerance = 4, kDbgViewValue = 5,
                 kDbgKernelValue = 7 };

// The input calls get pointers to value and count and their answers are read only on the next run
// of the command, so these buffers have to live in the state and not on the stack.
struct TDebug3DState {
  int16_t step, saved;
  float value;
  int16_t count;
  TPointArgRec point;
  TRealKeysArgRec real;
  TIntegerKeysArgRec integer;
};

void Debug3DKeys() {
  const TDebug3DSettings& d = Debug3DSettings();
  ShowMenuName(-54);
  ClearFunctionKeys();
  // Key n shows switch n - 1 under label 4352 + n: key 1 has label 4353 and switches[0], key 8 has
  // label 4360 and switches[7]. Debug3DKeyDo uses the same offset.
  for (int16_t n = 1; n <= 8; ++n) SetToggleKeyMsg(n, int16_t(4352 + n), d.switches[n - 1] != 0, true);
  static constexpr int16_t kValues[5] = {4388, 4389, 4336, 4552, 4500};
  for (int16_t i = 0; i < 5; ++i) SetFunctionKeyMsg(int16_t(11 + i), kValues[i], true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
}

int16_t DebugMenu(TDebug3DState& s) {
  s.step = kDbgMenu;
  Debug3DKeys();
  PromptMsg(5358);
  // Cleared before each prompt so that the key code of the previous answer cannot be read as a new
  // one.
  s.point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(5, s.point, result);
  return result;
}

// The current setting is put into s.value before the call, so an input that leaves the number
// alone writes the same setting back. The step decides later which setting receives it.
int16_t AskReal(TDebug3DState& s, int16_t step, int16_t prompt, float start) {
  s.step = step;
  ShowMenuName(-54);
  PromptMsg(prompt);
  s.value = start;
  s.real = TRealKeysArgRec{};
  int16_t result = 0;
  CallGetRealKeys(prompt, 0, &s.value, 0, s.real, result);
  return result;
}

int16_t AskInteger(TDebug3DState& s, int16_t step, int16_t prompt, int16_t start) {
  s.step = step;
  ShowMenuName(-54);
  PromptMsg(prompt);
  s.count = start;
  s.integer = TIntegerKeysArgRec{};
  int16_t result = 0;
  CallGetIntegerKeys(prompt, &s.count, 6, 0, s.integer, result);
  return result;
}

int16_t Debug3DKeyDo(TDebug3DState& s, int16_t slot) {
  TDebug3DSettings& d = Debug3DSettings();
  if (slot >= 1 && slot <= 8) {
    // Any nonzero value becomes 0 and zero becomes 1, so a switch holds just these two values
    // after its key was used.
    d.switches[slot - 1] = d.switches[slot - 1] ? 0 : 1;
    return DebugMenu(s);
  }
  switch (slot) {
    case 11: return AskReal(s, kDbgDivisor, 5020, HiddenLineSettings().divisor);
    case 12: return AskReal(s, kDbgTolerance, 5021, LengthTolerance());
    case 13: return AskInteger(s, kDbgViewValue, 5002, d.viewValue);
    case 14: return AskInteger(s, kDbgKernelValue, 5488, d.kernelValue);
    // The command this key once pushed does not exist; say so and go on.
    case 15: ShowCommandUnavailable(1039); break;
    case 19: {
      const int16_t r = PushView(s.step, s.saved, kDbgView);
      if (r >= 0) return r;
      break;
    }
    case 20:
      s.step = kDbgEnd;
      LyrEndLastGroup(DwgCurLayer());
      return kResultDone;
    default: break;
  }
  return DebugMenu(s);
}

}  // namespace

int16_t Debug3DCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TDebug3DState, TStatePlace::kAligned> kPrompts{
      [](TDebug3DState& s, void*) -> int16_t { return DebugMenu(s); },
      [](TDebug3DState& s) -> int16_t {
        TDebug3DSettings& d = Debug3DSettings();
        switch (s.step) {
          case kDbgMenu:
            // Only a key does something in the menu; a picked point falls through and the menu is
            // shown again.
            if (s.point.resultKind != 0) return Debug3DKeyDo(s, FnKeyIndex(s.point.keyCode));
            break;
          case kDbgDivisor:
            // Zero and negative entries are dropped and the old divisor stays.
            if (s.value > 0) HiddenLineSettings().divisor = s.value;
            break;
          case kDbgTolerance:
            // The function returns a reference, so this changes the tolerance for its other
            // readers too, among them the parallel-edge check of the point test.
            LengthTolerance() = s.value;
            break;
          case kDbgViewValue: d.viewValue = s.count; break;
          case kDbgKernelValue: d.kernelValue = s.count; break;
          default: break;
        }
        return DebugMenu(s);
      },
      [](TDebug3DState& s) { s.step = kDbgEnd; },
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- 1038 ------------------------------------------------------------------------------------

namespace {

enum : int16_t { kPtEnd = 0, kPtFirst = 1, kPtSecond = 2, kPtView = 3, kPtAngleB = 4, kPtAngleA = 5,
                 kPtReal = 6, kPtPick = 7, kPtTest = 9 };

struct TPolyTestState {
  int16_t step, saved;
  float angleA, angleB, real;
  TVec3 pick, first, second;
  TEntScan scan;
  int32_t display;   // 0, 1 or -1
  int32_t testMode;  // 0 pick again, 2 test points against the pick
  TEntRec polyline;
  TPointArgRec point;
  TAngleKeysArgRec angle;
  TRealKeysArgRec realKeys;
};

int16_t AskPoint(TPolyTestState& s, int16_t prompt, int16_t mode) {
  PromptMsg(prompt);
  s.point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(mode, s.point, result);
  return result;
}

int16_t ShowStep(TPolyTestState& s) {
  DragClear();
  ShowMenuName(-138);
  ClearFunctionKeys();
  switch (s.step) {
    case kPtFirst:
    case kPtSecond:
      SetFunctionKeyMsg(1, 3336, true);
      SetFunctionKeyMsg(2, 3530, true);
      SetFunctionKeyMsg(3, 3531, true);
      SetFunctionKeyMsg(5, 4526, true);
      SetFunctionKeyMsg(6, 4466, true);
      SetFunctionKeyMsg(19, 4377, true);
      SetFunctionKeyMsg(20, 3480, true);
      RedrawFunctionKeys();
      if (s.step == kPtFirst) return AskPoint(s, 5300, 4);
      DragState().DragBase = KernelGlobals->RefPoint = s.first;
      DragState().DragBoxOn = 1;
      return AskPoint(s, 5301, 4);
    case kPtPick:
      SetFunctionKeyMsg(20, 3480, true);
      RedrawFunctionKeys();
      return AskPoint(s, 5680, 4);
    default:
      // A step without a case of its own lands here and becomes the test step, so callers must set
      // the step before they call.
      s.step = kPtTest;
      // The three keys stand for the display values 0, 1 and -1 in this order, which is why the
      // third one is compared with -1 and not with its index.
      for (int16_t c = 0; c < 3; ++c) SetToggleKeyMsg(int16_t(1 + c), int16_t(4591 + c), s.display == (c == 2 ? -1 : c), true);
      SetFunctionKeyMsg(19, 4377, true);
      SetFunctionKeyMsg(20, 3480, true);
      RedrawFunctionKeys();
      return AskPoint(s, 5679, 5);
  }
}

// The answer is written through var after this function has returned, so var must be a field of
// the state. The saved step is restored when the command runs again.
int16_t AskAngle(TPolyTestState& s, int16_t step, int16_t prompt, float& var) {
  s.saved = s.step;
  s.step = step;
  PromptMsg(prompt);
  s.angle = TAngleKeysArgRec{};
  int16_t result = 0;
  CallGetAngleKeys(prompt, &var, 0, s.angle, result);
  return result;
}

int16_t PolyTestKeyDo(TPolyTestState& s, int16_t slot) {
  switch (slot) {
    case 1: return AskAngle(s, kPtAngleB, 366, s.angleB);
    case 2: return AskAngle(s, kPtAngleA, 679, s.angleA);
    case 3: {
      s.saved = s.step;
      s.step = kPtReal;
      PromptMsg(680);
      s.realKeys = TRealKeysArgRec{};
      int16_t result = 0;
      CallGetRealKeys(680, 0, &s.real, 0, s.realKeys, result);
      return result;
    }
    case 5:
    case 6:
      // Key 5 keeps asking for polylines after each pick, key 6 goes on to testing points against
      // the one picked.
      s.testMode = slot == 5 ? 0 : 2;
      s.saved = s.step;
      s.step = kPtPick;
      break;
    case 19: {
      const int16_t r = PushView(s.step, s.saved, kPtView);
      if (r >= 0) return r;
      break;
    }
    case 20: return kResultDone;
    default: break;
  }
  return ShowStep(s);
}

int16_t PolyTestResultKeyDo(TPolyTestState& s, int16_t slot) {
  switch (slot) {
    case 1: s.display = 0; break;
    case 2: s.display = 1; break;
    case 3: s.display = -1; break;
    case 19: {
      const int16_t r = PushView(s.step, s.saved, kPtView);
      if (r >= 0) return r;
      break;
    }
    // Goes back one level at a time, from testing to picking and from picking to the first point.
    case 20: s.step = s.step == kPtTest ? kPtPick : kPtFirst; break;
    default: break;
  }
  return ShowStep(s);
}

int16_t PolyTestPick(TPolyTestState& s) {
  s.pick = s.point.point;
  ScanInitDefault(s.scan);
  ScanAddType(s.scan, VXEntPln);
  TEntRec e{};
  // A miss leaves the step and any earlier polyline alone and simply asks again.
  if (!EntPick(e, s.pick, s.scan, true, false)) return ShowStep(s);
  DrawEnt(e, 0, 0);
  DrawEnt(e, 1, 0);
  // The record is copied into the state, so the following points are tested against it without
  // another pick.
  s.polyline = e;
  if (s.testMode == 2) s.step = kPtTest;
  return ShowStep(s);
}

}  // namespace

int16_t PolyTestCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TPolyTestState, TStatePlace::kAligned> kPrompts{
      [](TPolyTestState& s, void*) -> int16_t {
        s.step = kPtFirst;
        s.real = 1.0f;
        s.display = 1;
        return ShowStep(s);
      },
      [](TPolyTestState& s) -> int16_t {
        // These steps must be settled before s.point is looked at: it still holds the key press
        // that opened them, which would otherwise be carried out a second time.
        switch (s.step) {
          case kPtAngleB:
          case kPtAngleA:
          case kPtReal:
          case kPtView: s.step = s.saved; return ShowStep(s);
          default: break;
        }
        const bool key = s.point.resultKind != 0;
        const int16_t slot = key ? FnKeyIndex(s.point.keyCode) : 0;
        switch (s.step) {
          case kPtFirst:
            if (key) return PolyTestKeyDo(s, slot);
            s.first = s.point.point;
            s.step = kPtSecond;
            return ShowStep(s);
          case kPtSecond:
            if (key) return PolyTestKeyDo(s, slot);
            s.second = s.point.point;
            s.step = kPtFirst;
            return ShowStep(s);
          case kPtPick:
            if (key) return PolyTestResultKeyDo(s, slot);
            return PolyTestPick(s);
          case kPtTest:
            if (key) return PolyTestResultKeyDo(s, slot);
            PolyTestShow(s.polyline, s.point.point);
            return ShowStep(s);
          default: return ShowStep(s);
        }
      },
      [](TPolyTestState& s) {
        DragClear();
        s.step = kPtEnd;
      },
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

void RegisterDebug3DCommands() {
  static const TCmdEntry kTable[] = {{1035, &Debug3DCmd}, {1038, &PolyTestCmd}};
  RegisterCommands(kTable, 2);
}
