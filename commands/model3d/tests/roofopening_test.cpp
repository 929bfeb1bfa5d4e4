// Openings cut into roof faces: a segment split at an outline, a
// quadrilateral opening traced among faces and trimmed to its sides, holes
// that are replaced rather than added, outlines too long for one face, roof
// lines split with their heights, and dormers cut into the roof.
#include "commands/model3d/roofopening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/model3d/tests/dormer_fixture.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/plinerec.h"

namespace {

constexpr int16_t kFaces = 3, kTrace = 4, kLines = 5;
const std::vector<std::pair<float, float>> kOverFront = {{400, 100}, {600, 100}, {600, 400}, {400, 400}};

class RoofOpeningTest : public RoofDormerTest {
 protected:
  // A plain polygon on the current layer, in a set when one is given.
  TEntRec Poly(const std::vector<TVec3>& pts, int16_t set) {
    TEntRec e = Face(pts, 1);
    if (set >= 0) {
      EXPECT_TRUE(SelSetAdd(set, e));
    }
    return e;
  }
  TEntRec Line(const TVec3& a, const TVec3& b, int16_t set, int16_t user1 = kUser1) {
    TEntRec e;
    EntInit(e, VXEntLn3);
    e.lin.pt1 = a, e.lin.pt2 = b;
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    e.user1 = user1, e.user2 = kUser2;
    EXPECT_TRUE(EntUpdate(e));
    if (set >= 0) {
      EXPECT_TRUE(SelSetAdd(set, e));
    }
    return e;
  }
  std::vector<TEntRec> OfKind(int16_t kind) {
    std::vector<TEntRec> out;
    for (const TEntRec& e : Entities(DwgCurLayer()))
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  static double PlanArea(const TEntRec& f) {
    double a = 0;
    for (int i = 0; i < f.ply.npnts; ++i) {
      const TVec3 &p = f.ply.poly[i], &q = f.ply.poly[(i + 1) % f.ply.npnts];
      a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return std::fabs(a / 2);
  }
  static void Quad(TVec3 (&q)[36], float x1, float y1, float x2, float y2) {
    for (TVec3& p : q) p = TVec3{0, 0, 0};
    // c1 and c4 on the near side y1, c2 and c3 on the far side y2.
    q[0] = {x1, y1, 0}, q[1] = {x1, y2, 0}, q[2] = {x2, y2, 0}, q[3] = {x2, y1, 0};
  }
  int HoleCount(const TEntRec& f) { return ::HoleCount(Again(f)); }
};

TEST_F(RoofOpeningTest, ASegmentSplitAtAnOutline) {
  const TVec3 square[4] = {{100, 100, 0}, {200, 100, 0}, {200, 200, 0}, {100, 200, 0}};
  struct Case {
    const char* what;
    TVec3 a, b;
    int outline;
    bool inside;
    int pieces;
  };
  for (const Case& c : {
           Case{"across", {0, 150, 0}, {300, 150, 0}, 4, true, 4},
           Case{"from inside out", {150, 150, 0}, {300, 150, 0}, 4, true, 2},
           Case{"wholly inside", {120, 150, 0}, {180, 150, 0}, 4, true, 0},
           Case{"wholly outside", {0, 50, 0}, {300, 50, 0}, 4, false, 2},
           Case{"along an edge", {0, 100, 0}, {300, 100, 0}, 4, true, 4},
           Case{"no length in plan", {0, 150, 0}, {0, 150, 50}, 4, false, 0},
           Case{"no outline", {0, 150, 0}, {300, 150, 0}, 2, false, 0},
       }) {
    TVec3 pieces[kOpeningMaxList];
    int n = 0;
    bool overflow = false;
    EXPECT_EQ(LineCutByOutline(square, c.outline, c.a, c.b, 0.01f, pieces, n, overflow), c.inside) << c.what;
    EXPECT_EQ(n, c.pieces) << c.what;
    EXPECT_FALSE(overflow);
  }
}

TEST_F(RoofOpeningTest, AQuadrilateralOpeningTrimmedToItsSides) {
  SetPixelSize(0.1f);
  // A roof face z = y / 2 over x 0..1000, y 100..1000; a vertical face in
  // the same set keeps no hole.
  const TEntRec roof = Poly({{0, 100, 50}, {1000, 100, 50}, {1000, 1000, 500}, {0, 1000, 500}}, kFaces);
  SelSetAdd(kTrace, const_cast<TEntRec&>(roof));
  const TEntRec wall = Poly({{300, 100, 0}, {300, 1000, 0}, {300, 1000, 300}, {300, 100, 300}}, kFaces);
  const TEntRec across = Line({0, 600, 0}, {1000, 600, 100}, kLines);
  Line({1000, 700, 100}, {0, 700, 0}, kLines);  // along -x
  const TEntRec outside = Line({0, 150, 0}, {1000, 150, 0}, kLines);
  // The opening's far side lies beyond the face, so the face's own edge
  // closes it there; the near side and both flanks trim the traced outline.
  TVec3 q[36];
  Quad(q, 200, 300, 400, 1200);
  UndoBeginStep();
  EXPECT_TRUE(RoofOpeningQuad(kFaces, kTrace, kLines, q));
  UndoEndStep(0);

  const TEntRec cut = Again(roof);
  EXPECT_EQ(cut.ply.npnts, 8);
  EXPECT_NEAR(PlanArea(cut), 1000.0 * 900 - 200.0 * 700, 1);
  for (int i = 0; i < cut.ply.npnts; ++i) EXPECT_NEAR(cut.ply.poly[i].z, cut.ply.poly[i].y / 2, 0.01);
  EXPECT_EQ(HoleCount(wall), 0);
  EXPECT_EQ(Again(wall).ply.npnts, 4);

  // Each crossing line is replaced by its two outside pieces, heights
  // interpolated; the line beside the opening stays as it was.
  TEntRec still;
  EXPECT_FALSE(EntGet(still, across.own) && still.kind == VXEntLn3 && still.lin.pt1.x == 0 &&
               still.lin.pt2.x == 1000 && still.lin.pt1.y == 600);
  ASSERT_TRUE(EntGet(still, outside.own));
  EXPECT_EQ(still.lin.pt2.x, 1000);
  int pieces = 0;
  for (const TEntRec& l : OfKind(VXEntLn3)) {
    if (l.lin.pt1.y == 150) continue;
    ++pieces;
    for (const TVec3& p : {l.lin.pt1, l.lin.pt2}) {
      EXPECT_TRUE(p.x <= 200.01f || p.x >= 399.99f) << p.x;
      EXPECT_NEAR(p.z, p.x / 10, 0.01) << p.x;
    }
  }
  EXPECT_EQ(pieces, 4);

  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Again(roof).ply.npnts, 4);
  EXPECT_EQ(OfKind(VXEntLn3).size(), 3u);
}

TEST_F(RoofOpeningTest, AnOpeningAcrossAFaceLeavesTheFaceAndOneMarkedCopy) {
  SetPixelSize(0.02f);
  const TEntRec roof = Poly({{0, 100, 50}, {1000, 100, 50}, {1000, 1000, 500}, {0, 1000, 500}}, kFaces);
  Poly({{400, 0, 0}, {600, 0, 0}, {600, 1200, 0}, {400, 1200, 0}}, kTrace);  // a strip across the roof
  TVec3 q[36];
  Quad(q, 400, 50, 600, 1200);
  EXPECT_TRUE(RoofOpeningQuad(kFaces, kTrace, kLines, q));
  std::vector<TEntRec> parts;
  for (const TEntRec& f : OfKind(VXEntPly))
    if (f.user3 == 1 && f.ply.poly[0].z != 0) parts.push_back(f);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_TRUE(LglAddrEqual(parts[0].own, roof.own));
  EXPECT_FALSE(parts[0].mark);
  EXPECT_TRUE(parts[1].mark);
  EXPECT_NEAR(PlanArea(parts[0]) + PlanArea(parts[1]), 800.0 * 900, 1);
  EXPECT_EQ(parts[1].user1, kUser1);
}

TEST_F(RoofOpeningTest, AQuadrilateralBeyondTheRoofCutsNothing) {
  SetPixelSize(0.1f);
  const TEntRec roof = Poly({{0, 100, 50}, {1000, 100, 50}, {1000, 1000, 500}, {0, 1000, 500}}, kFaces);
  SelSetAdd(kTrace, const_cast<TEntRec&>(roof));
  Line({0, 600, 0}, {1000, 600, 100}, kLines);
  const size_t before = Entities(DwgCurLayer()).size();
  TVec3 q[36];
  Quad(q, 200, -500, 400, 1200);  // the near side far outside the face
  EXPECT_TRUE(RoofOpeningQuad(kFaces, kTrace, kLines, q));
  EXPECT_EQ(Again(roof).ply.npnts, 4);
  EXPECT_EQ(Entities(DwgCurLayer()).size(), before);
}

TEST_F(RoofOpeningTest, AnOpeningOfMoreThan200PointsIsRefusedAndCutsNothing) {
  SetPixelSize(0.3f);
  // Rings of faces whose inner edges bound one cell of as many corners; the
  // trace starts at the ring's centre. A line crosses the trimmed cell.
  struct Case {
    int corners;
    bool done, lineSplit;
  };
  for (const Case& c : {Case{100, true, true}, Case{210, false, false}}) {
    SelSetClear(kTrace);
    SelSetClear(kLines);
    const TEntRec line = Line({0, 900, 250}, {1000, 900, 250}, kLines);
    for (int k = 0; k < c.corners; ++k) {
      const double a0 = 2 * 3.14159265358979 * k / c.corners, a1 = 2 * 3.14159265358979 * (k + 1) / c.corners;
      auto at = [](double a, double r) { return TVec3{float(500 + r * std::cos(a)), float(500 + r * std::sin(a)), 0}; };
      Poly({at(a0, 480), at(a1, 480), at(a1, 500), at(a0, 500)}, kTrace);
    }
    TVec3 q[36];
    Quad(q, 400, 800, 600, 1500);
    EXPECT_EQ(RoofOpeningQuad(kFaces, kTrace, kLines, q), c.done) << c.corners;
    TEntRec l;
    const bool whole = EntGet(l, line.own) && l.kind == VXEntLn3 && l.lin.pt1.x == 0 && l.lin.pt2.x == 1000;
    EXPECT_EQ(whole, !c.lineSplit) << c.corners;
  }
}

TEST_F(RoofOpeningTest, AnOpeningInsideAFaceIsItsHoleAndIsReplacedWhenCutAgain) {
  SetPixelSize(0.04f);
  const TEntRec roof = Poly({{0, 100, 50}, {1000, 100, 50}, {1000, 1000, 500}, {0, 1000, 500}}, kFaces);
  Poly({{400, 400, 200}, {600, 400, 200}, {600, 600, 300}, {400, 600, 300}}, kTrace);  // a window frame
  TVec3 q[36];
  Quad(q, 450, 450, 550, 700);
  EXPECT_TRUE(RoofOpeningQuad(kFaces, kTrace, kLines, q));
  ASSERT_EQ(HoleCount(roof), 1);
  Quad(q, 420, 450, 580, 700);
  EXPECT_TRUE(RoofOpeningQuad(kFaces, kTrace, kLines, q));
  const TEntRec now = Again(roof);
  ASSERT_EQ(HoleCount(roof), 1);
  TEntRec hole;
  ASSERT_TRUE(HoleGetFrom(hole, now.ply.firstHole, now.file));
  EXPECT_NEAR(PlanArea(hole), 160.0 * 150, 1);
  for (int i = 0; i < hole.ply.npnts; ++i) EXPECT_NEAR(hole.ply.poly[i].z, hole.ply.poly[i].y / 2, 0.01);
  EXPECT_EQ(now.ply.npnts, 4);
}

TEST_F(RoofOpeningTest, ARemainderOfMoreThan36CornersIsStoredInPieces) {
  SetPixelSize(0.04f);
  std::vector<TVec3> circle;
  for (int k = 0; k < 36; ++k) {
    const double a = k * 10.0 * 3.14159265358979 / 180;
    circle.push_back(TVec3{float(500 + 500 * std::cos(a)), float(500 + 500 * std::sin(a)), 0});
  }
  const TEntRec disc = Poly(circle, kFaces);
  const double area = PlanArea(disc);
  Poly({{450, 800, 0}, {550, 800, 0}, {550, 1100, 0}, {450, 1100, 0}}, kTrace);
  TVec3 q[36];
  Quad(q, 460, 850, 540, 1150);
  EXPECT_TRUE(RoofOpeningQuad(kFaces, kTrace, kLines, q));
  TEntRec gone;
  EXPECT_FALSE(EntGet(gone, disc.own) && gone.kind == VXEntPly && gone.ply.npnts == 36);
  double pieces = 0;
  int count = 0;
  for (const TEntRec& f : OfKind(VXEntPly)) {
    if (f.ply.poly[0].y >= 800 && f.ply.npnts == 4 && PlanArea(f) == 100.0 * 300) continue;  // the trace face
    EXPECT_LE(f.ply.npnts, 36);
    EXPECT_EQ(f.user1, kUser1);
    pieces += PlanArea(f);
    ++count;
  }
  EXPECT_GE(count, 2);
  // The notch: 80 wide from y = 850 up to the circle.
  const double notch = 80.0 * (1000 - 850) - 2 * 40.0 * (1000 - (500 + std::sqrt(500.0 * 500 - 40.0 * 40)));
  EXPECT_NEAR(pieces, area - notch, area * 0.01);
}

// After the first piece is stored the layer passes to another station, so
// the next piece cannot be added.
int g_adds = 0;
void TakeLayerAfterFirstAdd(TEntRec&) {
  if (++g_adds == 1) KernelGlobals->StationName = "ST2";
}

TEST_F(RoofOpeningTest, AFaceWhosePiecesCannotAllBeStoredIsKept) {
  SetPixelSize(0.04f);
  KernelGlobals->StationName = "ST1";
  TLyrRec layer;
  ASSERT_TRUE(GetCurrentLyr(layer));
  ASSERT_TRUE(LyrClaimOwner(layer));
  std::vector<TVec3> circle;
  for (int k = 0; k < 36; ++k) {
    const double a = k * 10.0 * 3.14159265358979 / 180;
    circle.push_back(TVec3{float(500 + 500 * std::cos(a)), float(500 + 500 * std::sin(a)), 0});
  }
  const TEntRec disc = Poly(circle, kFaces);
  Poly({{450, 800, 0}, {550, 800, 0}, {550, 1100, 0}, {450, 1100, 0}}, kTrace);
  TVec3 q[36];
  Quad(q, 460, 850, 540, 1150);
  g_adds = 0;
  EntAddedHookSet(TakeLayerAfterFirstAdd);
  EXPECT_TRUE(RoofOpeningQuad(kFaces, kTrace, kLines, q));
  EntAddedHookSet(nullptr);
  KernelGlobals->StationName = "ST1";
  EXPECT_EQ(g_adds, 1);
  TEntRec kept;
  ASSERT_TRUE(EntGet(kept, disc.own));
  EXPECT_EQ(kept.kind, VXEntPly);
  EXPECT_EQ(kept.ply.npnts, 36);
  ASSERT_TRUE(LyrReleaseOwner(layer));
}

TEST_F(RoofOpeningTest, ADormerWithoutEavesOrTopMarkCutsNothing) {
  GableRoof();
  SelSetAdd(kFaces, front_);
  const TEntRec ridge = Line({0, 500, 500}, {1000, 500, 500}, kLines);
  struct Case {
    const char* what;
    float eaves;
  };
  for (const Case& c : {Case{"no eaves height", 1e15f}, Case{"no top edge mark", 200}}) {
    TEntRec d = Dormer(kOverFront, c.eaves, false);
    TEntRec inner;
    PlineInitFrom(d, inner);
    AddVertices(inner, {{400, 100, 0}, {600, 100, 0}, {600, 400, 0}, {400, 400, 0}});
    inner.pln.pclos = 1;
    ASSERT_TRUE(PlineAddTo(d, inner));
    const size_t before = Entities(DwgCurLayer()).size();
    EXPECT_TRUE(DormerCut(DwgCurLayer(), DwgCurLayer(), Again(d), kFaces, kLines)) << c.what;
    EXPECT_EQ(Entities(DwgCurLayer()).size(), before) << c.what;  // the footprint is gone again
    EXPECT_EQ(Again(front_).ply.npnts, 4) << c.what;
    EXPECT_EQ(HoleCount(front_), 0) << c.what;
    TEntRec l;
    EXPECT_TRUE(EntGet(l, ridge.own)) << c.what;
  }
}

TEST_F(RoofOpeningTest, AFittedDormerIsCutIntoTheRoof) {
  SetPixelSize(0.1f);
  GableRoof();
  SelSetAdd(kFaces, front_);
  const TEntRec eave = Line({0, 200, 200}, {1000, 200, 200}, kLines);
  // The fitted dormer: its top edge (vertex 3 to 4) marked, its footprint
  // the inner polyline, the roof identity 11 / 13.
  TEntRec d = Dormer(kOverFront, 200, false);
  d.user0 = 5135, d.user1 = 11, d.user2 = 13;
  ASSERT_TRUE(EntUpdate(d));
  std::vector<TPolyvertRec> v = Vertices(d);
  v[2].bulge = kDormerTopMark;
  ASSERT_TRUE(PolyvertUpdate(v[2]));
  TEntRec inner;
  PlineInitFrom(Again(d), inner);
  AddVertices(inner, {{400, 100, 0}, {600, 100, 0}, {600, 400, 0}, {400, 400, 0}});
  inner.pln.pclos = 1;
  TEntRec parent = Again(d);
  ASSERT_TRUE(PlineAddTo(parent, inner));
  // The dormer's own face of its top edge, wholly above the eaves and
  // reaching past the footprint, and a dormer line along one of its edges.
  const TEntRec top = Face({{380, 50, 250}, {620, 50, 250}, {620, 450, 450}, {380, 450, 450}}, 3, VXEntPly, 11);
  TEntRec topNow = top;
  topNow.user2 = 13;
  ASSERT_TRUE(EntUpdate(topNow));
  const TEntRec ridge = Line({380, 450, 450}, {620, 450, 450}, -1, 11);
  TEntRec r2 = ridge;
  r2.user2 = 13;
  ASSERT_TRUE(EntUpdate(r2));

  UndoBeginStep();
  EXPECT_TRUE(DormerCut(DwgCurLayer(), DwgCurLayer(), Again(d), kFaces, kLines));
  UndoEndStep(0);
  // The opening traced around the point just outside the footprint's front
  // edge is the outline of the dormer's face: a hole of the roof face, on
  // the roof's plane.
  const TEntRec f = Again(front_);
  ASSERT_EQ(HoleCount(front_), 1);
  TEntRec hole;
  ASSERT_TRUE(HoleGetFrom(hole, f.ply.firstHole, f.file));
  EXPECT_NEAR(PlanArea(hole), 240.0 * 400, 1);
  for (int i = 0; i < hole.ply.npnts; ++i) EXPECT_NEAR(hole.ply.poly[i].z, hole.ply.poly[i].y, 0.01);
  // The roof line is split at the opening; the dormer's face, its line and
  // the footprint are gone, the back face and both outlines stay.
  std::vector<TEntRec> lines = OfKind(VXEntLn3);
  ASSERT_EQ(lines.size(), 2u);
  for (const TEntRec& l : lines) {
    EXPECT_EQ(l.user1, kUser1);
    for (const TVec3& p : {l.lin.pt1, l.lin.pt2}) EXPECT_TRUE(p.x <= 380.01f || p.x >= 619.99f) << p.x;
  }
  TEntRec gone;
  EXPECT_FALSE(EntGet(gone, eave.own) && gone.kind == VXEntLn3 && gone.lin.pt1.x == 0 && gone.lin.pt2.x == 1000);
  EXPECT_EQ(OfKind(VXEntPly).size(), 2u);
  EXPECT_EQ(OfKind(VXEntPln).size(), 2u);
  EXPECT_EQ(SelSetCount(1), 0);
  EXPECT_EQ(SelSetCount(9), 0);

  // One undo step takes it all back.
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(HoleCount(front_), 0);
  EXPECT_EQ(OfKind(VXEntPly).size(), 3u);
  EXPECT_EQ(OfKind(VXEntLn3).size(), 2u);
  TEntRec back;
  ASSERT_TRUE(EntGet(back, eave.own));
  EXPECT_EQ(back.lin.pt2.x, 1000);
}

}  // namespace

namespace {

// A dormer fitted as one outline (no inner polyline) and without roof
// faces of its own: the outline is the opening, a hole of the roof face
// on the roof's plane; unfitted (no top edge mark) it cuts nothing.
TEST_F(RoofOpeningTest, AFittedOutlineWithoutItsOwnRoofCutsItsFootprint) {
  SetPixelSize(0.1f);
  GableRoof();
  SelSetAdd(kFaces, front_);
  for (bool fitted : {false, true}) {
    TEntRec d = Dormer(kOverFront, 200, false);
    if (fitted) {
      std::vector<TPolyvertRec> v = Vertices(d);
      v[2].bulge = kDormerTopMark;
      ASSERT_TRUE(PolyvertUpdate(v[2]));
    }
    const size_t before = Entities(DwgCurLayer()).size();
    EXPECT_TRUE(DormerCut(DwgCurLayer(), DwgCurLayer(), Again(d), kFaces, kLines));
    EXPECT_EQ(Entities(DwgCurLayer()).size(), before) << "the footprint is gone again";
    ASSERT_EQ(HoleCount(front_), fitted ? 1 : 0);
    if (!fitted) continue;
    TEntRec hole;
    const TEntRec f = Again(front_);
    ASSERT_TRUE(HoleGetFrom(hole, f.ply.firstHole, f.file));
    EXPECT_NEAR(PlanArea(hole), 200.0 * 300, 1);
    for (int i = 0; i < hole.ply.npnts; ++i) EXPECT_NEAR(hole.ply.poly[i].z, hole.ply.poly[i].y, 0.01);
  }
}

}  // namespace
