// Faces of polygon entities, slabs, skew boxes and domes, the cull variants
// of slabs and skew boxes, and the points of polygons, slabs, skew boxes,
// cones and truncated cones.

#include <cmath>
#include <cstring>

#include "kernel/expansion/faces/faceout.h"
#include "kernel/base/ckern.h"
#include "kernel/geometry/plangeom.h"
#include "libs/geomcore/solidfaces.h"

namespace {

constexpr int kMaxHoles = 4096;  // a longer hole chain is taken as damaged

// Calls f(hole) for every hole of the polygon's or slab's chain, in order.
template <class F>
void ForEachHole(const TEntRec& e, F f) {
  // Each hole is read into a local copy with its point count forced into 0..kPolyMaxPoints, so f
  // may index fixed buffers by it. A failed read ends the walk quietly, and the count limit ends a
  // chain that loops back on itself.
  TLglAddr at = e.ply.firstHole;
  TEntRec h;
  for (int n = 0; n < kMaxHoles && !IsNil(at); ++n) {
    if (!ExpandPort().HoleGetFrom(e.file, at, h)) break;
    if (h.ply.npnts > kPolyMaxPoints) h.ply.npnts = kPolyMaxPoints;
    if (h.ply.npnts < 0) h.ply.npnts = 0;
    f(h);
    at = h.next;
  }
}

// The fixed stack arrays of the functions below hold kPolyMaxPoints entries, so loops that fill
// them must take their count from here.
int PointCount(const TEntRec& e) {
  int n = e.ply.npnts;
  return n < 0 ? 0 : (n > kPolyMaxPoints ? kPolyMaxPoints : n);
}

// Reverses a polygon's points and edge flags so that every edge keeps its flag.
void ReversePoly(TVec3* p, uint8_t* fl, int n) {
  if (n < 2) return;
  TVec3 q[kPolyMaxPoints];
  uint8_t g[kPolyMaxPoints];
  for (int k = 0; k < n; ++k) q[k] = p[n - 1 - k];
  // Flag k belongs to the edge from point k to point k + 1. With n = 4 the new order is p3 p2 p1
  // p0: new edge 0 joins p3 and p2, which was old edge 2, while the closing edge keeps its place.
  for (int k = 0; k + 1 < n; ++k) g[k] = fl[n - 2 - k];
  g[n - 1] = fl[n - 1];
  std::memcpy(p, q, sizeof(TVec3) * n);
  std::memcpy(fl, g, n);
}

// The hole as a face record (user0 2), optionally moved by d.
void EmitHole(TFaceOut& out, const TEntRec& h, const TVec3* d, const TVec3* normal) {
  TVec3 pts[kPolyMaxPoints];
  const int n = PointCount(h);
  for (int i = 0; i < n; ++i) pts[i] = d ? Add(h.ply.poly[i], *d) : h.ply.poly[i];
  // The face record is reused for the outline, so the hole mark must be taken back or the outline
  // that follows would go out as a hole.
  const int16_t keep = out.F.user0;
  out.F.user0 = 2;
  if (normal)
    out.EmitN(n, pts, h.ply.isln, *normal);
  else
    out.Emit(n, pts, h.ply.isln, nullptr);
  out.F.user0 = keep;
}

}  // namespace

// ---- Polygons ----------------------------------------------------------------------

void PolygonEntPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t) {
  THidFaces hid(o, e);
  hid.Reset();
  TFaceOut out(o, e, m, proc, 0);
  // Holes go out before the outline they belong to. Polygons are sent without normals, whatever
  // the caller asked for.
  ForEachHole(e, [&](const TEntRec& h) { EmitHole(out, h, nullptr, nullptr); });
  const int n = PointCount(e);
  if (!ExpandSwitches().shading) {
    out.Emit(n, e.ply.poly, e.ply.isln, nullptr);
    return;
  }
  // Shading pass: the outline with its holes cut out, in pieces of at most 6
  // corners. The pieces leave the holes out and carry the rims' flags, so the
  // holes handed over above are not theirs.
  hid.Reset();
  // The totals are needed before the polygon is created: an outline of 4 points with one
  // triangular hole gives holes = 1 and total = 7.
  int holes = 0, total = n;
  ForEachHole(e, [&](const TEntRec& h) {
    ++holes;
    total += PointCount(h);
  });
  PkPolygon* handle = nullptr;
  if (!CKernInitPolygon(&handle, int16_t(n), &e.ply.poly[0].x, e.ply.isln, int16_t(holes), int16_t(total)))
    return;
  ForEachHole(e, [&](const TEntRec& h) {
    CKernAddHoleToPolygon(handle, int16_t(PointCount(h)), &h.ply.poly[0].x, h.ply.isln);
  });
  CKernRemoveHoles(handle);
  if (total > 1) {
    // The triangulation works on a copy of the options, so a setting changed in it does not reach
    // the caller's.
    TDrawOpts copy = o;
    ExpandPort().TriangulateToFaces(copy, proc, handle, 6, e, m);
  }
  CKernFreePolygon(handle);
}

// ---- Slabs -------------------------------------------------------------------------

void SlabPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  THidFaces hid(o, e);
  hid.Reset();
  TFaceOut out(o, e, m, proc, withNormals);
  const int n = PointCount(e);
  if (n == 0) return;
  // thick is the place of poly[0] on the other side, not a distance: poly[0] = (1, 1, 0) and thick
  // = (1, 1, 3) give d = (0, 0, 3). Without points there is no poly[0], hence the return above.
  const TVec3 d = Sub(e.ply.thick, e.ply.poly[0]);
  const bool thick = Len(d) > 1e-6f;
  TVec3 nrm{0, 0, 0};
  bool flip = false;
  if (withNormals) {
    PolygonNormalRaw(e.ply.poly, n, nrm);
    // flip tells that the outline's normal runs against the extrusion; it makes the bottom normal
    // point against d and the top normal along d for either winding.
    flip = Dot(nrm, d) < 0;
  }
  auto walls = [&](const TVec3* p, const uint8_t* fl, int cnt, bool fl2) {
    for (int k = 0; k < cnt; ++k) {
      // An invisible edge gets no wall. A wall draws only its upright at k1, and only when edge k1
      // is visible too; the bottom and top edges are left to the two faces sent later.
      if (!fl[k]) continue;
      const int k1 = (k + 1) % cnt;
      const TVec3 a = p[k], b = p[k1], bt = Add(p[k1], d), at = Add(p[k], d);
      TVec3 nn = Cross3(a, b, bt);
      if (fl2) nn = Neg(nn);
      const TVec3 q[4] = {a, b, bt, at};
      const uint8_t f[4] = {0, fl[k1], 0, 0};
      out.EmitN(4, q, f, nn);
    }
  };
  if (thick) {
    walls(e.ply.poly, e.ply.isln, n, flip);
    ForEachHole(e, [&](const TEntRec& h) {
      bool hf = flip;
      if (withNormals) {
        TVec3 hn;
        PolygonNormalRaw(h.ply.poly, PointCount(h), hn);
        // The opposite test from the outline's: a hole's walls look into the hole, so their
        // normals need the other sign.
        hf = !(Dot(hn, d) < 0);
      }
      walls(h.ply.poly, h.ply.isln, PointCount(h), hf);
    });
  }
  // Bottom and top each start with a reset, then send their own holes, then the outline; this
  // order must hold for both.
  hid.Reset();
  ForEachHole(e, [&](const TEntRec& h) { EmitHole(out, h, nullptr, nullptr); });
  out.EmitN(n, e.ply.poly, e.ply.isln, flip ? nrm : Neg(nrm));
  if (thick) {
    hid.Reset();
    ForEachHole(e, [&](const TEntRec& h) { EmitHole(out, h, &d, nullptr); });
    TVec3 top[kPolyMaxPoints];
    for (int i = 0; i < n; ++i) top[i] = Add(e.ply.poly[i], d);
    out.EmitN(n, top, e.ply.isln, flip ? Neg(nrm) : nrm);
  }
}

void SlabCullPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  THidFaces hid(o, e);
  hid.Reset();
  TFaceOut out(o, e, m, proc, withNormals);
  const int n = PointCount(e);
  if (n == 0) return;
  const TVec3 d = Sub(e.ply.thick, e.ply.poly[0]);
  TVec3 un;
  PolygonNormal(e.ply.poly, n, un);
  if (Dot(un, d) > 0) {  // the outline is made to run against the extrusion
    // d has to be taken before this: reversing puts the former last point into poly[0], and thick
    // minus poly[0] would then be a different vector.
    ReversePoly(e.ply.poly, e.ply.isln, n);
    un = Neg(un);
  }
  const bool thick = Len(d) > 1e-6f;
  // A small right-angled frame in the outline plane whose normal points
  // along the extrusion: positive facing shows the top.
  TVec3 ax, ay, az;
  OrthoBasis(Neg(un), ax, ay, az);
  const TVec3 a0 = e.ply.poly[0];
  // The frame is tested instead of the outline's first three corners, which may lie on one line
  // and would then give 0.
  const int16_t facing = FaceFacing(a0, Add(a0, ax), Add(a0, ay), out.M, false);
  const TVec3 nBottom = un, nTop = Neg(un);

  // Holes running the same way as the outline are turned round.
  auto holeFix = [&](TEntRec& h) {
    TVec3 hn;
    PolygonNormal(h.ply.poly, PointCount(h), hn);
    if (Dot(hn, un) > 0) ReversePoly(h.ply.poly, h.ply.isln, PointCount(h));
  };
  auto walls = [&](const TVec3* p, const uint8_t* fl, int cnt) {
    // At the first edge the last wall has not been looked at yet, so the first wall draws its left
    // upright.
    bool prevDropped = true;
    for (int k = 0; k < cnt; ++k) {
      const int k1 = (k + 1) % cnt;
      const int kp = (k + cnt - 1) % cnt;
      const TVec3 a = p[k], b = p[k1], bt = Add(p[k1], d), at = Add(p[k], d);
      if (!fl[k]) {
        prevDropped = true;
        continue;
      }
      const bool front = FaceFront(a, at, b, out.M, false);
      if (!front) {
        prevDropped = true;
        continue;
      }
      const int k2 = (k1 + 1) % cnt;
      const bool nextFront = fl[k1] && FaceFront(b, bt, p[k2], out.M, false);
      // The end faces draw their own edges, so a wall adds its bottom or top edge only where that
      // end face is dropped: facing 2 drops the bottom and sets fb, facing 0 keeps both and sets
      // neither.
      const uint8_t fb = facing > 0 ? 1 : 0, ft = facing < 0 ? 1 : 0;
      // An upright is drawn where the neighbouring wall is dropped or absent, which is where the
      // outline of the solid runs.
      const uint8_t fr = (!fl[k1] || !nextFront) ? 1 : 0;
      const uint8_t fleft = (prevDropped || !fl[kp]) ? 1 : 0;
      const TVec3 q[4] = {a, b, bt, at};
      const uint8_t f[4] = {fb, fr, ft, fleft};
      out.EmitN(4, q, f, Cross(d, Sub(b, a)));
      prevDropped = false;
    }
  };
  if (thick) {
    walls(e.ply.poly, e.ply.isln, n);
    ForEachHole(e, [&](const TEntRec& hc) {
      TEntRec h = hc;
      holeFix(h);
      // A hole's walls face into the hole: walk it the other way round.
      ReversePoly(h.ply.poly, h.ply.isln, PointCount(h));
      walls(h.ply.poly, h.ply.isln, PointCount(h));
    });
  }
  hid.Reset();
  // For a thick slab seen edge-on, facing 0 passes both this test and the one for the top, so both
  // faces go out.
  if (facing < 1) {
    ForEachHole(e, [&](const TEntRec& hc) {
      TEntRec h = hc;
      holeFix(h);
      EmitHole(out, h, nullptr, &nBottom);
    });
    out.EmitN(n, e.ply.poly, e.ply.isln, nBottom);
  }
  if (thick && facing >= 0) {
    hid.Reset();
    ForEachHole(e, [&](const TEntRec& hc) {
      TEntRec h = hc;
      holeFix(h);
      EmitHole(out, h, &d, &nTop);
    });
    TVec3 top[kPolyMaxPoints];
    for (int i = 0; i < n; ++i) top[i] = Add(e.ply.poly[i], d);
    out.EmitN(n, top, e.ply.isln, nTop);
  }
}

// ---- Skew boxes -----------------------------------------------------------------------

namespace {

struct TBoxCorners {
  TVec3 c[8];  // spnt1, spnt2, A, spnt3, spnt4, C, D, B
};

TBoxCorners BoxCorners(const TEntSkewBoxPart& b) {
  TBoxCorners bc;
  SkewBoxCorners(b.spnt1, b.spnt2, b.spnt3, b.spnt4, bc.c);
  return bc;
}
// One flag on each of the first four faces and four on each of the last two make 12, the number of
// edges of a box.
constexpr uint8_t kBoxFlags[6][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1},
                                     {0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};

// The normal of a face pair from (p, q, r), turned away from the away point.
TVec3 PairNormal(const TVec3& p, const TVec3& q, const TVec3& r, const TVec3& away) {
  TVec3 n = Cross3(p, q, r);
  // With p at the origin, away = (0, 0, 1) and n = (0, 0, 1) the product is 1, so n becomes (0, 0,
  // -1).
  if (Dot(n, Sub(away, p)) > 0) n = Neg(n);
  return n;
}

}  // namespace

void SkewBoxPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  THidFaces hid(o, e);
  TFaceOut out(o, e, m, proc, withNormals);
  const TEntSkewBoxPart& b = e.blk;
  const TBoxCorners bc = BoxCorners(b);
  const TVec3 n12 = PairNormal(b.spnt1, b.spnt2, b.spnt4, b.spnt3);
  const TVec3 n34 = PairNormal(b.spnt1, b.spnt3, b.spnt4, b.spnt2);
  const TVec3 n56 = PairNormal(b.spnt1, b.spnt2, b.spnt3, b.spnt4);
  // Listed in the order of the face table: the two faces of a pair stand side by side and share
  // one normal with opposite signs.
  const TVec3 normals[6] = {n12, Neg(n12), n34, Neg(n34), n56, Neg(n56)};
  for (int f = 0; f < 6; ++f) {
    const TVec3 q[4] = {bc.c[kSkewBoxFaces[f][0]], bc.c[kSkewBoxFaces[f][1]], bc.c[kSkewBoxFaces[f][2]],
                        bc.c[kSkewBoxFaces[f][3]]};
    out.EmitN(4, q, kBoxFlags[f], normals[f]);
  }
}

void SkewBoxCullPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  THidFaces hid(o, e);
  TFaceOut out(o, e, m, proc, withNormals);
  // A copy, so that the swap below leaves the entity itself unchanged.
  TEntSkewBoxPart b = e.blk;
  // Offsets (1, 0, 0), (0, 1, 0) and (0, 0, -1) give -1, a left-handed box; swapping two corners
  // gives +1, the winding the facing tests rely on. The corners and normals must therefore be
  // built after the swap.
  if (Det3x3(Sub(b.spnt2, b.spnt1), Sub(b.spnt3, b.spnt1), Sub(b.spnt4, b.spnt1)) < 0) {
    const TVec3 t = b.spnt2;
    b.spnt2 = b.spnt3;
    b.spnt3 = t;
  }
  const TBoxCorners bc = BoxCorners(b);
  // Outward normals of the six faces (right-handed box): faces 1 to 4 and 6
  // run counter-clockwise seen from outside, the base (5) the other way.
  bool keep[6];
  for (int pair = 0; pair < 3; ++pair) {
    const int f = pair == 2 ? 5 : pair * 2;  // faces 1, 3 and 6 decide their pairs
    const int* v = kSkewBoxFaces[f];
    const int16_t facing = FaceFacing(bc.c[v[0]], bc.c[v[1]], bc.c[v[2]], out.M, false);
    const int other = pair == 2 ? 4 : f + 1;
    // One test settles both faces of a pair: positive facing keeps the tested face, negative its
    // partner, and edge-on keeps both.
    keep[f] = facing >= 0;
    keep[other] = facing <= 0;
  }
  const TVec3 n12 = PairNormal(b.spnt1, b.spnt2, b.spnt4, b.spnt3);
  const TVec3 n34 = PairNormal(b.spnt1, b.spnt3, b.spnt4, b.spnt2);
  const TVec3 n56 = PairNormal(b.spnt1, b.spnt2, b.spnt3, b.spnt4);
  const TVec3 normals[6] = {n12, Neg(n12), n34, Neg(n34), n56, Neg(n56)};
  for (int f = 0; f < 6; ++f) {
    if (!keep[f]) continue;
    uint8_t fl[4];
    for (int k = 0; k < 4; ++k) {
      const int a = kSkewBoxFaces[f][k], c = kSkewBoxFaces[f][(k + 1) % 4];
      fl[k] = 0;
      for (int g = 0; g < 6; ++g) {
        if (g == f) continue;
        int hits = 0;
        // Two hits mean that face g holds both ends of edge k and so lies across it. The edge is
        // drawn only when that neighbour was dropped, which leaves the outline of the box.
        for (int j = 0; j < 4; ++j) hits += (kSkewBoxFaces[g][j] == a || kSkewBoxFaces[g][j] == c);
        if (hits == 2) fl[k] = keep[g] ? 0 : 1;
      }
    }
    const TVec3 q[4] = {bc.c[kSkewBoxFaces[f][0]], bc.c[kSkewBoxFaces[f][1]], bc.c[kSkewBoxFaces[f][2]],
                        bc.c[kSkewBoxFaces[f][3]]};
    out.EmitN(4, q, fl, normals[f]);
  }
}

// ---- Domes -------------------------------------------------------------------------

void DomePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  const TEntSolidPart& s = e.sol;
  const int div1 = o.useFixedDiv ? o.fixedDiv : s.division1;
  const int div2 = o.useFixedDiv ? o.fixedDiv2 : s.division2;
  // Leaves before the hidden-line bracket is opened, so an empty longitude range or a missing
  // division sends nothing at all.
  if (div1 <= 0 || div2 <= 0 || !(s.eang1 > s.bang1)) return;
  THidFaces hid(o, e);
  TFaceOut out(o, e, SolidMatrix(e, m), proc, withNormals);
  float s1 = kTwoPiF / float(div1);
  const float s2 = kTwoPiF / float(div2);
  // The ring buffer holds 36 steps: a longer longitude range gets a larger step.
  const float range1 = s.eang1 - s.bang1;
  // For example, 72 divisions over a full turn ask for 72 steps of 5 degrees; the step becomes 10
  // degrees and 36 steps remain.
  if (range1 / s1 > float(kRimMax) + 1e-4f) s1 = range1 / float(kRimMax);
  const float c1 = std::cos(s1), sn1 = std::sin(s1);
  const bool south = std::fabs(s.bang2 + kHalfPiF - kTwoPiF) < 1e-6f;
  const bool north = std::fabs(s.eang2 - kHalfPiF) < 1e-6f;
  const TVec3 S{0, 0, -s.rad}, T{0, 0, s.rad};

  TVec3 ring[kRingMax];
  int ringN = 0;
  bool havePrev = false, aboveSouth = false;
  float phi = s.bang2;
  if (south) {
    for (auto& p : ring) p = S;
    ringN = kRingMax;
    havePrev = true;
    aboveSouth = true;
    phi = s.bang2 + s2;
  }
  auto emitRing = [&](float r, float z) {
    // Builds the ring of radius r at height z and joins it to the ring stored before; when none is
    // stored yet, it only stores this one.
    TVec3 nr[kRingMax];
    TVec3 P{r * std::cos(s.bang1), r * std::sin(s.bang1), z};
    nr[0] = P;
    int j = 0;
    float ang = s.bang1;
    for (;;) {
      // The ring ends on the angle or on the full buffer, and in both cases its last point is set
      // at eang1 exactly.
      const bool last = !StepFits(ang, s.eang1, s1) || j + 1 >= kRimMax;
      TVec3 Q = last ? TVec3{r * std::cos(s.eang1), r * std::sin(s.eang1), z} : RotXY(P, c1, sn1);
      ++j;
      nr[j] = Q;
      if (havePrev) {
        if (aboveSouth) {
          const TVec3 nn[3] = {P, Q, S};
          out.Tri(P, Q, S, 1, 1, 1, nn);
        } else {
          const TVec3 Rj = ring[j < ringN ? j : ringN - 1], Rj1 = ring[j - 1];
          // The sphere is centred on the origin, so each point serves as its own outward normal.
          const TVec3 nn[4] = {P, Q, Rj, Rj1};
          out.Quad(P, Q, Rj, Rj1, 1, uint8_t(last ? 1 : 0), 1, 1, nn);
        }
      }
      if (last) break;
      P = Q;
      ang += s1;
    }
    // The stored ring is replaced only now, because the faces above still read the old one.
    std::memcpy(ring, nr, sizeof(TVec3) * (j + 1));
    ringN = j + 1;
    havePrev = true;
    aboveSouth = false;
  };
  int guard = 0;
  // With steps of 30 degrees from 0 to 90 the rings lie at 0, 30 and 60, and the pole fan closes
  // the rest. Ending at 75 gives rings at 0 and 30, then one at 75, so the last band can be nearly
  // two steps wide.
  while (phi <= s.eang2 - s2 + 1e-6f && guard++ < 4096) {
    emitRing(s.rad * std::cos(phi), s.rad * std::sin(phi));
    phi += s2;
  }
  if (north) {
    if (havePrev && !aboveSouth) {
      // Joins the last stored ring to the pole T with one triangle per ring step; only the last
      // one shows its line from the ring to the pole.
      for (int j = 1; j < ringN; ++j) {
        const bool last = j == ringN - 1;
        const TVec3 nn[3] = {ring[j - 1], ring[j], T};
        out.Tri(ring[j - 1], ring[j], T, 1, uint8_t(last ? 1 : 0), 1, nn);
      }
    }
  } else {
    emitRing(s.rad * std::cos(s.eang2), s.rad * std::sin(s.eang2));
  }
}

// ---- Points ---------------------------------------------------------------------------

void PointsPolygon(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  const int n = PointCount(e);
  for (int i = 0; i < n; ++i) point(o, e.ply.poly[i], m, value);
  ForEachHole(e, [&](const TEntRec& h) {
    for (int i = 0; i < PointCount(h); ++i) point(o, h.ply.poly[i], m, value);
  });
}

void PointsSlab(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  const int n = PointCount(e);
  if (n == 0) return;
  // Holes share this d, so their far points are shifted just like the outline's; each point is
  // followed at once by its shifted twin.
  const TVec3 d = Sub(e.ply.thick, e.ply.poly[0]);
  for (int i = 0; i < n; ++i) {
    point(o, e.ply.poly[i], m, value);
    point(o, Add(e.ply.poly[i], d), m, value);
  }
  ForEachHole(e, [&](const TEntRec& h) {
    for (int i = 0; i < PointCount(h); ++i) {
      point(o, h.ply.poly[i], m, value);
      point(o, Add(h.ply.poly[i], d), m, value);
    }
  });
}

void PointsSkewBox(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  const TBoxCorners bc = BoxCorners(e.blk);
  for (const TVec3& p : bc.c) point(o, p, m, value);
}

namespace {
TVec3 Rim(float r, float a, const TVec3& about) {
  return TVec3{about.x + r * std::cos(a), about.y + r * std::sin(a), about.z};
}
}  // namespace

void PointsCone(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  const TEntSolidPart& s = e.sol;
  const TMat4 M = SolidMatrix(e, m);
  const TVec3 O{0, 0, 0};
  // Points in the cone's own coordinates: the plan applies its placement too.
  const int16_t entMatrix = o.entMatrixSwitch;
  // The switch and the nesting count live in the shared options, so every way out must pass the
  // two lines at the end that put them back.
  o.entMatrixSwitch = 1;
  ++o.matNesting;
  if (o.specialPoints) {
    point(o, O, M, value);
    point(o, Scale(s.cent, 0.5f), M, value);
    point(o, s.cent, M, value);
  }
  if (o.arcEndPoints) {
    point(o, Rim(s.rad, s.bang, O), M, value);
    point(o, Rim(s.rad, s.eang, O), M, value);
  }
  const int div = DivisionOf(o, s.division);
  // Points may go out twice: with arcEndPoints on as well, both rim ends have already been sent.
  if (o.contents && o.steppedPoints && div > 0) {
    const float step = kTwoPiF / float(div);
    point(o, Rim(s.rad, s.bang, O), M, value);
    point(o, s.cent, M, value);
    float a = s.bang;
    for (int k = 0; StepFits(a, s.eang, step) && k < 100000; ++k) {
      a += step;
      point(o, Rim(s.rad, a, O), M, value);
    }
    // Sent separately because the steps need not land on eang.
    point(o, Rim(s.rad, s.eang, O), M, value);
  }
  o.entMatrixSwitch = entMatrix;
  --o.matNesting;
}

void PointsTruncCone(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  const TEntSolidPart& s = e.sol;
  const TMat4 M = SolidMatrix(e, m);
  const TVec3 O{0, 0, 0};
  // Points in the cone's own coordinates: the plan applies its placement too.
  const int16_t entMatrix = o.entMatrixSwitch;
  o.entMatrixSwitch = 1;
  ++o.matNesting;
  if (o.specialPoints) {
    point(o, O, M, value);
    point(o, Scale(s.cent, 0.5f), M, value);
    point(o, s.cent, M, value);
  }
  if (o.arcEndPoints) {
    // The first circle lies about the origin and the second about cent, each with its own radius.
    point(o, Rim(s.rad1, s.bang, O), M, value);
    point(o, Rim(s.rad1, s.eang, O), M, value);
    point(o, Rim(s.rad2, s.bang, s.cent), M, value);
    point(o, Rim(s.rad2, s.eang, s.cent), M, value);
  }
  const int div = DivisionOf(o, s.division);
  if (o.contents && o.steppedPoints && div > 0) {
    const float step = kTwoPiF / float(div);
    // Sends the points of both circles at one angle together, so the two rims carry the same
    // steps.
    auto pair = [&](float a) {
      point(o, Rim(s.rad1, a, O), M, value);
      point(o, Rim(s.rad2, a, s.cent), M, value);
    };
    pair(s.bang);
    float a = s.bang;
    // The count ends the loop even when the step is too small to change a in float.
    for (int k = 0; StepFits(a, s.eang, step) && k < 100000; ++k) {
      a += step;
      pair(a);
    }
    pair(s.eang);
  }
  o.entMatrixSwitch = entMatrix;
  --o.matNesting;
}
