// The walk-through (command 1065) in the perspective view.
#include "commands/view3d/walk.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/view3d/view3dkit.h"
#include "kernel/base/angletext.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "libs/vxformat/le.h"

namespace {
// Moves an eye and a target point through the model and rebuilds the perspective view after each
// move. The points and step sizes live in the drawing's view settings, not in the command state,
// so they outlast a run of the command. Throughout, a is the target and b the eye. Show puts up
// the key menu or a value prompt for the current step, the resume routine passes keys to OnKey,
// and Move loads the points, changes them, stores them and calls WalkSetView. Repair has to run
// first, since most moves need the two points apart in plan.
constexpr double kPi = std::numbers::pi;
float PlanDistance(const TVec3& a, const TVec3& b) { return std::sqrt(DistanceSquared2D(a, b)); }
}  // namespace

// Points are row vectors, so the steps apply in the order written. With target (0,0,0) and eye
// (0,-100,0) the azimuth is pi/2 and the turn about z is 0; the elevation is 0 too, so the turn
// about x is just the tilt, and the last shift is -100 along z.
void WalkViewMatrix(const TVec3& a, const TVec3& b, float tilt, TMat4& m) {
  const double d3 = std::sqrt(double(DistanceSquared3D(a, b))), d2 = PlanDistance(a, b);
  const double azimuth = std::atan2(double(a.y) - b.y, double(a.x) - b.x);
  const double elevation = -std::atan2(double(a.z) - b.z, d2);
  MatrixSetTrans(m, -a.x, -a.y, -a.z);
  MatrixCatRotate(m, 2, float(kPi / 2 - azimuth));
  MatrixCatRotate(m, 0, float(elevation + tilt));
  MatrixCatTrans(m, 0, 0, float(-d3));
}

// Both points shift along the plan direction from eye to target; heights stay, even when the look
// is sloped. For a = (300,400), b = (0,0) and step 50, the length is 500, the factor 0.1 and the
// shift (30,40). A negative step walks backwards.
bool WalkForward(TVec3& a, TVec3& b, float step) {
  const float l = PlanDistance(a, b);
  if (l <= 1e-6f) return false;
  const float f = step / l, vx = (a.x - b.x) * f, vy = (a.y - b.y) * f;
  a.x += vx, a.y += vy, b.x += vx, b.y += vy;
  return true;
}

// The target circles the vertical axis through the eye, so the eye, the distance and the target's
// height stay as they are.
void WalkTurn(TVec3& a, const TVec3& b, float angle) {
  TMat4 r;
  MatrixSetRotateAbout(r, b, 2, angle);
  MatrixTransformCopy(a, r);
}

// Raising both points by the same height keeps the direction of the look and the distance.
bool WalkLift(TVec3& a, TVec3& b, float height) {
  if (PlanDistance(a, b) <= 1e-6f) return false;
  a.z += height, b.z += height;
  return true;
}

bool WalkSide(TVec3& a, TVec3& b, float step, bool right) {
  const float l = PlanDistance(a, b);
  if (l <= 1e-6f) return false;
  const float vx = (a.x - b.x) * step / l, vy = (a.y - b.y) * step / l;
  // The forward vector turned by a quarter. Looking along +y with step 10, the vector is (0,10);
  // right gives (10,0) and left gives (-10,0).
  const float dx = right ? vy : -vy, dy = right ? -vx : vx;
  a.x += dx, a.y += dy, b.x += dx, b.y += dy;
  return true;
}

// Tilts the look about the eye: the eye goes to the origin, the look is turned into the x-z plane,
// rotated about y, then both steps are undone in reverse order. Without the turn by -dir the
// rotation would tip the look sideways unless it already ran along x.
void WalkLook(TVec3& a, const TVec3& b, float angle) {
  const float dir = float(std::atan2(double(a.y) - b.y, double(a.x) - b.x));
  TMat4 m;
  MatrixSetTrans(m, -b.x, -b.y, -b.z);
  MatrixCatRotate(m, 2, -dir);
  MatrixCatRotate(m, 1, angle);
  MatrixCatRotate(m, 2, dir);
  MatrixCatTrans(m, b.x, b.y, b.z);
  MatrixTransformCopy(a, m);
}

namespace {

constexpr int16_t kCmdWalk = 1065, kCmdPerspective = 1073, kMenuName = 4585 - 3247;
// View settings: the tilt, target and eye, the view angle, the perspective
// distance and the four step values.
constexpr int kVsTilt = 212, kVsTarget = 216, kVsEye = 228, kVsViewAngle = 368, kVsPerspDist = 420;
constexpr int kVsWalkStep = 444, kVsTurnAngle = 448, kVsLiftStep = 524, kVsTiltStep = 528;
// The numbers 2 to 5 are left free here because they belong to the value prompts, which index
// kValueSteps by step - 2.
enum : int32_t { kStepEnd = 0, kStepWalk = 1, kStepName = 6, kStepPerspective = 7 };

// The settings are a byte block holding little-endian floats; at is a byte offset, not an index. A
// point takes 12 bytes, so the target at 216 ends just before the eye at 228.
float VsF(int at) { return GetLeF32(Dwg()->view + at); }
void VsSet(int at, float v) { PutLeF32(Dwg()->view + at, v); }
TVec3 VsPoint(int at) { return {VsF(at), VsF(at + 4), VsF(at + 8)}; }
void VsSetPoint(int at, const TVec3& p) { VsSet(at, p.x), VsSet(at + 4, p.y), VsSet(at + 8, p.z); }

// The perspective view from the stored target, eye and tilt.
void WalkSetView() {
  const TVec3 a = VsPoint(kVsTarget), b = VsPoint(kVsEye);
  // The switch comes before the working view is read, so the record and window used below are
  // those found after it.
  if (CurrentViewKind() != 3) SetViewKind(3);
  TViewRec v{};
  ViewGetWorking(v);
  const TWorkingView& w = WorkingView();
  const TVec3 c{(w.winMin.x + w.winMax.x) / 2, (w.winMin.y + w.winMax.y) / 2, a.z};
  const float d3 = std::sqrt(DistanceSquared3D(a, b));
  TMat4 m1;
  WalkViewMatrix(a, b, VsF(kVsTilt), m1);
  TMat4 m2;
  MatrixSetTrans(m2, 0, 0, d3);
  // Uses the distance the view had before. The record's viewDist is overwritten with d3 further
  // down, and doing that earlier would lose the old value; a distance of zero or less falls back
  // to d3.
  MatrixCatPerspective(m2, v.viewDist > 0 ? v.viewDist : d3);
  MatrixCatTrans(m2, a.x, a.y, a.z);
  // Together with the shift before it this moves by c: a.x + (c.x - a.x) gives the window's
  // middle. In z the second shift is 0, because c takes the target's height.
  MatrixCatTrans(m2, c.x - a.x, c.y - a.y, c.z - a.z);
  v.M1 = v.M3 = m1;
  v.M2 = m2;
  MatrixSetInverse(v.M4, m1);
  v.target = a;
  v.eye = b;
  v.viewDist = d3;
  v.kind = 3;
  ViewApply(v, true);
}

// The values asked for in steps 2 to 5: view settings offset, prompt, info, angle.
struct TValueStep {
  int at;
  int16_t prompt, info;
  bool angle;
};
// The order of rows is fixed by the step numbers: OnKey sends slot 3 to step 2 (walk), slot 7 to
// step 3 (turn), slot 13 to step 4 (lift) and slot 17 to step 5 (look).
constexpr TValueStep kValueSteps[4] = {
    {kVsWalkStep, 5562, 5686, false}, {kVsTurnAngle, 5561, 5687, true},
    {kVsLiftStep, 5332, 5688, false}, {kVsTiltStep, 5389, 5689, true}};

// The union holds the arguments of one prompt at a time, and step tells which member is live. The
// value stands outside it because the prompts get its address and the resume routine reads it
// after they return.
struct TWalkState {
  int32_t step, savedStep;
  float value;
  unsigned char name[133];
  union {
    TPointArgRec point;
    TEditStringArgs edit;
    TAngleKeysArgRec angle;
    TGetLengthKeysArgs length;
  } arg;
};

int16_t Show(TWalkState& s) {
  int16_t result = 0;
  ShowMenuName(kMenuName);
  ClearFunctionKeys();
  if (s.step >= 2 && s.step <= 5) {
    const TValueStep& v = kValueSteps[s.step - 2];
    RedrawFunctionKeys();
    // The prompt starts from the stored setting; the edited copy reaches the settings only if the
    // resume routine finds it confirmed.
    s.value = VsF(v.at);
    if (v.angle) {
      s.arg.angle = TAngleKeysArgRec{};
      CallGetAngleKeys(v.prompt, &s.value, 1, s.arg.angle, result);
    } else {
      s.arg.length = TGetLengthKeysArgs{};
      CallGetLengthKeys(v.prompt, &s.value, 0, s.arg.length, result);
    }
    return result;
  }
  if (s.step == kStepName) return AskViewName(s.name, s.arg.edit);
  // Steps without a prompt of their own, such as the zero step at the start or the return from the
  // perspective command, become the walk step here.
  s.step = kStepWalk;
  struct TKey {
    int16_t slot, label;
  };
  static constexpr TKey kKeys[] = {{1, 4350},  {2, 4576},  {3, 4577},  {5, 4574},  {6, 4575},  {7, 4587},
                                   {9, 4540},  {10, 4541}, {11, 4366}, {12, 4335}, {13, 4492}, {15, 4459},
                                   {16, 4460}, {17, 4461}, {19, 4363}, {20, 3480}};
  for (const TKey& k : kKeys) SetFunctionKeyMsg(k.slot, k.label, true);
  RedrawFunctionKeys();
  PromptMsg(5756);
  s.arg.point = TPointArgRec{};
  CallGetPoint(3, s.arg.point, result);
  return result;
}

// A move of the walk keys: the points changed and the view rebuilt.
void Move(int slot) {
  // Works on copies of both points. If a move refuses because the points coincide in plan, the
  // copies go back unchanged and the view is simply rebuilt.
  TVec3 a = VsPoint(kVsTarget), b = VsPoint(kVsEye);
  const float walk = VsF(kVsWalkStep), turn = VsF(kVsTurnAngle), lift = VsF(kVsLiftStep), tilt = VsF(kVsTiltStep);
  switch (slot) {
    case 1: case 2: ShowValueInfo(5686, walk, false); WalkForward(a, b, slot == 1 ? walk : -walk); break;
    case 5: case 6: ShowValueInfo(5687, turn, true); WalkTurn(a, b, slot == 5 ? -turn : turn); break;
    case 9: case 10: ShowValueInfo(5688, lift, false); WalkLift(a, b, slot == 9 ? lift : -lift); break;
    // Sideways steps have no setting of their own and share the lift step, so changing that value
    // with slot 13 changes both moves.
    case 11: case 12: ShowValueInfo(5688, lift, false); WalkSide(a, b, lift, slot == 12); break;
    case 15: case 16:
      ShowValueInfo(5689, tilt, true);
      // The absolute value ties each key to one direction even when the stored step is negative.
      // The walk, turn and lift steps keep their sign, so a negative one swaps their keys.
      WalkLook(a, b, slot == 15 ? -std::fabs(tilt) : std::fabs(tilt));
      break;
    default: return;
  }
  // Both points must be stored before the rebuild, because WalkSetView reads them from the
  // settings.
  VsSetPoint(kVsTarget, a);
  VsSetPoint(kVsEye, b);
  WalkSetView();
}

int16_t OnKey(TWalkState& s, int16_t key) {
  const int16_t slot = FnKeyIndex(key);
  switch (slot) {
    case 3: case 7: case 13: case 17:
      s.savedStep = kStepWalk;
      s.step = slot == 3 ? 2 : slot == 7 ? 3 : slot == 13 ? 4 : 5;
      return Show(s);
    case 19: s.step = kStepName; return Show(s);
    case 20: s.step = kStepEnd; return kResultDone;
    // Move returns without storing or rebuilding for a slot it doesn't know, so other keys merely
    // bring the menu up again.
    default: Move(slot); return Show(s);
  }
}

// The settings the walk needs, repaired; true when one was.
bool Repair() {
  bool repaired = false;
  // Written as a negated comparison so that a NaN in the settings is replaced as well as zero or a
  // negative number.
  if (!(VsF(kVsPerspDist) > 0)) VsSet(kVsPerspDist, 384), repaired = true;
  if (!(VsF(kVsViewAngle) >= 1e-6f)) VsSet(kVsViewAngle, float(kPi / 3)), repaired = true;
  const TVec3 a = VsPoint(kVsTarget);
  TVec3 b = VsPoint(kVsEye);
  if (PlanDistance(a, b) < 1e-6f) {
    // Sets the eye 100 along +y from the target and leaves its height alone. With both points at
    // the origin the eye becomes (0,100,0), which gives the moves a plan direction to work with.
    b.y = a.y + 100;
    VsSetPoint(kVsEye, b);
    repaired = true;
  }
  return repaired;
}

int16_t CmdWalk(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TWalkState, TStatePlace::kAligned> kPrompts{
      [](TWalkState& s, void*) -> int16_t {
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        const bool repaired = Repair();
        // The perspective command gets to define the view first, and the walk goes on in step 7
        // when it returns.
        if ((repaired || ViewSlotFlag(Dwg()->viewSlotFlag, 3)) && CommandBuilt(kCmdPerspective)) {
          s.step = kStepPerspective;
          return kCmdPerspective;
        }
        // Without the perspective definition the repaired points give the view.
        WalkSetView();
        return Show(s);
      },
      [](TWalkState& s) -> int16_t {
        switch (s.step) {
          case kStepWalk:
            if (s.arg.point.resultKind == 0) return Show(s);  // points are ignored
            return OnKey(s, s.arg.point.keyCode);
          case kStepName:
            SaveViewNamed(s.name, s.arg.edit);
            s.step = kStepWalk;
            return Show(s);
          case kStepPerspective:
            // If the perspective command ended without a perspective view (kind 3), there is
            // nothing to walk in and the command ends.
            if (CurrentViewKind() != 3) return kResultDone;
            return Show(s);
          default: {
            const TValueStep& v = kValueSteps[s.step - 2];
            // Code 13 is the Enter key. Ending the prompt in another way leaves the setting alone,
            // and the message shows the stored value in both cases: with 50 stored and 80 typed
            // but not confirmed, it shows 50.
            const bool confirmed = v.angle ? s.arg.angle.key == 13 : s.arg.length.endKey == 13;
            if (confirmed) VsSet(v.at, s.value);
            ShowValueInfo(v.info, VsF(v.at), v.angle);
            s.step = s.savedStep;
            return Show(s);
          }
        }
      },
      [](TWalkState& s) { s.step = kStepEnd; },
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void RegisterWalkCommand() { RegisterCommand(kCmdWalk, CmdWalk); }
