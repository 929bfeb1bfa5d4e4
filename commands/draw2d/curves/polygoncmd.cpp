// The regular polygon (command 539): N separate lines from a centre (or a
// diameter) and a second point, with an optional centre mark, its function
// keys, the side-count input, the hand-over to the rectangle command and
// the polygon preview (drag mode 10).
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/dragprev.h"

namespace {

// Draws a regular polygon as separate lines, measured from its centre or across a diameter.
// CmdPolygon runs as a state machine: its step function takes the answer to the last input and
// moves st.state on, then Show asks for whatever the new state needs. The second point goes to
// MakePolygon, which stores the lines. Stored lines and drag preview both take their corners from
// PolygonVertex and their options from the drawing's settings, so they agree. The preview routine
// gets no command state, so the first point reaches it through gPreviewPoint.
constexpr int16_t kMenuPolygon = 179, kPromptCentre = 475, kPromptSecond = 476, kPromptSides = 473;
constexpr int16_t kPromptRectangle = 444, kInfoTooFew = 477, kMsgSideCount = 474, kPromptZone = 3105;
constexpr int16_t kUndoPolygon = 3426;
constexpr int16_t kDragPolygon = 10;

struct TPolygonState {
  // The state to resume after the side count. It is negated once a count has been refused, so the
  // sign carries the "asked before" mark and the magnitude the state.
  int16_t returnState;
  int16_t state;  // 1 first point, 2 rectangle pending, 3 second point, 4 side count, 5 rectangle, 10 zone
  TLineAttr pen;
  TVec3 p1, p2;
  TEntRec ent;
  TVec3 previewPoint;
  int16_t sidesInput;
  ShortStr<8> zone;
  TPointArgRec input;
  TIntegerKeysArgRec sides;
  TZoneArgRec zoneArg;
};

TVec3 gPreviewPoint{};  // the first point, read by the preview

TDrawCmdSettings& Set() { return Dwg()->draw; }

// Takes the sign off the side count, so both users of the shape can compare it with 3 directly.
TPolygonShape Shape() {
  const TDrawCmdSettings& s = Set();
  return TPolygonShape{int16_t(std::abs(s.PolySides)), s.PolyVertexOnLine, s.PolyCircumscribe, s.PolyDiameter};
}

void ShowCount() {
  Str255 t;
  MsgSet(t, 255, kMsgSideCount);
  MsgAddInt(t, 255, Set().PolySides);
  ShowInfoText(t);
}

// The slots set here are the ones Toggle answers to. With the rectangle switch on, the polygon's
// own options disappear and slots 4, 10 and exit remain.
void Keys() {
  const TDrawCmdSettings& s = Set();
  const bool poly = !s.PolyRectangle;
  ClearFunctionKeys();
  if (poly) {
    SetFunctionKeyMsg(1, 3306, true);
    SetToggleKeyMsg(3, 4860, s.PolyPreview, true);
    SetToggleKeyMsg(5, 3845, s.PolyVertexOnLine, true);
    SetToggleKeyMsg(6, 3846, s.PolyDiameter, true);
    SetToggleKeyMsg(7, 3847, s.PolyCircumscribe, true);
  }
  SetToggleKeyMsg(4, 3602, s.PolyCentreMark, true);
  SetToggleKeyMsg(10, 3280, s.PolyRectangle, true);
  SetExitKey();
  RedrawFunctionKeys();
  ShowMenuName(kMenuPolygon);
}

// Function keys 1..7 and 10; true when the key was one of them.
bool Toggle(TPolygonState& st, int16_t slot) {
  TDrawCmdSettings& s = Set();
  const bool poly = !s.PolyRectangle;
  switch (slot) {
    case 1:
      // Remembers where the count was asked from: pressed at the second point, this stores 3, and
      // the command later returns there with the first point kept.
      if (poly) st.returnState = st.state, st.state = 4;
      return true;
    case 3: if (poly) ToggleInfoMsg(s.PolyPreview, 1271, 1272); return true;
    case 4: ToggleInfoMsg(s.PolyCentreMark, 807, 808); return true;
    case 5: if (poly) ToggleInfoMsg(s.PolyVertexOnLine, 1263, 1264); return true;
    case 6: if (poly) ToggleInfoMsg(s.PolyDiameter, 1265, 1266); return true;
    case 7: if (poly) ToggleInfoMsg(s.PolyCircumscribe, 1267, 1268); return true;
    // Switching to the rectangle is possible before the first point; once a point is held the key
    // changes nothing.
    case 10: if (st.state == 1) ToggleInfoMsg(s.PolyRectangle, 1336, 1337); return true;
    default: return false;
  }
}

int16_t Show(TPolygonState& st) {
  int16_t result = 0;
  TDragState& d = DragState();
  switch (st.state) {
    case 1:
      Keys();
      d.DragRubberLine = 0;
      if (Set().PolyRectangle) {
        PromptMsg(kPromptRectangle);
        // The hand-over takes two passes: this one shows the prompt and goes idle, the next finds
        // state 2 and returns the rectangle command's number.
        st.state = 2;
        return kResultIdle;
      }
      PromptMsg(kPromptCentre);
      return AskPoint(st.input);
    case 2:
      st.state = 5;
      return kCmdRectangle;
    case 3:
      d.DragBase = st.p1;
      KernelGlobals->RefPoint = st.p1;
      Keys();
      PromptMsg(kPromptSecond);
      d.DragRubberLine = 1;
      if (Set().PolyPreview) {
        // Must be set before the drag mode is used, since DragPolygon measures from it.
        gPreviewPoint = st.p1;
        d.DragMode = kDragPolygon;
      }
      return AskPoint(st.input);
    case 4:
      // The input edits a copy, so a refused count never reaches the drawing's settings.
      st.sidesInput = Set().PolySides;
      CallGetIntegerKeys(st.returnState < 0 ? int16_t(-kPromptSides) : kPromptSides, &st.sidesInput, 3, 1,
                         st.sides, result);
      return result;
    case 10:
      PromptMsg(kPromptZone);
      CallZoneCmd(st.zoneArg, result);
      st.zoneArg.group = "CON";  // the choice is preset to the construction group
      return result;
    default: return kResultDone;
  }
}

// The polygon of the second point, in one undo step.
void MakePolygon(TPolygonState& st) {
  TDrawCmdSettings& s = Set();
  s.PolySides = int16_t(std::abs(s.PolySides));
  const TPolygonShape shape = Shape();
  // Tested before the undo step is opened, so a refused polygon leaves no empty step behind.
  if (shape.sides < 3) {
    SignalAlert(4);
    InfoMsg(kInfoTooFew);
    return;
  }
  UndoBeginStep();
  st.pen = Dwg()->pen;
  const float base = KernelGlobals->CurBase, top = KernelGlobals->CurHite;
  LyrEndLastGroup(DwgCurLayer());
  bool ok = true;
  if (s.PolyCentreMark) {
    EntInit(st.ent, 5);
    float cx = st.p1.x, cy = st.p1.y;
    // In diameter mode the centre is halfway between the points: (0,0) and (10,4) put the mark at
    // (5,2).
    if (s.PolyDiameter) cx = (st.p1.x + st.p2.x) / 2, cy = (st.p1.y + st.p2.y) / 2;
    st.ent.mrk.mrkpnt = TVec3{cx, cy, base};
    ok = StoreNewEntity(st.ent, st.pen);
  }
  // A failed store stops the loop, but the group and the undo step below are still closed.
  for (int k = 1; ok && k <= shape.sides; ++k) {
    float x0, y0, x1, y1;
    PolygonVertex(shape, st.p1, st.p2, k - 1, x0, y0);
    PolygonVertex(shape, st.p1, st.p2, k, x1, y1);
    EntInit(st.ent, 1);
    // The two z values carry the working heights, bottom in pt1 and top in pt2, not a slope.
    st.ent.lin.pt1 = TVec3{x0, y0, base};
    st.ent.lin.pt2 = TVec3{x1, y1, top};
    // A copy, so the attribute set for the sides does not alter st.pen.
    TLineAttr pen = st.pen;
    pen.attr = 3;
    ok = StoreNewEntity(st.ent, pen);
  }
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(kUndoPolygon);
}

void ZoneCheck(TPolygonState& st) {
  st.state = 1;
  // The zone is asked first when double lines and the zak switch are on and the zone check fails;
  // otherwise the command starts at the first point.
  if (Dwg()->doubleLineMode == 1 && Dwg()->zak && !ZoneConLayerCurrent(st.zone)) st.state = 10;
}

int16_t CmdPolygon(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TPolygonState, TStatePlace::kAligned> kFrame{
      [](TPolygonState& st, void*) -> int16_t {
        ShowCount();
        ZoneCheck(st);
        return Show(st);
      },
      [](TPolygonState& st) -> int16_t {
        switch (st.state) {
          case 1:
            if (st.input.resultKind == 0) {
              st.p1 = st.input.point;
              st.state = 3;
            } else if (st.input.keySlot == 20) {
              st.state = 0;
            } else {
              Toggle(st, st.input.keySlot);
            }
            break;
          case 3:
            // Dragging ends whatever the answer was. If the command stays at the second point,
            // Show switches it on again with the current settings.
            DragState().DragMode = 0;
            DragState().DragRubberLine = 0;
            if (st.input.resultKind == 0) {
              st.p2 = st.input.point;
              MakePolygon(st);
              st.state = 1;
            } else if (st.input.keySlot == 20) {
              st.state = 1;
            } else if (st.input.keySlot != 10) {
              Toggle(st, st.input.keySlot);
            }
            break;
          case 4:
            if (st.sidesInput > 2) {
              Set().PolySides = st.sidesInput;
              ShowCount();
              // abs by hand: a stored -3 after a refusal resumes state 3.
              st.state = st.returnState < 0 ? int16_t(-st.returnState) : st.returnState;
            } else {
              SignalAlert(4);
              InfoMsg(kInfoTooFew);
              if (st.returnState > 0) st.returnState = int16_t(-st.returnState);  // asked again without the hint
            }
            break;
          case 2: break;
          case 5:
            // The rectangle switch decides after the hand-over: still on, the whole command ends;
            // turned off meanwhile, the polygon starts again.
            if (Set().PolyRectangle) return kResultDone;
            InfoMsg(kMsgRectangleOff);
            st.state = 1;
            break;
          case 10:
            if (st.zoneArg.answer != 0) return kResultDone;
            // When the zone cannot be set the state stays 10, so the zone is asked again.
            if (ZoneLyrSetCurrentCON(st.zoneArg.zone)) {
              ZoneLyrsShowOnlyCurrent(true);
              ZoneLyrSetCurrent(Str255("CON"));
              st.state = 1;
            }
            break;
          default: return kResultDone;
        }
        return Show(st);
      },
      [](TPolygonState& st) {
        DragClear();
        st.state = 0;
      },
      CmdDrawingOpen};
  return RunCmdPrompts(kFrame, mode, state, nullptr);
}

// Drag mode 10: the polygon from the first point to the cursor.
void DragPolygon(const TVec3& cursor, uint8_t) {
  const TPolygonShape shape = Shape();
  if (shape.sides < 3) return;
  float x0, y0;
  PolygonVertex(shape, gPreviewPoint, cursor, 0, x0, y0);
  for (int k = 1; k <= shape.sides; ++k) {
    float x1, y1;
    PolygonVertex(shape, gPreviewPoint, cursor, k, x1, y1);
    DrawRubberLine(TVec3{x0, y0, 0}, TVec3{x1, y1, 0});
    // The end of one side becomes the start of the next, so each corner is computed once.
    x0 = x1, y0 = y1;
  }
}

}  // namespace

// Gives corner k, counted from 0. Below three sides it returns false and leaves x and y untouched.
bool PolygonVertex(const TPolygonShape& shape, const TVec3& p1, const TVec3& p2, int k, float& x, float& y) {
  const int n = std::abs(shape.sides);
  if (n < 3) return false;
  const double step = 2 * std::numbers::pi / n;
  double r = std::hypot(double(p2.x) - p1.x, double(p2.y) - p1.y);
  double cx = p1.x, cy = p1.y;
  if (shape.diameter) {
    r /= 2;
    cx = (double(p1.x) + p2.x) / 2, cy = (double(p1.y) + p2.y) / 2;
  }
  // With circumscribe off, the radius reaches the middle of a side, so the corners move outward:
  // six sides at radius 100 put them at about 115.47.
  if (!shape.circumscribe) r /= std::cos(step / 2);
  double u = std::atan2(double(p2.y) - p1.y, double(p2.x) - p1.x);
  // Half a step of turn puts the middle of a side on the line instead of a corner; for four sides
  // that is 45 degrees.
  if (!shape.vertexOnLine) u += step / 2;
  const int kk = k % n;  // vertex N is vertex 0 exactly
  // Subtracting puts corner 0 away from p2: centre (0,0), p2 (10,0), four sides, with vertexOnLine
  // and circumscribe on, gives (-10,0).
  x = float(cx - r * std::cos(u + kk * step));
  y = float(cy - r * std::sin(u + kk * step));
  return true;
}

void RegisterPolygonCommand() {
  RegisterCurveCommand(kCmdPolygon, CmdPolygon);
  DragPreviewSetRoutine(kDragPolygon, DragPolygon);
}
