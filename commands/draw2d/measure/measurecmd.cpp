// The measuring command (200): lengths, radii, chords, arc lengths and
// circumferences of picked entities, distances between two points, between
// two parallel lines or two concentric circles, the angle between two lines
// and a line's direction. The last value can be written as a text; two keys
// start the area (202) and quantities (201) commands.
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/draw2d/hoststep.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/measure/measurecmds.h"
#include "commands/draw2d/measure/resulttext.h"
#include "commands/draw2d/text/textcmds.h"
#include "kernel/base/angletext.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"

namespace {

constexpr int16_t kMenuName = 606, kPromptMenu = 1295, kInfoValue = 1296;
constexpr int16_t kPickBefore = 1297, kPickLines = 1299, kPickCircles = 1300, kPickAfter = 1298;
constexpr int16_t kWriteKey = 3431, kToggle3D = 4499;

// Each measurement loops through its own states: kPick and kDirection repeat themselves, kPoint1
// and kPoint2 alternate, a kLine1 state leads to kLine2 and back, and kEnt1 to kEnt2 and back.
// kWrite interrupts such a loop and resumes at returnState. The states that start other commands
// or global functions fall back to kMenu.
enum : int32_t {
  kMenu = 1, kPick = 2, kWrite = 3, kGlobal534 = 9, kGlobal535 = 10, kPoint1 = 11, kPoint2 = 12,
  kLine1 = 13, kLine1Other = 14, kLine2 = 15, kQuantities = 16, kArea = 17, kDirection = 18,
  kEnt1 = 20, kEnt2 = 21,
};

struct TMenuKey {
  int16_t slot, label;
};
constexpr int16_t kSlotDistance = 4;  // the distance of two points
constexpr TMenuKey kMenuKeys[] = {
    {1, 3696}, {2, 3697}, {3, 3689}, {4, 3258}, {5, 4304},  {6, 3730},  {7, 3755},  {8, 3733},
    {9, 3266}, {10, 4291}, {11, 3858}, {12, 3859}, {13, 3906}, {15, 3315}, {16, 3805},
};

// Menu name of the measurement started by a menu slot.
int16_t MenuNameOf(int16_t mode) {
  switch (mode) {
    case 3: return 442;
    case 4: return 11;
    case 5: return 57;
    case 6: return 483;
    case 7: return 485;
    case 8: return 486;
    case 9: return 19;
    case 10: return 1044;
    case 11: return 611;
    case 12: return 612;
    case 13: return 659;
    default: return kMenuName;
  }
}

// Here mode is the menu slot of the running measurement and also decides how value is formatted,
// as an angle or a length. The entity of a first pick is copied to first, because picked is
// overwritten by the second. For two lines p1 and p2 hold the pick points, which later select the
// angle.
struct TMeasureState {
  int32_t returnState;
  int32_t state;
  int16_t mode;
  TEntRec first;
  TEntRec picked;
  float value;
  int16_t pickPrompt;
  TVec3 p1, p2;
  uint8_t valuePresent;
  uint8_t threeD;
  union {
    TIdleDrawArgRec idle;
    TPointArgRec point;
    TEscapeArgRec escape;
    TTextPositionArgRec text;
  } arg;
};

bool In3DView() { return IsViewKindOne(CurrentViewKind()); }
// The 3D switch counts only while the current view is of kind one; in other views the distance is
// measured in plan.
bool SpaceDistance(const TMeasureState& s) { return In3DView() && s.threeD; }

// Brings the arc's angle into the range above 0 up to a full turn. From 3/2 pi to 1/2 pi the
// difference is -pi, which becomes pi; equal start and end angles count as a full circle.
double Sweep(const TEntRec& e) {
  double d = double(e.arc.Endang) - e.arc.Startang;
  while (d <= 0) d += 2 * std::numbers::pi;
  while (d > 2 * std::numbers::pi) d -= 2 * std::numbers::pi;
  return d;
}

// Modes 11 and 12 are angles and the rest are lengths. The direction, mode 13, does not come
// through here, since MeasureEntity builds its longer text itself.
void ShowValue(TMeasureState& s) {
  ShortStr<255> t;
  MsgSet(t, 255, kInfoValue);
  ShortStr<255> v;
  if (s.mode == 11 || s.mode == 12) FormatAngle(v, 255, true, false, s.value);
  else LenToStr(v, s.value);
  MsgAddStr(t, 255, v.view());
  ShowInfoText(t);
  s.valuePresent = 1;
}

// Clearing the flag takes the write key away, so an earlier value cannot be written after a
// refused pick.
void Refuse(TMeasureState& s, int16_t msg) {
  InfoMsg(msg);
  s.valuePresent = 0;
}

// The entity of the given kinds nearest to the point among the layers that
// are on; false when there is none.
bool PickAmong(TEntRec& e, const TVec3& at, std::initializer_list<int16_t> kinds) {
  TEntScan scan{};
  ScanInit(scan);
  ScanSetKind(scan, 1);
  for (int16_t k : kinds) ScanAddType(scan, k);
  return EntPick(e, at, scan, false, false);
}
// Accepts an entity of whatever kind, so the caller can tell the user that the wrong kind was hit.
// PickAmong passes over other kinds instead.
bool PickAny(TEntRec& e, const TVec3& at) {
  TEntScan scan{};
  ScanInit(scan);
  ScanSetKind(scan, 1);
  return EntPick(e, at, scan, false, false);
}

bool IsCircleOrArc(const TEntRec& e) { return e.kind == 2 || e.kind == 4; }

// The measurement of one picked entity (modes 3, 5 to 9 and 13).
void MeasureEntity(TMeasureState& s, TEntRec& e) {
  switch (s.mode) {
    case 3:
      if (e.kind != 1) return Refuse(s, 773);
      s.value = std::sqrt(DistanceSquared2D(e.lin.pt1, e.lin.pt2));
      break;
    case 5:
    case 6:
      if (!IsCircleOrArc(e)) return Refuse(s, 731);
      s.value = s.mode == 5 ? 2 * e.arc.Radius : e.arc.Radius;
      break;
    case 7:
    case 8:
      if (e.kind != 4) return Refuse(s, 1301);
      // With a radius of 10 and a sweep of a quarter turn, the chord is 2 * 10 * sin(45 degrees) =
      // 14.14 and the arc length 15.71.
      s.value = s.mode == 7 ? float(2 * e.arc.Radius * std::sin(Sweep(e) / 2)) : float(e.arc.Radius * Sweep(e));
      break;
    case 9:
      if (e.kind != 2) return Refuse(s, 1302);
      s.value = float(2 * std::numbers::pi * e.arc.Radius);
      break;
    case 13: {
      if (e.kind != 1) return Refuse(s, 773);
      // The direction runs from pt1 to pt2, so a line drawn the other way round differs by half a
      // turn.
      s.value = float(std::atan2(double(e.lin.pt2.y) - e.lin.pt1.y, double(e.lin.pt2.x) - e.lin.pt1.x));
      ShortStr<255> t;
      MsgSet(t, 255, 1104);
      ShortStr<255> a;
      FormatAngle(a, 255, false, false, s.value);
      MsgAddStr(t, 255, a.view());
      MsgAdd(t, 255, 924);
      ShowInfoText(t);
      s.valuePresent = 1;
      EntHighlight(true, e, true, true);
      return;
    }
    default: return;
  }
  // Reached only by accepted entities; a refused one is not highlighted.
  EntHighlight(true, e, true, true);
  ShowValue(s);
}

// The far end of a line seen from the intersection P, chosen by the pick point K.
TVec3 FarEnd(const TEntRec& line, const TVec3& P, const TVec3& K) {
  const TVec3& a = line.lin.pt1;
  const TVec3& b = line.lin.pt2;
  TVec3 F;
  PerpFoot(a, b, K, F);
  const bool towardEnd = ClassifyPointOnSegment(P, b, F) == 0 && ClassifyPointOnSegment(P, a, F) != 0 &&
                         DistanceSquared2D(K, a) >= DistanceSquared2D(K, b);
  return towardEnd ? b : a;
}

}  // namespace

// Gives the angle at the intersection between the two line ends selected by the pick points, or 2
// pi minus that angle when other is set. Without an intersection it returns false and leaves angle
// untouched. It stands outside the unnamed namespace so that other files can call it.
bool MeasureLineAngle(const TEntRec& l1, const TVec3& k1, const TEntRec& l2, const TVec3& k2, bool other,
                      float& angle) {
  TVec3 P;
  if (!IntersectLines(l1.lin.pt1, l1.lin.pt2, l2.lin.pt1, l2.lin.pt2, P)) return false;
  const TVec3 e1 = FarEnd(l1, P, k1), e2 = FarEnd(l2, P, k2);
  const double g = std::sqrt(DistanceSquared2D(e1, P)), h = std::sqrt(DistanceSquared2D(e2, P));
  const double o = std::sqrt(DistanceSquared2D(e2, e1)), l = 2 * g * h;
  // Law of cosines: sides 3 and 4 with 5 between their ends give (9 + 16 - 25) / 24 = 0, a right
  // angle. If a chosen end lies on the intersection the divisor vanishes, and 1 stands for an
  // angle of 0.
  double c = std::fabs(l) > 1e-12 ? (g * g + h * h - o * o) / l : 1;
  // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN.
  c = std::clamp(c, -1.0, 1.0);
  angle = float(std::acos(c));
  if (other) angle = float(2 * std::numbers::pi - angle);
  return true;
}

namespace {

// Relies on StepPointState having paired a line with a line, or circles and arcs with each other.
void MeasureTwoEntities(TMeasureState& s, const TEntRec& e) {
  // Squared because it is compared with squared distances: two centers count as the same when they
  // are less than one pixel apart, so the limit depends on the zoom.
  const float tol = PixelSize() * PixelSize();
  if (s.first.kind == 1) {
    if (!LinesParallel(s.first.lin.pt1, s.first.lin.pt2, e.lin.pt1, e.lin.pt2, tol)) return InfoMsg(2942);
    s.value = std::sqrt(DistanceSquaredToLine2D(s.first.lin.pt1, s.first.lin.pt2, e.lin.pt1));
  } else {
    if (DistanceSquared2D(s.first.arc.Center, e.arc.Center) >= tol) return InfoMsg(2943);
    // The gap between the two rings, so radii of 12 and 7 give 5 in whichever order they were
    // picked.
    s.value = std::fabs(s.first.arc.Radius - e.arc.Radius);
  }
  ShowValue(s);
}

// Mode 13 belongs to the angles here, although ShowValue does not handle it.
void WriteValue(TMeasureState& s, const TVec3& at) {
  ShortStr<255> t;
  if (s.mode == 11 || s.mode == 12 || s.mode == 13) FormatAngle(t, 255, false, true, s.value);
  else LenToStr(t, s.value);
  if (WriteResultText(t, at, kWriteKey)) s.valuePresent = 0;
}

void MeasureKeys(const TMeasureState& s) {
  ShowMenuName(MenuNameOf(s.mode));
  ClearFunctionKeys();
  if (s.valuePresent) SetFunctionKeyMsg(1, kWriteKey, true);
  // Offered for the first point only, so the user cannot switch between plan and space once p1 is
  // set.
  if (s.state == kPoint1 && In3DView()) SetToggleKeyMsg(2, kToggle3D, s.threeD != 0, true);
  SetExitKey();
  RedrawFunctionKeys();
}

// Points for a distance in space come from the coordinate input, and viewKind is then not used.
int16_t AskPointAs(TMeasureState& s, int16_t viewKind) {
  int16_t result = 0;
  s.arg.point = TPointArgRec{};
  if ((s.state == kPoint1 || s.state == kPoint2) && SpaceDistance(s)) CallCoordInput(s.arg.point, result);
  else CallGetPoint(viewKind, s.arg.point, result);
  return result;
}

bool StartMeasurement(TMeasureState& s, int16_t slot);

// Prepares the prompt for the current state and returns the code for what runs next. The call to
// itself goes one level deep, because StartMeasurement has already replaced kMenu with kPoint1.
int16_t Show(TMeasureState& s) {
  int16_t result = 0;
  switch (s.state) {
    case kMenu:
      // In the editor the query goes straight to the distance of two points,
      // unless the host's grid command waits for an entity at the menu.
      if (HostHooksInstalled() && HostCommand() != kHostCmdGrid && StartMeasurement(s, kSlotDistance))
        return Show(s);
      ShowMenuName(kMenuName);
      ClearFunctionKeys();
      for (const TMenuKey& k : kMenuKeys) SetFunctionKeyMsg(k.slot, k.label, true);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(kPromptMenu);
      HighlightClearAll(true, true);
      s.arg.idle = TIdleDrawArgRec{};
      CallIdleDraw(0, s.arg.idle, result);
      return result;
    case kGlobal534:
    case kGlobal535:
      ShowMenuName(s.state == kGlobal534 ? 449 : 450);
      CallGlobalEscape(s.state == kGlobal534 ? 534 : 535, s.arg.escape, result);
      return result;
    // The command number itself is the result, which starts that command; the step after it
    // returns to the menu.
    case kQuantities: return kCmdQuantities;
    case kArea: return kCmdArea;
    case kWrite:
      CallCommand253(0, s.arg.text, result);
      return result;
    case kPick:
    case kDirection: {
      MeasureKeys(s);
      ShortStr<255> t;
      MsgSet(t, 255, kPickBefore);
      MsgAdd(t, 255, s.pickPrompt);
      MsgAdd(t, 255, kPickAfter);
      ShowPromptText(t);
      return AskPointAs(s, 0);
    }
    case kPoint1:
    case kPoint2:
      MeasureKeys(s);
      PromptMsg(s.state == kPoint1 ? 1303 : 1304);
      if (s.state == kPoint2) {
        TDragState& d = DragState();
        d.DragRubberLine = 1;
        d.DragBase = s.p1;
        // For a distance in space p1 is not in view coordinates, so the start of the rubber line
        // is transformed into the working view and flattened. The copy in DragBase is changed,
        // while p1 stays as it is for the calculation.
        if (SpaceDistance(s)) {
          MatrixTransformCopy(d.DragBase, WorkingView().M1);
          d.DragBase.z = 0;
        }
      }
      return AskPointAs(s, 4);
    case kLine1:
    case kLine1Other:
    case kLine2:
      MeasureKeys(s);
      PromptMsg(s.state == kLine2 ? 1352 : 1351);
      return AskPointAs(s, 0);
    case kEnt1:
    case kEnt2:
      MeasureKeys(s);
      PromptMsg(s.state == kEnt1 ? 2944 : (s.first.kind == 1 ? 2945 : 2946));
      return AskPointAs(s, 5);
    default: return kResultDone;
  }
}

// Starts the measurement of a menu slot; false for slots without one.
bool StartMeasurement(TMeasureState& s, int16_t slot) {
  s.mode = slot;
  // Slots 1, 2, 15 and 16 return early, since they yield no value to write and need no
  // returnState.
  switch (slot) {
    case 1: s.state = kGlobal534; return true;
    case 2: s.state = kGlobal535; return true;
    case 3: s.pickPrompt = kPickLines; s.state = kPick; break;
    case 4: s.state = kPoint1; break;
    case 5: case 6: case 7: case 8: case 9: s.pickPrompt = kPickCircles; s.state = kPick; break;
    case 10: s.state = kEnt1; break;
    case 11: s.state = kLine1; break;
    case 12: s.state = kLine1Other; break;
    case 13: s.pickPrompt = kPickLines; s.state = kDirection; break;
    case 15: s.state = kArea; return true;
    case 16: s.state = kQuantities; return true;
    default: return false;
  }
  // Remembers the first state of the measurement, where work resumes after a value has been
  // written.
  s.returnState = s.state;
  return true;
}

// A key that ended a measurement's point input: F1 writes the value, the
// exit key goes back; true when it was taken.
bool MeasureKey(TMeasureState& s, int16_t key, int32_t back) {
  if (key == kKeyF1 && s.valuePresent) {
    s.state = kWrite;
    return true;
  }
  if (key == kKeyShiftF10) {
    s.state = back;
    return true;
  }
  return false;
}

void StepPointState(TMeasureState& s) {
  // Switched off for every answer; Show turns it on again if the second point is still to come.
  DragState().DragRubberLine = 0;
  const TPointArgRec& a = s.arg.point;
  const bool point = a.resultKind == 0;
  const TVec3 at = a.point;
  switch (s.state) {
    case kPick:
    case kDirection:
      if (!point) {
        MeasureKey(s, a.keyCode, kMenu);
        return;
      }
      HighlightClearAll(true, true);
      // A miss keeps the last value, and either way the state stays, so the next entity can be
      // picked at once.
      if (PickAny(s.picked, at)) MeasureEntity(s, s.picked);
      return;
    case kPoint1:
      if (!point) {
        // F2 acts only in the view where MeasureKeys offers it.
        if (a.keyCode == kKeyF1 + 1 && In3DView()) ToggleInfoMsg(s.threeD, 5728, 5729);
        else MeasureKey(s, a.keyCode, HostGridStep() > 0 ? kPoint1 : kMenu);
        return;
      }
      s.p1 = at;
      s.state = kPoint2;
      return;
    case kPoint2:
      if (!point) {
        // A key that is not taken leaves kPoint2 active with p1 intact.
        if (!MeasureKey(s, a.keyCode, kPoint1)) return;
        if (s.state == kWrite) s.returnState = kPoint1;
        return;
      }
      s.p2 = at;
      // From (0,0,0) to (3,4,12) the distance is 13 in space but 5 in plan.
      s.value = std::sqrt(SpaceDistance(s) ? DistanceSquared3D(s.p1, s.p2) : DistanceSquared2D(s.p1, s.p2));
      ShowValue(s);
      if (HostGridStep() > 0) {
        ShortStr<255> v;
        LenToStr(v, s.value);
        HostShowDistance(v.str().c_str());
      }
      s.state = kPoint1;
      return;
    case kLine1:
    case kLine1Other:
      if (!point) {
        MeasureKey(s, a.keyCode, kMenu);
        return;
      }
      HighlightClearAll(true, true);
      if (!PickAny(s.picked, at)) return;
      if (s.picked.kind != 1) return Refuse(s, 773);
      EntHighlight(true, s.picked, true, true);
      s.first = s.picked;
      s.p1 = at;
      s.state = kLine2;
      return;
    case kLine2:
      if (!point) {
        if (a.keyCode == kKeyShiftF10) {
          s.valuePresent = 0;
          // The exit key goes back one pick only, to the first-line state that belongs to the
          // mode.
          s.state = s.mode == 11 ? kLine1 : kLine1Other;
        } else {
          // The exit key is handled above, so only F1 can take effect here. After writing,
          // returnState leads to the first line again.
          MeasureKey(s, a.keyCode, kLine2);
        }
        return;
      }
      if (!PickAny(s.picked, at)) return;
      // A wrong second entity only brings a message: the first line stays chosen and the second is
      // asked for again.
      if (s.picked.kind != 1) return InfoMsg(773);
      EntHighlight(true, s.picked, true, true);
      s.p2 = at;
      // Set before measuring, so a pair without an intersection also starts over at the first
      // line.
      s.state = s.mode == 11 ? kLine1 : kLine1Other;
      if (MeasureLineAngle(s.first, s.p1, s.picked, s.p2, s.mode == 12, s.value)) ShowValue(s);
      else Refuse(s, 516);
      return;
    case kEnt1:
      if (!point) {
        if (a.keyCode == kKeyShiftF10) HighlightClearAll(true, true);
        MeasureKey(s, a.keyCode, kMenu);
        return;
      }
      HighlightClearAll(true, true);
      if (!PickAmong(s.picked, at, {1, 4, 2})) return InfoMsg(2959);
      EntHighlight(true, s.picked, true, true);
      s.first = s.picked;
      s.state = kEnt2;
      return;
    case kEnt2: {
      if (!point) {
        if (a.keyCode == kKeyShiftF10) HighlightClearAll(true, true);
        MeasureKey(s, a.keyCode, kEnt1);
        return;
      }
      const bool line = s.first.kind == 1;
      // The second entity must match the first: a line needs a line, while circles and arcs can be
      // mixed.
      if (line ? !PickAmong(s.picked, at, {1}) : !PickAmong(s.picked, at, {4, 2}))
        return InfoMsg(line ? 2960 : 2961);
      EntHighlight(true, s.picked, true, true);
      // The next pair begins at the first entity even if MeasureTwoEntities turns this one down.
      s.state = kEnt1;
      MeasureTwoEntities(s, s.picked);
      return;
    }
    default: return;
  }
}

int16_t CmdMeasure(uint8_t mode, void* state, void*) {
  static constexpr TCmdModes<TMeasureState, TStatePlace::kAligned> kFrame{
      [](TMeasureState& s, void*) -> int16_t {
        s = TMeasureState{};
        s.threeD = 1;
        s.state = kMenu;
        return Show(s);
      },
      [](TMeasureState& s, void*) -> int16_t {
        switch (s.state) {
          case kMenu: {
            const int16_t slot = FnKeyIndex(s.arg.idle.key);
            if (slot == 20) return kResultDone;
            // A slot without a measurement leaves kMenu in place, and the menu is shown again.
            if (slot > 0) StartMeasurement(s, slot);
            break;
          }
          case kGlobal534:
          case kGlobal535:
          case kQuantities:
          case kArea: s.state = kMenu; break;
          case kWrite:
            // Any other result writes nothing, but the measurement resumes in both cases.
            if (s.arg.text.result == 0) WriteValue(s, TVec3{s.arg.text.x, s.arg.text.y, s.arg.text.z});
            s.state = s.returnState;
            break;
          default: StepPointState(s); break;
        }
        return Show(s);
      },
      [](TMeasureState& s, void*) -> int16_t {
        // The command can be cancelled while the second point is pending, when the rubber line is
        // still on.
        DragState().DragRubberLine = 0;
        s.state = 0;
        return kResultDone;
      },
      CmdDrawingOpen, true};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

}  // namespace

void RegisterMeasureCommand() { RegisterCommand(kCmdMeasure, CmdMeasure); }

void RegisterMeasureCommands() {
  RegisterMeasureCommand();
  RegisterQuantitiesCommand();
  RegisterAreaCommand();
}
