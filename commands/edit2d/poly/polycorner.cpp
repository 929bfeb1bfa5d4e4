// The corner mode of the polyline editing command: the corner between two
// picked segments of one polyline is rounded (fillet) or cut off (chamfer).
// The polyline is exploded into lines and arcs, the corner is made by the
// fillet and corner routines of the trim family, and the polyline is built
// again from the pieces with its holes, attributes, hatch and sub-kind; the
// whole corner is one undo step.
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/trim/cornergeom.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/poly/polyedit.h"
#include "commands/edit2d/poly/polyeditstate.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/hatch/hatching.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/vecmath.h"

namespace {
// PlineCornerSetUp prompts for the current step and asks for a point or length; PlineCornerAnswer
// takes the reply and sets the next step. The first click stores the polyline and p1, the second
// stores p2 and runs MakeCorner. That function passes the work through numbered selection sets:
// pieces in 15, released holes in 14, a scratch copy in 12, and the new polyline in 9 while holes
// are put back. F1 detours to the length steps, which return through savedStep. Radius and
// distances live in the trim settings, so they outlast the command's state record.
constexpr int16_t kPieceSet = 15, kHoleSet = 14, kSnapSet = 12, kHostSet = 9;
constexpr int16_t kStFirst = 20, kStSecond = 21, kStRadius = 22, kStDist1 = 23, kStDist2 = 24, kStChoose = 1;
constexpr int16_t kMsgNoPline = 2974, kMsgOther = 4868, kMsgNoCorner = 4869, kMsgAtHole = 4870,
                  kMsgChamferLines = 4872, kMsgTooLarge = 4873, kMsgTooSmall = 4874, kMsgChamferTooLong = 4875,
                  kMsgRadius = 448, kMsgDist1 = 952, kMsgDist2 = 953;
constexpr int16_t kPromptFillet = 4866, kPromptChamfer = 4871, kPromptSecond = 4867, kPromptLeave = 482,
                  kPromptRadius = 446, kPromptDist1 = 933, kPromptDist2 = 934;
constexpr int16_t kLabelRadius = 3287, kLabelDistances = 3649, kLabelSearch = 3262;
constexpr int16_t kUndoFillet = 4864, kUndoChamfer = 4865;
constexpr int16_t kMenuRadius = 40;
constexpr int16_t kKeyExit = 349;
// Upper bound for the list walks and the rebuild loop, so that a list linked in a ring cannot hang
// the command.
constexpr int kGuard = 1 << 16;

// The point at the angle on the circle of the centre and radius (z of the centre).
TVec3 AtAngle(const TVec3& c, float r, float angle) {
  return {c.x + r * std::cos(angle), c.y + r * std::sin(angle), c.z};
}

bool Near(const TVec3& a, const TVec3& b) { return PointsNear2D(a, b, PlineViewScale()); }
float Len(const TVec3& a, const TVec3& b) { return std::hypot(b.x - a.x, b.y - a.y); }

void ShowRadius() { EditInfoText(EditMsg(kMsgRadius) + EditDisText(TrimSettingsGet().filletRadius)); }
void ChamferInfo() {
  const TTrimSettings ts = TrimSettingsGet();
  EditInfoText(EditMsg(kMsgDist1) + EditDisText(ts.chamfer1) + EditMsg(kMsgDist2) + EditDisText(ts.chamfer2));
}

bool PickPline(const TVec3& p, TEntRec& e) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanAddType(scan, VXEntPln);
  return EntPick(e, p, scan, false, false) && e.kind == VXEntPln;
}

// Limits the pick to members of the set, so another entity lying under the same point cannot be
// returned in place of a piece.
bool PickInSet(int16_t set, const TVec3& p, TEntRec& e) {
  TEntScan scan;
  ScanInitDefault(scan);
  ScanSetSelection(scan, set);
  return EntPick(e, p, scan, false, false);
}

bool FirstInSet(int16_t set, TEntRec& e) {
  TSelSetIter it{};
  const TLglAddr at = SelSetFirst(set, it);
  return !IsNil(at) && EntGet(e, at);
}

// Explodes the polyline's own outline into lines and arcs that join the set.
bool PlineExplodeToSet(TEntRec& pl, int16_t set) {
  if (pl.kind != VXEntPln) return false;
  UndoNoteDeleted(pl);
  EditDraw(pl, 0);
  bool any = false;
  TLineAttr pen;
  EntGetProps(pl, pen);
  TPolyvertRec v{};
  int guard = 0;
  for (TLglAddr a = pl.pln.firstVert; !IsNil(a) && guard++ < kGuard; a = v.next) {
    if (!PolyvertGet(v, a, pl.pln.firstVert)) break;
    // The last vertex starts a segment only when the polyline is closed: four vertices give four
    // pieces closed, but three open.
    if (v.last && !pl.pln.pclos) break;
    TEntRec e{};
    PolyvertToEnt(v, e);
    if (e.kind == VXEntArc) {
      e.arc.base = pl.pln.base;
      e.arc.hite = pl.pln.hite;
    } else {
      // A line holds its base height in the z of pt1 and its top in the z of pt2, so these values
      // are no slope.
      e.lin.pt1.z = pl.pln.base;
      e.lin.pt2.z = pl.pln.hite;
    }
    if (EntAdd(e, pen, pl.layer)) {
      UndoNoteAdded(e);
      SelSetAdd(set, e);
      any = true;
    } else {
      ReportAddFailed();
    }
  }
  // Deleted after the walk, because the loop reads the vertices through this polyline's list.
  EntDelete(pl);
  return any;
}

// The start of e1 is tested before its end, so two elements that meet at both ends, such as two
// arcs forming a circle, give the start of e1. The point returned is always taken from e1.
bool ElemsCorner(const TEntRec& e1, const TEntRec& e2, TVec3& corner) {
  TVec3 a1{}, b1{}, a2{}, b2{};
  if (!ElemEnds(e1, a1, b1) || !ElemEnds(e2, a2, b2)) return false;
  if (Near(a1, a2) || Near(a1, b2)) {
    corner = a1;
    return true;
  }
  if (Near(b1, a2) || Near(b1, b2)) {
    corner = b1;
    return true;
  }
  return false;
}

// A point on the element a twentieth of its length from its end at the corner.
bool ElemPointNearEnd(const TEntRec& e, const TVec3& corner, TVec3& p) {
  // For an arc spanning 90 degrees the point lies 4.5 degrees in from the corner; for a line from
  // (0,0) to (100,0) with the corner at pt2 it is (95,0). False when neither end is at the corner,
  // and p is then left unchanged.
  if (e.kind == VXEntArc) {
    float s = e.arc.Startang, t = e.arc.Endang;
    FixAngs(s, t);
    const TVec3 ps = AtAngle(e.arc.Center, e.arc.Radius, s), pe = AtAngle(e.arc.Center, e.arc.Radius, t);
    if (Near(ps, corner)) p = AtAngle(e.arc.Center, e.arc.Radius, s + (t - s) / 20);
    else if (Near(pe, corner)) p = AtAngle(e.arc.Center, e.arc.Radius, t - (t - s) / 20);
    else return false;
    p.z = e.arc.Center.z;
    return true;
  }
  if (e.kind == VXEntLin) {
    const TVec3 a = e.lin.pt1, b = e.lin.pt2;
    const TVec3 d{(b.x - a.x) / 20, (b.y - a.y) / 20, (b.z - a.z) / 20};
    if (Near(a, corner)) p = {a.x + d.x, a.y + d.y, a.z + d.z};
    else if (Near(b, corner)) p = {b.x - d.x, b.y - d.y, b.z - d.z};
    else return false;
    return true;
  }
  return false;
}

// The line counts as tangent when its distance from the centre differs from the radius by less
// than 0.1: radius 50 with distance 50.05 does. A tangent joint is already smooth, so the fillet
// is skipped there.
bool LineTouchesArc(const TEntRec& line, const TEntRec& arc) {
  const float d = std::sqrt(DistanceSquaredToLine2D(line.lin.pt1, line.lin.pt2, arc.arc.Center));
  return std::fabs(d - arc.arc.Radius) < 0.1f;
}

// How far the corner of two lines lies from each kept end, and the angle
// between the lines there.
bool LineCornerReach(const TEntRec& e1, const TEntRec& e2, const TVec3& p1, const TVec3& p2, float& reach1,
                     float& reach2, float& angle) {
  TLineCorner c{};
  if (!CornerLineLine(e1, e2, p1, p2, c)) return false;
  reach1 = Len(c.corner, c.kept1);
  reach2 = Len(c.corner, c.kept2);
  const float a = std::atan2(c.kept1.y - c.corner.y, c.kept1.x - c.corner.x);
  const float b = std::atan2(c.kept2.y - c.corner.y, c.kept2.x - c.corner.x);
  // The remainder folds the difference into half a turn either way: directions of 170 and -170
  // degrees give 20, not 340.
  angle = std::fabs(std::remainder(a - b, float(2 * std::numbers::pi)));
  return true;
}

void PlineFilletCorner(TPlineEditState& s, TEntRec& e1, TEntRec& e2) {
  TTrimSettings ts = TrimSettingsGet();
  const uint8_t trim = ts.filletTrim;
  // Trimming is forced on, since untrimmed pieces would overlap the fillet arc and not meet it end
  // to end for the rejoining. The previous value is put back at the end, so no return may be added
  // in between.
  ts.filletTrim = 1;
  TrimSettingsPut(ts);
  if (e1.kind == VXEntLin && e2.kind == VXEntLin) {
    // A radius whose tangent points lie beyond the segments would turn them over.
    float r1 = 0, r2 = 0, angle = 0;
    if (LineCornerReach(e1, e2, s.p1, s.p2, r1, r2, angle) && angle > 1e-4f) {
      // Distance from the corner to each tangent point. Radius 10 gives 10 at a right angle but
      // about 17.3 at 60 degrees, so sharper corners need longer segments. The angle test above
      // keeps the divisor away from zero.
      const float t = ts.filletRadius / std::tan(angle / 2);
      if (t > std::min(r1, r2) * 1.0001f) {
        EditInfo(kMsgTooLarge);
      } else if (FilletLineLine(e1, e2, s.p1, kPieceSet, true, s.p2) != kFilletDone) {
        EditInfo(kMsgTooSmall);
      }
    } else {
      EditInfo(kMsgNoCorner);
    }
  } else if (e1.kind != e2.kind) {
    // FilletLineCurve takes the line first, so the elements are sorted by kind and their pick
    // points swapped with them.
    const bool lineFirst = e1.kind == VXEntLin;
    TEntRec& line = lineFirst ? e1 : e2;
    TEntRec& arc = lineFirst ? e2 : e1;
    TVec3 c{}, pl = lineFirst ? s.p1 : s.p2, pa = lineFirst ? s.p2 : s.p1;
    // The clicks may lie far from the joint. Moving both pick points close to the shared corner
    // makes them name the sides that meet there.
    if (ElemsCorner(e1, e2, c)) {
      TVec3 q{};
      if (ElemPointNearEnd(line, c, q)) pl = q;
      if (ElemPointNearEnd(arc, c, q)) pa = q;
    }
    if (!LineTouchesArc(line, arc)) {
      const int16_t r = FilletLineCurve(line, arc, pl, pa, 1, false, nullptr, true, kPieceSet);
      if (r == kFilletTooLarge) EditInfo(kMsgTooLarge);
      else if (r == kFilletTooSmall) EditInfo(kMsgTooSmall);
    }
  }
  ts = TrimSettingsGet();
  ts.filletTrim = trim;
  TrimSettingsPut(ts);
}

void PlineChamferCorner(TPlineEditState& s, TEntRec& e1, TEntRec& e2) {
  if (e1.kind != VXEntLin || e2.kind != VXEntLin) {
    EditInfo(kMsgChamferLines);
    return;
  }
  const TTrimSettings ts = TrimSettingsGet();
  TLineCorner c{};
  if (!CornerLineLine(e1, e2, s.p1, s.p2, c)) return;
  // Each distance must fit on its own line, with a slack of 0.01 percent for rounding; otherwise
  // the cut would pass the kept end. Nothing has been changed up to here.
  if (ts.chamfer1 > Len(c.corner, c.kept1) * 1.0001f || ts.chamfer2 > Len(c.corner, c.kept2) * 1.0001f) {
    EditInfo(kMsgChamferTooLong);
    return;
  }
  UndoNoteChanged(e1);
  UndoNoteChanged(e2);
  const TVec3 X = c.corner;
  // The angles point from the kept side towards the corner, hence the minus. With the corner at
  // (100,0), angle1 0 and chamfer1 20, T1 is (80,0).
  const TVec3 T1{X.x - ts.chamfer1 * std::cos(c.angle1), X.y - ts.chamfer1 * std::sin(c.angle1), X.z};
  const TVec3 T2{X.x - ts.chamfer2 * std::cos(c.angle2), X.y - ts.chamfer2 * std::sin(c.angle2), X.z};
  CornerTrimLines(e1, e2, c.side1, ts.filletTrim != 0, T2, T1, c.side2);
  // With both distances zero the two cut points coincide at the corner, and a connecting line
  // would have no length.
  if (ts.chamfer1 == 0 && ts.chamfer2 == 0) return;
  LyrEndLastGroup(DwgCurLayer());
  TEntRec line;
  EntInit(line, VXEntLin);
  line.lin.pt1 = {T1.x, T1.y, PlineCurBase()};
  line.lin.pt2 = {T2.x, T2.y, PlineCurTop()};
  if (EntAdd(line, Dwg()->pen, DwgCurLayer())) {
    // The new line must be in the piece set, or the rebuilt chain would have a gap between the two
    // cut ends.
    SelSetAdd(kPieceSet, line);
    UndoNoteAdded(line);
  } else {
    ReportAddFailed();
  }
  LyrEndLastGroup(DwgCurLayer());
}

// A pick point on an element of set A with a free end (no other element of
// A ends there), a tenth of the way in from that end.
bool ChainEndFind(int16_t setA, int16_t setB, TVec3& point) {
  // The second set is scratch: its contents are lost, and it is empty again on return. The outer
  // walk uses this copy while the inner one goes through setA.
  SelSetClear(setB);
  ForEachInSet(setA, [&](TEntRec& e) { SelSetAdd(setB, e); });
  bool found = false;
  ForEachInSet(setB, [&](TEntRec& x) {
    TVec3 a{}, b{};
    if (found || !ElemEnds(x, a, b)) return;
    bool aFree = true, bFree = true;
    ForEachInSet(setA, [&](TEntRec& o) {
      TVec3 oa{}, ob{};
      // The element itself is skipped, as its own ends would otherwise make both seem occupied.
      if (LglAddrEqual(o.own, x.own) || !ElemEnds(o, oa, ob)) return;
      aFree = aFree && !Near(a, oa) && !Near(a, ob);
      bFree = bFree && !Near(b, oa) && !Near(b, ob);
    });
    if (!aFree && !bFree) return;
    // When both ends are free, as for a single piece, the start is taken. For a line from (0,0) to
    // (100,0) the point becomes (10,0).
    const TVec3 end = aFree ? a : b;
    TVec3 p{};
    // On the element itself (a chord point can lie off a large arc).
    if (x.kind == VXEntArc) {
      float s = x.arc.Startang, t = x.arc.Endang;
      FixAngs(s, t);
      p = AtAngle(x.arc.Center, x.arc.Radius, aFree ? s + (t - s) / 10 : t - (t - s) / 10);
    } else {
      const TVec3 other = aFree ? b : a;
      p = {end.x + (other.x - end.x) / 10, end.y + (other.y - end.y) / 10, end.z};
    }
    point = p;
    found = true;
  });
  SelSetClear(setB);
  return found;
}

// The new polyline takes the old one's attributes, hatch and sub-kind.
void RebuildFinish(TPlineEditState& s) {
  TEntRec& pl = s.pline;
  if (!EntGet(pl, pl.own)) return;
  // The attributes come from the keeper's copy, because the old polyline is already deleted. The
  // flags set below are only in the record until RebuildWrite stores it.
  if (!IsNil(s.keeper.firstAtr))
    AtrCopyList(CurDwgFile(), s.keeper.firstAtr, CurDwgFile(), pl.firstAtr, pl.lastAtr);
  TAtrRec hatch{};
  if (s.oldHatched && EntGetHatch(pl, hatch)) pl.hatched = 255;
  if (pl.pln.pclos && s.oldSubKind1) pl.pln.Typ = 1;
}

void RebuildWrite(TPlineEditState& s) {
  EntUpdate(s.pline);
  EntGet(s.pline, s.pline.own);
  PlineMeasureLabelsRefresh(s.pline, false);
  EditDraw(s.pline, 1);
}

void PlineRebuild(TPlineEditState& s, int16_t setA, int16_t setB) {
  const uint8_t keep = s.keepOriginals;
  // Cleared for the joins made here; the value from before returns at the end.
  s.keepOriginals = 0;
  TVec3 p{};
  // An open outline is joined from a free end, not from the clicked piece in its middle. A closed
  // one has no free end, so it keeps the piece that MakeCorner chose.
  if (!s.oldClosed && ChainEndFind(setA, setB, p)) {
    s.p1 = p;
    TEntRec e{};
    if (PickInSet(setA, p, e)) s.picked = e;
  }
  if (PlineJoinChain(s, false, true)) {
    // Holes go back into the first polyline built; those made from leftover pieces below get none.
    if (s.hasHoles) {
      SelSetClear(kHostSet);
      SelSetAdd(kHostSet, s.pline);
      TEntScan scan;
      ScanInitDefault(scan);
      ScanSetSelection(scan, kHoleSet);
      int16_t count = 0;
      PlineHolesAddSelected(s.pline, scan, count);
      SelSetClear(kHostSet);
    }
    RebuildFinish(s);
    RebuildWrite(s);
  }
  // Pieces left over (a corner that cut an open polyline) become polylines of their own.
  for (int guard = 0; guard < kGuard && SelSetCount(setA) > 0; ++guard) {
    SelSetClear(setB);
    TEntRec e{};
    // A leftover piece with a free end is the preferred start. A ring has none, so any member of
    // the set serves, with one of its ends as the point.
    if (ChainEndFind(setA, setB, p) && PickInSet(setA, p, e)) {
      s.p1 = p;
      s.picked = e;
    } else if (FirstInSet(setA, e)) {
      s.picked = e;
      TVec3 a{}, b{};
      ElemEnds(e, a, b);
      s.p1 = a;
    } else {
      break;
    }
    const int32_t before = SelSetCount(setA);
    // When a join fails the remaining pieces stay in the drawing as separate lines and arcs.
    if (!PlineJoinChain(s, false, true)) break;
    RebuildFinish(s);
    RebuildWrite(s);
    if (SelSetCount(setA) >= before) SelSetRemove(setA, s.picked);  // never loops on one piece
  }
  s.keepOriginals = keep;
}

void MakeCorner(TPlineEditState& s) {
  TEntRec& pl = s.pline;
  EntHighlight(false, pl, true, true);
  // These facts are noted now because the polyline is deleted when it is exploded, and
  // RebuildFinish needs them.
  s.oldClosed = pl.pln.pclos;
  s.oldHatched = pl.hatched != 0;
  s.oldSubKind1 = pl.pln.Typ == 1;
  // Everything up to UndoEndStep belongs to this step. The function has no return in between, and
  // one added there would leave the step open.
  UndoBeginStep();
  // The keeper is not added to the drawing; it only carries a copy of the attributes across the
  // explosion. The copy is deleted after the rebuild.
  EntInit(s.keeper, VXEntPln);
  if (!IsNil(pl.firstAtr)) AtrCopyList(CurDwgFile(), pl.firstAtr, CurDwgFile(), s.keeper.firstAtr, s.keeper.lastAtr);
  s.hasHoles = 0;
  if (!IsNil(pl.pln.firstHole)) {
    SelSetClear(kHoleSet);
    s.hasHoles = 1;
    TEntRec hole{};
    // Each release moves firstHole on, so the loop reads the head of the list again instead of
    // following links from the released hole.
    for (int guard = 0; guard < kGuard && !IsNil(pl.pln.firstHole); ++guard) {
      if (!PlineGetFrom(hole, pl.pln.firstHole, pl.file)) break;
      if (!PlineHoleRelease(pl, hole, true, kHoleSet, true)) break;
    }
  }
  EntGet(pl, pl.own);
  SelSetClear(kPieceSet);
  PlineExplodeToSet(pl, kPieceSet);
  TEntRec e1{}, e2{};
  const bool have1 = PickInSet(kPieceSet, s.p1, e1), have2 = PickInSet(kPieceSet, s.p2, e2);
  // Two clicks on the same segment find the same piece and so name no corner. The polyline has
  // been exploded by then, which is why this path also goes on to the rebuild.
  if (have1 && have2 && !LglAddrEqual(e1.own, e2.own)) {
    TVec3 corner{};
    if (ElemsCorner(e1, e2, corner)) {
      if (s.filletMode) PlineFilletCorner(s, e1, e2);
      else PlineChamferCorner(s, e1, e2);
    } else {
      EditInfo(kMsgNoCorner);
    }
    s.picked = e1;
  } else {
    // The pieces are joined again whatever was found at the clicks.
    EditInfo(kMsgNoCorner);
    if (have1) s.picked = e1;
    else FirstInSet(kPieceSet, s.picked);
  }
  PlineRebuild(s, kPieceSet, kSnapSet);
  if (!IsNil(s.keeper.firstAtr)) AtrDeleteAll(CurDwgFile(), s.keeper.firstAtr, s.keeper.lastAtr);
  SelSetClear(kHoleSet);
  SelSetClear(kSnapSet);
  SelSetClear(kPieceSet);
  s.step = kStFirst;
  UndoEndStep(s.filletMode ? kUndoFillet : kUndoChamfer);
}

void CornerKeys(const TPlineEditState& s) {
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, s.filletMode ? kLabelRadius : kLabelDistances, true);
  SetToggleKeyMsg(6, kLabelSearch, ScanLayerSearchOn(), true);
  SetExitKey();
}

void ToChoose(TPlineEditState& s) {
  s.showValues = 1;
  s.step = kStChoose;
  EditPrompt(kPromptLeave);
}

// Remembers the asking step, so a length changed between the two clicks leads back to the second
// click with the first one kept.
void LengthsKey(TPlineEditState& s, int16_t from) {
  s.savedStep = from;
  s.step = s.filletMode ? kStRadius : kStDist1;
}

void AnswerFirst(TPlineEditState& s) {
  if (s.pt.resultKind != 0) {
    const int16_t key = s.pt.keyCode;
    if (key == kKeyF1) LengthsKey(s, kStFirst);
    else if (key == kKeyF6) TrimFlipLayerSearch();
    else if (key == kKeyExit) ToChoose(s);
    return;
  }
  TEntRec pl{}, hole{};
  if (!PickPline(s.pt.point, pl)) {
    EditInfo(kMsgNoPline);
    return;
  }
  // Corners of holes are not edited here. A click nearer to a hole is refused, and the step stays
  // the same for another try.
  if (PlineHoleNearest(pl, hole, s.pt.point)) {
    EditInfo(kMsgAtHole);
    return;
  }
  EntHighlight(true, pl, true, true);
  s.pline = pl;
  s.p1 = s.pt.point;
  s.step = kStSecond;
}

void AnswerSecond(TPlineEditState& s) {
  // Any key other than F1 and F6 leaves here, whereas the first step leaves only on the exit key.
  // Leaving also removes the highlight set by the first click.
  if (s.pt.resultKind != 0) {
    const int16_t key = s.pt.keyCode;
    if (key == kKeyF1) {
      LengthsKey(s, kStSecond);
    } else if (key == kKeyF6) {
      TrimFlipLayerSearch();
    } else {
      ToChoose(s);
      HighlightClearAll(true, true);
    }
    return;
  }
  // The polyline is read again, since the stored record may no longer be valid by the second
  // click.
  if (!EntGetChecked(s.pline, s.pline.own)) {
    ToChoose(s);
    return;
  }
  TEntRec pl{}, hole{};
  if (!PickPline(s.pt.point, pl)) {
    EditInfo(kMsgNoPline);
    return;
  }
  if (!LglAddrEqual(pl.own, s.pline.own)) {
    EditInfo(kMsgOther);
    return;
  }
  if (PlineHoleNearest(pl, hole, s.pt.point)) {
    EntHighlight(false, s.pline, true, true);
    EditDraw(s.pline, 1);
    EditInfo(kMsgNoCorner);
    s.step = kStFirst;
    return;
  }
  s.p2 = s.pt.point;
  MakeCorner(s);
  s.step = kStFirst;
}
}  // namespace

void PlineCornerAnswer(TPlineEditState& s) {
  switch (s.step) {
    case kStFirst: AnswerFirst(s); break;
    case kStSecond: AnswerSecond(s); break;
    case kStRadius: {
      TTrimSettings ts = TrimSettingsGet();
      // The sign is dropped, so an entry of -5 sets a radius of 5.
      ts.filletRadius = std::fabs(s.lengthValue);
      TrimSettingsPut(ts);
      ShowRadius();
      s.step = s.savedStep;
      break;
    }
    case kStDist1: {
      TTrimSettings ts = TrimSettingsGet();
      ts.chamfer1 = std::fabs(s.lengthValue);
      // The first distance is copied to the second, so entering 15 makes the next prompt offer 15
      // and an equal chamfer needs no second number.
      ts.chamfer2 = ts.chamfer1;
      TrimSettingsPut(ts);
      s.step = kStDist2;
      break;
    }
    case kStDist2: {
      TTrimSettings ts = TrimSettingsGet();
      ts.chamfer2 = std::fabs(s.lengthValue);
      TrimSettingsPut(ts);
      ChamferInfo();
      s.step = s.savedStep;
      break;
    }
    default: s.step = kStChoose; break;
  }
}

int16_t PlineCornerSetUp(TPlineEditState& s) {
  const TTrimSettings ts = TrimSettingsGet();
  switch (s.step) {
    case kStFirst:
    case kStSecond:
      CornerKeys(s);
      // The current values are shown once on entry; ToChoose sets the flag again for the next
      // time.
      if (s.step == kStFirst && s.showValues) {
        if (s.filletMode) ShowRadius();
        else ChamferInfo();
        s.showValues = 0;
      }
      EditPrompt(s.step == kStSecond ? kPromptSecond : s.filletMode ? kPromptFillet : kPromptChamfer);
      // Clears the previous answer, so an old key or point cannot be taken for the new one.
      s.pt = TPointArgRec{};
      CallGetPoint(0, s.pt, s.result);
      return s.result;
    case kStRadius:
      EditMenuName(kMenuRadius);
      // The same field carries the offered value in and the entered length out, so it is loaded
      // from the settings before each question.
      s.lengthValue = ts.filletRadius;
      CallGetLengthKeys(kPromptRadius, &s.lengthValue, 1, s.len, s.result);
      return s.result;
    case kStDist1:
      EditMenuName(kMenuRadius);
      s.lengthValue = ts.chamfer1;
      CallGetLengthKeys(kPromptDist1, &s.lengthValue, 1, s.len, s.result);
      return s.result;
    case kStDist2:
      EditMenuName(kMenuRadius);
      s.lengthValue = ts.chamfer2;
      CallGetLengthKeys(kPromptDist2, &s.lengthValue, 1, s.len, s.result);
      return s.result;
    default: return kResultDone;
  }
}
