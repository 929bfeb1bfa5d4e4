// Entity scans of every kind with their filters, and picks with the aperture.
#include "kernel/database/entscan.h"

#include "kernel/base/globals.h"
#include "kernel/database/selsetglue.h"
#include "kernel/database/tests/rawdwg.h"

namespace {

class ScanTest : public RawDwgTest {
 protected:
  void SetUp() override {
    RawDwgTest::SetUp();
    // Layer A (on): a1 line, a2 circle, a3 line (marked, group end at a2).
    // Layer B (off): b1 line. Layer C (on): c1 circle far away.
    A = AddLayer("A", true);
    B = AddLayer("B", false);
    C = AddLayer("C", true);
    a1 = AddEnt(A, Line(0, 0, 10, 0));
    TEntRec c = Circle(20, 0, 2);
    c.last = 1;
    a2 = AddEnt(A, c);
    TEntRec m = Line(0, 5, 10, 5);
    m.mark = 1;
    a3 = AddEnt(A, m);
    b1 = AddEnt(B, Line(0, 1, 10, 1));
    c1 = AddEnt(C, Circle(100, 100, 5));
  }
  TLglAddr A, B, C, a1, a2, a3, b1, c1;
};

enum Filter { kNone, kLines, kUnmarked, kWin, kWinCross, kPoly, kPolyCross };

struct ScanCase {
  const char* name;
  int16_t kind;  // 0 layer A, 1 layers on, 2 all layers
  Filter filter;
  std::vector<int> expect;  // indices into a1, a2, a3, b1, c1
};

TEST_F(ScanTest, LayerKindsWithFiltersVisitExactlyTheirEntities) {
  const TLglAddr all[] = {a1, a2, a3, b1, c1};
  const ScanCase cases[] = {
      {"one layer", kScanLayer, kNone, {0, 1, 2}},
      {"layers on", kScanLayersOn, kNone, {0, 1, 2, 4}},
      {"all layers", kScanAllLayers, kNone, {0, 1, 2, 3, 4}},
      {"lines on all", kScanAllLayers, kLines, {0, 2, 3}},
      {"unmarked on", kScanLayersOn, kUnmarked, {0, 1, 4}},
      // Window x -1..19, y -1..6: a1, a3 and b1 inside; the circle (x 18..22) crosses its edge.
      {"window", kScanAllLayers, kWin, {0, 2, 3}},
      {"window crossing", kScanAllLayers, kWinCross, {0, 1, 2, 3}},
      // Triangle around a1 only; crossing also takes the circle and a3 which cut it.
      {"polygon", kScanLayersOn, kPoly, {0}},
      {"polygon crossing", kScanLayersOn, kPolyCross, {0, 1, 2}},
  };
  for (const ScanCase& k : cases) {
    TEntScan s;
    ScanInitFile(s, file_, A);
    ScanSetKindFile(s, k.kind, A);
    TVec3 tri[3] = {{-2, -2, 0}, {30, -2, 0}, {-2, 5.5f, 0}};
    switch (k.filter) {
      case kLines: ScanAddType(s, VXEntLin); break;
      case kUnmarked: ScanSkipMarked(s); break;
      case kWinCross: ScanSetCrossing(s); [[fallthrough]];
      case kWin: ScanSetWindow(s, {19, 6, 0}, {-1, -1, 0}); break;
      case kPolyCross: ScanSetCrossing(s); [[fallthrough]];
      case kPoly:
        ScanSetPolygon(s, tri, 3);
        tri[1] = {0, 0, 0};  // the scan holds its own copy
        break;
      default: break;
    }
    std::vector<TLglAddr> want;
    for (int i : k.expect) want.push_back(all[i]);
    EXPECT_EQ(Walk(s), want) << k.name;
  }
}

TEST_F(ScanTest, ChainEntityGroupAndCopies) {
  TEntScan s;
  ScanInitFile(s, file_, A);
  ScanSetChain(s, a2);
  EXPECT_EQ(Walk(s), (std::vector<TLglAddr>{a2, a3}));
  ScanSetEntity(s, a3);
  EXPECT_EQ(Walk(s), (std::vector<TLglAddr>{a3}));
  ScanSetGroup(s, Ent(a2));  // a1 and a2 form the first group
  EXPECT_EQ(Walk(s), (std::vector<TLglAddr>{a1, a2}));
  ScanSetGroup(s, Ent(a3));
  EXPECT_EQ(Walk(s), (std::vector<TLglAddr>{a3}));
  ScanSetWallParts(s, Ent(a1));  // not a wall
  EXPECT_TRUE(Walk(s).empty());
  // A copy of a scan in the middle of a walk goes on from there.
  TEntScan t;
  ScanInitFile(t, file_, A);
  ScanSetKindFile(t, kScanLayersOn, A);
  TLglAddr first = ScanFirst(t);
  TEntScan u = t;
  EXPECT_EQ(ScanNext(Ent(first), u), a2);
  EXPECT_EQ(ScanNext(Ent(first), t), a2);
}

TEST_F(ScanTest, SkipAppendedStopsAtTheLayersLastOfTheMoment) {
  TEntScan s;
  ScanInitFile(s, file_, A);
  ScanSetKindFile(s, kScanLayersOn, A);
  ScanSkipAppended(s);
  std::vector<TLglAddr> seen;
  TEntRec e;
  for (TLglAddr a = ScanFirst(s); !IsNil(a); a = ScanNext(e, s)) {
    seen.push_back(a);
    e = Ent(a);
    AddEnt(e.layer, Line(50, 50, 60, 60));  // each visit appends to its layer
  }
  EXPECT_EQ(seen, (std::vector<TLglAddr>{a1, a2, a3, c1}));
}

TEST_F(ScanTest, SelectionSetWalkSkipsHolesAndFollowsBlocks) {
  // Two blocks: the first with a hole in slot 2.
  TLglAddr blocks = kNilAddr;
  ASSERT_TRUE(BlockChainAlloc(file_, blocks, 2, true));
  TChunk* k1 = BlockPtr(file_, blocks, true);
  TLglAddr second = ChunkLink(*k1);
  SelSetBlockInit(*k1);
  SelSetBlockOf(*k1).next.set(second);
  SelSetBlockOf(*k1).slot[0].set(c1);
  SelSetBlockOf(*k1).slot[2].set(a1);
  TChunk* k2 = BlockPtr(file_, second, true);
  SelSetBlockInit(*k2);
  SelSetBlockOf(*k2).slot[6].set(b1);
  TLglAddr blk;
  int16_t slot;
  std::vector<TLglAddr> got;
  for (TLglAddr m = SelSetWalkFrom(file_, blocks, blk, slot); !IsNil(m); m = SelSetWalkNext(file_, blk, slot))
    got.push_back(m);
  EXPECT_EQ(got, (std::vector<TLglAddr>{c1, a1, b1}));
}

TEST_F(ScanTest, PickTakesTheNearestWithinTheAperture) {
  KernelGlobals->PixelSize = 0.5f;
  EXPECT_FLOAT_EQ(PickApertureLength(4), 2.0f);
  EXPECT_FLOAT_EQ(PickApertureLength(0), 0.0f);
  TEntScan s;
  ScanInitFile(s, file_, A);
  ScanSetKindFile(s, kScanAllLayers, A);
  TEntRec e;
  // (5, 0.8): a1 at 0.8, b1 at 0.2 -> the nearest (b1), not the first in walk order.
  TEntScan t = s;
  ASSERT_EQ(EntPickWithin(e, {5, 0.8f, 0}, t, PickApertureLength(4)), kPickOk);
  EXPECT_EQ(e.own, b1);
  t = s;
  EXPECT_EQ(EntPickWithin(e, {5, 30, 0}, t, PickApertureLength(4)), kPickTooFar);
  t = s;
  EXPECT_EQ(EntPickWithin(e, {5, 30, 0}, t, 0.0f), kPickOk);  // no limit
  EXPECT_EQ(e.own, a3);
  t = s;
  ScanAddType(t, VXEntDimLink);  // admits nothing
  EXPECT_EQ(EntPickWithin(e, {5, 0, 0}, t, 0.0f), kPickNone);
}

TEST_F(ScanTest, PickAfterCyclesThroughCoincidentEntities) {
  TLglAddr d1 = AddEnt(C, Line(200, 0, 210, 0));
  TLglAddr d2 = AddEnt(C, Line(200, 0, 210, 0));
  TEntScan s;
  ScanInitFile(s, file_, C);
  TEntRec e;
  TLglAddr last = kNilAddr;
  std::vector<TLglAddr> picks;
  for (int i = 0; i < 3; i++) {
    TEntScan t = s;
    ASSERT_EQ(EntPickAfterWithin(e, {205, 0.1f, 0}, t, last, 1.0f), kPickOk);
    picks.push_back(last);
  }
  EXPECT_EQ(picks, (std::vector<TLglAddr>{d1, d2, d1}));
  TEntScan t = s;
  last = c1;
  ASSERT_EQ(EntPickAfterWithin(e, {100, 105, 0}, t, last, 1.0f), kPickNoOther);
}

}  // namespace
