// The skew box command (1014): a parallelepiped from a corner and three
// edge end points; the base is a rectangle from two corners or a
// parallelogram from three, the rising edge comes from a fourth point or
// goes straight up, and its height from one of three height modes. Each box
// reports its surface and volume.
#include "commands/draw2d/shapes3d/skewboxcmd.h"

#include <cmath>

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
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinemeasure.h"

namespace {

// Runs the command as a state machine: Show asks for what the current state needs and returns, and
// the second handler in CmdSkewBox takes the answer, moves the state on and calls Show again.
// Corner points gather in TSkewBoxState until MakeBox gives them their heights, checks them and
// stores the entity. A point answer first ends the drag preview and calls BaseDraw with mode 0
// while the state is still the one the outline was drawn in. The modes and the box height live
// outside that state, in SkewBoxSettings, and so outlast a run.
constexpr int16_t kCmdSkewBox = 1014, kDragSkewBox = 20;
constexpr int16_t kLabelRect = 4752, kLabelPara = 4379;

// The first five states wait for a point; the last three are detours that come back through
// returnState.
enum : int32_t {
  kCorner = 1, kRectCorner = 2, kSecond = 3, kThird = 4, kHeightPoint = 5, kViewMenu = 6, kEscape = 7, kBoxHeight = 8,
};

// Kind 1 completes the base from p1 and p2 and ignores p3; any other kind raises the whole box and
// needs all three points.
struct TPreview {
  int32_t kind;
  TVec3 p1, p2, p3;
};
// Points into the running command's state, so it must be null again before that state goes away;
// ClearDrag sees to it.
TPreview* gPreview = nullptr;

struct TSkewBoxState {
  int32_t state, returnState;
  TVec3 p1, p2, p3, p4;
  float heightInput;
  TPreview preview;
  // The requests share this storage, so setting up one overwrites the answer of another.
  union {
    TPointArgRec point;
    TGetLengthKeysArgs length;
    TEscapeArgRec escape;
  } arg;
};

TVec3 Add(const TVec3& a, const TVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
TVec3 Sub(const TVec3& a, const TVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// The base corner opposite p1: (0,0), (4,0) and (1,3) give (5,3).
TVec3 Fourth(const TVec3& p1, const TVec3& p2, const TVec3& p3) { return Sub(Add(p2, p3), p1); }

void DragSkewBox(const TVec3& c, uint8_t) {
  if (!gPreview) return;
  const TPreview& p = *gPreview;
  if (p.kind == 1) {
    // The cursor stands for p3. Side p1 to p2 is already on the screen from BaseDraw, so just the
    // other three are drawn here.
    const TVec3 f = Add(p.p2, Sub(c, p.p1));
    DrawRubberLine(p.p2, f);
    DrawRubberLine(c, f);
    DrawRubberLine(p.p1, c);
    return;
  }
  // The cursor gives the rising edge, and the same offset lifts all four base corners: four top
  // edges, then four rising ones. The base itself comes from BaseDraw.
  const TVec3 up = Sub(c, p.p1), q = Fourth(p.p1, p.p2, p.p3);
  const TVec3 t2 = Add(p.p2, up), tq = Add(q, up), t3 = Add(p.p3, up);
  DrawRubberLine(c, t2);
  DrawRubberLine(t2, tq);
  DrawRubberLine(tq, t3);
  DrawRubberLine(t3, c);
  DrawRubberLine(p.p1, c);
  DrawRubberLine(p.p2, t2);
  DrawRubberLine(q, tq);
  DrawRubberLine(p.p3, t3);
}

// States other than these two have no fixed base edge yet and draw nothing, so a call in any state
// is harmless.
void BaseDraw(const TSkewBoxState& s, int16_t mode) {
  if (s.state == kThird) {
    DrawLineDefault(s.p1, s.p2, mode);
  } else if (s.state == kHeightPoint) {
    const TVec3 q = Fourth(s.p1, s.p2, s.p3);
    DrawLineDefault(s.p1, s.p2, mode);
    DrawLineDefault(s.p1, s.p3, mode);
    DrawLineDefault(s.p3, q, mode);
    DrawLineDefault(s.p2, q, mode);
  }
}

// Tells the heights the next box will get: base and top in mode 2, else the height it starts from
// and the signed box height.
void HeightInfo() {
  const TSkewBoxSettings& k = SkewBoxSettings();
  ShortStr<255> t;
  if (k.heightMode == 2) {
    MsgSet(t, 255, 5742);
    MsgAddDis(t, 255, KernelGlobals->CurBase);
    MsgAdd(t, 255, 5743);
    MsgAddDis(t, 255, KernelGlobals->CurHite);
  } else {
    MsgSet(t, 255, k.heightMode == 0 ? 5744 : 5745);
    MsgAddDis(t, 255, k.heightMode == 0 ? KernelGlobals->CurBase : KernelGlobals->CurHite);
    MsgAdd(t, 255, 5746);
    MsgAddDisSigned(t, 255, true, k.boxHeight);
  }
  ShowInfoText(t);
}

void Keys() {
  const TSkewBoxSettings& k = SkewBoxSettings();
  ShowMenuName(-68);
  ClearFunctionKeys();
  SetToggleKeyMsg(1, kLabelRect, k.baseMode == 0, true);
  SetToggleKeyMsg(2, kLabelPara, k.baseMode == 1, true);
  SetToggleKeyMsg(4, 4753, k.vertical != 0, true);
  // Keys 6, 7 and 8 stand for height modes 0, 1 and 2; OnKey subtracts the same 6.
  for (int16_t m = 0; m < 3; ++m) SetToggleKeyMsg(6 + m, 4819 + m, k.heightMode == m, true);
  SetFunctionKeyMsg(9, 4822, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetExitKey();
  RedrawFunctionKeys();
}

int16_t AskPoint(TSkewBoxState& s, int16_t prompt) {
  BaseDraw(s, 1);
  Keys();
  PromptMsg(prompt);
  // A fresh record for each request, so that no key or result kind of the last answer lingers.
  s.arg.point = TPointArgRec{};
  int16_t result = 0;
  CallGetPoint(4, s.arg.point, result);
  return result;
}

int16_t Show(TSkewBoxState& s) {
  TDragState& d = DragState();
  int16_t result = 0;
  switch (s.state) {
    case kCorner: return AskPoint(s, 5054);
    case kRectCorner:
      // With DragMode at 0 this switch turns on the plain box preview from DragBase to the cursor.
      d.DragBoxOn = 1;
      d.DragBase = s.p1;
      return AskPoint(s, 5400);
    case kSecond:
      d.DragRubberLine = 1;
      d.DragBase = KernelGlobals->RefPoint = s.p1;
      return AskPoint(s, 5055);
    case kThird:
    case kHeightPoint:
      d.DragBase = KernelGlobals->RefPoint = s.p1;
      // The box preview (the drawing has no switch that turns previews off).
      s.preview = TPreview{s.state == kThird ? 1 : 2, s.p1, s.p2, s.p3};
      gPreview = &s.preview;
      // The preview is registered under the positive number; CursorStyleAt also drops the sign
      // before it compares modes.
      d.DragMode = -kDragSkewBox;
      result = AskPoint(s, 5056);
      s.arg.point.defaultMode = 0;
      return result;
    case kViewMenu: return kCmdView;
    case kEscape:
      CallGlobalEscape(s.arg.point.keyCode, s.arg.escape, result);
      return result;
    case kBoxHeight:
      ShowMenuName(-68);
      // Starts from the present height. The value sits in the state because the answer is read in
      // a later call of the command.
      s.heightInput = SkewBoxSettings().boxHeight;
      CallGetLengthKeys(0, &s.heightInput, 0, s.arg.length, result);
      return result;
    default: return kResultDone;
  }
}

void ClearDrag() {
  TDragState& d = DragState();
  d.DragMode = 0;
  d.DragRubberLine = 0;
  d.DragBoxOn = 0;
  gPreview = nullptr;
}

// Builds and stores the box of P1..P4 inside one undo step.
void MakeBox(TSkewBoxState& s) {
  const TSkewBoxSettings& k = SkewBoxSettings();
  UndoBeginStep();
  TEntRec e{};
  EntInit(e, 22);
  // Copies, so that the heights and the view transform leave the picked points alone.
  TVec3 p[4] = {s.p1, s.p2, s.p3, s.p4};
  // With CurBase 0, CurHite 10 and boxHeight 4, mode 0 gives a box from 0 to 4, mode 1 from 10 to
  // 14 and mode 2 from 0 to 10.
  const float base = k.heightMode == 1 ? KernelGlobals->CurHite : KernelGlobals->CurBase;
  for (int i = 0; i < 3; ++i) p[i].z = base;
  // Only z is replaced: the fourth point keeps its x and y, so boxHeight is the rise in z and not
  // the length of a slanting edge.
  p[3].z = k.heightMode == 2 ? KernelGlobals->CurHite : base + k.boxHeight;
  // Has to follow the height settings, since the matrix must carry the finished z values along
  // with x and y.
  if (IsViewKindOne(CurrentViewKind()))
    for (TVec3& q : p) MatrixTransformCopy(q, WorkingView().inverse);
  e.blk.spnt1 = p[0];
  e.blk.spnt2 = p[1];
  e.blk.spnt3 = p[2];
  e.blk.spnt4 = p[3];
  // Catches a rectangle without width or depth, and a vertical box in mode 2 whose base and top
  // heights are equal. The undo step is closed on this way out too.
  if (!SkewBoxValid(e)) {
    ShowInfoMsg(347);
    SignalAlert(4);
    UndoEndStep(k.baseMode == 1 ? kLabelPara : kLabelRect);
    return;
  }
  LyrEndLastGroup(DwgCurLayer());
  // Drawing, the undo note and the measures depend on the entity having been stored.
  if (EntAdd(e, Dwg()->pen, DwgCurLayer())) {
    DrawEnt(e, 1, 0);
    UndoNoteAdded(e);
    float surface = 0, volume = 0;
    SkewBoxMeasure(e, surface, volume);
    ShortStr<255> t;
    MsgSet(t, 255, 6153);
    MsgAddArea(t, 255, surface);
    MsgAdd(t, 255, 6154);
    MsgAddVolume(t, 255, volume);
    ShowInfoText(t);
  } else {
    ReportAddFailed();
  }
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(k.baseMode == 1 ? kLabelPara : kLabelRect);
}

void BaseDone(TSkewBoxState& s) {
  // With p4 equal to p1 the rising edge has no x or y part, and MakeBox supplies its height.
  // Otherwise a fourth point is still needed.
  if (SkewBoxSettings().vertical) {
    s.p4 = s.p1;
    BaseDraw(s, 0);
    MakeBox(s);
    s.state = kCorner;
  } else {
    s.state = kHeightPoint;
  }
}

int16_t OnKey(TSkewBoxState& s, int16_t key) {
  TSkewBoxSettings& k = SkewBoxSettings();
  switch (FnKeyIndex(key)) {
    case 1:
      k.baseMode = 0;
      InfoMsg(5387);
      // Going back to the rectangle keeps p1, so the user goes on from the same first corner.
      if (s.state == kSecond || s.state == kThird) s.state = kRectCorner;
      break;
    case 2:
      k.baseMode = 1;
      InfoMsg(5388);
      if (s.state == kRectCorner) s.state = kSecond;
      break;
    case 4:
      ToggleInfoMsg(k.vertical, 5081, 5082);
      // A vertical box takes no fourth point, so a pending request for one is dropped and the
      // command starts again at the first corner.
      if (!k.vertical && s.state == kHeightPoint) s.state = kCorner;
      break;
    case 6:
    case 7:
    case 8:
      k.heightMode = int16_t(FnKeyIndex(key) - 6);
      HeightInfo();
      break;
    case 9:
      // One level of return is enough: keys are handled only in the point states, never inside a
      // detour.
      s.returnState = s.state;
      s.state = kBoxHeight;
      break;
    case 19:
      s.returnState = s.state;
      s.state = kViewMenu;
      break;
    case 20:
      // The exit key leaves the command at the first corner; later it just discards the box begun.
      if (s.state == kCorner) return kResultDone;
      s.state = kCorner;
      break;
    default:
      // Negative indexes go to the global escape handling; other unlisted keys simply repeat the
      // request.
      if (FnKeyIndex(key) < 0) {
        s.returnState = s.state;
        s.state = kEscape;
      }
      break;
  }
  return Show(s);
}

int16_t CmdSkewBox(uint8_t mode, void* state, void*) {
  // The handlers start the command, take an answer and end the command, in that order.
  static constexpr TCmdModes<TSkewBoxState, TStatePlace::kAligned> kFrame{
      [](TSkewBoxState& s, void*) -> int16_t {
        s = TSkewBoxState{};
        s.state = kCorner;
        return Show(s);
      },
      [](TSkewBoxState& s, void*) -> int16_t {
        switch (s.state) {
          case kViewMenu: s.state = s.returnState; return Show(s);
          case kEscape: s.state = s.returnState; return Show(s);
          case kBoxHeight:
            // A height of practically zero keeps the old one; a negative height is accepted and
            // puts the box below its starting height.
            if (std::fabs(s.heightInput) > 1e-6f) SkewBoxSettings().boxHeight = s.heightInput;
            HeightInfo();
            s.state = s.returnState;
            return Show(s);
          default: break;
        }
        ClearDrag();
        BaseDraw(s, 0);
        // A nonzero result kind means a key ended the request, so the point is not read.
        if (s.arg.point.resultKind != 0) return OnKey(s, s.arg.point.keyCode);
        const TVec3 p = s.arg.point.point;
        switch (s.state) {
          case kCorner:
            s.p1 = p;
            s.state = SkewBoxSettings().baseMode == 0 ? kRectCorner : kSecond;
            break;
          case kRectCorner:
            // Corners (0,0) and (4,3) give p2 = (4,0) and p3 = (0,3); Fourth then yields (4,3)
            // again.
            s.p2 = TVec3{p.x, s.p1.y, s.p1.z};
            s.p3 = TVec3{s.p1.x, p.y, s.p1.z};
            s.state = kThird;  // the outline is that of a finished base
            BaseDone(s);
            break;
          case kSecond:
            s.p2 = p;
            s.state = kThird;
            break;
          case kThird:
            s.p3 = p;
            BaseDone(s);
            break;
          case kHeightPoint:
            s.p4 = p;
            MakeBox(s);
            s.state = kCorner;
            break;
          default: break;
        }
        return Show(s);
      },
      [](TSkewBoxState& s, void*) -> int16_t {
        // Must run before the state is set to 0, because BaseDraw chooses its lines by the state.
        BaseDraw(s, 0);
        ClearDrag();
        s.state = 0;
        return kResultDone;
      },
      CmdDrawingOpen, true};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

}  // namespace

TSkewBoxSettings& SkewBoxSettings() {
  // Built with the defaults on the first call and kept for the rest of the program; callers change
  // it through the reference.
  static TSkewBoxSettings k;
  return k;
}

bool SkewBoxValid(const TEntRec& e) {
  const TVec3& o = e.blk.spnt1;
  // Measures each edge from the first corner; a length of exactly 1e-6 already fails.
  for (const TVec3* q : {&e.blk.spnt2, &e.blk.spnt3, &e.blk.spnt4})
    if (std::sqrt(DistanceSquared3D(o, *q)) <= 1e-6f) return false;
  return true;
}

void RegisterSkewBoxCommand() {
  RegisterCommand(kCmdSkewBox, CmdSkewBox);
  DragPreviewSetRoutine(kDragSkewBox, DragSkewBox);
}
