// Wall coordinate systems and boxes as entity records, hinge frames and
// symbol points in wall coordinates.
#include "kernel/geometry/wallents.h"

#include <cmath>
#include <numbers>

#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plinecross.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/vecmath.h"

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

void LineEnt(TEntRec& e, const TVec3& a, const TVec3& b) {
  EntInit(e, VXEntLin);
  e.lin.pt1 = a;
  e.lin.pt2 = b;
}

// A line between two wall-local points, in world.
void LocalLineEnt(const TWaCo& W, const TVec3& a, const TVec3& b, TEntRec& e) {
  TVec3 p, q;
  WaCo2Wrld(W, a, p);
  WaCo2Wrld(W, b, q);
  LineEnt(e, p, q);
}

}  // namespace

void WaCoToEntity(const TWaCo& W, TEntRec& e) {
  if (!W.IsArc) {
    TVec3 a, b;
    WaCoGetLine(W, a, b);
    LineEnt(e, a, b);
    return;
  }
  TVec3 c;
  float r = 0, a0 = 0, a1 = 0;
  bool ccw = false;
  WaCoGetArc(W, c, r, a0, a1, ccw);
  // The angles are put in counter-clockwise order before the sweep is taken; the CCW field keeps
  // the system's own sense, which OutlineAppendEntity needs to undo the swap.
  if (!ccw) std::swap(a0, a1);
  const float s = a1 - a0;
  if (s > 1e-4f) {
    EntInit(e, std::fabs(s) > kTwoPi - 1e-4f ? VXEntCrc : VXEntArc);
    e.arc.Center = TVec3{c.x, c.y, W.Base};
    e.arc.Radius = r;
    e.arc.Startang = a0;
    e.arc.Endang = a1;
    e.arc.base = W.Base;
    e.arc.hite = W.Hite;
    e.arc.CCW = ccw ? 1 : 0;
    return;
  }
  // A sweep of 1e-4 or less becomes a straight line from the start at Base to the end at Hite.
  TVec3 p{0, 0, W.Base}, q{0, 0, W.Hite};
  PolarOffset(c, r, a0, p.x, p.y);
  PolarOffset(c, r, a1, q.x, q.y);
  LineEnt(e, p, q);
}

// Edges 1 to 4 run right side, front, left side, back, each starting in plan where the one before
// ended, so that WaCoBoxPolyline can chain them into a closed outline. An edge whose face flag is
// clear gives false and leaves e alone.
bool WaCoBoxEdgeEntity(const TWaCoBox& B, const TWaCo& W, int16_t edge, TEntRec& e) {
  // A side: W moved across to x over back..front, reversed for the left side.
  auto side = [&](float x, float back, float front, bool reversed) {
    TWaCo s;
    WaCoMoveSidewards(W, s, x - W.Axis);
    // The range is set after the move because each side of the box has its own ends.
    s.Back = back;
    s.Front = front;
    if (reversed) WaCoTurnDirection(s, s);
    WaCoToEntity(s, e);
    return true;
  };
  switch (edge) {
    case 1:
      return B.FaceRight && side(B.XRight, B.BackRight, B.FrontRight, false);
    case 2:
      if (!B.FaceFront) return false;
      LocalLineEnt(W, TVec3{B.XRight, B.FrontRight, B.ZBottom}, TVec3{B.XLeft, B.FrontLeft, B.ZTop}, e);
      return true;
    case 3:
      return B.FaceLeft && side(B.XLeft, B.BackLeft, B.FrontLeft, true);
    case 4:
      if (!B.FaceBack) return false;
      LocalLineEnt(W, TVec3{B.XLeft, B.BackLeft, B.ZBottom}, TVec3{B.XRight, B.BackRight, B.ZTop}, e);
      return true;
    default:
      return false;
  }
}

// Builds a matrix whose rows are the wall direction, its plan normal and z, with the hinge corner
// as the origin. For a wall along +x, hinge 0 gives rows (1, 0) and (0, -1); toggling the end
// turns only the first into (-1, 0) and moves the origin to the other end.
void WaCoHingeFrame(const TWaCo& W, bool toggleEnd, TMat4& m) {
  int h = W.Hinge & 3;
  if (toggleEnd) h ^= kHingeFront;
  TVec3 ml, mw, d;
  WaCoGetPoint(W, ml, 0, 0, 0);
  WaCo2Wrld(W, ml, mw);
  WaCoDirection(W, mw, d);
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len > 0) d.x /= len, d.y /= len;
  // The corner of the hinge value in use: the toggled frame sits at the far end.
  TWaCo hw = W;
  // Only the corner lookup sees the toggled hinge; the conversion to world uses W itself.
  hw.Hinge = uint16_t(h);
  TVec3 kl, k;
  WaCoGetHinge(hw, kl, 0, 0, 0);
  WaCo2Wrld(W, kl, k);
  const float sx = (h & kHingeFront) ? -1.0f : 1.0f;
  // Row 1: (dy, -dx) for hinge values 0 and 2, (-dy, dx) for 1 and 3.
  const float sy = (h & kHingeRight) ? -1.0f : 1.0f;
  MatrixUnit(m);
  m.m[0] = sx * d.x, m.m[1] = sx * d.y;
  m.m[4] = sy * d.y, m.m[5] = -sy * d.x;
  m.m[12] = k.x, m.m[13] = k.y, m.m[14] = k.z;
}

// With Axis 0, Width 10 and s = 1, a P.y of 2 gives x = 3 with side set and -3 without, 2 inwards
// from either face. P.z is not scaled.
void SymbolToWallPoint(const TVec3& P, const TWaCo& W, bool side, TVec3& out, float s, bool end) {
  out.x = side ? W.Axis - P.y * s + W.Width / 2 : P.y * s + W.Axis - W.Width / 2;
  out.y = end ? W.Front - P.x * s : P.x * s + W.Back;
  out.z = P.z;
}

bool OutlineAppendEntity(const TEntRec& e, TEntRec& pline) {
  // A full circle is refused too, so WaCoBoxPolyline fails for a wall side that closes on itself.
  if (e.kind != VXEntLin && e.kind != VXEntArc) return false;
  TPolyvertRec v;
  PolyvertInit(v);
  if (e.kind == VXEntArc && !e.arc.CCW) {
    // Made counter-clockwise by WaCoToEntity: back to the system's sense.
    TEntRec a = e;
    std::swap(a.arc.Startang, a.arc.Endang);
    EntToPolyvert(a, v, false);
  } else {
    EntToPolyvert(e, v, true);
  }
  return PolyvertAddTo(v, pline.pln.firstVert, pline.pln.lastVert, pline.file);
}

bool WaCoBoxPolyline(const TWaCo& W, TEntRec& pline) {
  EntInit(pline, VXEntPln);
  TOpenDrawing* d = Dwg();
  // The polyline is stored first, since the vertices are then appended to its chain in its file.
  if (!d || !EntAdd(pline, d->pen, DwgCurLayer())) {
    SetNil(pline.own);
    return false;
  }
  pline.pln.pclos = 1;
  TWaCoBox box;
  WaCoCutBox(W, box, 0, 0);
  bool ok = true;
  for (int16_t edge = 1; edge <= 4 && ok; ++edge) {
    TEntRec e;
    ok = WaCoBoxEdgeEntity(box, W, edge, e) && OutlineAppendEntity(e, pline);
  }
  // The update writes the chain heads gathered in the record. After any failure the polyline is
  // deleted and own is nil, so no partial outline remains.
  if (ok && EntUpdate(pline)) return true;
  EntDelete(pline);
  SetNil(pline.own);
  return false;
}

// Only the across position is limited; y and z are kept. With Axis 0 and Width 10, a vertex at x =
// 7 moves to 5.
void PolyvertClampToWall(const TWaCo& W, const TLglAddr& first, TPageFile* file) {
  const float lo = W.Axis - W.Width / 2, hi = W.Axis + W.Width / 2;
  TPolyvertRec v;
  for (TLglAddr a = first; !IsNil(a) && PolyvertGetFrom(v, a, first, file); a = v.next) {
    TVec3 q;
    Wrld2WaCo(W, v.point, q);
    q.x = std::fmin(std::fmax(q.x, lo), hi);
    WaCo2Wrld(W, q, v.point);
    PolyvertUpdate(v);
    // The last flag ends the walk even when next is not nil.
    if (v.last) break;
  }
}

// The wall outline is a temporary entity in the drawing, deleted before returning. Crossings are
// tagged before the vertices are clamped, while the polyline still has its old shape. If the
// outline cannot be built, pl stays unchanged.
void PlineClampToWall(TEntRec& pl, const TWaCo& W) {
  TEntRec box;
  if (!WaCoBoxPolyline(W, box)) return;
  if (EntGet(pl, pl.own)) {
    PlineTagCrossings(pl, box);
    PolyvertClampToWall(W, pl.pln.firstVert, pl.file);
    TEntRec inner;
    int guard = 0;
    for (TLglAddr a = pl.pln.firstHole; !IsNil(a) && guard < 100000 && PlineGetFrom(inner, a, pl.file); ++guard) {
      if (!EntGet(box, box.own)) break;
      PlineTagCrossings(inner, box);
      PolyvertClampToWall(W, inner.pln.firstVert, inner.file);
      a = inner.next;
    }
  }
  if (EntGet(box, box.own)) EntDelete(box);
  // The caller's record is read again so that it matches what is stored after the changes.
  EntGet(pl, pl.own);
}

bool EntAtrCopyList(const TEntRec& source, TEntRec& target) {
  return AtrCopyList(source.file, source.firstAtr, target.file, target.firstAtr, target.lastAtr);
}
