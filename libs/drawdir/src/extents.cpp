// Boxes of entities and of symbol definitions, in the coordinates of the
// file (entities of a definition in the definition's own coordinates).
#include <cfloat>
#include <cmath>
#include <numbers>

#include "libs/drawdir/src/records.h"

using namespace drawdir;

namespace {


// Computes axis-aligned boxes of single entities and gathers them into the stored boxes of symbol
// definitions. A box starts inverted, mn at FLT_MAX and mx at -FLT_MAX, so that the first point
// grown into it sets both corners. Kinds defined by plain points go straight into the box, while
// those with a modmat get a local box first, whose corners PlacedBox carries over. A symbol is
// measured by its definition's stored box, so VXSymUpdateExtents brings inner definitions up to
// date before measuring what refers to them.
void EmptyBox(TVec3& mn, TVec3& mx) {
  mn = TVec3{FLT_MAX, FLT_MAX, FLT_MAX};
  mx = TVec3{-FLT_MAX, -FLT_MAX, -FLT_MAX};
}

void Grow(TVec3 p, TVec3& mn, TVec3& mx) { VXMinBox(p.x, p.y, p.z, &mn, &mx); }

// Replaces both z values instead of growing them, so it has to come after the plan part. a and b
// may come in either order.
void ZRange(float a, float b, TVec3& mn, TVec3& mx) {
  mn.z = std::fmin(a, b);
  mx.z = std::fmax(a, b);
}

// The plan box of a circular arc from bang to eang; both z at the centre's.
void ArcBox2D(TVec3 c, float r, float bang, float eang, TVec3& mn, TVec3& mx) {
  // The end points give a first box, and each axis direction the arc passes pushes one side out to
  // the full radius. With r = 2 from 45 to 135 degrees about the origin, the ends reach y = 1.41,
  // and passing 90 degrees lifts mx.y to 2.
  mn = mx = VXPolar(c, bang, r);
  Grow(VXPolar(c, eang, r), mn, mx);
  if (VXBetweenAngle(0, bang, eang)) mx.x = c.x + r;
  if (VXBetweenAngle(std::numbers::pi_v<float> / 2, bang, eang)) mx.y = c.y + r;
  if (VXBetweenAngle(std::numbers::pi_v<float>, bang, eang)) mn.x = c.x - r;
  if (VXBetweenAngle(3 * std::numbers::pi_v<float> / 2, bang, eang)) mn.y = c.y - r;
  mn.z = mx.z = c.z;
}

// The box of a local box's eight corners placed by m.
void PlacedBox(TVec3 lmn, TVec3 lmx, const TMat4& m, TVec3& mn, TVec3& mx) {
  for (int i = 0; i < 8; ++i) {
    // The three bits of i pick the corner: i = 5 takes the largest x, smallest y and largest z. A
    // rotation can make any corner an extreme, so all eight are placed.
    TVec3 p{(i & 1) ? lmx.x : lmn.x, (i & 2) ? lmx.y : lmn.y, (i & 4) ? lmx.z : lmn.z};
    VXMatrixTransformT(&p, &m);
    if (i == 0) mn = mx = p;
    else Grow(p, mn, mx);
  }
}

constexpr TVec3 kOrigin{0, 0, 0};

// The vertices of a polyline or surface of revolution, in a bounded walk.
template <class Fn>
void EachVertex(TLglAddr first, int32_t file, Fn fn) {
  Walk walk(file, "VXEntExtent");
  VXPolyvertRec v;
  for (TLglAddr a = first; !IsNilExact(a) && walk.Step(); a = v.next) {
    if (!VXPolyvertGet(&v, a, file)) return;
    fn(v.point);
  }
}

}  // namespace

extern "C" {

void VXMinBox(float x, float y, float z, TVec3* mn, TVec3* mx) {
  if (!mn || !mx) return;
  mn->x = std::fmin(mn->x, x), mn->y = std::fmin(mn->y, y), mn->z = std::fmin(mn->z, z);
  mx->x = std::fmax(mx->x, x), mx->y = std::fmax(mx->y, y), mx->z = std::fmax(mx->z, z);
}

// Once the null check is passed both corners are written, on failure with the empty box, so
// callers must look at the result before using them.
VXBool VXEntExtent(const VXEntRec* ent, TVec3* pmin, TVec3* pmax, int32_t file) {
  if (!ent || !pmin || !pmax) return 0;
  TVec3 mn, mx;
  EmptyBox(mn, mx);
  bool ok = true;
  const VXEntRec& e = *ent;
  switch (e.kind) {
    case VXEntLin:
    case VXEntLn3:
    case VXEntAuxLine:
      mn = mx = e.lin.pt1;
      Grow(e.lin.pt2, mn, mx);
      break;
    case VXEntCrc:
      mn = TVec3{e.crc.Center.x - e.crc.Radius, e.crc.Center.y - e.crc.Radius, 0};
      mx = TVec3{e.crc.Center.x + e.crc.Radius, e.crc.Center.y + e.crc.Radius, 0};
      ZRange(e.crc.base, e.crc.hite, mn, mx);
      break;
    case VXEntBez:
    case VXEntBsp: {
      int n = e.bez.num < 20 ? e.bez.num : 20;
      mn = mx = e.bez.control[0];
      for (int i = 1; i < n; ++i) Grow(e.bez.control[i], mn, mx);
      ZRange(e.bez.base, e.bez.hite, mn, mx);
      break;
    }
    case VXEntArc:
      ArcBox2D(e.arc.Center, e.arc.Radius, e.arc.Startang, e.arc.Endang, mn, mx);
      ZRange(e.arc.base, e.arc.hite, mn, mx);
      break;
    case VXEntMrk:
      mn = mx = e.mrk.mrkpnt;
      break;
    case VXEntEll: {
      // The larger radius is used both ways, so the box holds the ellipse at any rotation, though
      // it may be larger than needed.
      float r = std::fmax(e.ell.rads.x, e.ell.rads.y);
      mn = TVec3{e.ell.cent.x - r, e.ell.cent.y - r, 0};
      mx = TVec3{e.ell.cent.x + r, e.ell.cent.y + r, 0};
      ZRange(e.ell.base, e.ell.hite, mn, mx);
      break;
    }
    case VXEntTxt:
      mn = mx = TVec3{e.txt.start.x, e.txt.start.y, e.txt.base};
      break;
    case VXEntDim:
      mn = mx = e.dim.dmpt1;
      Grow(e.dim.dmpt2, mn, mx);
      break;
    case VXEntSym: {
      VXSymRec s;
      if (!VXSymGet(&s, e.sym.symdef, file)) {
        ok = false;
        break;
      }
      PlacedBox(TVec3{s.min[0], s.min[1], s.min[2]}, TVec3{s.max[0], s.max[1], s.max[2]}, e.sym.modmat, mn,
                mx);
      break;
    }
    case VXEntAr3: {
      TVec3 a, b;
      ArcBox2D(kOrigin, e.ar3.rad, e.ar3.bang, e.ar3.eang, a, b);
      PlacedBox(a, b, e.ar3.modmat, mn, mx);
      break;
    }
    case VXEntPly:
      if (e.ply.npnts < 1) {
        ok = false;
        break;
      }
      mn = mx = e.ply.poly[0];
      for (int i = 1; i < e.ply.npnts && i < 36; ++i) Grow(e.ply.poly[i], mn, mx);
      break;
    case VXEntPrp:
      mn = mx = e.prp.strt;
      break;
    case VXEntCyl: {
      TVec3 a, b;
      ArcBox2D(kOrigin, e.cyl.rad, e.cyl.bang, e.cyl.eang, a, b);
      ZRange(0, e.cyl.len, a, b);
      PlacedBox(a, b, e.cyl.modmat, mn, mx);
      break;
    }
    case VXEntCon: {
      TVec3 a, b;
      ArcBox2D(kOrigin, e.con.rad, e.con.bang, e.con.eang, a, b);
      Grow(e.con.cent, a, b);
      PlacedBox(a, b, e.con.modmat, mn, mx);
      break;
    }
    case VXEntCnt:
      if (e.cnt.cnpnt < 1) {
        ok = false;
        break;
      }
      mn = mx = e.cnt.cknot[0];
      for (int i = 1; i < e.cnt.cnpnt && i < 36; ++i) Grow(e.cnt.cknot[i], mn, mx);
      break;
    case VXEntTor: {
      TVec3 amn, amx, bmn, bmx;
      ArcBox2D(kOrigin, e.tor.rad2, e.tor.bang2, e.tor.eang2, amn, amx);  // the tube's section
      ArcBox2D(kOrigin, e.tor.rad1, e.tor.bang1, e.tor.eang1, bmn, bmx);  // the sweep
      // The section's x counts outward from the sweep circle and its y is the local height. With
      // full turns, rad1 = 10 and rad2 = 2, the local box runs from -12 to 12 in x and y and from
      // -2 to 2 in z.
      TVec3 lmn{bmn.x + amn.x, bmn.y + amn.x, amn.y}, lmx{bmx.x + amx.x, bmx.y + amx.x, amx.y};
      PlacedBox(lmn, lmx, e.tor.modmat, mn, mx);
      break;
    }
    case VXEntDom: {
      float r = e.dom.rad;
      PlacedBox(TVec3{-r, -r, -r}, TVec3{r, r, r}, e.dom.modmat, mn, mx);
      break;
    }
    case VXEntSrf:
      mn = mx = e.srf.bez[0];
      for (int i = 1; i < 16; ++i) Grow(e.srf.bez[i], mn, mx);
      break;
    case VXEntBlk: {
      const VXEntBlkPart& b = e.blk;
      // d1 and d2 are the edges leaving spnt1; added to spnt3 and spnt4 they give the four corners
      // that are not stored.
      TVec3 d1 = VXSubPoint(b.spnt2, b.spnt1), d2 = VXSubPoint(b.spnt3, b.spnt1);
      mn = mx = b.spnt1;
      for (TVec3 p : {b.spnt2, b.spnt3, b.spnt4, VXAddPoint(b.spnt4, d1), VXAddPoint(VXAddPoint(b.spnt4, d1), d2),
                      VXAddPoint(b.spnt4, d2), VXAddPoint(b.spnt3, d1)})
        Grow(p, mn, mx);
      break;
    }
    case VXEntSlb: {
      if (e.ply.npnts < 1) {
        ok = false;
        break;
      }
      // The offset from the first vertex to thick places the opposite face: poly[0] at z = 1 and
      // thick at z = 4 put a second copy of each vertex 3 higher.
      TVec3 d = VXSubPoint(e.ply.thick, e.ply.poly[0]);
      mn = mx = e.ply.poly[0];
      for (int i = 0; i < e.ply.npnts && i < 36; ++i) {
        Grow(e.ply.poly[i], mn, mx);
        Grow(VXAddPoint(e.ply.poly[i], d), mn, mx);
      }
      break;
    }
    case VXEntTrn: {
      TVec3 a, b, c, d;
      ArcBox2D(kOrigin, e.trn.rad1, e.trn.bang, e.trn.eang, a, b);
      ArcBox2D(e.trn.cent, e.trn.rad2, e.trn.bang, e.trn.eang, c, d);
      Grow(c, a, b);
      Grow(d, a, b);
      PlacedBox(a, b, e.trn.modmat, mn, mx);
      break;
    }
    case VXEntPln:
      EachVertex(e.pln.firstVert, file, [&](TVec3 p) { Grow(p, mn, mx); });
      ZRange(e.pln.base, e.pln.hite, mn, mx);
      break;
    case VXEntRev: {
      float r = 0, zmin = FLT_MAX, zmax = -FLT_MAX;
      EachVertex(e.rev.firstVert, file, [&](TVec3 p) {
        // The vertices are a profile: x is the distance from the axis, and y, the place along it,
        // becomes the local z. Points (3, 0) and (5, 2) give a local box from (-5, -5, 0) to (5,
        // 5, 2).
        r = std::fmax(r, std::fabs(p.x));
        zmin = std::fmin(zmin, p.y);
        zmax = std::fmax(zmax, p.y);
      });
      PlacedBox(TVec3{-r, -r, zmin}, TVec3{r, r, zmax}, e.rev.modmat, mn, mx);
      break;
    }
    case VXEntXref:
    case VXEntExt:
    case VXEntShl:
    case VXEntRoh:
      break;
    default:  // holes, the wall kinds, dimension links
      ok = false;
      break;
  }
  if (!ok) EmptyBox(mn, mx);
  *pmin = mn;
  *pmax = mx;
  return ok ? 1 : 0;
}

// Starts from the empty box, so that a definition's box holds only what its
// entities hold (a definition without entities keeps its stored box).
void VXSymUpdateExtents(VXSymRec* sym, int32_t file) {
  if (!sym) return;
  // The mark is stored before the entities are visited, because nested definitions are read from
  // the file. If A holds B and B holds A, B finds A already marked, uses its stored box, and the
  // recursion ends.
  sym->updated = 1;
  if (!VXSymUpdate(sym, file)) return;
  TVec3 mn, mx;
  EmptyBox(mn, mx);
  bool any = false;
  Walk walk(file, "VXSymUpdateExtents");
  VXEntRec e;
  for (TLglAddr a = sym->firstEnt; walk.Step() && VXEntGet(&e, a, file); a = e.next) {
    if (e.kind == VXEntSym) {
      if (IsNilExact(e.sym.symdef)) {
        VXSymRec found;
        if (VXSymFind(e.sym.symname, &found, file)) {
          e.sym.symdef = found.own;
          VXEntUpdate(&e, file);
        }
      }
      VXSymRec inner;
      // Inner definitions go first, because VXEntExtent reads their stored box from the file just
      // after this.
      if (VXSymGet(&inner, e.sym.symdef, file) && !inner.updated) VXSymUpdateExtents(&inner, file);
    }
    TVec3 emn, emx;
    if (VXEntExtent(&e, &emn, &emx, file)) {
      Grow(emn, mn, mx);
      Grow(emx, mn, mx);
      any = true;
    }
  }
  if (any) {
    for (int i = 0; i < 3; ++i) {
      sym->min[i] = (&mn.x)[i];
      sym->max[i] = (&mx.x)[i];
    }
  }
  VXSymUpdate(sym, file);
}

void VXAllSymUpdateExtents(int32_t file) {
  VXSymClearReferences(file);
  Walk walk(file, "VXAllSymUpdateExtents");
  VXSymRec s;
  // Each definition is read just before its mark is tested, so those already done by the recursion
  // of an earlier one are skipped.
  for (TLglAddr a = VXSymFirst(file); walk.Step() && VXSymGet(&s, a, file); a = VXSymNext(&s))
    if (!s.updated) VXSymUpdateExtents(&s, file);
}

}  // extern "C"
