// Mirror (518): entities, or copies of them, reflected across an axis in
// the plan, one undo step per selection; texts keep their reading direction.
#include <cmath>
#include <new>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/transform/transformcmds.h"
#include "commands/edit2d/transform/xformkit.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/dbports.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/entshape.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"
#include "kernel/geometry/walljoin.h"

namespace {
// Reflects entities across an axis in the plan. MirrorAxisSet prepares the axis, and MirrorEnt
// then reflects each kind either point by point or through the axis's matrix, with texts placed
// anew so that they stay legible. The command gets the axis from two points or from the previous
// run, shows it on the screen and then mirrors one selection after another until Exit. SetAxis and
// RemoveAxis have to alternate, because the same drawing call puts the axis line on the screen and
// takes it off.
constexpr float kTwoPi = float(2 * std::numbers::pi);
constexpr int16_t kSetCopies = 15;
constexpr int16_t kMsgMirrorLabel = 3275;

// Uses the installed entity store if there is one, otherwise the database's own.
float TextWidthOf(const TEntRec& t) {
  IEntityStore* s = EntStore();
  return (s ? *s : DbEntityStore()).TextWidth(t);
}

void Repair(TVec3& p) {
  FloatRepair(p.x);
  FloatRepair(p.y);
}

// The text's new insertion point and angle: its base line reversed so that
// it keeps its reading direction; readable turns it upright.
void MirrorTextPlace(const TMirrorAxis& a, TVec3& start, float& ang, float width, float size, float slant,
                     bool readable) {
  // The reflected end of the base line becomes the new start. With a vertical axis at x 100, a
  // level text from 10 to 40 moves to 160 to 190 and still reads from left to right.
  const TVec3 end{start.x + width * std::cos(ang), start.y + width * std::sin(ang), start.z};
  const TVec3 rs = MirrorPoint2D(a, start), re = MirrorPoint2D(a, end);
  start = re;
  // The new direction runs from the reflected end back to the reflected
  // start; taken from the reflected unit direction, so that a text without
  // width (no font metrics) turns the same way.
  const float ra = 2 * a.angle - ang;
  ang = std::atan2(-std::sin(ra), -std::cos(ra));
  if (!readable) return;
  ang = std::fmod(ang, kTwoPi);
  if (ang < 0) ang += kTwoPi;
  // Directions above 90 and up to 270 degrees would read upside down, so half a turn is added. The
  // text then starts at the reflected old start, moved by its height across the base line so that
  // it covers the same strip: with a level axis at y 0, a text of height 5 at y 10 goes to y -15,
  // not -10.
  if (ang > std::numbers::pi_v<float> / 2 && ang <= 3 * std::numbers::pi_v<float> / 2) {
    ang += std::numbers::pi_v<float>;
    if (ang >= kTwoPi) ang -= kTwoPi;
    const float d = size * std::cos(slant);
    start = rs;
    start.x += d * std::sin(ang);
    start.y -= d * std::cos(ang);
  }
}

void MirrorText(TEntRec& t, const TMirrorAxis& a, bool readable) {
  MirrorTextPlace(a, t.text.start, t.text.ang, TextWidthOf(t), t.text.txtsiz, t.text.slant, readable);
}

// Reflection reverses the sense of rotation, so the reflected ends may have to change places; the
// reflected middle of the arc decides. Across a vertical axis an arc from 0 to 90 degrees gives
// 180 and 90 with its middle at 135, so it is stored as 90 to 180.
void MirrorArc(TEntRec& e, const TMirrorAxis& a) {
  const TVec3 c = e.arc.Center;
  const float r = e.arc.Radius;
  auto at = [&](float ang) { return TVec3{c.x + r * std::cos(ang), c.y + r * std::sin(ang), c.z}; };
  const TVec3 s = MirrorPoint2D(a, at(e.arc.Startang)), en = MirrorPoint2D(a, at(e.arc.Endang));
  const TVec3 mid = MirrorPoint2D(a, at((e.arc.Startang + e.arc.Endang) / 2));
  const TVec3 nc = MirrorPoint2D(a, c);
  float s0 = AngleOfXY(s.x - nc.x, s.y - nc.y), e0 = AngleOfXY(en.x - nc.x, en.y - nc.y);
  if (!BetweenAngle(AngleOfXY(mid.x - nc.x, mid.y - nc.y), s0, e0)) std::swap(s0, e0);
  while (e0 < s0) e0 += kTwoPi;
  e.arc.Center = nc;
  e.arc.Startang = s0;
  e.arc.Endang = e0;
}

void MirrorEllipse(TEntRec& e, const TMirrorAxis& a) {
  const TVec3 c = e.ell.cent;
  // A second point on the major axis is reflected along with the centre to give the new direction
  // of that axis.
  const TVec3 major{c.x + std::cos(e.ell.ang3), c.y + std::sin(e.ell.ang3), c.z};
  const TVec3 nc = MirrorPoint2D(a, c), nm = MirrorPoint2D(a, major);
  e.ell.cent = nc;
  e.ell.ang3 = std::atan2(nm.y - nc.y, nm.x - nc.x);
  const float s = e.ell.ang1, en = e.ell.ang2;
  // Angles measured from the major axis change sign, and start and end trade places to keep the
  // order: 30 to 120 degrees becomes 240 to 330, while a full 0 to 360 stays the same.
  e.ell.ang1 = kTwoPi - en;
  e.ell.ang2 = kTwoPi - s;
}

void MirrorDim(TEntRec& e, const TMirrorAxis& a, bool readable) {
  TEntDimPart& d = e.dim;
  d.dmpt1 = MirrorPoint2D(a, d.dmpt1);
  d.dmpt2 = MirrorPoint2D(a, d.dmpt2);
  d.dmpt3 = MirrorPoint2D(a, d.dmpt3);
  d.frstpt = MirrorPoint2D(a, d.frstpt);
  if (d.dmldr)
    for (int i = 0; i < d.dmlpts && i < kDimMaxLeaderPoints; ++i) d.dmldrpt[i] = MirrorPoint2D(a, d.dmldrpt[i]);
  // A text the user did not place stays automatic: the expansion places it
  // on the reflected dimension line.
  if (!d.dmman) return;
  // The width is measured on the formatted dimension value, since the place of the text depends on
  // where its base line ends. An aspect that is not positive counts as 1.
  Str255 value;
  LenToDimStr(value, d.dmdis);
  const float width = TextWidth(value, 0, d.dmaspt > 0 ? d.dmaspt : 1, d.dmtxtsz);
  MirrorTextPlace(a, d.dmtxtpt, d.dmtang, width, d.dmtxtsz, d.dmslnt, readable);
}

void MirrorAttributes(TEntRec& e, const TMirrorAxis& a, bool readable) {
  TAtrRec atr{};
  // The guard stops the walk if the links of the attribute chain form a loop.
  int guard = 0;
  for (TLglAddr at = e.firstAtr; !IsNil(at) && guard < 10000; at = atr.next, ++guard) {
    if (!AtrGetFrom(atr, at, CurDwgFile())) break;
    if (!atr.visible) continue;
    TEntRec t{};
    if (!ExpandPort().AtrToTextEnt(e, atr, t)) {
      // When no text can be made from the attribute, just its position is reflected and its angle
      // stays.
      atr.positn = MirrorPoint2D(a, atr.positn);
    } else {
      MirrorText(t, a, readable);
      atr.positn = t.text.start;
      atr.txtang = t.text.ang;
    }
    AtrUpdate(atr);
  }
}
}  // namespace

// Keeps the axis in two forms that must agree: point and angle for MirrorPoint2D, and a matrix for
// EntTransform. The matrix moves p1 to the origin, turns the axis onto x, flips y, then turns and
// moves back. Coinciding points give angle 0, a level axis, so callers have to refuse them
// beforehand.
void MirrorAxisSet(TMirrorAxis& a, const TVec3& p1, const TVec3& p2) {
  a.p1 = p1;
  a.p2 = p2;
  a.angle = std::atan2(p2.y - p1.y, p2.x - p1.x);
  a.length = std::hypot(p2.x - p1.x, p2.y - p1.y);
  TVec3 o{p1.x, p1.y, 0};
  MatrixSetTrans(a.m, -o.x, -o.y, 0);
  MatrixCatRotate(a.m, 2, -a.angle);
  MatrixCatScale(a.m, 1, -1, 1);
  MatrixCatRotate(a.m, 2, a.angle);
  MatrixCatTrans(a.m, o.x, o.y, 0);
}

// Drops p onto the axis and goes the same distance beyond: with a vertical axis at x 100, x 10
// becomes 200 - 10 = 190. The z is kept.
TVec3 MirrorPoint2D(const TMirrorAxis& a, const TVec3& p) {
  const float ux = std::cos(a.angle), uy = std::sin(a.angle);
  const float t = (p.x - a.p1.x) * ux + (p.y - a.p1.y) * uy;
  const TVec3 f{a.p1.x + t * ux, a.p1.y + t * uy, p.z};
  TVec3 r{2 * f.x - p.x, 2 * f.y - p.y, p.z};
  Repair(r);
  return r;
}

// Changes the record in memory and leaves storing it to the caller, while each visible attribute
// is passed to AtrUpdate here. An opening takes its own path through OpeningMoveUndoable, the one
// case that needs copy, and returns without the attribute step.
bool MirrorEnt(TEntRec& e, const TMirrorAxis& a, bool readable, bool copy) {
  switch (e.kind) {
    case VXEntLin:
      e.lin.pt1 = MirrorPoint2D(a, e.lin.pt1);
      e.lin.pt2 = MirrorPoint2D(a, e.lin.pt2);
      break;
    case VXEntCrc: e.arc.Center = MirrorPoint2D(a, e.arc.Center); break;
    case VXEntBez:
    case VXEntBsp:
      for (int i = 0; i < e.bez.num && i < kCurveMaxPoints; ++i) e.bez.control[i] = MirrorPoint2D(a, e.bez.control[i]);
      break;
    case VXEntArc: MirrorArc(e, a); break;
    case VXEntEll: MirrorEllipse(e, a); break;
    case VXEntTxt: MirrorText(e, a, readable); break;
    case VXEntDim: MirrorDim(e, a, readable); break;
    case VXEntWallOpen: {
      TVec3 ref;
      if (!OpeningRefPoint(e, ref)) return false;
      return OpeningMoveUndoable(e, MirrorPoint2D(a, ref), copy ? 1 : 0);
    }
    // Kinds without a case of their own go through the matrix.
    default: EntTransform(e, a.m, 0, 0); break;
  }
  MirrorAttributes(e, a, readable);
  return true;
}

// ---- 518 -------------------------------------------------------------------------------

namespace {
enum : int32_t { kMirDone = 0, kMirFirst = 1, kMirSecond = 2, kMirSelect = 3 };

struct TMirrorState {
  int32_t state;
  // The line as last drawn; taking it off the screen needs the same geometry, so it must not
  // change while axisDrawn is set.
  TEntRec axisLine;
  TEntScan scan;
  TVec3 fence[36];
  TVec3 p1, p2;
  // firstAxis stays 1 until an axis has been set, and so tells whether Exit from the axis points
  // has a selection to return to.
  uint8_t firstAxis, axisDrawn;
  TMirrorAxis axis;
  TSelectMsgArgRec sel;
  TPointArgRec pt;
};

void DrawAxis(TMirrorState& s, int16_t mode) {
  s.axisLine.color = 8;
  s.axisLine.linetype = 3;
  s.axisLine.factor = ScreenToDwgLen(16);
  s.axisLine.width = 1;
  DrawEnt(s.axisLine, mode, 0);
}

void RemoveAxis(TMirrorState& s) {
  if (!s.axisDrawn) return;
  DrawAxis(s, -1);
  s.axisDrawn = 0;
}

bool PreviousAxisUsable(const TEditSettings& es) {
  // The distance is the sum of the x and y differences and must reach the square root of
  // ViewScaleSquared. Equal end points give 0, so an axis that was never set is not offered while
  // that scale is positive.
  const float d = std::abs(ClampCoord(es.axis[0]) - ClampCoord(es.axis[2])) +
                  std::abs(ClampCoord(es.axis[1]) - ClampCoord(es.axis[3]));
  return d >= std::sqrt(ViewScaleSquared());
}

void SetAxis(TMirrorState& s, TEditSettings& es) {
  float base = 0, hite = 0;
  if (Dwg()) {
    base = KernelGlobals ? KernelGlobals->CurBase : 0;
    hite = KernelGlobals ? KernelGlobals->CurHite : 0;
  }
  // In a plain line the z of the first point carries the base and that of the second the height,
  // not a slope.
  s.axisLine.lin.pt1 = TVec3{s.p1.x, s.p1.y, base};
  s.axisLine.lin.pt2 = TVec3{s.p2.x, s.p2.y, hite};
  DrawAxis(s, -1);
  s.axisDrawn = 1;
  // Kept in the settings, so that F5 can offer this axis again, also in a later run.
  es.axis[0] = s.p1.x;
  es.axis[1] = s.p1.y;
  es.axis[2] = s.p2.x;
  es.axis[3] = s.p2.y;
  MirrorAxisSet(s.axis, s.p1, s.p2);
  s.state = kMirSelect;
}

void MirrorScan(TMirrorState& s, const TEditSettings& es) {
  // Emptied for each selection; otherwise copies of an earlier one would be collected again below.
  SelSetClear(kSetCopies);
  TXformWalk w;
  w.copy = es.mirCopy != 0;
  w.stopOnFail = true;
  w.newCadid = true;
  w.copySet = w.copy ? kSetCopies : -1;
  const int16_t collect = EditCollectSet(es);
  UndoBeginStep();
  if (w.copy) EditEndLastGroups();
  const bool readable = es.readableText != 0;
  XformScan(s.scan, w, [&](TEntRec& e) {
    const bool ok = MirrorEnt(e, s.axis, readable, w.copy);
    // Done for copied walls only, once the reflected geometry is in the record.
    if (ok && w.copy && e.kind == VXEntWall) WallFixJunctions(e, 1, true, false);
    return ok;
  });
  if (w.copy) {
    EditEndLastGroups();
    // Both the top bit and a non-zero low byte are needed: 0x8003 gives the message, 0x8000 does
    // not.
    if ((es.activeSet & 0x8000u) && (es.activeSet & 0xFF)) EditInfo(1389);
    if (collect >= 0) CollectInto(kSetCopies, collect);
  }
  UndoEndStep(kMsgMirrorLabel);
}

int16_t Show(TMirrorState& s, TEditSettings& es) {
  EditMenuName(28);
  int16_t result = kResultDone;
  switch (s.state) {
    case kMirFirst:
      ClearFunctionKeys();
      // The key appears only for a usable axis, and Step makes the same test before it accepts F5.
      if (PreviousAxisUsable(es)) SetFunctionKeyMsg(5, 4290, true);
      SetExitKey();
      EditPrompt(324);
      DragClear();
      CallGetPoint(0, s.pt, result);
      return result;
    case kMirSecond:
      ResetFunctionKeys();
      EditPrompt(325);
      DragClear();
      // Set after DragClear, which would otherwise wipe the rubber line from the first point.
      DragState().DragBase = s.p1;
      DragState().DragRubberLine = 1;
      CallGetPoint(0, s.pt, result);
      return result;
    case kMirSelect:
      DragClear();
      ClearFunctionKeys();
      SetFunctionKeyMsg(8, 4862, true);
      SetToggleKeyMsg(10, 3607, es.readableText != 0, true);
      SetToggleKeyMsg(12, 4855, es.mirCopy != 0, true);
      SetExitKey();
      ScanInitDefault(s.scan);
      CallSelectEntities(326, &s.scan, s.fence, result, s.sel);
      return result;
    default: break;
  }
  // Reached with state kMirDone: everything temporary is taken away before the command reports
  // that it is done.
  RemoveAxis(s);
  SelSetClear(kSetCopies);
  DragClear();
  return kResultDone;
}

void Enter(TMirrorState& s, TEditSettings&) {
  SelSetClear(kSetCopies);
  s.state = kMirFirst;
  s.firstAxis = 1;
  EntInit(s.axisLine, VXEntLin);
}

void Step(TMirrorState& s, TEditSettings& es) {
  const bool point = s.pt.resultKind == 0;
  switch (s.state) {
    case kMirFirst:
      if (point) {
        s.p1 = s.pt.point;
        s.state = kMirSecond;
      } else if (s.pt.keyCode == kKeyF5 && PreviousAxisUsable(es)) {
        s.p1 = TVec3{es.axis[0], es.axis[1], 0};
        s.p2 = TVec3{es.axis[2], es.axis[3], 0};
        s.firstAxis = 0;
        SetAxis(s, es);
      } else if (s.pt.keyCode == kKeyExit) {
        // After F8 the old axis is off the screen but still held in s.axis, so Exit goes back to
        // selecting with it.
        s.state = s.firstAxis ? kMirDone : kMirSelect;
      }
      break;
    case kMirSecond:
      if (point) {
        // A second point this close would leave the direction of the axis undefined or accidental;
        // the state stays, so the point is asked for again.
        if (PointsNear2D(s.pt.point, s.p1, std::sqrt(ViewScaleSquared()))) {
          EditInfo(1334);
        } else {
          s.p2 = s.pt.point;
          s.firstAxis = 0;
          SetAxis(s, es);
        }
      } else if (s.pt.keyCode == kKeyExit) {
        s.state = s.firstAxis ? kMirFirst : kMirSelect;
      }
      break;
    case kMirSelect:
      if (s.sel.resultKind == 0) {
        MirrorScan(s, es);
      } else if (s.sel.key == kKeyF8) {
        // The old line must go before new points are taken, because SetAxis overwrites axisLine
        // and the earlier line could then no longer be drawn off.
        RemoveAxis(s);
        s.state = kMirFirst;
      } else if (s.sel.key == kKeyF10) {
        EditToggle(es.readableText, 838, 839);
      } else if (s.sel.key == kKeyShiftF2) {
        EditToggle(es.mirCopy, 1459, 1460);
      } else if (s.sel.key == kKeyExit) {
        RemoveAxis(s);
        s.state = kMirDone;
      }
      break;
    default: s.state = kMirDone; break;
  }
}

// The last function repeats the clearing done in Show; axisDrawn makes a second RemoveAxis do
// nothing, so the line is not drawn back on.
constexpr TEditSettingsSteps<TMirrorState> kMirror{Enter, Step, Show, [](TMirrorState& s) {
                                                     RemoveAxis(s);
                                                     SelSetClear(kSetCopies);
                                                     DragClear();
                                                   }};
}  // namespace

int16_t CmdMirror(uint8_t mode, void* state, void* arg) { return EditSettingsStepsHandler<kMirror>(mode, state, arg); }
