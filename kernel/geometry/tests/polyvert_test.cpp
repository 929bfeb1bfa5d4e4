// Vertex lists in a scratch drawing file, and the bulge conversions.
#include "kernel/geometry/polyvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kernel/geometry/tests/dwg_fixture.h"

namespace {


TVec3 V(float x, float y, float z = 0) { return TVec3{x, y, z}; }

void ExpectNear(const TVec3& a, const TVec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class PolyvertTest : public DwgTest {
 protected:
  // Appends straight vertices at the points; gives their addresses.
  std::vector<TLglAddr> Build(std::initializer_list<TVec3> pts) {
    std::vector<TLglAddr> out;
    for (const TVec3& p : pts) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = p;
      EXPECT_TRUE(PolyvertAdd(v, first_, last_));
      out.push_back(v.own);
    }
    return out;
  }
  std::vector<TVec3> Points() {
    std::vector<TVec3> pts;
    TPolyvertRec v;
    for (TLglAddr a = first_; !IsNil(a) && PolyvertGet(v, a, first_); a = v.next) pts.push_back(v.point);
    return pts;
  }
  TLglAddr first_ = kNilAddr, last_ = kNilAddr;
};

TEST_F(PolyvertTest, AppendReadAndNextPoints) {
  auto a = Build({V(0, 0), V(4, 0), V(4, 3)});
  EXPECT_TRUE(LglAddrEqual(first_, a[0]));
  EXPECT_TRUE(LglAddrEqual(last_, a[2]));
  EXPECT_EQ(PolyvertCount(first_), 3);
  TPolyvertRec v;
  ASSERT_TRUE(PolyvertGet(v, a[1], first_));
  EXPECT_TRUE(LglAddrEqual(v.prev, a[0]));
  EXPECT_TRUE(LglAddrEqual(v.next, a[2]));
  EXPECT_FALSE(v.last);
  ExpectNear(v.nextPoint, V(4, 3));
  ASSERT_TRUE(PolyvertGet(v, a[2], first_));
  EXPECT_TRUE(v.last);
  ExpectNear(v.nextPoint, V(0, 0));  // the closing segment runs back to the first vertex
}

TEST_F(PolyvertTest, OneVertexListRunsToItself) {
  Build({V(2, 5, 1)});
  EXPECT_TRUE(LglAddrEqual(first_, last_));
  TPolyvertRec v;
  ASSERT_TRUE(PolyvertGet(v, first_, first_));
  EXPECT_TRUE(v.last);
  ExpectNear(v.nextPoint, V(2, 5, 1));
}

TEST_F(PolyvertTest, StoredChunkLayout) {
  TPolyvertRec v;
  PolyvertInit(v);
  v.kind = kVertArc;
  v.bulge = 0.5f;
  v.tag = -3;
  v.point = V(1, 2, 3);
  ASSERT_TRUE(PolyvertAdd(v, first_, last_));
  const TChunk* c = BlockPtr(file_, v.own, false);
  ASSERT_NE(c, nullptr);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(c);
  EXPECT_EQ(b[12], 1);
  EXPECT_EQ(b[13], 0);
  EXPECT_EQ(GetLeI16(b + 14), -3);
  EXPECT_FLOAT_EQ(GetLeF32(b + 16), 0.5f);
  EXPECT_FLOAT_EQ(GetLeF32(b + 24), 2.0f);
  EXPECT_TRUE(IsNil(GetLeAddr(b + 4)));
}

TEST_F(PolyvertTest, InsertInTheMiddleAndAtTheEnd) {
  auto a = Build({V(0, 0), V(2, 0)});
  TPolyvertRec v;
  PolyvertInit(v);
  v.point = V(1, 0);
  ASSERT_TRUE(PolyvertInsertAfter(v, a[0], first_, last_));
  PolyvertInit(v);
  v.point = V(3, 0);
  ASSERT_TRUE(PolyvertInsertAfter(v, a[1], first_, last_));
  EXPECT_TRUE(LglAddrEqual(last_, v.own));
  auto pts = Points();
  ASSERT_EQ(pts.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(pts[i].x, float(i));
  // The back links agree.
  TPolyvertRec w;
  ASSERT_TRUE(PolyvertGet(w, last_, first_));
  ASSERT_TRUE(PolyvertGet(w, w.prev, first_));
  EXPECT_FLOAT_EQ(w.point.x, 2);
}

TEST_F(PolyvertTest, InsertAfterAnUnreadableVertexFailsCleanly) {
  Build({V(0, 0)});
  const int16_t usedBefore = file_->pages[1].used;
  TPolyvertRec v;
  PolyvertInit(v);
  EXPECT_FALSE(PolyvertInsertAfter(v, MakeLglAddr(999, 64), first_, last_));
  EXPECT_TRUE(IsNil(v.own));
  EXPECT_EQ(file_->pages[1].used, usedBefore);  // the new chunk was given back
  EXPECT_EQ(PolyvertCount(first_), 1);
  auto s = Sites();
  EXPECT_NE(std::find(s.begin(), s.end(), 55), s.end());
}

TEST_F(PolyvertTest, DeleteFirstMiddleLastAndOnly) {
  auto a = Build({V(0, 0), V(1, 0), V(2, 0), V(3, 0)});
  TPolyvertRec v;
  ASSERT_TRUE(PolyvertGet(v, a[1], first_));
  ASSERT_TRUE(PolyvertDelete(v, first_, last_));
  ASSERT_TRUE(PolyvertGet(v, a[0], first_));
  ASSERT_TRUE(PolyvertDelete(v, first_, last_));
  ASSERT_TRUE(PolyvertGet(v, a[3], first_));
  ASSERT_TRUE(PolyvertDelete(v, first_, last_));
  EXPECT_TRUE(LglAddrEqual(first_, a[2]));
  EXPECT_TRUE(LglAddrEqual(last_, a[2]));
  ASSERT_TRUE(PolyvertGet(v, a[2], first_));
  EXPECT_TRUE(IsNil(v.prev));
  ASSERT_TRUE(PolyvertDelete(v, first_, last_));
  EXPECT_TRUE(IsNil(first_));
  EXPECT_TRUE(IsNil(last_));
}

TEST_F(PolyvertTest, DeleteAllAndCopy) {
  Build({V(0, 0), V(1, 0), V(1, 1)});
  TLglAddr f2 = kNilAddr, l2 = kNilAddr;
  ASSERT_TRUE(PolyvertCopyList(first_, last_, f2, l2, file_, file_));
  EXPECT_EQ(PolyvertCount(f2), 3);
  TLglAddr ef = kNilAddr, el = kNilAddr;
  EXPECT_TRUE(PolyvertCopyList(ef, el, f2, l2, file_, file_));  // an empty source copies nothing
  EXPECT_EQ(PolyvertCount(f2), 3);
  PolyvertDeleteAll(file_, first_, last_);
  EXPECT_TRUE(IsNil(first_) && IsNil(last_));
  EXPECT_EQ(PolyvertCount(f2), 3);
}

TEST_F(PolyvertTest, ReadOfNilFailsAndLeavesTheRecord) {
  TPolyvertRec v;
  PolyvertInit(v);
  v.tag = 77;
  EXPECT_FALSE(PolyvertGet(v, kNilAddr, first_));
  EXPECT_EQ(v.tag, 77);
}

TEST_F(PolyvertTest, ListDistanceCountsTheClosingSegmentOnlyWhenClosed) {
  Build({V(0, 0), V(10, 0), V(10, 10)});
  EXPECT_FLOAT_EQ(PolyvertListDistance(file_, kNilAddr, V(0, 0), 1), 2147483648.0f);
  // (3, 4) is 3 from the closing segment (10,10)->(0,0) only... distance to the diagonal.
  const TVec3 q = V(2, 6);
  const float open = PolyvertListDistance(file_, first_, q, 0);
  const float closed = PolyvertListDistance(file_, first_, q, 1);
  EXPECT_FLOAT_EQ(open, 36.0f);  // to the first segment
  EXPECT_NEAR(closed, 8.0f, 1e-4);  // to the diagonal: (6-2)^2 / 2
}

// ---- Bulge arcs ---------------------------------------------------------------------

struct BulgeCase {
  const char* name;
  TVec3 P, N;
  float bulge;
  TVec3 centre;
  float radius;
  float sweepCcw;  // angleN - angleP
};

class BulgeTable : public testing::TestWithParam<BulgeCase> {};

TEST_P(BulgeTable, ToArcAndBack) {
  const BulgeCase& c = GetParam();
  TVec3 centre;
  float r, aP, aN;
  bool ccw;
  ASSERT_TRUE(BulgeToArc(c.P, c.N, c.bulge, centre, r, aP, aN, ccw));
  ExpectNear(centre, c.centre);
  EXPECT_NEAR(r, c.radius, 1e-4);
  EXPECT_EQ(ccw, c.bulge > 0);
  EXPECT_GE(aP, 0.0f);
  EXPECT_LT(aP, 2 * std::numbers::pi_v<float>);
  EXPECT_NEAR(aN - aP, c.sweepCcw, 1e-4);
  TVec3 P, N;
  float b;
  ArcToBulge(centre, r, aP, aN, ccw, P, N, b);
  ExpectNear(P, c.P);
  ExpectNear(N, c.N);
  EXPECT_NEAR(b, c.bulge, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BulgeTable,
    testing::Values(
        BulgeCase{"HalfCircleCcw", V(1, 0), V(-1, 0), 1.0f, V(0, 0), 1, std::numbers::pi_v<float>},
        BulgeCase{"HalfCircleCw", V(1, 0), V(-1, 0), -1.0f, V(0, 0), 1, std::numbers::pi_v<float>},
        BulgeCase{"QuarterCcw", V(1, 0), V(0, 1), std::tan(std::numbers::pi_v<float> / 8), V(0, 0), 1, std::numbers::pi_v<float> / 2},
        BulgeCase{"QuarterCw", V(0, 1), V(1, 0), -std::tan(std::numbers::pi_v<float> / 8), V(0, 0), 1, 3 * std::numbers::pi_v<float> / 2},
        BulgeCase{"ThreeQuarterCcw", V(1, 0), V(0, -1), std::tan(3 * std::numbers::pi_v<float> / 8), V(0, 0), 1, 3 * std::numbers::pi_v<float> / 2},
        BulgeCase{"Offset", V(5, 2), V(7, 2), 1.0f, V(6, 2), 1, std::numbers::pi_v<float>}),
    [](const testing::TestParamInfo<BulgeCase>& i) { return std::string(i.param.name); });

TEST(BulgeArcs, EqualAnglesAreAFullCircleAndCwHalfGivesMinusOne) {
  TVec3 P, N;
  float b;
  ArcToBulge(V(0, 0), 2, 1.0f, 1.0f, true, P, N, b);
  EXPECT_GT(b, 1e6f);  // a sweep of 2 pi: tan(pi / 2)
  ExpectNear(P, N);
  ArcToBulge(V(0, 0), 1, 0.0f, std::numbers::pi_v<float>, false, P, N, b);
  EXPECT_NEAR(b, -1.0f, 1e-5);
}

TEST(BulgeArcs, ZeroBulgeHasNoArc) {
  TVec3 c;
  float r, a0, a1;
  bool ccw;
  EXPECT_FALSE(BulgeToArc(V(0, 0), V(2, 0), 0.0f, c, r, a0, a1, ccw));
  EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
  ExpectNear(c, V(1, 0));
}

// Line and arc records to and from vertices.
struct EntCase {
  const char* name;
  int16_t vkind;
  TVec3 P, N;
  float bulge;
  int16_t entKind;
  float startang, endang;  // arcs: the counter-clockwise record
};

class EntTable : public DwgTest, public testing::WithParamInterface<EntCase> {};

TEST_P(EntTable, VertexToEntityAndBack) {
  const EntCase& c = GetParam();
  TPolyvertRec v;
  PolyvertInit(v);
  v.kind = c.vkind;
  v.point = c.P;
  v.nextPoint = c.N;
  v.bulge = c.bulge;
  TEntRec e;
  PolyvertToEnt(v, e);
  ASSERT_EQ(e.kind, c.entKind);
  TPolyvertRec w;
  PolyvertInit(w);
  if (e.kind == VXEntArc) {
    EXPECT_NEAR(e.arc.Startang, c.startang, 1e-4);
    EXPECT_NEAR(e.arc.Endang, c.endang, 1e-4);
    // The record runs counter-clockwise; asking for the clockwise direction
    // swaps the angles back to the vertex's travel.
    if (c.bulge > 0) {
      EntToPolyvert(e, w, true);
    } else {
      std::swap(e.arc.Startang, e.arc.Endang);
      EntToPolyvert(e, w, false);
    }
    EXPECT_EQ(w.kind, kVertArc);
    EXPECT_NEAR(w.bulge, c.bulge, 1e-4);
  } else {
    EntToPolyvert(e, w, true);
    EXPECT_EQ(w.kind, kVertStraight);
    EXPECT_EQ(w.bulge, 0.0f);
  }
  ExpectNear(w.point, c.P);
  ExpectNear(w.nextPoint, c.N);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntTable,
    testing::Values(EntCase{"Line", kVertStraight, V(0, 0), V(3, 4), 0, VXEntLin, 0, 0},
                    EntCase{"ArcZeroBulgeIsALine", kVertArc, V(0, 0), V(3, 4), 0, VXEntLin, 0, 0},
                    EntCase{"CcwHalf", kVertArc, V(1, 0), V(-1, 0), 1.0f, VXEntArc, 0, std::numbers::pi_v<float>},
                    EntCase{"CwHalf", kVertArc, V(1, 0), V(-1, 0), -1.0f, VXEntArc, std::numbers::pi_v<float>, 2 * std::numbers::pi_v<float>},
                    EntCase{"CwQuarter", kVertArc, V(0, 1), V(1, 0), -std::tan(std::numbers::pi_v<float> / 8), VXEntArc, 0,
                            std::numbers::pi_v<float> / 2}),
    [](const testing::TestParamInfo<EntCase>& i) { return std::string(i.param.name); });

TEST_F(PolyvertTest, ArcEntityWithCcwFalseRunsAlongTheOtherPart) {
  TEntRec e;
  DwgEntInit(e, VXEntArc);
  e.arc.Center = V(0, 0);
  e.arc.Radius = 1;
  e.arc.Startang = 0;
  e.arc.Endang = std::numbers::pi_v<float> / 2;
  e.arc.base = 5;
  TPolyvertRec v;
  PolyvertInit(v);
  EntToPolyvert(e, v, false);
  ExpectNear(v.point, V(1, 0, 5));
  ExpectNear(v.nextPoint, V(0, 1, 5));
  EXPECT_NEAR(v.bulge, -std::tan(3 * std::numbers::pi_v<float> / 8), 1e-4);  // clockwise, three quarters
}

TEST_F(PolyvertTest, ArcBySideAndDistances) {
  TPolyvertRec v;
  // Upper half circle from (1,0) to (-1,0), the side point above.
  PolyvertArcBySide(V(0, 0), V(0, 2), V(1, 0), V(-1, 0), 1, v);
  EXPECT_EQ(v.kind, kVertArc);
  EXPECT_NEAR(std::fabs(v.bulge), 1.0f, 1e-4);
  EXPECT_NEAR(PolyvertDistance(v, V(0, 3)), 4.0f, 1e-3);   // above the arc: 2^2
  const float below = PolyvertDistance(v, V(0, -3));
  EXPECT_TRUE(std::fabs(below - 4.0f) < 1e-3 || std::fabs(below - 10.0f) < 1e-3);
  TPolyvertRec s;
  PolyvertInit(s);
  s.kind = kVertArc;  // bulge 0: measured as the straight segment
  s.point = V(0, 0);
  s.nextPoint = V(4, 0);
  EXPECT_FLOAT_EQ(PolyvertDistance(s, V(2, 3)), 9.0f);
}

TEST_F(PolyvertTest, NearestSegmentOfAPolyline) {
  Build({V(0, 0), V(10, 0), V(10, 10), V(0, 10)});
  TEntRec e;
  DwgEntInit(e, VXEntPln);
  e.pln.firstVert = first_;
  e.pln.lastVert = last_;
  e.pln.pclos = 0;
  TPolyvertRec v;
  int idx = 0;
  float d = 0;
  ASSERT_TRUE(PlineNearestSegment(e, V(-1, 7), v, idx, d));
  EXPECT_EQ(idx, 3);  // the closing segment does not count on an open polyline
  e.pln.pclos = 1;
  ASSERT_TRUE(PlineNearestSegment(e, V(-1, 7), v, idx, d));
  EXPECT_EQ(idx, 4);
  EXPECT_FLOAT_EQ(d, 1.0f);
  TEntRec line;
  DwgEntInit(line, VXEntLin);
  EXPECT_FALSE(PlineNearestSegment(line, V(0, 0), v, idx, d));
  ASSERT_FALSE(panels_.gauge.empty());
  EXPECT_FALSE(panels_.gauge.back());  // the busy indicator is off again
}

}  // namespace
