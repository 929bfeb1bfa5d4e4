// The surface of revolution (command 1072): a profile drawn in plan or
// taken from a polyline, stood up on an axis of two points and stored with
// its angle range and division counts (entity kind 26).
#include "commands/model3d/revolution.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/view3d/view3dkit.h"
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
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/vecmath.h"
#include "libs/vxformat/le.h"

namespace {
// Turns a profile, held as a vertex list in the drawing, into a stored surface entity. The command
// goes from the profile step to two axis points and then calls RevolutionMake; side steps for
// angles, divisions, picking and the 3D view branch off in between. Show puts up a step's keys and
// starts its input, and RevolutionStep sorts the answer. The shape settings live in the drawing's
// view bytes, not in the state. The state owns the vertex list until an entity takes it or it is
// deleted, and the preview has to be off before the list or its kind changes.
constexpr double kPi = std::numbers::pi;
constexpr int kVsTurnDivs = 4, kVsArcDivs = 6, kVsHeightMode = 204, kVsProfileKind = 372;
// The fields lie back to back: the profile kind takes two bytes from 372, the first angle four
// from 374 and the second four from 378, so widening one would overwrite the next.
constexpr int kVsAngle1 = 374, kVsAngle2 = 378;
}  // namespace

void RevolutionSettings(TRevolutionSettings& r) {
  const uint8_t* v = Dwg()->view;
  r.angle1 = GetLeF32(v + kVsAngle1);
  r.angle2 = GetLeF32(v + kVsAngle2);
  r.turnDivisions = GetLeI16(v + kVsTurnDivs);
  r.arcDivisions = GetLeI16(v + kVsArcDivs);
  r.profileKind = GetLeI16(v + kVsProfileKind);
  r.heightMode = GetLeI16(v + kVsHeightMode);
}

void RevolutionSetAngles(float a1, float a2) {
  FixAngs(a1, a2);
  AngRangeFix(a1, a2);
  PutLeF32(Dwg()->view + kVsAngle1, a1);
  PutLeF32(Dwg()->view + kVsAngle2, a2);
}

void RevolutionPlacement(const TVec3& p1, const TVec3& p2, float z0, TMat4& e, TMat4& toProfile) {
  // b is the axis direction in plan and g the turn that brings it onto y. For an axis from (2,1)
  // to (5,1), b is 0 and g a quarter turn: toProfile moves p1 to the origin and p2 to (0,3). e
  // turns by -g and ends at p1, at height z0.
  const double b = std::atan2(double(p2.y) - p1.y, double(p2.x) - p1.x);
  const float g = float(kPi / 2 - b);
  MatrixSetRotate(e, 0, float(-kPi / 2));
  MatrixCatRotate(e, 2, -g);
  MatrixCatTrans(e, p1.x, p1.y, z0);
  MatrixSetTrans(toProfile, -p1.x, -p1.y, 0);
  MatrixCatRotate(toProfile, 2, g);
}

// Takes over the vertex list in all cases: on success the entity keeps it, on failure it is
// deleted here, so the caller must forget first and last either way. The vertices are rewritten in
// place before the settings are checked.
bool RevolutionMake(const TVec3& p1, const TVec3& p2, TLglAddr& first, TLglAddr& last, TEntRec& out) {
  TRevolutionSettings r;
  RevolutionSettings(r);
  const float z0 = r.heightMode == 1 ? KernelGlobals->CurBase : KernelGlobals->CurHite;
  TMat4 e, toProfile;
  RevolutionPlacement(p1, p2, z0, e, toProfile);
  // The profile into its own plane: the axis along y, z 0.
  TPolyvertRec v{};
  int guard = 0;
  // The guard ends the walk after 100000 vertices should the links run in a circle; a failed read
  // ends it early.
  for (TLglAddr at = first; !IsNil(at) && guard < 100000; at = v.next, ++guard) {
    if (!PolyvertGet(v, at, first)) break;
    MatrixTransformCopy(v.point, toProfile);
    v.point.z = 0;
    PolyvertUpdate(v);
  }
  // In these views the axis was entered in the view's plane, so the finished placement is carried
  // back through the view as a whole.
  if (IsViewKindOne(CurrentViewKind())) MatrixConcat(e, WorkingView().inverse);
  EntInit(out, VXEntRev);
  out.rev.bang = r.angle1;
  out.rev.eang = r.angle2;
  out.rev.modmat = e;
  out.rev.division1 = r.turnDivisions;
  out.rev.division2 = r.arcDivisions;
  out.rev.firstVert = first;
  out.rev.lastVert = last;
  out.rev.typ = r.profileKind;
  // An empty angle range or fewer than four divisions either way makes no surface: 4 passes, 3
  // does not.
  if (r.angle1 == r.angle2 || r.turnDivisions <= 3 || r.arcDivisions <= 3) {
    PromptMsg(5725);
    PolyvertDeleteAll(CurDwgFile(), first, last);
    return false;
  }
  LyrEndLastGroup(DwgCurLayer());
  const bool added = StoreNewEntity(out, Dwg()->pen);
  LyrEndLastGroup(DwgCurLayer());
  if (!added) PolyvertDeleteAll(CurDwgFile(), first, last);
  return added;
}

namespace {

constexpr int16_t kCmdRevolution = 1072, kMenuName = 4375 - 3247;
enum : int32_t {
  kStepEnd = 0, kStepProfile = 1, kStepView = 3, kStepAxis1 = 4, kStepAxis2 = 5, kStepTurnDivs = 7,
  kStepEscape = 8, kStepAngle1 = 9, kStepAngle2 = 10, kStepArcDivs = 13, kStepTake = 14,
};

// first and last are the ends of the profile's vertex list, nil while there is none. count and
// angle hold the value being edited, apart from the stored setting, and preview tells whether the
// profile is on screen.
struct TRevolutionState {
  int32_t step, savedStep;
  TVec3 p1, p2;
  TLglAddr first, last;
  uint8_t newProfile, closed, preview;
  float angle;
  int16_t count;
  union {
    TPointArgRec point;
    TContourArgRec contour;
    TAngleKeysArgRec angleKeys;
    TIntegerKeysArgRec integer;
    TEscapeArgRec escape;
  } arg;
};

// The profile drawn as a polyline (closed for kind 1); drawn again it goes.
void Preview(TRevolutionState& s, bool on) {
  // Asking for the state already on screen does nothing, so callers may switch it without checking
  // first.
  if (IsNil(s.first) || (s.preview != 0) == on) return;
  s.preview = on ? 1 : 0;
  TRevolutionSettings r;
  RevolutionSettings(r);
  TEntRec e{};
  EntInit(e, VXEntPln);
  e.pln.firstVert = s.first;
  e.pln.lastVert = s.last;
  e.pln.pclos = r.profileKind == 1 ? 1 : 0;
  DrawEnt(e, on ? 1 : 0, 0);
}

void AngleInfo() {
  TRevolutionSettings r;
  RevolutionSettings(r);
  Str255 t, a;
  MsgSet(t, 255, 5238);
  FormatAngle(a, 255, false, true, r.angle1);
  MsgAddStr(t, 255, a.view());
  MsgAdd(t, 255, 5406);
  FormatAngle(a, 255, false, true, r.angle2);
  MsgAddStr(t, 255, a.view());
  MsgAdd(t, 255, 5291);
  ShowInfoText(t);
}

void DropProfile(TRevolutionState& s) {
  // Taken off the screen while its vertices still exist, then deleted; the nil addresses keep a
  // second call from deleting again.
  Preview(s, false);
  if (!IsNil(s.first)) PolyvertDeleteAll(CurDwgFile(), s.first, s.last);
  SetNil(s.first);
  SetNil(s.last);
}

void KindKeys(int16_t kind) {
  SetToggleKeyMsg(9, 4710, kind == 0, true);
  SetToggleKeyMsg(10, 4602, kind == 1, true);
  SetToggleKeyMsg(11, 4409, kind == 2, true);
}

int16_t Show(TRevolutionState& s) {
  int16_t result = 0;
  TRevolutionSettings r;
  RevolutionSettings(r);
  ShowMenuName(kMenuName);
  ClearFunctionKeys();
  switch (s.step) {
    case kStepProfile:
      KindKeys(r.profileKind);
      SetFunctionKeyMsg(13, 4711, true);
      SetFunctionKeyMsg(15, 4470, true);
      SetFunctionKeyMsg(16, 4471, true);
      SetFunctionKeyMsg(19, 4377, true);
      SetExitKey();
      RedrawFunctionKeys();
      // Clearing the addresses deletes nothing, so newProfile may be set only when the old list
      // has been given away or deleted.
      if (s.newProfile) {
        SetNil(s.first);
        SetNil(s.last);
      }
      s.closed = r.profileKind == 1 ? 1 : 0;
      s.arg.contour = TContourArgRec{};
      CallGetPointEx(5717, 4, 1, 0, &s.newProfile, &s.closed, &s.first, &s.last, s.arg.contour, result);
      return result;
    case kStepAxis1:
    case kStepAxis2: {
      if (CurrentViewKind() == 3 || CurrentViewKind() == 2) SetViewKind(4);
      struct TKey {
        int16_t slot, label;
      };
      static constexpr TKey kKeys[] = {{1, 4449}, {2, 4450}, {4, 4476}, {5, 4473}, {6, 4474}, {7, 4475},
                                       {16, 4470}, {17, 4471}, {19, 4377}};
      for (const TKey& k : kKeys) SetFunctionKeyMsg(k.slot, k.label, true);
      KindKeys(r.profileKind);
      SetToggleKeyMsg(13, 4717, r.heightMode == 1, true);
      // Only 1 means the base height; any other stored value counts as the top height, the same
      // reading as in RevolutionMake.
      SetToggleKeyMsg(14, 4718, r.heightMode != 1, true);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(s.step == kStepAxis1 ? 5632 : 5633);
      DragClear();
      if (s.step == kStepAxis2) {
        DragState().DragBase = s.p1;
        DragState().DragRubberLine = 1;
      }
      s.arg.point = TPointArgRec{};
      CallGetPoint(4, s.arg.point, result);
      return result;
    }
    case kStepTurnDivs:
    case kStepArcDivs:
      RedrawFunctionKeys();
      s.count = s.step == kStepTurnDivs ? r.turnDivisions : r.arcDivisions;
      s.arg.integer = TIntegerKeysArgRec{};
      CallGetIntegerKeys(s.step == kStepTurnDivs ? 5264 : 5265, &s.count, 3, 1, s.arg.integer, result);
      return result;
    case kStepAngle1:
    case kStepAngle2:
      RedrawFunctionKeys();
      s.angle = s.step == kStepAngle1 ? r.angle1 : r.angle2;
      s.arg.angleKeys = TAngleKeysArgRec{};
      CallGetAngleKeys(s.step == kStepAngle1 ? 5723 : 5724, &s.angle, 0, s.arg.angleKeys, result);
      return result;
    case kStepTake:
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(5718);
      s.arg.point = TPointArgRec{};
      CallGetPoint(5, s.arg.point, result);
      return result;
    default: return kResultDone;
  }
}

// savedStep has room for one step, which suffices as long as side steps are entered from the
// profile or axis steps and not from each other.
int16_t Go(TRevolutionState& s, int32_t step) {
  s.savedStep = s.step;
  s.step = step;
  return Show(s);
}

// Keys shared by the profile and axis steps; true when the key was one of them.
bool SharedKey(TRevolutionState& s, int slot, int16_t& result) {
  auto kind = [&](int16_t k) {
    // Off before the change and on after it: the kind decides whether the preview has a closing
    // line, so it must be erased with the kind it was drawn with.
    Preview(s, false);
    PutLeI16(Dwg()->view + kVsProfileKind, k);
    InfoMsg(int16_t(5725 + k));
    Preview(s, true);
    result = Show(s);
  };
  switch (slot) {
    case 9: kind(0); return true;
    case 10: kind(1); return true;
    case 11: kind(2); return true;
    default: return false;
  }
}

int16_t End(TRevolutionState& s) {
  DropProfile(s);
  DragClear();
  s.step = kStepEnd;
  return kResultDone;
}

int16_t ProfileStep(TRevolutionState& s) {
  const TContourArgRec& c = s.arg.contour;
  if (c.status == 0 && !IsNil(s.first)) {
    Preview(s, true);
    AngleInfo();
    s.step = kStepAxis1;
    return Show(s);
  }
  if (c.status != 2) return Show(s);
  int16_t result = 0;
  const int slot = FnKeyIndex(c.endKey);
  if (SharedKey(s, slot, result)) return result;
  switch (slot) {
    case 13: return Go(s, kStepTake);
    case 15: return Go(s, kStepTurnDivs);
    case 16: return Go(s, kStepArcDivs);
    case 18: return End(s);
    case 19:
      s.savedStep = s.step;
      s.step = kStepView;
      return CommandBuilt(kCmdView) ? kCmdView : Show(s);
    case 20: return End(s);
    default: break;
  }
  // Function keys without a meaning here bring the step back; the remaining keys go to the global
  // handler, after which kStepEscape returns to savedStep.
  if (slot > 0) return Show(s);
  s.savedStep = s.step;
  s.step = kStepEscape;
  s.arg.escape = TEscapeArgRec{c.endKey};
  CallGlobalEscape(c.endKey, s.arg.escape, result);
  return result;
}

int16_t AxisKey(TRevolutionState& s, int16_t key) {
  int16_t result = 0;
  const int slot = FnKeyIndex(key);
  if (SharedKey(s, slot, result)) return result;
  auto angles = [&](float a1, float a2, int16_t info) {
    RevolutionSetAngles(a1, a2);
    InfoMsg(info);
    return Show(s);
  };
  switch (slot) {
    case 1: return Go(s, kStepAngle1);
    case 2: return Go(s, kStepAngle2);
    case 4: return angles(0, float(2 * kPi), 5719);
    case 5: return angles(0, float(kPi), 5720);
    case 6: return angles(float(kPi), float(2 * kPi), 5721);
    case 7: return angles(float(-kPi / 2), float(kPi / 2), 5722);
    case 13:
    case 14: {
      PutLeI16(Dwg()->view + kVsHeightMode, slot == 13 ? 1 : 2);
      ShowValueInfo(slot == 13 ? 5304 : 5305, slot == 13 ? KernelGlobals->CurBase : KernelGlobals->CurHite, false);
      return Show(s);
    }
    case 16: return Go(s, kStepTurnDivs);
    case 17: return Go(s, kStepArcDivs);
    case 19:
      s.savedStep = s.step;
      s.step = kStepView;
      return CommandBuilt(kCmdView) ? kCmdView : Show(s);
    case 20:
      // Back from the second point gives up the first; back from the first returns to the profile,
      // whose list survives because newProfile is 0 when Show runs.
      if (s.step == kStepAxis2) {
        AngleInfo();
        s.step = kStepAxis1;
      } else {
        Preview(s, false);
        s.newProfile = 0;  // the profile stays
        s.step = kStepProfile;
      }
      return Show(s);
    default: break;
  }
  if (slot > 0) return Show(s);
  s.savedStep = s.step;
  s.step = kStepEscape;
  s.arg.escape = TEscapeArgRec{key};
  CallGlobalEscape(key, s.arg.escape, result);
  return result;
}

int16_t AxisPoint(TRevolutionState& s, const TVec3& p) {
  if (s.step == kStepAxis1) {
    s.p1 = p;
    s.step = kStepAxis2;
    return Show(s);
  }
  s.p2 = p;
  const float dx = s.p2.x - s.p1.x, dy = s.p2.y - s.p1.y;
  // An axis of a pixel or less gives no usable direction. With a pixel of 0.5 units, points 0.3
  // apart are refused and the axis starts over at its first point, while the profile is kept.
  if (std::sqrt(dx * dx + dy * dy) <= WorkingView().pixelX) {
    SignalAlert(4);
    AngleInfo();
    s.step = kStepAxis1;
    return Show(s);
  }
  // Has to come before RevolutionMake, which moves the vertices the preview was drawn from.
  Preview(s, false);
  DragClear();
  UndoBeginStep();
  TEntRec e{};
  RevolutionMake(s.p1, s.p2, s.first, s.last, e);
  UndoEndStep(4375);
  // The list now belongs to the entity or is gone, so both outcomes end alike; keeping the
  // addresses would let End delete the entity's vertices.
  SetNil(s.first);
  SetNil(s.last);
  s.newProfile = 1;
  s.step = kStepProfile;
  return Show(s);
}

int16_t TakeStep(TRevolutionState& s) {
  if (s.arg.point.resultKind != 0) {
    if (s.arg.point.keyCode == kKeyShiftF10) s.step = kStepProfile;
    return Show(s);
  }
  TEntScan scan;
  ScanInitDefault(scan);
  ScanAddType(scan, VXEntPln);
  TEntRec e{};
  // A miss or another entity kind asks again with the old profile untouched, since DropProfile
  // follows the pick.
  if (!EntPick(e, s.arg.point.point, scan, true, false) || e.kind != VXEntPln) return Show(s);
  DropProfile(s);
  UndoBeginStep();
  UndoNoteDeleted(e);
  DrawEnt(e, 0, 0);
  s.first = e.pln.firstVert;
  s.last = e.pln.lastVert;
  // The entity goes; its vertex list stays as the profile.
  SetNil(e.pln.firstVert);
  SetNil(e.pln.lastVert);
  // Written back with nil addresses before the deletion, so the stored record no longer leads to
  // the list the profile now owns. The polyline's own closed flag is not taken over; the profile
  // kind decides.
  EntUpdate(e);
  EntDelete(e);
  UndoEndStep(4711);
  Preview(s, true);
  AngleInfo();
  s.step = kStepAxis1;
  return Show(s);
}

int16_t RevolutionStep(TRevolutionState& s) {
  switch (s.step) {
    case kStepProfile: return ProfileStep(s);
    case kStepAxis1:
    case kStepAxis2:
      if (s.arg.point.resultKind == 0) return AxisPoint(s, s.arg.point.point);
      return AxisKey(s, s.arg.point.keyCode);
    case kStepTurnDivs:
    case kStepArcDivs:
      ClampCount36(s.count);
      PutLeI16(Dwg()->view + (s.step == kStepTurnDivs ? kVsTurnDivs : kVsArcDivs), s.count);
      s.step = s.savedStep;
      return Show(s);
    case kStepAngle1:
    case kStepAngle2: {
      TRevolutionSettings r;
      RevolutionSettings(r);
      // The typed angle is stored on key 13, paired with the other one as stored; any other ending
      // leaves both as they were.
      if (s.arg.angleKeys.key == 13) {
        if (s.step == kStepAngle1) RevolutionSetAngles(s.angle, r.angle2);
        else RevolutionSetAngles(r.angle1, s.angle);
      }
      AngleInfo();
      s.step = s.savedStep;
      return Show(s);
    }
    case kStepView:
    case kStepEscape:
      // The flag is reset first because Preview does nothing when it is already set; this way the
      // profile is drawn anew after the view or global command.
      s.preview = 0;
      Preview(s, true);
      s.step = s.savedStep;
      return Show(s);
    case kStepTake: return TakeStep(s);
    default: return End(s);
  }
}

int16_t CmdRevolution(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TRevolutionState, TStatePlace::kAligned> kPrompts{
      [](TRevolutionState& s, void*) -> int16_t {
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        s.step = kStepProfile;
        s.newProfile = 1;
        // Set explicitly after the memset, so nothing depends on a nil address being all zero
        // bytes.
        SetNil(s.first);
        SetNil(s.last);
        TRevolutionSettings r;
        RevolutionSettings(r);
        RevolutionSetAngles(r.angle1, r.angle2);
        AngleInfo();
        return Show(s);
      },
      RevolutionStep, [](TRevolutionState& s) { End(s); }, CmdDrawingOpen, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void RegisterRevolutionCommand() { RegisterCommand(kCmdRevolution, CmdRevolution); }
