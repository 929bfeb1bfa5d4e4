// The roof and solid built-ins as a macro calls them: the roof over an
// L-shaped outline, points against outlines and faces, closed hulls, the
// booleans of two boxes, partial faces, the common outline of two polylines
// and the roof-side solver; what each writes back and what it leaves.
#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/model3d/tests/polykern_entries.h"
#include "kernel/base/ckern.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/polyvert.h"
#include "macro/tests/builtin_fixture.h"
#include "macro/tests/storedoutline.h"

namespace {

using enum VmTable;

// Set numbers used throughout. Beside them the tests use 6 as a set that is valid but empty, and
// 40 as a number that is no set.
constexpr int16_t kSetA = 3, kSetB = 4;

// Fixture that puts the polygon kernel's entry table in place for each test and offers helpers
// that store outlines, faces and boxes on the current layer. Outline, Point and Var hand out
// addresses in the macro's memory, which is how the built-ins receive them, while Face returns the
// entity record itself.
class RoofBuiltinTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    table_ = PolykernEntries();
    table_.CalcDachSeite = CalcDachSeite;
    // The table is passed by address, so it is a member that lives as long as the test, and
    // TearDown withdraws it before it goes away.
    CKernSetEntries(&table_);
    // Distances given in pixels scale with this. A reach of 2,000 pixels is only 20 units here,
    // which is why the common outline test raises the size to 1.
    SetPixelSize(0.01f);
  }
  void TearDown() override {
    CKernSetEntries(nullptr);
    BuiltinTest::TearDown();
  }
  // A closed polyline stored on the current layer, in an entity variable.
  int32_t Outline(const std::vector<TVec3>& pts) {
    const int32_t at = Var(kVmEntSize);
    VmPokeEnt(at, StoredOutline(pts));
    return at;
  }
  // Stores a polygon on the current layer and, unless set is negative, adds it to that selection
  // set. The points must fit the fixed array in the record, since nothing here checks their
  // number. EntAdd runs first, so the set receives a record that is already in the drawing.
  TEntRec Face(int16_t set, const std::vector<TVec3>& pts) {
    TEntRec e;
    EntInit(e, VXEntPly);
    e.ply.npnts = int16_t(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) e.ply.poly[i] = pts[i], e.ply.isln[i] = 1;
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    if (set >= 0) {
      EXPECT_TRUE(SelSetAdd(set, e));
    }
    return e;
  }
  // Six faces whose corners run counterclockwise seen from outside, so all normals point outward.
  // This holds only while each first coordinate is smaller than its second; swapping one pair
  // turns the box inside out.
  void Box(int16_t set, float x0, float y0, float z0, float x1, float y1, float z1) {
    Face(set, {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}});
    Face(set, {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}});
    Face(set, {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}});
    Face(set, {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}});
    Face(set, {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}});
    Face(set, {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}});
  }
  // Counts on the current layer only and includes whatever earlier steps left there, so most
  // checks compare a count taken before with one taken after.
  int Count(int16_t kind) {
    int n = 0;
    for (const TEntRec& e : Entities(DwgCurLayer())) n += e.kind == kind;
    return n;
  }
  // Each call takes a fresh twelve-byte variable, so several points can be pushed for one built-in
  // without overwriting each other.
  int32_t Point(float x, float y, float z = 0) {
    const int32_t at = Var(12);
    VmPokePoint(at, TVec3{x, y, z});
    return at;
  }
  PkEntryTable table_{};
};

TEST_F(RoofBuiltinTest, TheRoofOverAnLShapedOutline) {
  const int32_t outline = Outline({{0, 0, 0}, {1000, 0, 0}, {1000, 400, 0}, {600, 400, 0}, {600, 1000, 0},
                                   {0, 1000, 0}});
  const TEntRec before = Ent(outline);
  struct Case {
    uint8_t builtin;
    int32_t entity;
    int16_t result;
  };
  // A plain line is no outline, so both built-ins must refuse it with 2.
  const int32_t line = LineVar(5000);
  for (const Case& c : {Case{251, outline, 0}, Case{231, outline, 0}, Case{231, line, 2}, Case{251, line, 2}}) {
    VmPushLong(c.entity);
    VmPushLong(0);  // both layers nil: the current layer
    VmPushLong(0);
    VmPushBool(false);
    Call(B, c.builtin);
    EXPECT_EQ(VmPopInt16(), c.result) << int(c.builtin);
  }
  // Six faces over the L, one of them beside the valley; the variable is
  // not written back.
  EXPECT_EQ(Count(VXEntSlb), 6);
  // The counts cover both accepted calls together, since they draw on the same layer. The L has
  // six edges, hence six roof faces.
  EXPECT_GE(Count(VXEntLn3), 6);
  EXPECT_EQ(Ent(outline).user0, before.user0);
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

// B 235 answers 1 for inside, 0 for on the edge, -1 for outside and -2 for an entity that has no
// outline, such as the circle.
TEST_F(RoofBuiltinTest, PointsAgainstOutlinesAndFaces) {
  const int32_t outline = Outline({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
  const int32_t face = Var(kVmEntSize);
  // The face rises from z = 50 to z = 80 while the tested points have z = 0. A point below it
  // still counts as inside, so the test works in plan.
  VmPokeEnt(face, Face(-1, {{0, 0, 50}, {100, 0, 50}, {100, 100, 80}, {0, 100, 80}}));
  TEntRec circle;
  EntInit(circle, VXEntCrc);
  circle.arc.Radius = 10;
  const int32_t crc = Var(kVmEntSize);
  VmPokeEnt(crc, circle);
  struct Case {
    int32_t entity;
    float x, y;
    int16_t result;
  };
  for (const Case& c : {Case{outline, 50, 50, 1}, Case{outline, 100, 50, 0}, Case{outline, 150, 50, -1},
                        Case{face, 50, 50, 1}, Case{face, -5, 50, -1}, Case{crc, 0, 0, -2}}) {
    VmPushLong(c.entity);
    VmPushLong(Point(c.x, c.y));
    VmPushBool(true);
    Call(B, 235);
    EXPECT_EQ(VmPopInt16(), c.result) << c.x << " " << c.y;
  }
  EXPECT_TRUE(StackEmpty());
}

TEST_F(RoofBuiltinTest, HullsAndBooleansOfTwoBoxes) {
  // The two boxes share the cube from 100 to 200 on each axis, so the boolean has real
  // intersections to work on.
  Box(kSetA, 0, 0, 0, 200, 200, 200);
  Box(kSetB, 100, 100, 100, 300, 300, 300);
  const auto closed = [&](int16_t set) {
    VmPushInt(set);
    Call(B, 237);
    return VmPopBool();
  };
  EXPECT_TRUE(closed(kSetA));
  EXPECT_FALSE(closed(6));   // an empty set
  EXPECT_FALSE(closed(40));  // no set at all
  Face(kSetB, {{500, 0, 0}, {600, 0, 0}, {600, 100, 0}});  // a loose face opens the hull
  EXPECT_FALSE(closed(kSetB));
  // Emptying and refilling the set gets rid of the loose triangle, so the boolean below starts
  // from a closed hull again.
  SelSetClear(kSetB);
  Box(kSetB, 100, 100, 100, 300, 300, 300);

  const auto boolean = [&](int16_t a, int16_t b, int16_t op) {
    VmPushInt(a);
    VmPushInt(b);
    VmPushLong(0);
    VmPushInt(op);
    Call(B, 239);
    return VmPopInt16();
  };
  const int faces = Count(VXEntPly);
  // Operation 5 is rejected with -1, whereas an empty operand gives 2. Neither may add faces,
  // which the unchanged count proves before the valid operation 3 runs.
  EXPECT_EQ(boolean(kSetA, kSetB, 5), -1);
  EXPECT_EQ(boolean(kSetA, 6, 3), 2);  // the empty set is refused
  EXPECT_EQ(Count(VXEntPly), faces);
  EXPECT_EQ(boolean(kSetA, kSetB, 3), 0);
  EXPECT_GT(Count(VXEntPly), faces);

  // The plane z = 100 through the first box: its lower half, capped.
  const auto cut = [&](int16_t set, float z) {
    // Three points at the same height define a level plane. The point pushed last lies at the
    // origin, below the plane at 100, so on the side of the lower half.
    VmPushLong(Point(0, 0, z));
    VmPushLong(Point(100, 0, z));
    VmPushLong(Point(0, 100, z));
    VmPushInt(set);
    VmPushLong(0);
    VmPushBool(false);
    VmPushBool(true);
    VmPushBool(false);
    VmPushLong(Point(0, 0, 0));
    Call(B, 236);
    return VmPopBool();
  };
  // Counted anew, because the boolean above has already added faces.
  const int before = Count(VXEntPly);
  EXPECT_TRUE(cut(kSetA, 100));
  EXPECT_GT(Count(VXEntPly), before);
  EXPECT_FALSE(cut(6, 100));   // nothing to cut
  EXPECT_FALSE(cut(-1, 100));  // no set
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

// A positive distance moves the outline outward and a negative one inward: the square from 0 to
// 1000 becomes -100 to 1100 for 100, and 100 to 900 for -100. Zero still makes a new polyline of
// the same size.
TEST_F(RoofBuiltinTest, AnOutlineOffsetIntoANewPolyline) {
  const int32_t square = Outline({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}});
  const int32_t line = LineVar(5000);
  struct Case {
    int32_t entity;
    float d;
    bool ok;
    float lo, hi;  // the new outline's extent in x and y
  };
  for (const Case& c : {Case{square, 100, true, -100, 1100}, Case{square, -100, true, 100, 900},
                        Case{square, 0, true, 0, 1000}, Case{line, 100, false, 0, 0}}) {
    // The output variable is filled with a marked line beforehand, so a refused call can be told
    // from one that wrote something: the 77 must survive.
    const int32_t out = Var(kVmEntSize);
    TEntRec marker;
    EntInit(marker, VXEntLin);
    marker.user3 = 77;
    VmPokeEnt(out, marker);
    const int before = Count(VXEntPln);
    VmPushLong(c.entity);
    VmPushLong(out);
    VmPushReal(c.d);
    Call(B, 240);
    EXPECT_EQ(VmPopBool(), c.ok) << c.d;
    const TEntRec got = Ent(out);
    EXPECT_EQ(Count(VXEntPln), before + (c.ok ? 1 : 0)) << c.d;
    if (!c.ok) {
      EXPECT_EQ(got.user3, 77) << "out is written back as it was";
      continue;
    }
    ASSERT_EQ(got.kind, VXEntPln);
    EXPECT_TRUE(got.pln.pclos);
    // Start values beyond any coordinate used here, so the first vertex replaces both.
    float lo = 1e9f, hi = -1e9f;
    TPolyvertRec v;
    // Follows the vertex chain from the first vertex until the next address is nil or a vertex
    // cannot be read. One range serves x and y because the outline is a square with equal extents
    // on both axes.
    for (TLglAddr a = got.pln.firstVert; !IsNil(a) && PolyvertGet(v, a, got.pln.firstVert); a = v.next)
      lo = std::min({lo, v.point.x, v.point.y}), hi = std::max({hi, v.point.x, v.point.y});
    EXPECT_NEAR(lo, c.lo, 0.5f) << c.d;
    EXPECT_NEAR(hi, c.hi, 0.5f) << c.d;
  }
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(RoofBuiltinTest, FacesOfASetClippedByAnOutline) {
  Face(kSetA, {{0, 0, 50}, {200, 0, 50}, {200, 200, 50}, {0, 200, 50}});
  const int32_t outline = Outline({{100, 100, 0}, {300, 100, 0}, {300, 300, 0}, {100, 300, 0}});
  const int32_t line = LineVar(5000);
  struct Case {
    int32_t entity;
    int16_t set;
    bool produced;
  };
  // The three refused cases come first and the successful one last, because the code below takes
  // the last entity on the layer to be the new piece.
  for (const Case& c : {Case{line, kSetA, false}, Case{outline, 40, false}, Case{outline, 6, false},
                        Case{outline, kSetA, true}}) {
    const int before = Count(VXEntPly);
    VmPushLong(c.entity);
    VmPushInt(c.set);
    VmPushLong(0);  // nil: the current layer
    Call(B, 233);
    EXPECT_EQ(VmPopBool(), c.produced) << c.set;
    EXPECT_EQ(Count(VXEntPly) > before, c.produced) << c.set;
  }
  // The piece inside the outline, at the face's height.
  const std::vector<TEntRec> all = Entities(DwgCurLayer());
  const TEntRec& piece = all.back();
  ASSERT_EQ(piece.kind, VXEntPly);
  for (int i = 0; i < piece.ply.npnts; ++i) {
    // The face spans 0 to 200 and the outline 100 to 300, so the common part runs from 100 to 200.
    // Half a unit is allowed for rounding.
    EXPECT_GE(piece.ply.poly[i].x, 99.5f);
    EXPECT_LE(piece.ply.poly[i].x, 200.5f);
    EXPECT_FLOAT_EQ(piece.ply.poly[i].z, 50);
  }
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

// B 232 gets the polyline, the address of the vertex where the edge begins, and a distance. Moving
// by zero counts as success.
TEST_F(RoofBuiltinTest, AnOutlineEdgeMovedParallel) {
  const int32_t outline = Outline({{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}, {0, 500, 0}});
  const TEntRec e = Ent(outline);
  const auto move = [&](int32_t at, const TLglAddr& vertex, float d) {
    VmPushLong(at);
    VmPushLong(VmLong(vertex));
    VmPushReal(d);
    Call(B, 232);
    return VmPopBool();
  };
  EXPECT_TRUE(move(outline, e.pln.firstVert, 0));
  EXPECT_TRUE(move(outline, e.pln.firstVert, 100));  // the edge y = 0 moves out to y = -100
  TPolyvertRec v;
  // The vertex is read again from the drawing, since the move changes the stored vertex and not a
  // copy in the test.
  ASSERT_TRUE(PolyvertGet(v, e.pln.firstVert, e.pln.firstVert));
  EXPECT_NEAR(v.point.y, -100, 1e-3);
  const int32_t line = LineVar(3000);
  // The vertex address is still valid here, so the refusal comes from the entity being a line.
  EXPECT_FALSE(move(line, e.pln.firstVert, 100));
  EXPECT_TRUE(StackEmpty());
}

TEST_F(RoofBuiltinTest, PartialFacesAndTheCommonOutline) {
  const int32_t outline = Outline({{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}, {0, 500, 0}});
  // The layer is passed as a variable, so the built-in could write to it. The check after the call
  // makes sure it still names the current layer.
  const int32_t layer = Var(4);
  VmPokeLgl(layer, DwgCurLayer());
  VmPushLong(outline);
  VmPushLong(Point(0, 0));
  VmPushLong(layer);
  VmPushBool(false);
  Call(B, 241);
  EXPECT_TRUE(VmPopBool());
  EXPECT_TRUE(LglAddrEqual(VmPeekLgl(layer), DwgCurLayer()));
  EXPECT_GE(Count(VXEntPln), 2);  // the outline and its one rectangle at least

  // Two overlapping rectangles give the outline around both; one polyline
  // alone gives nothing and leaves the variable as it was. The trace's rays
  // reach 2,000 pixels.
  SetPixelSize(1);
  // Copies a scan over the selection set into the macro's memory and calls B 243 with a new line
  // variable as output. If nothing is written, the entity returned is still a line, which tells
  // the two outcomes apart.
  const auto common = [&](int16_t set) {
    TEntScan scan{};
    ScanInit(scan);
    ScanSetSelection(scan, set);
    const int32_t s = Var(1024), e = LineVar(7000);
    VmPokeScan(scan, s);
    VmPushLong(s);
    VmPushLong(e);
    Call(B, 243);
    return std::pair{VmPopBool(), Ent(e)};
  };
  // Both rectangles lie at x = 2000 and beyond, clear of the first outline. They overlap from 2200
  // to 2400 in x and from 100 to 300 in y.
  TEntRec a = Ent(Outline({{2000, 0, 0}, {2400, 0, 0}, {2400, 300, 0}, {2000, 300, 0}}));
  TEntRec b = Ent(Outline({{2200, 100, 0}, {2600, 100, 0}, {2600, 400, 0}, {2200, 400, 0}}));
  ASSERT_TRUE(SelSetAdd(kSetA, a));
  auto [alone, kept] = common(kSetA);
  EXPECT_FALSE(alone);
  EXPECT_EQ(kept.kind, VXEntLin);
  ASSERT_TRUE(SelSetAdd(kSetA, b));
  auto [made, around] = common(kSetA);
  EXPECT_TRUE(made);
  EXPECT_EQ(around.kind, VXEntPln);
  EXPECT_TRUE(StackEmpty());
}

// The first case fits a slope of 3/4: (301 - 1) / 400 = 0.75, and 1 + 0.75 * (400 + 200) = 451
// replaces the 100 passed in. In the second case the result is 0 and each value comes back as its
// absolute value.
TEST_F(RoofBuiltinTest, TheRoofSideSolverPushesSevenValuesAndItsResult) {
  struct Case {
    float v[7];
    int16_t given[7];
    int16_t result;
    float out[7];
  };
  const float kAtan34 = 0.6435011f;
  for (const Case& c : {Case{{301, 100, 0, 0, 400, 1, 200}, {0, 1, 1, 0, 0, 1, 1}, 8, {301, 451, kAtan34, 0, 400, 1, 200}},
                        Case{{-301, -151, -kAtan34, -5, -400, -1, -200}, {1, 0, 0, 0, 0, 0, 0}, 0,
                             {301, 151, kAtan34, 5, 400, 1, 200}}}) {
    // Each value is pushed with its flag directly after it, from first to last. The built-in
    // leaves its result on top, so that is popped first and the seven values follow in reverse
    // order.
    for (int i = 0; i < 7; ++i) {
      VmPushReal(c.v[i]);
      VmPushInt(c.given[i]);
    }
    Call(B, 244);
    EXPECT_EQ(VmPopInt16(), c.result);
    for (int i = 6; i >= 0; --i) EXPECT_NEAR(VmPopReal(), c.out[i], 1e-3) << i;
    EXPECT_TRUE(StackEmpty());
  }
  // Without the polygon kernel the solver answers "out of memory".
  CKernSetEntries(nullptr);
  for (int i = 0; i < 7; ++i) {
    VmPushReal(float(i));
    VmPushInt(0);
  }
  Call(B, 244);
  EXPECT_EQ(VmPopInt16(), 100);
  // Without the kernel the values must come back exactly as pushed, so the comparison allows no
  // tolerance.
  for (int i = 6; i >= 0; --i) EXPECT_EQ(VmPopReal(), float(i));
  EXPECT_TRUE(StackEmpty());
}

TEST_F(RoofBuiltinTest, ALineCutToTheRoof) {
  // The face climbs one unit in z for each unit in y, so its height at y = 250 is 250.
  const TEntRec roof = Face(kSetA, {{0, 0, 0}, {1000, 0, 0}, {1000, 500, 500}, {0, 500, 500}});
  const int32_t face = Var(kVmEntSize), line = Var(kVmEntSize);
  VmPokeEnt(face, roof);
  TEntRec l;
  EntInit(l, VXEntLn3);
  // An upright line at x = 200, y = 250 from z = 100 to z = 400 crosses the roof at z = 250.
  l.lin.pt1 = {200, 250, 100}, l.lin.pt2 = {200, 250, 400};
  ASSERT_TRUE(EntAdd(l, Dwg()->pen, DwgCurLayer()));
  VmPokeEnt(line, l);
  const auto cut = [&](int32_t e, int16_t set, int32_t out) {
    VmPushLong(e);
    // The point lies at z = 0, below the roof, on the same side as the piece expected back.
    VmPushLong(Point(200, 250, 0));
    VmPushLong(face);
    VmPushInt(set);
    VmPushLong(out);
    Call(B, 249);
    return VmPopInt16();
  };
  // A circle cannot be cut: 3, and out keeps what it held.
  const int32_t out = LineVar(9000);
  TEntRec circle;
  EntInit(circle, VXEntCrc);
  circle.arc.Radius = 5;
  // The circle is stored in the drawing like the line, so its kind is what sets it apart when it
  // is refused.
  ASSERT_TRUE(EntAdd(circle, Dwg()->pen, DwgCurLayer()));
  const int32_t crc = Var(kVmEntSize);
  VmPokeEnt(crc, circle);
  EXPECT_EQ(cut(crc, kSetA, out), 3);
  EXPECT_EQ(Ent(out).kind, VXEntLin);
  // A set number that does not exist gives the same 3 as an entity that cannot be cut.
  EXPECT_EQ(cut(line, 40, out), 3);
  EXPECT_EQ(cut(line, kSetA, out), 0);
  const TEntRec piece = Ent(out);
  EXPECT_EQ(piece.kind, VXEntLn3);
  // The upper end has moved from 400 down to the roof at 250, so the lower piece is the one
  // returned.
  EXPECT_NEAR(piece.lin.pt2.z, 250, 0.05);
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
