// The 3D view control (command 1060): the 3D parallel view turned in steps,
// zoomed, re-centred, reset and saved under a name, with its eight-button
// panel along the top of the drawing window.
#include "commands/view3d/viewcontrol.h"

#include <cstring>
#include <string_view>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/view3d/planeview.h"
#include "commands/view3d/viewcompass.h"
#include "commands/view3d/view3dkit.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/viewsteps.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "libs/vxformat/le.h"

// Runs the view control as a step machine: Show displays the current step and starts its input,
// and the next call handles the answer by s.step. Panel buttons are turned into function key codes
// or zoom steps, so a turn takes the same path from either source. Turning and re-centring read
// the working view, build a matrix and set it before ViewApply. The rotation step and the panel
// flag live in the open drawing's view bytes, while the layer's snap switch is off only as long as
// the key step waits.
TViewPanel ViewPanelOf(float left, float right, float bottom, float top, float pixel) {
  TViewPanel p;
  p.lower = top - (top - bottom) / 10 + pixel;
  p.left = left + pixel;
  p.right = right - pixel;
  p.width = (right - left) / 8;
  for (int k = 0; k < 8; ++k) p.bounds[k] = p.left + float(k + 1) * p.width;
  return p;
}

TViewPanel ViewPanelNow() {
  const TWorkingView& w = WorkingView();
  const float right = w.altWindow ? w.altXMax : w.winMax.x;
  return ViewPanelOf(w.winMin.x, right, w.winMin.y, w.winMax.y, w.pixelX);
}

// Gives -1 below the panel and 8 beyond the last button; a point left of the panel counts as
// button 0. With a left edge at 1 and a width of 100, the bounds are 101, 201 and so on, so x 150
// is button 1.
int ViewPanelButton(const TViewPanel& panel, const TVec3& point) {
  if (point.y <= panel.lower) return -1;
  int k = 0;
  while (k < 8 && point.x >= panel.bounds[k]) ++k;
  return k;
}

void ViewRotateStep(int16_t axis, float angle, int16_t rotationMode) {
  if (!Dwg()) return;
  TViewRec v{};
  TVec3 centre;
  WorkingParallel(v, centre);
  TMat4 m = v.M3;
  // In mode 2 the turn is applied ahead of the stored view matrix and so follows the drawing's
  // axes; in the other mode it is appended and follows the axes of the view as seen. Both pivot on
  // the view's target.
  if (rotationMode == 2) {
    TMat4 r;
    MatrixSetRotateAbout(r, v.target, axis, angle);
    MatrixMultiply(r, v.M3, m);
  } else {
    MatrixCatRotateAbout(m, v.target, axis, angle);
  }
  ViewSetMatrix(v, m);
  ViewApply(v, true);
}

void ViewRecentre(const TVec3& p) {
  if (!Dwg()) return;
  TViewRec v{};
  ViewGetWorking(v);
  // The old matrix tells where p appears now; a perspective shows it through M2 and other views
  // through M3.
  const TMat4& old = v.perspFlag ? v.M2 : v.M3;
  TVec3 image;
  MatrixTransform(p, old, image);
  v.target = p;
  TMat4 m;
  MatrixSetTrans(m, -p.x, -p.y, -p.z);
  MatrixConcat(m, v.M3);
  MatrixCatTrans(m, p.x, p.y, p.z);
  // The pan takes up the difference between p and its old image: p.x 10 seen at 4 adds 6.
  v.panX += p.x - image.x;
  v.panY += p.y - image.y;
  TLyrRec l{};
  if (GetLyr(DwgCurLayer(), l)) {
    // The layer's reference point moves along with the centre, which matches the shift below that
    // puts p at depth 0.
    l.refpnt = p;
    PutLyr(l);
  }
  TVec3 depth;
  MatrixTransform(p, m, depth);
  MatrixCatTrans(m, 0, 0, -depth.z);
  ViewSetMatrix(v, m);
  ViewApply(v, true);
}

TViewPanelHost& ViewPanelHost() {
  static TViewPanelHost host;
  return host;
}

namespace {

constexpr int16_t kCmdViewControl = 1060, kMenuName = 4571 - 3247;
// Byte offsets into the drawing's view data: a float for the rotation step, a flag byte and a
// 16-bit colour, the numbers read and written in little-endian order. They belong to the drawing
// and outlast the command.
constexpr int kVsRotationStep = 160, kVsPanelShown = 16, kVsPanelColour = 346;
constexpr int16_t kInfoReset = 5560, kInfoCentred = 5602, kInfoRecentred = 5266;
constexpr int16_t kInfoViewAxes = 5329, kInfoDrawingAxes = 5330;

enum : int32_t { kStepEnd = 0, kStepKeys = 1, kStepEscape = 2, kStepAngle = 3, kStepCentre = 4, kStepName = 5 };

// The step decides which member of `arg` is in use, so an answer must be read before Show prepares
// the next input, which overwrites the same memory.
struct TViewControlState {
  int32_t step, savedStep;
  int16_t rotationMode;
  uint8_t savedSnap, snapSaved;
  float angle;
  unsigned char name[133];
  union {
    TPointArgRec point;
    TEditStringArgs edit;
    TAngleKeysArgRec angle;
    TEscapeArgRec escape;
  } arg;
};

void PanelShow(bool on) {
  TOpenDrawing* d = Dwg();
  // Calls the host only when the flag really changes, so repeated calls from Show and from the
  // clean-up do no harm.
  if (!d || (d->view[kVsPanelShown] != 0) == on) return;
  d->view[kVsPanelShown] = on ? 1 : 0;
  if (on) PutLeI16(d->view + kVsPanelColour, d->pen.color);
  if (TViewPanelHost& h = ViewPanelHost(); h.show) h.show(on);
}

float RotationStep() { return GetLeF32(Dwg()->view + kVsRotationStep); }

// The current layer's snap switch is off while the command waits in step 1.
void SnapRestore(TViewControlState& s) {
  // The step function and the clean-up both call this; the flag lets only the first one write the
  // saved value back.
  if (!s.snapSaved) return;
  LayerSnapSwap(true, s.savedSnap);
  s.snapSaved = 0;
}

int16_t Show(TViewControlState& s) {
  int16_t result = 0;
  ShowMenuName(kMenuName);
  ClearFunctionKeys();
  switch (s.step) {
    case kStepAngle:
      // The input edits a copy, and the drawing's rotation step changes only when the answer was
      // Enter.
      s.angle = RotationStep();
      s.arg.angle = TAngleKeysArgRec{};
      CallGetAngleKeys(5014, &s.angle, 0, s.arg.angle, result);
      return result;
    case kStepCentre:
      SetFunctionKeyMsg(1, 4761, true);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(5557);
      s.arg.point = TPointArgRec{};
      CallCoordInput(s.arg.point, result);
      return result;
    case kStepName: return AskViewName(s.name, s.arg.edit);
    default:
      break;
  }
  s.step = kStepKeys;
  SetToggleKeyMsg(1, 4572, s.rotationMode == 1, true);
  SetToggleKeyMsg(2, 4573, s.rotationMode == 2, true);
  struct TKey {
    int16_t slot, label;
  };
  static constexpr TKey kKeys[] = {{4, 4347},  {5, 4755},  {7, 4348},  {8, 4756},  {10, 4349},
                                   {11, 4757}, {13, 4488}, {14, 4351}, {18, 3739}, {19, 4363}};
  for (const TKey& k : kKeys) SetFunctionKeyMsg(k.slot, k.label, true);
  SetExitKey();
  RedrawFunctionKeys();
  PromptMsg(5553);
  // A global key may have switched the view since the last time, and the turns are meant for the
  // parallel view.
  if (CurrentViewKind() != 1) SetViewKind(1);
  PanelShow(true);
  LayerSnapSwap(false, s.savedSnap);
  s.snapSaved = 1;
  s.arg.point = TPointArgRec{};
  CallCoordInput(s.arg.point, result);
  return result;
}

// The turns of the function keys and the panel's buttons: axis and sign.
bool TurnOfKey(int16_t key, int16_t& axis, float& sign) {
  for (int k = 0; k < 6; ++k) {
    if (kViewPanelKeys[k] != key) continue;
    // The six keys come in pairs per axis, the negative turn first: index 3 gives axis 1 and sign
    // +1.
    axis = int16_t(k / 2);
    sign = k % 2 ? 1.0f : -1.0f;
    return true;
  }
  return false;
}

int16_t OnKey(TViewControlState& s, int16_t key) {
  int16_t axis = 0;
  float sign = 1;
  if (TurnOfKey(key, axis, sign)) {
    ViewRotateStep(axis, sign * RotationStep(), s.rotationMode);
    return Show(s);
  }
  switch (FnKeyIndex(key)) {
    case 1: s.rotationMode = 1; InfoMsg(kInfoViewAxes); return Show(s);
    case 2: s.rotationMode = 2; InfoMsg(kInfoDrawingAxes); return Show(s);
    case 13: s.step = kStepCentre; return Show(s);
    case 14: s.step = kStepAngle; return Show(s);
    case 18:
      ViewResetToPlan();
      InfoMsg(kInfoReset);
      return Show(s);
    case 19: s.step = kStepName; return Show(s);
    case 20:
      PanelShow(false);
      s.step = kStepEnd;
      return kResultDone;
    default:
      break;
  }
  if (FnKeyIndex(key) > 0) return Show(s);
  // Any other key: the global keys (the zoom keys among them); the view-kind
  // keys of the navigation bar do nothing here.
  s.savedStep = kStepKeys;
  s.step = kStepEscape;
  // Nothing is passed on for these codes; the state is already set so that the next call returns
  // to the key step.
  if (key >= 384 && key <= 390) return kResultIdle;
  int16_t result = 0;
  s.arg.escape = TEscapeArgRec{key};
  CallGlobalEscape(key, s.arg.escape, result);
  return result;
}

int16_t OnPanelClick(TViewControlState& s, const TVec3& p) {
  const int button = ViewPanelButton(ViewPanelNow(), p);
  if (button < 0 || button > 7) {
    SignalAlert(4);
    return Show(s);
  }
  // The last two buttons zoom, 6 by a step of -1 and 7 by +1; the first six go on as key codes.
  if (button >= 6) {
    ZoomByStepDefault(button == 6 ? -1 : 1);
    return Show(s);
  }
  return OnKey(s, kViewPanelKeys[button]);
}

int16_t CentreStep(TViewControlState& s) {
  const TPointArgRec& a = s.arg.point;
  // Set in advance, so a point, the centring key and the exit key all lead back to the key step;
  // only another key asks for the centre again.
  s.step = kStepKeys;
  if (a.resultKind == 0) {
    TVec3 p = a.point;
    // Points of the 3D parallel view lie in the view's plane: back into the drawing.
    if (IsViewKindOne(CurrentViewKind())) MatrixTransformCopy(p, WorkingView().inverse);
    ViewRecentre(p);
    InfoMsg(kInfoRecentred);
  } else if (FnKeyIndex(a.keyCode) == 1) {
    TViewRec v{};
    ViewGetWorking(v);
    TVec3 mn, mx;
    // Overwrites the target with the centre of the extents; the view's matrix is left alone.
    DwgExtents(mn, mx, v.target, 0);
    ViewApply(v, false);
    InfoMsg(kInfoCentred);
  } else if (FnKeyIndex(a.keyCode) != 20) {
    s.step = kStepCentre;
  }
  return Show(s);
}

int16_t CmdViewControl(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TViewControlState, TStatePlace::kAligned> kPrompts{
      [](TViewControlState& s, void*) -> int16_t {
        // Clears snapSaved too, so a clean-up before the first save cannot write a meaningless
        // snap value to the layer.
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        s.step = kStepKeys;
        s.rotationMode = 1;
        SetViewKind(1);
        return Show(s);
      },
      [](TViewControlState& s) -> int16_t {
        switch (s.step) {
          case kStepKeys:
            // Comes before the answer is handled, because that may end the command or move to a
            // step in which the snap switch must be as the user set it.
            SnapRestore(s);
            if (s.arg.point.resultKind == 0) return OnPanelClick(s, s.arg.point.point);
            return OnKey(s, s.arg.point.keyCode);
          case kStepEscape:
            // The global key has been dealt with; its record shares memory with the point record,
            // so the step is shown anew and not evaluated.
            s.step = s.savedStep;
            return Show(s);
          case kStepAngle:
            // Enter confirms the angle; a key that left the input keeps the step.
            if (s.arg.angle.key == 13) PutLeF32(Dwg()->view + kVsRotationStep, s.angle);
            s.step = kStepKeys;
            return Show(s);
          case kStepCentre: return CentreStep(s);
          case kStepName:
            SaveViewNamed(s.name, s.arg.edit);
            s.step = kStepKeys;
            return Show(s);
          default:
            PanelShow(false);
            return kResultDone;
        }
      },
      [](TViewControlState& s) {
        // Covers an end at any step, also one that never passed through the exit key.
        SnapRestore(s);
        PanelShow(false);
        s.step = kStepEnd;
      },
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void RegisterViewControlCommand() { RegisterCommand(kCmdViewControl, CmdViewControl); }
