// The snap search over a small drawing: the point each snap kind finds, the
// order of equally near points, the messages of a failed search.
#include "commands/draw2d/snap/snapsearch.h"

#include <cmath>
#include <numbers>

#include "commands/draw2d/tests/draw2d_fixture.h"
#include "kernel/database/dwgkept.h"
#include "kernel/geometry/matrix.h"

namespace {


// Runs SnapAtPoint on small drawings whose answers can be worked out by hand, and checks the moved
// point, the kind held by SnapPointGet and the info text. A test adds its entities, sets the
// switches it depends on in Dwg(), KernelGlobals or DragState, and then searches through Snap,
// which stores the kind mask in the drawing before the call. Those switches and the last snap
// point outlive a single search, so the order of steps within a test matters.
constexpr uint16_t Kinds(std::initializer_list<int> bits) {
  uint16_t k = 0;
  // The OR yields an unsigned int, hence the cast; a bit number above 15 would be lost in it. Bits
  // 0 and 2 give 1 | 4 = 5, and an empty list gives 0.
  for (int b : bits) k = uint16_t(k | (1u << b));
  return k;
}

class SnapSearchTest : public Draw2dTest {
 protected:
  // The point goes in as the cursor and comes back as the result, so it is reset at each call and
  // a test can reuse one variable. The mask replaces the kinds of the search before.
  bool Snap(float x, float y, uint16_t kinds, TVec3& out) {
    Dwg()->SnapKinds = kinds;
    out = TVec3{x, y, 0};
    return SnapAtPoint(out);
  }
};

TEST_F(SnapSearchTest, EachPlanKindFindsItsPoint) {
  Line(0, 0, 20, 0);
  Circle(50, 0, 5);
  Arc(100, 0, 10, 0, 3.14159265f);
  // x, y is the cursor and ex, ey the point expected; bit goes into the mask, while kind is the
  // number the search reports for the point found.
  struct Case {
    float x, y;
    int bit;
    float ex, ey;
    int kind;
    const char* info;
  } cases[] = {
      {19, 1, kSnapEnd, 20, 0, 1, "end line."},
      {12, 1, kSnapMid, 10, 0, 2, "mid line."},
      {7, 2, kSnapNearest, 7, 0, 0, "nearest line."},
      {53, 1, kSnapCentre, 50, 0, 3, "centre circle."},
      {50, 6, kSnapQuadrant, 50, 5, 5, "quadrant circle."},
      {92, 1, kSnapEnd, 90, 0, 1, "end arc."},
      {100, 11, kSnapMid, 100, 10, 2, "mid arc."},
  };
  for (const Case& c : cases) {
    TVec3 p;
    ASSERT_TRUE(Snap(c.x, c.y, Kinds({c.bit}), p)) << c.info;
    EXPECT_NEAR(p.x, c.ex, 1e-3) << c.info;
    EXPECT_NEAR(p.y, c.ey, 1e-3) << c.info;
    ASSERT_NE(SnapPointGet(), nullptr);
    EXPECT_EQ(SnapPointGet()->kind, c.kind) << c.info;
    EXPECT_EQ(LastInfo(), c.info);
  }
}

TEST_F(SnapSearchTest, EllipseCentreAxisEndsAndArcEnds) {
  TEntRec e;
  EntInit(e, 6);
  e.ell.cent = {0, 0, 0};
  e.ell.rads = {20, 10, 0};
  e.ell.ang1 = 0;
  e.ell.ang2 = std::numbers::pi_v<float> / 2;  // a quarter from the end of the long axis
  // The turn takes the long axis end from (20, 0) to (0, 20), where the arc starts, and the short
  // axis end from (0, 10) to (-10, 0).
  e.ell.ang3 = std::numbers::pi_v<float> / 2;  // the long axis upright
  ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  TVec3 p;
  ASSERT_TRUE(Snap(1, 19, Kinds({kSnapEnd}), p));
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.y, 20, 1e-3);
  ASSERT_TRUE(Snap(-9, 1, Kinds({kSnapQuadrant}), p));
  EXPECT_NEAR(p.x, -10, 1e-3);
  EXPECT_NEAR(p.y, 0, 1e-3);
}

TEST_F(SnapSearchTest, NearestPointOfferedFirstWinsATie) {
  Line(0, 0, 10, 0);
  TVec3 p;
  // The cursor straight above the end: nearest and end point coincide.
  ASSERT_TRUE(Snap(10, 1, Kinds({kSnapNearest, kSnapEnd}), p));
  // Both candidates are the same point, so only the kind and the message can tell which one won.
  EXPECT_EQ(SnapPointGet()->kind, kSnapNearest);
  EXPECT_EQ(LastInfo(), "nearest line.");
}

TEST_F(SnapSearchTest, IntersectionOfTwoLinesAndOfALineWithACircle) {
  Line(0, 0, 10, 10);
  Line(0, 10, 10, 0);
  Circle(40, 0, 5);
  // This line cuts the circle at (35, 0) and (45, 0); the cursor at (44, 1) is about 1.4 from the
  // second.
  Line(30, 0, 50, 0);
  TVec3 p;
  ASSERT_TRUE(Snap(5.5f, 4.5f, Kinds({kSnapIntersection}), p));
  EXPECT_NEAR(p.x, 5, 1e-3);
  EXPECT_NEAR(p.y, 5, 1e-3);
  EXPECT_EQ(LastInfo(), "cross line x line.");
  ASSERT_TRUE(Snap(44, 1, Kinds({kSnapIntersection}), p));
  EXPECT_NEAR(p.x, 45, 1e-3);
  EXPECT_NEAR(p.y, 0, 1e-3);
}

TEST_F(SnapSearchTest, PerpendicularAndTangentOnlyWhileAPreviewIsDragged) {
  Circle(0, 0, 5);
  Line(20, -10, 20, 10);
  // The perpendicular is dropped from this point: its foot on the line x = 20 is (20, 0).
  KernelGlobals->RefPoint = TVec3{10, 0, 0};
  TVec3 p;
  EXPECT_FALSE(Snap(21, 3, Kinds({kSnapPerpendicular}), p));
  EXPECT_EQ(LastInfo(), "no point");
  // The same search failed just above, so this flag alone makes the difference.
  DragState().DragRubberLine = 1;
  ASSERT_TRUE(Snap(21, 3, Kinds({kSnapPerpendicular}), p));
  EXPECT_NEAR(p.x, 20, 1e-3);
  EXPECT_NEAR(p.y, 0, 1e-3);
  // Tangent points from (10, 0) to the circle of radius 5: at 60 degrees about the centre.
  ASSERT_TRUE(Snap(2, 4, Kinds({kSnapTangent}), p));
  // The cosine of the angle is 5 / 10, giving x = 5 * 0.5 = 2.5 and y = 4.33; the mirrored point
  // at y = -4.33 is farther from the cursor.
  EXPECT_NEAR(p.x, 2.5f, 1e-3);
  EXPECT_NEAR(p.y, 5 * std::sqrt(3.0f) / 2, 1e-3);
  // From inside the circle there is no tangent.
  KernelGlobals->RefPoint = TVec3{1, 0, 0};
  EXPECT_FALSE(Snap(2, 4, Kinds({kSnapTangent}), p));
}

TEST_F(SnapSearchTest, DivisionPointsIncludeTheMidpointOnlyForEvenCounts) {
  Line(0, 0, 12, 0);
  TVec3 p;
  Dwg()->SnapDivisions = 4;
  ASSERT_TRUE(Snap(6.2f, 1, Kinds({kSnapDivision}), p));
  EXPECT_NEAR(p.x, 6, 1e-3);
  EXPECT_EQ(LastInfo(), "division 4 of line.");
  // Thirds of 12 lie at 4 and 8 with none at the middle; from 6.2 the point at 8 is nearer, 1.8
  // against 2.2 along the line.
  Dwg()->SnapDivisions = 3;
  ASSERT_TRUE(Snap(6.2f, 1, Kinds({kSnapDivision}), p));
  EXPECT_NEAR(p.x, 8, 1e-3);
}

TEST_F(SnapSearchTest, ArcOffersNoNearestPointOutsideItsAnglesUnlessVirtual) {
  Arc(0, 0, 10, 0, 1.5707963f);
  TVec3 p;
  // Below the arc's start, within the aperture of its end point (10, 0).
  EXPECT_FALSE(Snap(9.5f, -3, Kinds({kSnapNearest}), p));
  // The cursor is 9.96 from the centre, so its nearest point on the full circle is about (9.54,
  // -3.01), below the arc's start.
  KernelGlobals->VirtuelleSchnittpunkte = 1;
  ASSERT_TRUE(Snap(9.5f, -3, Kinds({kSnapNearest}), p));
  EXPECT_LT(p.y, 0);
}

TEST_F(SnapSearchTest, FailedSearchesSayWhyAndLeaveNoSnapPoint) {
  Line(0, 0, 10, 0);
  TVec3 p;
  // A search that succeeds comes first, so the null checks below prove that a failed one clears
  // the older snap point.
  ASSERT_TRUE(Snap(10, 1, Kinds({kSnapEnd}), p));
  ASSERT_NE(SnapPointGet(), nullptr);
  EXPECT_FALSE(Snap(10, 1, 0, p));
  EXPECT_EQ(LastInfo(), "no kinds");
  EXPECT_EQ(SnapPointGet(), nullptr);
  EXPECT_FALSE(Snap(500, 500, Kinds({kSnapEnd}), p));
  EXPECT_EQ(LastInfo(), "nothing");
  EXPECT_EQ(SnapPointGet(), nullptr);
  // A failed search leaves the cursor's x as it was.
  EXPECT_FLOAT_EQ(p.x, 500);
}

TEST_F(SnapSearchTest, PlanResultTakesTheWorkingHeight) {
  Line(0, 0, 10, 0);
  // Snap passes the cursor in with z = 0, so a result of 42 shows that the height was replaced.
  KernelGlobals->CurBase = 42;
  TVec3 p;
  ASSERT_TRUE(Snap(10, 1, Kinds({kSnapEnd}), p));
  EXPECT_FLOAT_EQ(p.z, 42);
}

TEST_F(SnapSearchTest, InputOnTheWorkPlaneSnapsToCharacteristicPointsIn3D) {
  TEntRec e;
  EntInit(e, 8);  // a 3D line
  e.lin.pt1 = {0, 0, 5};
  e.lin.pt2 = {10, 0, 7};
  ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  Dwg()->View3DInput = 1;
  // Set apart from both end heights, 5 and 7, so that a result taking the working height would
  // show.
  KernelGlobals->CurBase = 42;
  TVec3 p;
  ASSERT_TRUE(Snap(9, 1, Kinds({kSnapEnd}), p));
  EXPECT_FLOAT_EQ(p.x, 10);
  EXPECT_FLOAT_EQ(p.z, 7);  // the 3D point, not the working height
  EXPECT_EQ(SnapPointGet()->kind, kSnapCharPoint);
}

TEST_F(SnapSearchTest, SolidPointsSwitchChoosesDefiningPointsOrFacetVertices) {
  // A cylinder of radius 1 standing on the origin: its defining points are
  // the base and top centres and the rim ends; its facets' vertices lie on the rim.
  TEntRec e;
  EntInit(e, 16);
  MatrixUnit(e.sol.modmat);
  e.sol.rad = 1;
  e.sol.len = 5;
  e.sol.bang = 0;
  e.sol.eang = float(2 * std::numbers::pi);
  e.sol.division = 12;
  ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  Dwg()->SnapAperture = 50;
  TVec3 p;
  Dwg()->SnapSolidPoints = 1;
  ASSERT_TRUE(Snap(0.3f, 0.1f, Kinds({kSnapEnd}), p));
  EXPECT_NEAR(p.x, 0, 1e-4);
  EXPECT_NEAR(p.y, 0, 1e-4);
  EXPECT_EQ(SnapPointGet()->kind, kSnapCharPoint);
  Dwg()->SnapSolidPoints = 0;
  ASSERT_TRUE(Snap(0.3f, 0.1f, Kinds({kSnapEnd}), p));
  EXPECT_NEAR(std::hypot(p.x, p.y), 1, 1e-3);  // a rim vertex, not the centre
  // Asks for a vertex on the cursor's side of the rim without fixing which one.
  EXPECT_GT(p.x, 0.5f);
}

TEST_F(SnapSearchTest, SnapSettingsAreKeptWithTheDrawing) {
  Dwg()->SnapKinds = Kinds({kSnapEnd, kSnapTangent});
  Dwg()->SnapAperture = 7;
  Dwg()->SnapDivisions = 5;
  Dwg()->ArcMethod = 4;
  Dwg()->ArcCcw = 0;
  DwgKeptPut(*Dwg());
  // Each setting is overwritten with a different value, so one that was not kept or not read back
  // fails its check below.
  Dwg()->ArcMethod = 0;
  Dwg()->ArcCcw = 1;
  Dwg()->SnapKinds = 0;
  Dwg()->SnapAperture = 0;
  Dwg()->SnapDivisions = 1;
  DwgKeptGet(*Dwg());
  EXPECT_EQ(Dwg()->SnapKinds, Kinds({kSnapEnd, kSnapTangent}));
  EXPECT_EQ(Dwg()->SnapAperture, 7);
  EXPECT_EQ(Dwg()->SnapDivisions, 5);
  EXPECT_EQ(Dwg()->ArcMethod, 4);
  EXPECT_EQ(Dwg()->ArcCcw, 0);
}

}  // namespace
