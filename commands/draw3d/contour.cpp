// The contour command: points one by one (plan points at the current
// height, or full 3D points from the coordinate input), the start and end
// direction in mode 2, and the contour stored as one undo step. The marks
// on the screen always show the points given so far.
#include "commands/draw3d/contour.h"

#include <algorithm>
#include <cstdlib>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw3d/bezsurf.h"
#include "commands/draw3d/create3d.h"
#include "commands/draw3d/polygon3d.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"

// Collects points one at a time into a record held in the command state and turns them into a
// stored contour. AskPoint draws the marks, shows the keys and asks for a point; the answer goes
// to TakePoint or Key, which ask again, start a sub-input or end the command. ContourCreate
// finishes, stores and empties the record, so the next contour can start at once. The settings are
// one static object and carry over between contours. Marks are erased by drawing them again in
// colour 0 from the same record, so a step that changes or drops points erases first.
TContourSettings& ContourSettings() {
  static TContourSettings k;
  return k;
}

// The order matters: the height is written while the points are still in view coordinates, and the
// inverse matrix is applied last, so the height runs along the view's depth and not along world z.
// With 3D input the points are already final and just the three settings are copied. The direction
// points go through the matrix in mode 2 alone, the mode that uses them.
void ContourFinish(TEntRec& e, const TContourSettings& k, bool input3d, float height, const TMat4* inverse) {
  TEntContourPart& c = e.cnt;
  c.cmode = k.mode;
  c.cdivs = k.segments;
  c.cstiff = k.factor;
  if (input3d) return;
  const int n = std::clamp<int>(c.cnpnt, 0, kContourMaxKnots);
  if (k.heightsOn) {
    for (int i = 0; i < n; ++i) c.cknot[i].z = height;
    c.ctang1.z = c.ctang2.z = height;
  }
  if (!inverse) return;
  for (int i = 0; i < n; ++i) MatrixTransformCopy(c.cknot[i], *inverse);
  if (k.mode == 2) {
    MatrixTransformCopy(c.ctang1, *inverse);
    MatrixTransformCopy(c.ctang2, *inverse);
  }
}

namespace {

// Steps 1, 9 and 10 wait for a point; the others wait for a sub-input, and saved holds the step to
// go back to. The three height steps take their numbers from shared constants, so a new step here
// must keep clear of those values.
enum : int16_t { kPoints = 1, kView = 2, kEscape = 3, kSegments = 4, kFactor = 5, kFree1 = kHeightValueFree1,
                 kFree2 = kHeightValueFree2, kStep = kHeightValueStep, kStart = 9, kEnd = 10 };

constexpr int16_t kLabel = 4528;  // the menu's name and the undo step's label

struct TContourState {
  int16_t step, saved;
  TEntRec rec;          // the contour being given
  uint8_t startGiven;   // the start direction point of mode 2 is in rec
  uint8_t input3d;      // points come from the coordinate input as full 3D points
  int16_t count;
  float value;
  TPointArgRec point;
  TIntegerKeysArgRec integer;
  TRealKeysArgRec real;
  TGetLengthKeysArgs length;
  TEscapeArgRec escape;
};

// Loops over the knots take their bound from here, so a count outside the array's range cannot
// lead them past its ends.
int16_t Count(const TContourState& s) { return std::clamp<int16_t>(s.rec.cnt.cnpnt, 0, kContourMaxKnots); }

// Point marks (kind 1) and the start direction (kind 3): under the working
// view with 3D input, else in the plan.
void ContourMarks(const TContourState& s, int16_t colour) {
  const bool plain = s.input3d == 0;
  for (int i = 0; i < Count(s); ++i) DrawMarkKindAt(s.rec.cnt.cknot[i], 1, colour, plain);
  if (s.startGiven) DrawMarkKindAt(s.rec.cnt.ctang1, 3, colour, plain);
}

void ResetRecord(TContourState& s) {
  EntInit(s.rec, VXEntCnt);
  s.rec.cnt.cnpnt = 0;
  s.startGiven = 0;
}

// The keys shown here must match what Key accepts. Keys 7 to 16 deal with heights and appear just
// for plan input, and Key tests the same condition. Key 20 changes its label at four points,
// because below that Key ends or discards and from there on it completes the contour.
void ContourKeys(const TContourState& s) {
  const TContourSettings& k = ContourSettings();
  const TBezSurfSettings& h = BezSurfSettings();
  const int16_t n = Count(s);
  const bool plane = s.input3d == 0;
  ShowMenuName(-200);
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 4566, k.mode == 0, true);
  SetToggleKeyMsg(2, 4530, k.mode == 1, true);
  SetToggleKeyMsg(3, 4723, k.mode == 2, true);
  SetFunctionKeyMsg(4, 3309, true);
  SetFunctionKeyMsg(5, 4548, true);
  SetToggleKeyMsg(6, 4499, s.input3d != 0, true);
  if (plane) {
    SetToggleKeyMsg(7, 4531, k.heightsOn != 0, true);
    SetFunctionKeyMsg(8, 4533, true);
    SetFunctionKeyMsg(9, 4532, true);
    SetFunctionKeyMsg(10, 4534, true);
    static constexpr int16_t kSources[4] = {4435, 4703, 4704, 4436};
    for (int16_t m = 0; m < 4; ++m) SetToggleKeyMsg(int16_t(11 + m), kSources[m], h.heightSource == m, true);
    SetFunctionKeyMsg(15, 4438, true);
    SetFunctionKeyMsg(16, 4442, true);
  }
  if (n > 0) SetFunctionKeyMsg(17, 4383, true);
  if (n >= 4) SetFunctionKeyMsg(18, 3478, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, n < 4 ? 3480 : 4724, true);
  RedrawFunctionKeys();
}

// The point steps (1, 9, 10): marks, menu, prompt and the point input.
int16_t AskPoint(TContourState& s) {
  ContourMarks(s, 1);
  ContourKeys(s);
  TDragState& d = DragState();
  DragClear();
  const int16_t n = Count(s);
  if (s.step == kStart) {
    PromptMsg(5551);
  } else if (s.step == kEnd) {
    PromptMsg(5552);
  } else {
    Str255 prompt;
    PointOrdinalPrompt(int16_t(n + 1), 5408, prompt, 255);
    ShowPromptText(prompt);
  }
  // The rubber line starts at the last point. In a 3D view with 3D input that point is in world
  // coordinates, so a copy is taken into the view for the drag and the stored knot stays as it is.
  if (n >= 1 && s.step != kStart) {
    TVec3 last = s.rec.cnt.cknot[n - 1];
    if (s.input3d && IsViewKindOne(CurrentViewKind())) MatrixTransformCopy(last, WorkingView().active);
    d.DragBase = KernelGlobals->RefPoint = last;
    d.DragRubberLine = 1;
  }
  s.point = TPointArgRec{};
  s.point.defaultMode = 0;
  int16_t result = 0;
  if (s.input3d && CommandBuilt(kCmdCoordInput)) CallCoordInput(s.point, result);
  else CallGetPoint(4, s.point, result);
  return result;
}

// Stores the contour (the marks are off first) and starts the next one.
void ContourCreate(TContourState& s) {
  ContourMarks(s, 0);
  const TMat4* inverse = IsViewKindOne(CurrentViewKind()) ? &WorkingView().inverse : nullptr;
  ContourFinish(s.rec, ContourSettings(), s.input3d != 0, CurrentHeight(), inverse);
  StoreElement3D(s.rec, kLabel);
  ResetRecord(s);
}

// The step after a contour is done or dropped.
int16_t FirstStep() { return ContourSettings().mode == 2 ? kStart : kPoints; }

// Keeps the point step in saved before overwriting it; the Step part restores it when the value
// comes back. The marks go off here and return with the next AskPoint.
void EnterValueStep(TContourState& s, int16_t step) {
  ContourMarks(s, 0);
  s.saved = s.step;
  s.step = step;
  ShowMenuName(-200);
}

int16_t AskCount(TContourState& s) {
  EnterValueStep(s, kSegments);
  PromptMsg(5409);
  s.count = ContourSettings().segments;
  s.integer = TIntegerKeysArgRec{};
  int16_t result = 0;
  CallGetIntegerKeys(5409, &s.count, 4, 1, s.integer, result);
  return result;
}

int16_t AskFactor(TContourState& s) {
  EnterValueStep(s, kFactor);
  PromptMsg(5412);
  s.value = ContourSettings().factor;
  s.real = TRealKeysArgRec{};
  int16_t result = 0;
  CallGetRealKeys(5412, 0, &s.value, 0, s.real, result);
  return result;
}

int16_t AskLength(TContourState& s, int16_t step, int16_t prompt, float start) {
  EnterValueStep(s, step);
  PromptMsg(prompt);
  s.value = start;
  s.length = TGetLengthKeysArgs{};
  int16_t result = 0;
  CallGetLengthKeys(prompt, &s.value, 0, s.length, result);
  return result;
}

// Drops the points given so far and goes back to the first step.
void Discard(TContourState& s) {
  ContourMarks(s, 0);
  ResetRecord(s);
  s.step = FirstStep();
}

// Cases that break fall through to AskPoint at the end and show the menu again; cases that return
// have started a sub-input or end the command. Points already given survive a change to mode 0 or
// 1, while the start direction is dropped.
int16_t Key(TContourState& s, int16_t slot) {
  TContourSettings& k = ContourSettings();
  TBezSurfSettings& h = BezSurfSettings();
  TCreate3DSettings& c = Create3DSettings();
  const bool plane = s.input3d == 0;
  const int16_t n = Count(s);
  switch (slot) {
    case 1:
    case 2:
      ContourMarks(s, 0);
      k.mode = int16_t(slot - 1);
      s.startGiven = 0;
      s.step = kPoints;
      InfoMsg(slot == 1 ? 5423 : 5422);
      break;
    case 3:
      ContourMarks(s, 0);
      // Coming from another mode, the points are dropped, since the start direction has to be
      // given before the first of them. Pressing the key again in mode 2 keeps what is there.
      if (k.mode != 2) {
        s.rec.cnt.cnpnt = 0;
        s.startGiven = 0;
        s.step = kStart;
      }
      k.mode = 2;
      InfoMsg(5550);
      break;
    case 4: return AskCount(s);
    case 5: return AskFactor(s);
    case 6:
      ContourMarks(s, 0);
      ToggleInfoMsg(s.input3d, 5424, 5425);
      s.rec.cnt.cnpnt = 0;
      break;
    case 7:
      if (plane) ToggleInfoMsg(k.heightsOn, 5424, 5425);
      break;
    case 8:
      if (plane) return AskLength(s, kStep, 5419, h.heightStep);
      break;
    case 9:
    case 10:
      if (plane) HeightStep(slot == 9 ? h.heightStep : -h.heightStep);
      break;
    case 11: case 12: case 13: case 14:
      if (plane) {
        h.heightSource = int16_t(slot - 11);
        HeightInfo();
      }
      break;
    case 15:
      if (plane) return AskLength(s, kFree1, 5188, c.free1);
      break;
    case 16:
      if (plane) return AskLength(s, kFree2, 5195, c.free2);
      break;
    case 17:
      ContourMarks(s, 0);
      // Steps back one input: the last point while there is one, then in mode 2 the start
      // direction. With three points the count becomes 2 and the third is asked again.
      if (n == 0 && k.mode == 2) {
        s.startGiven = 0;
        s.step = kStart;
      } else if (n > 0) {
        s.rec.cnt.cnpnt = int16_t(n - 1);
      }
      break;
    case 18:
      if (n >= 4) Discard(s);
      break;
    case 19:
      if (!CommandBuilt(kCmdView)) {
        ShowCommandUnavailable(kCmdView);
        break;
      }
      ContourMarks(s, 0);
      s.saved = s.step;
      s.step = kView;
      return kCmdView;
    case 20:
      // With fewer than four points the key first discards what was given, and ends the command
      // just when nothing is left. With two points it therefore takes two presses to leave.
      if (n < 4) {
        if (n == 0 && !s.startGiven) return kResultDone;
        Discard(s);
        break;
      }
      if (k.mode == 2) {
        ContourMarks(s, 0);
        s.step = kEnd;
        break;
      }
      ContourCreate(s);
      s.step = kPoints;
      break;
    default:
      // Unassigned function keys are ignored; a key that is no function key goes to the global
      // escape, and the saved step resumes afterwards.
      if (slot > 0) break;
      ContourMarks(s, 0);
      s.saved = s.step;
      s.step = kEscape;
      s.escape = TEscapeArgRec{};
      {
        int16_t result = 0;
        CallGlobalEscape(s.point.keyCode, s.escape, result);
        return result;
      }
  }
  return AskPoint(s);
}

int16_t TakePoint(TContourState& s) {
  TVec3 p = s.point.point;
  TEntContourPart& c = s.rec.cnt;
  if (s.step == kStart) {
    ContourMarks(s, 0);
    c.ctang1 = p;
    s.startGiven = 1;
    s.step = kPoints;
    return AskPoint(s);
  }
  if (s.step == kEnd) {
    c.ctang2 = p;
    ContourCreate(s);
    s.step = FirstStep();
    return AskPoint(s);
  }
  const int16_t n = Count(s);
  // The height is taken at the moment of the pick, so stepping it between two picks gives the
  // points different heights. It is set before the distance test, so two picks at the same plan
  // position but at different heights count as two points.
  if (!s.input3d) p.z = CurrentHeight();
  // Compares squares, so points within 1e-6 of the previous one are refused. Earlier points are
  // not compared, and the curve may pass through the same place again later.
  if (n > 0 && DistanceSquared3D(p, c.cknot[n - 1]) <= 1e-12f) {
    InfoMsg(5583);
    return AskPoint(s);
  }
  c.cknot[n] = p;
  c.cnpnt = int16_t(n + 1);
  // A full record completes itself: modes 0 and 1 store the contour at once, mode 2 goes on to the
  // end direction.
  if (c.cnpnt == kContourMaxKnots) {
    InfoMsg(5582);
    if (ContourSettings().mode == 2) {
      ContourMarks(s, 0);
      s.step = kEnd;
    } else {
      ContourCreate(s);
    }
  }
  return AskPoint(s);
}

}  // namespace

// Without a drawing Enter and Step only clear the drag; Leave takes the
// marks away as well.
int16_t ContourCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TContourState, TStatePlace::kAligned> kPrompts{
      [](TContourState& s, void*) -> int16_t {
        if (!Dwg()) return DragClear(), s.step = 0, kResultDone;
        ResetRecord(s);
        s.step = FirstStep();
        return AskPoint(s);
      },
      [](TContourState& s) -> int16_t {
        if (!Dwg()) return DragClear(), s.step = 0, kResultDone;
        TContourSettings& k = ContourSettings();
        switch (s.step) {
          case kSegments:
            // The sign of the entry is dropped before the clamp, so -12 counts as 12.
            s.count = int16_t(std::abs(s.count));
            ClampCount36(s.count);
            k.segments = s.count;
            s.step = s.saved;
            return AskPoint(s);
          case kFactor: k.factor = s.value; s.step = s.saved; return AskPoint(s);
          case kView:
          case kEscape: s.step = s.saved; return AskPoint(s);
          default: return HeightValueOrInput(s, AskPoint, Key, TakePoint);
        }
      },
      [](TContourState& s) {
        ContourMarks(s, 0);
        DragClear();
        s.step = 0;
      }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

void RegisterContourCommand() {
  static const TCmdEntry kTable[] = {{1041, &ContourCmd}};
  RegisterCommands(kTable, 1);
}
