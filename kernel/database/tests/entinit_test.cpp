// Fresh entity records carry their kind's defaults.
#include <gtest/gtest.h>

#include <cstring>

#include "kernel/base/globals.h"
#include "kernel/database/entities.h"

namespace {

// A full turn in radians, the end angle of fresh closed curves. It is compared with
// EXPECT_FLOAT_EQ, which allows a few units in the last place.
constexpr float kTwoPi = 6.2831853f;

// Needs the kernel globals but no open drawing, since the records are only filled in memory.
class EntInitDefaults : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(KernelGlobalsAlloc()); }
  void TearDown() override { KernelGlobalsFree(); }
  // Returns the record by value, so a check can read a field straight from the call.
  TEntRec Fresh(int16_t kind) {
    TEntRec e;
    EntInit(e, kind);
    return e;
  }
};

TEST_F(EntInitDefaults, HeaderIsNilAndFreshForEveryKind) {
  for (int16_t k = 1; k <= 37; ++k) {
    TEntRec e = Fresh(k);
    EXPECT_EQ(e.kind, k);
    EXPECT_TRUE(IsNil(e.own)) << k;
    EXPECT_TRUE(IsNil(e.next)) << k;
    EXPECT_TRUE(IsNil(e.layer)) << k;
    EXPECT_EQ(e.ss, 0) << k;
  }
}

TEST_F(EntInitDefaults, KindDefaults) {
  EXPECT_FLOAT_EQ(Fresh(VXEntArc).arc.Endang, kTwoPi);
  EXPECT_EQ(Fresh(VXEntCrc).arc.CCW, 1);
  EXPECT_EQ(Fresh(VXEntBsp).bez.ordr, 4);
  EXPECT_EQ(Fresh(VXEntMrk).mrk.mrktyp, 1);
  EXPECT_EQ(Fresh(VXEntMrk).mrk.mrksiz, 1);
  TEntRec ell = Fresh(VXEntEll);
  EXPECT_FLOAT_EQ(ell.ell.rads.x, 1.0f);
  EXPECT_FLOAT_EQ(ell.ell.rads.y, 1.0f);
  EXPECT_FLOAT_EQ(ell.ell.ang2, kTwoPi);
  EXPECT_FLOAT_EQ(Fresh(VXEntTxt).text.aspect, 1.0f);
  EXPECT_EQ(Fresh(VXEntPly).ply.convex, 1);
  EXPECT_EQ(Fresh(VXEntPly).ply.slab, 0);
  EXPECT_EQ(Fresh(VXEntSlb).ply.slab, 1);
  EXPECT_EQ(Fresh(VXEntCnt).cnt.cdivs, 10);
  EXPECT_FLOAT_EQ(Fresh(VXEntCnt).cnt.cstiff, 1.0f);
  TEntRec tor = Fresh(VXEntTor);
  EXPECT_FLOAT_EQ(tor.sol.rad1, 1.0f);
  EXPECT_FLOAT_EQ(tor.sol.eang2, kTwoPi);
  EXPECT_EQ(tor.sol.division1, 4);
  // Elements 0 and 15 are the two ends of a 4x4 matrix's diagonal, at the same place in row or
  // column order; 1 in both fits an identity matrix.
  EXPECT_FLOAT_EQ(tor.sol.modmat.m[0], 1.0f);
  EXPECT_FLOAT_EQ(tor.sol.modmat.m[15], 1.0f);
  TEntRec dom = Fresh(VXEntDom);
  EXPECT_FLOAT_EQ(dom.sol.rad, 1.0f);
  EXPECT_FLOAT_EQ(dom.sol.eang1, kTwoPi);
  EXPECT_EQ(Fresh(VXEntTrn).sol.division, 4);
  EXPECT_EQ(Fresh(VXEntSrf).srf.sdiv, 4);
  EXPECT_EQ(Fresh(VXEntRev).rev.division2, 4);
  EXPECT_EQ(Fresh(VXEntRoh).roh.rbart, 5);
  // The layer name is a fixed field of eight blanks, so it is compared by bytes and not as a
  // terminated string.
  EXPECT_EQ(std::memcmp(Fresh(VXEntWallJunc).junc.LyrNm, "        ", 8), 0);
}

}  // namespace
