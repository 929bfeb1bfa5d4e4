// Solid dimensions under placement matrices, matrix direction decomposition,
// polygon edges and linear dimension points.
#include "kernel/geometry/entshape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kernel/geometry/matrix.h"

namespace {

// The turn by 0.7 and the shift are there to show that they do not affect the dimensions; only the
// scale may. The fields differ from each other so that a wrongly chosen one shows up in the
// result.
TEntRec Solid(int16_t kind, float scale) {
  TEntRec e;
  std::memset(&e, 0, sizeof e);
  e.kind = kind;
  MatrixSetScale(e.sol.modmat, scale, scale, scale);
  MatrixCatRotate(e.sol.modmat, 2, 0.7f);
  MatrixCatTrans(e.sol.modmat, 5, 6, 7);
  e.sol.rad = 2, e.sol.rad1 = 3, e.sol.rad2 = 1, e.sol.len = 4;
  e.sol.cent = {0, 0, 5};
  return e;
}

TEST(SolidDims, EachKindScaledAlike) {
  struct {
    int16_t kind;
    // At scale 2 the cylinder gives rad 2 * 2 = 4 and len 4 * 2 = 8. The cone's height comes from
    // cent.z, 5 * 2 = 10, not from len, and so does the third value of VXEntTrn. The torus and
    // VXEntTrn use rad1 and rad2: 6 and 2.
    float a, b, c;  // expected at scale 2
  } cases[] = {{VXEntAr3, 4, 0, 0}, {VXEntCyl, 4, 8, 0}, {VXEntCon, 4, 10, 0},
               {VXEntTor, 6, 2, 0}, {VXEntDom, 4, 0, 0}, {VXEntTrn, 6, 2, 10}};
  for (const auto& c : cases) {
    const TEntRec e = Solid(c.kind, 2);
    float a = 0, b = 0, h = 0;
    // Starting at 9 proves that the call writes the flag. The dimensions start at 0 because kinds
    // with fewer results are compared with 0 in the remaining columns.
    uint8_t flag = 9;
    bool ok = false;
    switch (c.kind) {
      case VXEntAr3: ok = Arc3Radius(e, a, flag); break;
      case VXEntCyl: ok = CylinderDims(e, a, b, flag); break;
      case VXEntCon: ok = ConeDims(e, a, b, flag); break;
      case VXEntTor: ok = TorusDims(e, a, b, flag); break;
      case VXEntDom: ok = DomeDims(e, a, flag); break;
      case VXEntTrn: ok = TruncConeDims(e, a, b, h, flag); break;
    }
    ASSERT_TRUE(ok) << c.kind;
    EXPECT_EQ(flag, 0) << c.kind;
    EXPECT_NEAR(a, c.a, 1e-4f) << c.kind;
    EXPECT_NEAR(b, c.b, 1e-4f) << c.kind;
    EXPECT_NEAR(h, c.c, 1e-4f) << c.kind;
  }
}

TEST(SolidDims, UnevenScaleFlagsAndOtherKindsGiveNothing) {
  TEntRec e = Solid(VXEntCyl, 1);
  // Stretching z alone leaves no single scale factor. The call still returns true, but sets the
  // flag and writes no dimensions, so a caller has to look at the flag before using them.
  MatrixCatScale(e.sol.modmat, 1, 1, 3);
  float r = -1, h = -1;
  uint8_t flag = 0;
  ASSERT_TRUE(CylinderDims(e, r, h, flag));
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(r, -1.0f);  // left alone
  // A kind mismatch returns false without touching the flag, unlike the uneven scale above.
  flag = 7;
  EXPECT_FALSE(ConeDims(e, r, h, flag));
  EXPECT_EQ(flag, 7);
}

TEST(MatrixDir, DirectionOriginTurnAndScale) {
  TMat4 m;
  MatrixSetScale(m, 3, 3, 3);
  MatrixCatRotate(m, 2, 0.5f);
  // The shift is applied last, so it is neither scaled nor turned and the origin can be compared
  // exactly.
  MatrixCatTrans(m, 1, 2, 3);
  TVec3 d, o;
  float a, s;
  MatrixDecomposeDir(m, d, o, a, s);
  EXPECT_NEAR(d.z, 1.0f, 1e-6f);
  EXPECT_EQ(o.x, 1.0f);
  EXPECT_EQ(o.z, 3.0f);
  EXPECT_NEAR(s, 3.0f, 1e-5f);
  // About the tilted z axis the turn is measured in the plane across it.
  TMat4 t;
  // A quarter turn about the x axis takes z onto -y, which also pins down the sense of rotation.
  MatrixSetRotate(t, 0, float(M_PI / 2));
  MatrixDecomposeDir(t, d, o, a, s);
  EXPECT_NEAR(d.y, -1.0f, 1e-6f);
  EXPECT_NEAR(s, 1.0f, 1e-6f);
}

TEST(PolygonEdges, BothDirectionsAndTheClosingEdge) {
  const TVec3 p[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const struct {
    // With a tolerance of 0.001 an end off by 0.0005 still matches. One off by 0.5 does not,
    // although the segment lies along the edge: both ends must meet corners. The diagonal joins
    // two corners that are not neighbours.
    TVec3 a, b;
    bool want;
  } cases[] = {{{0, 0, 0}, {10, 0, 0}, true},      {{10, 0, 0}, {0, 0, 0}, true},
               {{0, 10, 0}, {0, 0, 0}, true},      {{0, 0, 0}, {0, 10, 0}, true},
               {{0, 0, 0}, {10, 10, 0}, false},    {{0.0005f, 0, 0}, {10, 0.0005f, 0}, true},
               {{0.5f, 0, 0}, {10, 0, 0}, false}};
  for (const auto& c : cases)
    EXPECT_EQ(PolygonHasEdge(p, 4, c.a, c.b, 0.001f), c.want) << c.a.x << "," << c.a.y << " " << c.b.x;
  // The closing edge of a single point would run from it to itself and match, so too few points
  // must be refused.
  EXPECT_FALSE(PolygonHasEdge(p, 1, p[0], p[0], 0.001f));
}

TEST(DimensionPointsTest, FeetOnTheDimensionLineByType) {
  TEntRec d;
  std::memset(&d, 0, sizeof d);
  d.kind = VXEntDim;
  d.dim.dmpt1 = {0, 0, 0};
  d.dim.dmpt2 = {10, 4, 0};
  d.dim.dmpt3 = {3, 20, 0};
  d.dim.dmtxtpt = {5, 21, 0};
  TVec3 p[5];
  // The third point sets only the height of the line, y 20; the feet keep the x of the measured
  // points, 0 and 10.
  d.dim.dmtype = 0;  // horizontal: feet at y 20
  ASSERT_TRUE(DimensionPoints(d, p));
  EXPECT_NEAR(p[2].x, 0, 1e-4f);
  EXPECT_NEAR(p[2].y, 20, 1e-4f);
  EXPECT_NEAR(p[3].x, 10, 1e-4f);
  EXPECT_NEAR(p[3].y, 20, 1e-4f);
  EXPECT_EQ(p[4].y, 21.0f);
  // Now the third point gives x 3 and the feet keep the measured y, so the second foot is (3, 4).
  d.dim.dmtype = 1;  // vertical: feet at x 3
  ASSERT_TRUE(DimensionPoints(d, p));
  EXPECT_NEAR(p[2].x, 3, 1e-4f);
  EXPECT_NEAR(p[3].y, 4, 1e-4f);
  d.kind = VXEntLin;
  EXPECT_FALSE(DimensionPoints(d, p));
  // This test opens no drawing, so the refusal has to come from the entity's kind alone.
  EXPECT_FALSE(OpeningMoveUndoable(d, TVec3{0, 0, 0}, 0));
}

}  // namespace
