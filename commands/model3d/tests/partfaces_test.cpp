// Partial faces of closed outlines, checked by their shape codes, by their
// areas summing to the outline's and by every face being a closed polyline:
// rectangles, triangles, L-shapes and trapezoids in both modes, circles and
// half circles made of arcs, outlines with a hole, a cut that ends in a
// corner, the target layer, degenerate outlines and the list bounds; the
// common outline of two polylines.
#include "commands/model3d/partfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"

namespace {

// Checks how closed polylines are split into simple faces, and how two of them are joined into one
// outline. Tests store an outline in the drawing through the fixture, run the splitting call on
// it, then read the resulting polylines back from a layer as plain records and compare shape
// codes, areas and copied fields. The fixture remembers the latest outline as the source, so that
// reading the faces can leave it out. An earlier outline must therefore be deleted before the next
// one is made, or it would be counted as a face.
struct V {
  float x, y, bulge = 0;
};

// What the tests compare of one resulting polyline. The shape code is read from its user0 field,
// and the area keeps its sign, so a face that turns clockwise shows up as negative.
struct Face {
  int16_t shape;
  float area;
  int corners;
  int16_t user1, user2, user3;
  bool closed;
  float base, top;
  TLglAddr layer;
};

constexpr float kPi = 3.14159265f;

class PartialFacesTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    // The outlines here are only a few units wide, so a pixel is made small against them. SetUp
    // runs before each test, which also undoes the pixel size of 1 that the two-polyline test
    // sets.
    SetPixelSize(0.01f);
  }
  // Appends the points to the record's vertex list, which changes firstVert and lastVert in the
  // record only. The caller has to store the record afterwards. It returns void because the ASSERT
  // macros need that, and a failure leaves this helper but not its caller.
  static void AddVertices(TEntRec& pl, const std::vector<V>& pts) {
    for (const V& p : pts) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = {p.x, p.y, 0};
      // The bulge belongs to the segment that starts at this vertex and is the tangent of a
      // quarter of the arc's angle: 1 is a half circle counter-clockwise, -1 one clockwise.
      if (p.bulge != 0) v.kind = kVertArc, v.bulge = p.bulge;
      ASSERT_TRUE(PolyvertAddTo(v, pl.pln.firstVert, pl.pln.lastVert, CurDwgFile()));
    }
  }
  // Stores a closed polyline on the current layer and makes it the source that Faces leaves out.
  // The vertices come first, so that the stored record already holds their addresses.
  TEntRec Outline(const std::vector<V>& pts) {
    TEntRec e;
    EntInit(e, VXEntPln);
    e.pln.pclos = 1;
    e.pln.base = 250;
    e.pln.hite = 500;
    AddVertices(e, pts);
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    // These are set after the entity was added, so the update is needed to store them. The 9 is
    // none of the shape codes expected below, so a face that merely copied user0 would fail the
    // shape check.
    e.user0 = 9, e.user1 = 21, e.user2 = 22, e.user3 = 23;
    EXPECT_TRUE(EntUpdate(e));
    source_ = e.own;
    return e;
  }
  // Adds a further ring to a stored polyline. The ring's record is written again at the end
  // because adding vertices changed its list addresses.
  void Hole(TEntRec& outer, const std::vector<V>& pts) {
    TEntRec hole;
    EntInit(hole, VXEntPln);
    ASSERT_TRUE(PlineAddTo(outer, hole));
    AddVertices(hole, pts);
    ASSERT_TRUE(PlinePut(hole));
  }
  // The partial faces on a layer: every polyline but the source.
  std::vector<Face> Faces(TLglAddr layer = kNilAddr) {
    // A nil address stands for the current layer, where the faces go when no target layer is
    // given.
    if (IsNil(layer)) layer = CurLayer();
    std::vector<Face> out;
    for (const TEntRec& e : Entities(layer)) {
      if (e.kind != VXEntPln || LglAddrEqual(e.own, source_)) continue;
      float a = 0;
      PlineArea(e, a, false);
      out.push_back(Face{e.user0, a, PolyvertCountIn(CurDwgFile(), e.pln.firstVert), e.user1, e.user2, e.user3,
                         e.pln.pclos == 1 && e.pln.Voids == 1, e.pln.base, e.pln.hite, e.layer});
    }
    return out;
  }
  // Sums signed areas, so a face with a negative area is subtracted. The crescent test depends on
  // this.
  static float AreaSum(const std::vector<Face>& f) {
    float s = 0;
    for (const Face& x : f) s += x.area;
    return s;
  }
  static std::vector<int16_t> Shapes(const std::vector<Face>& f) {
    std::vector<int16_t> s;
    for (const Face& x : f) s.push_back(x.shape);
    std::sort(s.begin(), s.end());
    return s;
  }
  // Rounded to two decimals so that the areas can be compared with the literals exactly, and
  // sorted so that the order in which the faces were made does not matter.
  static std::vector<float> Areas(const std::vector<Face>& f) {
    std::vector<float> s;
    for (const Face& x : f) s.push_back(std::round(x.area * 100) / 100);
    std::sort(s.begin(), s.end());
    return s;
  }
  // Deletes the source as well as the faces, but only on the current layer. Each entity is copied
  // first because the loop's records are const and EntDelete takes a changeable one.
  void Clear() {
    for (const TEntRec& old : Entities(CurLayer())) {
      TEntRec d = old;
      EntDelete(d);
    }
  }
  TLglAddr source_ = kNilAddr;
};

std::vector<V> Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }
// Reverses the corners only. A bulge would stay with its vertex and so end up on the wrong segment
// with the wrong sign, so this suits straight outlines.
std::vector<V> Reversed(std::vector<V> v) {
  std::reverse(v.begin(), v.end());
  return v;
}

// Outlines of straight segments: the faces tile the outline.
TEST_F(PartialFacesTest, StraightOutlinesTileTheirArea) {
  const std::vector<V> L = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
  const std::vector<V> trapezoid = {{0, 0}, {4, 0}, {4, 1}, {0, 3}};
  const std::vector<V> U = {{0, 0}, {6, 0}, {6, 2}, {4, 2}, {4, 1}, {2, 1}, {2, 2}, {0, 2}};
  const std::vector<V> notched = {{0, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}};
  // A block on a wider base: the cut from its corner ends in the other corner.
  const std::vector<V> step = {{0, 0}, {4, 0}, {4, 1}, {3, 1}, {3, 2}, {1, 2}, {1, 1}, {0, 1}};
  struct Case {
    const char* what;
    std::vector<V> pts;
    // Lies beside the edge that the cuts run parallel to. For the L, (2, -0.1) is by the base and
    // cuts at y = 1 into 4 x 1 and 1 x 2, areas 4 and 2; (-0.1, 1) is by the left side and cuts at
    // x = 1 into 1 x 3 and 3 x 1, areas 3 and 3.
    TVec3 ref;
    bool automatic;
    float area;
    // In these cases 1 is a triangle, 2 a rectangle and 3 a trapezoid. Both lists must be given in
    // ascending order, as the helpers sort what they read.
    std::vector<int16_t> shapes;
    std::vector<float> areas;
  } cases[] = {
      {"rectangle by its long edge", Rect(0, 0, 4, 3), {2, -0.1f, 0}, false, 12, {2}, {12}},
      {"rectangle turned clockwise", Reversed(Rect(0, 0, 4, 3)), {4.1f, 1, 0}, false, 12, {2}, {12}},
      {"rectangle automatically", Rect(0, 0, 4, 3), {0, 0, 0}, true, 12, {2}, {12}},
      {"triangle", {{0, 0}, {4, 0}, {1, 3}}, {2, 0, 0}, false, 6, {1}, {6}},
      {"triangle automatically", {{0, 0}, {4, 0}, {1, 3}}, {0, 0, 0}, true, 6, {1}, {6}},
      {"L cut along its base", L, {2, -0.1f, 0}, false, 6, {2, 2}, {2, 4}},
      {"L cut across", L, {-0.1f, 1, 0}, false, 6, {2, 2}, {3, 3}},
      // Both directions give two faces: the second direction (across) wins.
      {"L automatically", L, {0, 0, 0}, true, 6, {2, 2}, {3, 3}},
      {"trapezoid along its base", trapezoid, {2, -0.1f, 0}, false, 8, {1, 2}, {4, 4}},
      // Across it stays one strip: fewer faces win.
      {"trapezoid automatically", trapezoid, {2, -0.1f, 0}, true, 8, {3}, {8}},
      {"U cut along its base", U, {3, -0.1f, 0}, false, 10, {2, 2, 2}, {2, 2, 6}},
      {"U cut across", U, {-0.1f, 1, 0}, false, 10, {2, 2, 2}, {2, 4, 4}},
      {"U automatically", U, {3, -0.1f, 0}, true, 10, {2, 2, 2}, {2, 4, 4}},
      {"V notch", notched, {2, -0.1f, 0}, false, 8, {1, 1, 2}, {2, 2, 4}},
      {"cut ending in a corner", step, {2, -0.1f, 0}, false, 6, {2, 2}, {2, 4}},
      {"short segment skipped", {{0, 0}, {4, 0}, {4, 0}, {4, 3}, {0, 3}}, {2, -0.1f, 0}, false, 12, {2}, {12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TEntRec e = Outline(c.pts);
    EXPECT_TRUE(PartialFacesOfPolyline(e, c.ref, kNilAddr, c.automatic));
    const std::vector<Face> f = Faces();
    EXPECT_NEAR(AreaSum(f), c.area, 1e-3f);
    EXPECT_EQ(Shapes(f), c.shapes);
    EXPECT_EQ(Areas(f), c.areas);
    for (const Face& x : f) {
      EXPECT_TRUE(x.closed);
      EXPECT_GT(x.area, 0);  // every face turns counter-clockwise
      EXPECT_LE(x.corners, 4);
      EXPECT_EQ(x.user1, 21);
      EXPECT_EQ(x.user2, 22);
      EXPECT_EQ(x.user3, 23);
      EXPECT_EQ(x.base, 250);
      EXPECT_EQ(x.top, 250);  // both heights are the source's first
    }
    // The call must leave nothing selected in these two sets.
    EXPECT_EQ(SelSetCount(12), 0);
    EXPECT_EQ(SelSetCount(15), 0);
    Clear();
  }
}

// Outlines of arcs: whole circles, circular segments and their signs.
TEST_F(PartialFacesTest, ArcOutlinesGiveCirclesAndSegments) {
  struct Case {
    const char* what;
    std::vector<V> pts;
    float area;
    std::vector<int16_t> shapes;
  } cases[] = {
      {"circle of two half circles", {{-1, 0, 1}, {1, 0, 1}}, kPi, {5}},
      {"half circle", {{-1, 0}, {1, 0, 1}}, kPi / 2, {4}},
      {"half circle turned clockwise", {{1, 0, -1}, {-1, 0}}, kPi / 2, {4}},
      // A crescent: the lower half circle less a flatter arc bulging into it.
      {"crescent", {{-1, 0, 1}, {1, 0, -0.5f}}, 0, {-4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TEntRec e = Outline(c.pts);
    float expected = c.area;
    // An expected area of 0 means that the outline's own measured area is used. For the crescent
    // that is the half circle, about 1.571, less the flatter segment, about 0.699. The sum only
    // agrees if the face of code -4 measures negative.
    if (expected == 0) PlineArea(e, expected, false);
    for (bool automatic : {false, true}) {
      EXPECT_TRUE(PartialFacesOfPolyline(e, TVec3{0, -2, 0}, kNilAddr, automatic));
      const std::vector<Face> f = Faces();
      EXPECT_NEAR(AreaSum(f), std::fabs(expected), 1e-3f);
      EXPECT_EQ(Shapes(f), c.shapes);
      for (const Face& x : f) EXPECT_TRUE(x.closed);
      // Only the faces are deleted here, since the second mode splits the same source again. The
      // source goes after both modes.
      for (const TEntRec& old : Entities(CurLayer())) {
        if (LglAddrEqual(old.own, source_)) continue;
        TEntRec d = old;
        EntDelete(d);
      }
    }
    EntDelete(e);
  }
}

TEST_F(PartialFacesTest, TheFacesOfAHoleAreMarked) {
  TEntRec e = Outline(Rect(0, 0, 10, 10));
  Hole(e, Reversed(Rect(4, 4, 6, 7)));
  // The ring was added after e was first stored, so e is read again to work from the polyline as
  // the drawing now holds it.
  ASSERT_TRUE(EntGet(e, e.own));
  EXPECT_TRUE(PartialFacesOfPolyline(e, TVec3{5, -1, 0}, kNilAddr, false));
  const std::vector<Face> f = Faces();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].user1, 0);
  // The hole is not cut out of the outer face: that keeps its full 10 x 10, and the hole gives a
  // face of its own, 2 x 3. User1 tells the two apart here and no longer carries the source's 21,
  // while user2 is still copied.
  EXPECT_NEAR(f[0].area, 100, 1e-3f);
  EXPECT_EQ(f[1].user1, 1);
  EXPECT_NEAR(f[1].area, 6, 1e-3f);
  TEntRec fresh;
  EntInit(fresh, VXEntPln);
  for (const Face& x : f) {
    EXPECT_EQ(x.shape, 2);
    EXPECT_EQ(x.user2, 22);
    EXPECT_EQ(x.base, fresh.pln.base);  // a polyline with holes gives a new polyline's height
  }
}

TEST_F(PartialFacesTest, FacesGoOntoTheTargetLayer) {
  TLyrRec other{};
  ASSERT_EQ(LyrAddNew(-1, other), kLyrAddOk);
  const TEntRec e = Outline({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}});
  EXPECT_TRUE(PartialFacesOfPolyline(e, TVec3{0, 0, 0}, other.own, true));
  EXPECT_TRUE(Faces().empty());
  const std::vector<Face> f = Faces(other.own);
  ASSERT_EQ(f.size(), 2u);
  for (const Face& x : f) EXPECT_TRUE(LglAddrEqual(x.layer, other.own));
  EXPECT_NEAR(AreaSum(f), 6, 1e-3f);
  // The set is filled when asked.
  SelSetClear(7);
  EXPECT_TRUE(PartialFaces(e, TVec3{2, -1, 0}, kNilAddr, 7, true));
  EXPECT_EQ(SelSetCount(7), 2);
  // The two faces made earlier are on the other layer, so only those of this call are counted.
  EXPECT_EQ(Faces().size(), 2u);
}

TEST_F(PartialFacesTest, DegenerateOutlinesMakeNothing) {
  struct Case {
    const char* what;
    std::vector<V> pts;
  } cases[] = {
      {"one vertex", {{1, 1}}},
      {"two straight vertices", {{0, 0}, {4, 0}}},
      {"a rectangle's corners all in one point", {{1, 1}, {1.001f, 1}, {1, 1.001f}, {1.001f, 1.001f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TEntRec e = Outline(c.pts);
    for (bool automatic : {false, true}) EXPECT_FALSE(PartialFacesOfPolyline(e, TVec3{0, 0, 0}, kNilAddr, automatic));
    EXPECT_TRUE(Faces().empty());
    Clear();
  }
  // An entity that is not a polyline is refused by both entry points.
  TEntRec line;
  EntInit(line, VXEntLin);
  EXPECT_FALSE(PartialFacesOfPolyline(line, TVec3{0, 0, 0}, kNilAddr, true));
  EXPECT_FALSE(PartialFaces(line, TVec3{0, 0, 0}, kNilAddr, 12, false));
}

// A comb of teeth over a bar, cut across the bar: every tooth's foot cuts
// the bar, so a comb has 8 list entries per tooth. Past 3000 entries
// nothing is added.
std::vector<V> Comb(int teeth) {
  std::vector<V> v{{0, 0}, {float(2 * teeth), 0}, {float(2 * teeth), 1}};
  // The teeth are added from right to left, so the outline continues counter-clockwise along the
  // top of the bar.
  for (int j = teeth - 1; j >= 0; --j) {
    const float x = 2.0f * j;
    v.push_back({x + 1.5f, 1});
    v.push_back({x + 1.5f, 2});
    v.push_back({x + 0.5f, 2});
    v.push_back({x + 0.5f, 1});
  }
  v.push_back({0, 1});
  return v;
}

TEST_F(PartialFacesTest, TheListsAreBounded) {
  {
    const TEntRec e = Outline(Comb(300));
    // The reference point is by the bar's left end, so the cuts run upright. The 300 teeth give
    // strips of height 2 and the 301 stretches between and beside them strips of height 1, hence
    // 601 faces. The area is 600 for the bar and 300 for the teeth. At 8 entries per tooth the
    // list holds about 2400, below the bound.
    EXPECT_TRUE(PartialFacesOfPolyline(e, TVec3{-1, 0.5f, 0}, kNilAddr, false));
    const std::vector<Face> f = Faces();
    EXPECT_EQ(f.size(), 601u);
    EXPECT_NEAR(AreaSum(f), 900, 0.05f);
    for (const Face& x : f) EXPECT_EQ(x.shape, 2);
  }
  Clear();
  {
    // 400 teeth need about 3200 entries, past the bound. The whole split must then fail without
    // leaving some of the faces behind.
    const TEntRec e = Outline(Comb(400));
    EXPECT_FALSE(PartialFacesOfPolyline(e, TVec3{-1, 0.5f, 0}, kNilAddr, false));
    EXPECT_TRUE(Faces().empty());
    Clear();
  }
  {
    std::vector<V> many;
    // Here the outline alone has more than 3000 segments, before a single cut. Each is about 2.09
    // units long, far above the pixel size, so none is short enough to be skipped.
    for (int i = 0; i < 3001; ++i) {
      const float a = 2 * kPi * float(i) / 3001;
      many.push_back({1000 * std::cos(a), 1000 * std::sin(a)});
    }
    const TEntRec e = Outline(many);
    EXPECT_FALSE(PartialFacesOfPolyline(e, TVec3{1000, 0, 0}, kNilAddr, false));
    EXPECT_TRUE(Faces().empty());
  }
}

// The common outline of two closed polylines (in a selection set).
TEST_F(PartialFacesTest, TheOutlineAroundTwoPolylines) {
  constexpr int16_t kSet = 6;
  // At the fixture's 0.01 the rays would reach only 20 units, too short for outlines up to 600
  // wide.
  SetPixelSize(1);  // the trace's rays reach 2000 pixels: from 100 left of both
  struct Case {
    const char* what;
    std::vector<std::vector<V>> outlines;
    bool closedAll;
    bool made;
    // Overlapping: 80000 + 80000 less the shared 200 x 100 gives 140000. Touching: 80000 + 60000
    // gives the same with nothing shared.
    float area;
  } cases[] = {
      {"overlapping rectangles", {Rect(0, 0, 400, 200), Rect(200, 100, 600, 300)}, true, true, 140000},
      {"touching rectangles", {Rect(0, 0, 400, 200), Rect(400, 0, 600, 300)}, true, true, 140000},
      {"one inside the other", {Rect(0, 0, 400, 200), Rect(100, 50, 200, 100)}, true, false, 0},
      {"apart", {Rect(0, 0, 400, 200), Rect(500, 0, 600, 300)}, true, false, 0},
      {"an open polyline", {Rect(0, 0, 400, 200), Rect(200, 100, 600, 300)}, false, false, 0},
      {"one polyline", {Rect(0, 0, 400, 200)}, true, false, 0},
      {"three polylines",
       {Rect(0, 0, 400, 200), Rect(200, 100, 600, 300), Rect(300, 0, 500, 400)}, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelSetClear(kSet);
    for (size_t i = 0; i < c.outlines.size(); ++i) {
      TEntRec e = Outline(c.outlines[i]);
      // Opens the second polyline only, so one open member is enough for a refusal.
      if (!c.closedAll && i == 1) {
        e.pln.pclos = 0;
        ASSERT_TRUE(EntUpdate(e));
      }
      ASSERT_TRUE(SelSetAdd(kSet, e));
    }
    const size_t before = Entities(CurLayer()).size();
    TEntScan scan{};
    ScanInit(scan);
    ScanSetSelection(scan, kSet);
    TEntRec out{};
    EXPECT_EQ(OutlineOfTwo(scan, out), c.made);
    const std::vector<TEntRec> now = Entities(CurLayer());
    // A refusal must add nothing, and a success exactly one polyline, with the two sources still
    // in the drawing.
    ASSERT_EQ(now.size(), before + (c.made ? 1 : 0));
    if (c.made) {
      const TEntRec& made = now.back();
      EXPECT_TRUE(LglAddrEqual(made.own, out.own));
      EXPECT_TRUE(made.pln.pclos == 1 && made.pln.Voids == 1);
      float a = 0;
      PlineArea(made, a, false);
      // The direction in which the outline was traced is left open, so only the size of the area
      // counts.
      EXPECT_NEAR(std::fabs(a), c.area, 1.0f);
      TEntRec fresh;
      EntInit(fresh, VXEntPln);
      // The heights expected are those EntInit gives a new polyline, not values taken over from
      // the sources.
      EXPECT_EQ(made.pln.base, fresh.pln.base);
      EXPECT_EQ(made.pln.hite, fresh.pln.hite);
    }
    // The set is emptied before its members are deleted, so it does not keep deleted entities for
    // the next case.
    SelSetClear(kSet);
    Clear();
  }
}

}  // namespace
