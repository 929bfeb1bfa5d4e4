// The contour trace on small drawings of lines, arcs, circles, polylines and
// polygons: the outline found around a picked point, its direction, the
// spike clean-up and the failure codes; every drawing is traced through the
// grid search and the plain rescan, which must agree vertex for vertex.

#include "kernel/expansion/areas/contour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/base/keys.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/expansion/dbports.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/expport.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/polyvert.h"
#include "testing/breakgate.h"

namespace {

// Each test draws a few entities, traces from a picked point and compares the outline as plain
// values. Trace() copies the vertex list into such values, measures it and deletes it, so that the
// stored chunks can be counted before and after. A bulge belongs to the vertex where its segment
// starts and is 0 for a straight one. The table covers shapes and result codes; the separate tests
// cover the sign of the area, leftovers after a failure and the break key.
struct Vert {
  float x, y, bulge;
};

// The drawing helpers are public because the table's lambdas call them from outside the class,
// through a reference to the fixture.
class ContourTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_EQ(Open("TRACE"), 0);
    ExpandPortSet(nullptr);
    EntStoreSet(nullptr);
    // At this size the 100 by 50 rectangle measures 2000 by 1000 pixels, while the table's tiny
    // square of 0.15 is only 3 pixels wide.
    SetPixelSize(0.05f);
  }

 public:
  void Line(float x0, float y0, float x1, float y1) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x0, y0, 0};
    e.lin.pt2 = {x1, y1, 0};
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  }
  void Rect(float x0, float y0, float x1, float y1) {
    Line(x0, y0, x1, y0);
    Line(x1, y0, x1, y1);
    Line(x1, y1, x0, y1);
    Line(x0, y1, x0, y0);
  }
  void Circle(float x, float y, float r) {
    TEntRec e;
    EntInit(e, VXEntCrc);
    e.arc.Center = {x, y, 0};
    e.arc.Radius = r;
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  }
  void Polygon(const std::vector<TVec3>& pts) {
    TEntRec e;
    EntInit(e, VXEntPly);
    e.ply.npnts = int16_t(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      e.ply.poly[i] = pts[i];
      e.ply.isln[i] = 1;
    }
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  }
  // A closed polyline of the points and bulges.
  void Pline(const std::vector<Vert>& vs) {
    TEntRec e;
    EntInit(e, VXEntPln);
    // Both ends start as nil, PolyvertAdd extends the chain through them, and the entity is added
    // only when the chain is complete.
    SetNil(e.pln.firstVert);
    SetNil(e.pln.lastVert);
    for (const Vert& v : vs) {
      TPolyvertRec r;
      PolyvertInit(r);
      r.point = {v.x, v.y, 0};
      // Kind and bulge have to agree, so the kind is derived from the bulge.
      r.kind = v.bulge != 0 ? kVertArc : kVertStraight;
      r.bulge = v.bulge;
      ASSERT_TRUE(PolyvertAdd(r, e.pln.firstVert, e.pln.lastVert));
    }
    e.pln.pclos = 1;
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  }


 protected:
  // Traces at P and reads the list (deleting it again).
  int16_t Trace(const TVec3& P, TTraceSearch search, std::vector<Vert>& out, float& area) {
    out.clear();
    area = 0;
    TEntScan scan;
    ScanInit(scan);
    TLglAddr first, last;
    const int16_t r = ContourTrace(P, first, last, scan, search);
    if (r != kTraceClosed) {
      // Without a closed outline both ends must be nil: no list is handed over and there is none
      // to delete.
      EXPECT_TRUE(IsNil(first) && IsNil(last));
      return r;
    }
    // Measured while the list still exists, as it is deleted at the end.
    PolyvertArea(first, last, area);
    for (TLglAddr at = first; !IsNil(at);) {
      TPolyvertRec v;
      if (!PolyvertGet(v, at, first)) break;
      out.push_back({v.point.x, v.point.y, v.bulge});
      if (v.last) break;
      at = v.next;
    }
    PolyvertDeleteAll(CurDwgFile(), first, last);
    return r;
  }
};

// Whether the traced outline holds the expected corners in this cyclic order.
::testing::AssertionResult SameLoop(const std::vector<Vert>& got, const std::vector<Vert>& want) {
  // The trace may begin at any corner, so every rotation of the list is tried. The direction is
  // not free: the same corners in reverse order fail. Two empty lists fail as well, since there is
  // no rotation to accept.
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << got.size() << " vertices, " << want.size() << " expected";
  for (size_t shift = 0; shift < got.size(); ++shift) {
    bool ok = true;
    for (size_t i = 0; i < got.size() && ok; ++i) {
      const Vert& g = got[(i + shift) % got.size()];
      const Vert& w = want[i];
      ok = std::fabs(g.x - w.x) < 0.05f && std::fabs(g.y - w.y) < 0.05f &&
           std::fabs(g.bulge - w.bulge) < 0.01f;
    }
    if (ok) return ::testing::AssertionSuccess();
  }
  std::string s;
  for (const Vert& g : got) s += "(" + std::to_string(g.x) + "," + std::to_string(g.y) + "," + std::to_string(g.bulge) + ") ";
  return ::testing::AssertionFailure() << "outline " << s;
}

struct TraceCase {
  const char* name;
  std::function<void(ContourTest&)> draw;
  TVec3 pick;
  // Expected from both searches; the outline is compared only when this is kTraceClosed.
  int16_t result;
  std::vector<Vert> outline;  // counter-clockwise around the pick (clockwise outside a figure)
};

class ContourTableTest : public ContourTest {};

TEST_F(ContourTableTest, OutlinesAndCodesAgreeBetweenGridAndRescan) {
  // A bulge is the tangent of a quarter of the arc's angle, so 1 stands for a half circle. The
  // circle therefore comes back as two vertices at opposite ends, each with bulge 1.
  const std::vector<TraceCase> cases = {
      {"rectangle of lines", [](ContourTest& t) { t.Rect(0, 0, 100, 50); }, {30, 20, 0}, kTraceClosed,
       {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}}},
      {"circle", [](ContourTest& t) { t.Circle(0, 0, 10); }, {1, 2, 0}, kTraceClosed,
       {{-10, 0, 1}, {10, 0, 1}}},
      {"dead end into the room",
       [](ContourTest& t) {
         t.Rect(0, 0, 100, 50);
         t.Line(100, 25, 60, 25);
       },
       // the spike goes; its foot stays as a vertex on the side
       {30, 20, 0}, kTraceClosed, {{0, 0, 0}, {100, 0, 0}, {100, 25, 0}, {100, 50, 0}, {0, 50, 0}}},
      {"outside the figure", [](ContourTest& t) { t.Rect(0, 0, 100, 50); }, {-20, 20, 0}, kTraceClosed,
       {{0, 0, 0}, {0, 50, 0}, {100, 50, 0}, {100, 0, 0}}},
      {"room of two rooms, right one",
       [](ContourTest& t) {
         t.Rect(0, 0, 100, 50);
         // The dividing line meets the long sides between their ends, so the outline has to turn
         // at (40,0) and (40,50), where neither side has an end point.
         t.Line(40, 0, 40, 50);
       },
       {70, 20, 0}, kTraceClosed, {{40, 0, 0}, {100, 0, 0}, {100, 50, 0}, {40, 50, 0}}},
      {"polygon", [](ContourTest& t) { t.Polygon({{0, 0, 0}, {60, 0, 0}, {30, 40, 0}}); }, {30, 10, 0},
       kTraceClosed, {{0, 0, 0}, {60, 0, 0}, {30, 40, 0}}},
      {"polyline with a half-circle side",
       [](ContourTest& t) { t.Pline({{0, 0, 0}, {40, 0, 1}, {40, 20, 0}, {0, 20, 0}}); }, {20, 10, 0},
       kTraceClosed, {{0, 0, 0}, {40, 0, 1}, {40, 20, 0}, {0, 20, 0}}},
      {"overlapping collinear lines",
       [](ContourTest& t) {
         t.Rect(0, 0, 100, 50);
         // Covers part of the bottom side, and its end at (60,0) must not show up as a vertex.
         t.Line(0, 0, 60, 0);
       },
       {30, 20, 0}, kTraceClosed, {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}}},
      {"empty drawing", [](ContourTest&) {}, {0, 0, 0}, kTraceNoHit, {}},
      {"out of the rays' reach", [](ContourTest& t) { t.Rect(0, 0, 10, 10); }, {500, 500, 0}, kTraceNoHit, {}},
      {"open chain", [](ContourTest& t) { t.Line(0, 0, 50, 0); }, {20, 5, 0}, kTraceOpen, {}},
      {"tiny square", [](ContourTest& t) { t.Rect(0, 0, 0.15f, 0.15f); }, {0.02f, 0.02f, 0}, kTraceOpen, {}},
  };
  for (const TraceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh layer per case keeps the drawings apart.
    DwgSetCurLayer(NewLayer(c.name));
    c.draw(*this);
    std::vector<Vert> grid, rescan;
    float gridArea, rescanArea;
    EXPECT_EQ(Trace(c.pick, TTraceSearch::Grid, grid, gridArea), c.result);
    EXPECT_EQ(Trace(c.pick, TTraceSearch::Rescan, rescan, rescanArea), c.result);
    if (c.result != kTraceClosed) continue;
    // Only the grid result is held against the expected corners. The rescan must then equal it
    // exactly, starting vertex included, which covers it without a second comparison.
    EXPECT_TRUE(SameLoop(grid, c.outline));
    // Stops here when the sizes differ, as the loop indexes both lists by the same i.
    ASSERT_EQ(grid.size(), rescan.size());
    for (size_t i = 0; i < grid.size(); ++i) {
      EXPECT_EQ(grid[i].x, rescan[i].x);
      EXPECT_EQ(grid[i].y, rescan[i].y);
      EXPECT_EQ(grid[i].bulge, rescan[i].bulge);
    }
    EXPECT_EQ(gridArea, rescanArea);
  }
}

TEST_F(ContourTest, AreaSignFollowsTheDirection) {
  Rect(0, 0, 100, 50);
  std::vector<Vert> v;
  float area;
  ASSERT_EQ(Trace({30, 20, 0}, TTraceSearch::Grid, v, area), kTraceClosed);
  // 100 * 50, positive for a counter-clockwise outline. From outside the same rectangle is
  // followed clockwise and the area turns negative.
  EXPECT_NEAR(area, 5000, 1);
  ASSERT_EQ(Trace({-20, 20, 0}, TTraceSearch::Grid, v, area), kTraceClosed);
  EXPECT_NEAR(area, -5000, 1);
}

TEST_F(ContourTest, FailedTraceLeavesNoVertices) {
  Line(0, 0, 50, 0);
  // Taken after the line is stored, so the comparison sees only what the trace allocated.
  const int before = UsedChunks();
  std::vector<Vert> v;
  float area;
  ASSERT_EQ(Trace({20, 5, 0}, TTraceSearch::Grid, v, area), kTraceOpen);
  EXPECT_EQ(UsedChunks(), before);
}


TEST_F(ContourTest, BreakKeyEndsTheWalkAndLeavesNoVertices) {
  // Same rectangle and pick as in the table, where the trace closes, so the different result comes
  // from the gate.
  Rect(0, 0, 100, 50);
  const int before = UsedChunks();
  BreakGate gate;
  gate.breakAt = 2;
  SetKernelInputGate(&gate);
  std::vector<Vert> v;
  float area;
  const int16_t r = Trace({30, 20, 0}, TTraceSearch::Grid, v, area);
  // The gate is a local object known to the kernel by its address, so it is taken out before the
  // test can end.
  SetKernelInputGate(nullptr);
  EXPECT_EQ(r, kTraceBreak);
  EXPECT_EQ(UsedChunks(), before);
}

}  // namespace
