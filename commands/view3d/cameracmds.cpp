// The camera placement (1073) and the perspective view (1004). The camera
// is placed in the plan: the command shows the plan while it runs and
// draws the current camera's view cone; the pick of the target makes the
// camera's perspective the current view.
#include "commands/view3d/cameracmds.h"

#include <cmath>
#include <numbers>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/view3d/viewcompass.h"
#include "kernel/base/angletext.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "platform/text/trim.h"

namespace {

// Two commands run here as state machines: a show function puts up the prompt for the current
// state, and a step function reads its answer, picks the next state and shows again. The camera
// command works in a placement view that CameraViewEnter swaps in; CameraApply or LeavePlacement
// swaps it out. Eye, target, heights and lens live in CameraSettings, which outlasts a single run,
// so the cone drawing, the prompts and CameraApply all read the same values. The perspective
// command starts the camera command when no perspective is defined yet and otherwise loops on its
// compass and key table.
constexpr float kPi = std::numbers::pi_v<float>, kDeg = kPi / 180;
constexpr int16_t kCmdCamera = 1073, kCmdPerspective = 1004, kDragCone = 29;
constexpr int16_t kKeyExit = 349;

float WindowWidth() {
  float l, r, b, t;
  WindowBounds(l, r, b, t);
  return r - l;
}

// Drawing units per pixel, used as the smallest eye-to-target distance: a window 12800 units wide
// on 800 pixels gives 16. Without a working width the result is 1, which avoids a division by
// zero.
float PixelLength() {
  const int16_t w = KernelGlobals->WorkWidth;
  return w > 0 ? WindowWidth() / w : 1;
}

// The slot flag works in reverse: 0 means the perspective exists. CameraApply sets it to 0.
bool PerspectiveDefined() { return Dwg() && ViewSlotFlag(Dwg()->viewSlotFlag, 3) == 0; }

// Whether the working view is the placement view (from CameraViewEnter to
// the swap that leaves it), and of which drawing.
TPageFile* gPlacementOf = nullptr;
// The file is compared, not just a flag, so the placement counts as active only while the drawing
// it was entered for is the current one.
bool PlacementViewActive() { return Dwg() && gPlacementOf == Dwg()->file; }
void PlacementViewLeft() { gPlacementOf = nullptr; }

// mode 1 draws, 0 removes (the lines are drawn in exclusive-or); rubber: as
// the preview's temporary lines.
void DrawViewCone(const TVec3& eye, const TVec3& target, int16_t mode, bool rubber) {
  // The lines depend on the current lens settings and window width. To remove a cone, call this
  // before changing any of them, or other lines than the drawn ones are computed.
  const TCameraSettings& c = CameraSettings();
  TVec3 l[8];
  if (!ViewConeLines(eye, target, c.lensAngle, c.lensMode, WindowWidth(), l)) return;
  for (int i = 0; i < 8; i += 2) {
    if (rubber) DrawRubberLine(l[i], l[i + 1]);
    else DrawLineDefault(l[i], l[i + 1], mode);
  }
}

// Points into the running command's TCameraState, so it must be cleared by ClearDrag before that
// state goes away; while it is null the drag routine draws nothing.
TVec3* gConeEye = nullptr;
void DragViewCone(const TVec3& c, uint8_t) {
  if (gConeEye) DrawViewCone(*gConeEye, c, -1, true);
}

// ---- 1073 ---------------------------------------------------------------------------------

enum : int32_t { kEye = 2, kTarget = 3, kEyeHeight = 4, kTargetHeight = 5, kEscape = 6, kLens = 7, kPresets = 8,
                 kDistance = 12 };

// Kept between the calls of one command run. The argument records share storage, so an answer has
// to be read before the next prompt fills another member. distanceInput and angleInput hold typed
// values until the step has checked them; returnState is the point prompt to go back to after a
// side prompt.
struct TCameraState {
  int32_t state, returnState;
  TVec3 p1, p2;
  TVec3 coneEye;
  float distanceInput, angleInput;
  float presetAngle[8];
  ShortStr<8> presetLabel[8];
  union {
    TPointArgRec point;
    TGetLengthKeysArgs length;
    TAngleKeysArgRec angle;
    TEscapeArgRec escape;
  } arg;
};

void Cone(int16_t mode) {
  const TCameraSettings& c = CameraSettings();
  DrawViewCone(c.eye, c.target, mode, false);
}

void CameraKeys() {
  const TCameraSettings& c = CameraSettings();
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 4387, true);
  SetFunctionKeyMsg(2, 4523, true);
  SetFunctionKeyMsg(4, 3739, true);
  SetFunctionKeyMsg(6, 4601, true);
  SetToggleKeyMsg(8, 4603, c.lensMode != 0, true);
  // Keys 9 and 10 set the lens angle, so they are offered only in lens mode; CameraKey ignores
  // them otherwise.
  if (c.lensMode) {
    SetFunctionKeyMsg(9, 4604, true);
    SetFunctionKeyMsg(10, 4605, true);
  }
  SetExitKey();
  RedrawFunctionKeys();
}

// Both messages are rows of 8-character fields, one field per key: key 3 takes the characters from
// offset 16. The size tests keep substr from throwing when a text is shorter than eight fields.
void LensPresetKeys(TCameraState& s) {
  ClearFunctionKeys();
  Str255 lt, at;
  GetMsgText(5732, lt, 255);
  GetMsgText(5733, at, 255);
  const std::string labels = lt.str(), angles = at.str();
  for (int n = 1; n <= 8; ++n) {
    std::string l = labels.size() > size_t(8 * n - 8) ? labels.substr(8 * n - 8, 8) : std::string();
    l.resize(8, ' ');
    SetFunctionKeyLabel(int16_t(n), l.c_str());
    l.resize(plat::TrimTextRightOf(l, " ").size());
    s.presetLabel[n - 1] = l;
    std::string a = angles.size() > size_t(8 * n - 8) ? angles.substr(8 * n - 8, 8) : std::string();
    a.resize(plat::TrimTextRightOf(a, " ").size());
    float v = 0;
    // Angles are written in degrees and stored in radians, so 45 becomes about 0.785. A field that
    // StrToReal rejects yields the present lens angle, and its key then changes nothing.
    s.presetAngle[n - 1] = StrToReal(ShortStr<8>(a), v) == 0 ? v * kDeg : CameraSettings().lensAngle;
  }
  SetExitKey();
  RedrawFunctionKeys();
}

int16_t AskPoint(TCameraState& s) {
  s.arg.point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(0, s.arg.point, result);
  s.arg.point.defaultMode = 0;
  return result;
}

// The returned code starts the input that was asked for; the answer arrives in CameraPlaceStep
// with the same state.
int16_t CameraShow(TCameraState& s) {
  TCameraSettings& c = CameraSettings();
  int16_t result = 0;
  ShowMenuName(-134);
  switch (s.state) {
    case kEye:
      CameraKeys();
      PromptMsg(5244);
      Cone(1);
      return AskPoint(s);
    case kTarget: {
      CameraKeys();
      PromptMsg(5245);
      TDragState& d = DragState();
      d.DragBase = KernelGlobals->RefPoint = s.p1;
      // The drag routine needs the picked eye, not the one in CameraSettings, which still holds
      // the previous camera until the target is accepted.
      s.coneEye = s.p1;
      gConeEye = &s.coneEye;
      d.DragMode = -kDragCone;
      Cone(1);
      return AskPoint(s);
    }
    // The prompt is given the setting itself, so the step has nothing to copy back. Lens angle and
    // distance go through a buffer instead, because they are checked first.
    case kEyeHeight: CallGetLengthKeys(5108, &c.eyeHeight, 0, s.arg.length, result); return result;
    case kTargetHeight: CallGetLengthKeys(5109, &c.targetHeight, 0, s.arg.length, result); return result;
    case kEscape: CallGlobalEscape(s.arg.point.keyCode, s.arg.escape, result); return result;
    case kLens:
      s.angleInput = c.lensAngle;
      CallGetAngleKeys(5449, &s.angleInput, 1, s.arg.angle, result);
      return result;
    case kPresets:
      LensPresetKeys(s);
      PromptMsg(5734);
      return AskPoint(s);
    case kDistance:
      s.distanceInput = c.distance;
      CallGetLengthKeys(5684, &s.distanceInput, 0, s.arg.length, result);
      return result;
    default: return kResultDone;
  }
}

void ClearDrag() {
  DragState().DragMode = 0;
  gConeEye = nullptr;
}

void AngleInfo(ShortStr<255>& t, float a) {
  ShortStr<255> x;
  FormatAngle(x, 255, true, true, a);
  MsgAddStr(t, 255, x.view());
}

bool PlacementViewShown() {
  const TCameraSettings& c = CameraSettings();
  return !IsNil(c.placeView) && PlacementViewActive();
}

// Leaves the placement: the perspective when there is one (the placement
// view keeps its state for the next time), else the plan.
void LeavePlacement() {
  Cone(0);
  if (!PerspectiveDefined()) {
    SetViewKind(0);
    return;
  }
  // The swap must come before PlacementViewLeft, which clears the mark that PlacementViewShown
  // tests.
  if (PlacementViewShown()) {
    ViewSwap(CameraSettings().placeView, ViewSlotView(3), true);
    PlacementViewLeft();
  }
  SetViewKind(3);
}

int16_t CameraKey(TCameraState& s, int16_t key) {
  TCameraSettings& c = CameraSettings();
  const int slot = FnKeyIndex(key);
  switch (slot) {
    case 1: s.returnState = s.state, s.state = kEyeHeight; break;
    case 2: s.returnState = s.state, s.state = kTargetHeight; break;
    case 4:
      // Takes over the camera without new picks: the plan positions stay as they are and only the
      // heights are brought up to date from the settings.
      Cone(0);
      c.eye.z = c.eyeHeight;
      c.target.z = c.targetHeight;
      CameraApply(c.target, c.eye);
      return kResultDone;
    case 6: s.returnState = s.state, s.state = kDistance; break;
    case 8:
      // Remove first, then switch: the two lens modes give different cones, so the old one has to
      // be computed under the old mode.
      Cone(0);
      c.lensMode = c.lensMode ? 0 : 1;
      InfoMsg(c.lensMode ? 5730 : 5731);
      Cone(1);
      break;
    case 9:
    case 10:
      if (!c.lensMode) break;
      s.returnState = s.state;
      s.state = slot == 9 ? kLens : kPresets;
      break;
    case 20:
      // Exit goes back one prompt at a time: from the target to the eye, and from the eye out of
      // the command.
      if (s.state == kTarget) {
        s.state = kEye;
        break;
      }
      LeavePlacement();
      return kResultDone;
    default:
      // A negative slot is not a function key and goes to the global escape handling. Any other
      // unassigned key just repeats the prompt.
      if (slot < 0) s.returnState = s.state, s.state = kEscape;
      break;
  }
  return CameraShow(s);
}

int16_t CameraPlaceStep(TCameraState& s) {
  TCameraSettings& c = CameraSettings();
  switch (s.state) {
    case kEyeHeight:
    case kTargetHeight:
    case kEscape: s.state = s.returnState; return CameraShow(s);
    case kLens:
      // Only Enter (13) accepts the angle, and it must lie strictly between 1 and 179 degrees. The
      // cone divides by the tangent of half the angle, which is zero at 0 degrees and grows
      // without bound towards 180.
      if (s.arg.angle.key == 13 && s.angleInput > kDeg && s.angleInput < 179 * kDeg) {
        Cone(0);
        c.lensAngle = s.angleInput;
        Cone(1);
        ShortStr<255> t;
        MsgSet(t, 255, 5736);
        AngleInfo(t, c.lensAngle);
        MsgAdd(t, 255, 5291);
        ShowInfoText(t);
      }
      s.state = s.returnState;
      return CameraShow(s);
    case kDistance:
      // Zero leaves the distance alone and the sign is dropped: -200 is stored as 200.
      if (s.distanceInput != 0) {
        c.distance = std::fabs(s.distanceInput);
        ShortStr<255> t;
        MsgSet(t, 255, 5685);
        MsgAddDis(t, 255, c.distance);
        ShowInfoText(t);
      }
      s.state = s.returnState;
      return CameraShow(s);
    case kPresets: {
      // A picked point counts as key 0, which matches neither a preset nor exit, so the preset
      // prompt stays up.
      const int n = s.arg.point.resultKind != 0 ? FnKeyIndex(s.arg.point.keyCode) : 0;
      if (n >= 1 && n <= 8) {
        Cone(0);
        c.lensAngle = s.presetAngle[n - 1];
        Cone(1);
        ShortStr<255> t;
        MsgSet(t, 255, 5735);
        MsgAddStr(t, 255, s.presetLabel[n - 1].view());
        MsgAdd(t, 255, 5291);
        MsgAdd(t, 255, 5736);
        AngleInfo(t, c.lensAngle);
        MsgAdd(t, 255, 5291);
        ShowInfoText(t);
        s.state = s.returnState;
      } else if (n == 20) {
        s.state = s.returnState;
      }
      return CameraShow(s);
    }
    default: break;
  }
  // From here the answer belongs to the eye or target prompt. The drag cone is switched off before
  // any branch; CameraShow sets it up again if the target is still wanted.
  ClearDrag();
  if (s.arg.point.resultKind != 0) return CameraKey(s, s.arg.point.keyCode);
  const TVec3 p = s.arg.point.point;
  if (s.state == kEye) {
    s.p1 = p;
    s.state = kTarget;
    return CameraShow(s);
  }
  s.p2 = p;
  // Within a pixel in plan the viewing direction would be meaningless. The state stays at the
  // target, so only the second point is asked for again.
  if (std::hypot(s.p2.x - s.p1.x, s.p2.y - s.p1.y) <= PixelLength()) {
    ShowInfoMsg(566);  // message 5566
    return CameraShow(s);
  }
  Cone(0);
  c.eye = TVec3{s.p1.x, s.p1.y, c.eyeHeight};
  c.target = TVec3{s.p2.x, s.p2.y, c.targetHeight};
  CameraApply(c.target, c.eye);
  return kResultDone;
}

int16_t CmdCameraPlace(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TCameraState, TStatePlace::kAligned> kPrompts{
      [](TCameraState& s, void*) -> int16_t {
        TCameraSettings& c = CameraSettings();
        // Repairs unset values before anything is drawn: a lens of 60 degrees and a distance of
        // 384. If eye and target coincide in plan, the eye moves to 100 units above the target in
        // y, so both at (0, 0) gives an eye at (0, 100).
        if (c.lensAngle < 1e-6f) c.lensAngle = kPi / 3;
        if (!(c.distance > 0)) c.distance = 384;
        if (std::hypot(c.eye.x - c.target.x, c.eye.y - c.target.y) < 1e-6f) c.eye.y = c.target.y + 100;
        // The camera is placed in a plan view of its own.
        CameraViewEnter();
        s.state = kEye;
        return CameraShow(s);
      },
      CameraPlaceStep,
      [](TCameraState& s) {
        // Drops the pointer into the state and the placement mark, so that neither outlives the
        // command.
        ClearDrag();
        Cone(0);
        PlacementViewLeft();
        s.state = 0;
      },
      CmdDrawingOpen, false, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- 1004 ---------------------------------------------------------------------------------

enum : int32_t { kPView = 1, kPEscape = 2, kPSaved = 3, kPLayers = 4, kPCompass = 5, kPTarget = 10, kPSite = 13,
                 kPCamera = 14 };

struct TPerspectiveState {
  int32_t state, returnState;
  uint8_t savedSnap;
  float angle, tilt;
  union {
    TPointArgRec point;
    TEscapeArgRec escape;
  } arg;
};

// Ties a function key and its label to the state that stands for it and the command that state
// starts. PerspectiveShow looks rows up by state, PerspectiveStep by slot, so both must stay
// unique.
struct TPerspKey {
  int16_t slot, label;
  int32_t state;
  int16_t command;
};
constexpr TPerspKey kPerspKeys[] = {
    {1, 4462, kPCamera, kCmdCamera}, {3, 4585, kPTarget, 1065}, {15, 3283, kPSaved, 1006},
    {16, 4493, kPLayers, 1007},      {18, 4362, kPCompass, 1062}, {19, 3282, kPSite, 512},
};

int16_t PerspectiveShow(TPerspectiveState& s) {
  int16_t result = 0;
  switch (s.state) {
    case kPView:
      if (CurrentViewKind() != 3) SetViewKind(3);
      ClearFunctionKeys();
      for (const TPerspKey& k : kPerspKeys) {
        SetFunctionKeyMsg(k.slot, k.label, true);
        if (!CommandBuilt(k.command)) SetFunctionKeyDisabled(k.slot);
      }
      SetExitKey();
      RedrawFunctionKeys();
      ShowMenuName(-87);
      PromptMsg(5179);
      // Paired with the opposite call that PerspectiveStep makes as soon as this prompt is
      // answered.
      LayerSnapSwap(false, s.savedSnap);
      CompassShow(true);
      s.arg.point = TPointArgRec{};
      CallGetPoint(3, s.arg.point, result);
      s.arg.point.defaultMode = 0;
      return result;
    case kPEscape: CallGlobalEscape(s.arg.point.keyCode, s.arg.escape, result); return result;
    default: break;
  }
  for (const TPerspKey& k : kPerspKeys)
    if (k.state == s.state) {
      CompassShow(false);
      // A command that is not registered is reported and the prompt of returnState comes back;
      // otherwise its number is returned as the result, and PerspectiveStep carries on afterwards.
      if (!CommandBuilt(k.command)) {
        ShowCommandUnavailable(k.command);
        s.state = s.returnState;
        return PerspectiveShow(s);
      }
      return k.command;
    }
  CompassShow(false);
  return kResultDone;
}

int16_t PerspectiveStep(TPerspectiveState& s) {
  switch (s.state) {
    case kPView: break;
    case kPCamera:
    // These commands can leave another view kind current. If the camera was cancelled with no
    // perspective defined, the plan is showing, state becomes 0 and PerspectiveShow finishes the
    // command.
    case kPSaved: s.state = CurrentViewKind() == 3 ? kPView : 0; return PerspectiveShow(s);
    default: s.state = s.returnState; return PerspectiveShow(s);
  }
  LayerSnapSwap(true, s.savedSnap);
  if (s.arg.point.resultKind == 0) {
    float angle = 0, tilt = 0;
    if (!CompassHit(s.arg.point.point, angle, tilt)) {
      SignalAlert(4);
      InfoMsg(599);
    } else {
      CompassShow(false);
      TViewRec v{};
      // The compass angle is turned into the view's by 3/2 pi - angle: a hit at 0 gives 270
      // degrees, one at 90 gives 180. Target and eye come from the saved perspective in slot 3.
      if (ViewGetSlot(v, 3)) PerspectiveFromCompass(v.target, v.eye, tilt, 2 * kPi - angle - kPi / 2);
    }
    return PerspectiveShow(s);
  }
  const int slot = FnKeyIndex(s.arg.point.keyCode);
  if (slot == 20) {
    CompassShow(false);
    return kResultDone;
  }
  for (const TPerspKey& k : kPerspKeys)
    if (k.slot == slot) {
      s.returnState = kPView;
      s.state = k.state;
      return PerspectiveShow(s);
    }
  if (slot < 0) {
    // PerspectiveShow hides the compass for the states in the key table, but not for the escape
    // state, so it is done here.
    CompassShow(false);
    s.returnState = kPView;
    s.state = kPEscape;
  }
  return PerspectiveShow(s);
}

int16_t CmdPerspectiveView(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TPerspectiveState, TStatePlace::kAligned> kPrompts{
      [](TPerspectiveState& s, void*) -> int16_t {
        LayerSnapSwap(false, s.savedSnap);
        LayerSnapSwap(true, s.savedSnap);
        // Without a perspective there is nothing to show, so the camera has to be placed first.
        s.state = PerspectiveDefined() ? kPView : kPCamera;
        s.returnState = kPView;
        return PerspectiveShow(s);
      },
      PerspectiveStep,
      [](TPerspectiveState& s) {
        CompassShow(false);
        s.state = 0;
      },
      CmdDrawingOpen, false, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

TCameraSettings& CameraSettings() {
  // One instance for the whole program, handed out by reference: a change made by one caller is
  // seen by all others at once.
  static TCameraSettings c;
  return c;
}

// Gives four lines as point pairs, flattened to z 0: the axis, the two sides and the cross line
// through the target. Returns false with out untouched when lens mode has no direction to follow.
bool ViewConeLines(const TVec3& eye, const TVec3& target, float lensAngle, bool lensMode, float w, TVec3 out[8]) {
  const TVec3 E{eye.x, eye.y, 0};
  TVec3 T{target.x, target.y, 0};
  const float dx = T.x - E.x, dy = T.y - E.y, d = std::hypot(dx, dy);
  // With eye and target in one place the direction defaults to +x, which avoids dividing by zero.
  const float ca = d > 0 ? dx / d : 1, sa = d > 0 ? dy / d : 0;
  // (u, v) in the cone's own axes about base b, turned by the direction.
  auto at = [&](const TVec3& b, float u, float v) { return TVec3{b.x + u * ca - v * sa, b.y + u * sa + v * ca, 0}; };
  TVec3 q1, q2;
  if (lensMode) {
    if (d <= 1e-6f) return false;
    // The distance at which the window width w fills the lens angle replaces the picked one: w
    // 1000 at 90 degrees gives o = 500, with the sides 500 to the left and right.
    const float h = lensAngle / 2, o = w / (2 * std::tan(h));
    T = at(E, o, 0);
    q1 = at(E, o, o * std::tan(h));
    q2 = at(E, o, -o * std::tan(h));
  } else {
    // Here the picked distance counts and w lies across the target. Eye (0, 0), target (0, 100)
    // and w 200 give q1 (-100, 100) and q2 (100, 100).
    q1 = at(T, 0, w / 2);
    q2 = at(T, 0, -w / 2);
  }
  // The sides run on to twice the distance of the cross line; in the example above f1 is (-200,
  // 200).
  const TVec3 f1{2 * q1.x - E.x, 2 * q1.y - E.y, 0}, f2{2 * q2.x - E.x, 2 * q2.y - E.y, 0};
  out[0] = E, out[1] = T, out[2] = E, out[3] = f1, out[4] = E, out[5] = f2, out[6] = q1, out[7] = q2;
  return true;
}

void CameraViewEnter() {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  TCameraSettings& c = CameraSettings();
  // Saved first, because the plan's stored view may be copied below and should hold the present
  // state.
  ViewSaveWorking();
  const int16_t kind = CurrentViewKind();
  TViewRec v;
  const bool have = !IsNil(c.placeView) && ViewGet(v, c.placeView);
  // With a perspective defined and a usable placement record, the placement view reopens as it was
  // left; otherwise it starts afresh from the plan.
  if (!PerspectiveDefined() || !have) {
    // The placement view becomes a copy of the plan's saved view, with its
    // own record (and no layer list of the plan's).
    TViewRec plan;
    if (!ViewGetChecked(plan, ViewSlotView(0))) return;
    if (!have) {
      if (!ViewCreateFromWorking(v)) return;
      c.placeView = v.own;
      DwgNoteChange(d->file);
    }
    const TViewRec own = v;
    v = plan;
    // The record keeps its own identity, list links and layer blocks. With the plan's values, two
    // views would claim the same place in the list and the same layer blocks.
    v.own = own.own, v.next = own.next, v.prev = own.prev, v.file = own.file;
    v.lyrFirstBlock = own.lyrFirstBlock, v.lyrLastBlock = own.lyrLastBlock;
    v.kind = 0;
    v.perspFlag = 0;
    if (!ViewUpdate(v)) return;
  }
  // The view of the current kind keeps its state; the placement view is
  // shown (the plan's own state needs no new drawing when it is the same).
  ViewSwap(ViewSlotView(kind), c.placeView, kind != 0 || PerspectiveDefined());
  // Set only once the swap is done. After an early return above, no later step tries to swap a
  // placement view out.
  gPlacementOf = d->file;
}

void CameraApply(const TVec3& target, const TVec3& eye) {
  if (!Dwg()) return;
  // From now on PerspectiveDefined is true for this drawing.
  ViewSlotSetFlag(Dwg()->viewSlotFlag, 3, 0);
  // The placement view keeps its state; the perspective's saved view
  // becomes the working view.
  if (PlacementViewShown()) {
    ViewSwap(CameraSettings().placeView, ViewSlotView(3), false);
    PlacementViewLeft();
  }
  TVec3 t = target;
  const TCameraSettings& c = CameraSettings();
  if (c.lensMode) {
    // The viewing distance under which the window's width spans the lens angle.
    const float dx = t.x - eye.x, dy = t.y - eye.y, d = std::hypot(dx, dy);
    // The target slides along the line of sight and keeps its height: a window 1000 wide at 60
    // degrees puts it about 866 from the eye, whatever distance was picked.
    const float o = WindowWidth() / (2 * std::tan(c.lensAngle / 2));
    if (d > 1e-6f) t = TVec3{eye.x + dx / d * o, eye.y + dy / d * o, target.z};
  }
  SetViewKind(3);
  PerspectiveFromCompass(t, eye, -kPi / 2, 0);
}

void RegisterPerspectiveCommands() {
  RegisterCommand(kCmdCamera, CmdCameraPlace);
  RegisterCommand(kCmdPerspective, CmdPerspectiveView);
  // The number must match the one CameraShow puts into DragMode, or the cone will not follow the
  // cursor.
  DragPreviewSetRoutine(kDragCone, DragViewCone);
}
