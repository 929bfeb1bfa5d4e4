// The move commands: 567 collects a selection, takes a base and a target
// point and moves (or, with the copy switch, copies) the entities while the
// preview of drag mode 1 shows them at the cursor; 500 takes the vector
// first and moves one selection after another by it.
#include <cmath>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/hoststep.h"
#include "kernel/base/angletext.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/transfer.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/walljoin.h"

namespace {

// Set 15 gathers what command 567 will move, set 8 is the one command 500 moves straight after a
// selection, and set 12 receives the copies, whose junctions are put right afterwards.
constexpr int16_t kSetMove = 15, kSetSelected = 8, kSetCopies = 12;
constexpr int16_t kUndoMove = 3269, kDragMove = 1;
constexpr uint8_t kNotAnswered = 0xFE;  // the selection's result kind before it answers

// ---- Moving and its preview --------------------------------------------------------------

struct TMovePreview {
  // Command 567 keeps its base point here and not in its own state, so target input, preview and
  // the final vector all start from the same point.
  TVec3 base;
  // 1 draws a rectangle around the set, 0 draws the entities themselves; min and max are set only
  // for the rectangle.
  uint8_t box;
  TVec3 min, max;
};
TMovePreview gPreview{};

TOpenDrawing& D() { return *Dwg(); }

void ScanOfSet(TEntScan& scan, int16_t set) {
  ScanInit(scan);
  ScanSetSelection(scan, set);
}

// The extents of the scan's entities; the corners stay for an empty scan.
void ScanExtents(TEntScan& scan, TVec3& min, TVec3& max) {
  // The first entity with extents sets both corners and later ones only widen them: lows (2,3) and
  // (-1,5) give min (-1,3). An entity without extents is skipped, while one that can't be read
  // ends the scan.
  TEntRec e{};
  bool first = true;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    TVec3 lo, hi;
    if (!EntExtentExpanded(e, lo, hi)) continue;
    if (first) {
      min = lo, max = hi, first = false;
      continue;
    }
    min = TVec3{std::fmin(min.x, lo.x), std::fmin(min.y, lo.y), std::fmin(min.z, lo.z)};
    max = TVec3{std::fmax(max.x, hi.x), std::fmax(max.y, hi.y), std::fmax(max.z, hi.z)};
  }
}

}  // namespace

// Needs an open drawing and a filled kSetMove. The choice of preview and the extents are worked
// out once here, so that a cursor movement in box mode costs just four lines.
void DragMoveStart(const TVec3& base) {
  DragFigureCacheClear();
  gPreview.base = base;
  DragState().DragMode = kDragMove;
  const int32_t n = SelSetCount(kSetMove);
  // A limit of 0 means the box for any count. With a limit of 200, a set of 200 entities is still
  // drawn in full and one of 201 as a box.
  gPreview.box = D().MovePreviewLimit == 0 || n > D().MovePreviewLimit ? 1 : 0;
  if (gPreview.box) {
    TEntScan scan{};
    ScanOfSet(scan, kSetMove);
    ScanExtents(scan, gPreview.min, gPreview.max);
  }
}

// The shift is the cursor less the base, in x and y only. With base (10,10) and cursor (15,12), a
// box from (0,0) to (4,3) is drawn from (5,2) to (9,5).
void PreviewMoveSelection(const TVec3& c, uint8_t) {
  const float dx = c.x - gPreview.base.x, dy = c.y - gPreview.base.y;
  if (gPreview.box) {
    const TVec3 a{gPreview.min.x + dx, gPreview.min.y + dy, 0}, b{gPreview.max.x + dx, gPreview.max.y + dy, 0};
    DrawRubberLine(a, TVec3{a.x, b.y, 0});
    DrawRubberLine(TVec3{a.x, b.y, 0}, b);
    DrawRubberLine(b, TVec3{b.x, a.y, 0});
    DrawRubberLine(TVec3{b.x, a.y, 0}, a);
    return;
  }
  // The set is scanned again on each call and drawn through a translation, so the entities in the
  // database stay where they are until the target is answered.
  TMat4 t;
  MatrixSetTrans(t, dx, dy, 0);
  TEntScan scan{};
  ScanOfSet(scan, kSetMove);
  DragDrawScan(scan, t);
}

namespace {

// The distance and the angle come from x and y alone: the vector (3,4,12) is shown with length 5.
// A zero vector gives length 0 and angle 0.
void ShowMoveVectorInfo(const TVec3& v) {
  Str255 t;
  MsgSet(t, 255, 1478);
  MsgAddDis(t, 255, std::hypot(v.x, v.y));
  MsgAdd(t, 255, 846);
  Str255 a;
  FormatAngle(a, 255, false, true, float(std::atan2(v.y, v.x)));
  StrAppendLong(t, 255, a.view());
  StrAppendLong(t, 255, ".");
  ShowInfoText(t);
}

// ---- Command 567 ------------------------------------------------------------------------------

struct TMoveSelState {
  int32_t moved;
  int32_t state;  // 1 selection, 2 preview limit, 3 target, 4 escape, 5 base point, 6 junctions, 0 end
  TEntScan scan;
  TVec3 fence[36];
  // The key that the target input did not handle itself, kept for state 4 because the union is
  // used again for the next call.
  int16_t escapeKey;
  bool leaving;  // broken off: the end is not a start-over
  // One input is pending at a time and the state tells which member is live: select in 1, integer
  // in 2, point in 3 and 5, escape in 4, setArg in 6. An answer must be read before the next input
  // is set up, which overwrites it.
  union {
    TSelectMsgArgRec select;
    TPointArgRec point;
    TIntegerKeysArgRec integer;
    TEscapeArgRec escape;
    TSetNumberArgRec setArg;
  } arg;
};

void ClearMoveSet() {
  HighlightClearAll(true, true);
  SelSetClear(kSetMove);
}

// Shows the prompt and keys of the current state and starts its input. The answer is read by the
// second handler of the frame, which picks the next state and calls this again.
int16_t MoveSelShow(TMoveSelState& s) {
  int16_t result = 0;
  const bool any = SelSetCount(kSetMove) > 0;
  TDragState& d = DragState();
  switch (s.state) {
    case 1:
      ShowMenuName(277);
      ClearFunctionKeys();
      SetFunctionKeyMsg(10, 3841, true);
      SetToggleKeyMsg(12, 3828, D().CopyMode, true);
      // Collecting can be switched only while the set is empty; MoveSelKey tests the same
      // condition.
      if (!any) SetToggleKeyMsg(13, 3896, D().draw.CollectSelection, true);
      if (SelSetCount(kSetCopies) > 0) SetFunctionKeyMsg(17, 3081, true);
      if (any) SetFunctionKeyMsg(18, 3372, true);
      SetExitKey();
      RedrawFunctionKeys();
      s.arg.select = TSelectMsgArgRec{};
      CallSelectEntities(any ? 1594 : 363, &s.scan, s.fence, result, s.arg.select);
      s.arg.select.option[1] = 1;  // lone wall openings too
      // Kind 0 means that entities were selected, so the marker has to differ from it. If it is
      // still there when the command goes on, the command ends instead of asking for a selection
      // again and again.
      s.arg.select.resultKind = kNotAnswered;
      return result;
    case 2:
      // The input gets the address of the drawing's own limit, and nothing is copied back in state
      // 2. The new value counts from the next DragMoveStart.
      CallGetIntegerKeys(1255, &D().MovePreviewLimit, 3, 1, s.arg.integer, result);
      return result;
    case 5:
      PromptMsg(kMsgBasePoint);
      ClearFunctionKeys();
      SetExitKey();
      RedrawFunctionKeys();
      s.arg.point = TPointArgRec{};
      return AskPoint(s.arg.point);
    case 3:
      PromptMsg(SelSetCount(kSetMove) > 1 ? 1606 : 1605);
      // This setup runs on every entry to state 3, also after an escape or a further copy, because
      // the drag is cleared before each answer is looked at.
      d.DragBase = gPreview.base;
      d.DragRubberLine = 1;
      DragMoveStart(gPreview.base);
      s.arg.point = TPointArgRec{};
      return AskPoint(s.arg.point);
    case 4:
      CallGlobalEscape(s.escapeKey, s.arg.escape, result);
      return result;
    case 6:
      CallCmd1117(kSetCopies, s.arg.setArg, result);
      return result;
    default:
      ClearMoveSet();
      // A move that the editor's host keeps starts over at its selection.
      if (HostMoveStep() > 0 && !s.leaving) {
        // The state is 1 before the call to itself, so that call asks for a selection and can't
        // come back to this branch.
        HostMoveStepSet(1);
        s.state = 1;
        return MoveSelShow(s);
      }
      return kResultDone;
  }
}

// Adds the new selection to the set. With 3 entities before and 7 after, the message shows 4 and
// 7. An empty total leaves state 1, so the selection is asked again; when collecting, state 1 also
// stays and key 18 leads on to the base point.
void MoveSelSelected(TMoveSelState& s) {
  const int32_t before = SelSetCount(kSetMove);
  SelSetAddScan(s.scan, kSetMove, true, false);
  HighlightSelSet(kSetMove);
  const int32_t total = SelSetCount(kSetMove);
  if (total == 0) return;
  if (D().draw.CollectSelection) {
    ShowCountPairMsg(total - before, total);
  } else {
    ShowCountMsg(total);
    s.state = 5;
  }
}

// Slots from 11 on are counted from kKeyShiftF1, so the label of slot 17 belongs to kKeyShiftF1 +
// 6. Conditions are tested again here because a key can arrive without its label being shown.
void MoveSelKey(TMoveSelState& s, int16_t key) {
  const bool any = SelSetCount(kSetMove) > 0;
  switch (key) {
    case kKeyF10: s.state = 2; break;
    case kKeyShiftF1 + 1: ToggleInfoMsg(D().CopyMode, 1461, 1462); break;
    case kKeyShiftF1 + 2:
      if (!any) ToggleInfoMsg(D().draw.CollectSelection, 1603, 1604);
      break;
    case kKeyShiftF1 + 6:
      if (SelSetCount(kSetCopies) > 0) s.state = 6;
      break;
    case kKeyShiftF1 + 7:
      if (D().draw.CollectSelection && any) s.state = 5;
      break;
    case kKeyShiftF10:
      // While collecting, the first press only empties the set and the selection goes on; a second
      // press, with the set empty, leaves the command.
      if (any && D().draw.CollectSelection) {
        ClearMoveSet();
      } else if (HostMoveStep() > 0) {
        HostMoveStepSet(1);  // the host's move stays at its selection
        s.state = 1;
      } else {
        s.state = 0;
      }
      break;
    default: break;
  }
}

int16_t CmdMoveSelection(uint8_t mode, void* state, void*) {
  static constexpr TCmdModes<TMoveSelState, TStatePlace::kAligned> kFrame{
      [](TMoveSelState& s, void*) -> int16_t {
        s = TMoveSelState{};
        // Entities left in the set by an earlier command would otherwise be moved too. The copies
        // set is not emptied, so key 17 is offered as long as it holds something.
        SelSetClear(kSetMove);
        s.state = 1;
        return MoveSelShow(s);
      },
      [](TMoveSelState& s, void*) -> int16_t {
        switch (s.state) {
          case 1:
            if (s.arg.select.resultKind == kNotAnswered) {
              s.state = 0;  // no selection could be made: nothing to move
              s.leaving = true;  // and nothing to start over with
            } else if (s.arg.select.resultKind == 0) {
              MoveSelSelected(s);
            } else {
              MoveSelKey(s, s.arg.select.key);
            }
            break;
          case 2: s.state = 1; break;
          case 5:
            if (s.arg.point.resultKind == 0) {
              gPreview.base = s.arg.point.point;
              s.state = 3;
            } else if (s.arg.point.keyCode == kKeyShiftF10) {
              ClearMoveSet();
              s.state = 1;
            }
            break;
          case 3:
            // The preview goes before the entities change, whatever the answer was.
            DragClear();
            if (s.arg.point.resultKind == 0) {
              const TVec3 t = s.arg.point.point;
              // From base (10,10,0) to target (25,4,0) the vector is (15,-6,0).
              const TVec3 v{t.x - gPreview.base.x, t.y - gPreview.base.y, t.z - gPreview.base.z};
              LyrsEndLastGroups();
              // When copying, the originals stay selected and highlighted for the next target.
              if (!D().CopyMode) HighlightSetEmpty();
              MoveSelectionBy(v, kSetMove);
              // With copying on, the state stays 3: each further target copies the same originals,
              // measured from the same base. A plain move empties the set and returns to the
              // selection.
              if (D().CopyMode) {
                KernelGlobals->RefPoint = gPreview.base;
                s.moved = SelSetCount(kSetMove);
              } else {
                SelSetClear(kSetMove);
                s.state = 1;
              }
            } else if (s.arg.point.keyCode == kKeyShiftF10) {
              ClearMoveSet();
              s.state = 1;
            } else {
              s.escapeKey = s.arg.point.keyCode;
              s.state = 4;
            }
            break;
          case 4: s.state = 3; break;
          case 6: s.state = 1; break;
          default: s.state = 0; break;
        }
        return MoveSelShow(s);
      },
      [](TMoveSelState& s, void*) -> int16_t {
        DragClear();
        s.state = 0;
        // Must be set before MoveSelShow, which would otherwise start a move kept by the host over
        // again instead of ending.
        s.leaving = true;
        if (HostMoveStep() > 0) HostMoveStepSet(1);
        return MoveSelShow(s);
      },
      CmdDrawingOpen};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

// ---- Command 500 ------------------------------------------------------------------------------

struct TMoveVecState {
  int32_t state;  // 1 first point, 2 second point, 3 selection, 4 command 567, 5 command 576,
                  // 6..8 height, 9 junctions, 10 and 11 command 600, 0 end
  uint8_t noVector;
  TEntScan scan;
  TVec3 fence[36];
  // v is applied to each selection until it is replaced; its z is also what the height input
  // edits.
  TVec3 v, p1, p2;
  uint8_t zSwitch;
  bool leaving;
  // As in command 567, the state tells which member is in use, and the next input overwrites the
  // last answer.
  union {
    TSelectMsgArgRec select;
    TPointArgRec point;
    TGetLengthKeysArgs length;
    TVectorArgRec vector;
    TSetNumberArgRec setArg;
  } arg;
};

bool ManyLayers() { return D().layerCount != 1; }

void MoveVectorKeys(const TMoveVecState& s) {
  ClearFunctionKeys();
  if (s.noVector) SetFunctionKeyMsg(1, 3524, true);
  SetToggleKeyMsg(2, 3844, s.zSwitch, true);
  if (ManyLayers() && s.noVector) {
    SetFunctionKeyMsg(3, 3423, true);
    if (D().zak) SetFunctionKeyMsg(4, 6409, true);
  }
}

// Vectors from two points and the repeated last vector both pass through here, so the info text,
// noVector and the drawing's last vector stay in step.
void NewVector(TMoveVecState& s, const TVec3& v) {
  s.v = v;
  s.noVector = 0;
  ShowMoveVectorInfo(s.v);
  D().LastMoveVector = s.v;
}

// A move that the editor's host keeps starts over at its first point,
// without a vector.
void MoveVecRestart(TMoveVecState& s) {
  HostMoveStepSet(1);
  s.noVector = 1;
  s.state = 1;
}

int16_t MoveVecShow(TMoveVecState& s) {
  int16_t result = 0;
  switch (s.state) {
    case 1:
    case 2:
      ShowMenuName(22);
      MoveVectorKeys(s);
      if (s.state == 1) SetFunctionKeyMsg(5, 3870, true);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(s.state == 1 ? 361 : 362);
      if (s.state == 2) {
        // Set on each entry to state 2, since the drag is cleared after every point answer, also
        // when a key led to the height input and back.
        DragState().DragBase = s.p1;
        DragState().DragMode = -51;
      }
      s.arg.point = TPointArgRec{};
      return AskPoint(s.arg.point);
    case 3:
      ShowMenuName(22);
      ClearFunctionKeys();
      SetFunctionKeyMsg(8, 3420, true);
      SetFunctionKeyMsg(9, 3421, true);
      if (ManyLayers()) {
        SetFunctionKeyMsg(10, 3423, true);
        if (D().zak) SetFunctionKeyMsg(11, 6409, true);
      }
      SetToggleKeyMsg(12, 3828, D().CopyMode, true);
      SetToggleKeyMsg(13, 3844, s.zSwitch, true);
      SetFunctionKeyMsg(15, 3524, true);
      if (SelSetCount(kSetCopies) > 0) SetFunctionKeyMsg(17, 3081, true);
      SetExitKey();
      RedrawFunctionKeys();
      s.arg.select = TSelectMsgArgRec{};
      CallSelectEntities(363, &s.scan, s.fence, result, s.arg.select);
      s.arg.select.option[1] = 1;
      s.arg.select.resultKind = kNotAnswered;
      return result;
    case 4: CallCmd567(result); return result;
    case 5: CallCmd576(s.v, s.arg.vector, result); return result;
    case 6:
    case 7:
    case 8: {
      s.arg.length = TGetLengthKeysArgs{};
      // The height is entered directly into the vector. The three states differ only in where the
      // command goes on: 6 and 8 at the selection, 7 at the second point.
      CallGetLengthKeys(1262, &s.v.z, 0, s.arg.length, result);
      return result;
    }
    case 9: CallCmd1117(kSetCopies, s.arg.setArg, result); return result;
    case 10:
    case 11: CallCmd600(s.v, s.arg.vector, result); return result;
    default:
      SelSetClear(kSetMove);
      SelSetClear(kSetCopies);
      if (HostMoveStep() > 0 && !s.leaving) {
        MoveVecRestart(s);
        return MoveVecShow(s);
      }
      return kResultDone;
  }
}

// Takes the slot number used for the labels, whereas MoveVecSelectKey takes key codes; slot 8
// there is kKeyF1 + 7.
void MoveVecPointKey(TMoveVecState& s, int16_t slot) {
  switch (slot) {
    case 1: s.state = 4; break;
    case 2:
      s.zSwitch = s.zSwitch ? 0 : 1;
      if (s.zSwitch) s.state = s.state == 1 ? 6 : 7;
      break;
    case 3:
      if (ManyLayers() && s.noVector) s.state = 5;
      break;
    case 4:
      if (ManyLayers() && D().zak) s.state = 10;
      break;
    case 5:
      if (s.state == 1) {
        // Without the height switch the last vector loses its z: (5,0,3) becomes (5,0,0), and
        // NewVector stores that as the last vector.
        TVec3 v = D().LastMoveVector;
        if (!s.zSwitch) v.z = 0;
        NewVector(s, v);
        s.state = 3;
      }
      break;
    case 20:
      // A move kept by the host restarts from the first point. Otherwise, without a vector, the
      // second point goes back to the first and the first ends the command; with a vector, the
      // selection resumes with it.
      if (HostMoveStep() > 0 && (!s.noVector || s.state == 1)) MoveVecRestart(s);
      else if (s.noVector) s.state = s.state == 1 ? 0 : 1;
      else s.state = 3;
      break;
    default: break;
  }
}

void MoveVecSelectKey(TMoveVecState& s, int16_t key) {
  switch (key) {
    // noVector stays 0, so the old vector is still there if the point input is left without a new
    // one.
    case kKeyF1 + 7: s.state = 1; break;
    case kKeyF1 + 8:
      // Turns (5,-2,0) into (-5,2,0); pressing again restores it. The drawing's last vector keeps
      // its direction.
      s.v = TVec3{-s.v.x, -s.v.y, -s.v.z};
      ShowMoveVectorInfo(s.v);
      break;
    case kKeyF10:
      if (ManyLayers()) s.state = 5;
      break;
    case kKeyShiftF1:
      if (ManyLayers() && D().zak) s.state = 11;
      break;
    case kKeyShiftF1 + 1: ToggleInfoMsg(D().CopyMode, 1461, 1462); break;
    case kKeyShiftF1 + 2:
      s.zSwitch = s.zSwitch ? 0 : 1;
      if (s.zSwitch) s.state = 8;
      break;
    case kKeyShiftF1 + 4: s.state = 4; break;
    case kKeyShiftF1 + 6:
      if (SelSetCount(kSetCopies) > 0) s.state = 9;
      break;
    case kKeyShiftF10:
      if (HostMoveStep() > 0) MoveVecRestart(s);
      else s.state = 0;
      break;
    default: break;
  }
}

int16_t CmdMoveByVector(uint8_t mode, void* state, void*) {
  static constexpr TCmdModes<TMoveVecState, TStatePlace::kAligned> kFrame{
      [](TMoveVecState& s, void*) -> int16_t {
        s = TMoveVecState{};
        SelSetClear(kSetMove);
        SelSetClear(kSetCopies);
        s.noVector = 1;
        // The host's drag switch: moving by dragging (F1) at once.
        s.state = HostMoveDrag() == 1 ? 4 : 1;
        return MoveVecShow(s);
      },
      [](TMoveVecState& s, void*) -> int16_t {
        switch (s.state) {
          case 1:
          case 2:
            DragClear();
            if (s.arg.point.resultKind != 0) {
              MoveVecPointKey(s, s.arg.point.keySlot);
            } else if (s.state == 1) {
              s.p1 = s.arg.point.point;
              s.state = 2;
            } else {
              s.p2 = s.arg.point.point;
              // The height comes from the switch and not from the points: (0,0) to (30,40) with
              // height 5 gives (30,40,5), or (30,40,0) with the switch off.
              NewVector(s, TVec3{s.p2.x - s.p1.x, s.p2.y - s.p1.y, s.zSwitch ? s.v.z : 0.0f});
              s.state = 3;
            }
            break;
          case 3:
            if (s.arg.select.resultKind == kNotAnswered) {
              s.state = 0;  // no selection could be made
              s.leaving = true;
            } else if (s.arg.select.resultKind == 0) {
              LyrsEndLastGroups();
              // The selection is moved from its own set without passing through kSetMove. The
              // state stays 3, so the next selection is moved by the same vector.
              MoveSelectionBy(s.v, kSetSelected);
              ShowCountMsg(SelSetCount(kSetSelected));
            } else {
              MoveVecSelectKey(s, s.arg.select.key);
            }
            break;
          case 4: s.state = 1; break;
          case 5: s.state = 3; break;
          case 6:
          case 8: s.state = 3; break;
          case 7: s.state = 2; break;
          case 9:
          case 10:
          case 11: s.state = 3; break;
          default:
            if (HostMoveStep() > 0) MoveVecRestart(s);
            else s.state = 0;
            break;
        }
        return MoveVecShow(s);
      },
      [](TMoveVecState& s, void*) -> int16_t {
        DragClear();
        s.leaving = true;
        if (HostMoveStep() > 0) {
          MoveVecRestart(s);  // broken off: the state waits at 1, nothing is asked
          return kResultDone;
        }
        // State 0 goes through MoveVecShow so that both sets are emptied on the way out.
        s.state = 0;
        return MoveVecShow(s);
      },
      CmdDrawingOpen};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

}  // namespace

// Moves or copies a set for both commands. All changes lie between UndoBeginStep and UndoEndStep,
// and there is no early return, so the step is closed even when the transfer breaks off.
void MoveSelectionBy(const TVec3& v, int16_t set) {
  UndoBeginStep();
  TEntScan scan{};
  ScanOfSet(scan, set);
  int32_t count = 0;
  int16_t brk = 0;
  uint8_t lone = 0;
  const int16_t copy = D().CopyMode ? 1 : 0;
  ScanTransferEnts(scan, v, kNilAddr, copy, kSetCopies, count, brk, lone);
  if (lone && !brk) {
    // Openings reported by the first pass need a second one with a scan of its own, as the first
    // scan has already been run through. It is left out after a break.
    TEntScan again{};
    ScanOfSet(again, set);
    ScanMoveOpenings(again, v, copy, count, brk);
  }
  LyrsEndLastGroups();
  // Runs after both passes, when the copies set is complete; a plain move doesn't need it here.
  if (copy) WallsFixJunctionsInSet(kSetCopies);
  UndoEndStep(kUndoMove);
}

// Ties both command numbers to their handlers and drag mode 1 to its preview, which DragMoveStart
// relies on when it sets that mode.
void RegisterMoveCommands() {
  RegisterCurveCommand(kCmdMoveSelection, CmdMoveSelection);
  RegisterCurveCommand(kCmdMoveByVector, CmdMoveByVector);
  DragPreviewSetRoutine(kDragMove, PreviewMoveSelection);
}
