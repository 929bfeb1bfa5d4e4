// The dimension series along a cut line: the crossing helpers, the search
// over the kinds of plan geometry with its switches and limits, and the
// series the linear dimension builds from it through the input gate.
#include <gtest/gtest.h>

#include "testing/packed.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/dimsym/dimcutline.h"
#include "commands/dimsym/tests/dim_fixture.h"
#include "kernel/base/keys.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/geometry/polyvert.h"
#include "testing/breakgate.h"

namespace {

// ---- Helpers ---------------------------------------------------------------------

TEST(DimCutHelpers, TheListIsSortedAndPointsAtOnePlaceCountOnce) {
  TDimCutList l{};
  const TDimCutPoint in[] = {{300, 0, 300}, {100, 0, 100}, {100.4f, 0.2f, 100.4f}, {0, 0, 0}, {200, 0, 200}};
  l.count = 5;
  for (int i = 0; i < 5; ++i) l.pts[i] = in[i];
  DimCutSortList(l, 1.0f);
  ASSERT_EQ(l.count, 4);
  const float want[] = {0, 100.4f, 200, 300};  // of the two near 100 the later stays
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(l.pts[i].dist, want[i]) << i;
}

TEST(DimCutHelpers, NearTheSegmentAndNearMisses) {
  const TVec3 s1{0, 0, 0}, s2{1000, 0, 0};
  struct Case {
    TVec3 p;
    bool near;
  } cases[] = {
      {{500, 5, 0}, true}, {{500, 15, 0}, false}, {{-8, 0, 0}, true},
      {{-12, 0, 0}, false}, {{1006, 6, 0}, true}, {{1009, 9, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(DimCutNearSegment(c.p, s1, s2, 10), c.near) << c.p.x << "," << c.p.y;
  // A segment that ends 4 short of the line counts at the foot of that end.
  TVec3 x{};
  ASSERT_TRUE(DimCutNearMiss(x, {300, 4, 0}, {300, 500, 0}, s1, s2, 10));
  EXPECT_FLOAT_EQ(Val(x.x), 300);
  EXPECT_FLOAT_EQ(Val(x.y), 0);
  EXPECT_FALSE(DimCutNearMiss(x, {300, 40, 0}, {300, 500, 0}, s1, s2, 10));
  EXPECT_FALSE(DimCutNearMiss(x, {1300, 4, 0}, {1300, 500, 0}, s1, s2, 10));  // beyond the cut line
}

// ---- The search --------------------------------------------------------------------

class DimCutSearchTest : public DimSessionFixture {
 protected:
  void Line(float x1, float y1, float x2, float y2, int16_t attr = 0) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x1, y1, 0};
    e.lin.pt2 = {x2, y2, 0};
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    if (attr) {
      e.attr = attr;
      ASSERT_TRUE(EntUpdate(e));
    }
  }
  void Marker(float x, float y) {
    TEntRec e;
    EntInit(e, VXEntMrk);
    e.mrk.mrkpnt = {x, y, 0};
    Add(e);
  }
  // Vertical lines from y = 0 to 1000 at the x values.
  void Verticals(std::initializer_list<float> xs) {
    for (float x : xs) Line(x, 0, x, 1000);
  }
  static std::vector<float> Xs(const TDimCutList& l) {
    std::vector<float> out;
    for (int i = 0; i < l.count; ++i) out.push_back(std::round(l.pts[i].x * 10) / 10);
    return out;
  }
  // The search across y = 500 from x = -500 to 6000, sorted as the command sorts.
  std::vector<float> Across(const TDimCutOptions& o, int16_t* result = nullptr) {
    TDimCutList l{};
    const int16_t r = DimCutSearch({-500, 500, 0}, {6000, 500, 0}, o, l);
    if (result) *result = r;
    DimCutSortList(l, o.pointTol);
    return Xs(l);
  }
};

TEST_F(DimCutSearchTest, ParallelLinesGiveTheirCrossingsInOrder) {
  Verticals({3000, 0, 1000, 5000, 2000, 2000.3f});
  const std::vector<float> want = {0, 1000, 2000.3f, 3000, 5000};
  EXPECT_EQ(Across(TDimCutOptions{}), want);
}

TEST_F(DimCutSearchTest, TheCaptureDistanceTakesLinesJustShortOfTheCutLine) {
  Line(100, 505, 100, 1000);   // ends 5 above the cut line
  Line(200, 530, 200, 1000);   // 30 above
  Line(6008, 0, 6008, 1000);   // 8 beyond the cut line's end
  TDimCutOptions o;
  o.capture = 10;
  EXPECT_EQ(Across(o), (std::vector<float>{100, 6008}));
  o.capture = 0.1f;  // no series distance: 0.1
  EXPECT_TRUE(Across(o).empty());
  TDimSettings d = DimSettingsGet();
  d.DimSeriesDist2 = 0;
  ASSERT_TRUE(DimSettingsPut(d));
  EXPECT_FLOAT_EQ(DimCutOptionsFromSettings().capture, 0.1f);
}

TEST_F(DimCutSearchTest, EveryKindOfPlanGeometryIsCrossed) {
  // A box, a closed polyline, a polygon, a slab with a shifted top and walls.
  TEntRec box;
  EntInit(box, VXEntBlk);
  box.blk.spnt1 = {0, 0, 0};
  box.blk.spnt2 = {200, 0, 0};
  box.blk.spnt3 = {0, 1000, 0};
  box.blk.spnt4 = {0, 0, 300};
  Add(box);
  TEntRec pl;
  EntInit(pl, VXEntPln);
  pl.pln.pclos = 1;
  for (TVec3 p : {TVec3{1000, 0, 0}, TVec3{1400, 0, 0}, TVec3{1400, 1000, 0}, TVec3{1000, 1000, 0}}) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = p;
    ASSERT_TRUE(PolyvertAdd(v, pl.pln.firstVert, pl.pln.lastVert));
  }
  Add(pl);
  TEntRec poly;
  EntInit(poly, VXEntPly);
  poly.ply.npnts = 3;
  poly.ply.poly[0] = {2000, 0, 0};
  poly.ply.poly[1] = {2300, 1000, 0};
  poly.ply.poly[2] = {2000, 1000, 0};
  Add(poly);
  TEntRec slab;
  EntInit(slab, VXEntSlb);
  slab.ply.npnts = 4;
  slab.ply.poly[0] = {3000, 0, 0};
  slab.ply.poly[1] = {3200, 0, 0};
  slab.ply.poly[2] = {3200, 1000, 0};
  slab.ply.poly[3] = {3000, 1000, 0};
  slab.ply.thick = {3500, 0, 200};  // the top lies 500 further right
  Add(slab);
  TEntRec wall;
  EntInit(wall, VXEntWall);
  WaCoInitDefault(wall.wall.Bound);
  wall.wall.Bound.Nx = 1;
  wall.wall.Bound.Ny = 0;
  wall.wall.Bound.Axis = 5000;
  wall.wall.Bound.Width = 300;
  wall.wall.Bound.Back = 0;
  wall.wall.Bound.Front = 1000;
  Add(wall);
  TEntRec curved = wall;
  curved.wall.Bound.IsArc = 1;
  curved.wall.Bound.Axis = 5800;
  Add(curved);
  const std::vector<float> xs = Across(TDimCutOptions{});
  // Box: its two upright faces (the edges at x 0 and 200); polyline: 1000,
  // 1400; polygon: 2000 and the slanted edge at 2150; slab: both outlines
  // and no joining edges (they lie along y = 0 and 1000).
  const std::vector<float> want = {0, 200, 1000, 1400, 2000, 2150, 3000, 3200, 3500, 3700};
  ASSERT_GE(xs.size(), want.size());
  for (float w : want) EXPECT_NE(std::find(xs.begin(), xs.end(), w), xs.end()) << w;
  // A straight wall gives its two long sides; the curved one nothing.
  int atWall = 0, atCurved = 0;
  for (float x : xs) {
    atWall += x > 4700 && x < 5300;
    atCurved += x > 5500;
  }
  EXPECT_EQ(atWall, 2);
  EXPECT_EQ(atCurved, 0);
}

TEST_F(DimCutSearchTest, HatchLinesAndMarkersFollowTheirSwitches) {
  Verticals({0, 1000, 2000, 3000, 4000});
  Line(500, 0, 500, 1000, 1);  // a hatch line
  Marker(2500, 503);
  TDimCutOptions o;
  o.capture = 10;
  EXPECT_EQ(Across(o), (std::vector<float>{0, 1000, 2000, 2500, 3000, 4000}));
  o.hatchLines = true;
  EXPECT_EQ(Across(o).size(), 7u);
  o.hatchLines = false;
  o.markers = false;
  EXPECT_EQ(Across(o), (std::vector<float>{0, 1000, 2000, 3000, 4000}));
  // The outer two crossings and the marker.
  o.markers = true;
  o.outerAndMarkers = true;
  EXPECT_EQ(Across(o), (std::vector<float>{0, 2500, 4000}));
}

TEST_F(DimCutSearchTest, MoreThan250PointsKeepTheFirst250) {
  for (int i = 0; i < 260; ++i) Line(float(i) * 20, 0, float(i) * 20, 1000);
  int16_t r = 0;
  EXPECT_EQ(Across(TDimCutOptions{}, &r).size(), 250u);
  EXPECT_EQ(r, kDimCutFull);
}

TEST_F(DimCutSearchTest, TheScratchLayerLeavesNothingBehind) {
  Verticals({0, 1000, 2000});
  Marker(1500, 500);
  TDimCutOptions o;
  o.outerAndMarkers = true;
  Across(o);
  const int used = UsedChunks();
  for (int i = 0; i < 300; ++i) Across(o);
  EXPECT_EQ(UsedChunks(), used);
  EXPECT_EQ(Dwg()->layerCount, 1);
}

TEST_F(DimCutSearchTest, TheBreakKeyStopsTheSearchWithNothing) {
  for (int i = 0; i < 100; ++i) Line(float(i) * 50, 0, float(i) * 50, 1000);
  BreakGate gate;  // the break key down from the first poll
  TKernelInputGate* before = KernelInputGate();
  EXPECT_EQ(Across(TDimCutOptions{}).size(), 100u);
  const int used = UsedChunks();  // the file's pages as the search leaves them
  SetKernelInputGate(&gate);
  int16_t r = 0;
  EXPECT_TRUE(Across(TDimCutOptions{}, &r).empty());
  SetKernelInputGate(before);
  EXPECT_EQ(r, kDimCutBreak);
  EXPECT_EQ(UsedChunks(), used);
}

TEST_F(DimCutSearchTest, OneOrTwoPointsBecomeTheCutPointsAndTheStartSkipsClosePoints) {
  // A rectangle of four lines: two crossings, replaced by the cut points.
  Line(0, 0, 1000, 0);
  Line(1000, 0, 1000, 1000);
  Line(1000, 1000, 0, 1000);
  Line(0, 1000, 0, 0);
  TDimCutList l{};
  const TVec3 c1{-500, 500, 0}, c2{2000, 500, 0};
  ASSERT_EQ(DimCutSearch(c1, c2, TDimCutOptions{}, l), kDimCutOk);
  EXPECT_EQ(l.count, 2);
  int16_t start = 0;
  ASSERT_TRUE(DimCutFinishList(l, c1, c2, 1, 0, start));
  ASSERT_EQ(l.count, 2);
  EXPECT_FLOAT_EQ(l.pts[0].x, -500);
  EXPECT_FLOAT_EQ(l.pts[1].x, 2000);
  EXPECT_FLOAT_EQ(l.pts[1].dist, 2500);
  EXPECT_EQ(start, 2);
  // The start index passes points closer to the first than the distance.
  TDimCutList m{};
  m.count = 4;
  const float xs[] = {0, 50, 90, 400};
  for (int i = 0; i < 4; ++i) m.pts[i] = TDimCutPoint{xs[i], 0, xs[i]};
  ASSERT_TRUE(DimCutFinishList(m, {0, 0, 0}, {400, 0, 0}, 1, 100, start));
  EXPECT_EQ(start, 4);
  ASSERT_TRUE(DimCutFinishList(m, {0, 0, 0}, {400, 0, 0}, 1, 1000, start));
  EXPECT_EQ(start, 4);  // none is far enough: the last
  TDimCutList none{};
  EXPECT_FALSE(DimCutFinishList(none, c1, c2, 1, 0, start));
}

// ---- Sessions ------------------------------------------------------------------------

class DimCutSessionTest : public DimCutSearchTest {
 protected:
  static constexpr float kLeft = -1000, kBottom = -1000, kScale = 10;
};

TEST_F(DimCutSessionTest, AChainAlongACutLineWithItsOverallDimensionUndoes) {
  Verticals({0, 1000, 2000, 3500, 5000});
  const int steps0 = UndoStepCount();
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(300);
  s.Key(315).Key(321).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1033));
  EXPECT_EQ(s.MenuName(), s.Msg(3698, 8));
  s.Click(-500, 500).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1034));
  s.Click(5500, 500).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1038));
  s.Click(2000, 1500).Run();
  std::vector<TEntRec> dims = OfKind(VXEntDim);
  ASSERT_EQ(dims.size(), 5u);
  // The overall dimension one increment outside the chain's line.
  EXPECT_FLOAT_EQ(Val(dims[0].dim.dmpt1.x), 0);
  EXPECT_FLOAT_EQ(Val(dims[0].dim.dmpt2.x), 5000);
  const float xs[] = {0, 1000, 2000, 3500, 5000};
  for (int i = 1; i < 5; ++i) {
    EXPECT_NEAR(Val(dims[i].dim.dmpt1.x), xs[i - 1], 0.01) << i;
    EXPECT_NEAR(Val(dims[i].dim.dmpt2.x), xs[i], 0.01) << i;
    EXPECT_NEAR(Val(dims[i].dim.dmpt3.y), 500 + 768, 0.5) << i;  // one increment from the cut points
    EXPECT_EQ(dims[i].dim.dmse1, i == 1 ? 0 : 1) << i;  // the shared extension lines once
  }
  EXPECT_NEAR(Val(dims[0].dim.dmpt3.y), 500 + 2 * 768, 0.5);
  EXPECT_EQ(s.Prompt(), s.Msg(1033));  // the next cut line
  s.Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(422));
  EXPECT_EQ(DimSettingsGet().DimContinuing, 0);
  EXPECT_EQ(DimSettingsGet().DimSuppressExt1, 0);
  EXPECT_EQ(UndoStepCount() - steps0, 5);
  s.Key(349).Key(349);
  EXPECT_FALSE(s.Run());
  while (UndoStepCount() > steps0) ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(OfKind(VXEntDim).empty());
}

TEST_F(DimCutSessionTest, TheSecondCutPointShowsTheCaptureBandOrARubberLine) {
  struct Case {
    float dist2;
    int16_t mode;
    uint8_t rubber;
  } cases[] = {{0, 0, 1}, {40, 110, 0}};
  for (const Case& c : cases) {
    TDimSettings d = DimSettingsGet();
    d.DimSeriesDist2 = c.dist2;
    ASSERT_TRUE(DimSettingsPut(d));
    ScriptedSession s(kLeft, kBottom, kScale);
    s.Start(301);
    s.Key(321).Click(-500, 500).Run();
    EXPECT_EQ(s.Prompt(), s.Msg(1034));
    EXPECT_EQ(std::abs(DragState().DragMode), c.mode) << c.dist2;
    EXPECT_EQ(DragState().DragRubberLine, c.rubber) << c.dist2;
    if (c.mode == 110) {
      EXPECT_FLOAT_EQ(DragPreviewBlock().left, c.dist2);
    }
    s.Key(349).Run();  // back to the first cut point
    EXPECT_EQ(s.Prompt(), s.Msg(1033));
  }
}

TEST_F(DimCutSessionTest, InTheExplodedFormEveryTextIsOfferedForEditing) {
  Verticals({0, 1000, 3000});
  TDimSettings d = DimSettingsGet();
  d.DimAsEntity = 0;
  ASSERT_TRUE(DimSettingsPut(d));
  const int steps0 = UndoStepCount();
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(301);
  s.Key(321).Click(-500, 500).Click(3500, 500).Click(1000, 1500).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(420));  // the overall dimension's text
  s.Key(13).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(420));
  s.Key(13).Key(13).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1033));
  EXPECT_TRUE(OfKind(VXEntDim).empty());
  EXPECT_EQ(OfKind(VXEntTxt).size(), 3u);
  EXPECT_EQ(UndoStepCount() - steps0, 3);
  s.Key(349).Key(349);
  EXPECT_FALSE(s.Run());
  while (UndoStepCount() > steps0) ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(OfKind(VXEntTxt).empty());
}

TEST_F(DimCutSessionTest, ABaselineSeriesStepsOutwardAndNothingFoundAlerts) {
  Verticals({0, 1000, 2000, 3000});
  TDimSettings d = DimSettingsGet();
  d.DimSeriesKind = 0;
  ASSERT_TRUE(DimSettingsPut(d));
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(301);
  s.Key(321).Click(-500, 500).Click(3500, 500).Click(1000, 1500).Run();
  const std::vector<TEntRec> dims = OfKind(VXEntDim);
  ASSERT_EQ(dims.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(Val(dims[i].dim.dmpt1.x), 0, 0.01) << i;
    EXPECT_NEAR(Val(dims[i].dim.dmpt2.x), 1000.0f * float(i + 1), 0.01) << i;
    EXPECT_NEAR(Val(dims[i].dim.dmpt3.y), 500 + 768 * float(i + 1), 0.5) << i;
  }
  // A cut line across nothing: no series, the cut line is asked again.
  s.Click(-500, 3000).Click(3500, 3000).Click(1000, 4000).Run();
  EXPECT_EQ(OfKind(VXEntDim).size(), 3u);
  EXPECT_EQ(s.Prompt(), s.Msg(422));
  EXPECT_EQ(DimSettingsGet().DimContinuing, 0);
}

}  // namespace
