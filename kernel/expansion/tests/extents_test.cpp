// Extents of entities, layers and the drawing; plan polygon utilities.

#include <gtest/gtest.h>
#include <numbers>

#include "kernel/expansion/extents.h"
#include "kernel/expansion/tests/expansion_test_util.h"
#include "kernel/expansion/tests/fake_store.h"

namespace {


TEST(ExpansionPoly, Orientation) {
  struct {
    const char* name;
    std::vector<TVec3> pts;
    // 1 means counter-clockwise, -1 clockwise and 0 no turn at all. The figure eight has a signed
    // area of 0 and still expects 1, so the sign of the area alone does not decide the result.
    int16_t orientation;
    uint8_t convex;
  } const cases[] = {
      {"clockwise square", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, -1, 1},
      {"counter-clockwise square", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 1, 1},
      {"L shape", {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 4, 0}, {0, 4, 0}}, 1, 0},
      {"collinear triangle", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, 0, 1},
      {"figure eight", {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}, 1, 0},
  };
  for (const auto& c : cases) {
    // Both results start at 9, a value no case expects, so an output left unwritten fails the
    // test.
    uint8_t convex = 9;
    int16_t o = 9;
    PolyOrientation(c.pts.data(), int16_t(c.pts.size()), convex, o);
    EXPECT_EQ(o, c.orientation) << c.name;
    EXPECT_EQ(convex, c.convex) << c.name;
  }
}

TEST(ExpansionPoly, NormalizeStartsLowAndRunsPositive) {
  // The input runs clockwise and starts at (2,0). Turning the list to start at (0,0) would still
  // leave it clockwise, so the points must also be reversed to give the wanted order.
  TVec3 p[4] = {{2, 0, 0}, {0, 0, 0}, {0, 2, 0}, {2, 2, 0}};
  TVec3 mn, mx;
  PolyNormalize(p, 4, mn, mx);
  const TVec3 want[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(p[i], want[i])) << i;
  EXPECT_TRUE(Near(mn, TVec3{0, 0, 0}));
  EXPECT_TRUE(Near(mx, TVec3{2, 2, 0}));
}

TEST(ExpansionPoly, ReverseAndBoundsKeepTheFirstZ) {
  TVec3 p[5] = {{1, 1, 7}, {5, 2, 1}, {3, 6, 2}, {-1, 3, 3}, {0, -2, 4}};
  TVec3 mn, mx;
  // The bounds are taken before the reversal, since their z comes from the first point. Here both
  // get 7, although the other points have z from 1 to 4; after the reversal it would be 4.
  PolyBounds2D(p, 5, mn, mx);
  EXPECT_TRUE(Near(mn, TVec3{-1, -2, 7}));
  EXPECT_TRUE(Near(mx, TVec3{5, 6, 7}));
  PolyReverse(p, 5);
  EXPECT_TRUE(Near(p[0], TVec3{0, -2, 4}));
  // With five points the ends change places, 0 with 4 and 1 with 3, and the middle one stays where
  // it is.
  EXPECT_TRUE(Near(p[2], TVec3{3, 6, 2}));
  TVec3 t[3] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  PolyReverse(t, 3);
  EXPECT_EQ(t[0].x, 3);
  EXPECT_EQ(t[2].x, 1);
}

TEST(ExpansionExtents, DrawingTakesVisibleNonEmptyLayers) {
  TFakeStore s;
  TStoreScope scope(&s);
  const TLglAddr a = s.AddLayer("A       "), b = s.AddLayer("B       "), c = s.AddLayer("C       ");
  TEntRec l1 = Ent(VXEntLin);
  l1.lin.pt1 = TVec3{0, 0, 0};
  l1.lin.pt2 = TVec3{10, 5, 1};
  s.Put(l1, a);
  TEntRec far = Ent(VXEntLin);
  // The first end stays at the origin from the zeroed record, so this line alone would stretch the
  // drawing to 1000 if its hidden layer counted.
  far.lin.pt2 = TVec3{1000, 1000, 0};
  s.Put(far, b);
  s.layers[TFakeStore::K(b)].Visible = 0;
  // If the stored box were trusted, the drawing's minimum would become -500. The layer holds no
  // entity, so it must add nothing.
  s.layers[TFakeStore::K(c)].min = TVec3{-500, -500, 0};  // empty layer with a stored box
  TVec3 mn, mx, ctr;
  DwgExtents(mn, mx, ctr, 1);
  EXPECT_TRUE(Near(mn, TVec3{0, 0, 0}));
  EXPECT_TRUE(Near(mx, TVec3{10, 5, 1}));
  // The centre is halfway between the corners: (0 + 10) / 2 = 5, 5 / 2 = 2.5 and 1 / 2 = 0.5.
  EXPECT_TRUE(Near(ctr, TVec3{5, 2.5f, 0.5f}));
  // The layer boxes were stored, the hidden one's too.
  EXPECT_TRUE(Near(s.layers[TFakeStore::K(b)].max, TVec3{1000, 1000, 0}));
  // The stale -500 is overwritten too: an empty layer gets a zero box.
  EXPECT_TRUE(Near(s.layers[TFakeStore::K(c)].min, TVec3{0, 0, 0}));
}

TEST(ExpansionExtents, EmptyScanGivesZeros) {
  TFakeStore s;
  TStoreScope scope(&s);
  const TLglAddr a = s.AddLayer("A       ");
  TChainScan scan(s.layers[TFakeStore::K(a)].firstEnt);
  // Starting from 1 shows that the zeros are written by the call and not left over from before.
  TVec3 mn{1, 1, 1}, mx{1, 1, 1};
  LyrExtents(scan, mn, mx);
  EXPECT_TRUE(Near(mn, TVec3{0, 0, 0}));
  EXPECT_TRUE(Near(mx, TVec3{0, 0, 0}));
}

// The box of an entity from its expansion is the box of its faces' corners.
TEST(ExpansionExtents, MatchTheExpandedGeometry) {
  // The solids cover full turns, a half turn and a quarter-turn range, and the cone is moved by
  // its own matrix. A box that ignored that matrix would miss the faces by 100 in x.
  TEntRec cone = Solid(VXEntCon);
  cone.sol.rad = 10;
  cone.sol.cent = TVec3{3, 0, 20};
  cone.sol.eang = 2 * std::numbers::pi_v<float>;
  cone.sol.division = 12;
  MatrixSetTrans(cone.sol.modmat, 100, 0, 0);
  TEntRec tor = Solid(VXEntTor);
  tor.sol.rad1 = 20;
  tor.sol.rad2 = 5;
  tor.sol.eang1 = tor.sol.eang2 = 2 * std::numbers::pi_v<float>;
  tor.sol.division1 = 16;
  tor.sol.division2 = 8;
  TEntRec slab = Poly(VXEntSlb, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  // The thickness leans in x and y as well as z, so the outline alone does not give the box in
  // plan.
  slab.ply.thick = TVec3{2, 2, 7};
  TEntRec box = Ent(VXEntBlk);
  box.blk.spnt2 = TVec3{5, 0, 0};
  box.blk.spnt3 = TVec3{0, 5, 0};
  box.blk.spnt4 = TVec3{1, 1, 5};
  TEntRec trn = Solid(VXEntTrn);
  trn.sol.rad1 = 10;
  trn.sol.rad2 = 4;
  trn.sol.cent = TVec3{0, 0, 8};
  trn.sol.eang = std::numbers::pi_v<float>;
  trn.sol.division = 8;
  trn.sol.clos = 1;
  TEntRec dome = Solid(VXEntDom);
  dome.sol.rad = 6;
  dome.sol.eang1 = 2 * std::numbers::pi_v<float>;
  dome.sol.eang2 = std::numbers::pi_v<float> / 2;
  dome.sol.division1 = dome.sol.division2 = 8;
  TEntRec bez = Ent(VXEntSrf);
  // The control points form a 4 by 4 grid in plan with uneven heights from 0 to 4. For example, i
  // = 6 gives x = 2, y = 1 and z = 42 % 5 = 2.
  for (int i = 0; i < 16; ++i) bez.srf.bez[i] = TVec3{float(i % 4), float(i / 4), float((i * 7) % 5)};
  bez.srf.sdiv = bez.srf.tdiv = 6;
  for (TEntRec* e : {&cone, &tor, &slab, &box, &trn, &dome, &bez}) {
    TDrawOpts o = Opts();
    // Without this, the faces of the previous entity would be counted into the box of this one.
    Got().Clear();
    EntExpandPolygons(o, *e, Unit(), FaceSink, 0);
    ASSERT_FALSE(Got().faces.empty()) << e->kind;
    TVec3 fmin, fmax;
    // The first corner sets the box. Starting from zeros would pull the origin into it, which
    // would be wrong for the cone moved to x = 100.
    bool first = true;
    for (const auto& f : Got().faces)
      for (int i = 0; i < f.face.ply.npnts; ++i) {
        TVec3 q;
        // Corners are stored untransformed, so each goes through its face's matrix before it is
        // compared.
        MatrixTransform(f.face.ply.poly[i], f.m, q);
        if (first) {
          fmin = fmax = q;
          first = false;
        }
        VecMin(q, fmin);
        VecMax(q, fmax);
      }
    TVec3 mn, mx;
    ASSERT_TRUE(EntExtentExpanded(*e, mn, mx)) << e->kind;
    EXPECT_TRUE(Near(mn, fmin, 1e-3f)) << e->kind;
    EXPECT_TRUE(Near(mx, fmax, 1e-3f)) << e->kind;
  }
}

}  // namespace
