// Walls as entity records and their plan lines: axis entities, box edges,
// hinge frames, the wall-line record, the plain outline and the state
// machine, on small drawings made in the test.
#include "kernel/expansion/walls/walllines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <numbers>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/curves.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/tests/drawing_fixture.h"
#include "kernel/expansion/tests/expansion_test_util.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "kernel/expansion/walls/walloutline.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallents.h"
#include "testing/packed.h"

namespace {


float Len(const TEntRec& e) { return std::hypot(e.lin.pt2.x - e.lin.pt1.x, e.lin.pt2.y - e.lin.pt1.y); }

void ExpectPoint(const TVec3& p, float x, float y) {
  EXPECT_NEAR(p.x, x, 1e-2) << "y " << p.y;
  EXPECT_NEAR(p.y, y, 1e-2) << "x " << p.x;
}

TWaCo ArcSystem(float radius, float back, float front) {
  TWaCo W;
  WaCoInit(W);
  W.IsArc = 1;
  W.Nx = 0, W.Ny = 0;
  W.Axis = radius;
  W.Back = back, W.Front = front;
  W.Width = 100;
  W.Base = 0, W.Hite = 300;
  return W;
}

class WallLinesTest : public DrawingTest {
 protected:
  TEntRec Wall(float x1, float y1, float x2, float y2, float width = 300) {
    TLineAttr pen{};
    pen.color = 3;
    pen.linetype = 1;
    return AddWall(pen, x1, y1, x2, y2, width, 0, 3000);
  }
  // An opening of a kind over back..front of the wall; hinge and depth given.
  TEntRec Opening(TEntRec& wall, int16_t kind, float back, float front, uint16_t hinge = 0,
                  float depth = 300, float base = 0, float hite = 2000) {
    TEntRec o;
    EntInit(o, VXEntWallOpen);
    o.wopen.Bound = wall.wall.Bound;
    o.wopen.Bound.Back = back;
    o.wopen.Bound.Front = front;
    o.wopen.Bound.Hinge = hinge;
    o.wopen.Bound.Base = base;
    o.wopen.Bound.Hite = hite;
    o.wopen.Kind = kind;
    o.wopen.Depth = depth;
    o.color = 5;
    EXPECT_TRUE(WallPartAdd(o, wall));
    EXPECT_TRUE(EntUpdate(wall));
    return o;
  }
  std::vector<TEntRec> Lines(const TEntRec& wall, TWallLines& r, bool alwaysBreak = false) {
    std::vector<TEntRec> out;
    TEntRec e;
    while (out.size() < 200 && WallLinesNext(wall, r, e, alwaysBreak)) out.push_back(e);
    return out;
  }
  std::vector<TEntRec> Lines(const TEntRec& wall) {
    TWallLines r;
    WallLinesInit(wall, r);
    return Lines(wall, r);
  }
};

// ---- Axis entities, edges, frames ------------------------------------------------

TEST_F(WallLinesTest, AxisEntitiesByTheSpanOfTheSystem) {
  struct Case {
    float back, front;
    int16_t kind;
  } cases[] = {
      {0, 2 * std::numbers::pi_v<float> * 1000, VXEntCrc},           // a full turn
      {0, (2 * std::numbers::pi_v<float> - 1e-3f) * 1000, VXEntArc},  // just short of it
      {500, 500, VXEntLin},                     // no span: a zero-length line
  };
  for (const Case& c : cases) {
    TEntRec e;
    WaCoToEntity(ArcSystem(1000, c.back, c.front), e);
    EXPECT_EQ(e.kind, c.kind) << c.front;
    if (c.kind == VXEntLin) {
      EXPECT_NEAR(Len(e), 0, 1e-3);
    }
  }
  // A clockwise system gives the arc counter-clockwise, its sense kept apart.
  TEntRec e;
  WaCoToEntity(ArcSystem(-1000, 0, 1000), e);
  ASSERT_EQ(e.kind, VXEntArc);
  EXPECT_LT(e.arc.Startang, e.arc.Endang);
  EXPECT_EQ(e.arc.CCW, 0);
}

TEST_F(WallLinesTest, BoxEdgesFormALoopAndSkipClearedFaces) {
  TEntRec w = Wall(0, 0, 4000, 0);
  TWaCoBox box;
  WaCoGetBox(w.wall.Bound, box);
  TVec3 last{};
  for (int16_t edge = 1; edge <= 4; ++edge) {
    TEntRec e;
    ASSERT_TRUE(WaCoBoxEdgeEntity(box, w.wall.Bound, edge, e));
    if (edge > 1) ExpectPoint(e.lin.pt1, last.x, last.y);
    last = e.lin.pt2;
  }
  TEntRec first;
  WaCoBoxEdgeEntity(box, w.wall.Bound, 1, first);
  ExpectPoint(first.lin.pt1, last.x, last.y);
  box.FaceFront = false;
  TEntRec e;
  EntInit(e, VXEntMrk);
  EXPECT_FALSE(WaCoBoxEdgeEntity(box, w.wall.Bound, 2, e));
  EXPECT_FALSE(WaCoBoxEdgeEntity(box, w.wall.Bound, 5, e));
  EXPECT_EQ(e.kind, VXEntMrk);
}

TEST_F(WallLinesTest, HingeFrameAndSymbolPoints) {
  TEntRec w = Wall(0, 0, 4000, 0);  // along +x; the right side is at y = -150
  TWaCo W = w.wall.Bound;
  struct Case {
    uint16_t hinge;
    float cx, cy;    // the hinge corner
    float ax, ay;    // local (1, 0) relative to it
    float bx, by;    // local (0, 1)
  } cases[] = {
      {0, 0, 150, 1, 0, 0, -1},
      {1, 0, -150, 1, 0, 0, 1},
      {2, 4000, 150, -1, 0, 0, -1},
      {3, 4000, -150, -1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    W.Hinge = c.hinge;
    TMat4 m;
    WaCoHingeFrame(W, false, m);
    TVec3 k, a, b;
    MatrixTransform(TVec3{0, 0, 0}, m, k);
    MatrixTransform(TVec3{1, 0, 0}, m, a);
    MatrixTransform(TVec3{0, 1, 0}, m, b);
    ExpectPoint(k, c.cx, c.cy);
    ExpectPoint(TVec3{a.x - k.x, a.y - k.y, 0}, c.ax, c.ay);
    ExpectPoint(TVec3{b.x - k.x, b.y - k.y, 0}, c.bx, c.by);
  }
  // The toggle gives the frame at the other end.
  W.Hinge = 0;
  TMat4 far;
  WaCoHingeFrame(W, true, far);
  TVec3 k;
  MatrixTransform(TVec3{0, 0, 0}, far, k);
  ExpectPoint(k, 4000, 150);
  // Symbol points: across from either face, along from either end.
  W.Axis = 0, W.Width = 300, W.Back = 100, W.Front = 1100;
  TVec3 q;
  SymbolToWallPoint(TVec3{10, 20, 5}, W, false, q, 2, false);
  EXPECT_FLOAT_EQ(q.x, -110);
  EXPECT_FLOAT_EQ(q.y, 120);
  EXPECT_FLOAT_EQ(q.z, 5);
  SymbolToWallPoint(TVec3{10, 20, 5}, W, true, q, 2, true);
  EXPECT_FLOAT_EQ(q.x, 110);
  EXPECT_FLOAT_EQ(q.y, 1080);
}

TEST_F(WallLinesTest, BoxPolylineIsClosedWithFourVertices) {
  TEntRec w = Wall(0, 0, 4000, 0);
  TEntRec pl;
  ASSERT_TRUE(WaCoBoxPolyline(w.wall.Bound, pl));
  TEntRec stored = Reread(pl);
  EXPECT_EQ(stored.pln.pclos, 1);
  EXPECT_EQ(PolyvertCountIn(stored.file, stored.pln.firstVert), 4);
  // Clamping moves vertices outside the thickness onto the nearer side.
  TWaCo narrow = w.wall.Bound;
  narrow.Width = 100;
  PolyvertClampToWall(narrow, stored.pln.firstVert, stored.file);
  TPolyvertRec v;
  ASSERT_TRUE(PolyvertGetFrom(v, stored.pln.firstVert, stored.pln.firstVert, stored.file));
  EXPECT_NEAR(std::fabs(v.point.y), 50, 1e-3);
}

// ---- The record and the plain outline -----------------------------------------------

TEST_F(WallLinesTest, PlainWallHasStraightEndsAndSixOutlineEdges) {
  TEntRec w = Wall(0, 0, 4000, 0);
  TWallLines r;
  WallLinesInit(w, r);
  const TWaCoBox& b = r.Remain;
  EXPECT_TRUE(b.FaceLeft && b.FaceRight && b.FaceBack && b.FaceFront && b.FaceBottom && b.FaceTop);
  std::vector<float> lengths;
  TEntRec e;
  while (WallOutlineNext(w, r, e)) lengths.push_back(Len(e));
  ASSERT_EQ(lengths.size(), 6u);
  EXPECT_EQ(std::count_if(lengths.begin(), lengths.end(), [](float l) { return l < 1e-3f; }), 2);
  // The front-left corner of a wall without junctions is a point.
  ASSERT_TRUE(WallEndEntity(w, 3, e));
  EXPECT_NEAR(Len(e), 0, 1e-3);
  ASSERT_TRUE(WallEndEntity(w, 2, e));
  EXPECT_NEAR(Len(e), 300, 1e-2);
  EXPECT_FALSE(WallEndEntity(w, 7, e));
}

TEST_F(WallLinesTest, MitredCornerCutsTheEndsWithTheMitre) {
  TEntRec a = Wall(0, 0, 4000, 0), b = Wall(4000, 0, 4000, 3000);
  ASSERT_TRUE(WallJoinCorner(a, b, TVec3{4000, 0, 0}, false));
  ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
  a = Reread(a);
  TWallLines r;
  WallLinesInit(a, r);
  EXPECT_TRUE(r.Remain.FaceBack);
  // Same colour: the cut end stays straight-flagged; the box corners keep the mitre.
  EXPECT_NE(r.Remain.FrontLeft, r.Remain.FrontRight);
  // Drawn: the two sides meet the mitre; no line crosses the joint.
  const auto lines = Lines(a);
  for (const TEntRec& e : lines) {
    if (e.kind != VXEntLin) continue;
    const bool across = std::fabs(e.lin.pt1.x - e.lin.pt2.x) < 1 && Len(e) > 1;
    if (across) {
      EXPECT_LT(e.lin.pt1.x, 1000) << "a square end line at the mitred joint";
    }
  }
}

TEST_F(WallLinesTest, ColouredCornerJunctionClearsTheEndFlag) {
  TEntRec a = Wall(0, 0, 4000, 0), b = Wall(4000, 0, 4000, 3000);
  b.color = 6;
  ASSERT_TRUE(EntUpdate(b));
  ASSERT_TRUE(WallJoinCorner(a, b, TVec3{4000, 0, 0}, false));
  ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
  a = Reread(a);
  auto juncs = Juncs(a);
  ASSERT_EQ(juncs.size(), 1u);
  juncs[0].color = 6;
  ASSERT_TRUE(EntRewrite(juncs[0]));
  TWallLines r;
  WallLinesInit(a, r);
  EXPECT_FALSE(r.Remain.FaceFront);
  EXPECT_TRUE(r.Remain.FaceBack);
  // The front corner systems are the junction's surface, the second collapsed.
  EXPECT_FLOAT_EQ(r.CutFrontLeft.Front, r.CutFrontLeft.Back);
}

// ---- The state machine -----------------------------------------------------------------

TEST_F(WallLinesTest, PlainWallYieldsItsFourEdges) {
  TEntRec w = Wall(0, 0, 4000, 0);
  const auto lines = Lines(w);
  ASSERT_EQ(lines.size(), 4u);
  for (const TEntRec& e : lines) {
    EXPECT_EQ(e.user0, 1);
    EXPECT_EQ(e.color, 3);
    EXPECT_TRUE(IsNil(e.own));
  }
}

TEST_F(WallLinesTest, DoorBreaksTheSidesAndDrawsLeafAndSwing) {
  TEntRec w = Wall(0, 0, 4000, 0);
  Opening(w, 1, 1000, 1900);
  w = Reread(w);
  const auto lines = Lines(w);
  int sides = 0, reveals = 0, arcs = 0, leaves = 0;
  for (const TEntRec& e : lines) {
    if (e.kind == VXEntArc) {
      ++arcs;
      EXPECT_EQ(e.user0, 2);
      EXPECT_EQ(e.color, 5);  // the opening's pen
      continue;
    }
    const bool alongX = std::fabs(e.lin.pt1.y - e.lin.pt2.y) < 1e-2;
    if (e.user0 == 1 && alongX) ++sides;
    if (e.user0 == 1 && !alongX) ++reveals;
    if (e.user0 == 2) ++leaves;
  }
  EXPECT_EQ(sides, 4);    // both sides broken at the door
  EXPECT_EQ(reveals, 4);  // two ends and two reveals
  EXPECT_EQ(arcs, 1);
  EXPECT_EQ(leaves, 1);
  // The leaf stands at the hinge corner, its length the chord on the hinge face.
  for (const TEntRec& e : lines)
    if (e.user0 == 2 && e.kind == VXEntLin) {
      ExpectPoint(e.lin.pt1, 1000, 150);
      ExpectPoint(e.lin.pt2, 1000, 1050);
    }
}

TEST_F(WallLinesTest, OpeningOutsideTheCutLeavesTheSidesRunning) {
  TEntRec w = Wall(0, 0, 4000, 0);
  Opening(w, 1, 1000, 1900, 0, 300, 1500, 2000);  // above the plan cut
  w = Reread(w);
  TWallLines r;
  WallLinesInit(w, r);
  r.CutTest = true;
  const auto lines = Lines(w, r);
  int class3 = 0, reveals = 0;
  float longest = 0;
  for (const TEntRec& e : lines) {
    if (e.user0 == 3) ++class3;
    if (e.kind == VXEntLin && e.user0 == 1) {
      longest = std::max(longest, Len(e));
      if (std::fabs(e.lin.pt1.x - e.lin.pt2.x) < 1e-2 && e.lin.pt1.x > 1 && e.lin.pt1.x < 3999) ++reveals;
    }
  }
  EXPECT_EQ(class3, 2);  // the leaf and the swing
  EXPECT_EQ(reveals, 0);
  EXPECT_NEAR(longest, 3000, 1e-2);  // from the door's far end on
}

TEST_F(WallLinesTest, NicheAndPassage) {
  TEntRec w = Wall(0, 0, 4000, 0);
  Opening(w, 4, 1000, 1500, kHingeRight, 100);  // a niche on the right side
  Opening(w, 5, 2500, 3000, 0, 300);           // a passage through the wall
  w = Reread(w);
  const auto lines = Lines(w);
  bool nicheBack = false;
  int passageEnds = 0;
  for (const TEntRec& e : lines) {
    if (e.kind != VXEntLin) continue;
    // The niche's back line: along x at y = -150 + 100.
    if (std::fabs(e.lin.pt1.y + 50) < 1e-2 && std::fabs(e.lin.pt2.y + 50) < 1e-2 && Len(e) > 499) nicheBack = true;
    const bool across = std::fabs(e.lin.pt1.x - e.lin.pt2.x) < 1e-2 && Len(e) > 299;
    if (across && (std::fabs(e.lin.pt1.x - 2500) < 1e-2 || std::fabs(e.lin.pt1.x - 3000) < 1e-2)) ++passageEnds;
  }
  EXPECT_TRUE(nicheBack);
  EXPECT_EQ(passageEnds, 2);
  // The left side runs through the niche's range.
  bool leftThrough = false;
  for (const TEntRec& e : lines)
    if (e.kind == VXEntLin && std::fabs(e.lin.pt1.y - 150) < 1e-2 && std::fabs(e.lin.pt2.y - 150) < 1e-2 &&
        std::fmin(e.lin.pt1.x, e.lin.pt2.x) < 1000 && std::fmax(e.lin.pt1.x, e.lin.pt2.x) > 1500)
      leftThrough = true;
  EXPECT_TRUE(leftThrough);
}

TEST_F(WallLinesTest, SinglePartEndsAfterItsLines) {
  TEntRec w = Wall(0, 0, 4000, 0);
  TEntRec o = Opening(w, 1, 1000, 1900);
  w = Reread(w);
  TWallLines r;
  WallLinesInitAt(w, r, o.own);
  const auto lines = Lines(w, r);
  ASSERT_EQ(lines.size(), 2u);  // the leaf and the swing; no outline
  for (const TEntRec& e : lines) EXPECT_EQ(e.user0, 2);
  TEntRec e;
  EXPECT_FALSE(WallLinesNext(w, r, e, false));
}

TEST_F(WallLinesTest, AlwaysBreakBreaksASameColouredSideJunction) {
  TEntRec b = Wall(0, 0, 4000, 0), a = Wall(2000, 2000, 2000, 0);
  ASSERT_TRUE(WallJoinTee(a, b, TVec3{2000, 0, 0}, false, true));
  ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
  b = Reread(b);
  auto sideLines = [&](bool alwaysBreak) {
    TWallLines r;
    WallLinesInit(b, r);
    int n = 0;
    for (const TEntRec& e : Lines(b, r, alwaysBreak))
      if (e.kind == VXEntLin && std::fabs(e.lin.pt1.y - e.lin.pt2.y) < 1e-2 && Len(e) > 1) ++n;
    return n;
  };
  const int through = sideLines(false), broken = sideLines(true);
  EXPECT_EQ(through, 3);  // the joined side in two overlapping pieces
  EXPECT_EQ(broken, 3);
  // Broken: no side piece crosses the joint.
  TWallLines r;
  WallLinesInit(b, r);
  for (const TEntRec& e : Lines(b, r, true)) {
    if (e.kind != VXEntLin || std::fabs(e.lin.pt1.y - 150) > 1e-2) continue;
    const float lo = std::fmin(e.lin.pt1.x, e.lin.pt2.x), hi = std::fmax(e.lin.pt1.x, e.lin.pt2.x);
    EXPECT_FALSE(lo < 1900 && hi > 2100) << lo << ".." << hi;
  }
}

TEST_F(WallLinesTest, LabelIsTheIndexAtTheMiddle) {
  TEntRec w = Wall(0, 0, 4000, 0);
  TWallLines r;
  WallLinesInit(w, r);
  r.WithLabel = true;
  const auto lines = Lines(w, r);
  ASSERT_EQ(lines.size(), 5u);
  const TEntRec& t = lines.back();
  ASSERT_EQ(t.kind, VXEntTxt);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.text.txt + 1), t.text.txt[0]),
            std::to_string(w.index));
  ExpectPoint(t.text.start, 2000, 0);
  EXPECT_FLOAT_EQ(t.text.txtsiz, 150);
  EXPECT_EQ(t.color, 3);
}

TEST_F(WallLinesTest, WallPassingACrossingReachesItsFarFace) {
  // The wall runs from (0, 0) east; at its back end it passes the crossing of
  // a wall running north-south and one running west.
  TEntRec w = Wall(0, 0, 1000, 0), ns = Wall(0, -1000, 0, 1000), west = Wall(-1000, 0, 0, 0);
  auto junction = [&](TEntRec& partner) {
    TEntRec j;
    EntInit(j, VXEntWallJunc);
    j.junc.Kind = 6;
    j.junc.Bound = w.wall.Bound;
    j.junc.Bound.Hinge = 0;  // the back end
    WaCoInit(j.junc.Surf);
    // A slanted far face (the file keeps no width of it).
    WaCoSetLine(j.junc.Surf, TVec3{-150, -150, 0}, TVec3{-100, 150, 0});
    ASSERT_TRUE(WallJuncSetWall(j, partner));
    ASSERT_TRUE(WallPartAdd(j, w));
    ASSERT_TRUE(EntUpdate(w));
  };
  float back = 0, front = 0;
  bool extended = true;
  junction(west);
  WallPassRange(w, back, front, extended);
  EXPECT_FALSE(extended);  // one partner: nothing to pass
  EXPECT_FLOAT_EQ(back, w.wall.Bound.Back);
  junction(ns);  // goes before the other in the chain: the first partner
  WallPassRange(w, back, front, extended);
  EXPECT_TRUE(extended);
  EXPECT_NEAR(back, -150, 1e-2);
  EXPECT_FLOAT_EQ(front, w.wall.Bound.Front);
  // Partners on one side of the first: decided by their directions.
  bool flag = true;
  TWaCo a = w.wall.Bound, b = ns.wall.Bound, c = w.wall.Bound;
  EXPECT_TRUE(WallSideTest(a, b, c, flag));
  EXPECT_TRUE(flag);
  EXPECT_FALSE(WallSideTest(a, b, b, flag));  // C on B's line: undecided
}

// ---- Construction layers -----------------------------------------------------------------

TEST_F(WallLinesTest, LayerLineIsInterruptedBehindADoor) {
  TEntRec w = Wall(0, 0, 4000, 0);
  Opening(w, 1, 1000, 1900, 0, 100);  // door of depth 100 from the left face
  w = Reread(w);
  TWallLines r;
  WallLinesInit(w, r);
  r.LayersValid = true;
  r.WithOpeningDrawing = false;  // the built-in lines interrupt every layer
  // A layer 50 in from the left face (inside the door's band) and one 50 in
  // from the right face (outside it).
  r.Layers[0] = {1, false, 100, 0, w.wall.Bound.Back, w.wall.Bound.Front, kNilAddr};
  r.Layers[1] = {1, false, -100, 0, w.wall.Bound.Back, w.wall.Bound.Front, kNilAddr};
  std::vector<std::pair<float, float>> inner, outer;
  for (const TEntRec& e : Lines(w, r)) {
    if (e.user0 != 4) continue;
    const float lo = std::fmin(e.lin.pt1.x, e.lin.pt2.x), hi = std::fmax(e.lin.pt1.x, e.lin.pt2.x);
    (std::fabs(e.lin.pt1.y - 100) < 1e-2 ? inner : outer).push_back({lo, hi});
  }
  ASSERT_EQ(inner.size(), 2u);
  EXPECT_NEAR(inner[0].second, 1000, 1e-2);
  EXPECT_NEAR(inner[1].first, 1900, 1e-2);
  ASSERT_EQ(outer.size(), 1u);
  EXPECT_NEAR(outer[0].second - outer[0].first, 4000, 1e-2);
}

TEST_F(WallLinesTest, LayersEndOnACutAndFollowARevealProfile) {
  TEntRec w = Wall(0, 0, 4000, 0);  // along +x, Back 0, Front 4000
  TWallLayerItem layers[kWallLayerItems] = {};
  layers[0] = {1, false, 100, 0, 0, 4000, kNilAddr};
  layers[1] = {1, false, -100, 0, 0, 4000, kNilAddr};
  // A mitre at the front end, running like the end cuts from the left face
  // (y = 150) to the right face (y = -150).
  TWaCo C;
  WaCoInit(C);
  WaCoSetLine(C, TVec3{3850, 150, 0}, TVec3{4150, -150, 0});
  WallLayersCut(layers, w.wall.Bound, C, true);
  // Across +100 lies at y = -100 (right of the axis) and meets the mitre at
  // x = 4100, beyond its front; across -100 (y = 100) meets it at x = 3900.
  EXPECT_FLOAT_EQ(layers[0].Front, 4000);
  EXPECT_NEAR(layers[1].Front, 3900, 1);
  EXPECT_FLOAT_EQ(layers[0].Back, 0);
  // A reveal profile stepping from depth 50 near the hinge face to depth 150
  // across the wall: each layer takes the depth at its place.
  TEntRec profile;
  EntInit(profile, VXEntPly);
  const TVec3 pts[3] = {{50, 0, 0}, {50, 100, 0}, {150, 300, 0}};
  profile.ply.npnts = 3;
  for (int i = 0; i < 3; ++i) profile.ply.poly[i] = pts[i], profile.ply.isln[i] = 1;
  WallLayersProfile(layers, w.wall.Bound, 0, 1, profile);
  // Hinge on the left face (across -150): the layer at -100 is 50 in (depth
  // 50), the one at 100 is 250 in (depth 50 + 100 x 150 / 200 = 125).
  ASSERT_TRUE(layers[1].HasLength);
  EXPECT_NEAR(layers[1].Length, 50, 1e-3);
  ASSERT_TRUE(layers[0].HasLength);
  EXPECT_NEAR(layers[0].Length, 125, 1e-3);
  int16_t colour = 0;
  EXPECT_TRUE(WallDbLinkColour(w, colour));
  EXPECT_EQ(colour, 3);
  TEntRec l;
  EntInit(l, VXEntLin);
  EXPECT_FALSE(WallDbLinkColour(l, colour));
}

// ---- Drawing -----------------------------------------------------------------------------

TEST_F(WallLinesTest, WallExpandsToItsLines) {
  TEntRec w = Wall(0, 0, 4000, 0);
  Opening(w, 2, 1000, 2000);
  w = Reread(w);
  WallExpandInstall();
  ExpandInstallCurveRoutines();
  Got().Clear();
  TDrawOpts o;
  DrawOptsDefaults(o);
  TMat4 m;
  MatrixUnit(m);
  EntExpand(o, w, 1, 0, m, LineSink, MarkSink);
  // Sides, ends and reveals, two leaves, and two swings in chords.
  EXPECT_GT(Got().segs.size(), 12u);
  for (const TSeg& s : Got().segs) {
    EXPECT_GE(Val(s.a.x), -1);
    EXPECT_LE(Val(s.a.x), 4001);
  }
}

// ---- The outline polyline -----------------------------------------------------------------

// The vertices of a vertex list, in order.
std::vector<TPolyvertRec> Verts(const TEntRec& pl) {
  std::vector<TPolyvertRec> out;
  TPolyvertRec v;
  for (TLglAddr a = pl.pln.firstVert; !IsNil(a) && out.size() < 100 && PolyvertGetFrom(v, a, pl.pln.firstVert, pl.file);
       a = v.next)
    out.push_back(v);
  return out;
}

TEST_F(WallLinesTest, OutlineWithAWindowAndANiche) {
  TEntRec w = Wall(0, 0, 4000, 0);
  Opening(w, 1, 1000, 1900);
  Opening(w, 4, 2500, 3000, kHingeRight, 100);
  w = Reread(w);
  TWallLines r;
  WallLinesInit(w, r);
  TLglAddr at;
  ASSERT_TRUE(WallOutlinePolyline(w, r, at));
  TEntRec pl;
  ASSERT_TRUE(EntGet(pl, at));
  EXPECT_EQ(pl.pln.pclos, 1);
  EXPECT_EQ(Verts(pl).size(), 6u);  // two of them where a straight end's collapsed corner lies
  std::vector<std::vector<TPolyvertRec>> holes;
  TEntRec inner;
  for (TLglAddr a = pl.pln.firstHole; !IsNil(a) && PlineGetFrom(inner, a, pl.file); a = inner.next)
    holes.push_back(Verts(inner));
  ASSERT_EQ(holes.size(), 2u);
  // The window: a rectangle through the whole width between its ends.
  ASSERT_EQ(holes[0].size(), 4u);
  const float wx[4] = {1000, 1000, 1900, 1900}, wy[4] = {150, -150, -150, 150};
  for (int i = 0; i < 4; ++i) ExpectPoint(holes[0][i].point, wx[i], wy[i]);
  // The niche: from the right face 100 into the wall.
  ASSERT_EQ(holes[1].size(), 4u);
  const float ny[4] = {-150, -50, -50, -150};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(holes[1][i].point.y, ny[i], 1e-2);
}

TEST_F(WallLinesTest, HatchedBandIsTheOutlineClampedIntoTheLayer) {
  TEntRec w = Wall(0, 0, 4000, 0);
  TWallLines r;
  WallLinesInit(w, r);
  r.Layers[0] = {2, false, -150, 0, 0, 4000, kNilAddr};
  r.Layers[1] = {3, false, -50, 0, 0, 4000, kNilAddr};
  TEntRec band;
  EXPECT_FALSE(WallLayerBandPolyline(w, r, 2, band));  // items 2 and 3 are no band
  ASSERT_TRUE(WallLayerBandPolyline(w, r, 1, band));
  ASSERT_TRUE(EntGet(band, band.own));
  EXPECT_TRUE(band.hatched);
  // Every vertex within the band: across -150 .. -50, that is y from 50 to 150.
  const auto v = Verts(band);
  ASSERT_FALSE(v.empty());
  for (const auto& q : v) {
    EXPECT_GE(Val(q.point.y), 50 - 1e-2);
    EXPECT_LE(Val(q.point.y), 150 + 1e-2);
  }
}

TEST_F(WallLinesTest, OutlineCutOutOnAnArcWallFollowsTheCurve) {
  TEntRec w;
  EntInit(w, VXEntWall);
  w.wall.Bound = ArcSystem(2000, 0, 3000);
  w.wall.Bound.Width = 300;
  SetNil(w.wall.firstChild), SetNil(w.wall.lastChild);
  TLineAttr pen{};
  pen.linetype = 1;
  ASSERT_TRUE(EntAdd(w, pen, DwgCurLayer()));
  Opening(w, 1, 1000, 1500);
  w = Reread(w);
  TWallLines r;
  WallLinesInit(w, r);
  TLglAddr at;
  ASSERT_TRUE(WallOutlinePolyline(w, r, at));
  TEntRec pl, inner;
  ASSERT_TRUE(EntGet(pl, at));
  ASSERT_TRUE(PlineGetFrom(inner, pl.pln.firstHole, pl.file));
  const auto v = Verts(inner);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[1].kind, kVertArc);
  EXPECT_EQ(v[3].kind, kVertArc);
  EXPECT_GT(std::fabs(v[1].bulge), 1e-3);
  EXPECT_FLOAT_EQ(v[1].bulge, -v[3].bulge);
  EXPECT_FLOAT_EQ(WaCoArcBulge(w.wall.Bound, 0), 0);
}

}  // namespace
