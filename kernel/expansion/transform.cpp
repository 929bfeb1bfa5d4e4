// Entity transforms: enlarge, move, rotate, the general 4 x 4 transform and
// the transform record that chooses between them.

#include "kernel/expansion/transform.h"

#include <cmath>
#include <cstring>

#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"
#include "kernel/geometry/waco.h"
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

// Every vertex of a vertex list, written back after f changed it.
template <class F>
void EachVertex(const TLglAddr& first, F f) {
  IEntityStore* s = EntStore();
  if (!s) return;
  TLglAddr at = first;
  TVertexData v;
  for (int n = 0; n < kMaxList && !IsNil(at); ++n) {
    if (!s->VertGet(at, v)) break;
    f(v);
    s->VertPut(v);
    at = v.next;
  }
}

// Every vertex of every loop of a polyline: its own list, then each inner polyline's.
template <class F>
void EachLoopVertex(const TEntRec& pl, F f) {
  EachVertex(pl.pln.firstVert, f);
  IEntityStore* s = EntStore();
  if (!s) return;
  TLglAddr at = pl.pln.firstHole;
  TEntRec inner;
  for (int n = 0; n < kMaxList && !IsNil(at); ++n) {
    if (!s->EntGet(at, inner)) break;
    EachVertex(inner.pln.firstVert, f);
    at = inner.next;
  }
}

// Every attribute shown with a point, written back after f changed it.
template <class F>
void EachShownAtr(const TEntRec& e, F f) {
  IEntityStore* s = EntStore();
  if (!s) return;
  TLglAddr at = e.firstAtr;
  TAtrRec a;
  for (int n = 0; n < kMaxList && !IsNil(at); ++n) {
    if (!s->AtrGet(at, a)) break;
    if (a.visible) {
      f(a);
      s->AtrUpdate(a);
    }
    at = a.next;
  }
}

// Every hole of a polygon or slab, written back after f changed it.
template <class F>
void EachHole(const TEntRec& e, F f) {
  IEntityStore* s = EntStore();
  if (!s) return;
  TLglAddr at = e.ply.firstHole;
  TEntRec h;
  for (int n = 0; n < kMaxList && !IsNil(at); ++n) {
    if (!s->HoleGet(at, h)) break;
    f(h);
    s->HolePut(h);
    at = h.next;
  }
}

// Every part (opening, junction) of a wall, written back after f changed it.
template <class F>
void EachWallPart(const TEntRec& wall, F f) {
  IEntityStore* s = EntStore();
  if (!s) return;
  TLglAddr at = wall.wall.firstChild;
  TEntRec p;
  for (int n = 0; n < kMaxList && !IsNil(at); ++n) {
    if (!s->EntGet(at, p)) break;
    const TLglAddr next = p.next;
    if (p.kind == VXEntWallOpen || p.kind == VXEntWallJunc) {
      f(p);
      s->EntUpdate(p);
    }
    at = next;
  }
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

bool EntIs3D(int16_t k) {
  return k == 5 || k == 8 || (k >= 11 && k <= 14) || (k >= 16 && k <= 24) || k == 26 || k == 31;
}

// ---- Enlarge ----------------------------------------------------------------------------

void EntEnlarge(TEntRec& e, const TVec3& c, const TVec3& f) {
  if (LayerBlocks(e)) return;
  auto P2 = [&](TVec3& p) {
    p.x = c.x + (p.x - c.x) * f.x;
    p.y = c.y + (p.y - c.y) * f.y;
  };
  auto P3 = [&](TVec3& p) {
    P2(p);
    p.z = c.z + (p.z - c.z) * f.z;
  };
  auto Z = [&](float& z) { z = c.z + (z - c.z) * f.z; };
  TMat4 m;
  MatrixSetScaleAbout(m, c, f.x, f.y, f.z);
  switch (e.kind) {
    case VXEntLin:
      P3(e.lin.pt1);
      P3(e.lin.pt2);
      break;
    case VXEntCrc:
    case VXEntArc:
      P2(e.arc.Center);
      e.arc.Radius *= f.x;
      Z(e.arc.base);
      Z(e.arc.hite);
      e.arc.Center.z = e.arc.base;
      break;
    case VXEntBez:
    case VXEntBsp:
      for (int i = 0; i < CurvePoints(e); ++i) P2(e.bez.control[i]);
      Z(e.bez.base);
      Z(e.bez.hite);
      break;
    case VXEntEll:
      P2(e.ell.cent);
      e.ell.rads.x *= f.x;
      e.ell.rads.y *= f.y;
      Z(e.ell.base);
      Z(e.ell.hite);
      break;
    case VXEntTxt:
      P2(e.text.start);
      Z(e.text.base);
      Z(e.text.hite);
      e.text.txtsiz *= f.x;
      break;
    case VXEntDim: {
      EachDimPoint(e.dim, P2);
      const float k = (f.x + f.y) / 2;
      EachDimSize(e.dim, [&](float& v) { v *= k; });
      e.dim.dmman = 0;
      break;
    }
    case VXEntPrp:
      P2(e.prp.prop_strt);
      e.prp.prop_size *= f.x;
      break;
    case VXEntPln:
      Z(e.pln.base);
      Z(e.pln.hite);
      EachLoopVertex(e, [&](TVertexData& v) { P3(v.point); });
      break;
    case VXEntWallDim:
      break;
    default:
      EntTransform(e, m, 0, 0);
      break;
  }
  EachShownAtr(e, [&](TAtrRec& a) {
    P3(a.positn);
    a.txtsize *= f.x;
  });
  Hatch(e, m);
}

// ---- Move -------------------------------------------------------------------------------

void EntMove(TEntRec& e, const TVec3& v) {
  if (LayerBlocks(e)) return;
  auto P2 = [&](TVec3& p) {
    p.x += v.x;
    p.y += v.y;
  };
  auto P3 = [&](TVec3& p) {
    P2(p);
    p.z += v.z;
  };
  auto Wa = [&](TWaCo& w) {
    TWaCo out;
    WaCoMove(w, v, out);
    w = out;
  };
  TMat4 m;
  MatrixSetTrans(m, v.x, v.y, v.z);
  switch (e.kind) {
    case VXEntLin:
      P3(e.lin.pt1);
      P3(e.lin.pt2);
      break;
    case VXEntCrc:
    case VXEntArc:
      P2(e.arc.Center);
      e.arc.base += v.z;
      e.arc.hite += v.z;
      e.arc.Center.z = e.arc.base;
      break;
    case VXEntEll:
      P2(e.ell.cent);
      e.ell.base += v.z;
      e.ell.hite += v.z;
      break;
    case VXEntBez:
    case VXEntBsp:
      for (int i = 0; i < CurvePoints(e); ++i) P2(e.bez.control[i]);
      e.bez.base += v.z;
      e.bez.hite += v.z;
      break;
    case VXEntTxt:
      P2(e.text.start);
      e.text.base += v.z;
      e.text.hite += v.z;
      break;
    case VXEntDim:
      EachDimPoint(e.dim, P2);
      e.dim.base += v.z;
      e.dim.hite += v.z;
      break;
    case VXEntPrp:
      P3(e.prp.prop_strt);
      break;
    case VXEntPln:
      e.pln.base += v.z;
      e.pln.hite += v.z;
      EachLoopVertex(e, [&](TVertexData& x) { P3(x.point); });
      break;
    case VXEntWall:
      Wa(e.wall.Bound);
      EachWallPart(e, [&](TEntRec& p) {
        if (p.kind == VXEntWallOpen) {
          Wa(p.wopen.Bound);
        } else {
          Wa(p.junc.Bound);
          Wa(p.junc.Surf);
        }
      });
      break;
    case VXEntWallOpen:
      Wa(e.wopen.Bound);
      break;
    case VXEntWallJunc:
      Wa(e.junc.Bound);
      Wa(e.junc.Surf);
      break;
    case VXEntWallDim:
      break;
    default:
      EntTransform(e, m, 0, 0);
      break;
  }
  EachShownAtr(e, [&](TAtrRec& a) { P3(a.positn); });
  Hatch(e, m);
}

// ---- Rotate -------------------------------------------------------------------------------

void EntRotate(TEntRec& e, const TRotateRec& r) {
  if (LayerBlocks(e)) return;
  const float ca = std::cos(r.angle), sa = std::sin(r.angle);
  const float cx = r.centre.x, cy = r.centre.y;
  auto R = [&](TVec3& p) {
    const float x = p.x - cx, y = p.y - cy;
    p.x = cx + x * ca - y * sa;
    p.y = cy + x * sa + y * ca;
  };
  auto Sh = [&](float& a) { a = ShiftAngle(a, r.angle); };
  TMat4 m;
  MatrixSetRotateAbout(m, r.centre, 2, r.angle);
  switch (e.kind) {
    case VXEntLin:
      R(e.lin.pt1);
      R(e.lin.pt2);
      break;
    case VXEntCrc:
      R(e.arc.Center);
      break;
    case VXEntArc:
      R(e.arc.Center);
      Sh(e.arc.Startang);
      Sh(e.arc.Endang);
      break;
    case VXEntBez:
    case VXEntBsp:
      for (int i = 0; i < CurvePoints(e); ++i) R(e.bez.control[i]);
      break;
    case VXEntEll:
      R(e.ell.cent);
      Sh(e.ell.ang3);
      break;
    case VXEntTxt:
      R(e.text.start);
      Sh(e.text.ang);
      break;
    case VXEntDim:
      if (e.dim.dmtype == 0 || e.dim.dmtype == 1) {
        e.dim.dmang = e.dim.dmtype == 0 ? 0.0f : kHalfPiF;
        e.dim.dmtype = 3;
      }
      EachDimPoint(e.dim, R);
      Sh(e.dim.dmang);
      Sh(e.dim.dmtang);
      if (e.dim.dmtad) e.dim.dmman = 1;
      break;
    case VXEntPrp:
      R(e.prp.prop_strt);
      Sh(e.prp.prop_ang);
      break;
    case VXEntPln:
      EachLoopVertex(e, [&](TVertexData& v) { R(v.point); });
      break;
    case VXEntWallDim:
      break;
    default:
      EntTransform(e, m, 0, 0);
      break;
  }
  EachShownAtr(e, [&](TAtrRec& a) {
    R(a.positn);
    Sh(a.txtang);
  });
  Hatch(e, m);
}

// ---- General transform --------------------------------------------------------------------

namespace {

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

}  // namespace

void EntTransform(TEntRec& e, const TMat4& M, uint8_t rewrite, uint8_t attrs) {
  if (LayerBlocks(e)) return;
  const TXf x{M, MatrixMirrorsPlan(M)};
  switch (e.kind) {
    case VXEntLin:
    case VXEntLn3:
    case VXEntAuxLine:
      x.Full(e.lin.pt1);
      x.Full(e.lin.pt2);
      break;
    case VXEntCrc: {
      const TVec3 ref = e.arc.Center;
      e.arc.base = x.Elev(ref, e.arc.base);
      e.arc.hite = x.Elev(ref, e.arc.hite);
      x.Plan(e.arc.Center);
      e.arc.Radius *= MatrixScaleX(M);
      e.arc.Center.z = e.arc.base;
      break;
    }
    case VXEntArc: {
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
      break;
    }
    case VXEntEll: {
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
      break;
    }
    case VXEntTxt: {
      const TVec3 ref = e.text.start;
      e.text.base = x.Elev(ref, e.text.base);
      e.text.hite = x.Elev(ref, e.text.hite);
      TextTransform(x, e.text.start, e.text.ang, e.text.txtsiz, e.text.slant, TextWidthOf(e));
      break;
    }
    case VXEntSym:
    case VXEntXref:
      MatrixConcat(e.sym.modmat, M);
      break;
    case VXEntAr3:
    case VXEntCyl:
    case VXEntCon:
    case VXEntTor:
    case VXEntDom:
    case VXEntTrn:
      MatrixConcat(e.sol.modmat, M);
      break;
    case VXEntPly:
    case VXEntSlb: {
      EachHole(e, [&](TEntRec& h) {
        const int n = h.ply.npnts < 0 ? 0 : (h.ply.npnts > kPolyMaxPoints ? kPolyMaxPoints : h.ply.npnts);
        for (int i = 0; i < n; ++i) x.Full(h.ply.poly[i]);
      });
      const int n = e.ply.npnts < 0 ? 0 : (e.ply.npnts > kPolyMaxPoints ? kPolyMaxPoints : e.ply.npnts);
      for (int i = 0; i < n; ++i) x.Full(e.ply.poly[i]);
      x.Full(e.ply.thick);
      break;
    }
    case VXEntMrk:
      x.Full(e.mrk.mrkpnt);
      break;
    case VXEntCnt: {
      const int n = e.cnt.cnpnt < 0 ? 0 : (e.cnt.cnpnt > kContourMaxKnots ? kContourMaxKnots : e.cnt.cnpnt);
      for (int i = 0; i < n; ++i) x.Full(e.cnt.cknot[i]);
      if (e.cnt.cmode == 2) {
        x.Full(e.cnt.ctang1);
        x.Full(e.cnt.ctang2);
      }
      break;
    }
    case VXEntSrf:
      for (TVec3& p : e.srf.bez) x.Full(p);
      break;
    case VXEntBlk:
      x.Full(e.blk.spnt1);
      x.Full(e.blk.spnt2);
      x.Full(e.blk.spnt3);
      x.Full(e.blk.spnt4);
      break;
    case VXEntPln: {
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
      break;
    }
    case VXEntRev:
      MatrixConcat(e.rev.modmat, M);
      break;
    case VXEntRoh:
      x.Full(e.roh.rbFront1);
      x.Full(e.roh.rbFront2);
      x.Full(e.roh.rbBack1);
      x.Full(e.roh.rbBack2);
      break;
    case VXEntWall:
      x.WaCo(e.wall.Bound);
      EachWallPart(e, [&](TEntRec& p) {
        if (p.kind == VXEntWallOpen) {
          x.WaCo(p.wopen.Bound);
        } else {
          x.WaCo(p.junc.Bound);
          x.WaCo(p.junc.Surf);
        }
      });
      break;
    case VXEntWallOpen:
      x.WaCo(e.wopen.Bound);
      break;
    case VXEntWallJunc:
      x.WaCo(e.junc.Bound);
      x.WaCo(e.junc.Surf);
      break;
    // Plan kinds that the transform record otherwise takes apart into
    // enlarge, rotate and move: a mirror or a shear is applied here.
    case VXEntBez:
    case VXEntBsp: {
      const TVec3 ref = CurvePoints(e) > 0 ? e.bez.control[0] : TVec3{0, 0, 0};
      for (int i = 0; i < CurvePoints(e); ++i) x.Plan(e.bez.control[i]);
      e.bez.base = x.Elev(ref, e.bez.base);
      e.bez.hite = x.Elev(ref, e.bez.hite);
      break;
    }
    case VXEntDim: {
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
      break;
    }
    case VXEntPrp:
      e.prp.prop_ang = x.Angle(e.prp.prop_ang);
      e.prp.prop_size *= x.PlanScale();
      x.Full(e.prp.prop_strt);
      break;
    case VXEntWallDim: {
      TEntWallDimPart& w = e.wdim;
      x.WaCo(w.Bound);
      x.Plan(w.ManPos);
      const float nx = w.Normal.x * M.m[0] + w.Normal.y * M.m[4], ny = w.Normal.x * M.m[1] + w.Normal.y * M.m[5];
      const float nl = std::hypot(nx, ny);
      if (nl > 1e-12f) w.Normal = TVec3{nx / nl, ny / nl, 0};
      w.ManAngle = x.Angle(w.ManAngle);
      break;
    }
    case VXEntWallRoof:
      x.WaCo(e.roof.Bound);
      break;
    default:  // kinds 27, 28, 29, 37: no geometry of their own
      break;
  }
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
  const int16_t k = e.kind;
  const bool direct = EntIs3D(k) || k == VXEntLin || k == VXEntCrc || k == VXEntArc || k == VXEntEll ||
                      k == VXEntTxt || k == VXEntPln;
  if (direct || !t.decomposable) {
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
