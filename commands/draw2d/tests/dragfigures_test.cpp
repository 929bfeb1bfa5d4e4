// The figures of a dragged selection kept from frame to frame draw what a
// fresh expansion of every frame draws: lines, circles, arcs, a text and a
// labelled polyline, moved and turned under a scaled view, also after an
// entity changed and after the set changed between frames.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "commands/draw2d/tests/draw2d_fixture.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/selsets.h"
#include "kernel/geometry/labels.h"
#include "kernel/expansion/curves.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/tests/pline_support.h"

namespace {

// The recorder under a view that halves and shifts the plan.
class ScaledRecorder : public TLineRecorder {
 public:
  void ViewMatrix(TMat4& m) override {
    MatrixUnit(m);
    m.m[0] = m.m[5] = 0.5f;
    m.m[12] = 100, m.m[13] = 50;
  }
};

class DragFiguresTest : public Draw2dTest {
 protected:
  void SetUp() override {
    Draw2dTest::SetUp();
    DrawSinkSet(&view_);
    ExpandInstallCurveRoutines();  // circles and arcs as the screen draws them
  }
  void TearDown() override {
    DragFigureCacheEnable(true);
    DrawSinkSet(&sink_);
    Draw2dTest::TearDown();
  }
  std::vector<TRecLine> Frame(const TMat4& t, bool kept) {
    DragFigureCacheEnable(kept);  // also forgets what was kept
    view_.lines.clear();
    TEntScan scan;
    ScanInit(scan);
    ScanSetSelection(scan, 15);
    DragDrawScan(scan, t);
    return view_.lines;
  }
  // Frames drawn with the kept figures (after a first, recording one) and
  // afresh give the same lines.
  void Compare(const std::vector<TMat4>& frames) {
    TEntScan scan;
    ScanInit(scan);
    ScanSetSelection(scan, 15);
    DragFigureCacheEnable(true);
    DragDrawScan(scan, frames[0]);  // records
    for (size_t i = 0; i < frames.size(); ++i) {
      SCOPED_TRACE(i);
      view_.lines.clear();
      DragDrawScan(scan, frames[i]);
      const std::vector<TRecLine> kept = view_.lines;
      DragFigureCacheEnable(false);
      view_.lines.clear();
      DragDrawScan(scan, frames[i]);
      const std::vector<TRecLine> fresh = view_.lines;
      DragFigureCacheEnable(true);
      DragDrawScan(scan, frames[0]);  // records again for the next frame
      ASSERT_EQ(kept.size(), fresh.size());
      ASSERT_FALSE(fresh.empty());
      for (size_t k = 0; k < fresh.size(); ++k) {
        EXPECT_EQ(kept[k].colour, fresh[k].colour);
        EXPECT_EQ(kept[k].mode, fresh[k].mode);
        EXPECT_NEAR(kept[k].x1, fresh[k].x1, 1e-2f);
        EXPECT_NEAR(kept[k].y1, fresh[k].y1, 1e-2f);
        EXPECT_NEAR(kept[k].x2, fresh[k].x2, 1e-2f);
        EXPECT_NEAR(kept[k].y2, fresh[k].y2, 1e-2f);
      }
    }
  }
  static TMat4 Move(float dx, float dy) {
    TMat4 t;
    MatrixUnit(t);
    t.m[12] = dx, t.m[13] = dy;
    return t;
  }
  static TMat4 Turn(float a) {
    TMat4 t;
    MatrixUnit(t);
    t.m[0] = std::cos(a), t.m[1] = std::sin(a), t.m[4] = -std::sin(a), t.m[5] = std::cos(a);
    return t;
  }
  void SelectAll() {
    TEntScan scan;
    ScanInit(scan);
    TEntRec e;
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan))
      if (EntGet(e, a)) SelSetAdd(15, e);
  }
  ScaledRecorder view_;
};

TEST_F(DragFiguresTest, KeptFiguresDrawWhatAFreshExpansionDraws) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0, 1000);
  for (int i = 0; i < 40; ++i) Line(u(rng), u(rng), u(rng), u(rng));
  for (int i = 0; i < 10; ++i) Circle(u(rng), u(rng), 1 + u(rng) / 10);
  for (int i = 0; i < 10; ++i) Arc(u(rng), u(rng), 1 + u(rng) / 10, u(rng) / 200, u(rng) / 150);
  TEntRec pl = AddClosedPline({{0, 0, 0}, {100, 0, 0}, {100, 80, 0}, {0, 80, 0}}, {0, 0.5f, 0, 0});
  TAtrRec a{};
  a.file = pl.file;
  AtrNumberedBuild(a, 1, Str255("Příliš žluťoučký kůň"), 0, 1, TVec3{10, 10, 0}, Str255("STANDARD"), 1, 0, 20);
  ASSERT_TRUE(AtrAdd(a, pl.firstAtr, pl.lastAtr));
  ASSERT_TRUE(EntUpdate(pl));
  SelectAll();
  ASSERT_GT(SelSetCount(15), 60);
  EXPECT_GT(Frame(Move(0, 0), false).size(), 200u);  // the curves and the label drawn too
  Compare({Move(0, 0), Move(12.5f, -3), Move(-400, 250), Move(1e5f, 1e5f)});
  Compare({Turn(0.3f), Turn(1.2f), Move(5, 5)});
  // A line changed between frames: the next frame shows it changed.
  TEntScan scan;
  ScanInit(scan);
  ScanSetSelection(scan, 15);
  DragFigureCacheEnable(true);
  DragDrawScan(scan, Move(1, 1));
  TEntRec first{};
  ASSERT_TRUE(EntGet(first, ScanFirst(scan)));
  first.lin.pt2 = TVec3{-500, -500, 0};
  ASSERT_TRUE(EntUpdate(first));
  view_.lines.clear();
  DragDrawScan(scan, Move(2, 2));
  const std::vector<TRecLine> afterEdit = view_.lines;
  EXPECT_EQ(afterEdit.size(), Frame(Move(2, 2), false).size());
  bool seen = false;
  for (const TRecLine& l : afterEdit) seen = seen || (std::fabs(l.x2 - (100 + 0.5f * (-500 + 2))) < 1e-2f);
  EXPECT_TRUE(seen);
  // An entity taken out of the set between frames is not drawn.
  DragFigureCacheEnable(true);
  DragDrawScan(scan, Move(3, 3));
  const size_t before = view_.lines.size();
  ASSERT_TRUE(EntGet(first, first.own));
  ASSERT_TRUE(SelSetRemove(15, first));
  view_.lines.clear();
  DragDrawScan(scan, Move(3, 3));
  const size_t kept = view_.lines.size();
  EXPECT_EQ(kept, Frame(Move(3, 3), false).size());
  EXPECT_LT(kept, before);
}

}  // namespace
