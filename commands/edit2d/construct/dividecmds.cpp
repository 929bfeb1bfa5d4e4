// Division points (553): equal parts of a stretch, a line, an arc or a
// circle, the golden section of a stretch, or a chain of equal distances
// along a direction; and the intersection point of two lines (554). Both
// place point markers on the current layer, one undo step per placement.
#include <cmath>
#include <new>
#include <numbers>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/construct/constructcmds.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/geometry/plangeom.h"

namespace {
constexpr float kTwoPi = float(2 * std::numbers::pi);
constexpr int16_t kLabelDivide = 3314, kLabelIntersect = 3316;

// ---- 553 -------------------------------------------------------------------------------

enum : int32_t { kDvDone = 0, kDvFirst = 1, kDvCount = 2, kDvSecond = 3, kDvEntity = 4, kDvDistance = 5 };

// What the command remembers between its steps. DivideStep reads the last answer and chooses the
// next step, and ShowDivide then asks for that step's input. The division count is kept in the
// settings block, while the golden switch is worked on here and written back by StoreGolden.
struct TDivideState {
  // The step that asked for a new division count and gets control back after it.
  int32_t returnStep;
  int32_t step;
  // Set while chains of equal distances are placed instead of equal parts.
  uint8_t distanceMode;
  // Spacing of the markers in distance mode, in internal units.
  float distance;
  TVec3 first;
  float dx, dy;
  // The golden switch from before distance mode, meaningful only while that mode is on.
  uint8_t savedGolden;
  uint8_t golden;
  // Buffer for the count dialog: filled from the settings before the question and stored by the
  // kDvCount step.
  int16_t count;
  TPointArgRec pt;
  TIntegerKeysArgRec ik;
  TGetLengthKeysArgs len;
};

// The golden switch as the user set it (distance mode holds it aside).
void StoreGolden(const TDivideState& s) {
  const uint8_t golden = s.distanceMode ? s.savedGolden : s.golden;
  // Read afresh, so that a division count stored during the command is not overwritten with an
  // older one.
  TConstructSettings cs = ConstructSettingsGet();
  if (cs.golden == golden) return;
  cs.golden = golden;
  ConstructSettingsPut(cs);
}

void DivideInfo(const TDivideState& s) {
  std::string t = EditMsg(510);
  // The golden section has no count to show, so its text takes the place of the number.
  t += s.golden ? EditMsg(1887) : std::to_string(ConstructSettingsGet().divisions);
  EditInfoText(t);
}

void DivideKeys(const TDivideState& s, bool entityStep) {
  ClearFunctionKeys();
  // The golden section places a single point, so the key for the division count is not offered
  // with it.
  if (!s.golden) SetFunctionKeyMsg(1, 3309, true);
  if (!entityStep && !s.distanceMode) {
    SetFunctionKeyMsg(3, 3247, true);
    if (!s.golden) SetFunctionKeyMsg(4, 3743, true);
    SetToggleKeyMsg(6, 3951, s.golden != 0, true);
  }
  SetExitKey();
}

// Lines, arcs and circles at the point, on the default scan.
bool PickDivisible(const TVec3& p, TEntRec& e) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanAddType(scan, VXEntLin);
  ScanAddType(scan, VXEntArc);
  ScanAddType(scan, VXEntCrc);
  return EntPick(e, p, scan, true, false);
}

void DivideEntity(TDivideState& s, const TVec3& p) {
  TEntRec e{};
  // A miss returns before the undo step is opened, so it leaves no step behind.
  if (!PickDivisible(p, e)) return;
  UndoBeginStep();
  if (e.kind == VXEntLin) {
    // From the end nearer the pick towards the other.
    TVec3 a = e.lin.pt1, b = e.lin.pt2;
    // The direction matters for the golden section: on a line from x = 0 to x = 100 picked at x =
    // 90, the marker falls near 38.2 instead of 61.8.
    if (DistanceSquared2D(p, b) < DistanceSquared2D(p, a)) std::swap(a, b);
    DivideLine(a, b.x - a.x, b.y - a.y, s.golden != 0, false);
  } else if (e.kind == VXEntArc) {
    float a0 = e.arc.Startang, a1 = e.arc.Endang;
    // An arc from 5.5 to 0.5 radians gets the end 6.78, a span of about 1.28. Without the added
    // turn the step would be negative and the markers would run over the part outside the arc.
    if (a1 < a0) a1 += kTwoPi;  // the arc runs counter-clockwise from its start to its end
    // An open arc needs a marker at its end too, so n parts give n + 1 markers. The radius loses
    // its sign because a negative one would put each marker on the opposite side of the centre.
    DivideArc(e.arc.Center, true, s.golden != 0, std::fabs(e.arc.Radius), a1, a0);
  } else {
    // A circle has no start of its own, so the direction of the pick serves as one: 4 divisions
    // give markers there and at each further 90 degrees. The end angle is the same point a full
    // turn later and is therefore left out.
    const float a0 = std::atan2(p.y - e.arc.Center.y, p.x - e.arc.Center.x);
    DivideArc(e.arc.Center, false, s.golden != 0, std::fabs(e.arc.Radius), a0 + kTwoPi, a0);
  }
  UndoEndStep(kLabelDivide);
}

// Places the markers for a first and a second point. Normally the second point ends the stretch.
// In distance mode it gives only the direction, and the length follows from the division count and
// the distance.
void DivideRun(TDivideState& s, const TVec3& p) {
  float dx = p.x - s.first.x, dy = p.y - s.first.y;
  UndoBeginStep();
  if (s.distanceMode) {
    const float len = std::hypot(dx, dy);
    // Two equal points give no direction. The test avoids a division by zero, and no marker is
    // placed.
    if (len > 0) {
      // With 2 divisions of 384 the run is 768. From (0, 0) towards (30, 40) that makes dx = 460.8
      // and dy = 614.4, with markers at both ends and at (230.4, 307.2), each 384 from the next.
      const float run = float(ConstructSettingsGet().divisions) * s.distance;
      dx = dx / len * run;
      dy = dy / len * run;
      DivideLine(s.first, dx, dy, false, true);
    }
  } else {
    DivideLine(s.first, dx, dy, s.golden != 0, false);
  }
  s.dx = dx, s.dy = dy;
  UndoEndStep(kLabelDivide);
}

// Takes the answer to the question ShowDivide asked last. A point result leads to the geometry,
// and any other result is judged by its key code. The count and distance steps do not look at the
// point record, which still holds an earlier answer.
void DivideStep(TDivideState& s) {
  const bool point = s.pt.resultKind == 0;
  const int16_t key = s.pt.keyCode;
  switch (s.step) {
    case kDvFirst:
      if (point) {
        s.first = s.pt.point;
        s.step = kDvSecond;
      } else if (key == kKeyF1 && !s.golden) {
        s.returnStep = kDvFirst, s.step = kDvCount;
      } else if (key == kKeyF3 && !s.distanceMode) {
        s.step = kDvEntity;
      } else if (key == kKeyF4 && !s.distanceMode && !s.golden) {
        s.distanceMode = 1;
        s.savedGolden = s.golden;
        s.golden = 0;
        s.step = kDvDistance;
      } else if (key == kKeyF6) {
        s.golden = !s.golden;
      } else if (key == kKeyExit) {
        // The exit key leaves distance mode first and stays at this step. Only the next one stores
        // the golden switch and ends the command.
        if (s.distanceMode) {
          s.distanceMode = 0;
          s.golden = s.savedGolden;
        } else {
          StoreGolden(s);
          s.step = kDvDone;
        }
      }
      break;
    case kDvCount: {
      TConstructSettings cs = ConstructSettingsGet();
      // A count of 0 or less is stored as 1, which means one undivided part.
      cs.divisions = s.count < 1 ? 1 : s.count;
      ConstructSettingsPut(cs);
      s.step = s.returnStep;
      break;
    }
    case kDvSecond:
      if (point) {
        DivideRun(s, s.pt.point);
        // Back to the first point, so further stretches can be divided without starting the
        // command again.
        s.step = kDvFirst;
      } else if (key == kKeyF1) {
        s.returnStep = kDvSecond, s.step = kDvCount;
      } else if (key == kKeyExit) {
        s.step = kDvFirst;
      }
      break;
    case kDvEntity:
      if (point) {
        // The step does not change, so entity after entity can be picked until the exit key
        // returns to the first point.
        DivideEntity(s, s.pt.point);
      } else if (key == kKeyF1) {
        s.returnStep = kDvEntity, s.step = kDvCount;
      } else if (key == kKeyExit) {
        s.step = kDvFirst;
      }
      break;
    case kDvDistance: s.step = kDvFirst; break;
    default: s.step = kDvDone; break;
  }
}

int16_t ShowDivide(TDivideState& s) {
  int16_t result = kResultDone;
  // Removes the preview of the step before. Only the second-point step sets one up again, from the
  // first point.
  DragClear();
  switch (s.step) {
    case kDvFirst:
    case kDvEntity:
      EditMenuName(67);
      DivideKeys(s, s.step == kDvEntity);
      DivideInfo(s);
      EditPrompt(s.step == kDvFirst ? 511 : s.golden ? 1889 : 1752);
      CallGetPoint(4, s.pt, result);
      return result;
    case kDvCount:
      // Loaded for each question, so the dialog opens with the count now in force.
      s.count = ConstructSettingsGet().divisions;
      CallGetIntegerKeys(509, &s.count, 3, 1, s.ik, result);
      return result;
    case kDvSecond:
      DragState().DragBase = s.first;
      if (s.distanceMode) {
        DragState().DragMode = -51;
        EditPrompt(1753);
      } else {
        DragState().DragRubberLine = 1;
        EditPrompt(512);
      }
      CallGetPoint(4, s.pt, result);
      return result;
    case kDvDistance:
      CallGetLengthKeys(1754, &s.distance, 1, s.len, result);
      return result;
    default:
      // Writes nothing when the exit key has already stored the same value.
      StoreGolden(s);
      return kResultDone;
  }
}
}  // namespace

int16_t CmdDividePoints(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TDivideState> kSteps{[](TDivideState& s) {
                                                    s.step = kDvFirst;
                                                    s.distance = 384;  // one foot
                                                    // The switch is read once here, then lives in the
                                                    // state until StoreGolden. The division count is
                                                    // instead read from the settings whenever it is
                                                    // needed.
                                                    s.golden = ConstructSettingsGet().golden ? 1 : 0;
                                                  },
                                                  DivideStep, ShowDivide,
                                                  [](TDivideState& s) {
                                                    StoreGolden(s);
                                                    s.step = kDvDone;
                                                    DragClear();
                                                  }};
  return RunCmdSteps(kSteps, mode, state);
}

// ---- 554 -------------------------------------------------------------------------------

namespace {
enum : int32_t { kIpDone = 0, kIpFirst = 1, kIpSecond = 2, kIpEscape = 3 };

// The ends of the two picked lines: a1 and a2 are filled by the first pick, b1 and b2 by the
// second. They are copies, so MarkIntersection does not have to read the entities again.
struct TIntersectState {
  int32_t step;
  TVec3 a1, a2, b1, b2;
  TPointArgRec pt;
  TEscapeArgRec esc;
};

// Finds a line at p and hands back its ends. On a miss a and b keep their values and the caller
// stays at its step, so the user can pick again.
bool PickLine(const TVec3& p, TVec3& a, TVec3& b) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanAddType(scan, VXEntLin);
  TEntRec e{};
  if (!EntPick(e, p, scan, true, false)) return false;
  EditDraw(e, 1);  // shows which line was taken
  a = e.lin.pt1, b = e.lin.pt2;
  return true;
}

void MarkIntersection(const TIntersectState& s) {
  TVec3 x{};
  // Without an intersection point the user gets a message and an alert, and no undo step is
  // opened.
  if (!IntersectLines(s.a1, s.a2, s.b1, s.b2, x)) {
    EditInfo(516);
    SignalAlert(4);
    return;
  }
  UndoBeginStep();
  TEntRec m;
  EntInit(m, VXEntMrk);
  // The plan position comes from the intersection and the height from the current base, whatever
  // heights the two lines have.
  m.mrk.mrkpnt = TVec3{x.x, x.y, KernelGlobals ? KernelGlobals->CurBase : 0};
  if (EntAdd(m, Dwg()->pen, DwgCurLayer())) {
    EntAssignCadid(m);
    EditDraw(m, 1);
    UndoNoteAdded(m);
  }
  UndoEndStep(kLabelIntersect);
}

void AnswerIntersect(TIntersectState& s) {
  const bool point = s.pt.resultKind == 0;
  const int16_t key = s.pt.keyCode;
  // Tested first because s.pt still holds the key that led to the escape step. Read again, it
  // would be taken for a new answer.
  if (s.step == kIpEscape) {
    s.step = kIpFirst;
  } else if (point) {
    if (s.step == kIpFirst) {
      if (PickLine(s.pt.point, s.a1, s.a2)) s.step = kIpSecond;
    } else if (PickLine(s.pt.point, s.b1, s.b2)) {
      MarkIntersection(s);
      // Starts over with a new pair whether or not the lines gave a point.
      s.step = kIpFirst;
    }
  } else if (key == kKeyF6) {
    // Switches the layer search and keeps the step, so a first line already picked is not lost.
    TrimFlipLayerSearch();
  } else if (key == kKeyExit) {
    s.step = kIpDone;
  } else if (s.step == kIpFirst) {
    // Other keys are passed on only while no line is held. At the second step they change nothing,
    // and the same question is asked again.
    s.step = kIpEscape;
  }
}

int16_t ShowIntersect(TIntersectState& s) {
  int16_t result = kResultDone;
  switch (s.step) {
    case kIpFirst:
    case kIpSecond:
      ClearFunctionKeys();
      // The switch is read from the scan itself, so the key shows the state that
      // TrimFlipLayerSearch left.
      SetToggleKeyMsg(6, 3262, ScanLayerSearchOn(), true);
      SetExitKey();
      EditMenuName(69);
      EditPrompt(s.step == kIpFirst ? 514 : 515);
      CallGetPoint(0, s.pt, result);
      s.pt.defaultMode = 0;
      return result;
    case kIpEscape:
      CallGlobalEscape(s.pt.keyCode, s.esc, result);
      return result;
    default: return kResultDone;
  }
}
}  // namespace

int16_t CmdIntersectPoint(uint8_t mode, void* state, void*) {
  // Only the step needs a value at the start, since the line ends are filled by picks before they
  // are read.
  static constexpr TCmdSteps<TIntersectState> kSteps{[](TIntersectState& s) { s.step = kIpFirst; }, AnswerIntersect,
                                                     ShowIntersect, [](TIntersectState& s) { s.step = kIpDone; }};
  return RunCmdSteps(kSteps, mode, state);
}
