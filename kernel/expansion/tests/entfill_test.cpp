// Outlines to polylines, area fills, extents merging, drawing-option
// initialisers and the pick box, on a real open drawing.
#include "kernel/expansion/areas/entfill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kernel/base/keys.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/extents.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/polyvert.h"
#include "testing/portscope.h"

namespace {

// The helpers fill records in memory and add none of them to the drawing. The drawing opened in
// SetUp is still needed, because an outline's vertices are read back from the current drawing
// file.
class EntFillTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_EQ(Open("FILL"), 0);
    // Port and store are cleared before each test, so nothing installed by an earlier test can
    // receive these outlines.
    ExpandPortSet(nullptr);
    EntStoreSet(nullptr);
  }
  TEntRec Line() {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {0, 0, 0};
    e.lin.pt2 = {10, 0, 0};
    return e;
  }
  TEntRec Square() {
    TEntRec e;
    EntInit(e, VXEntPly);
    // The corners run counter-clockwise and each of the four edges is marked as a line. The edge
    // from (0,4) back to (0,0) belongs to corner 3, so no fifth point is stored.
    const TVec3 p[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    for (int i = 0; i < 4; ++i) e.ply.poly[i] = p[i], e.ply.isln[i] = 1;
    e.ply.npnts = 4;
    return e;
  }
  TEntRec Circle() {
    TEntRec e;
    EntInit(e, VXEntCrc);
    e.arc.Center = {0, 0, 0};
    e.arc.Radius = 5;
    e.arc.CCW = 1;
    return e;
  }
  // Follows the next links from firstVert until a nil address or a failed read. A failed read just
  // shortens the list, so the tests check the size before they index into it.
  std::vector<TVec3> Vertices(const TEntRec& pl) {
    std::vector<TVec3> out;
    TLglAddr at = pl.pln.firstVert;
    TPolyvertRec v;
    while (!IsNil(at) && PolyvertGetFrom(v, at, pl.pln.firstVert, CurDwgFile())) {
      out.push_back(v.point);
      at = v.next;
    }
    return out;
  }
};

TEST_F(EntFillTest, PolylineOutlinesOfLinesPolygonsAndCircles) {
  TEntRec pl;
  TEntRec line = Line();
  ASSERT_TRUE(EntToPolyline(line, pl));
  EXPECT_EQ(pl.kind, VXEntPln);
  EXPECT_EQ(pl.pln.pclos, 0);
  auto v = Vertices(pl);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1].x, 10.0f);

  ASSERT_TRUE(EntToPolyline(Square(), pl));
  EXPECT_EQ(pl.pln.pclos, 1);
  v = Vertices(pl);
  // A closed outline holds four vertices, not five: pclos stands for the edge back to the first
  // one.
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[2].x, 4.0f);
  EXPECT_EQ(v[2].y, 4.0f);

  ASSERT_TRUE(EntToPolyline(Circle(), pl));
  EXPECT_EQ(pl.pln.pclos, 1);
  v = Vertices(pl);
  // Only a lower bound is set on the number of vertices. What must hold is that each one lies on
  // the circle of radius 5, within 0.001.
  ASSERT_GE(v.size(), 8u);
  for (const TVec3& p : v) EXPECT_NEAR(std::hypot(p.x, p.y), 5.0f, 1e-3f);

  TEntRec mark;
  EntInit(mark, VXEntMrk);
  EXPECT_FALSE(EntToPolyline(mark, pl));  // no outline
}

TEST_F(EntFillTest, FillResultsByOutline) {
  TMat4 m;
  MatrixUnit(m);
  // A closed area goes to the screen (here the null screen) as a polygon.
  EXPECT_EQ(EntFill(Square(), 1), kFillDone);
  EXPECT_EQ(EntFill(Line(), 1), kFillNotArea);
  TEntRec two = Square();
  // Two points enclose nothing, but the kind is still an area kind, so the result differs from
  // that of the line above, which is no area at all.
  two.ply.npnts = 2;
  EXPECT_EQ(EntFill(two, 1), kFillTooFew);
  EXPECT_EQ(EntFillMatrix(Square(), 0, m), kFillDone);  // drawn unfilled

  // A break key waiting when the outline is ready cuts the fill short.
  struct BreakGate : TKernelInputGate {
    bool KeyPressed() override { return false; }
    int16_t ReadKey() override { return 0; }
    // Each poll reports a break, so the first one made ends the fill.
    int PollBreak() override { return 1; }
    void KeyDown(uint16_t, uint8_t) override {}
    void KeyUp(uint16_t, uint8_t) override {}
  } gate;
  // The gate is declared before the scope that takes its address. Locals are destroyed in reverse
  // order, so the gate outlives the scope.
  const PortScope port1(SetKernelInputGate, &gate);
  EXPECT_EQ(EntFill(Square(), 1), kFillBroken);
  EXPECT_EQ(EntFill(Line(), 1), kFillNotArea);  // nothing to fill: no break asked for
}

TEST_F(EntFillTest, ExtentsMergeSkipsEntitiesWithoutBoxes) {
  // The box starts away from the origin, so a merge that wrongly took in an empty box at zero
  // would show up in mn.
  TVec3 mn{1, 1, 1}, mx{2, 2, 2};
  TEntRec mark;
  EntInit(mark, VXEntTxt);  // an empty text has no box
  // Even with the last argument 1, which makes an entity replace the box, an entity without a box
  // must leave 1..2 as it was.
  EntExtentsMerge(mark, mn, mx, 1);
  EXPECT_EQ(mn.x, 1.0f);
  EXPECT_EQ(mx.x, 2.0f);
  // With 0 the box only grows: x goes from 1..2 to 0..10, while the top y stays 2 because the line
  // lies at y = 0.
  EntExtentsMerge(Line(), mn, mx, 0);
  EXPECT_EQ(mn.x, 0.0f);
  EXPECT_EQ(mx.x, 10.0f);
  EXPECT_EQ(mx.y, 2.0f);
  // The top x falls from 10 to 4. Merging could never shrink the box, so this proves that it was
  // replaced.
  EntExtentsMerge(Square(), mn, mx, 1);  // first: the box becomes the square's
  EXPECT_EQ(mn.x, 0.0f);
  EXPECT_EQ(mx.x, 4.0f);
  EXPECT_EQ(mx.y, 4.0f);
}

struct ViewDouble : IDrawViewPort {
  int32_t box[4] = {-1, -1, -1, -1};
  // The view's window and the display list's window have different limits, so the checks can tell
  // which of them an initialiser took. The z of 5 is there to be dropped.
  void State(TDrawViewState& s) override {
    s.viewKind = 1;
    s.winMin = {0, 0, 5};
    s.winMax = {100, 50, 5};
    s.displayListActive = 1;
    s.dlWinMin = {10, 10, 0};
    s.dlWinMax = {20, 20, 0};
    s.zRangeMode = 1;
    s.zLow = -3;
    s.zHigh = 30;
    s.zRangeFlags = 2;
    s.pickInsertionPoints = 1;
  }
  // One pixel per unit, screen 0..200 x 0..100.
  bool DwgToScreen(const TVec3& p, int32_t& x, int32_t& y) override {
    // Screen y runs downwards, so a point at y = 48 lands on row 52. Both results are written even
    // for a point off the screen; only the return value tells the two cases apart.
    x = int32_t(p.x), y = int32_t(100 - p.y);
    return p.x >= 0 && p.x <= 200 && p.y >= 0 && p.y <= 100;
  }
  void SetPickBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    box[0] = x1, box[1] = y1, box[2] = x2, box[3] = y2;
  }
};

TEST(DrawInit, OptionsFromTheViewAndThePickBox) {
  ViewDouble v;
  TDrawOpts o;
  EXPECT_FALSE(PickBoxSetAround({50, 50, 0}, 2, 2));  // no port
  const PortScope port2(DrawViewSetPort, &v);
  DrawOptsInit(o);
  EXPECT_EQ(o.viewKind, 1);
  EXPECT_EQ(o.winMax.x, 100.0f);
  // The view gave z = 5, but the window in the options is flat.
  EXPECT_EQ(o.winMax.z, 0.0f);
  DrawOptsInitView(o);
  EXPECT_EQ(o.winMin.x, 10.0f);  // the display list's window
  // The clip box takes its z from the view's z range, here zLow = -3, and its x and y from the
  // display list's window.
  EXPECT_EQ(o.clipMin.z, -3.0f);
  EXPECT_EQ(o.clipMax.x, 20.0f);
  EXPECT_EQ(o.zRangeFlags, 2);
  EXPECT_EQ(DrawOptsInitSelect(o), 1);
  DrawOptsInitSnap(o);  // the view's window and clip, with every snap point
  EXPECT_EQ(o.winMin.x, 10.0f);
  EXPECT_EQ(o.clipMin.z, -3.0f);
  EXPECT_EQ(o.specialPoints, 1);
  EXPECT_EQ(o.arcEndPoints, 1);
  EXPECT_EQ(o.insertionPoint, 1);
  EXPECT_EQ(o.noRecording, 1);
  DrawOptsInitExtents(o);
  EXPECT_EQ(o.pixelX, 16.0f);
  EXPECT_EQ(o.showHatches, 0);
  int job = 0;
  DrawOptsInitPlot(o, &job);
  EXPECT_EQ(o.plotSink, 1);
  // Only the address of job matters: the options hand it on as the sink pointer.
  EXPECT_EQ(o.sink, &job);

  ASSERT_TRUE(PickBoxSetAround({50, 50, 0}, 3, 2));
  // The centre (50,50) maps to pixel (50,50). Taking 3 either side gives columns 47 to 53, and 2
  // either side gives rows 48 to 52, with the lower value first although y is flipped.
  EXPECT_EQ(v.box[0], 47);
  EXPECT_EQ(v.box[1], 48);
  EXPECT_EQ(v.box[2], 53);
  EXPECT_EQ(v.box[3], 52);
  // The mark -9 survives only if SetPickBox is not called. The right side falls at 199 + 3 = 202,
  // past the limit of 200, so the whole box is refused.
  v.box[0] = -9;
  EXPECT_FALSE(PickBoxSetAround({199, 50, 0}, 3, 2));  // a corner off the screen
  EXPECT_EQ(v.box[0], -9);
}

}  // namespace
