// Leader arrows (254): a chain of line segments clicked point after point,
// finished by an arrowhead at its last point whose size follows the text
// size. Text alignment (255): selected texts slide along their own base
// lines until they start, are centred or end on a reference line.
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/text/draw2dsettings.h"
#include "commands/draw2d/entaddnote.h"
#include "commands/draw2d/text/textcmds.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/vecmath.h"

namespace {

// The undo steps carry the same numbers as the keys for these two commands in the text command's
// main menu (3338 on key 12, 3572 on key 14).
constexpr int16_t kKeyExit = 349, kUndoLeader = 3338, kUndoAlign = 3572;

TKernelGlobals& G() { return *KernelGlobals; }
TTextCmdSettings& T() { return TextCmdSettings(); }

// ---- Leader arrows ------------------------------------------------------------------------

// State records lie in 4-byte aligned frames: entity records and scans
// (which hold pointers) stay outside them.
struct TLeaderState {
  // 0 ended, 1 first point, 2 next point of the chain, 3 arrow size, 4 arrow kind, 5 arrow ratio.
  // LeaderShow requests the input that belongs to the state, and the step handler reads the answer
  // and picks the next state.
  int32_t state;
  TLglAddr segment;  // the last shaft segment
  TVec3 last, current;
  // Angle from the newest point back to the one before it, so it points from the tip into the
  // shaft. A segment from (0,0) to (10,0) gives pi.
  float direction;
  // Dwg()->zak as it was at the start. The command runs with 0 there and has to put the old value
  // back on both ways out, the normal end and the abort.
  uint8_t savedWall;
  uint8_t segmentExists;
  int16_t result;
  TPointArgRec point;
  TRealKeysArgRec real;
};
static_assert(alignof(TLeaderState) <= 4, "command frames are 4-byte aligned");

bool AddArrowPart(TEntRec& e) {
  // The pen is copied, so the changed attribute stays with the arrow parts and the drawing's own
  // pen keeps its value.
  TLineAttr pen = Dwg()->pen;
  pen.attr = 6;
  return EntAddDrawNoted(e, pen);
}

bool AddWing(const TVec3& a, const TVec3& b) {
  TEntRec e;
  EntInit(e, VXEntLin);
  // The z of both ends is replaced by the current base height, which is why the callers may pass
  // corner points with z 0.
  const float z = G().CurBase;
  e.lin.pt1 = TVec3{a.x, a.y, z};
  e.lin.pt2 = TVec3{b.x, b.y, z};
  return AddArrowPart(e);
}

// The arrowhead at tip t, its shaft running off at angle a; the last shaft
// segment is shortened to the head's base (closed) or the dot's edge.
void LeaderArrowHead(TLeaderState& s, const TVec3& t, float a) {
  // Full width of the head; c and sn below are half of it along the shaft direction. With
  // arrowSize 0.5, text size 200 and ratio 3 the width is 100, each wing stands 50 off the shaft,
  // and the base lies 3 * 50 = 150 behind the tip.
  const float len = T().arrowSize * DwgTextParams(0).size;
  float ratio = T().arrowRatio;
  // A ratio of 0 would put the base on the tip and flatten the head to a line across the shaft, so
  // 1 is used instead.
  if (ratio == 0) ratio = 1;
  const float c = std::cos(a) * len / 2, sn = std::sin(a) * len / 2;
  UndoBeginStep();
  TVec3 newEnd = t;
  bool moveEnd = false;
  if (T().arrowStyle == 0 || T().arrowStyle == 1) {
    const TVec3 b{t.x + ratio * c, t.y + ratio * sn, t.z};
    // The offsets (-sn, c) and (sn, -c) are the half width turned a quarter to the left and to the
    // right of the shaft direction.
    const TVec3 w1{b.x - sn, b.y + c, 0}, w2{b.x + sn, b.y - c, 0};
    AddWing(t, w1);
    AddWing(t, w2);
    // The closed head gets its base line, and the shaft has to stop at the middle of it, or it
    // would run on through the head to the tip. The open head leaves the shaft at full length.
    if (T().arrowStyle == 1) {
      AddWing(w1, w2);
      newEnd = TVec3{(w1.x + w2.x) / 2, (w1.y + w2.y) / 2, 0};
      moveEnd = true;
    }
  } else {
    TEntRec arc;
    EntInit(arc, VXEntArc);
    arc.arc.Center = TVec3{t.x, t.y, G().CurBase};
    arc.arc.Radius = len;
    arc.arc.Startang = a + std::numbers::pi_v<float>;
    arc.arc.Endang = a;
    arc.arc.CCW = 1;
    arc.arc.base = arc.arc.hite = G().CurBase;
    AddArrowPart(arc);
    // For the dot the full len is the radius, so the shaft ends len away from the clicked point,
    // measured back along the shaft.
    newEnd = TVec3{t.x + len * std::cos(a), t.y + len * std::sin(a), 0};
    moveEnd = true;
  }
  TEntRec shaft;
  // The last segment is read again by its address. The order matters: the undo note and the
  // erasing need the old end point, so both come before pt2 changes. pt2 is the end to move
  // because the step handler stores the newly clicked point there; if the segment can't be read,
  // the head stays and the shaft is left alone.
  if (moveEnd && EntGet(shaft, s.segment)) {
    UndoNoteChanged(shaft);
    DrawEnt(shaft, 0, 0);
    shaft.lin.pt2.x = newEnd.x;
    shaft.lin.pt2.y = newEnd.y;
    if (EntUpdate(shaft)) DrawEnt(shaft, 1, 0);
  }
  UndoEndStep(kUndoLeader);
}

void LeaderMainKeys() {
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 3334, true);
  SetFunctionKeyMsg(2, 3518, true);
  // The ratio shapes the two winged heads only, so the dot offers no third key. The step handler
  // tests the same condition before it accepts F3.
  if (T().arrowStyle == 0 || T().arrowStyle == 1) SetFunctionKeyMsg(3, 3519, true);
  SetExitKey();
  Str255 t;
  MsgSet(t, 255, 213);
  MsgAddReal(t, 255, T().arrowSize);
  ShowInfoText(t);
}

int16_t LeaderShow(TLeaderState& s) {
  switch (s.state) {
    case 1:
      ShowMenuName(91);
      LeaderMainKeys();
      PromptMsg(kMsgLeaderPoint);
      break;
    case 2:
      ShowMenuName(91);
      ResetFunctionKeys();
      PromptMsg(kMsgLeaderPoint);
      DragState().DragBase = s.last;
      DragState().DragRubberLine = 1;
      break;
    case 3:
      // The input gets the address of the setting itself, so the step handler has nothing to copy
      // afterwards and simply goes back to state 1. State 5 does the same with the ratio.
      CallGetRealKeys(215, 4, &T().arrowSize, 1, s.real, s.result);
      return s.result;
    case 5:
      CallGetRealKeys(656, 5, &T().arrowRatio, 1, s.real, s.result);
      return s.result;
    case 4:
      ShowMenuName(91);
      InfoMsg(kMsgChooseArrowKind);
      ClearFunctionKeys();
      for (int16_t k = 0; k < 3; ++k) SetToggleKeyMsg(int16_t(k + 1), int16_t(3515 + k), T().arrowStyle == k, true);
      SetExitKey();
      break;
    default:
      Dwg()->zak = s.savedWall;
      DragState().DragRubberLine = 0;
      return kResultDone;
  }
  // The record is emptied before each request, so an answer from the point before can't be taken
  // for the new one.
  s.point = TPointArgRec{};
  CallGetPoint(0, s.point, s.result);
  return s.result;
}

}  // namespace

int16_t CmdLeaderArrow(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TLeaderState> kFrame{
      [](TLeaderState& s, void*) -> int16_t {
        s.savedWall = Dwg()->zak;
        Dwg()->zak = 0;
        s.state = 1;
        return LeaderShow(s);
      },
      [](TLeaderState& s) -> int16_t {
        const TPointArgRec& p = s.point;
        switch (s.state) {
          case 1:
            if (p.resultKind == 0) {
              // The group is ended here and again after the arrowhead, so all segments and head
              // parts of one leader are added between these two calls.
              LyrEndLastGroup(DwgCurLayer());
              s.last = p.point;
              s.state = 2;
            } else if (p.keyCode == kKeyF1) {
              s.state = 3;
            } else if (p.keyCode == kKeyF2) {
              s.state = 4;
            } else if (p.keyCode == kKeyF3 && T().arrowStyle != 2) {
              s.state = 5;
            } else if (p.keyCode == kKeyExit) {
              s.state = 0;
            }
            break;
          case 2:
            DragState().DragRubberLine = 0;
            if (p.resultKind == 0) {
              // A second click on the same place has no direction and would make a segment of no
              // length. It is skipped; the state stays 2, and LeaderShow switches the rubber line
              // on again.
              if (std::hypot(p.point.x - s.last.x, p.point.y - s.last.y) <= 1e-6f) break;
              s.current = p.point;
              // This must be worked out while s.last still holds the previous point, because
              // s.last moves on to the new one at the end of this branch.
              s.direction = AngleOfXY(s.last.x - p.point.x, s.last.y - p.point.y);
              UndoBeginStep();
              TEntRec seg;
              EntInit(seg, VXEntLin);
              seg.lin.pt1 = TVec3{s.last.x, s.last.y, G().CurBase};
              seg.lin.pt2 = TVec3{p.point.x, p.point.y, G().CurBase};
              if (EntAddDrawNoted(seg, Dwg()->pen)) {
                s.segmentExists = 1;
                s.segment = seg.own;
              }
              UndoEndStep(kUndoLeader);
              s.last = p.point;
            } else if (p.keyCode == kKeyExit) {
              // The exit key ends the chain, not the command: the head goes to the last clicked
              // point, and state 1 then waits for another leader. With no segment drawn yet there
              // is no direction to use, so no head is made.
              if (s.segmentExists) LeaderArrowHead(s, s.current, s.direction);
              s.segmentExists = 0;
              LyrEndLastGroup(DwgCurLayer());
              s.state = 1;
            }
            break;
          case 4:
            // F1 to F3 become styles 0 to 2, in the order of the toggles in LeaderShow. The state
            // stays 4, so the keys are shown again with the new choice until the exit key is
            // pressed; a clicked point is ignored.
            if (p.resultKind != 0 && p.keyCode >= kKeyF1 && p.keyCode <= kKeyF3)
              T().arrowStyle = int16_t(p.keyCode - kKeyF1);
            else if (p.resultKind != 0 && p.keyCode == kKeyExit) s.state = 1;
            break;
          default: s.state = 1; break;
        }
        return LeaderShow(s);
      },
      [](TLeaderState& s) {
        // On an abort the segments already placed stay in the drawing, without an arrowhead.
        Dwg()->zak = s.savedWall;
        DragState().DragRubberLine = 0;
        s.state = 0;
      }};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}

// ---- Text alignment ----------------------------------------------------------------------------

namespace {

struct TAlignState {
  // 0 ended, 1 first point of the reference line, 2 its second point, 3 selection of the texts.
  int32_t state;
  // Set until a reference line has been given. It decides what the exit key does at the first
  // point: leave the command, or go back to the selection with the line that is already there.
  uint8_t noLineYet;
  TVec3 p1, p2;
  float direction;
  TVec3 fence[36];
  int16_t result;
  TPointArgRec point;
  TSelectMsgArgRec selection;
};
static_assert(alignof(TAlignState) <= 4, "command frames are 4-byte aligned");

// The selection's scan (one alignment runs at a time).
TEntScan& AlignScan() {
  static TEntScan scan;
  return scan;
}

// Slides one text along its base line onto the reference line; false when
// the two are nearly parallel. Other kinds are left alone.
bool AlignOneText(const TAlignState& s, TEntRec& e) {
  // Anything that isn't a text counts as done, so it doesn't bring up the message about parallel
  // texts.
  if (e.kind != VXEntTxt) return true;
  TVec3 x{};
  // The intersection is tested before the undo note and the erasing, so a text that can't be
  // aligned stays untouched on the screen and in the drawing.
  if (!LineLineIntersectAng(s.p1, e.text.start, x, s.direction, e.text.ang)) return false;
  UndoNoteChanged(e);
  DrawEnt(e, 0, 0);
  const float w = TextEntWidth(e);
  int16_t& j = T().justify;
  if (j < 0 || j > 2) j = 0;
  // Share of the text width that lies before the reference line. For a text of width 100 at angle
  // 0 that meets the line at x 500, the start becomes 500, 450 or 400.
  const float k = j == 0 ? 0.0f : j == 1 ? 0.5f : 1.0f;
  e.text.start.x = x.x - k * w * std::cos(e.text.ang);
  e.text.start.y = x.y - k * w * std::sin(e.text.ang);
  if (EntUpdate(e)) DrawEnt(e, 1, 0);
  return true;
}

int16_t AlignShow(TAlignState& s) {
  switch (s.state) {
    case 1:
    case 2:
      ClearFunctionKeys();
      SetExitKey();
      ShowMenuName(325);
      PromptMsg(s.state == 1 ? 777 : 778);
      if (s.state == 2) {
        DragState().DragBase = s.p1;
        DragState().DragRubberLine = 1;
      }
      s.point = TPointArgRec{};
      CallGetPoint(0, s.point, s.result);
      return s.result;
    case 3:
      ClearFunctionKeys();
      SetFunctionKeyMsg(8, 3404, true);
      // Keys 10, 11 and 12 are F10, Shift+F1 and Shift+F2; the step handler turns them back into
      // justifications 0, 1 and 2.
      for (int16_t k = 0; k < 3; ++k) SetToggleKeyMsg(int16_t(10 + k), int16_t(3574 + k), T().justify == k, true);
      SetExitKey();
      ShowMenuName(325);
      CallSelectOrExit(779, AlignScan(), s.fence, s.selection, s.result);
      return s.result;
    default:
      DragState().DragRubberLine = 0;
      return kResultDone;
  }
}

}  // namespace

int16_t CmdAlignTexts(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TAlignState> kFrame{
      [](TAlignState& s, void*) -> int16_t {
        s.noLineYet = 1;
        s.state = 1;
        return AlignShow(s);
      },
      [](TAlignState& s) -> int16_t {
        const TPointArgRec& p = s.point;
        switch (s.state) {
          case 1:
            if (p.resultKind == 0) {
              s.p1 = p.point;
              s.state = 2;
            } else if (p.keyCode == kKeyExit) {
              s.state = s.noLineYet ? 0 : 3;
            }
            break;
          case 2:
            DragState().DragRubberLine = 0;
            if (p.resultKind == 0) {
              if (std::hypot(p.point.x - s.p1.x, p.point.y - s.p1.y) <= 1e-6f) break;
              s.p2 = p.point;
              s.direction = AngleOfXY(s.p1.x - s.p2.x, s.p1.y - s.p2.y);
              s.noLineYet = 0;
              s.state = 3;
            } else if (p.keyCode == kKeyExit) {
              s.state = 1;
            }
            break;
          case 3: {
            const TSelectMsgArgRec& r = s.selection;
            if (r.resultKind != 0) {
              if (r.key == kKeyF8) s.state = 1;
              else if (r.key == kKeyF10 || r.key == kKeyShiftF1 || r.key == kKeyShiftF2) {
                T().justify = int16_t(r.key == kKeyF10 ? 0 : r.key - 339);
                InfoMsg(int16_t(780 + T().justify));
              } else if (r.key == kKeyExit) {
                s.state = 0;
              }
              break;
            }
            // All texts of one selection share one undo step. The state stays 3 afterwards, so
            // further texts can be aligned on the same line.
            UndoBeginStep();
            bool lastAligned = true;
            TEntRec e{};
            for (TLglAddr a = ScanFirst(AlignScan()); !IsNil(a); a = ScanNext(e, AlignScan())) {
              if (!EntGet(e, a)) break;
              lastAligned = AlignOneText(s, e);
            }
            UndoEndStep(kUndoAlign);
            if (!lastAligned) InfoMsg(kMsgTextParallel);
            break;
          }
          default: s.state = 0; break;
        }
        return AlignShow(s);
      },
      [](TAlignState&) {
        DragState().DragRubberLine = 0;
      }};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}
