// Transforming, moving and enlarging entities. The entity is changed in the
// caller's record and (transform, move) rewritten; what it owns (holes,
// vertices, wall openings and junctions, attached polylines) goes along and
// is rewritten one by one before the owner.
#include <cmath>
#include <numbers>
#include <utility>

#include "libs/drawdir/src/records.h"

using namespace drawdir;

namespace {

// Applies a matrix, a shift or a scale about a centre to one entity, with a switch on its kind
// choosing the fields that hold its geometry. VXEntTransform checks the kind, changes the record
// through TransformKindPart and stores it. VXEntMove shifts the kinds it knows field by field and
// hands the rest to VXEntTransform as a translation. VXEntEnlarge works likewise on its own
// fields. Owned records are reached by chain walks that call the same public functions again, so
// nesting is handled by recursion.
constexpr float kTurnF = 2 * std::numbers::pi_v<float>;

void Tf(TVec3& p, const TMat4& m) { VXMatrixTransformT(&p, &m); }

void Cat(TMat4& own, const TMat4& m) {
  TMat4 r;
  VXMatrixMultiply(&own, &m, &r);
  own = r;
}

float PlanDet(const TMat4& m) { return m.m[0] * m.m[5] - m.m[1] * m.m[4]; }

// An arc through its bulge form; a full circle (whose bulge would be
// tan(pi/2)) through its centre and radius.
void TransformArc(VXEntArcPart& a, const TMat4& m) {
  float det = PlanDet(m);
  float b0 = a.Startang, e0 = a.Endang;
  if (std::fabs(e0 - b0) >= kTurnF - 1e-5f) {
    TVec3 c = a.Center;
    VXMatrixTransformT2D(&c, &m);
    // Root mean square of the plan scaling, unchanged by rotation: 2 on both axes gives sqrt((4 +
    // 4) / 2) = 2. Unequal scales such as 1 and 7 give one mean radius, sqrt(50 / 2) = 5, because
    // the result stays a circle.
    float s = std::sqrt((m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[4] * m.m[4] + m.m[5] * m.m[5]) / 2);
    float turn = std::atan2(m.m[1], m.m[0]);
    a.Center = TVec3{c.x, c.y, a.Center.z};
    a.Radius *= s;
    // A mirror runs angles backwards, so the old end becomes the new start. Mirrored in x (m.m[0]
    // = -1, m.m[5] = 1), a circle from 0 to 2 pi has turn = pi and start = pi - 2 pi = -pi, which
    // is then lifted to pi.
    float start = std::fmod(det < 0 ? turn - std::fmax(b0, e0) : std::fmin(b0, e0) + turn, kTurnF);
    if (start < 0) start += kTurnF;
    a.Startang = start;
    a.Endang = start + kTurnF;
    return;
  }
  TVec3 p1, p2;
  float bulge;
  // A part arc travels as its two end points and its bulge, the tangent of a quarter of the swept
  // angle. Turning, shifting and even scaling leave the bulge alone, so the matrix is applied to
  // the points.
  VXArcToBulge(a.Center.x, a.Center.y, a.Center.z, a.Startang, a.Endang, a.Radius, a.CCW, &p1, &p2, &bulge);
  VXMatrixTransformT2D(&p1, &m);
  VXMatrixTransformT2D(&p2, &m);
  if (det < 0) bulge = -bulge;
  TVec3 c;
  float bang, eang, r;
  VXBool ccw;
  VXBulgeToArc(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, bulge, &c, &bang, &eang, &r, &ccw);
  // Under a mirror the two ends trade places as start and end, so the angles are swapped before
  // they are stored.
  if (det < 0) {
    std::swap(bang, eang);
    VXFixAngs(&bang, &eang);
  }
  a.Center = TVec3{c.x, c.y, a.Center.z};
  a.Radius = r;
  a.Startang = bang;
  a.Endang = eang;
}

// Each entity of a sub-chain, read and handed to fn; the walk ends at the
// chain's end, at an unreadable record or when fn gives false.
template <class Fn>
bool EachOwned(TLglAddr first, int32_t file, const char* routine, Fn fn) {
  // One record buffer serves the whole chain and e.next is read after fn has run, so fn must leave
  // the link intact. False comes from fn alone; an unreadable record still gives true.
  Walk walk(file, routine);
  VXEntRec e;
  for (TLglAddr a = first; walk.Step() && VXEntGet(&e, a, file); a = e.next)
    if (!fn(e)) return false;
  return true;
}

// Changes e in memory and leaves storing it to VXEntTransform. Kinds without a case, such as
// VXEntLin, give false, which keeps the record from being rewritten.
bool TransformKindPart(VXEntRec& e, int32_t file, const TMat4& m) {
  switch (e.kind) {
    case VXEntArc: TransformArc(e.arc, m); return true;
    case VXEntMrk: Tf(e.mrk.mrkpnt, m); return true;
    case VXEntLn3:
    case VXEntAuxLine:
      Tf(e.lin.pt1, m);
      Tf(e.lin.pt2, m);
      return true;
    case VXEntSym: Cat(e.sym.modmat, m); return true;
    case VXEntXref: Cat(e.xref.modmat, m); return true;
    case VXEntAr3: Cat(e.ar3.modmat, m); return true;
    case VXEntCyl: Cat(e.cyl.modmat, m); return true;
    case VXEntCon: Cat(e.con.modmat, m); return true;
    case VXEntTor: Cat(e.tor.modmat, m); return true;
    case VXEntDom: Cat(e.dom.modmat, m); return true;
    case VXEntTrn: Cat(e.trn.modmat, m); return true;
    case VXEntRev: Cat(e.rev.modmat, m); return true;
    case VXEntPly:
    case VXEntSlb:
    case VXEntVod: {
      bool ok = EachOwned(e.ply.firstHole, file, "VXEntTransform",
                          [&](VXEntRec& h) { return VXEntTransform(&h, file, &m) != 0; });
      if (!ok) return false;
      for (int i = 0; i < e.ply.npnts && i < 36; ++i) Tf(e.ply.poly[i], m);
      // thick is a point, not a distance: VXEntExtent takes its offset from poly[0] as the depth
      // of a slab, so it must travel with the vertices.
      Tf(e.ply.thick, m);
      return true;
    }
    case VXEntCnt:
      for (int i = 0; i < e.cnt.cnpnt && i < 36; ++i) Tf(e.cnt.cknot[i], m);
      if (e.cnt.cmode == 2) {
        Tf(e.cnt.ctang1, m);
        Tf(e.cnt.ctang2, m);
      }
      return true;
    case VXEntSrf:
      for (TVec3& p : e.srf.bez) Tf(p, m);
      return true;
    case VXEntBlk:
      Tf(e.blk.spnt1, m), Tf(e.blk.spnt2, m), Tf(e.blk.spnt3, m), Tf(e.blk.spnt4, m);
      return true;
    case VXEntWall:
      e.wall.Bound = VXWaCoTransform(e.wall.Bound, &m);
      return EachOwned(e.wall.firstChild, file, "VXEntTransform", [&](VXEntRec& c) {
        // Children of other kinds are passed over with true, since false would end the walk and
        // fail the whole wall.
        if (c.kind != VXEntWallOpen && c.kind != VXEntWallJunc) return true;
        return VXEntTransform(&c, file, &m) != 0;
      });
    case VXEntWallOpen: e.wopen.Bound = VXWaCoTransform(e.wopen.Bound, &m); return true;
    case VXEntWallJunc:
      e.junc.Bound = VXWaCoTransform(e.junc.Bound, &m);
      e.junc.Surf = VXWaCoTransform(e.junc.Surf, &m);
      return true;
    default:
      return false;
  }
}

// For kinds whose height lies in base and hite: the point keeps its z, and the callers add v.z to
// those two instead.
void MovePlan(TVec3& p, const TVec3& v) { p.x += v.x, p.y += v.y; }
void MoveSpace(TVec3& p, const TVec3& v) { p.x += v.x, p.y += v.y, p.z += v.z; }

// 1 moved, 0 refused, -1 handed to the transform (which rewrites).
int MoveKindPart(VXEntRec& e, int32_t file, const TVec3& v) {
  switch (e.kind) {
    case VXEntLin:
    case VXEntLn3:
    case VXEntAuxLine:
      MoveSpace(e.lin.pt1, v);
      MoveSpace(e.lin.pt2, v);
      return 1;
    case VXEntCrc: MovePlan(e.crc.Center, v), e.crc.base += v.z, e.crc.hite += v.z; return 1;
    case VXEntArc: MovePlan(e.arc.Center, v), e.arc.base += v.z, e.arc.hite += v.z; return 1;
    case VXEntEll: MovePlan(e.ell.cent, v), e.ell.base += v.z, e.ell.hite += v.z; return 1;
    case VXEntTxt: MovePlan(e.txt.start, v), e.txt.base += v.z, e.txt.hite += v.z; return 1;
    case VXEntBez:
    case VXEntBsp:
      for (int i = 0; i < e.bez.num && i < 20; ++i) MovePlan(e.bez.control[i], v);
      e.bez.base += v.z, e.bez.hite += v.z;
      return 1;
    case VXEntDim: {
      VXEntDimPart& d = e.dim;
      for (TVec3* p : {&d.dmpt1, &d.dmpt2, &d.dmpt3, &d.dmtxtpt, &d.frstpt}) MovePlan(*p, v);
      d.base += v.z, d.hite += v.z;
      if (d.dmldr)
        for (int i = 0; i < d.dmlpts && i < 9; ++i) MovePlan(d.dmldrpt[i], v);
      return 1;
    }
    case VXEntPrp: MoveSpace(e.prp.strt, v); return 1;
    case VXEntPln: {
      e.pln.base += v.z, e.pln.hite += v.z;
      Walk walk(file, "VXEntMove");
      VXPolyvertRec p;
      for (TLglAddr a = e.pln.firstVert; !IsNilExact(a) && walk.Step() && VXPolyvertGet(&p, a, file);
           a = p.next) {
        MoveSpace(p.point, v);
        VXPolyvertUpdate(&p, file);
      }
      // The walk goes on whatever VXEntMove answers, so a hole that cannot be moved does not stop
      // the rest. In a wall, by contrast, a refused opening or junction fails the move.
      EachOwned(e.pln.firstHole, file, "VXEntMove", [&](VXEntRec& h) {
        VXEntMove(&h, file, &v);
        return true;
      });
      return 1;
    }
    case VXEntWall:
      e.wall.Bound = VXWaCoMove(e.wall.Bound, v);
      return EachOwned(e.wall.firstChild, file, "VXEntMove", [&](VXEntRec& c) {
               if (c.kind != VXEntWallOpen && c.kind != VXEntWallJunc) return true;
               return VXEntMove(&c, file, &v) != 0;
             })
                 ? 1
                 : 0;
    case VXEntWallOpen: e.wopen.Bound = VXWaCoMove(e.wopen.Bound, v); return 1;
    case VXEntWallJunc:
      e.junc.Bound = VXWaCoMove(e.junc.Bound, v);
      e.junc.Surf = VXWaCoMove(e.junc.Surf, v);
      return 1;
    case VXEntWallDim: return 0;
    default: return -1;
  }
}

// coordinate * f - (centre * f - centre): a scale about the centre.
float Sc(float x, float c, float f) { return x * f - (c * f - c); }
// Each axis has its own centre and factor. With x = 5, c = 2 and f = 3, Sc gives 15 - (6 - 2) =
// 11, which is 2 + 3 * 3.
void ScPlan(TVec3& p, const TVec3& c, const TVec3& f) { p.x = Sc(p.x, c.x, f.x), p.y = Sc(p.y, c.y, f.y); }
void ScSpace(TVec3& p, const TVec3& c, const TVec3& f) { ScPlan(p, c, f), p.z = Sc(p.z, c.z, f.z); }
void ScHeights(float& base, float& hite, const TVec3& c, const TVec3& f) {
  base = Sc(base, c.z, f.z);
  hite = Sc(hite, c.z, f.z);
}

}  // namespace

extern "C" {

// Gate of VXEntTransform, by kind number. It has to agree with the cases of TransformKindPart: a
// kind missing here does not get to its case, and one listed here without a case is refused there.
VXBool VXEntTransformable(const VXEntRec* e) {
  if (!e) return 0;
  switch (e->kind) {
    case 4: case 5: case 8: case 11: case 12: case 13: case 14: case 16: case 17: case 18: case 19:
    case 20: case 21: case 22: case 23: case 24: case 26: case 28: case 31: case 32: case 33: case 34:
      return 1;
    default:
      return 0;
  }
}

// After a 0 the caller's record may already be changed, for instance when a wall's Bound was
// replaced and a child then refused, so do not take it as untouched.
VXBool VXEntTransform(VXEntRec* e, int32_t file, const TMat4* m) {
  if (!e || !m || !VXEntTransformable(e)) return 0;
  if (!TransformKindPart(*e, file, *m)) return 0;
  return VXEntUpdate(e, file);
}

VXBool VXEntMove(VXEntRec* e, int32_t file, const TVec3* v) {
  if (!e || !v) return 0;
  int r = MoveKindPart(*e, file, *v);
  if (r == 0) return 0;
  if (r < 0) {
    TMat4 t;
    VXMatrixSetTrans(&t, v->x, v->y, v->z);
    if (!VXEntTransform(e, file, &t)) return 0;
  }
  return VXEntUpdate(e, file);
}

// The direct cases change e in memory and return 1 without storing e itself, which is left to the
// caller. The default case goes through VXEntTransform, which does store it.
VXBool VXEntEnlarge(VXEntRec* e, int32_t file, TVec3 c, TVec3 f) {
  if (!e) return 0;
  switch (e->kind) {
    case VXEntLin:
    case VXEntLn3:
    case VXEntAuxLine:
      ScSpace(e->lin.pt1, c, f);
      ScSpace(e->lin.pt2, c, f);
      return 1;
    case VXEntCrc:
      ScPlan(e->crc.Center, c, f);
      e->crc.Radius *= f.x;
      ScHeights(e->crc.base, e->crc.hite, c, f);
      return 1;
    case VXEntArc:
      ScPlan(e->arc.Center, c, f);
      e->arc.Radius *= f.x;
      ScHeights(e->arc.base, e->arc.hite, c, f);
      return 1;
    case VXEntEll:
      ScPlan(e->ell.cent, c, f);
      e->ell.rads.x *= f.x;
      e->ell.rads.y *= f.y;
      ScHeights(e->ell.base, e->ell.hite, c, f);
      return 1;
    case VXEntBez:
    case VXEntBsp:
      for (int i = 0; i < e->bez.num && i < 20; ++i) ScPlan(e->bez.control[i], c, f);
      ScHeights(e->bez.base, e->bez.hite, c, f);
      return 1;
    case VXEntTxt:
      ScPlan(e->txt.start, c, f);
      ScHeights(e->txt.base, e->txt.hite, c, f);
      e->txt.txtsiz *= f.x;
      return 1;
    case VXEntDim: {
      VXEntDimPart& d = e->dim;
      for (TVec3* p : {&d.dmpt1, &d.dmpt2, &d.dmpt3, &d.dmtxtpt, &d.frstpt}) ScPlan(*p, c, f);
      ScHeights(d.base, d.hite, c, f);
      // These sizes are single numbers without an axis, so they take the mean of the plan factors:
      // f.x = 2 and f.y = 4 give 3.
      float a = (f.x + f.y) / 2;
      for (float* x : {&d.dmtxtsz, &d.dmexo1, &d.dmexo2, &d.dmexe, &d.dmdli, &d.dmovr, &d.txtoff}) *x *= a;
      if (d.dmldr)
        for (int i = 0; i < d.dmlpts && i < 9; ++i) ScPlan(d.dmldrpt[i], c, f);
      d.dmman = 0;
      return 1;
    }
    case VXEntPrp:
      ScSpace(e->prp.strt, c, f);
      e->prp.size *= f.x;
      return 1;
    case VXEntPln: {
      ScHeights(e->pln.base, e->pln.hite, c, f);
      Walk walk(file, "VXEntEnlarge");
      VXPolyvertRec p;
      for (TLglAddr a = e->pln.firstVert; !IsNilExact(a) && walk.Step() && VXPolyvertGet(&p, a, file);
           a = p.next) {
        ScSpace(p.point, c, f);
        VXPolyvertUpdate(&p, file);
      }
      // The void chain's polylines are stored at once, as their vertices are.
      EachOwned(e->pln.firstHole, file, "VXEntEnlarge", [&](VXEntRec& h) {
        if (VXEntEnlarge(&h, file, c, f)) VXEntUpdate(&h, file);
        return true;
      });
      return 1;
    }
    case VXEntWallDim:
      return 0;
    default: {
      // The other kinds scale about the centre through the transform.
      TMat4 m;
      // The order matters: the centre is brought to the origin, the scale applied there, and the
      // centre carried back. With x = 5, c.x = 2 and f.x = 3 the steps give 3, 9 and 11, the same
      // as Sc.
      VXMatrixSetTrans(&m, -c.x, -c.y, -c.z);
      VXMatrixCatScale(&m, f.x, f.y, f.z);
      VXMatrixCatTrans(&m, c.x, c.y, c.z);
      return VXEntTransform(e, file, &m);
    }
  }
}

}  // extern "C"
