// Entity transforms: enlarge, move, rotate, the general 4 x 4 transform and
// the transform record that chooses between them.

#include "kernel/expansion/transform.h"

#include <array>
#include <cmath>
#include <cstring>

#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"
#include "kernel/geometry/waco.h"
#include "kernel/expansion/dimexpand.h"
#include "kernel/expansion/expport.h"

namespace {

constexpr int kMaxList = 1 << 20;  // a longer linked list is taken as damaged

// The entity's layer can be read and may not be worked on.
bool LayerBlocks(const TEntRec& e) {
  IEntityStore* s = EntStore();
  if (!s || IsNil(e.layer)) return false;
  TLyrRec l;
  if (!s->GetLyr(e.layer, l)) return false;
  return !s->LyrIsUsable(l);
}

// Every record of a linked list in the entity store from first on: get
// fetches one; those that keep accepts go to f and are written back with
// put. A list longer than kMaxList is taken as damaged.
template <class Rec, class Put, class Keep, class F>
void EachStored(TLglAddr at, bool (IEntityStore::*get)(const TLglAddr&, Rec&), Put put, Keep keep, F f) {
  IEntityStore* s = EntStore();
  if (!s) return;
  Rec r;
  for (int n = 0; n < kMaxList && !IsNil(at); ++n) {
    if (!(s->*get)(at, r)) break;
    const TLglAddr next = r.next;
    if (keep(r)) {
      f(r);
      if (put) (s->*put)(r);
    }
    at = next;
  }
}

constexpr auto kAll = [](const auto&) { return true; };

// Every vertex of a vertex list, written back after f changed it.
template <class F>
void EachVertex(const TLglAddr& first, F f) {
  EachStored(first, &IEntityStore::VertGet, &IEntityStore::VertPut, kAll, f);
}

// Every vertex of every loop of a polyline: its own list, then each inner polyline's.
template <class F>
void EachLoopVertex(const TEntRec& pl, F f) {
  EachVertex(pl.pln.firstVert, f);
  bool (IEntityStore::*readOnly)(TEntRec&) = nullptr;  // the inner polylines stay as they are
  EachStored(pl.pln.firstHole, &IEntityStore::EntGet, readOnly, kAll,
             [&](TEntRec& inner) { EachVertex(inner.pln.firstVert, f); });
}

// Every attribute shown with a point, written back after f changed it.
template <class F>
void EachShownAtr(const TEntRec& e, F f) {
  EachStored(e.firstAtr, &IEntityStore::AtrGet, &IEntityStore::AtrUpdate,
             [](const TAtrRec& a) { return a.visible != 0; }, f);
}

// Every hole of a polygon or slab, written back after f changed it.
template <class F>
void EachHole(const TEntRec& e, F f) {
  EachStored(e.ply.firstHole, &IEntityStore::HoleGet, &IEntityStore::HolePut, kAll, f);
}

// Every part (opening, junction) of a wall, written back after f changed it.
template <class F>
void EachWallPart(const TEntRec& wall, F f) {
  EachStored(wall.wall.firstChild, &IEntityStore::EntGet, &IEntityStore::EntUpdate,
             [](const TEntRec& p) { return p.kind == VXEntWallOpen || p.kind == VXEntWallJunc; }, f);
}

void Hatch(TEntRec& e, const TMat4& m) {
  if (e.hatched)
    if (IEntityStore* s = EntStore()) s->EntTransformHatch(e, m);
}

float ShiftAngle(float a, float by) {
  a += by;
  for (int n = 0; n < 64 && a >= kTwoPiF; ++n) a -= kTwoPiF;
  return a;
}

// The dimension's points: the five defining points and the leader.
template <class F>
void EachDimPoint(TEntDimPart& d, F f) {
  f(d.dmpt1);
  f(d.dmpt2);
  f(d.dmpt3);
  f(d.dmtxtpt);
  f(d.frstpt);
  if (d.dmldr) {
    const int n = d.dmlpts < 0 ? 0 : (d.dmlpts > kDimMaxLeaderPoints ? kDimMaxLeaderPoints : d.dmlpts);
    for (int i = 0; i < n; ++i) f(d.dmldrpt[i]);
  }
}
// Its seven size values.
template <class F>
void EachDimSize(TEntDimPart& d, F f) {
  for (float* v : {&d.dmexo1, &d.dmexo2, &d.dmexe, &d.dmdli, &d.dmovr, &d.dmtxtsz, &d.dmarrsz}) f(*v);
}

int CurvePoints(const TEntRec& e) {
  const int n = e.bez.num;
  return n < 0 ? 0 : (n > kCurveMaxPoints ? kCurveMaxPoints : n);
}

}  // namespace

void RotateRecInit(TRotateRec& r, float cx, float cy, float angle) {
  r.cosA = std::cos(angle);
  r.sinA = std::sin(angle);
  r.centre = TVec3{cx, cy, 0};
  r.angle = angle;
}

// ---- What each kind does under the transforms ----------------------------------------------

namespace {

// Enlarging about c by the factors f.
struct TScale {
  TVec3 c, f;
  void P2(TVec3& p) const {
    p.x = c.x + (p.x - c.x) * f.x;
    p.y = c.y + (p.y - c.y) * f.y;
  }
  void P3(TVec3& p) const {
    P2(p);
    Z(p.z);
  }
  void Z(float& z) const { z = c.z + (z - c.z) * f.z; }
};

// Moving by v.
struct TShift {
  TVec3 v;
  void P2(TVec3& p) const {
    p.x += v.x;
    p.y += v.y;
  }
  void P3(TVec3& p) const {
    P2(p);
    p.z += v.z;
  }
  void Wa(TWaCo& w) const {
    TWaCo out;
    WaCoMove(w, v, out);
    w = out;
  }
};

// Turning in the plan about a centre.
struct TTurn {
  float ca, sa, cx, cy, angle;
  void R(TVec3& p) const {
    const float x = p.x - cx, y = p.y - cy;
    p.x = cx + x * ca - y * sa;
    p.y = cy + x * sa + y * ca;
  }
  void Sh(float& a) const { a = ShiftAngle(a, angle); }
};

struct TXf {
  const TMat4& M;
  bool mirrored;
  void Plan(TVec3& p) const {
    TVec3 q = p;
    MatrixTransformTo2D(p, M, q);
    p = q;
  }
  void Full(TVec3& p) const { MatrixTransformCopy(p, M); }
  // An elevation h at the plan point ref, carried through M.
  float Elev(const TVec3& ref, float h) const {
    TVec3 q;
    MatrixTransform(TVec3{ref.x, ref.y, h}, M, q);
    return q.z;
  }
  // The direction angle a after the transform (plan).
  float Angle(float a) const {
    const TVec3 d{std::cos(a), std::sin(a), 0};
    const float x = d.x * M.m[0] + d.y * M.m[4], y = d.x * M.m[1] + d.y * M.m[5];
    return AngleOfXY(x, y);
  }
  // Length factor of the plan part (square root of its determinant).
  float PlanScale() const { return std::sqrt(std::fabs(M.m[0] * M.m[5] - M.m[1] * M.m[4])); }
  void WaCo(TWaCo& w) const {
    TWaCo out;
    WaCoTransform(w, M, out);
    w = out;
  }
};

// A text's insertion point, angle and size through the transform, with the
// mirrored-text rule.
void TextTransform(const TXf& x, TVec3& start, float& ang, float& size, float slant, float width) {
  const TVec3 p1 = start;
  TVec3 p2{start.x + width * std::cos(ang), start.y + width * std::sin(ang), start.z};
  TVec3 q1 = p1, q2 = p2;
  x.Plan(q1);
  x.Plan(q2);
  const float dx = q2.x - q1.x, dy = q2.y - q1.y;
  const float newWidth = std::sqrt(dx * dx + dy * dy);
  if (width > 1e-6f && newWidth > 1e-6f) size *= newWidth / width;
  else size *= x.PlanScale();
  if (!x.mirrored) {
    start = q1;
    ang = newWidth > 1e-6f ? AngleOfXY(dx, dy) : x.Angle(ang);
    return;
  }
  start = q2;
  float a = newWidth > 1e-6f ? AngleOfXY(-dx, -dy) : x.Angle(ang) + kPiF;
  if (ExpandSwitches().readableText) {
    float a0 = std::fmod(a, kTwoPiF);
    if (a0 < 0) a0 += kTwoPiF;
    if (a0 > kHalfPiF && a0 <= 3 * kHalfPiF) {
      a = a0 + kPiF;
      const float d = size * std::cos(slant);
      start.x += d * std::sin(a);
      start.y -= d * std::cos(a);
    }
  }
  ang = a;
}

float TextWidthOf(const TEntRec& t) {
  if (IEntityStore* s = EntStore()) return s->TextWidth(t);
  return t.text.txtsiz * (t.text.aspect > 0 ? t.text.aspect : 1.0f) * float(t.text.txt[0]);
}

// Every wall part (opening, junction) of a wall through f's system change.
template <class F>
void EachPartSystem(const TEntRec& wall, F f) {
  EachWallPart(wall, [&](TEntRec& p) {
    if (p.kind == VXEntWallOpen) {
      f(p.wopen.Bound);
    } else {
      f(p.junc.Bound);
      f(p.junc.Surf);
    }
  });
}

int PolyPoints(const TEntRec& e) {
  return e.ply.npnts < 0 ? 0 : (e.ply.npnts > kPolyMaxPoints ? kPolyMaxPoints : e.ply.npnts);
}

// One kind's rules. A kind without an enlarge, move or rotate rule of its
// own is carried by its general transform through the matrix of that step;
// one without a general transform has no geometry of its own.
struct TKindXf {
  void (*enlarge)(TEntRec& e, const TScale& s);
  void (*move)(TEntRec& e, const TShift& s);
  void (*rotate)(TEntRec& e, const TTurn& t);
  void (*transform)(TEntRec& e, const TXf& x, const TMat4& M);
  bool is3D;   // kept as it is in 3D (EntIs3D)
  bool whole;  // the transform record always applies the general transform
};

// -- 1 line; 8 3D line, 31 auxiliary line (general transform only)
void LineEnlarge(TEntRec& e, const TScale& s) { s.P3(e.lin.pt1), s.P3(e.lin.pt2); }
void LineMove(TEntRec& e, const TShift& s) { s.P3(e.lin.pt1), s.P3(e.lin.pt2); }
void LineRotate(TEntRec& e, const TTurn& t) { t.R(e.lin.pt1), t.R(e.lin.pt2); }
void LineTransform(TEntRec& e, const TXf& x, const TMat4&) { x.Full(e.lin.pt1), x.Full(e.lin.pt2); }

// -- 2 circle, 4 arc
void CircleEnlarge(TEntRec& e, const TScale& s) {
  s.P2(e.arc.Center);
  e.arc.Radius *= s.f.x;
  s.Z(e.arc.base);
  s.Z(e.arc.hite);
  e.arc.Center.z = e.arc.base;
}
void CircleMove(TEntRec& e, const TShift& s) {
  s.P2(e.arc.Center);
  e.arc.base += s.v.z;
  e.arc.hite += s.v.z;
  e.arc.Center.z = e.arc.base;
}
void CircleRotate(TEntRec& e, const TTurn& t) { t.R(e.arc.Center); }
void ArcRotate(TEntRec& e, const TTurn& t) {
  t.R(e.arc.Center);
  t.Sh(e.arc.Startang);
  t.Sh(e.arc.Endang);
}
void CircleTransform(TEntRec& e, const TXf& x, const TMat4& M) {
  const TVec3 ref = e.arc.Center;
  e.arc.base = x.Elev(ref, e.arc.base);
  e.arc.hite = x.Elev(ref, e.arc.hite);
  x.Plan(e.arc.Center);
  e.arc.Radius *= MatrixScaleX(M);
  e.arc.Center.z = e.arc.base;
}
void ArcTransform(TEntRec& e, const TXf& x, const TMat4& M) {
  TEntArcPart& a = e.arc;
  const TVec3 c0 = a.Center;
  const bool full = std::fabs(a.Endang - a.Startang - kTwoPiF) < 1e-5f;
  TVec3 A{c0.x + a.Radius * std::cos(a.Startang), c0.y + a.Radius * std::sin(a.Startang), 0};
  TVec3 B{c0.x + a.Radius * std::cos(a.Endang), c0.y + a.Radius * std::sin(a.Endang), 0};
  a.base = x.Elev(c0, a.base);
  a.hite = x.Elev(c0, a.hite);
  x.Plan(A);
  x.Plan(B);
  x.Plan(a.Center);
  a.Radius *= MatrixScaleX(M);
  float s = AngleOfXY(A.x - a.Center.x, A.y - a.Center.y);
  float t = AngleOfXY(B.x - a.Center.x, B.y - a.Center.y);
  if (x.mirrored) std::swap(s, t);  // the arc runs the other way round
  if (full) t = s + kTwoPiF;
  a.Startang = s;
  a.Endang = t;
  if (!full) FixAngs(a.Startang, a.Endang);
  a.Center.z = a.base;
}

// -- 3 Bezier curve, 9 B-spline
void CurveEnlarge(TEntRec& e, const TScale& s) {
  for (int i = 0; i < CurvePoints(e); ++i) s.P2(e.bez.control[i]);
  s.Z(e.bez.base);
  s.Z(e.bez.hite);
}
void CurveMove(TEntRec& e, const TShift& s) {
  for (int i = 0; i < CurvePoints(e); ++i) s.P2(e.bez.control[i]);
  e.bez.base += s.v.z;
  e.bez.hite += s.v.z;
}
void CurveRotate(TEntRec& e, const TTurn& t) {
  for (int i = 0; i < CurvePoints(e); ++i) t.R(e.bez.control[i]);
}
// A mirror or a shear, which the transform record does not take apart.
void CurveTransform(TEntRec& e, const TXf& x, const TMat4&) {
  const TVec3 ref = CurvePoints(e) > 0 ? e.bez.control[0] : TVec3{0, 0, 0};
  for (int i = 0; i < CurvePoints(e); ++i) x.Plan(e.bez.control[i]);
  e.bez.base = x.Elev(ref, e.bez.base);
  e.bez.hite = x.Elev(ref, e.bez.hite);
}

// -- 5 marker (general transform only)
void MarkTransform(TEntRec& e, const TXf& x, const TMat4&) { x.Full(e.mrk.mrkpnt); }

// -- 6 ellipse
void EllipseEnlarge(TEntRec& e, const TScale& s) {
  s.P2(e.ell.cent);
  e.ell.rads.x *= s.f.x;
  e.ell.rads.y *= s.f.y;
  s.Z(e.ell.base);
  s.Z(e.ell.hite);
}
void EllipseMove(TEntRec& e, const TShift& s) {
  s.P2(e.ell.cent);
  e.ell.base += s.v.z;
  e.ell.hite += s.v.z;
}
void EllipseRotate(TEntRec& e, const TTurn& t) {
  t.R(e.ell.cent);
  t.Sh(e.ell.ang3);
}
void EllipseTransform(TEntRec& e, const TXf& x, const TMat4&) {
  TEntEllipsePart& el = e.ell;
  const TVec3 c0 = el.cent;
  TVec3 a1{c0.x + el.rads.x * std::cos(el.ang3), c0.y + el.rads.x * std::sin(el.ang3), 0};
  TVec3 a2{c0.x - el.rads.y * std::sin(el.ang3), c0.y + el.rads.y * std::cos(el.ang3), 0};
  el.base = x.Elev(c0, el.base);
  el.hite = x.Elev(c0, el.hite);
  x.Plan(el.cent);
  x.Plan(a1);
  x.Plan(a2);
  el.rads.x = std::hypot(a1.x - el.cent.x, a1.y - el.cent.y);
  el.rads.y = std::hypot(a2.x - el.cent.x, a2.y - el.cent.y);
  el.ang3 = AngleOfXY(a1.x - el.cent.x, a1.y - el.cent.y);
  if (x.mirrored) {
    const float s = el.ang1, t = el.ang2;
    el.ang1 = kTwoPiF - t;
    el.ang2 = kTwoPiF - s;
  }
}

// -- 7 text
void TextEnlarge(TEntRec& e, const TScale& s) {
  s.P2(e.text.start);
  s.Z(e.text.base);
  s.Z(e.text.hite);
  e.text.txtsiz *= s.f.x;
}
void TextMove(TEntRec& e, const TShift& s) {
  s.P2(e.text.start);
  e.text.base += s.v.z;
  e.text.hite += s.v.z;
}
void TextRotate(TEntRec& e, const TTurn& t) {
  t.R(e.text.start);
  t.Sh(e.text.ang);
}
void TextTransformKind(TEntRec& e, const TXf& x, const TMat4&) {
  const TVec3 ref = e.text.start;
  e.text.base = x.Elev(ref, e.text.base);
  e.text.hite = x.Elev(ref, e.text.hite);
  TextTransform(x, e.text.start, e.text.ang, e.text.txtsiz, e.text.slant, TextWidthOf(e));
}

// -- 10 dimension
void DimEnlarge(TEntRec& e, const TScale& s) {
  EachDimPoint(e.dim, [&](TVec3& p) { s.P2(p); });
  const float k = (s.f.x + s.f.y) / 2;
  EachDimSize(e.dim, [&](float& v) { v *= k; });
  e.dim.dmman = 0;
}
void DimMove(TEntRec& e, const TShift& s) {
  EachDimPoint(e.dim, [&](TVec3& p) { s.P2(p); });
  e.dim.base += s.v.z;
  e.dim.hite += s.v.z;
}
void DimRotate(TEntRec& e, const TTurn& t) {
  // A text above the line turns as placed by hand: an automatic one first
  // takes the point and angle it is drawn at, so it turns from there.
  if (e.dim.dmtad && !e.dim.dmman) DimTextPlacementUpdate(e);
  if (e.dim.dmtype == 0 || e.dim.dmtype == 1) {
    e.dim.dmang = e.dim.dmtype == 0 ? 0.0f : kHalfPiF;
    e.dim.dmtype = 3;
  }
  EachDimPoint(e.dim, [&](TVec3& p) { t.R(p); });
  t.Sh(e.dim.dmang);
  t.Sh(e.dim.dmtang);
  if (e.dim.dmtad) e.dim.dmman = 1;
}
void DimTransform(TEntRec& e, const TXf& x, const TMat4&) {
  TEntDimPart& d = e.dim;
  const TVec3 ref = d.dmpt1;
  const float along = d.dmtype == 0 ? 0.0f : d.dmtype == 1 ? kHalfPiF : d.dmang;
  const float turned = x.Angle(along);
  if ((d.dmtype == 0 || d.dmtype == 1) && std::fabs(turned - along) > 1e-6f) d.dmtype = 3;
  if (d.dmtype != 0 && d.dmtype != 1) d.dmang = turned;
  d.dmtang = x.Angle(d.dmtang);
  EachDimPoint(d, [&](TVec3& p) { x.Plan(p); });
  const float k = x.PlanScale();
  EachDimSize(d, [&](float& v) { v *= k; });
  d.base = x.Elev(ref, d.base);
  d.hite = x.Elev(ref, d.hite);
}

// -- 11 symbol, 12 reference drawing; 13, 16, 17, 19, 20, 24 solids; 26 revolved
void SymTransform(TEntRec& e, const TXf&, const TMat4& M) { MatrixConcat(e.sym.modmat, M); }
void SolidTransform(TEntRec& e, const TXf&, const TMat4& M) { MatrixConcat(e.sol.modmat, M); }
void RevTransform(TEntRec& e, const TXf&, const TMat4& M) { MatrixConcat(e.rev.modmat, M); }

// -- 14 polygon, 23 slab (with their holes)
void PolyTransform(TEntRec& e, const TXf& x, const TMat4&) {
  EachHole(e, [&](TEntRec& h) {
    for (int i = 0; i < PolyPoints(h); ++i) x.Full(h.ply.poly[i]);
  });
  for (int i = 0; i < PolyPoints(e); ++i) x.Full(e.ply.poly[i]);
  x.Full(e.ply.thick);
}

// -- 15 property
void PropEnlarge(TEntRec& e, const TScale& s) {
  s.P2(e.prp.prop_strt);
  e.prp.prop_size *= s.f.x;
}
void PropMove(TEntRec& e, const TShift& s) { s.P3(e.prp.prop_strt); }
void PropRotate(TEntRec& e, const TTurn& t) {
  t.R(e.prp.prop_strt);
  t.Sh(e.prp.prop_ang);
}
void PropTransform(TEntRec& e, const TXf& x, const TMat4&) {
  e.prp.prop_ang = x.Angle(e.prp.prop_ang);
  e.prp.prop_size *= x.PlanScale();
  x.Full(e.prp.prop_strt);
}

// -- 18 contour, 21 Bezier surface, 22 skew box, 30 carcass (general transform only)
void ContourTransform(TEntRec& e, const TXf& x, const TMat4&) {
  const int n = e.cnt.cnpnt < 0 ? 0 : (e.cnt.cnpnt > kContourMaxKnots ? kContourMaxKnots : e.cnt.cnpnt);
  for (int i = 0; i < n; ++i) x.Full(e.cnt.cknot[i]);
  if (e.cnt.cmode == 2) {
    x.Full(e.cnt.ctang1);
    x.Full(e.cnt.ctang2);
  }
}
void SurfTransform(TEntRec& e, const TXf& x, const TMat4&) {
  for (TVec3& p : e.srf.bez) x.Full(p);
}
void BoxTransform(TEntRec& e, const TXf& x, const TMat4&) {
  for (TVec3* p : {&e.blk.spnt1, &e.blk.spnt2, &e.blk.spnt3, &e.blk.spnt4}) x.Full(*p);
}
void CarcassTransform(TEntRec& e, const TXf& x, const TMat4&) {
  for (TVec3* p : {&e.roh.rbFront1, &e.roh.rbFront2, &e.roh.rbBack1, &e.roh.rbBack2}) x.Full(*p);
}

// -- 25 polyline (its vertices and inner polylines)
void PlineEnlarge(TEntRec& e, const TScale& s) {
  s.Z(e.pln.base);
  s.Z(e.pln.hite);
  EachLoopVertex(e, [&](TVertexData& v) { s.P3(v.point); });
}
void PlineMove(TEntRec& e, const TShift& s) {
  e.pln.base += s.v.z;
  e.pln.hite += s.v.z;
  EachLoopVertex(e, [&](TVertexData& v) { s.P3(v.point); });
}
void PlineRotate(TEntRec& e, const TTurn& t) {
  EachLoopVertex(e, [&](TVertexData& v) { t.R(v.point); });
}
void PlineTransform(TEntRec& e, const TXf& x, const TMat4&) {
  TVec3 ref{0, 0, 0};
  bool haveRef = false;
  EachLoopVertex(e, [&](TVertexData& v) {
    if (!haveRef) {
      ref = v.point;
      haveRef = true;
    }
    x.Plan(v.point);
    if (x.mirrored && v.kind == 1) v.bulge = -v.bulge;
  });
  e.pln.base = x.Elev(ref, e.pln.base);
  e.pln.hite = x.Elev(ref, e.pln.hite);
}

// -- 32 wall (with its parts), 33 wall opening, 34 wall junction, 36 roof connection
void WallMove(TEntRec& e, const TShift& s) {
  s.Wa(e.wall.Bound);
  EachPartSystem(e, [&](TWaCo& w) { s.Wa(w); });
}
void OpeningMove(TEntRec& e, const TShift& s) { s.Wa(e.wopen.Bound); }
void JunctionMove(TEntRec& e, const TShift& s) {
  s.Wa(e.junc.Bound);
  s.Wa(e.junc.Surf);
}
void WallTransform(TEntRec& e, const TXf& x, const TMat4&) {
  x.WaCo(e.wall.Bound);
  EachPartSystem(e, [&](TWaCo& w) { x.WaCo(w); });
}
void OpeningTransform(TEntRec& e, const TXf& x, const TMat4&) { x.WaCo(e.wopen.Bound); }
void JunctionTransform(TEntRec& e, const TXf& x, const TMat4&) {
  x.WaCo(e.junc.Bound);
  x.WaCo(e.junc.Surf);
}
void RoofTransform(TEntRec& e, const TXf& x, const TMat4&) { x.WaCo(e.roof.Bound); }

// -- 35 wall dimension: enlarge, move and rotate leave it (it follows its wall)
void KeepScale(TEntRec&, const TScale&) {}
void KeepShift(TEntRec&, const TShift&) {}
void KeepTurn(TEntRec&, const TTurn&) {}
void WallDimTransform(TEntRec& e, const TXf& x, const TMat4& M) {
  TEntWallDimPart& w = e.wdim;
  x.WaCo(w.Bound);
  x.Plan(w.ManPos);
  const float nx = w.Normal.x * M.m[0] + w.Normal.y * M.m[4], ny = w.Normal.x * M.m[1] + w.Normal.y * M.m[5];
  const float nl = std::hypot(nx, ny);
  if (nl > 1e-12f) w.Normal = TVec3{nx / nl, ny / nl, 0};
  w.ManAngle = x.Angle(w.ManAngle);
}

// Kinds 1..37; index 0 stands for every code outside (nothing of its own).
// Kinds 27 extrusion, 28 void, 29 shell and 37 dimension link have no
// geometry of their own.
constexpr auto kKindXf = [] {
  std::array<TKindXf, kEntKindLast + 1> t{};
  t[VXEntLin] = {LineEnlarge, LineMove, LineRotate, LineTransform, false, true};
  t[VXEntCrc] = {CircleEnlarge, CircleMove, CircleRotate, CircleTransform, false, true};
  t[VXEntBez] = {CurveEnlarge, CurveMove, CurveRotate, CurveTransform, false, false};
  t[VXEntArc] = {CircleEnlarge, CircleMove, ArcRotate, ArcTransform, false, true};
  t[VXEntMrk] = {nullptr, nullptr, nullptr, MarkTransform, true, true};
  t[VXEntEll] = {EllipseEnlarge, EllipseMove, EllipseRotate, EllipseTransform, false, true};
  t[VXEntTxt] = {TextEnlarge, TextMove, TextRotate, TextTransformKind, false, true};
  t[VXEntLn3] = {nullptr, nullptr, nullptr, LineTransform, true, true};
  t[VXEntBsp] = t[VXEntBez];
  t[VXEntDim] = {DimEnlarge, DimMove, DimRotate, DimTransform, false, false};
  t[VXEntSym] = {nullptr, nullptr, nullptr, SymTransform, true, true};
  t[VXEntXref] = {nullptr, nullptr, nullptr, SymTransform, true, true};
  t[VXEntAr3] = {nullptr, nullptr, nullptr, SolidTransform, true, true};
  t[VXEntPly] = {nullptr, nullptr, nullptr, PolyTransform, true, true};
  t[VXEntPrp] = {PropEnlarge, PropMove, PropRotate, PropTransform, false, false};
  t[VXEntCyl] = t[VXEntAr3];
  t[VXEntCon] = t[VXEntAr3];
  t[VXEntCnt] = {nullptr, nullptr, nullptr, ContourTransform, true, true};
  t[VXEntTor] = t[VXEntAr3];
  t[VXEntDom] = t[VXEntAr3];
  t[VXEntSrf] = {nullptr, nullptr, nullptr, SurfTransform, true, true};
  t[VXEntBlk] = {nullptr, nullptr, nullptr, BoxTransform, true, true};
  t[VXEntSlb] = t[VXEntPly];
  t[VXEntTrn] = t[VXEntAr3];
  t[VXEntPln] = {PlineEnlarge, PlineMove, PlineRotate, PlineTransform, false, true};
  t[VXEntRev] = {nullptr, nullptr, nullptr, RevTransform, true, true};
  t[VXEntRoh] = {nullptr, nullptr, nullptr, CarcassTransform, false, false};
  t[VXEntAuxLine] = {nullptr, nullptr, nullptr, LineTransform, true, true};
  t[VXEntWall] = {nullptr, WallMove, nullptr, WallTransform, false, false};
  t[VXEntWallOpen] = {nullptr, OpeningMove, nullptr, OpeningTransform, false, false};
  t[VXEntWallJunc] = {nullptr, JunctionMove, nullptr, JunctionTransform, false, false};
  t[VXEntWallDim] = {KeepScale, KeepShift, KeepTurn, WallDimTransform, false, false};
  t[VXEntWallRoof] = {nullptr, nullptr, nullptr, RoofTransform, false, false};
  return t;
}();

const TKindXf& XfOf(int16_t kind) { return kKindXf[EntKindValid(kind) ? kind : 0]; }

}  // namespace

bool EntIs3D(int16_t k) { return XfOf(k).is3D; }

// ---- Enlarge, move, rotate ---------------------------------------------------------------------

void EntEnlarge(TEntRec& e, const TVec3& c, const TVec3& f) {
  if (LayerBlocks(e)) return;
  const TScale s{c, f};
  TMat4 m;
  MatrixSetScaleAbout(m, c, f.x, f.y, f.z);
  if (auto rule = XfOf(e.kind).enlarge) rule(e, s);
  else EntTransform(e, m, 0, 0);
  EachShownAtr(e, [&](TAtrRec& a) {
    s.P3(a.positn);
    a.txtsize *= f.x;
  });
  Hatch(e, m);
}

void EntMove(TEntRec& e, const TVec3& v) {
  if (LayerBlocks(e)) return;
  const TShift s{v};
  TMat4 m;
  MatrixSetTrans(m, v.x, v.y, v.z);
  if (auto rule = XfOf(e.kind).move) rule(e, s);
  else EntTransform(e, m, 0, 0);
  EachShownAtr(e, [&](TAtrRec& a) { s.P3(a.positn); });
  Hatch(e, m);
}

void EntRotate(TEntRec& e, const TRotateRec& r) {
  if (LayerBlocks(e)) return;
  const TTurn t{std::cos(r.angle), std::sin(r.angle), r.centre.x, r.centre.y, r.angle};
  TMat4 m;
  MatrixSetRotateAbout(m, r.centre, 2, r.angle);
  if (auto rule = XfOf(e.kind).rotate) rule(e, t);
  else EntTransform(e, m, 0, 0);
  EachShownAtr(e, [&](TAtrRec& a) {
    t.R(a.positn);
    t.Sh(a.txtang);
  });
  Hatch(e, m);
}

// ---- General transform --------------------------------------------------------------------

void EntTransform(TEntRec& e, const TMat4& M, uint8_t rewrite, uint8_t attrs) {
  if (LayerBlocks(e)) return;
  const TXf x{M, MatrixMirrorsPlan(M)};
  if (auto rule = XfOf(e.kind).transform) rule(e, x, M);
  IEntityStore* s = EntStore();
  if (rewrite && s) s->EntUpdate(e);
  if (attrs) {
    EachShownAtr(e, [&](TAtrRec& a) {
      if (x.mirrored) {
        TEntRec t;
        std::memset(&t, 0, sizeof t);
        t.kind = VXEntTxt;
        t.layer = e.layer;
        t.text.start = a.positn;
        t.text.txtsiz = a.txtsize;
        t.text.ang = a.txtang;
        t.text.slant = a.txtslant;
        t.text.aspect = a.txtaspect;
        const float z = a.positn.z;
        TextTransform(x, t.text.start, t.text.ang, t.text.txtsiz, t.text.slant, TextWidthOf(t));
        a.positn = TVec3{t.text.start.x, t.text.start.y, x.Elev(a.positn, z)};
        a.txtang = t.text.ang;
        a.txtsize = t.text.txtsiz;
      } else {
        x.Full(a.positn);
      }
    });
    Hatch(e, M);
  }
}

// ---- Transform records ------------------------------------------------------------------------

void MatrixDecompose(const TMat4& M, TVec3& t, TVec3& s, TVec3& r) {
  const float* m = M.m;
  t = TVec3{m[12], m[13], m[14]};
  s = TVec3{std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]), std::sqrt(m[4] * m[4] + m[5] * m[5] + m[6] * m[6]),
            std::sqrt(m[8] * m[8] + m[9] * m[9] + m[10] * m[10])};
  r = TVec3{0, 0, 0};
  if (std::fabs(m[8]) < 1e-6f && std::fabs(m[9]) < 1e-6f) r.z = AngleOfXY(m[0], m[1]);
}

void TransformRecInit(TTransformRec& t, const TMat4& m, uint8_t rewrite, uint8_t attrs) {
  t.m = m;
  MatrixDecompose(m, t.trans, t.scale, t.rot);
  RotateRecInit(t.plan, 0, 0, t.rot.z);
  t.rewrite = rewrite;
  t.attrs = attrs;
  // Rebuild scale x rotation about z x translation and compare.
  TMat4 r;
  MatrixSetScale(r, t.scale.x, t.scale.y, t.scale.z);
  MatrixCatRotate(r, 2, t.rot.z);
  MatrixCatTrans(r, t.trans.x, t.trans.y, t.trans.z);
  bool same = true;
  for (int i = 0; i < 16 && same; ++i) {
    const float tol = 1e-5f * std::fmax(1.0f, std::fabs(m.m[i]));
    same = std::fabs(r.m[i] - m.m[i]) <= tol;
  }
  t.decomposable = same ? 1 : 0;
}

void EntTransformRec(TEntRec& e, const TTransformRec& t) {
  if (XfOf(e.kind).whole || !t.decomposable) {
    // A mirror, a shear or a tilt cannot be taken apart: the kind's own
    // transform rule applies it.
    EntTransform(e, t.m, t.rewrite, t.attrs);
    return;
  }
  EntEnlarge(e, TVec3{0, 0, 0}, t.scale);
  EntRotate(e, t.plan);
  EntMove(e, t.trans);
  if (t.rewrite)
    if (IEntityStore* s = EntStore()) s->EntUpdate(e);
}
