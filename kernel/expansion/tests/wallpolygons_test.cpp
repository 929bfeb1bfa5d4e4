// The 3D faces of walls: single walls with and without openings, corner and
// tee joins, arc walls, faces left out, and the faces as polygon entities.
// A set of faces that closes a solid gives its volume (the divergence
// theorem over the outward normals), so a face missing, doubled or turned
// inwards shows as a wrong volume.
#include "kernel/expansion/walls/wallpolygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/faces/faces.h"
#include "kernel/expansion/tests/drawing_fixture.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "kernel/geometry/drawoutput.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallparts.h"

namespace {

struct TFaces {
  std::vector<std::vector<TVec3>> faces;
  double volume6 = 0;  // six times the enclosed volume
  double area = 0;
};

void Collect(TDrawOpts& o, const TEntRec& f, const TEntRec&, uint8_t, const TMat4& m) {
  auto& out = *static_cast<TFaces*>(o.sink);
  std::vector<TVec3> pts;
  for (int i = 0; i < f.ply.npnts; ++i) {
    TVec3 p;
    MatrixTransform(f.ply.poly[i], m, p);
    pts.push_back(p);
  }
  TVec3 n{0, 0, 0};
  PolygonNormalRaw(pts.data(), int(pts.size()), n);
  out.volume6 += double(pts[0].x) * n.x + double(pts[0].y) * n.y + double(pts[0].z) * n.z;
  out.area += std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z) / 2;
  out.faces.push_back(pts);
}

TFaces Faces(std::initializer_list<TEntRec> walls, uint16_t leaveOut = 0) {
  TFaces out;
  TDrawOpts o{};
  o.sink = &out;
  o.wallFaces = leaveOut;
  TMat4 unit;
  MatrixUnit(unit);
  for (TEntRec w : walls) EntExpandPolygons(o, w, unit, Collect, 0);
  return out;
}

double Volume(const TFaces& f) { return f.volume6 / 6; }

class WallPolygonsTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    WallExpandInstall();
  }
  TEntRec Wall(float x1, float y1, float x2, float y2, float width = 300, float hite = 3000) {
    TLineAttr pen{};
    pen.color = 3;
    pen.linetype = 1;
    return AddWall(pen, x1, y1, x2, y2, width, 0, hite);
  }
};

constexpr double kBox = 4000.0 * 300 * 3000;

// One wall of 4000 x 300 x 3000 along x with an opening: the faces close the
// wall's solid less the opening.
TEST_F(WallPolygonsTest, StraightWallsWithOpeningsCloseTheirSolid) {
  struct Case {
    const char* name;
    int16_t kind;  // 0 no opening
    float back, front, base, hite, depth;
    uint16_t hinge;
    double cutOut;
    size_t faces;
  } cases[] = {
      {"plain", 0, 0, 0, 0, 0, 0, 0, 0, 6},
      // Sides: before, below, above, after (4 each); 4 reveals.
      {"window", 2, 1000, 1900, 900, 2400, 300, 0, 900.0 * 300 * 1500, 6 + 2 * 3 + 4},
      // No sill: three pieces a side and three reveals.
      {"door", 1, 1000, 1900, 0, 2100, 300, 0, 900.0 * 300 * 2100, 6 + 2 * 2 + 3},
      // A recess of 100 on the right: one side cut, reveals and its back.
      {"recess", 4, 1000, 1900, 900, 2400, 100, 1, 900.0 * 100 * 1500, 6 + 3 + 5},
      {"recess through", 5, 1000, 1900, 900, 2400, 300, 0, 900.0 * 300 * 1500, 6 + 2 * 3 + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEntRec w = Wall(0, 0, 4000, 0);
    if (c.kind) AddOpening(w, c.kind, c.back, c.front, c.base, c.hite, c.depth, c.hinge);
    w = Reread(w);
    const TFaces f = Faces({w});
    EXPECT_EQ(f.faces.size(), c.faces);
    EXPECT_NEAR(Volume(f), kBox - c.cutOut, kBox * 1e-5);
    for (const auto& face : f.faces) {
      EXPECT_GE(face.size(), 3u);
      EXPECT_LE(face.size(), 4u);
    }
  }
}

// Joined walls leave out the faces where they meet, so together they close
// the solid of the joint plan.
TEST_F(WallPolygonsTest, JoinedWallsCloseTheSolidOfTheirPlan) {
  {
    SCOPED_TRACE("corner");
    TEntRec a = Wall(0, 0, 4000, 0), b = Wall(4000, 0, 4000, 3000);
    ASSERT_TRUE(WallJoinCorner(a, b, TVec3{4000, 0, 0}, false));
    ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
    a = Reread(a), b = Reread(b);
    const TFaces f = Faces({a, b});
    // The outer corner is at (4150, -150): 4150 x 300 and 300 x 2850.
    EXPECT_NEAR(Volume(f), (4150.0 * 300 + 300.0 * 2850) * 3000, kBox * 1e-5);
    EXPECT_EQ(Faces({a}).faces.size(), 5u);  // no end face at the mitre
  }
  {
    SCOPED_TRACE("tee");
    TEntRec main = Wall(0, 10000, 4000, 10000), branch = Wall(2000, 13000, 2000, 10000);
    ASSERT_TRUE(WallJoinTee(branch, main, TVec3{2000, 10000, 0}, false, false));
    ASSERT_TRUE(EntUpdate(main) && EntUpdate(branch));
    main = Reread(main), branch = Reread(branch);
    const TFaces f = Faces({main, branch});
    EXPECT_NEAR(Volume(f), kBox + 300.0 * 2850 * 3000, kBox * 1e-5);
    // The main wall's side is open where the branch meets it: two pieces.
    EXPECT_EQ(Faces({main}).faces.size(), 7u);
  }
}

// An arc wall is cut into chords: the faces close the solid of the chords.
TEST_F(WallPolygonsTest, ArcWallClosesTheSolidOfItsChords) {
  TEntRec w;
  EntInit(w, VXEntWall);
  WaCoInit(w.wall.Bound);
  WaCoSetArc(w.wall.Bound, TVec3{0, 0, 0}, 5000, 0, float(std::numbers::pi / 2));
  w.wall.Bound.Width = 300, w.wall.Bound.Base = 0, w.wall.Bound.Hite = 3000;
  SetNil(w.wall.firstChild), SetNil(w.wall.lastChild);
  TLineAttr pen{};
  ASSERT_TRUE(EntAdd(w, pen, DwgCurLayer()));
  const TFaces f = Faces({w});
  // A quarter turn is 9 chords of 10 degrees.
  const double half = std::numbers::pi / 36, chordArea = 9 * std::sin(half) * std::cos(half);
  const double plan = (5150.0 * 5150 - 4850.0 * 4850) * chordArea;
  EXPECT_NEAR(Volume(f), plan * 3000, plan * 3000 * 1e-4);
  EXPECT_EQ(f.faces.size(), 9u * 4 + 2);
}

// The faces the options leave out, told by the hinge's side.
TEST_F(WallPolygonsTest, FacesLeftOutByTheOptions) {
  TEntRec w = Reread(Wall(0, 0, 4000, 0));
  const double side = 4000.0 * 3000, cap = 4000.0 * 300;
  const double all = Faces({w}).area;
  struct Case {
    uint16_t flags;
    uint16_t hinge;
    double lost;
    float outside;  // y of the side face that remains (0: both)
  } cases[] = {
      {kWallFacesNoTop, 0, cap, 0},
      {kWallFacesNoTop | kWallFacesNoBottom, 0, 2 * cap, 0},
      {kWallFacesNoNegative, 0, side, -150},
      {kWallFacesNoNegative, 1, side, 150},
      {kWallFacesNoPositive, 0, side, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags * 10 + c.hinge);
    TEntRec h = w;
    h.wall.Bound.Hinge = c.hinge;
    const TFaces f = Faces({h}, c.flags);
    EXPECT_NEAR(f.area, all - c.lost, 1);
    if (c.outside == 0) continue;
    int sides = 0;
    for (const auto& face : f.faces) {
      bool onSide = true;
      for (const TVec3& p : face) onSide = onSide && std::fabs(p.y - face[0].y) < 1e-2;
      onSide = onSide && std::fabs(std::fabs(face[0].y) - 150) < 1e-2;
      if (!onSide) continue;
      ++sides;
      // The remaining side lies where the unmarked side should.
      EXPECT_NEAR(face[0].y, c.outside, 1e-2);
    }
    EXPECT_EQ(sides, 1);
  }
}

// Under a roof connection the top follows the plane: the wall loses the
// wedge above it.
TEST_F(WallPolygonsTest, RoofConnectionBringsTheTopDown) {
  TEntRec w = Wall(0, 0, 4000, 0);
  TEntRec r;
  EntInit(r, VXEntWallRoof);
  r.roof.Bound = w.wall.Bound;
  r.roof.Bound.Back = 2000, r.roof.Bound.Front = 4000;
  // z = 3000 - (x - 2000) / 2 over the second half: down to 2000 at the end.
  r.roof.plane1 = 0.5f, r.roof.plane2 = 0, r.roof.plane3 = 1, r.roof.plane4 = -4000;
  ASSERT_TRUE(WallPartAdd(r, w));
  ASSERT_TRUE(EntUpdate(w));
  w = Reread(w);
  const TFaces f = Faces({w});
  EXPECT_NEAR(Volume(f), kBox - 2000.0 * 1000 / 2 * 300, kBox * 1e-5);
}

// The polygons as entities: every edge visible, the wall's pen and a copy
// of its attributes (a Czech text kept as it was).
TEST_F(WallPolygonsTest, PolygonEntitiesCarryThePenAndAttributes) {
  TEntRec w = Wall(0, 0, 4000, 0);
  const char* text = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1" "belsk\xE9 \xF3" "dy";
  TAtrRec a;
  AtrInit(a, kAtrString);
  StrFromView(a.name, 12, "POPIS");
  StrFromView(a.s.str, 80, text);
  ASSERT_TRUE(AtrAdd(a, w.firstAtr, w.lastAtr));
  ASSERT_TRUE(EntUpdate(w));
  AddOpening(w, 2, 1000, 1900, 900, 2400, 300);
  w = Reread(w);
  TLyrRec l{};
  ASSERT_TRUE(LyrCreate(l));
  int32_t added = 0;
  ASSERT_TRUE(WallToPolygons(w, false, l.own, l.own, &added));
  EXPECT_EQ(added, 16);
  ASSERT_TRUE(GetLyr(l.own, l));
  int n = 0;
  TEntRec p;
  for (TLglAddr at = l.firstEnt; !IsNil(at) && EntGet(p, at); at = p.next, ++n) {
    EXPECT_EQ(p.kind, VXEntPly);
    EXPECT_EQ(p.color, 3);
    for (int i = 0; i < p.ply.npnts; ++i) EXPECT_EQ(p.ply.isln[i], 1);
    TAtrRec copy;
    ASSERT_TRUE(AtrFindFrom(p.file, p.firstAtr, Str255("POPIS"), copy));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.s.str + 1), copy.s.str[0]), text);
  }
  EXPECT_EQ(n, 16);
  TEntRec line;
  EntInit(line, VXEntLin);
  EXPECT_FALSE(WallToPolygons(line, false, l.own, l.own));
}

int g_lines = 0;
void CountLine(TDrawOpts&, const TVec3&, const TVec3&, int16_t, const TLineAttr&, const TMat4&) { ++g_lines; }
void NoPoint(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

// What the view's wall display flags draw of a wall with a window.
TEST_F(WallPolygonsTest, TheDisplayFlagsChooseHowAWallIsDrawn) {
  TEntRec w = Wall(0, 0, 4000, 0);
  AddOpening(w, 2, 1000, 1900, 900, 2400, 300);
  w = Reread(w);
  TDrawOpts o{};
  TMat4 unit;
  MatrixUnit(unit);
  g_lines = 0;
  EntExpand(o, w, 0, 0, unit, CountLine, NoPoint);
  const int plan = g_lines;
  struct Case {
    uint16_t flags;
    int16_t view;
    int lines;  // -1: the plan lines
  } cases[] = {
      {0, 1, -1},
      {kWallShow3D, 0, -1},  // the plan stays the plan
      // Six faces of four edges; openings, roofs and splits off.
      {kWallShow3D, 1, 24},
      // Sides in four pieces about the window (the edges at the window are
      // its reveals'), caps and ends, four reveals; split edges hidden.
      {kWallShow3D | kWallShowOpenings, 1, 2 * (3 + 2 + 2 + 3) + 4 * 4 + 4 * 4},
      {kWallShow3D | kWallShowOpenings | kWallShowSplitEdges, 1, 4 * 16},
      {kWallShowAxis, 0, 1},
      {kWallShowFull, 0, -1},  // bit 5: the walls in full, as with no bit
      {kWallShowFull, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags * 10 + c.view);
    o.wallDisplay = c.flags;
    o.viewKind = c.view;
    g_lines = 0;
    EntExpand(o, w, 0, 0, unit, CountLine, NoPoint);
    EXPECT_EQ(g_lines, c.lines < 0 ? plan : c.lines);
  }
}

}  // namespace
