// The Bezier surface command: 16 control points picked one by one (row by
// row), or filled from a rectangle or from four plan points. Picked points
// get the current height; in a 3D view they are view coordinates and go
// back to the world through the inverse view matrix. Each surface is one
// undo step and the command starts the next one.
#include "commands/draw3d/bezsurf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw3d/create3d.h"
#include "commands/draw3d/settings3d.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/display3d.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"

// One instance for the whole program run, so the height source, the step and the divisions carry
// over from one surface to the next and to the next start of the command.
TBezSurfSettings& BezSurfSettings() {
  static TBezSurfSettings k;
  return k;
}

// Source 0 and any number outside 1..3 give the base height; HeightStep falls back the same way,
// so the height shown and the height stepped stay the same one.
float HeightOfSource(int16_t source, float base, float free1, float free2, float top) {
  switch (source) {
    case 1: return free1;
    case 2: return free2;
    case 3: return top;
    default: return base;
  }
}

namespace {
void SurfInit(TEntRec& e, int16_t divU, int16_t divV) {
  EntInit(e, VXEntSrf);
  e.srf.sdiv = divU;
  e.srf.tdiv = divV;
}
}  // namespace

bool BezSurfFromRect(const TVec3& c1, const TVec3& c2, float z, int16_t divU, int16_t divV, TEntRec& e) {
  // Sorting the corners makes the grid run upwards in x and y whichever corner was picked first.
  // The size test comes before SurfInit, so a refused rectangle leaves e as it was.
  const float x0 = std::min(c1.x, c2.x), x1 = std::max(c1.x, c2.x);
  const float y0 = std::min(c1.y, c2.y), y1 = std::max(c1.y, c2.y);
  if (x1 - x0 < 1e-6f || y1 - y0 < 1e-6f) return false;
  SurfInit(e, divU, divV);
  // Index i * 4 + j with i along x: for x from 0 to 9 and y from 0 to 3, i = 2 and j = 1 fill
  // bez[9] with x = 6, y = 1.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) e.srf.bez[i * 4 + j] = TVec3{x0 + i * (x1 - x0) / 3, y0 + j * (y1 - y0) / 3, z};
  return true;
}

// The four entries of a row share x and y and differ in height only. With heights 0, 1, 2, 5 the
// entries bez[4]..bez[7] all stand at plan[1], and bez[6] gets height 2.
void BezSurfFromPlanPoints(const TVec3 (&plan)[4], const float (&heights)[4], int16_t divU, int16_t divV,
                           TEntRec& e) {
  SurfInit(e, divU, divV);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) e.srf.bez[i * 4 + j] = TVec3{plan[i].x, plan[i].y, heights[j]};
}

namespace {
float Base() { return KernelGlobals->CurBase; }
float Top() { return KernelGlobals->CurHite; }
}  // namespace

// Read afresh at each call, so a changed source or height counts from the next use on; points
// already stored keep the height they were given.
float CurrentHeight() {
  const TCreate3DSettings& c = Create3DSettings();
  return HeightOfSource(BezSurfSettings().heightSource, Base(), c.free1, c.free2, Top());
}

void HeightInfo() {
  Str255 t;
  MsgSet(t, 255, 5426);
  MsgAddDis(t, 255, CurrentHeight());
  ShowInfoText(t);
}

// The step number itself says which height the value is for. False tells HeightValueOrInput that
// no value was being asked, and it goes on to the key or the point.
bool TakeHeightValue(int16_t step, float value) {
  TCreate3DSettings& c = Create3DSettings();
  switch (step) {
    case kHeightValueFree1: c.free1 = value; return true;
    case kHeightValueFree2: c.free2 = value; return true;
    case kHeightValueStep: BezSurfSettings().heightStep = value; return true;
    default: return false;
  }
}

// Changes the selected height itself, not an offset: sources 0 and 3 write the kernel's base and
// top height, 1 and 2 the free heights in the 3D creation settings, so other readers of these see
// the new value.
void HeightStep(float amount) {
  TCreate3DSettings& c = Create3DSettings();
  switch (BezSurfSettings().heightSource) {
    case 1: c.free1 += amount; break;
    case 2: c.free2 += amount; break;
    case 3: KernelGlobals->CurHite += amount; break;
    default: KernelGlobals->CurBase += amount; break;
  }
  HeightInfo();
}

namespace {

// Steps 6 to 8 must stay equal to the shared height constants, because the step is passed straight
// to TakeHeightValue. kCorner1 to kPlan must stay consecutive, since Shaping and Keys test them as
// a range.
enum : int16_t { kPoints = 1, kDivU = 4, kDivV = 5, kFree1 = kHeightValueFree1, kFree2 = kHeightValueFree2,
                 kStep = kHeightValueStep, kCorner1 = 9,
                 kCorner2 = 10, kPlan = 11, kView = 13 };

struct TBezSurfState {
  // While a value or the view command is running, saved holds the point step to return to.
  int16_t step, saved;
  TVec3 pts[16];   // the control points given so far (row by row)
  TVec3 plan[4];   // the four plan points
  TVec3 corner1;
  // Names the point asked for next, so counter - 1 points are stored; it is 1 when there are none.
  int16_t counter;  // 1 .. 16, or 1 .. 4 in the four-point mode
  int16_t count;
  float value;
  TPointArgRec point;
  TIntegerKeysArgRec integer;
  TGetLengthKeysArgs length;
};

bool InView() { return IsViewKindOne(CurrentViewKind()); }

// The marks of the points given so far (colour 1 draws, 0 erases): in
// the point mode the points and the net lines between them, in the
// four-point mode the plan points and the lines between consecutive ones.
void BezSurfMarks(const TBezSurfState& s, int16_t colour) {
  // The counter is one ahead of the stored points: at counter 6 the marks cover points 0 to 4.
  const int n = s.counter - 1;
  // During a value input or the view command the step no longer tells which array holds the
  // points, so the saved step decides. A saved kPlan left over from earlier is ignored once the
  // step is kPoints again.
  if (s.step == kPlan || (s.saved == kPlan && s.step != kPoints)) {
    for (int k = 0; k < n && k < 4; ++k) {
      DrawMarkAt(s.plan[k], colour, true);
      if (k > 0) DrawLineDefault(s.plan[k - 1], s.plan[k], colour);
    }
    return;
  }
  for (int c = 0; c < n && c < 16; ++c) {
    DrawMarkAt(s.pts[c], colour, true);
    // Draws the net line back along the row and the next one the line to the row before. Point 5
    // joins 4 and 1; point 4 opens a row and joins 0 only.
    if (c % 4 != 0) DrawLineDefault(s.pts[c - 1], s.pts[c], colour);
    if (c >= 4) DrawLineDefault(s.pts[c - 4], s.pts[c], colour);
  }
}

// The marks are erased first, because BezSurfMarks needs the old counter and step to find what was
// drawn. The points given so far are dropped.
void ResetInput(TBezSurfState& s, int16_t step) {
  BezSurfMarks(s, 0);
  s.counter = 1;
  s.step = step;
}

// Stores the surface as one undo step; in a 3D view the points go back to
// the world first.
void BezSurfCreate(TEntRec& e, int16_t label) {
  if (InView())
    for (TVec3& p : e.srf.bez) MatrixTransformCopy(p, WorkingView().inverse);
  StoreElement3D(e, label);
}

void Keys(const TBezSurfState& s) {
  const TBezSurfSettings& k = BezSurfSettings();
  ShowMenuName(-46);
  ClearFunctionKeys();
  const bool shape = s.step >= kCorner1 && s.step <= kPlan;
  if (!shape) {
    SetFunctionKeyMsg(1, 4457, true);
    SetFunctionKeyMsg(2, 4458, true);
  }
  SetFunctionKeyMsg(3, 4431, true);
  SetFunctionKeyMsg(4, 4432, true);
  SetToggleKeyMsg(5, 4433, Display3DSwitches().showPoints != 0, true);
  SetToggleKeyMsg(6, 4434, Display3DSwitches().showNet != 0, true);
  SetFunctionKeyMsg(8, 4533, true);
  SetFunctionKeyMsg(9, 4532, true);
  SetFunctionKeyMsg(10, 4534, true);
  // Slots 11 to 14 stand for sources 0 to 3 in that order, and Key turns the slot back with slot -
  // 11. The labels 4719 to 4722 must follow the same order.
  for (int16_t m = 0; m < 4; ++m) SetToggleKeyMsg(int16_t(11 + m), int16_t(4719 + m), k.heightSource == m, true);
  SetFunctionKeyMsg(15, 4438, true);
  SetFunctionKeyMsg(16, 4442, true);
  if (s.counter > 1) SetFunctionKeyMsg(18, 4383, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
}

// With b = 0 the comma and the second number are left out: 2 and 3 append "2,3].", while 3 and 0
// append "3].".
void CounterPrompt(int16_t a, int16_t b) {
  Str255 t;
  MsgSet(t, 255, 5181);
  MsgAddInt(t, 255, a);
  if (b > 0) {
    MsgAddStr(t, 255, ",");
    MsgAddInt(t, 255, b);
  }
  MsgAddStr(t, 255, "].");
  ShowPromptText(t);
}

// The one place that asks for a point: after a point, a key or a finished value the command comes
// back here, where the menu, the marks, the prompt and the drag are set up again from the step and
// the counter.
int16_t AskPoint(TBezSurfState& s) {
  if ((s.step == kPoints || s.step == kPlan) && WorkingView().kind == 3) SetViewKind(4);
  Keys(s);
  BezSurfMarks(s, 1);
  TDragState& d = DragState();
  DragClear();
  const int c = s.counter - 1;
  if (s.step == kPoints) {
    // Row and column are shown from 1: with six points given, c = 6 is row 1, column 2, and the
    // prompt says 2,3.
    const int i = c / 4, j = c % 4;
    CounterPrompt(int16_t(i + 1), int16_t(j + 1));
    if (i > 0 && j > 0 && Dwg()->settings[kDsRubberBand]) {
      // Rubber lines from both neighbours: the point before and the one above.
      DragTwoLines(s.pts[c - 1], s.pts[c - 4], false, Dwg()->pen.color);
    } else if (c > 0) {
      // The first point of a row hangs on the point above it, not on the last one given: c = 4
      // drags from pts[0], c = 5 from pts[4]. With the rubber band setting off, inner points use
      // this single line too.
      d.DragBase = KernelGlobals->RefPoint = j > 0 ? s.pts[c - 1] : s.pts[c - 4];
      d.DragRubberLine = 1;
    }
  } else if (s.step == kPlan) {
    CounterPrompt(s.counter, 0);
    if (c > 0) {
      d.DragBase = KernelGlobals->RefPoint = s.plan[c - 1];
      d.DragRubberLine = 1;
    }
  } else if (s.step == kCorner2) {
    PromptMsg(5025);
    d.DragBase = KernelGlobals->RefPoint = s.corner1;
    d.DragBoxOn = 1;
  } else {
    PromptMsg(5024);
  }
  s.point = TPointArgRec{};
  s.point.defaultMode = 0;
  int16_t result = 0;
  CallGetPoint(4, s.point, result);
  return result;
}

// Leaves the points for a value input: the marks off, the step kept.
void EnterValueStep(TBezSurfState& s, int16_t step, int16_t prompt) {
  // Must run before the step changes, since the marks are found through it. Keys are handled only
  // while a point is being asked, so saved never receives a value step.
  BezSurfMarks(s, 0);
  s.saved = s.step;
  s.step = step;
  PromptMsg(prompt);
}

int16_t AskCount(TBezSurfState& s, int16_t step, int16_t prompt, int16_t start) {
  EnterValueStep(s, step, prompt);
  // The input works on a copy in the state; the setting changes only when the command resumes with
  // the clamped count.
  s.count = start;
  s.integer = TIntegerKeysArgRec{};
  int16_t result = 0;
  CallGetIntegerKeys(prompt, &s.count, 4, 1, s.integer, result);
  return result;
}

int16_t AskLength(TBezSurfState& s, int16_t step, int16_t prompt, float start) {
  EnterValueStep(s, step, prompt);
  s.value = start;
  s.length = TGetLengthKeysArgs{};
  int16_t result = 0;
  CallGetLengthKeys(prompt, &s.value, 0, s.length, result);
  return result;
}

bool Shaping(const TBezSurfState& s) { return s.step >= kCorner1 && s.step <= kPlan; }

int16_t Key(TBezSurfState& s, int16_t slot) {
  TBezSurfSettings& k = BezSurfSettings();
  TCreate3DSettings& c = Create3DSettings();
  // The shape steps change the height source without telling the height on the info line.
  const bool heightText = !Shaping(s);
  switch (slot) {
    case 1:
    case 2:
      if (s.step == kCorner1 || s.step == kCorner2) break;
      // Choosing a shape drops the points given so far. From the four-point mode, slot 1 changes
      // to the rectangle and slot 2 starts the four points over; inside the rectangle steps both
      // keys do nothing.
      ResetInput(s, slot == 1 ? kCorner1 : kPlan);
      break;
    case 3: return AskCount(s, kDivU, 5186, k.divU);
    case 4: return AskCount(s, kDivV, 5187, k.divV);
    case 5:
      ToggleInfoMsg(Display3DSwitches().showPoints, 5182, 5183);
      RedrawBezSurfNets(true);
      break;
    case 6:
      ToggleInfoMsg(Display3DSwitches().showNet, 5184, 5185);
      RedrawBezSurfNets(false);
      break;
    case 8: return AskLength(s, kStep, 5419, k.heightStep);
    case 9:
    case 10:
      BezSurfMarks(s, 0);
      // Moves the height for points still to come. With a step of 0.1 and a height of 2.5, slot 9
      // gives 2.6 and slot 10 gives 2.4.
      HeightStep(slot == 9 ? k.heightStep : -k.heightStep);
      break;
    case 11: case 12: case 13: case 14:
      k.heightSource = int16_t(slot - 11);
      if (heightText) HeightInfo();
      break;
    case 15: return AskLength(s, kFree1, 5188, c.free1);
    case 16: return AskLength(s, kFree2, 5195, c.free2);
    case 18:
      if (s.counter > 1) {
        // Erased while the counter still covers the point being taken back. The point stays in its
        // array but no longer counts: from counter 6 to 5, the next pick overwrites pts[4].
        BezSurfMarks(s, 0);
        --s.counter;
      }
      break;
    case 19:
      if (!CommandBuilt(kCmdView)) {
        ShowCommandUnavailable(kCmdView);
        break;
      }
      BezSurfMarks(s, 0);
      // Returning the command number hands over to the view command; on resume the kView case puts
      // the saved step back, and the points given so far are kept.
      s.saved = s.step;
      s.step = kView;
      return kCmdView;
    case 20:
      // Backs out one level at a time: the second corner returns to the first, the other shape
      // steps return to the point mode, and the point mode ends the command.
      if (s.step == kPoints) return kResultDone;
      if (s.step == kCorner2) s.step = kCorner1;
      else ResetInput(s, kPoints);
      break;
    default: break;
  }
  return AskPoint(s);
}

int16_t TakePoint(TBezSurfState& s) {
  const TVec3 p = s.point.point;
  const TBezSurfSettings& k = BezSurfSettings();
  TEntRec e{};
  switch (s.step) {
    case kPoints:
      // The picked z is replaced by the current height and fixed here, so stepping the height
      // between picks gives one surface points at different heights.
      s.pts[s.counter - 1] = TVec3{p.x, p.y, CurrentHeight()};
      if (s.counter < 16) {
        ++s.counter;
        break;
      }
      // The counter is still 16, so this erases the 15 marks on screen; the last point never got
      // one.
      BezSurfMarks(s, 0);
      SurfInit(e, k.divU, k.divV);
      std::copy(std::begin(s.pts), std::end(s.pts), e.srf.bez);
      BezSurfCreate(e, 4374);
      s.counter = 1;
      break;
    case kCorner1:
      s.corner1 = p;
      s.step = kCorner2;
      break;
    case kCorner2:
      // Set before the rectangle is tested, so a refused one also starts again at the first
      // corner.
      s.step = kCorner1;
      if (BezSurfFromRect(s.corner1, p, CurrentHeight(), k.divU, k.divV, e)) {
        BezSurfMarks(s, 0);
        BezSurfCreate(e, 4457);
        s.counter = 1;
      }
      break;
    case kPlan: {
      s.plan[s.counter - 1] = p;
      if (s.counter < 4) {
        ++s.counter;
        break;
      }
      BezSurfMarks(s, 0);
      const TCreate3DSettings& c = Create3DSettings();
      // The four heights are read when the last plan point arrives and the height source plays no
      // part: column 0 gets the base, 1 and 2 the free heights, 3 the top.
      const float h[4] = {Base(), c.free1, c.free2, Top()};
      BezSurfFromPlanPoints(s.plan, h, k.divU, k.divV, e);
      BezSurfCreate(e, 4458);
      s.counter = 1;
      break;
    }
    default: break;
  }
  return AskPoint(s);
}

}  // namespace

// Without a drawing Enter and Step only clear the drag; Leave takes the
// marks away as well.
int16_t BezSurfCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TBezSurfState, TStatePlace::kAligned> kPrompts{
      [](TBezSurfState& s, void*) -> int16_t {
        if (!Dwg()) return DragClear(), kResultDone;
        // Step and counter must be set before AskPoint, which draws marks and picks its prompt
        // from them.
        s.step = kPoints;
        s.counter = 1;
        HeightInfo();
        return AskPoint(s);
      },
      [](TBezSurfState& s) -> int16_t {
        if (!Dwg()) return DragClear(), kResultDone;
        TBezSurfSettings& k = BezSurfSettings();
        // The division steps and the return from the view must be caught here. HeightValueOrInput
        // knows only the height steps and would take these for a point answer, reading the old
        // contents of s.point.
        switch (s.step) {
          case kDivU: ClampCount36(s.count); k.divU = s.count; s.step = s.saved; return AskPoint(s);
          case kDivV: ClampCount36(s.count); k.divV = s.count; s.step = s.saved; return AskPoint(s);
          case kView: s.step = s.saved; return AskPoint(s);
          default: return HeightValueOrInput(s, AskPoint, Key, TakePoint);
        }
      },
      [](TBezSurfState& s) {
        BezSurfMarks(s, 0);
        DragClear();
      }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

void RegisterBezSurfCommands() {
  static const TCmdEntry kTable[] = {{1022, &BezSurfCmd}};
  // The count is written by hand and has to grow with the table.
  RegisterCommands(kTable, 1);
}
