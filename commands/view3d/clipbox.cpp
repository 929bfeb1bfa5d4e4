// The clip box command: the current view's clip switch, its plan rectangle
// given in the plan view and its two heights.
#include "commands/view3d/clipbox.h"

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

// Edits the clip switch and clip box of the view that is current when the command starts. A step
// machine returns the result of a prompt to the command frame and reads the filled argument record
// on the next call. Corner picking moves to the plan for a while, so the plan's own clip data is
// kept and put back at the end. New boxes go through ClipBoxApply, which keeps the saved view, the
// working view and the outline on the screen in agreement; an outline has to be erased with the
// same corners it was drawn with.
TClipBoxSettings& ClipBoxSettings() {
  static TClipBoxSettings s;
  return s;
}

void ClipBoxDraw(const TVec3& m, const TVec3& M, int16_t mode) {
  if (!Dwg()) return;
  TDrawOpts o{};
  DrawOptsInitView(o);
  o.clipSwitch = 0;
  o.fixedPen = 1;
  o.pen = Dwg()->pen;
  o.pen.linetype = 3;
  o.pen.width = 1;
  // Sixteen pixels in drawing units, so the dashes keep their screen length when the zoom changes:
  // with a pixel of 0.5 units the spacing is 8.
  o.pen.spacing = 4 * 4 * PixelSize();
  o.pen.ovrshut = 0;
  TEntRec e{};
  if (CurrentViewKind() == 0) {
    EntInit(e, VXEntPly);
    e.ply.npnts = 4;
    const TVec3 v[4] = {{m.x, m.y, m.z}, {M.x, m.y, M.z}, {M.x, M.y, M.z}, {m.x, M.y, m.z}};
    for (int i = 0; i < 4; ++i) {
      e.ply.poly[i] = v[i];
      e.ply.isln[i] = 1;
    }
    e.ply.thick = v[0];
    TMat4 unit;
    MatrixUnit(unit);
    DrawEntExpand(o, e, mode, 0, unit);
  } else {
    EntInit(e, VXEntBlk);
    // The skew box is given by one corner and its neighbours along z, y and x, in that order. For
    // a box from (0, 0, 0) to (10, 20, 30) they are (0, 0, 0), (0, 0, 30), (0, 20, 0) and (10, 0,
    // 0).
    e.blk.spnt1 = TVec3{m.x, m.y, m.z};
    e.blk.spnt2 = TVec3{m.x, m.y, M.z};
    e.blk.spnt3 = TVec3{m.x, M.y, m.z};
    e.blk.spnt4 = TVec3{M.x, m.y, m.z};
    DrawEntExpand(o, e, mode, 0, WorkingView().active);
  }
}

void ViewGetClip(int16_t kind, uint8_t& on, TVec3& min, TVec3& max) {
  TViewRec v{};
  if (!ViewGetSlot(v, kind)) {
    // Without a saved view of the kind the caller gets a switched-off box of zero size instead of
    // an error.
    on = 0, min = max = TVec3{};
    return;
  }
  on = v.clipFlag;
  min = v.clipMin;
  max = v.clipMax;
}

void ViewRecSetClip(TViewRec& v, uint8_t on) {
  v.clipFlag = on;
  // Copied out first, because the call below works on the very record that holds this matrix.
  const TMat4 m = v.M3;
  ViewSetMatrix(v, m);
}

void ViewSetClipSwitch(int16_t kind, uint8_t on, bool redraw) {
  // The kind is changed without a redraw, which leaves the repaint to ViewApply. The kind stays
  // current afterwards; ClipPlanSwitch uses this to reach the plan and to come back.
  if (CurrentViewKind() != kind) ViewSwitchKind(kind, false);
  TViewRec v{};
  ViewInit(v);
  ViewGetWorking(v);
  ViewRecSetClip(v, on);
  ViewApply(v, redraw);
}

void ViewPutClip(int16_t kind, uint8_t on, const TVec3& min, const TVec3& max) {
  TViewRec v{};
  if (!ViewGetSlot(v, kind)) return;
  ViewRecSetClip(v, on);
  v.clipMin = min;
  v.clipMax = max;
  ViewPutOrApply(v, kind, false);
}

bool ClipBoxApply(const TVec3& a, const TVec3& b, TVec3& drawnMin, TVec3& drawnMax, int16_t kind) {
  // Works on copies, and checks them before anything is stored or erased, so a refused box leaves
  // the old one intact. Picks at (10, 50) and (40, 20) become min (10, 20) and max (40, 50).
  TVec3 min = a, max = b;
  if (!BoxNormalize(min, max)) {
    InfoMsg(5410);
    SignalAlert(4);
    return false;
  }
  // drawnMin and drawnMax must still hold the corners drawn last; other values would leave the old
  // outline on the screen.
  ClipBoxDraw(drawnMin, drawnMax, 0);
  TViewRec v{};
  if (ViewGetSlot(v, kind)) {
    v.clipMin = min;
    v.clipMax = max;
    ViewUpdate(v);
  }
  // The working view gets the box even when the kind has no saved view. While corners are picked
  // for a 3D view the working view is the plan, which is why Finish puts the plan's own box back.
  WorkingView().clipMin = min;
  WorkingView().clipMax = max;
  ClipBoxDraw(min, max, 1);
  drawnMin = min;
  drawnMax = max;
  return true;
}

namespace {

enum : int32_t { kEnd = 0, kIdle = 1, kFirstCorner = 2, kSecondCorner = 3, kLower = 4, kUpper = 5, kEscape = 6 };

// Kept across prompts, since the argument records and value are filled by called commands and read
// on a later step. saved is the step to go back to after a height or a global key; the start and
// plan values are read once, when the command begins.
struct TClipBoxState {
  int32_t step, saved;
  uint8_t planEntered;
  uint8_t viewOn;  // the 3D view's own switch while the plan is shown
  uint8_t startOn;
  TVec3 startMin, startMax;
  uint8_t planOn;
  TVec3 planMin, planMax;
  TVec3 corner1, corner2;
  TVec3 drawnMin, drawnMax;
  TVec3 storedMin, storedMax;
  int32_t kind;
  uint8_t active;
  float value;
  TPointArgRec point;
  TGetLengthKeysArgs length;
  TEscapeArgRec escape;
};

int16_t Kind(const TClipBoxState& s) { return int16_t(s.kind); }

void ReadStored(TClipBoxState& s) {
  uint8_t on = 0;
  ViewGetClip(Kind(s), on, s.storedMin, s.storedMax);
}

// The plan view for the definition steps (enter) and back (leave), each once.
void ClipPlanSwitch(TClipBoxState& s, bool enter) {
  // A repeated call in the same direction does nothing, so ShowDefine can ask for the plan at
  // every prompt without overwriting viewOn with the plan's switch.
  if (enter == (s.planEntered != 0)) return;
  s.planEntered = enter ? 1 : 0;
  if (Kind(s) != 0) {
    // The 3D view gets back its own switch, not the plan's.
    if (enter) {
      // Must be read before the next call, while the working view is still the 3D one.
      s.viewOn = WorkingView().clipBox;
      ViewSetClipSwitch(0, 0, true);
    } else {
      // The plan is restored first and unpainted; the second call decides which view remains
      // current and is redrawn.
      ViewSetClipSwitch(0, s.planOn, false);
      ViewSetClipSwitch(Kind(s), s.viewOn, true);
    }
  } else if (enter) {
    ViewSetClipSwitch(0, 0, s.startOn != 0);
  } else {
    ViewSetClipSwitch(0, s.startOn, s.startOn != 0);
  }
}

int16_t AskPoint(TClipBoxState& s, int16_t mode, int16_t prompt) {
  RedrawFunctionKeys();
  PromptMsg(prompt);
  // Cleared so that the next step cannot take a point or key left by an earlier prompt.
  s.point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(mode, s.point, result);
  return result;
}

int16_t ShowIdle(TClipBoxState& s) {
  s.step = kIdle;
  ShowMenuName(-140);
  ReadStored(s);
  ClipBoxDraw(s.storedMin, s.storedMax, 1);
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 4495, WorkingView().clipBox != 0, true);
  SetFunctionKeyMsg(2, 4579, true);
  SetFunctionKeyMsg(4, 4496, true);
  SetFunctionKeyMsg(5, 4497, true);
  SetToggleKeyMsg(7, 3326, ClipBoxSettings().redraw != 0, true);
  SetFunctionKeyMsg(20, 3480, true);
  return AskPoint(s, 5, 5573);
}

int16_t ShowDefine(TClipBoxState& s) {
  ShowMenuName(-251);
  // Has to come before the drawing, because ClipBoxDraw chooses the shape of the outline by the
  // current view.
  ClipPlanSwitch(s, true);
  ReadStored(s);
  ClipBoxDraw(s.storedMin, s.storedMax, 1);
  ClearFunctionKeys();
  SetFunctionKeyMsg(4, 4496, true);
  SetFunctionKeyMsg(5, 4497, true);
  SetFunctionKeyMsg(20, 3480, true);
  DragClear();
  // With the first corner given, the drag shows a box stretched from it. From any other step the
  // definition starts at the first corner.
  if (s.step == kSecondCorner) {
    TDragState& d = DragState();
    d.DragBase = KernelGlobals->RefPoint = s.corner1;
    d.DragBoxOn = 1;
    return AskPoint(s, 0, 5162);
  }
  s.step = kFirstCorner;
  return AskPoint(s, 0, 5161);
}

int16_t AskHeight(TClipBoxState& s, int32_t step) {
  // Remembers where the height was asked, so it can be given in the middle of a definition. F4
  // after the first corner saves step 3 and sets step 4; once the value is in, step 3 returns and
  // corner1 is again the drag base.
  s.saved = s.step;
  s.step = step;
  ShowMenuName(-140);
  ReadStored(s);
  s.value = step == kLower ? s.storedMin.z : s.storedMax.z;
  s.length = TGetLengthKeysArgs{};
  PromptMsg(step == kLower ? 5165 : 5166);
  int16_t result = 0;
  CallGetLengthKeys(0, &s.value, 0, s.length, result);
  return result;
}

int16_t Escape(TClipBoxState& s, int16_t key) {
  s.saved = s.step;
  s.step = kEscape;
  s.escape = TEscapeArgRec{};
  int16_t result = 0;
  CallGlobalEscape(key, s.escape, result);
  return result;
}

int16_t ShowStep(TClipBoxState& s) {
  switch (s.step) {
    case kFirstCorner:
    case kSecondCorner: return ShowDefine(s);
    default: return ShowIdle(s);
  }
}

int16_t Finish(TClipBoxState& s) {
  DragClear();
  // Finish is reached from F20 and again as the leave handler; active lets the restoring happen
  // once.
  if (s.active) {
    s.active = 0;
    ClipPlanSwitch(s, false);
    ClipBoxDraw(s.drawnMin, s.drawnMax, 0);
    if (Kind(s) != 0) ViewPutClip(0, s.planOn, s.planMin, s.planMax);
    SetViewKind(Kind(s));
  }
  s.step = kEnd;
  return kResultDone;
}

int16_t IdleKey(TClipBoxState& s, int16_t key) {
  const int16_t slot = FnKeyIndex(key);
  if (slot == 0) {
    s.saved = kIdle;
    return Escape(s, key);
  }
  switch (slot) {
    case 1: {
      const uint8_t on = WorkingView().clipBox ? 0 : 1;
      ViewSetClipSwitch(Kind(s), on, ClipBoxSettings().redraw != 0);
      InfoMsg(on ? 5163 : 5164);
      break;
    }
    case 2: s.step = kFirstCorner; return ShowDefine(s);
    case 4: return AskHeight(s, kLower);
    case 5: return AskHeight(s, kUpper);
    case 7: ToggleSwitchMsg(ClipBoxSettings().redraw, 757, 758); break;
    case 20: return Finish(s);
    default: break;
  }
  return ShowIdle(s);
}

int16_t DefineKey(TClipBoxState& s, int16_t key) {
  const int16_t slot = FnKeyIndex(key);
  if (slot == 0) return Escape(s, key);
  switch (slot) {
    case 4: return AskHeight(s, kLower);
    case 5: return AskHeight(s, kUpper);
    case 20:
      // F20 leaves only the definition here, not the command. The view is restored first so that
      // ShowIdle draws the outline in it.
      DragClear();
      ClipPlanSwitch(s, false);
      return ShowIdle(s);
    default: break;
  }
  return ShowDefine(s);
}

}  // namespace

namespace {

int16_t ClipBoxStep(TClipBoxState& s) {
  switch (s.step) {
    case kIdle:
      if (s.point.resultKind == 0) return ShowIdle(s);
      return IdleKey(s, s.point.keyCode);
    case kFirstCorner:
    case kSecondCorner:
      DragClear();
      if (s.point.resultKind != 0) return DefineKey(s, s.point.keyCode);
      if (s.step == kFirstCorner) {
        s.corner1 = s.point.point;
        s.step = kSecondCorner;
      } else {
        s.corner2 = s.point.point;
        ReadStored(s);
        // Only the plan position of the picks counts. The heights come from the stored box, so a
        // new rectangle keeps them.
        s.corner1.z = s.storedMin.z;
        s.corner2.z = s.storedMax.z;
        ClipBoxApply(s.corner1, s.corner2, s.drawnMin, s.drawnMax, Kind(s));
        // Set for an accepted and for a refused box alike, so rectangles can be given until F20.
        s.step = kFirstCorner;
      }
      return ShowDefine(s);
    case kLower:
    case kUpper: {
      if (s.step == kLower) s.storedMin.z = s.value;
      else s.storedMax.z = s.value;
      // The heights are ordered with the box; no extent in x or y is told.
      ClipBoxApply(s.storedMin, s.storedMax, s.drawnMin, s.drawnMax, Kind(s));
      s.step = s.saved;
      return ShowStep(s);
    }
    case kEscape:
      s.step = s.saved;
      return ShowStep(s);
    default: return Finish(s);
  }
}

}  // namespace

int16_t ClipBoxCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TClipBoxState, TStatePlace::kAligned> kPrompts{
      [](TClipBoxState& s, void*) -> int16_t {
        const int16_t kind = CurrentViewKind();
        if (ViewSlotFlag(Dwg()->viewSlotFlag, kind)) {
          InfoMsg(5710);
          return kResultDone;
        }
        s.active = 1;
        s.kind = kind;
        ViewSaveWorking();
        ViewGetClip(kind, s.startOn, s.startMin, s.startMax);
        ViewGetClip(0, s.planOn, s.planMin, s.planMax);
        // ShowIdle draws the stored box, so the drawn corners start out equal to it and the first
        // ClipBoxApply erases the right outline.
        s.storedMin = s.drawnMin = s.startMin;
        s.storedMax = s.drawnMax = s.startMax;
        return ShowIdle(s);
      },
      ClipBoxStep, [](TClipBoxState& s) { Finish(s); }, CmdDrawingOpen, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// A command without steps: every mode answers 0.
int16_t EmptyCmd(uint8_t, void*, void*) { return 0; }

void RegisterClipBoxCommand() {
  static const TCmdEntry kTable[] = {{1042, &ClipBoxCmd}, {1051, &EmptyCmd}};
  // The count must follow the number of table entries.
  RegisterCommands(kTable, 2);
}
