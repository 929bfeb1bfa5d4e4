// Entity transforms, transform records, copies with rollback, kind defaults.

#include <gtest/gtest.h>
#include <numbers>

#include "kernel/expansion/tests/expansion_test_util.h"
#include "kernel/expansion/tests/fake_store.h"
#include "kernel/expansion/transform.h"

namespace {


// These tests check how entities change under enlarge, rotate, move and general matrix edits, and
// how they are copied between layers. Most build an entity, keep the expected geometry as plain
// numbers or a saved copy, run one edit and compare. Edits that reach layers, vertex lists,
// attributes or hatches go through a TFakeStore, which a TStoreScope must install before the
// entity call. The copy tests then look into the store's own tables, since a copy is right only if
// the stored records agree with the one handed back.
TEntRec Arc(float s, float e) {
  TEntRec a = Ent(VXEntArc);
  a.arc.Center = TVec3{10, 0, 0};
  a.arc.Radius = 5;
  a.arc.Startang = s;
  a.arc.Endang = e;
  a.arc.CCW = 1;
  return a;
}

// Averages the two angles, so it gives the middle of the sweep only when Endang is greater than
// Startang. For Arc(0.2, 1.4) the angle is 0.8, which puts the point near (13.48, 3.59).
TVec3 ArcMid(const TEntRec& a) {
  const float m = (a.arc.Startang + a.arc.Endang) / 2;
  return TVec3{a.arc.Center.x + a.arc.Radius * std::cos(m), a.arc.Center.y + a.arc.Radius * std::sin(m), 0};
}

// The curve has twenty control points but a single base and hite, so the elevations must be scaled
// outside any loop over the points. Scaled once about 1 by 2, hite 5 becomes 1 + 4 * 2 = 9.
TEST(ExpansionTransform, EnlargeCurveElevationsOnce) {
  TEntRec c = Ent(VXEntBez);
  c.bez.num = 20;
  // The last point is (19, 361), which lies 18 and 360 away from the fixed point (1, 1); the
  // different x and y factors make exchanged axes show up.
  for (int i = 0; i < 20; ++i) c.bez.control[i] = TVec3{float(i), float(i * i), 0};
  c.bez.base = 3;
  c.bez.hite = 5;
  EntEnlarge(c, TVec3{1, 1, 1}, TVec3{2, 3, 2});
  EXPECT_FLOAT_EQ(c.bez.base, 5);  // 1 + (3 - 1) * 2
  EXPECT_FLOAT_EQ(c.bez.hite, 9);
  EXPECT_FLOAT_EQ(c.bez.control[19].x, 1 + 18 * 2);
  EXPECT_FLOAT_EQ(c.bez.control[19].y, 1 + 360 * 3);
}

// Only angles past a full turn are brought back. Start 0 turned by minus a quarter stays negative,
// while 5 + 2 = 7 comes down to about 0.717.
TEST(ExpansionTransform, RotateShiftsAnglesWithoutWrappingNegatives) {
  TEntRec a = Arc(0, 1);
  TRotateRec r;
  RotateRecInit(r, 0, 0, -std::numbers::pi_v<float> / 2);
  EntRotate(a, r);
  EXPECT_NEAR(a.arc.Startang, -std::numbers::pi_v<float> / 2, 1e-6f);
  EXPECT_TRUE(Near(a.arc.Center, TVec3{0, -10, 0}));
  TEntRec b = Arc(5, 6);
  RotateRecInit(r, 0, 0, 2);
  EntRotate(b, r);
  EXPECT_NEAR(b.arc.Startang, 7 - 2 * std::numbers::pi_v<float>, 1e-5f);
}

// Type 0 carries no angle of its own, so after a turn the measuring direction has to move into
// dmang and the type has to become 3.
TEST(ExpansionTransform, RotatedHorizontalDimensionBecomesAligned) {
  TEntRec d = Ent(VXEntDim);
  d.dim.dmtype = 0;
  d.dim.dmpt1 = TVec3{0, 0, 0};
  d.dim.dmpt2 = TVec3{10, 0, 0};
  TRotateRec r;
  RotateRecInit(r, 0, 0, 0.5f);
  EntRotate(d, r);
  EXPECT_EQ(d.dim.dmtype, 3);
  EXPECT_NEAR(d.dim.dmang, 0.5f, 1e-6f);
  EXPECT_NEAR(d.dim.dmpt2.x, 10 * std::cos(0.5f), 1e-4f);
}

TEST(ExpansionTransform, MirroredArcKeepsItsPoints) {
  TEntRec a = Arc(0.2f, 1.4f);
  const TVec3 mid = ArcMid(a);
  TMat4 mirror;
  MatrixSetScale(mirror, -1, 1, 1);  // about the y axis
  EntTransform(a, mirror, 0, 0);
  EXPECT_TRUE(Near(a.arc.Center, TVec3{-10, 0, 0}));
  EXPECT_NEAR(a.arc.Startang, std::numbers::pi_v<float> - 1.4f, 1e-5f);
  EXPECT_NEAR(a.arc.Endang, std::numbers::pi_v<float> - 0.2f, 1e-5f);
  EXPECT_TRUE(Near(ArcMid(a), TVec3{-mid.x, mid.y, 0}, 1e-4f));
}

// Move, enlarge and matrix transform each have to consult the layer themselves, so all three run
// on the same line before its end point is checked. If the move alone got through, the point would
// already have left (1, 0, 0).
TEST(ExpansionTransform, LockedLayerLeavesTheEntityUnchanged) {
  TFakeStore s;
  TStoreScope scope(&s);
  const TLglAddr locked = s.AddLayer("LOCK    ", false);
  TEntRec l = Ent(VXEntLin);
  l.lin.pt2 = TVec3{1, 0, 0};
  l.layer = locked;
  EntMove(l, TVec3{5, 5, 5});
  EntEnlarge(l, TVec3{0, 0, 0}, TVec3{2, 2, 2});
  TMat4 m;
  MatrixSetTrans(m, 1, 1, 1);
  EntTransform(l, m, 1, 1);
  EXPECT_TRUE(Near(l.lin.pt2, TVec3{1, 0, 0}));
  l.layer = MakeLglAddr(4000, 32);  // a layer that cannot be read: changed
  // A failed layer read does not count as locked, so the move goes ahead and x becomes 1 + 5 = 6.
  EntMove(l, TVec3{5, 0, 0});
  EXPECT_TRUE(Near(l.lin.pt2, TVec3{6, 0, 0}));
}

// Scale, turn and translation are joined in that order, which is the order the decomposition takes
// apart. A tilt makes the z turn meaningless, so it is reported as exactly 0 and the record is
// marked as not decomposable.
TEST(ExpansionTransform, DecomposeTakesZTurnOnlyWhenUpright) {
  TMat4 m;
  MatrixSetScale(m, 2, 3, 4);
  MatrixCatRotate(m, 2, 0.7f);
  MatrixCatTrans(m, 10, 20, 30);
  TVec3 t, s, r;
  MatrixDecompose(m, t, s, r);
  EXPECT_TRUE(Near(t, TVec3{10, 20, 30}));
  EXPECT_TRUE(Near(s, TVec3{2, 3, 4}));
  EXPECT_NEAR(r.z, 0.7f, 1e-5f);
  TTransformRec tr;
  TransformRecInit(tr, m, 0, 0);
  EXPECT_EQ(tr.decomposable, 1);
  MatrixCatRotate(m, 0, 0.3f);  // tilts the z axis
  MatrixDecompose(m, t, s, r);
  EXPECT_EQ(r.z, 0.0f);
  // The flag is worked out when the record is set up, so the record has to be initialised again
  // after the matrix changes.
  TransformRecInit(tr, m, 0, 0);
  EXPECT_EQ(tr.decomposable, 0);
}

// A mirror and a shear through the transform record reach every plan kind.
TEST(ExpansionTransform, MirrorAndShearAreNeverLost) {
  TMat4 mirror;
  MatrixSetScale(mirror, -1, 1, 1);
  TMat4 shear;
  MatrixUnit(shear);
  // With this entry the point (4, 6, 0) goes to (7, 6, 0), a change that no mix of move, turn and
  // scale along the axes reproduces.
  shear.m[4] = 0.5f;  // x += 0.5 y
  for (const TMat4* m : {&mirror, &shear}) {
    TTransformRec tr;
    TransformRecInit(tr, *m, 0, 0);
    // Stops here if the record claims to be decomposable, since the checks below are about the
    // path that uses the whole matrix.
    ASSERT_EQ(tr.decomposable, 0);
    TEntRec c = Ent(VXEntBsp);
    c.bez.num = 3;
    c.bez.control[0] = TVec3{0, 2, 0};
    c.bez.control[1] = TVec3{4, 2, 0};
    c.bez.control[2] = TVec3{4, 6, 0};
    EntTransformRec(c, tr);
    TVec3 want = c.bez.control[2];
    // The original coordinates are written out again because the entity's control point has
    // already been transformed by now.
    TVec3 orig{4, 6, 0};
    MatrixTransform(orig, *m, want);
    EXPECT_TRUE(Near(c.bez.control[2], want));
    TEntRec p = Ent(VXEntPrp);
    p.prp.prop_strt = TVec3{3, 4, 0};
    EntTransformRec(p, tr);
    MatrixTransform(TVec3{3, 4, 0}, *m, want);
    EXPECT_TRUE(Near(p.prp.prop_strt, want));
    TEntRec d = Ent(VXEntDim);
    d.dim.dmtype = 2;
    d.dim.dmpt1 = TVec3{0, 2, 0};
    d.dim.dmpt2 = TVec3{8, 2, 0};
    d.dim.dmang = 0;
    EntTransformRec(d, tr);
    MatrixTransform(TVec3{8, 2, 0}, *m, want);
    EXPECT_TRUE(Near(d.dim.dmpt2, want));
  }
}

// Every kind survives a mirroring similarity and its inverse.
TEST(ExpansionTransform, EveryKindKeepsItsGeometry) {
  TFakeStore s;
  TStoreScope scope(&s);
  TMat4 m;
  // Equal sizes on all axes keep circles round, while the negative x makes it a mirror. A radius
  // of 2 becomes 4 and then 2 again.
  MatrixSetScale(m, -2, 2, 2);
  MatrixCatRotate(m, 2, 0.6f);
  MatrixCatTrans(m, 7, -3, 1);
  TMat4 inv = m;
  MatrixSetInverse(inv, m);
  for (int kind = 1; kind <= kEntKindLast; ++kind) {
    TEntRec e;
    EntInit(e, int16_t(kind));
    // Some geometry in the kind's main fields.
    switch (kind) {
      case VXEntLin:
      case VXEntLn3:
      case VXEntAuxLine:
        e.lin.pt1 = TVec3{1, 2, 3};
        e.lin.pt2 = TVec3{4, 5, 6};
        break;
      case VXEntCrc:
      case VXEntArc:
        e.arc.Center = TVec3{3, 4, 0};
        e.arc.Radius = 2;
        e.arc.Startang = 0.3f;
        e.arc.Endang = kind == VXEntArc ? 2.0f : 2 * std::numbers::pi_v<float>;
        break;
      case VXEntBez:
      case VXEntBsp:
        e.bez.num = 2;
        e.bez.control[0] = TVec3{1, 1, 0};
        e.bez.control[1] = TVec3{5, 2, 0};
        break;
      case VXEntMrk:
        e.mrk.mrkpnt = TVec3{2, 3, 4};
        break;
      case VXEntEll:
        e.ell.cent = TVec3{2, 2, 0};
        e.ell.rads = TVec3{4, 2, 0};
        e.ell.ang3 = 0.4f;
        e.ell.ang2 = 2.0f;
        break;
      case VXEntTxt:
        e.text.start = TVec3{1, 1, 0};
        e.text.txtsiz = 2;
        e.text.txt[0] = 3;
        e.text.ang = 0.2f;
        break;
      case VXEntPly:
      case VXEntSlb:
        e.ply.npnts = 3;
        e.ply.poly[0] = TVec3{0, 0, 0};
        e.ply.poly[1] = TVec3{4, 0, 0};
        e.ply.poly[2] = TVec3{0, 3, 1};
        e.ply.thick = TVec3{0, 0, 2};
        break;
      case VXEntBlk:
        e.blk.spnt2 = TVec3{4, 0, 0};
        e.blk.spnt3 = TVec3{0, 4, 0};
        e.blk.spnt4 = TVec3{0, 0, 4};
        break;
      default:
        break;
    }
    // Taken after the geometry is filled in, so that it also holds the defaults EntInit gave to
    // fields the switch leaves alone.
    const TEntRec before = e;
    EntTransform(e, m, 0, 0);
    EntTransform(e, inv, 0, 0);
    EXPECT_EQ(e.kind, kind);
    // Kinds that fall to the default are held only to the kind check above.
    switch (kind) {
      case VXEntLin:
        EXPECT_TRUE(Near(e.lin.pt2, before.lin.pt2, 1e-3f)) << kind;
        break;
      case VXEntArc:
        // The mirror exchanges start and end, and the inverse, a mirror too, exchanges them back,
        // so each angle can be compared with its own old value.
        EXPECT_NEAR(e.arc.Startang, before.arc.Startang, 1e-4f);
        EXPECT_NEAR(e.arc.Endang, before.arc.Endang, 1e-4f);
        EXPECT_NEAR(e.arc.Radius, before.arc.Radius, 1e-4f);
        break;
      case VXEntCrc:
        EXPECT_TRUE(Near(e.arc.Center, before.arc.Center, 1e-3f));
        break;
      case VXEntEll:
        EXPECT_NEAR(e.ell.rads.x, 4, 1e-3f);
        EXPECT_NEAR(e.ell.ang1, before.ell.ang1, 1e-4f);
        EXPECT_NEAR(e.ell.ang2, before.ell.ang2, 1e-4f);
        break;
      case VXEntTxt:
        EXPECT_NEAR(e.text.txtsiz, 2, 1e-3f);
        break;
      case VXEntBez:
      case VXEntBsp:
        EXPECT_TRUE(Near(e.bez.control[1], before.bez.control[1], 1e-3f));
        break;
      case VXEntMrk:
        EXPECT_TRUE(Near(e.mrk.mrkpnt, before.mrk.mrkpnt, 1e-3f));
        break;
      case VXEntPly:
      case VXEntSlb:
        EXPECT_TRUE(Near(e.ply.poly[2], before.ply.poly[2], 1e-3f));
        EXPECT_TRUE(Near(e.ply.thick, before.ply.thick, 1e-3f));
        break;
      case VXEntBlk:
        EXPECT_TRUE(Near(e.blk.spnt4, before.blk.spnt4, 1e-3f));
        break;
      case VXEntSym:
      case VXEntXref:
        // Symbols and references keep their placement in a matrix, so the round trip has to
        // restore all sixteen entries.
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(e.sym.modmat.m[i], before.sym.modmat.m[i], 1e-4f);
        break;
      case VXEntAr3:
      case VXEntCyl:
      case VXEntCon:
      case VXEntTor:
      case VXEntDom:
      case VXEntTrn:
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(e.sol.modmat.m[i], before.sol.modmat.m[i], 1e-4f) << kind;
        break;
      default:
        break;
    }
  }
}

// The vertices live in the store and not in the entity, so the results are read back from there. A
// mirror reverses the side to which a segment bends, hence the change of sign in the bulge.
TEST(ExpansionTransform, PolylineVerticesAndBulgesFollowAMirror) {
  TFakeStore s;
  TStoreScope scope(&s);
  TEntRec pl;
  EntInit(pl, VXEntPln);
  pl.pln.firstVert = s.PutVertexList({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, pl.pln.lastVert);
  s.verts[TFakeStore::K(pl.pln.firstVert)].kind = 1;
  s.verts[TFakeStore::K(pl.pln.firstVert)].bulge = 0.5f;
  TMat4 mirror;
  MatrixSetScale(mirror, 1, -1, 1);
  EntTransform(pl, mirror, 0, 0);
  EXPECT_FLOAT_EQ(s.verts[TFakeStore::K(pl.pln.firstVert)].bulge, -0.5f);
  EXPECT_FLOAT_EQ(s.verts[TFakeStore::K(pl.pln.lastVert)].point.y, -4);
}

TEST(ExpansionTransform, AttributesAndHatchFollowMoves) {
  TFakeStore s;
  TStoreScope scope(&s);
  TEntRec l = Ent(VXEntLin);
  l.hatched = 1;
  TAtrRec a{};
  a.own = s.Alloc();
  a.visible = 1;
  a.positn = TVec3{1, 1, 0};
  SetNil(a.next);
  // The attribute is stored under its own address, and the move has to update this stored record;
  // the local a keeps its old position.
  s.atrs[TFakeStore::K(a.own)] = a;
  l.firstAtr = a.own;
  EntMove(l, TVec3{2, 0, 0});
  EXPECT_TRUE(Near(s.atrs[TFakeStore::K(a.own)].positn, TVec3{3, 1, 0}));
  // Comparing the whole log shows that the hatch was redone once and that nothing else was logged.
  EXPECT_EQ(s.log, std::vector<std::string>{"hatch"});
}

// ---- Copies ----------------------------------------------------------------------------------

TEntRec PolylineWithLoop(TFakeStore& s, const TLglAddr& layer) {
  TEntRec inner;
  EntInit(inner, VXEntPln);
  inner.pln.firstVert = s.PutVertexList({{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}, inner.pln.lastVert);
  inner.own = s.Alloc();
  // The loop is written straight into the table, bypassing Put and the layer, so it does not add
  // to the layer's count.
  s.ents[TFakeStore::K(inner.own)] = inner;
  TEntRec pl;
  EntInit(pl, VXEntPln);
  pl.pln.firstVert = s.PutVertexList({{0, 0, 0}, {9, 0, 0}, {9, 9, 0}, {0, 9, 0}}, pl.pln.lastVert);
  // A chain of one loop: first and last are the same address.
  pl.pln.firstHole = pl.pln.lastHole = inner.own;
  pl.user2 = 77;
  pl.own = s.Put(pl, layer);
  return s.ents[TFakeStore::K(pl.own)];
}

TEST(ExpansionCopy, PolylineGetsDistinctVertexLists) {
  TFakeStore s;
  TStoreScope scope(&s);
  const TLglAddr layer = s.AddLayer("L       ");
  s.current = layer;
  const TEntRec pl = PolylineWithLoop(s, layer);
  TEntRec copy;
  ASSERT_TRUE(EntCopy(pl, copy, 1));
  EXPECT_FALSE(LglAddrEqual(copy.own, pl.own));
  // Shared lists would let an edit of the copy change the original, so both the vertices and the
  // inner loops need new addresses.
  EXPECT_FALSE(LglAddrEqual(copy.pln.firstVert, pl.pln.firstVert));
  EXPECT_FALSE(LglAddrEqual(copy.pln.firstHole, pl.pln.firstHole));
  EXPECT_EQ(copy.user2, 77);
  TVertexData v;
  ASSERT_TRUE(s.VertGet(copy.pln.firstVert, v));
  EXPECT_TRUE(Near(v.point, TVec3{0, 0, 0}));
  // The source and its copy make two; the copied inner loop is not counted.
  EXPECT_EQ(s.layers[TFakeStore::K(layer)].cnt, 2);
  // The stored copy holds its lists.
  EXPECT_TRUE(LglAddrEqual(s.ents[TFakeStore::K(copy.own)].pln.firstHole, copy.pln.firstHole));
}

TEST(ExpansionCopy, AFailedListCopyLeavesNothingBehind) {
  // Each stage gets a fresh store, so one failed copy cannot affect the counts of the next.
  for (int failAt : {0, 1, 2}) {
    TFakeStore s;
    TStoreScope scope(&s);
    const TLglAddr layer = s.AddLayer("L       ");
    const TEntRec pl = PolylineWithLoop(s, layer);
    TAtrRec a{};
    a.own = s.Alloc();
    s.atrs[TFakeStore::K(a.own)] = a;
    TEntRec src = pl;
    // The source needs an attribute, or the last stage would have nothing to copy and could not
    // fail.
    src.firstAtr = src.lastAtr = a.own;
    // The sizes are taken once the source is complete, so any difference afterwards is something
    // the failed copy left behind. A failure at the attributes has to undo the vertices and loops
    // already copied.
    const size_t ents = s.ents.size(), verts = s.verts.size();
    s.failCopyAt = failAt;  // vertices, inner loops, attributes
    TEntRec copy;
    EXPECT_FALSE(EntCopyToLayer(s, src, copy, layer)) << failAt;
    EXPECT_EQ(s.ents.size(), ents) << failAt;
    EXPECT_EQ(s.verts.size(), verts) << failAt;
    EXPECT_EQ(s.layers[TFakeStore::K(layer)].cnt, 1) << failAt;
  }
}

TEST(ExpansionCopy, LockedLayerOrFailedAddGivesFalse) {
  TFakeStore s;
  TStoreScope scope(&s);
  const TLglAddr locked = s.AddLayer("LOCK    ", false);
  TEntRec l = Ent(VXEntLin);
  l.layer = locked;
  TEntRec copy;
  EXPECT_FALSE(EntCopy(l, copy, 0));
  const TLglAddr open = s.AddLayer("OPEN    ");
  l.layer = open;
  s.failAdd = true;
  EXPECT_FALSE(EntCopy(l, copy, 0));
  s.failAdd = false;
  // The same entity copies once the flag is cleared, which shows that the refused add was the only
  // cause of the failure before.
  EXPECT_TRUE(EntCopy(l, copy, 0));
}

TEST(ExpansionCopy, ReferenceDrawingIsOpenedForTheCopy) {
  TFakeStore s;
  TStoreScope scope(&s);
  const TLglAddr layer = s.AddLayer("L       ");
  TEntRec x;
  EntInit(x, VXEntXref);
  x.sym.handle = 3;
  TEntRec copy;
  ASSERT_TRUE(EntCopyToLayer(s, x, copy, layer));
  // The source holds 3, so 9 shows that the copy received a handle of its own.
  EXPECT_EQ(copy.sym.handle, 9);
  ASSERT_TRUE(EntCopyToLayerOpt(s, x, copy, layer, 1));
  EXPECT_EQ(copy.sym.handle, 3);  // the option copy leaves the link alone
}

TEST(ExpansionTransform, KindsThatTakeAFullMatrix) {
  // Runs over every number from 0 to 38, so the gaps are tested as well: 15 and 25 lie next to
  // full-matrix kinds and must give false.
  for (int k = 0; k <= 38; ++k) {
    const bool full = k == 5 || k == 8 || (k >= 11 && k <= 14) || (k >= 16 && k <= 24) || k == 26 || k == 31;
    EXPECT_EQ(EntIs3D(int16_t(k)), full) << k;
  }
}

}  // namespace
