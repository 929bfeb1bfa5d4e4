// The two sub-commands of the linear dimension: the measured points taken
// from a line, circle or arc (312), and the first point and extension
// offsets of the next dimension of a baseline or chain series (310).
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/dimsym/dimcmds.h"
#include "commands/dimsym/dimunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/redraw/drawprims.h"

namespace {

// Supplies measured points to the linear dimension through pointers in the caller's record, and
// keeps the shared series record in step with them. Command 312 repeats its prompt until an entity
// yields two points or the exit key ends it. Command 310 asks nothing: it derives the next first
// point from the series and writes changed extension settings back to the drawing, so the
// dimension drawn next must read them after it has run.
constexpr int16_t kPromptPick = 692, kInfoNotDimensionable = 693;
constexpr int16_t kKeyExit = 349;

float Dist(const TVec3& a, const TVec3& b) { return DimDist(a, b); }
TVec3 Moved(const TVec3& p, float angle, float d) { return DimPolarAt(p, angle, d); }

// ---- Command 312 -------------------------------------------------------------------

struct TPointsState {
  int32_t state;  // 1 asking, 0 done
  TPointArgRec input;
};

int16_t AskPick(TPointsState& s, TDimPointsArgRec& a) {
  // Cleared before each prompt, so leaving by the exit key cannot leave an earlier pick marked as
  // valid.
  a.series->lastValid = 0;
  ResetFunctionKeys();
  PromptMsg(kPromptPick);
  int16_t result = 0;
  CallGetPoint(0, s.input, result);
  return result;
}

// The points of a line, circle or arc; false for other kinds.
bool PointsOf(const TEntRec& e, const TVec3& pick, TVec3& p1, TVec3& p2) {
  switch (e.kind) {
    case VXEntLin:
      p1 = e.lin.pt1;
      p2 = e.lin.pt2;
      return true;
    case VXEntCrc: {
      // A circle gives the two ends of a diameter, turned by the direction setting; values other
      // than 1 to 3 leave it horizontal. With centre (10,10), radius 5 and direction 1 the points
      // are (10,15) and (10,5). Direction 2 puts p1 on the side of the pick.
      const TDimSettings set = DimSettingsGet();
      const TVec3& c = e.arc.Center;
      float d = 0;
      switch (set.DimDirection) {
        case 1: d = float(std::numbers::pi / 2); break;
        case 2: d = std::atan2(pick.y - c.y, pick.x - c.x); break;
        case 3: d = set.DimRotAngle; break;
        default: break;
      }
      p1 = Moved(c, d, e.arc.Radius);
      p2 = Moved(c, d, -e.arc.Radius);
      return true;
    }
    case VXEntArc:
      // The arc's two end points are taken, so what gets measured is the chord, not the radius or
      // the arc length.
      p1 = Moved(e.arc.Center, e.arc.Startang, e.arc.Radius);
      p2 = Moved(e.arc.Center, e.arc.Endang, e.arc.Radius);
      return true;
    default: return false;
  }
}

int16_t StepPoints(TPointsState& s, TDimPointsArgRec* a) {
  // A nonzero kind means a key came instead of a point. Exit leaves a->result at 0; other keys
  // just ask again.
  if (s.input.resultKind != 0) {
    if (s.input.keyCode == kKeyExit) {
      s.state = 0;
      return kResultDone;
    }
    return AskPick(s, *a);
  }
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetKind(scan, 1);
  TEntRec e{};
  if (!EntPick(e, s.input.point, scan, false, false)) return AskPick(s, *a);
  TVec3 p1, p2;
  if (!PointsOf(e, s.input.point, p1, p2)) {
    InfoMsg(kInfoNotDimensionable);
    return AskPick(s, *a);
  }
  DrawEnt(e, 0, 0);
  DrawEnt(e, 1, 0);
  // Both points are put on the current base height, so a line that rises from one end to the other
  // is measured from level points.
  p1.z = p2.z = KernelGlobals->CurBase;
  *a->p1 = p1;
  *a->p2 = p2;
  // Starts the series count afresh at 1; command 310 raises it for kind 0.
  a->series->firstDone = 1;
  a->series->lastValid = 1;
  a->series->number = 1;
  a->result = 1;
  s.state = 0;
  return kResultDone;
}

int16_t CmdDimPoints(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TPointsState, TDimPointsArgRec> kPrompts{
      [](TPointsState& s, TDimPointsArgRec* a) {
        s.state = 1;
        // Set before the first prompt, so the caller reads 0 unless a pick succeeds.
        a->result = 0;
        return AskPick(s, *a);
      },
      StepPoints, nullptr,
      [](const TDimPointsArgRec* a) { return Dwg() && a && a->series && a->p1 && a->p2; }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

// ---- Command 310 -------------------------------------------------------------------

// The next dimension of a series, at once: no state of its own.
void DimNextNow(void* arg) {
  auto* a = static_cast<TDimNextArgRec*>(arg);
  // With a pointer missing, nothing is touched, neither the series nor the settings.
  if (!Dwg() || !a || !a->series || !a->p1 || !a->p2) return;
  TDimSeries& sr = *a->series;
  TDimSettings set = DimSettingsGet();
  // When continuing, the second point comes from the stored pair and overwrites the caller's;
  // otherwise the caller's point becomes the reference point.
  if (set.DimContinuing) *a->p2 = sr.pairB;
  else KernelGlobals->RefPoint = *a->p2;
  if (sr.kind == 0) {
    // Moves both ends of the stored dimension line by one increment. This has to precede the
    // offset below, which is measured to the moved line.
    if (a->moved) {
      sr.line1 = Moved(sr.line1, sr.extAngle, set.DimLineIncrement);
      sr.line2 = Moved(sr.line2, sr.extAngle, set.DimLineIncrement);
    }
    *a->p1 = sr.first;
    // The line end farther from the new second point is taken as the one on the first point's
    // side. With line ends (0,30) and (50,30), first point (0,0) and second point (80,0), that is
    // (0,30); an offset of 2 then becomes 2 + 30 = 32.
    const TVec3& far = Dist(sr.line1, *a->p2) > Dist(sr.line2, *a->p2) ? sr.line1 : sr.line2;
    set.DimExtOffset2 = set.DimExtOffset + Dist(*a->p1, far);
    ++sr.number;
  } else if (sr.kind == 1) {
    *a->p1 = set.DimContinuing ? sr.pairA : sr.p2;
    // Both branches set DimSuppressExt1, because the value is stored in the settings and would
    // otherwise carry over from the previous dimension. By key, the first extension line is shown
    // and its offset is measured from the previous dimension's first point.
    if (a->byKey) {
      set.DimSuppressExt1 = 0;
      const TVec3& far = Dist(sr.line1, sr.p2) > Dist(sr.line2, sr.p2) ? sr.line1 : sr.line2;
      set.DimExtOffset2 = set.DimExtOffset + Dist(sr.p1, far);
    } else {
      set.DimSuppressExt1 = 1;  // the shared extension line is drawn once
    }
  }
  // The changes above were made to a copy and take effect only here.
  DimSettingsPut(set);
}

int16_t CmdDimNext(uint8_t mode, void*, void* arg) {
  static constexpr TCmdAtOnce kNext{DimNextNow};
  return RunCmdAtOnce(kNext, mode, arg);
}

}  // namespace

void RegisterDimPoints() {
  RegisterCommand(kCmdDimNext, CmdDimNext);  // no state record
  // The pick spans several calls, so its state needs a record that lives between them.
  RegisterCommand(kCmdDimPoints, OnHeap<CmdDimPoints>);
}
