// Windows (393) and doors (394) in walls drawn as double lines: the
// opening's two ends along one face and a side point; with the cut-opening
// switch the opening engine (391) cuts the wall and gives the other face,
// else the other face follows from the double-line width. The window's
// frame, sill and glass lines and the door's leaves are plain entities of
// the current layer, one group, in undo steps of their own.
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/dlines/dlinecmds.h"
#include "commands/draw2d/text/draw2dsettings.h"
#include "commands/draw2d/entaddnote.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layerops.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {

// Exit key, Shift+F10: SharedKey goes from a later state back to the first point, and from state 1
// to state 0, which ends the command.
constexpr int16_t kKeyExit = 349;

TKernelGlobals& G() { return *KernelGlobals; }
TDoubleLineSettings& D() { return DoubleLineSettings(); }

// Moves a by k times b in plan only: the result keeps a's z and b's z is ignored. A negative k
// moves the other way.
TVec3 Add(const TVec3& a, const TVec3& b, float k = 1) { return TVec3{a.x + k * b.x, a.y + k * b.y, a.z}; }
TVec3 Mid(const TVec3& a, const TVec3& b) { return TVec3{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }
// Plan direction of length 1. Coincident points would divide by zero, so they give the x axis
// instead.
TVec3 Unit(const TVec3& from, const TVec3& to) {
  const float dx = to.x - from.x, dy = to.y - from.y, l = std::hypot(dx, dy);
  return l > 0 ? TVec3{dx / l, dy / l, 0} : TVec3{1, 0, 0};
}
// A quarter turn counter-clockwise: (1, 0) becomes (0, 1).
TVec3 Left(const TVec3& u) { return TVec3{-u.y, u.x, 0}; }
TVec3 Dir(float a) { return TVec3{std::cos(a), std::sin(a), 0}; }

// The state record parts both commands share.
struct TOpeningCommon {
  // state is the current step: 0 ends, 1 and 2 ask the two points, 9, 12 and 13 are the shared
  // side questions, and the other numbers differ between window and door. returnState is the step
  // in which a key was pressed, so that a settings question can lead back to it.
  int32_t state, returnState;
  // firstIsEnd is a copy of the switch taken with the first point. goOn and cutDone are handed to
  // the cut engine by address and read after it returns.
  uint8_t firstIsEnd, savedZak, goOn, cutDone;
  int16_t result;
  // p1-p2 lie along one face and q1-q2 along the other, with p1 opposite q1 and p2 opposite q2.
  // The drawing routines rely on this pairing.
  TVec3 p1, p2, side, q1, q2;
  TPointArgRec point;
  TCutOpeningArgRec cut;
  TSelectLayerArgRec layer;
  TYesNoFlagArgRec yesNo;
  TFlagArgRec flag;
  TGetLengthKeysArgs length;
  TAngleKeysArgRec angle;
};

// The switch keys both commands share (F1 to F6, Shift+F8, Shift+F10);
// info texts of F2 and F5 differ. True when the key was one of them.
bool SharedKey(TOpeningCommon& c, int16_t key, int16_t infoEndOn, int16_t infoEndOff, int16_t infoCutOn,
               int16_t infoCutOff) {
  switch (key) {
    case kKeyF1: ToggleInfoMsg(D().frameLines, 485, 486); return true;
    case kKeyF2: ToggleInfoMsg(D().firstIsEnd, infoEndOn, infoEndOff); return true;
    case kKeyF3: ToggleInfoMsg(D().marker, 807, 808); return true;
    case kKeyF4:
      ToggleInfoMsg(D().cutLines, 488, 489);
      // Breaking the wall lines needs a cut, so switching F4 on switches the cut on too. Switching
      // it off leaves the cut as it is.
      if (D().cutLines) D().cutOpening = 1;
      return true;
    case kKeyF5:
      // While the lines are broken the cut cannot be switched off: F5 only sets it again and says
      // so.
      if (D().cutLines) {
        D().cutOpening = 1;
        InfoMsg(kMsgBreakAlwaysCuts);
      } else {
        ToggleInfoMsg(D().cutOpening, infoCutOn, infoCutOff);
      }
      return true;
    case kKeyF6:
      // The key counts as handled even when no opening is cut. State 9 returns to returnState,
      // which the caller must have set before.
      if (D().cutOpening && OpeningLayerKey()) c.state = 9;
      return true;
    case kKeyShiftF8:
      // zak is set to 0 only while state 13 asks; SharedStep puts the saved value back.
      c.savedZak = Dwg()->zak;
      Dwg()->zak = 0;
      c.state = 13;
      return true;
    case kKeyExit: c.state = c.state == 1 ? 0 : 1; return true;
    default: return false;
  }
}

// Clears all keys first, so a command must set its own labels after this call. The labels show the
// switches as they are now, which is why the prompts call it again each time. Numbers above 10 are
// the shifted keys: 18 is Shift+F8.
void SharedSwitchKeys(int16_t firstLabel, int16_t markerLabel) {
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 3453, D().frameLines != 0, true);
  SetToggleKeyMsg(2, firstLabel, D().firstIsEnd != 0, true);
  SetToggleKeyMsg(3, markerLabel, D().marker != 0, true);
  SetToggleKeyMsg(4, 3454, D().cutLines != 0, true);
  SetToggleKeyMsg(5, 3792, D().cutOpening != 0, true);
  // Shown only while openings are cut, matching the condition under which SharedKey acts on F6.
  if (D().cutOpening) SetToggleKeyMsg(6, 3720, D().openingLayerOn != 0, true);
  SetFunctionKeyMsg(8, 3452, true);
  SetFunctionKeyMsg(18, 3752, true);
}

void AskPoint(TOpeningCommon& c) {
  // A fresh record for each question, so nothing of the last point or key is left in it.
  c.point = TPointArgRec{};
  CallGetPoint(0, c.point, c.result);
}

// The shared states 9, 12 and 13: their prompt part; false for another state.
bool SharedShow(TOpeningCommon& c) {
  switch (c.state) {
    case 9:
      CallSelectLayer(1233, 0, c.layer, c.result);
      c.layer.status = 2;  // a choice that answers nothing keeps the layer
      return true;
    case 12:
      AskPrevLayerOn(c.yesNo, c.result);
      return true;
    case 13:
      CallCmd584(1, c.flag, c.result);
      return true;
    default: return false;
  }
}

// Their step part; false for another state.
bool SharedStep(TOpeningCommon& c) {
  switch (c.state) {
    case 9:
      // A status other than 0 means no layer was chosen and goes straight back. With a choice that
      // OpeningLayerChosen refuses, the state stays 9 and the question is shown again.
      if (c.layer.status != 0 || OpeningLayerChosen(c.layer)) c.state = c.returnState;
      return true;
    case 12:
      PrevLyrRestore(c.yesNo.answer != 0);
      // The first point is already stored, so either answer continues with the second point.
      c.state = 2;
      return true;
    case 13:
      Dwg()->zak = c.savedZak;
      c.state = 1;
      return true;
    default: return false;
  }
}

// The first point: P1, and the question for a previous layer that is off.
void FirstPoint(TOpeningCommon& c) {
  // Fixes the meaning of this first point: F2 pressed at the second point changes the switch but
  // not the opening already begun.
  c.firstIsEnd = D().firstIsEnd;
  c.p1 = c.point.point;
  Str255 prev;
  c.state = PrevLyrName(prev) ? 2 : 12;
}

// The second point; a first point that was the middle gives the first end.
void SecondPoint(TOpeningCommon& c) {
  c.p2 = c.point.point;
  // Mirrors the second point about the middle. With the middle at x = 5 and the second point at x
  // = 8, p1.x becomes 2 * 5 - 8 = 2, so the opening runs from 2 to 8.
  if (!c.firstIsEnd) {
    c.p1.x = 2 * c.p1.x - c.p2.x;
    c.p1.y = 2 * c.p1.y - c.p2.y;
  }
}

void CallCut(TOpeningCommon& c) {
  // Cleared before each call, so that a cut which was not carried out is not taken for the success
  // of an earlier one.
  c.cutDone = 0;
  CallCmd391(&c.p1, &c.p2, &c.side, &c.q1, &c.q2, &c.goOn, 1, &c.cutDone, c.cut, c.result);
}

// ---- Window ------------------------------------------------------------------------------

struct TWindowState {
  TOpeningCommon c;
  // The drawing's height and base as they were at the start. The command overwrites the globals
  // for each window and must give these back on every way out.
  float savedHite, savedBase;
};
static_assert(alignof(TWindowState) <= 4, "command frames are 4-byte aligned");

void WindowShowSillHead() {
  Str255 t;
  MsgSet(t, 255, 1308);
  MsgAddDis(t, 255, D().sillHeight);
  MsgAdd(t, 255, 1309);
  MsgAddDis(t, 255, D().headHeight);
  ShowInfoText(t);
}

void WindowKeys() {
  SharedSwitchKeys(4261, 4262);
  SetFunctionKeyMsg(9, 3455, true);
  SetFunctionKeyMsg(10, 3456, true);
  SetFunctionKeyMsg(11, 3457, true);
  SetFunctionKeyMsg(12, 3604, true);
  SetFunctionKeyMsg(13, 3605, true);
  SetExitKey();
}

void WindowKey(TWindowState& s, int16_t key) {
  TOpeningCommon& c = s.c;
  // Must be stored before SharedKey, which may already change the state. A key that nobody handles
  // leaves the state alone, so the same prompt comes again.
  c.returnState = c.state;
  if (SharedKey(c, key, 501, 502, 1147, 1148)) return;
  switch (key) {
    case kKeyF8: c.state = 3; break;
    case kKeyF9: c.state = 4; break;
    case kKeyF10: c.state = 5; break;
    case kKeyShiftF1: c.state = 6; break;
    case kKeyShiftF2: c.state = 7; break;
    case kKeyShiftF3: c.state = 8; break;
    default: break;
  }
}

// The other face of a wall picked on its centre line.
void WindowOtherFace(TOpeningCommon& c) {
  // u points at right angles from the picked line towards the side point. The p face moves half a
  // wall width that way and the q face the other way. With width 128, p1 at (0, 0), p2 at (300, 0)
  // and the side at (100, 50), u is (0, 1), q1 becomes (0, -64) and p1 (0, 64).
  TVec3 f = c.side;
  PerpFootInPlace(f, c.p1, c.p2);
  const TVec3 u = Unit(f, c.side);
  const float h = DoubleLineWidth() / 2;
  // The q points come first because they start from the centre line, which p1 and p2 no longer
  // hold after the next lines.
  c.q1 = Add(c.p1, u, -h);
  c.q2 = Add(c.p2, u, -h);
  c.p1 = Add(c.p1, u, h);
  c.p2 = Add(c.p2, u, h);
}

// Draws the window body between the two faces; x is the base level, to which sill and head heights
// are added here. It may swap the ends in c. The caller opens and closes the undo step around it.
void WindowDraw(TOpeningCommon& c, float x) {
  // goOn was cleared during the cut: no body is drawn, only the group is closed.
  if (!c.goOn) {
    LyrEndLastGroup(DwgCurLayer());
    return;
  }
  if (D().marker) OpeningAddMarker(Mid(c.p1, c.p2), x);
  TVec3 m1 = Mid(c.p1, c.q1), m2 = Mid(c.p2, c.q2);
  // The sign tells on which side of the wall's centre line the side point lies. A point almost on
  // that line decides nothing, so the p face is used instead.
  float d = CrossZ(m1, m2, c.side);
  if (std::fabs(d) < 0.001f) d = CrossZ(m1, m2, c.p1);
  if (d < 0) {
    // Both pairs are swapped together, so each p stays opposite its q while the direction along
    // the wall, and with it the normal n, turns round.
    std::swap(c.p1, c.p2);
    std::swap(c.q1, c.q2);
  }
  const TVec3 u = Unit(c.p1, c.p2), n = Left(u);
  const float F = D().frameWidth, po = D().outerProjection, pi = D().innerProjection, g = D().glassGap;
  const float s = D().sillHeight, h = D().headHeight;
  // Widens the opening by the frame width at both ends: with ends at 0 and 100 and F = 6, the
  // corners lie at -6 and 106.
  const TVec3 a1 = Add(c.p1, u, -F), b1 = Add(c.p2, u, F), c1 = Add(c.q1, u, -F), d1 = Add(c.q2, u, F);
  // The corners pushed out of the wall: e and i by po beyond the p face, m and r by pi beyond the
  // q face.
  const TVec3 e = Add(a1, n, po), i = Add(b1, n, po), m = Add(c1, n, -pi), r = Add(d1, n, -pi);
  const TVec3 g1 = Mid(c.p1, c.q1), g2 = Mid(c.p2, c.q2);
  // The glass lies half the gap to each side of the wall's middle and stands from sill to head.
  // With a gap of 0 both lines would coincide, so the second is left out.
  OpeningAddLine(Add(g1, n, g / 2), Add(g2, n, g / 2), x + s, x + h);
  if (g != 0) OpeningAddLine(Add(g1, n, -g / 2), Add(g2, n, -g / 2), x + s, x + h);
  // The long sill edges end at sill height and start 96 below: with x = 0 and s = 900 they run
  // from 804 to 900.
  OpeningAddLine(e, i, x + s - 96, x + s);
  OpeningAddLine(m, r, x + s - 96, x + s);
  if (D().frameLines) {
    // With frame lines on, one line at each end crosses the whole wall including both projections.
    // Otherwise only the short returns from face to sill edge are drawn, and none where the
    // projection is 0 and the line would have no length.
    OpeningAddLine(e, m, x + s, x + h);
    OpeningAddLine(i, r, x + s, x + h);
  } else {
    if (po != 0) {
      OpeningAddLine(a1, e, x + s - 96, x + s);
      OpeningAddLine(b1, i, x + s - 96, x + s);
    }
    if (pi != 0) {
      OpeningAddLine(c1, m, x + s - 96, x + s);
      OpeningAddLine(d1, r, x + s - 96, x + s);
    }
  }
  // When the wall lines are not broken, both faces are drawn across the opening at head height.
  if (!D().cutLines) {
    OpeningAddLine(a1, b1, x + h, x + h);
    OpeningAddLine(c1, d1, x + h, x + h);
  }
  LyrEndLastGroup(DwgCurLayer());
}

}  // namespace

// Runs the window command as a loop: first point (1), second point (2), side point (10), then
// either the cut (11) or the body at once, and back to 1 until the exit key. States 3 to 8 ask for
// the sizes and return to the step they were called from.
int16_t CmdWindowInLines(uint8_t mode, void* state, void*) {
  // After Enter and Step: the step's input asked, or the heights given back at the end.
  static constexpr auto kShow = [](TWindowState& s) -> int16_t {
    TOpeningCommon& c = s.c;
    if (SharedShow(c)) return c.result;
    // The three arrays go together and are indexed by state - 3: state 7, for example, takes entry
    // 4, prompt 665 and the sill height. values points at the settings themselves.
    static constexpr int16_t kPrompt[] = {487, 498, 499, 500, 665, 666};
    static constexpr uint8_t kFlag[] = {1, 1, 1, 1, 0, 0};
    float* const values[] = {&D().frameWidth,  &D().outerProjection, &D().innerProjection,
                             &D().glassGap,    &D().sillHeight,      &D().headHeight};
    switch (c.state) {
      case 1:
        // The previous window left its own sill and head levels in the globals, so they are reset
        // before each new one.
        G().CurBase = s.savedBase;
        G().CurHite = s.savedHite;
        WindowKeys();
        ShowMenuName(211);
        PromptMsg(D().firstIsEnd ? 503 : 504);
        AskPoint(c);
        return c.result;
      case 2:
      case 10:
        WindowKeys();
        ShowMenuName(211);
        PromptMsg(c.state == 2 ? 505 : 506);
        if (c.state == 2) {
          // The rubber line starts at the first point. The step switches it off for a point and
          // for a key alike, and this prompt switches it on again when it returns.
          DragState().DragBase = c.p1;
          DragState().DragRubberLine = 1;
        }
        AskPoint(c);
        return c.result;
      case 3: case 4: case 5: case 6: case 7: case 8: {
        const int k = c.state - 3;
        CallGetLengthKeys(kPrompt[k], values[k], kFlag[k], c.length, c.result);
        return c.result;
      }
      case 11:
        CallCut(c);
        return c.result;
      default:
        G().CurBase = s.savedBase;
        G().CurHite = s.savedHite;
        return kResultDone;
    }
  };
  static constexpr TCmdModes<TWindowState> kFrame{
      [](TWindowState& s, void*) -> int16_t {
        TOpeningCommon& c = s.c;
        // Clears the whole record, so the saved levels must be taken after it.
        s = TWindowState{};
        s.savedBase = G().CurBase;
        s.savedHite = G().CurHite;
        c.state = 1;
        return kShow(s);
      },
      [](TWindowState& s, void*) -> int16_t {
        TOpeningCommon& c = s.c;
        if (!SharedStep(c)) {
          const bool point = c.point.resultKind == 0;
          switch (c.state) {
            case 1:
              if (point) FirstPoint(c);
              else WindowKey(s, c.point.keyCode);
              break;
            case 2:
              DragState().DragRubberLine = 0;
              if (point) {
                SecondPoint(c);
                c.state = 10;
              } else {
                WindowKey(s, c.point.keyCode);
              }
              break;
            case 3: case 4: case 5: case 6: case 7: case 8:
              // States 7 and 8 changed the sill or head height, so both are shown again.
              if (c.state >= 7) WindowShowSillHead();
              c.state = c.returnState;
              break;
            case 10:
              if (!point) {
                WindowKey(s, c.point.keyCode);
                break;
              }
              c.side = c.point.point;
              // Closes whatever group is still open, so that the window's lines do not join it.
              LyrEndLastGroup(DwgCurLayer());
              // The jambs reach from sill to head, and the levels must be set before the cut or
              // the jamb lines. With a base of 0, a sill of 900 and a head of 2100 they are 900
              // and 2100.
              G().CurBase = s.savedBase + D().sillHeight;
              G().CurHite = s.savedBase + D().headHeight;
              c.goOn = 1;
              if (D().cutOpening) {
                c.state = 11;
                break;
              }
              // Without a cut the picked points count as the centre line, and the jambs, which the
              // engine would have made, are drawn here in the same undo step as the body.
              WindowOtherFace(c);
              UndoBeginStep();
              OpeningAddLine(c.p1, c.q1, G().CurBase, G().CurHite);
              OpeningAddLine(c.p2, c.q2, G().CurBase, G().CurHite);
              // Takes the saved base, not CurBase, which already includes the sill height that
              // WindowDraw adds itself.
              WindowDraw(c, s.savedBase);
              UndoEndStep(kUndoLabelWindow);
              c.state = 1;
              break;
            case 11:
              // The engine made the jambs with the cut: the window adds its body.
              if (!c.cutDone) {
                InfoMsg(kMsgNoTwoWallLines);
              } else if (c.goOn) {
                UndoBeginStep();
                WindowDraw(c, s.savedBase);
                UndoEndStep(kUndoLabelWindow);
              }
              c.state = 1;
              break;
            default: c.state = 0; break;
          }
        }
        return kShow(s);
      },
      [](TWindowState& s, void*) -> int16_t {
        TOpeningCommon& c = s.c;
        WindowShowSillHead();
        // This mode can end the command in the middle of a window, so levels and rubber line are
        // put back whatever the state was.
        G().CurBase = s.savedBase;
        G().CurHite = s.savedHite;
        DragState().DragRubberLine = 0;
        c.state = 0;
        return kResultDone;
      }};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

// ---- Door -----------------------------------------------------------------------------------

namespace {

struct TDoorState {
  TOpeningCommon c;
  // The four door kinds as key switches, exactly one of them on: 0 a single swing leaf, 1 a pair
  // of swing leaves, 2 folding leaves, 3 sliding leaves.
  uint8_t kindOn[4];
  float savedHite;
};
static_assert(alignof(TDoorState) <= 4, "command frames are 4-byte aligned");

void DoorShowHeight() {
  Str255 t;
  MsgSet(t, 255, 1310);
  MsgAddDis(t, 255, D().doorHeight);
  ShowInfoText(t);
}

void DoorKeys(const TDoorState& s) {
  SharedSwitchKeys(3470, 4260);
  SetFunctionKeyMsg(9, 3307, true);
  SetFunctionKeyMsg(10, 3308, true);
  SetFunctionKeyMsg(11, 3603, true);
  // Keys 13 to 16 are Shift+F3 to Shift+F6, with labels 3634 to 3637 in the order of the kinds.
  for (int k = 0; k < 4; ++k) SetToggleKeyMsg(int16_t(13 + k), int16_t(3634 + k), s.kindOn[k] != 0, true);
  SetExitKey();
}

void DoorKey(TDoorState& s, int16_t key) {
  TOpeningCommon& c = s.c;
  c.returnState = c.state;
  if (SharedKey(c, key, 492, 493, 1145, 1146)) return;
  switch (key) {
    case kKeyF8: c.state = 5; break;
    case kKeyF9: c.state = 6; break;
    case kKeyF10: c.state = 7; break;
    case kKeyShiftF1: c.state = 8; break;
    case kKeyShiftF3: case kKeyShiftF4: case kKeyShiftF5: case kKeyShiftF6: {
      // The key codes follow one another from 342, so Shift+F3 gives kind 0 and Shift+F6 kind 3.
      // The old kind's switch is cleared before doorKind changes, as doorKind is what finds it.
      const int16_t kind = int16_t(key - 342);
      s.kindOn[D().doorKind & 3] = 0;
      D().doorKind = kind;
      s.kindOn[kind] = 1;
      InfoMsg(int16_t(916 + kind));
      break;
    }
    default: break;
  }
}

// The other face at the double-line width to the left of P1 -> P2.
void DoorOtherFace(TOpeningCommon& c) {
  // Unlike the window, the door's points lie on a face, so the full width is used and p1-p2 stay
  // put. From (0, 0) to (90, 0) with width 128, q1 is (0, 128) and q2 (90, 128); the side point
  // plays no part.
  const TVec3 n = Left(Unit(c.p1, c.p2));
  const float w = DoubleLineWidth();
  c.q1 = Add(c.p1, n, w);
  c.q2 = Add(c.p2, n, w);
}

bool DoorAddLine(const TVec3& a, const TVec3& b) { return OpeningAddLine(a, b, G().CurBase, G().CurHite); }
// The leaf lines carry attribute word 4 in place of the current pen's, as does the swing arc.
bool DoorAddLeafLine(const TVec3& a, const TVec3& b) { return OpeningAddLine(a, b, G().CurBase, G().CurHite, 4); }

// The base angle A -> B, the side of C (+1 counter-clockwise) and the open angle.
void DoorSwingAngles(const TVec3& a, const TVec3& b, const TVec3& c, float swing, float& open, float& base,
                     int& side) {
  base = Angle(a, b);
  // c lies on the counter-clockwise side when its direction falls within the half turn after base.
  // For a = (0, 0), b = (1, 0), c = (0.5, 1) that direction is about 63 degrees, so side is +1 and
  // a swing of 90 degrees opens to 90.
  side = BetweenAngle(Angle(a, c), base, base + std::numbers::pi_v<float>) ? 1 : -1;
  open = base + float(side) * swing;
}

// Draws one leaf hinged at h, with t the closed leaf's tip and r a point on the side it opens to.
// The leaf is as long as h is from t. The first entity that cannot be added ends the drawing.
void DoorSwingLeaf(const TVec3& h, const TVec3& t, const TVec3& r) {
  const float w = std::hypot(t.x - h.x, t.y - h.y), s = D().swingAngle, th = D().leafThickness;
  float a = 0, b = 0;
  int side = 1;
  DoorSwingAngles(h, t, r, s, a, b, side);
  if (s > 0) {
    TEntRec arc;
    EntInit(arc, VXEntArc);
    arc.arc.Center = TVec3{h.x, h.y, G().CurBase};
    arc.arc.Radius = w;
    // The arc runs counter-clockwise, so for a leaf opening clockwise the ends change places:
    // closed at 0 with a swing of 90 degrees, it goes from -90 to 0.
    arc.arc.Startang = side > 0 ? b : b - s;
    arc.arc.Endang = side > 0 ? b + s : b;
    arc.arc.CCW = 1;
    arc.arc.base = arc.arc.hite = G().CurBase;
    TLineAttr pen = Dwg()->pen;
    pen.attr = 4;
    if (!EntAddDrawNoted(arc, pen)) return;
  }
  const TVec3 q = Add(h, Dir(a), w);
  bool ok = DoorAddLeafLine(h, q);
  if (ok && th > 0) {
    // The thickness offset, at right angles to the open leaf and towards its closed position. For
    // b = 0, a = 90 degrees and side +1 it is (th, 0). Without thickness the leaf stays a single
    // line.
    const TVec3 k{float(side) * th * std::sin(a), -float(side) * th * std::cos(a), 0};
    ok = DoorAddLeafLine(q, Add(q, k)) && DoorAddLeafLine(Add(q, k), Add(h, k)) && DoorAddLeafLine(Add(h, k), h);
  }
  if (!ok || D().cutLines) return;
  // With the wall lines unbroken the leaf is drawn a second time in its closed position, its
  // thickness lying away from the side it opens to.
  const TVec3 cpt = Add(h, Dir(b), w);
  const TVec3 k{float(side) * th * std::sin(b), -float(side) * th * std::cos(b), 0};
  if (DoorAddLeafLine(h, cpt) && DoorAddLeafLine(cpt, Add(cpt, k)) && DoorAddLeafLine(Add(cpt, k), Add(h, k)))
    DoorAddLeafLine(Add(h, k), h);
}

void DoorFoldingLeaves(const TOpeningCommon& c) {
  // Four panels of a quarter of the width, two folding at each jamb. Here the swing angle is the
  // angle between the two panels of a pair: near 0 they lie folded together, at 180 degrees they
  // span half the opening.
  const float w = std::hypot(c.p2.x - c.p1.x, c.p2.y - c.p1.y), q = w / 4, s = D().swingAngle;
  const float b = Angle(c.p1, c.p2), alpha = std::numbers::pi_v<float> / 2 - s / 2;
  float open = 0, base = 0;
  int side = 1;
  DoorSwingAngles(c.p1, c.p2, c.side, alpha, open, base, side);
  // a1 and a2 mirror each other from the two jambs, and f is how far the pair's free end stands
  // from its jamb. With w = 400 and s = 90 degrees, q is 100, alpha 45 degrees and f about 141.
  const float a1 = b + float(side) * alpha, a2 = b + std::numbers::pi_v<float> - float(side) * alpha, f = 2 * q * std::sin(s / 2);
  const TVec3 k1 = Add(c.p1, Dir(a1), q), f1 = Add(c.p1, Dir(b), f);
  const TVec3 k2 = Add(c.p2, Dir(a2), q), f2 = Add(c.p2, Dir(b), -f);
  DoorAddLine(c.p1, k1);
  DoorAddLine(k1, f1);
  DoorAddLine(c.p2, k2);
  DoorAddLine(k2, f2);
}

void DoorSlidingLeaves(const TOpeningCommon& c) {
  // The leaves run along the middle of the wall, from the midpoint of each jamb.
  const TVec3 j1 = Mid(c.p1, c.q1), j2 = Mid(c.p2, c.q2);
  const TVec3 u = Unit(j1, j2), r{u.y, -u.x, 0}, m = Mid(j1, j2);
  const float t = D().leafThickness;
  for (int leaf = 0; leaf < 2; ++leaf) {
    const float sg = leaf == 0 ? 1.0f : -1.0f;
    const TVec3& j = leaf == 0 ? j1 : j2;
    // Each leaf passes the middle by its thickness, and the thicknesses lie on opposite sides of
    // the centre line. In an opening of 200 with t = 4, one leaf runs from 0 to 104 and the other
    // from 200 to 96, so they overlap by 8.
    const TVec3 e = Add(m, u, sg * t);
    DoorAddLine(j, e);
    if (t != 0) {
      DoorAddLine(e, Add(e, r, sg * t));
      DoorAddLine(Add(e, r, sg * t), Add(j, r, sg * t));
    }
  }
}

void DoorMarker(const TOpeningCommon& c, const TVec3& k) {
  if (!D().marker) return;
  // The face whose first end is nearer to the picked point gets the marker; at equal distance it
  // is the q face.
  const float du = std::hypot(k.x - c.q1.x, k.y - c.q1.y), dp = std::hypot(k.x - c.p1.x, k.y - c.p1.y);
  OpeningAddMarker(du <= dp ? Mid(c.q1, c.q2) : Mid(c.p1, c.p2), G().CurBase);
}

// The frame lines after a cut.
void DoorFrames(const TOpeningCommon& c) {
  // v points from p2 to p1, so +f at p1 and -f at p2 both lead out of the opening: with ends at 0
  // and 90 and f = 5, the frame lines stand at -5 and 95.
  const TVec3 v = Unit(c.p2, c.p1);
  const float f = D().frameWidth;
  if (f != 0 && D().frameLines) {
    DoorAddLine(Add(c.p1, v, f), Add(c.q1, v, f));
    DoorAddLine(Add(c.p2, v, -f), Add(c.q2, v, -f));
    if (!D().cutLines) {
      DoorAddLine(Add(c.p1, v, f), Add(c.p2, v, -f));
      DoorAddLine(Add(c.q1, v, f), Add(c.q2, v, -f));
    }
  } else if (!D().cutLines) {
    DoorAddLine(c.p1, c.p2);
    DoorAddLine(c.q1, c.q2);
  }
}

}  // namespace

// Runs the door command: two points (1, 2), the side it opens to (3), the cut (4) if switched on,
// then a last point (10 or 11) that places the marker and releases the leaves. Sliding doors skip
// state 3. States 5 to 8 ask for the sizes.
int16_t CmdDoorInLines(uint8_t mode, void* state, void*) {
  // After Enter and Step: the step's input asked, or the height given back at the end.
  static constexpr auto kShow = [](TDoorState& s) -> int16_t {
    TOpeningCommon& c = s.c;
    if (SharedShow(c)) return c.result;
    const int16_t kind = D().doorKind;
    switch (c.state) {
      case 1:
        DoorKeys(s);
        ShowMenuName(66);
        PromptMsg(!D().firstIsEnd ? 495 : kind != 0 ? 920 : 494);
        G().CurHite = s.savedHite;
        AskPoint(c);
        return c.result;
      case 2:
      case 3:
      case 10:
      case 11:
        DoorKeys(s);
        ShowMenuName(66);
        PromptMsg(c.state == 2 ? (kind != 0 ? 921 : 496) : c.state == 3 ? 497 : 506);
        if (c.state == 2) {
          DragState().DragBase = c.p1;
          DragState().DragRubberLine = 1;
        }
        AskPoint(c);
        return c.result;
      case 4:
        // The engine cuts with the levels in the globals, so the door's top is set just before the
        // call.
        G().CurHite = G().CurBase + D().doorHeight;
        CallCut(c);
        return c.result;
      case 5:
        CallGetLengthKeys(487, &D().frameWidth, 1, c.length, c.result);
        return c.result;
      case 6:
        CallGetAngleKeys(490, &D().swingAngle, 1, c.angle, c.result);
        return c.result;
      case 7:
        CallGetLengthKeys(491, &D().leafThickness, 1, c.length, c.result);
        return c.result;
      case 8:
        CallGetLengthKeys(664, &D().doorHeight, 0, c.length, c.result);
        return c.result;
      default:
        G().CurHite = s.savedHite;
        return kResultDone;
    }
  };
  static constexpr TCmdModes<TDoorState> kFrame{
      [](TDoorState& s, void*) -> int16_t {
        TOpeningCommon& c = s.c;
        s = TDoorState{};
        s.kindOn[D().doorKind & 3] = 1;
        s.savedHite = G().CurHite;
        DoorShowHeight();
        c.state = 1;
        return kShow(s);
      },
      [](TDoorState& s, void*) -> int16_t {
        TOpeningCommon& c = s.c;
        if (!SharedStep(c)) {
          const bool point = c.point.resultKind == 0;
          // Read anew in each step, so a kind chosen at the last point prompt still applies to
          // this door.
          const int16_t kind = D().doorKind;
          switch (c.state) {
            case 1:
              if (point) FirstPoint(c);
              else DoorKey(s, c.point.keyCode);
              break;
            case 2:
              DragState().DragRubberLine = 0;
              if (!point) {
                DoorKey(s, c.point.keyCode);
              } else {
                SecondPoint(c);
                if (kind != 3) {
                  c.state = 3;
                } else {
                  // A sliding door opens to neither side, so no side is asked, but the cut call
                  // still takes a side point: the second end serves for it.
                  c.side = c.p2;
                  if (D().cutOpening) {
                    c.state = 4;
                  } else {
                    DoorOtherFace(c);
                    c.state = 10;
                  }
                }
              }
              break;
            case 3:
              if (!point) {
                DoorKey(s, c.point.keyCode);
                break;
              }
              c.side = c.point.point;
              LyrEndLastGroup(DwgCurLayer());
              if (D().cutOpening) {
                c.state = 4;
              } else {
                DoorOtherFace(c);
                c.state = 11;
              }
              break;
            case 4:
              if (c.cutDone) {
                // The frame lines get an undo step of their own, because the leaves follow only
                // after another point is given and can be undone separately.
                UndoBeginStep();
                DoorFrames(c);
                UndoEndStep(kUndoLabelDoor);
                c.state = 11;
              } else {
                InfoMsg(kMsgNoTwoWallLines);
                c.state = 1;
              }
              break;
            case 5: case 6: case 7: case 8:
              if (c.state == 8) {
                DoorShowHeight();
                // Returning to a later step does not pass through state 1, so the new height must
                // reach CurHite here. The prompt of state 1 puts the saved height back.
                G().CurHite = G().CurBase + D().doorHeight;
              }
              c.state = c.returnState;
              break;
            case 10:
            case 11:
              if (!point) {
                DoorKey(s, c.point.keyCode);
                break;
              }
              UndoBeginStep();
              DoorMarker(c, c.point.point);
              // State 10 is reached only by an uncut sliding door and draws sliding leaves
              // whatever kind is set by now. A cut one arrives in state 11 and is known by its
              // kind.
              if (c.state == 10 || kind == 3) DoorSlidingLeaves(c);
              else if (kind == 0) DoorSwingLeaf(c.p1, c.p2, c.side);
              else if (kind == 1) {
                // The leaves hinge at the two ends and meet in the middle, each half the opening
                // wide and both opening to the same side.
                const TVec3 mid = Mid(c.p1, c.p2);
                DoorSwingLeaf(c.p1, mid, c.side);
                DoorSwingLeaf(c.p2, mid, c.side);
              } else {
                DoorFoldingLeaves(c);
              }
              LyrEndLastGroup(DwgCurLayer());
              UndoEndStep(kUndoLabelDoor);
              c.state = 1;
              break;
            default: c.state = 0; break;
          }
        }
        return kShow(s);
      },
      [](TDoorState& s, void*) -> int16_t {
        TOpeningCommon& c = s.c;
        // Only the height is given back, as this command does not change CurBase.
        G().CurHite = s.savedHite;
        DragState().DragRubberLine = 0;
        c.state = 0;
        return kResultDone;
      }};
  return RunCmdModes(kFrame, mode, state, nullptr);
}
