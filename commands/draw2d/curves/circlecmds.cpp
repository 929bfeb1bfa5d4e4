// The circle, arc and ellipse commands built from points, values or picked
// lines: each builds one element after the other until Shift+F10, and hands
// circles and arcs to the arc placement (command 362), which stores them.
//
//   361 arc by centre, start and end point    369 circle by centre and point
//   364 arc through three points               370 circle by diameter
//   365 arc by start, centre, included angle   371 circle through three points
//   366 arc by start, centre, arc length       383 circle tangent to three lines
//   367 arc by start, centre, chord            384 arc tangent to three lines
//   368 ellipse in a box of two corners
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/hoststep.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/dlines/dblinkswitch.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/planeisect.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

namespace {

constexpr int16_t kInfoSamePoint = 442, kInfoCollinearCircle = 443, kInfoNoArc = 739, kInfoOnePixel = 3078;
constexpr int16_t kInfoNoLine = 2103;
constexpr int16_t kLabelConstruction = 3780, kLabelDirection = 4600;
constexpr int16_t kUndoEllipse = 3291;
constexpr int16_t kDragArc3P = 6, kDragArcCentre = 7, kDragEllipseBox = 8;

enum class TBuild { ArcCSE, Arc3P, ArcAngle, ArcLength, ArcChord, Ellipse, CircleCP, CircleDiam, Circle3P,
                    CircleTan3, ArcTan3 };

struct TCircleCmd {
  int16_t command;
  TBuild build;
  int16_t menu;
  int16_t prompts[3];  // the point (or line) prompts; the value prompt of 365..367 is prompts[2]
  int16_t points;      // point or line states before the element is ready
  int16_t infoOn, infoOff;
  int16_t failInfo;    // 383, 384: no tangent element
};
constexpr TCircleCmd kCmds[] = {
    {361, TBuild::ArcCSE, 41, {454, 455, 456}, 3, 1618, 1619, 0},
    {364, TBuild::Arc3P, 42, {457, 458, 459}, 3, 1618, 1619, 0},
    {365, TBuild::ArcAngle, 313, {732, 733, 735}, 2, 1618, 1619, 0},
    {366, TBuild::ArcLength, 319, {732, 733, 736}, 2, 1618, 1619, 0},
    {367, TBuild::ArcChord, 314, {732, 733, 740}, 2, 1618, 1619, 0},
    {368, TBuild::Ellipse, 44, {452, 453, 0}, 2, 1616, 1617, 0},
    {369, TBuild::CircleCP, 46, {464, 465, 0}, 2, 1616, 1617, 0},
    {370, TBuild::CircleDiam, 47, {466, 467, 0}, 2, 1616, 1617, 0},
    {371, TBuild::Circle3P, 48, {468, 469, 470}, 3, 1616, 1617, 0},
    {383, TBuild::CircleTan3, 808, {2100, 2101, 2102}, 3, 1616, 1617, 2104},
    {384, TBuild::ArcTan3, 840, {2178, 2179, 2180}, 3, 1616, 1617, 2181},
};

bool HasValue(TBuild b) { return b == TBuild::ArcAngle || b == TBuild::ArcLength || b == TBuild::ArcChord; }

// The previews of modes 6, 7 and 8 read this record.
struct TArcPreview {
  TVec3 start, second;  // mode 6: start and end point; mode 7: start and centre; mode 8: first corner
  uint8_t ccw;
};
TArcPreview gPreview{};

constexpr int kValueState = 10, kReadyState = 11, kEscapeState = 12;

struct TCircleState {
  int32_t state;  // 1..points the inputs, 10 the value, 11 element ready (362), 12 escape, 0 end
  const TCircleCmd* cmd;
  TVec3 pt[3];
  TVec3 line[3][2];
  TEntRec ent;
  uint8_t ccw;
  float value;
  TDbLinkSave link;
  int32_t backTo;
  int16_t escapeKey;
  TPointArgRec input;
  TAngleKeysArgRec angle;
  TGetLengthKeysArgs length;
  TEscapeArgRec escape;
  TEntPtrArgRec place;
};

float PlanDist(const TVec3& a, const TVec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }
bool SameXY(const TVec3& a, const TVec3& b) { return a.x == b.x && a.y == b.y; }
int16_t PenColour() { return Dwg()->pen.color; }

void Keys(const TCircleState& s) {
  ClearFunctionKeys();
  if (!HasValue(s.cmd->build)) SetToggleKeyMsg(1, kLabelConstruction, Dwg()->draw.ConstructionDisplay, true);
  if (s.cmd->build == TBuild::ArcCSE && s.state == 3) SetToggleKeyMsg(2, kLabelDirection, !s.ccw, true);
  SetExitKey();
  RedrawFunctionKeys();
}

// Rubber line and previews of the point states.
void SetDrag(TCircleState& s) {
  TDragState& d = DragState();
  const bool c = Dwg()->draw.ConstructionDisplay != 0;
  const int st = int(s.state);
  if (st < 2 || HasValue(s.cmd->build)) return;
  const TVec3& p1 = s.pt[0];
  d.DragBase = p1;
  KernelGlobals->RefPoint = s.pt[st - 2];
  switch (s.cmd->build) {
    case TBuild::ArcCSE:
      if (st == 3 && c) {
        gPreview = TArcPreview{s.pt[1], p1, s.ccw};
        d.DragMode = -kDragArcCentre;
      } else {
        d.DragRubberLine = 1;
      }
      break;
    case TBuild::Arc3P:
      if (st == 3 && c) {
        gPreview = TArcPreview{p1, s.pt[1], 1};
        d.DragMode = -kDragArc3P;
      } else {
        d.DragRubberLine = 1;
      }
      break;
    case TBuild::Ellipse:
      if (c) {
        gPreview = TArcPreview{p1, p1, 1};
        d.DragMode = kDragEllipseBox;
      } else {
        d.DragBoxOn = 1;
      }
      break;
    case TBuild::CircleCP:
      if (c) DragCircleCentre(p1, true, true, PenColour());
      else d.DragRubberLine = 1;
      break;
    case TBuild::CircleDiam:
      if (c) DragCircleDiam(p1, true, true, PenColour());
      else d.DragRubberLine = 1;
      break;
    case TBuild::Circle3P:
      if (st == 3 && c) DragCircle3P(p1, s.pt[1], true, true, PenColour());
      else d.DragRubberLine = 1;
      if (st == 3) d.DragBase = s.pt[1];
      break;
    default: break;
  }
}

int16_t Show(TCircleState& s) {
  int16_t result = 0;
  if (s.state >= 1 && s.state <= s.cmd->points) {
    // The host's element command drags the arc in the host's direction.
    if (s.cmd->build == TBuild::ArcCSE && s.state == 3 && Dwg()->draw.ConstructionDisplay &&
        HostCommand() == kHostCmdElement)
      s.ccw = HostElementClockwise() ? 0 : 1;
    ShowMenuName(s.cmd->menu);
    Keys(s);
    PromptMsg(s.cmd->prompts[s.state - 1]);
    SetDrag(s);
    return AskPoint(s.input);
  }
  switch (s.state) {
    case kValueState:
      ShowMenuName(s.cmd->menu);
      s.angle = TAngleKeysArgRec{};  // no key left from an earlier input
      s.length = TGetLengthKeysArgs{};
      if (s.cmd->build == TBuild::ArcAngle) {
        CallGetAngleKeys(s.cmd->prompts[2], &s.value, 1, s.angle, result);
      } else {
        CallGetLengthKeys(s.cmd->prompts[2], &s.value, 0, s.length, result);
      }
      return result;
    case kReadyState:
      CallCmd362(&s.ent, 1, s.place, result);
      return result;
    case kEscapeState:
      CallGlobalEscape(s.escapeKey, s.escape, result);
      return result;
    default:
      DbLinkSwitchRestore(s.link);
      return kResultDone;
  }
}

// ---- Building the element ------------------------------------------------------------------

void Arc(TCircleState& s, const TVec3& c, float r, float start, float end) { ArcRecordInit(s.ent, 4, c, r, start, end); }
void Circle(TCircleState& s, const TVec3& c, float r) { ArcRecordInit(s.ent, 2, c, r, 0, float(2 * std::numbers::pi)); }

// The ellipse of command 368 in one undo step.
void StoreEllipse(const TVec3& a, const TVec3& b) {
  TEntRec e{};
  EntInit(e, 6);
  const float x0 = std::fmin(a.x, b.x), x1 = std::fmax(a.x, b.x), y0 = std::fmin(a.y, b.y), y1 = std::fmax(a.y, b.y);
  e.ell.cent = TVec3{(x0 + x1) / 2, (y0 + y1) / 2, 0};
  e.ell.rads = TVec3{(x1 - x0) / 2, (y1 - y0) / 2, 0};
  e.ell.ang1 = 0;
  e.ell.ang2 = float(2 * std::numbers::pi);
  e.ell.ang3 = 0;
  e.ell.base = KernelGlobals->CurBase;
  e.ell.hite = KernelGlobals->CurHite;
  UndoBeginStep();
  LyrEndLastGroup(DwgCurLayer());
  StoreNewEntity(e, Dwg()->pen);
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(kUndoEllipse);
}

bool ThreePointArc(const TVec3& p1, const TVec3& p2, const TVec3& p3, TVec3& c, float& r, float& start, float& end) {
  const TVec3 u{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z}, v{p3.x - p2.x, p3.y - p2.y, p3.z - p2.z};
  const float cx = u.y * v.z - u.z * v.y, cy = u.z * v.x - u.x * v.z, cz = u.x * v.y - u.y * v.x;
  if (std::fabs(cx) < 1e-6f && std::fabs(cy) < 1e-6f && std::fabs(cz) < 1e-6f) return false;
  if (CircleFrom3Points(TVec3{p1.x, p1.y, 0}, TVec3{p2.x, p2.y, 0}, TVec3{p3.x, p3.y, 0}, r, c) != 1) return false;
  const float a1 = Angle(c, p1), a2 = Angle(c, p2), a3 = Angle(c, p3);
  auto near = [](float a, float b) {
    float d = std::fabs(a - b);
    return d < 1e-6f || std::fabs(d - float(2 * std::numbers::pi)) < 1e-6f;
  };
  if (near(a3, a1) || near(a3, a2)) return false;
  if (BetweenAngle(a3, a1, a2)) start = a1, end = a2;
  else start = a2, end = a1;
  return true;
}

// The element of the last input; false asks that input again (the state
// is left as the failure rule says).
bool Build(TCircleState& s) {
  const TVec3 &p1 = s.pt[0], &p2 = s.pt[1], &p3 = s.pt[2];
  const TVec3 c1{p1.x, p1.y, p1.z};
  switch (s.cmd->build) {
    case TBuild::ArcCSE: {
      float start = Angle(p1, p2), end = Angle(p1, p3);
      if (!s.ccw) std::swap(start, end);
      FixAngs(start, end);
      AngRangeFix(start, end);
      Arc(s, c1, PlanDist(p1, p2), start, end);
      return true;
    }
    case TBuild::Arc3P: {
      TVec3 c;
      float r = 0, start = 0, end = 0;
      if (!ThreePointArc(p1, p2, p3, c, r, start, end)) {
        InfoMsg(kInfoNoArc);
        return false;
      }
      Arc(s, TVec3{c.x, c.y, p1.z}, r, start, end);
      return true;
    }
    case TBuild::ArcAngle:
    case TBuild::ArcLength:
    case TBuild::ArcChord: {
      const float r = PlanDist(p1, p2), a0 = Angle(p2, p1);
      float sweep = s.value;
      if (s.cmd->build == TBuild::ArcLength) {
        sweep = r > 0 ? s.value / r : 0;
      } else if (s.cmd->build == TBuild::ArcChord) {
        if (2 * r < std::fabs(s.value)) {
          InfoMsg(kInfoNoArc);
          s.state = 1;
          return false;
        }
        sweep = float(2 * std::asin(s.value / (2 * r)));
      }
      float start = a0, end = a0 + sweep;
      if (s.cmd->build != TBuild::ArcChord && s.value < 0) std::swap(start, end);
      Arc(s, TVec3{p2.x, p2.y, p2.z}, r, start, end);
      return true;
    }
    case TBuild::CircleCP: Circle(s, c1, PlanDist(p1, p2)); return true;
    case TBuild::CircleDiam:
      Circle(s, TVec3{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, p1.z}, PlanDist(p1, p2) / 2);
      return true;
    case TBuild::Circle3P: {
      TVec3 c;
      float r = 0;
      if (CircleFrom3Points(TVec3{p1.x, p1.y, 0}, TVec3{p2.x, p2.y, 0}, TVec3{p3.x, p3.y, 0}, r, c) != 1) {
        InfoMsg(kInfoCollinearCircle);
        s.state = 1;
        return false;
      }
      Circle(s, TVec3{c.x, c.y, p1.z}, r);
      return true;
    }
    case TBuild::CircleTan3:
    case TBuild::ArcTan3: {
      TVec3 c, t[3];
      float r = 0;
      bool ok = CircleTangentTo3Lines(s.line, s.pt, c, r, t);
      if (ok && s.cmd->build == TBuild::ArcTan3) {
        float start = 0, end = 0;
        const float t1 = Angle(c, t[0]), t2 = Angle(c, t[1]), t3 = Angle(c, t[2]);
        if (std::fabs(t3 - t1) < 1e-6f || std::fabs(t3 - t2) < 1e-6f) ok = false;
        else if (BetweenAngle(t3, t1, t2)) start = t1, end = t2;
        else start = t2, end = t1;
        if (ok) Arc(s, c, r, start, end);
      } else if (ok) {
        Circle(s, c, r);
      }
      if (!ok) {
        InfoMsg(s.cmd->failInfo);
        s.state = 1;
        return false;
      }
      return true;
    }
    case TBuild::Ellipse: StoreEllipse(p1, p2); return true;
  }
  return false;
}

// ---- Steps ------------------------------------------------------------------------------------

// A picked line of 383 / 384 (state k = 1..3); false when the pick fails.
bool PickLine(TCircleState& s, int k) {
  TEntScan scan{};
  ScanInitDefault(scan);
  TEntRec e{};
  if (!EntPick(e, s.input.point, scan, false, false)) {
    s.state = 1;  // nothing there: the first line again, silently
    return false;
  }
  if (e.kind != 1 && e.kind != 8) {
    InfoMsg(kInfoNoLine);
    s.state = 1;
    return false;
  }
  s.line[k - 1][0] = e.lin.pt1;
  s.line[k - 1][1] = e.lin.pt2;
  s.pt[k - 1] = s.input.point;
  DrawEnt(e, -1, 0);
  Delay(1);
  DrawEnt(e, -1, 0);
  return true;
}

void PointGiven(TCircleState& s) {
  const int st = int(s.state);
  const TBuild b = s.cmd->build;
  const TVec3 p = s.input.point;
  if (b == TBuild::CircleTan3 || b == TBuild::ArcTan3) {
    if (!PickLine(s, st)) return;
  } else {
    s.pt[st - 1] = p;
    // Equal points cannot give an element.
    if (st == 2 && (b == TBuild::ArcCSE || b == TBuild::CircleCP || b == TBuild::CircleDiam) && SameXY(p, s.pt[0])) {
      InfoMsg(kInfoSamePoint);
      return;
    }
    if (st == 3 && b == TBuild::ArcCSE && SameXY(p, s.pt[1])) {
      InfoMsg(kInfoSamePoint);
      return;
    }
    if (st == 2 && b == TBuild::Ellipse && (p.x == s.pt[0].x || p.y == s.pt[0].y)) {
      InfoMsg(kInfoSamePoint);
      return;
    }
    if (st == 2 && b == TBuild::ArcLength) {
      const float pixel = std::fmin(KernelGlobals->PixelSize, 1.0f);
      if (std::fabs(p.x - s.pt[0].x) < pixel && std::fabs(p.y - s.pt[0].y) < pixel) {
        InfoMsg(kInfoOnePixel);
        return;
      }
    }
  }
  if (st < s.cmd->points) {
    s.state = st + 1;
    return;
  }
  if (HasValue(b)) {
    s.state = kValueState;
    return;
  }
  if (!Build(s)) return;
  s.state = b == TBuild::Ellipse ? 1 : kReadyState;
}

void KeyGiven(TCircleState& s) {
  const int16_t key = s.input.keyCode;
  const bool last = s.state == s.cmd->points;
  // The host's circle waits for its centre whatever key comes.
  if (s.cmd->build == TBuild::CircleCP && s.state == 1 && HostStep() > 0) return;
  if (key == kKeyF1) {
    ToggleInfoMsg(Dwg()->draw.ConstructionDisplay, s.cmd->infoOn, s.cmd->infoOff);
  } else if (key == kKeyShiftF10 && s.state == 1 && s.cmd->build == TBuild::ArcCSE &&
             HostHandOver(s.state, s.backTo, 1, kEscapeState)) {
    s.escapeKey = key;  // the host's arc starts over; its exit key goes to the global keys
  } else if (key == kKeyShiftF10) {
    s.state = s.state == 1 ? 0 : 1;
  } else if (key == kKeyF1 + 1 && s.cmd->build == TBuild::ArcCSE && s.state == 3) {
    s.ccw = s.ccw ? 0 : 1;
  } else if (last && !HasValue(s.cmd->build)) {
    s.backTo = s.state;
    s.escapeKey = key;
    s.state = kEscapeState;
  }
}

// The row's argument is the command's description (the state keeps it).
int16_t CmdCircle(uint8_t mode, void* state, const TCircleCmd& cmd) {
  static constexpr TCmdModes<TCircleState, TStatePlace::kAligned> kFrame{
      [](TCircleState& s, void* arg) -> int16_t {
        const auto& cmd = *static_cast<const TCircleCmd*>(arg);
        s = TCircleState{};
        s.cmd = &cmd;
        s.ccw = 1;
        s.value = cmd.build == TBuild::ArcAngle ? float(std::numbers::pi / 2) : 0.0f;
        DbLinkSwitchSave(s.link);
        s.state = 1;
        return Show(s);
      },
      [](TCircleState& s, void*) -> int16_t {
        const TCircleCmd& cmd = *s.cmd;
        DragClear();
        if (s.state >= 1 && s.state <= cmd.points) {
          if (s.input.resultKind == 0) PointGiven(s);
          else KeyGiven(s);
        } else if (s.state == kValueState) {
          const int16_t key = cmd.build == TBuild::ArcAngle ? s.angle.key : s.length.endKey;
          if (key == kKeyShiftF10) s.state = 1;
          else if (Build(s)) s.state = kReadyState;
        } else if (s.state == kReadyState) {
          s.state = 1;
        } else if (s.state == kEscapeState) {
          s.state = s.backTo;
        }
        return Show(s);
      },
      [](TCircleState& s, void*) -> int16_t {
        DragClear();
        s.state = 0;
        return Show(s);
      },
      CmdDrawingOpen};
  return RunCmdModes(kFrame, mode, state, const_cast<TCircleCmd*>(&cmd));
}

template <int N>
int16_t CmdCircleN(uint8_t mode, void* state, void*) {
  return CmdCircle(mode, state, kCmds[N]);
}

// ---- Previews -----------------------------------------------------------------------------------

void DrawArcXor(const TVec3& c, float r, float start, float end) {
  TEntRec e{};
  ArcRecordInit(e, 4, TVec3{c.x, c.y, 0}, r, start, end);
  FixAngs(e.arc.Startang, e.arc.Endang);
  if (r > 0) DrawEntXor(e);
}

// Mode 7: the arc about the centre from the start point's direction to the
// cursor's, with the radius line to the arc's end.
void DragArcCentre(const TVec3& x, uint8_t) {
  const TVec3& c = gPreview.second;
  const float r = PlanDist(c, gPreview.start);
  float start = Angle(c, gPreview.start), end = Angle(c, x);
  const float cursorDir = end;
  if (!gPreview.ccw) std::swap(start, end);
  DrawArcXor(c, r, start, end);
  DrawRubberLine(c, TVec3{float(c.x + r * std::cos(cursorDir)), float(c.y + r * std::sin(cursorDir)), 0});
}

// Mode 6: the arc through the two stored points and the cursor, as chords of 15 degrees.
void DragArc3P(const TVec3& x, uint8_t) {
  TVec3 c;
  float r = 0, start = 0, end = 0;
  if (!ThreePointArc(gPreview.start, gPreview.second, x, c, r, start, end)) return;
  FixAngs(start, end);
  const double step = std::numbers::pi / 12;
  auto at = [&](double a) { return TVec3{float(c.x + r * std::cos(a)), float(c.y + r * std::sin(a)), 0}; };
  TVec3 prev = at(start);
  for (double a = start + step; a < end; a += step) {
    const TVec3 p = at(a);
    DrawRubberLine(prev, p);
    prev = p;
  }
  DrawRubberLine(prev, at(end));
}

// Mode 8: the ellipse inscribed in the box from the stored corner to the cursor.
void DragEllipseBox(const TVec3& x, uint8_t) {
  const TVec3& a = gPreview.start;
  TEntRec e{};
  EntInit(e, 6);
  e.ell.cent = TVec3{(a.x + x.x) / 2, (a.y + x.y) / 2, 0};
  e.ell.rads = TVec3{std::fabs(x.x - a.x) / 2, std::fabs(x.y - a.y) / 2, 0};
  e.ell.ang1 = 0;
  e.ell.ang2 = float(2 * std::numbers::pi);
  e.ell.base = KernelGlobals->CurBase;
  if (e.ell.rads.x > 0 && e.ell.rads.y > 0) DrawEntXor(e);
}

}  // namespace

bool CircleTangentTo3Lines(const TVec3 line[3][2], const TVec3 pick[3], TVec3& centre, float& radius, TVec3 t[3]) {
  TVec3 A, B, C;
  if (!IntersectLines(line[0][0], line[0][1], line[1][0], line[1][1], A)) return false;
  if (!IntersectLines(line[1][0], line[1][1], line[2][0], line[2][1], B)) return false;
  if (!IntersectLines(line[2][0], line[2][1], line[0][0], line[0][1], C)) return false;
  const float turn = CrossZ(A, B, C);
  if (std::fabs(turn) < 1e-9f) return false;
  const bool ccw = turn > 0;
  auto inner = [&](const TVec3& p, const TVec3& q, const TVec3& x) {
    const float side = (q.x - p.x) * (x.y - p.y) - (q.y - p.y) * (x.x - p.x);
    return ccw ? side > 0 : side < 0;
  };
  // Bit 0: L2 (side A-B) picked inside, bit 1: L3 (B-C), bit 2: L1 (C-A).
  int code = 0;
  if (inner(A, B, pick[1])) code |= 1;
  if (inner(B, C, pick[2])) code |= 2;
  if (inner(C, A, pick[0])) code |= 4;
  // The corners' directions and whether each corner's angle holding the
  // circle is the inner one.
  // Unit vectors, drawn out to the triangle's size: the line intersection
  // takes nearly parallel short direction vectors for parallel lines.
  const float size = std::fmax(1.0f, std::hypot(B.x - A.x, B.y - A.y) + std::hypot(C.x - B.x, C.y - B.y));
  auto unit = [size](const TVec3& from, const TVec3& to) {
    const float l = std::hypot(to.x - from.x, to.y - from.y) / size;
    return TVec3{(to.x - from.x) / l, (to.y - from.y) / l, 0};
  };
  TVec3 c1, c2, d1, d2;
  switch (code) {
    case 7: {  // inscribed: inner bisectors at A and B
      const TVec3 u1 = unit(A, B), v1 = unit(A, C), u2 = unit(B, A), v2 = unit(B, C);
      c1 = A, d1 = TVec3{A.x + u1.x + v1.x, A.y + u1.y + v1.y, 0};
      c2 = B, d2 = TVec3{B.x + u2.x + v2.x, B.y + u2.y + v2.y, 0};
      break;
    }
    case 3:  // L1 (C-A) picked outside: escribed beyond C-A, outer bisectors at C and A
    case 5:  // L3 (B-C) outside: beyond B-C, at B and C
    case 6: {  // L2 (A-B) outside: beyond A-B, at A and B
      const TVec3& p = code == 3 ? C : code == 5 ? B : A;  // the side's two corners p, q; r opposite
      const TVec3& q = code == 3 ? A : code == 5 ? C : B;
      const TVec3& r = code == 3 ? B : code == 5 ? A : C;
      // At p the outer angle lies between p->q and the reversed p->r.
      const TVec3 u1 = unit(p, q), v1 = unit(r, p), u2 = unit(q, p), v2 = unit(r, q);
      c1 = p, d1 = TVec3{p.x + u1.x + v1.x, p.y + u1.y + v1.y, 0};
      c2 = q, d2 = TVec3{q.x + u2.x + v2.x, q.y + u2.y + v2.y, 0};
      break;
    }
    default: return false;
  }
  TVec3 o;
  if (!IntersectLines(c1, d1, c2, d2, o)) return false;
  TVec3 f[3] = {o, o, o};
  PerpFootInPlace(f[0], line[2][0], line[2][1]);
  PerpFootInPlace(f[1], line[0][0], line[0][1]);
  PerpFootInPlace(f[2], line[1][0], line[1][1]);
  if (CircleFrom3Points(f[0], f[1], f[2], radius, centre) != 1) return false;
  for (int i = 0; i < 3; ++i) t[i] = f[i];
  return true;
}

void RegisterCircleCommands() {
  RegisterCurveCommand(kCmdArcCentreStartEnd, CmdCircleN<0>);
  RegisterCurveCommand(kCmdArcThreePoints, CmdCircleN<1>);
  RegisterCurveCommand(kCmdArcAngle, CmdCircleN<2>);
  RegisterCurveCommand(kCmdArcLength, CmdCircleN<3>);
  RegisterCurveCommand(kCmdArcChord, CmdCircleN<4>);
  RegisterCurveCommand(kCmdEllipse, CmdCircleN<5>);
  RegisterCurveCommand(kCmdCircleCentrePoint, CmdCircleN<6>);
  RegisterCurveCommand(kCmdCircleDiameter, CmdCircleN<7>);
  RegisterCurveCommand(kCmdCircleThreePoints, CmdCircleN<8>);
  RegisterCurveCommand(kCmdCircleTangentThree, CmdCircleN<9>);
  RegisterCurveCommand(kCmdArcTangentThree, CmdCircleN<10>);
  DragPreviewSetRoutine(kDragArc3P, DragArc3P);
  DragPreviewSetRoutine(kDragArcCentre, DragArcCentre);
  DragPreviewSetRoutine(kDragEllipseBox, DragEllipseBox);
}
