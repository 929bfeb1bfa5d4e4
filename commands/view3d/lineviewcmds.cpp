// The views along a line (commands 1018 and 1061): a line picked by two
// points gives the direction of an elevation; the eye height can be
// changed and the view stored under a name. While the second point is
// asked, drag mode 28 draws a direction arrow, a line across it and a
// gauge of the base and top heights.
#include "commands/view3d/lineviewcmds.h"

#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/view3d/planeview.h"
#include "commands/view3d/viewcompass.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"

namespace {

// Turns a picked line into a view matrix and runs the prompts that lead up to it. Both commands
// keep a TLineViewState between calls: a Show function asks for what the current state needs, and
// the answer is read on the next call. There SubCommandReturned first takes the results of the
// escape, height and name prompts, and the key and point functions handle the rest. A finished
// line passes through ViewAlongLineMatrix into a view record, which ViewApply receives. During the
// second point gPreview points into the command's state, so ClearDrag runs on each call before
// anything else.
constexpr double kPi = std::numbers::pi;
constexpr int16_t kCmdElevation = 1018, kCmdLineView = 1061, kDragViewLine = 28;
constexpr int16_t kMenuElevation = -135, kMenuLineView = -241;

TVec3 WindowCentre() {
  TVec3 c;
  WindowPoint({0.5f, 0.5f, 0}, c);
  return c;
}

// The preview's start point (z 0); set while drag mode 28 runs.
const TVec3* gPreview = nullptr;

// The point (dx, dy) from `about`, turned by the angle of cosine c, sine s.
TVec3 Turned(const TVec3& about, double c, double s, float dx, float dy) {
  // A rotation followed by a shift: with the direction pointing up the plan (c 0, s 1) the offset
  // (5, 0) lands at (0, 5) from `about`. Callers can therefore lay out shapes as if the line ran
  // along x.
  return {float(about.x + dx * c - dy * s), float(about.y + dx * s + dy * c), 0};
}

// Draws in the frame of the line: dx counts from the start towards the cursor `x`, dy to the left
// of that direction, and `at` turns both into plan coordinates.
void DragViewLine(const TVec3& x, uint8_t) {
  if (!gPreview) return;
  const TVec3 p{gPreview->x, gPreview->y, 0};
  // A cursor still on the start point gives no direction, so nothing is drawn.
  if (std::fabs(x.x - p.x) <= 1e-6f && std::fabs(x.y - p.y) <= 1e-6f) return;
  const TWorkingView& w = WorkingView();
  const float r = w.altWindow ? w.altXMax : w.winMax.x;
  const float width = r - w.winMin.x, height = w.winMax.y - w.winMin.y;
  // The arrowhead is 2.5 percent of the window's width, both long and wide, so it keeps its screen
  // size at any zoom: a window 400 units wide gives a head of 10 by 10.
  const float s = 0.025f * width, d = std::sqrt(DistanceSquared2D(p, x));
  // Twice the window's diagonal in each direction, so the cross line spans the window from any
  // start point inside it.
  const float D = 2 * std::sqrt(width * width + height * height);
  const double a = std::atan2(double(x.y) - p.y, double(x.x) - p.x), c = std::cos(a), sn = std::sin(a);
  const auto at = [&](float dx, float dy) { return Turned(p, c, sn, dx, dy); };
  DrawRubberLine(at(0, 0), at(d - s, 0));
  DrawRubberLine(at(d, 0), at(d - s, s / 2));
  DrawRubberLine(at(d - s, s / 2), at(d - s, -s / 2));
  DrawRubberLine(at(d - s, -s / 2), at(d, 0));
  DrawRubberLine(at(0, D), at(0, -D));
  // The gauge lies behind the start, against the arrow, at plan scale: with base 0 and top 96 it
  // runs from the start to 96 units back, with a tick at each end.
  const float base = KernelGlobals->CurBase, top = KernelGlobals->CurHite;
  DrawRubberLine(at(-base, 0), at(-top, 0));
  DrawRubberLine(at(-base, -s / 2), at(-base, s / 2));
  DrawRubberLine(at(-top, -s / 2), at(-top, s / 2));
}

// The state shared by both commands.
struct TLineViewState {
  // `state` is the prompt being shown and is negated while a global escape runs; that is why the
  // states count from 1, with 0 left for a closed command. `returnState` is where the escape and
  // the height prompt go back to.
  int32_t state, returnState;
  TVec3 p1, p2, eye, preview;
  float eyeHeight;
  // The length is in the first byte and the text follows it.
  unsigned char name[133];
  // The prompts share this storage, so only the member that belongs to the current state may be
  // read.
  union {
    TPointArgRec point;
    TGetLengthKeysArgs length;
    TEscapeArgRec escape;
    TEditStringArgs edit;
  } arg;
};

void ClearDrag() {
  DragState().DragMode = 0;
  DragState().DragRubberLine = 0;
  gPreview = nullptr;
}

int16_t AskPoint(TLineViewState& s, int16_t prompt, int16_t viewKind) {
  PromptMsg(prompt);
  s.arg.point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(viewKind, s.arg.point, result);
  return result;
}

// The arrow preview (the drawing has no switch that turns previews off).
void Preview(TLineViewState& s) {
  DragState().DragBase = s.p1;
  s.preview = {s.p1.x, s.p1.y, 0};
  // The pointer refers to the command's own state, so it must be cleared before that state goes
  // away.
  gPreview = &s.preview;
  DragState().DragMode = -kDragViewLine;
}

// Offers the saved eye height as the starting value and lets the prompt edit `eyeHeight` in place;
// SubCommandReturned writes it back to the view on the next call.
int16_t AskHeight(TLineViewState& s, int16_t menu) {
  ShowMenuName(menu);
  PromptMsg(5431);
  ViewEyeGet(1, s.eye);
  s.eyeHeight = s.eye.z;
  int16_t result = 0;
  CallGetLengthKeys(5431, &s.eyeHeight, 0, s.arg.length, result);
  return result;
}

int16_t AskName(TLineViewState& s) {
  ClearFunctionKeys();
  SetExitKey();
  RedrawFunctionKeys();
  PromptMsg(5436);
  // Each prompt starts with an empty name, also when NameDone has refused a key and the name is
  // asked again.
  s.name[0] = 0;
  s.arg.edit = TEditStringArgs{};
  int16_t result = 0;
  CallEditString(s.name, 8, s.arg.edit, result);
  return result;
}

// Hands a key that is no function key to the global escape. The negated state makes
// SubCommandReturned restore the interrupted prompt afterwards.
int16_t Escape(TLineViewState& s, int16_t key) {
  s.returnState = s.state;
  s.state = -s.state;  // the escape of that state
  s.arg.escape = TEscapeArgRec{key};
  int16_t result = 0;
  CallGlobalEscape(key, s.arg.escape, result);
  return result;
}

// The name editor's answer: Enter stores the view; the exit key goes back;
// other keys ask again. True when the editor is done.
bool NameDone(TLineViewState& s) {
  const TEditStringArgs& e = s.arg.edit;
  if (!e.endedByKey) {
    SaveNamedView(std::string_view(reinterpret_cast<const char*>(s.name + 1), s.name[0]));
    return true;
  }
  // Slot 20 is the exit key: the editor is done, but no view has been stored.
  return FnKeyIndex(e.key) == 20;
}

// The answers of the global escape, the eye height and the name editor,
// the same in both commands: the state to show next is set and true
// returned; false for a point or key of the command's own states.
bool SubCommandReturned(TLineViewState& s, int32_t heightState, int32_t nameState, int32_t firstState) {
  // The state is tested before anything in `arg` is read as a point, because after these prompts
  // the shared storage holds another kind of answer.
  if (s.state < 0) {
    s.state = s.returnState;
  } else if (s.state == heightState) {
    ViewEyeHeightSet(s.eyeHeight);
    // Going back to `returnState` keeps a first point already picked, so the line can be continued
    // after the height is changed.
    s.state = s.returnState;
  } else if (s.state == nameState) {
    // The name leads to the command's first state instead, so a line begun before it is started
    // again. If the editor is not done, the state stays and the name is asked once more.
    if (NameDone(s)) s.state = firstState;
  } else {
    return false;
  }
  return true;
}

// ---- Command 1018 ---------------------------------------------------------------------------

enum : int32_t { kEMenu = 1, kELine1 = 2, kELine2 = 3, kEHeight = 4, kEName = 6 };

void ElevationKeys(int32_t state) {
  ShowMenuName(kMenuElevation);
  ClearFunctionKeys();
  if (state == kEMenu) {
    // Key 1 depends on the state: in the menu it starts the line, during the line it opens the eye
    // height.
    SetFunctionKeyMsg(1, 4586, true);
    SetFunctionKeyMsg(3, 4342, true);
    SetFunctionKeyMsg(4, 4343, true);
    SetFunctionKeyMsg(5, 4344, true);
    SetFunctionKeyMsg(6, 4580, true);
    SetFunctionKeyMsg(19, 4363, true);
  } else {
    SetFunctionKeyMsg(1, 4422, true);
  }
  SetExitKey();
  RedrawFunctionKeys();
}

int16_t ElevationShow(TLineViewState& s) {
  switch (s.state) {
    case kEMenu: ElevationKeys(s.state); return AskPoint(s, 5595, 5);
    case kELine1: ElevationKeys(s.state); return AskPoint(s, 5246, 0);
    case kELine2:
      ElevationKeys(s.state);
      // Each call clears the drag, so the preview is set up again every time the second point is
      // asked, also after a height or an escape.
      Preview(s);
      return AskPoint(s, 5248, 0);
    case kEHeight: return AskHeight(s, kMenuElevation);
    case kEName: return AskName(s);
    default: return kResultDone;
  }
}

void ElevationKind(int16_t kind) {
  SetViewKind(kind);
  ScreenPort().NavBarUpdateView();
}

// Keys of the menu and of the two line prompts. A slot below 0 goes to the global escape; a slot
// without a meaning here just repeats the prompt.
int16_t ElevationKey(TLineViewState& s, int16_t key) {
  const int16_t slot = FnKeyIndex(key);
  if (s.state == kEMenu) {
    switch (slot) {
      case 1: s.state = kELine1; break;
      case 3: ElevationKind(7); break;
      case 4: ElevationKind(8); break;
      case 5: ElevationKind(5); break;
      case 6: ElevationKind(6); break;
      case 19: s.state = kEName; break;
      case 20: return kResultDone;
      default:
        if (slot < 0) return Escape(s, key);
        break;
    }
    return ElevationShow(s);
  }
  switch (slot) {
    case 1: s.returnState = s.state; s.state = kEHeight; break;
    // Exit goes back one step at a time: second point, first point, menu, and from the menu out of
    // the command.
    case 20: s.state = s.state == kELine2 ? kELine1 : kEMenu; break;
    default:
      if (slot < 0) return Escape(s, key);
      break;
  }
  return ElevationShow(s);
}

// Takes a picked point. In the menu state a point changes nothing and the menu is shown again.
int16_t ElevationPoint(TLineViewState& s) {
  const TVec3 p = s.arg.point.point;
  if (s.state == kELine1) {
    s.p1 = p;
    s.state = kELine2;
  } else if (s.state == kELine2) {
    // A second point within one pixel of the first gives no dependable direction, so the line is
    // started over from its first point.
    if (std::sqrt(DistanceSquared2D(s.p1, p)) <= WorkingView().pixelX) {
      InfoMsg(599);
      SignalAlert(4);
      s.state = kELine1;
    } else {
      s.p2 = p;
      ViewEyeGet(1, s.eye);
      TLyrRec l{};
      // The layer's reference point is stored before ViewAlongLine runs, so it is already the
      // line's start when DepthToLayerReference is called there.
      if (GetLyr(DwgCurLayer(), l)) {
        l.refpnt = s.p1;
        PutLyr(l);
      }
      ViewAlongLine(s.p1, s.p2);
      ScreenPort().NavBarUpdateView();
      s.state = kEMenu;
    }
  }
  return ElevationShow(s);
}

// The drag is cleared on every call.
int16_t CmdElevationView(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TLineViewState, TStatePlace::kAligned> kPrompts{
      [](TLineViewState& s, void*) -> int16_t {
        ClearDrag();
        s.state = kEMenu;
        return ElevationShow(s);
      },
      [](TLineViewState& s) -> int16_t {
        ClearDrag();
        if (SubCommandReturned(s, kEHeight, kEName, kEMenu)) return ElevationShow(s);
        if (s.arg.point.resultKind != 0) return ElevationKey(s, s.arg.point.keyCode);
        return ElevationPoint(s);
      },
      [](TLineViewState& s) {
        ClearDrag();
        s.state = 0;
      },
      CmdDrawingOpen, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- Command 1061 ---------------------------------------------------------------------------

enum : int32_t { kLPoint1 = 1, kLPoint2 = 2, kLHeight = 3, kLName = 5 };

int16_t LineViewShow(TLineViewState& s) {
  if (s.state == kLHeight) return AskHeight(s, kMenuElevation);
  if (s.state == kLName) return AskName(s);
  ShowMenuName(kMenuLineView);
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 4422, true);
  SetFunctionKeyMsg(18, 3739, true);
  SetFunctionKeyMsg(19, 4363, true);
  SetExitKey();
  RedrawFunctionKeys();
  if (s.state == kLPoint2) Preview(s);
  return AskPoint(s, s.state == kLPoint1 ? 5029 : 5032, 1);
}

int16_t LineViewKey(TLineViewState& s, int16_t key) {
  const int16_t slot = FnKeyIndex(key);
  switch (slot) {
    case 1: s.returnState = s.state; s.state = kLHeight; break;
    case 18:
      ViewResetToPlan();
      InfoMsg(5560);
      break;
    case 19: s.state = kLName; break;
    case 20:
      // Exit ends the command at the first point; at the second it only goes back to the first.
      if (s.state == kLPoint1) return kResultDone;
      s.state = kLPoint1;
      break;
    default:
      if (slot < 0) return Escape(s, key);
      break;
  }
  return LineViewShow(s);
}

int16_t LineViewStep(TLineViewState& s) {
  ClearDrag();
  if (SubCommandReturned(s, kLHeight, kLName, kLPoint1)) return LineViewShow(s);
  if (s.arg.point.resultKind != 0) return LineViewKey(s, s.arg.point.keyCode);
  if (s.state == kLPoint1) {
    s.p1 = s.arg.point.point;
    s.state = kLPoint2;
  } else {
    s.p2 = s.arg.point.point;
    // This has to come first: it needs the point as picked, before its z is replaced below, and
    // the working view it was picked in, before ViewAlongLineInView changes that.
    LayerRefFromView(s.p1);
    ViewEyeGet(1, s.eye);
    // The line's start takes the eye's height, and the matrix then moves that height to the
    // window's centre.
    s.p1.z = s.eye.z;
    ViewAlongLineInView(s.p1, s.p2);
    s.state = kLPoint1;
  }
  return LineViewShow(s);
}

// The drag is cleared on every call.
int16_t CmdLineView(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TLineViewState, TStatePlace::kAligned> kPrompts{
      [](TLineViewState& s, void*) -> int16_t {
        ClearDrag();
        if (CurrentViewKind() != 1) ViewSwitchKind(1, true);
        s.state = kLPoint1;
        return LineViewShow(s);
      },
      LineViewStep,
      [](TLineViewState& s) {
        ClearDrag();
        s.state = 0;
      },
      CmdDrawingOpen, true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

// Moves p1 to the origin, turns the line's direction onto +y, tips the model so that heights run
// up the screen, then moves the origin to `window`. For p1 (0, 0, 0) and p2 (10, 0, 0) the turn is
// 90 degrees, and the point (0, -5, 3), right of the line, appears 5 to the right of `window` and
// 3 above it. The steps depend on this order.
void ViewAlongLineMatrix(const TVec3& p1, const TVec3& p2, const TVec3& window, TMat4& m) {
  const double a = std::atan2(double(p2.y) - p1.y, double(p2.x) - p1.x);
  MatrixSetTrans(m, -p1.x, -p1.y, -p1.z);
  MatrixCatRotate(m, 2, float(kPi / 2 - a));
  MatrixCatRotate(m, 0, float(-kPi / 2));
  MatrixCatTrans(m, window.x, window.y, window.z);
}

// Works on a copy of the view in slot 1 and does nothing when that slot has no view. The matrix is
// built afresh from the line, so earlier turns of the view do not add up.
void ViewAlongLine(const TVec3& p1, const TVec3& p2) {
  TViewRec v{};
  if (!ViewGetSlot(v, 1)) return;
  v.kind = 1;
  TMat4 m;
  ViewAlongLineMatrix(p1, p2, WindowCentre(), m);
  DepthToLayerReference(v, m);
  ViewTakeZoom(v);
  ViewSetMatrix(v, m);
  ViewApply(v, true);
}

void ViewAlongLineInView(const TVec3& p1, const TVec3& p2) {
  TViewRec v{};
  TVec3 centre;
  WorkingParallel(v, centre);
  TMat4 m, turned;
  ViewAlongLineMatrix(p1, p2, WindowCentre(), m);
  DepthToLayerReference(v, m);
  // The line's matrix is combined with the working view's instead of replacing it, so repeated
  // lines build on one another.
  MatrixMultiply(WorkingView().M1, m, turned);
  ViewSetMatrix(v, turned);
  ViewApply(v, true);
}

// Returns false and leaves `eye` as it was when the slot has no view.
bool ViewEyeGet(int16_t slot, TVec3& eye) {
  TViewRec v{};
  if (!ViewGetSlot(v, slot)) return false;
  eye = v.eye;
  return true;
}

// Changes only the z of the eye in slot 1; without a view there the height is dropped.
void ViewEyeHeightSet(float height) {
  TViewRec v{};
  if (!ViewGetSlot(v, 1)) return;
  v.eye.z = height;
  ViewUpdate(v);
}

// Transforms a copy, so the caller's point stays in view coordinates. Without a drawing or a
// record for the current layer nothing is stored.
void LayerRefFromView(const TVec3& p) {
  TLyrRec l{};
  if (!Dwg() || !GetLyr(DwgCurLayer(), l)) return;
  TVec3 q = p;
  MatrixTransformCopy(q, WorkingView().inverse);
  l.refpnt = q;
  PutLyr(l);
}

void RegisterLineViewCommands() {
  RegisterCommand(kCmdElevation, CmdElevationView);
  RegisterCommand(kCmdLineView, CmdLineView);
  DragPreviewSetRoutine(kDragViewLine, DragViewLine);
}
