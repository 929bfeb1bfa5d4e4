// Wall joins, junction repair, dimension links and the roof-following wall
// measures, on small drawings made in the test.
#include "kernel/geometry/walljoin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/database/attributes.h"
#include "kernel/database/dbui.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/tests/scratch_dwg_fixture.h"
#include "kernel/database/tests/dbui_double.h"
#include "kernel/database/walljunc.h"
#include "kernel/geometry/dwgport.h"
#include "kernel/geometry/tests/open_drawing.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallparts.h"
#include "kernel/geometry/wallroof.h"

namespace {

// Answers the yes/no questions with `answer` and records them.
struct InfoUi : DbUiDouble {
  // Starts as false, so a test that expects a question to be accepted has to set it before the
  // call.
  bool answer = false;
  std::vector<int> asked;
  bool AskYesNo(int16_t q, int16_t) override {
    asked.push_back(q);
    return answer;
  }
};

// Every test starts with an open drawing and a recording user interface. The join functions change
// the wall records passed to them, so tests write these with EntUpdate and use Reread to see what
// the drawing holds.
class WallJoinTest : public OpenDrawingTest {
 protected:
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = OpenDrawingTest::Messages();
    // The attribute join is given the number 6615 and not a name. This text is the attribute name
    // it looks for, and it has to match the one the test stores on its walls.
    m[6615] = "WALLNO";
    m[6633] = "JOINME";
    return m;
  }
  void SetUp() override {
    OpenDrawingTest::SetUp();
    // The interface is set through a global pointer to a member of this fixture, so TearDown has
    // to clear it before the fixture goes away.
    DbUiSet(&ui_);
  }
  void TearDown() override {
    DbUiSet(nullptr);
    OpenDrawingTest::TearDown();
  }
  // A straight wall on the current layer along its axis from p to q.
  TEntRec Wall(float x1, float y1, float x2, float y2, float width = 100, float base = 0,
               float hite = 300) {
    TLineAttr pen{};
    pen.linetype = 1;
    return AddWall(pen, x1, y1, x2, y2, width, base, hite);
  }
  // Follows the junction j to the wall on its other side and compares record addresses, so an
  // equal but different wall would not pass. The partner is looked up in the drawing, so both
  // walls should be written first.
  void ExpectPartners(const TEntRec& j, const TEntRec& partnerWall) {
    TEntRec partner, pj;
    ASSERT_TRUE(WallJuncGetPartner(j, partner, pj));
    EXPECT_TRUE(LglAddrEqual(partner.own, partnerWall.own));
  }

  InfoUi ui_;
};

TEST_F(WallJoinTest, CornerMitresBothWalls) {
  // Both walls are 100 wide and meet at (1000, 0), so each has to run half the other's width past
  // that point: a to x = 1050, b back to y = -50.
  TEntRec a = Wall(0, 0, 1000, 0), b = Wall(1000, 0, 1000, 1000);
  ASSERT_TRUE(WallJoinCorner(a, b, TVec3{1000, 0, 0}, true));
  ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
  a = Reread(a), b = Reread(b);
  EXPECT_NEAR(a.wall.Bound.Front, 1050, 1e-3);  // out to the outer corner
  EXPECT_NEAR(b.wall.Bound.Back, -50, 1e-3);
  auto ja = Juncs(a), jb = Juncs(b);
  ASSERT_EQ(ja.size(), 1u);
  ASSERT_EQ(jb.size(), 1u);
  EXPECT_EQ(ja[0].junc.Kind, 1);
  EXPECT_EQ(ja[0].junc.Bound.Hinge, kHingeFront);  // front end, left side inner
  EXPECT_NEAR(ja[0].junc.Bound.Back, 950, 1e-3);
  EXPECT_NEAR(ja[0].junc.Bound.Front, 1050, 1e-3);
  // Neither bit is set: the junction is at b's back end with the left side inner. b runs towards
  // +y, so its left side faces a.
  EXPECT_EQ(jb[0].junc.Bound.Hinge, 0);
  EXPECT_NEAR(jb[0].junc.Bound.Back, -50, 1e-3);
  EXPECT_NEAR(jb[0].junc.Bound.Front, 50, 1e-3);
  EXPECT_FLOAT_EQ(jb[0].junc.Bound.Hite, 300);
  ExpectPartners(ja[0], b);
  ExpectPartners(jb[0], a);
  EXPECT_EQ(ui_.info, std::vector<int>{kMsgWallJoinedCorner});

  // Joining again replaces the pair instead of adding one.
  ASSERT_TRUE(WallJoinCorner(a, b, TVec3{1000, 0, 0}, false));
  ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
  EXPECT_EQ(Juncs(Reread(a)).size(), 1u);
  EXPECT_EQ(Juncs(Reread(b)).size(), 1u);
}

TEST_F(WallJoinTest, WallsInLineJoinStraight) {
  // The ends lie 10 apart and meet halfway, at (1000 + 1010) / 2 = 1005. Back and Front are
  // positions along the axis direction, not distances from the wall's own start, so both walls get
  // the same number.
  TEntRec a = Wall(0, 0, 1000, 0), b = Wall(1010, 0, 2000, 0, 60);
  ASSERT_TRUE(WallJoinCorner(a, b, TVec3{1000, 0, 0}, true));
  EXPECT_NEAR(a.wall.Bound.Front, 1005, 1e-3);
  EXPECT_NEAR(b.wall.Bound.Back, 1005, 1e-3);
  auto ja = Juncs(a);
  ASSERT_EQ(ja.size(), 1u);
  EXPECT_EQ(ja[0].junc.Kind, 2);
  // The cut runs across the width both walls share.
  TVec3 p1, p2;
  WaCoGetLine(ja[0].junc.Surf, p1, p2);
  // The walls are 100 and 60 wide on the same axis, so the narrower one sets the length of the
  // cut.
  EXPECT_NEAR(std::hypot(p2.x - p1.x, p2.y - p1.y), 60, 1e-3);
  EXPECT_EQ(ui_.info, std::vector<int>{kMsgWallJoinedStraight});
}

TEST_F(WallJoinTest, RefusedJoinsChangeNothing) {
  struct Case {
    const char* name;
    float bx1, by1, bx2, by2, bbase;
  } cases[] = {
      {"parallel", 0, 500, 1000, 500, 0},
      {"no shared height", 1000, 0, 1000, 1000, 400},
  };
  // The parallel walls lie 500 apart and their axes never cross. In the other case the axes do
  // meet, but b starts at height 400, above a's top of 300.
  for (const Case& c : cases) {
    ui_.info.clear();
    TEntRec a = Wall(0, 0, 1000, 0), b = Wall(c.bx1, c.by1, c.bx2, c.by2, 100, c.bbase, c.bbase + 300);
    // Kept to show that a refused join leaves even the record in memory as it was, not just the
    // stored wall.
    TEntRec a0 = a;
    EXPECT_FALSE(WallJoinCorner(a, b, TVec3{1000, 0, 0}, true)) << c.name;
    EXPECT_FALSE(WallJoinTee(a, b, TVec3{1000, 0, 0}, true, true)) << c.name;
    // One message from the corner and one from the tee, so neither refusal is silent or reported
    // twice.
    EXPECT_EQ(ui_.info, (std::vector<int>{kMsgWallJoinFailed, kMsgWallJoinFailed})) << c.name;
    EXPECT_FLOAT_EQ(a.wall.Bound.Front, a0.wall.Bound.Front) << c.name;
    EXPECT_TRUE(Juncs(a).empty() && Juncs(b).empty()) << c.name;
  }
  // Without reporting nothing is shown.
  ui_.info.clear();
  TEntRec a = Wall(0, 0, 1000, 0), b = Wall(0, 500, 1000, 500);
  EXPECT_FALSE(WallJoinCorner(a, b, TVec3{1000, 0, 0}, false));
  EXPECT_TRUE(ui_.info.empty());
}

TEST_F(WallJoinTest, TeeMeetsTheFacingSide) {
  // a comes down from y = 800, so it meets b on the left side, half of b's width above the axis.
  // Positions on a grow towards -y, which makes y = 50 the position -50.
  TEntRec b = Wall(0, 0, 1000, 0), a = Wall(500, 800, 500, 0);
  ASSERT_TRUE(WallJoinTee(a, b, TVec3{500, 0, 0}, true, false));
  // a runs towards -y: its front end stops at b's left face (y = 50).
  EXPECT_NEAR(a.wall.Bound.Front, -50, 1e-3);
  auto ja = Juncs(a), jb = Juncs(b);
  ASSERT_EQ(ja.size(), 1u);
  ASSERT_EQ(jb.size(), 1u);
  EXPECT_EQ(ja[0].junc.Kind, 3);
  EXPECT_EQ(jb[0].junc.Kind, 4);
  EXPECT_EQ(jb[0].junc.Bound.Hinge & kHingeRight, 0);  // the left side of b
  // The half on b covers the width of a around x = 500: 500 - 50 to 500 + 50.
  EXPECT_NEAR(jb[0].junc.Bound.Back, 450, 1e-3);
  EXPECT_NEAR(jb[0].junc.Bound.Front, 550, 1e-3);
  ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
  ExpectPartners(ja[0], b);
  ExpectPartners(jb[0], a);

  // A second tee at the same end: refused without replacing, replaced with.
  ui_.info.clear();
  TEntRec c = Wall(0, -1000, 1000, -1000);
  // The last argument allows an existing junction at this end to be replaced. Without it the join
  // is refused, with it the old pair is removed first.
  EXPECT_FALSE(WallJoinTee(a, c, TVec3{500, 0, 0}, true, false));
  EXPECT_EQ(ui_.info, std::vector<int>{kMsgWallJuncExists});
  EXPECT_TRUE(WallJoinTee(a, c, TVec3{500, 0, 0}, true, true));
  EXPECT_EQ(ui_.info, (std::vector<int>{kMsgWallJuncExists, kMsgWallJuncReplaced}));
  // c's axis is at y = -1000 and its facing side at y = -950, which is position 950 along a.
  EXPECT_NEAR(a.wall.Bound.Front, 950, 1e-3);
  // The replacement removed b's half in the drawing. The copy of b in memory is older than that,
  // so it has to be read again.
  b = Reread(b);
  EXPECT_TRUE(Juncs(b).empty());  // its half went with the replaced junction
}

TEST_F(WallJoinTest, TeeRefusedAtAnOpeningAndBeyondTheEnds) {
  TEntRec b = Wall(0, 0, 1000, 0), a = Wall(500, 800, 500, 0);
  TEntRec o;
  EntInit(o, VXEntWallOpen);
  // Copying the wall's bounds gives the opening the full height of the wall. Only its range along
  // the wall is then narrowed.
  o.wopen.Bound = b.wall.Bound;
  // The tee would cover 450 to 550 on b, so an opening from 520 to 700 overlaps it by 30. That is
  // enough to refuse the join, with a message of its own.
  o.wopen.Bound.Back = 520;
  o.wopen.Bound.Front = 700;
  ASSERT_TRUE(WallPartAdd(o, b));
  EXPECT_FALSE(WallJoinTee(a, b, TVec3{500, 0, 0}, true, true));
  EXPECT_EQ(ui_.info, std::vector<int>{kMsgWallJoinAtOpening});
  EXPECT_TRUE(Juncs(a).empty());
  ui_.info.clear();
  // This wall points at x = 2000, while b ends at 1000, so there is no side to meet.
  TEntRec c = Wall(2000, 800, 2000, 0);
  EXPECT_FALSE(WallJoinTee(c, b, TVec3{2000, 0, 0}, true, true));
  EXPECT_EQ(ui_.info, std::vector<int>{kMsgWallJoinFailed});
}

TEST_F(WallJoinTest, EndJoinsFindTheirPartner) {
  TEntRec a = Wall(0, 0, 1000, 0), b = Wall(1000, 0, 1000, 1000), t = Wall(500, 800, 500, 0);
  // The end join finds the partner itself and writes it, but the wall passed in is left to the
  // caller. That is why b is updated here and a is only read again.
  ASSERT_TRUE(WallJoinAtEndQuick(b, kWallEndBack, false));  // a corner at a's end
  ASSERT_TRUE(EntUpdate(b));
  a = Reread(a);
  EXPECT_NEAR(a.wall.Bound.Front, 1050, 1e-3);  // the partner was written
  ASSERT_EQ(Juncs(b).size(), 1u);
  EXPECT_EQ(Juncs(b)[0].junc.Kind, 1);
  ASSERT_TRUE(WallJoinAtEndDirect(t, 1, false, false));  // a tee on a's side
  ASSERT_TRUE(EntUpdate(t));
  EXPECT_EQ(Juncs(t)[0].junc.Kind, 3);
  a = Reread(a);
  // One half from the corner with b and one from the tee with t.
  EXPECT_EQ(Juncs(a).size(), 2u);
  // The free end of t finds nothing.
  EXPECT_FALSE(WallJoinAtEndQuick(t, kWallEndBack, false));
  EXPECT_EQ(Juncs(t).size(), 1u);
}

TEST_F(WallJoinTest, EndJoinWithTheSameAttributeOnly) {
  TEntRec a = Wall(0, 0, 1000, 0), b = Wall(1000, 0, 1000, 1000);
  // Gives a wall the attribute with its value in Pnt.x, writes the wall because its attribute
  // chain changed, and reads it back. A failed ASSERT in here leaves only the lambda, not the
  // test.
  auto mark = [&](TEntRec& w, float v) {
    TAtrRec atr;
    AtrInit(atr, 5);
    StrFromView(atr.name, 12, "WALLNO");
    atr.Pnt = TVec3{v, 0, 0};
    ASSERT_TRUE(AtrAdd(atr, w.firstAtr, w.lastAtr));
    ASSERT_TRUE(EntUpdate(w));
    w = Reread(w);
  };
  mark(b, 7);
  // Three states are tried in turn: the partner has no value, a different one (8 against 7), and
  // the same one. Only the last may join.
  EXPECT_FALSE(WallJoinAtEndSameAtr(b, kWallEndBack, 6615, false));  // a has no value
  mark(a, 8);
  EXPECT_FALSE(WallJoinAtEndSameAtr(b, kWallEndBack, 6615, false));
  EXPECT_TRUE(Juncs(Reread(a)).empty());
  a = Reread(a);
  TAtrRec atr;
  // The value is changed in the stored attribute record itself. The wall's links to it stay the
  // same, so the wall need not be written again.
  ASSERT_TRUE(AtrFindFrom(a.file, a.firstAtr, ShortStr<12>("WALLNO"), atr));
  atr.Pnt.x = 7;
  ASSERT_TRUE(AtrUpdate(atr));
  b = Reread(b);
  EXPECT_TRUE(WallJoinAtEndSameAtr(b, kWallEndBack, 6615, false));
  ASSERT_TRUE(EntUpdate(b));
  EXPECT_EQ(Juncs(Reread(a)).size(), 1u);
}

TEST_F(WallJoinTest, PartnersFollowAChangedWall) {
  TEntRec a = Wall(0, 0, 1000, 0), b = Wall(1000, 0, 1000, 1000);
  ASSERT_TRUE(WallJoinCorner(a, b, TVec3{1000, 0, 0}, false));
  ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
  b = Reread(b);
  // Half of b's new width is 100, so a's front goes from 1050 to 1100. b's own back depends on the
  // width of a and stays at -50.
  b.wall.Bound.Width = 200;  // b grows wider: a's end moves out
  ASSERT_TRUE(EntUpdate(b));
  WallUpdatePartners(b);
  a = Reread(a), b = Reread(b);
  EXPECT_NEAR(a.wall.Bound.Front, 1100, 1e-3);
  EXPECT_NEAR(b.wall.Bound.Back, -50, 1e-3);
  ASSERT_EQ(Juncs(a).size(), 1u);
  ASSERT_EQ(Juncs(b).size(), 1u);
  ExpectPartners(Juncs(a)[0], b);

  // A height change is repaired at level 0: the junction takes the shared range.
  b.wall.Bound.Hite = 250;
  // b has to be written before a is repaired, since the repair reads the partner from the drawing.
  // The shared height is then the lower of 300 and 250.
  ASSERT_TRUE(EntUpdate(b));
  WallFixJunctions(a, 0, false, false);
  a = Reread(a);
  ASSERT_EQ(Juncs(a).size(), 1u);
  EXPECT_FLOAT_EQ(Juncs(a)[0].junc.Bound.Hite, 250);
}

TEST_F(WallJoinTest, MissingPartnerDropsTheJunction) {
  TEntRec a = Wall(0, 0, 1000, 0), b = Wall(1000, 0, 1000, 1000);
  ASSERT_TRUE(WallJoinCorner(a, b, TVec3{1000, 0, 0}, false));
  ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
  b = Reread(b);
  // Deleting b does not touch a's half of the junction. It stays behind without a partner until
  // the junctions of a are repaired.
  ASSERT_TRUE(EntDelete(b));
  a = Reread(a);
  TEntRec partner, pj;
  ASSERT_EQ(Juncs(a).size(), 1u);
  EXPECT_FALSE(WallJuncGetPartner(Juncs(a)[0], partner, pj));
  WallFixJunctions(a, 1, false, false);
  a = Reread(a);
  EXPECT_TRUE(Juncs(a).empty());
}

TEST_F(WallJoinTest, DimensionLinkHangsOnTheWall) {
  TEntRec w = Wall(0, 0, 1000, 0);
  TEntRec d;
  EntInit(d, VXEntLin);
  TLineAttr pen{};
  ASSERT_TRUE(EntAdd(d, pen, DwgCurLayer()));
  // The link is a child record of the wall that names the dimension by layer and index, so the
  // dimension must have an index by the end of the call.
  ASSERT_TRUE(DimLinkAdd(d, w));
  EXPECT_NE(d.index, 0);
  w = Reread(w);
  TEntRec link;
  ASSERT_TRUE(EntGetAt(link, w.wall.firstChild, w.file));
  EXPECT_EQ(link.kind, VXEntDimLink);
  EXPECT_EQ(link.dlink.Index, d.index);
  TEntRec back;
  ASSERT_TRUE(EntFindByLayerCadid(back, link.dlink.LyrNm, link.dlink.Index));
  EXPECT_TRUE(LglAddrEqual(back.own, d.own));
  TEntRec notWall = d;
  // The arguments are swapped: the second one has to be a wall, and this one is not.
  EXPECT_FALSE(DimLinkAdd(w, notWall));
}

TEST_F(WallJoinTest, MarkedJoinAsksFirst) {
  TEntRec a = Wall(0, 0, 1000, 0), b = Wall(1000, 0, 1000, 1000);
  EXPECT_EQ(WallJoinMarkedAsk(), 0);  // no marked layer: no question
  EXPECT_TRUE(ui_.asked.empty());
  ASSERT_TRUE(LyrSetTextAtr(DwgCurLayer(), kMsgLayerJoinMarker, ShortStr<8>("1")));
  EXPECT_EQ(WallJoinMarkedAsk(), 0);  // answered no
  EXPECT_EQ(ui_.asked, std::vector<int>{kMsgWallJoinAskMarked});
  ui_.answer = true;
  EXPECT_GT(WallJoinMarkedAsk(), 0);
  // The marked join works on the stored walls, so the records in memory know nothing of it until
  // they are read again.
  a = Reread(a), b = Reread(b);
  EXPECT_NEAR(a.wall.Bound.Front, 1050, 1e-3);
  ASSERT_EQ(Juncs(b).size(), 1u);
  ExpectPartners(Juncs(b)[0], a);
}

// ---- Roof-following measures ----

class WallRoofTest : public WallJoinTest {
 protected:
  // Adds a roof part over back to front whose plane is a*x + b*y + c*z + d = 0, so the height is z
  // = -(a*x + b*y + d) / c. The wall is written too, because its chain of parts has changed.
  void AddRoof(TEntRec& w, float back, float front, float a, float b, float c, float d) {
    TEntRec r;
    EntInit(r, VXEntWallRoof);
    r.roof.Bound = w.wall.Bound;
    r.roof.Bound.Back = back;
    r.roof.Bound.Front = front;
    r.roof.plane1 = a, r.roof.plane2 = b, r.roof.plane3 = c, r.roof.plane4 = d;
    ASSERT_TRUE(WallPartAdd(r, w));
    ASSERT_TRUE(EntUpdate(w));
  }
};

TEST_F(WallRoofTest, HeightUnderAConnection) {
  TEntRec w = Wall(0, 0, 1000, 0);
  TEntRec r;
  EntInit(r, VXEntWallRoof);
  r.roof.Bound = w.wall.Bound;
  r.roof.Bound.Back = 0;
  r.roof.Bound.Front = 500;
  r.roof.plane1 = 0.2f, r.roof.plane2 = 0, r.roof.plane3 = -1, r.roof.plane4 = 100;  // z = 100 + x / 5
  float h = 0;
  // The second coordinate is the position along the wall. At 250 the roof is at 100 + 250 / 5 =
  // 150, and taking off the 20 leaves 130.
  ASSERT_TRUE(WallRoofHeightAt(r, TVec3{0, 250, 0}, 20, h));
  EXPECT_NEAR(h, 130, 1e-3);
  EXPECT_FALSE(WallRoofHeightAt(r, TVec3{0, 600, 0}, 0, h));
  // With no z term the plane is vertical and gives no height, so the call has to fail instead of
  // dividing by zero.
  r.roof.plane3 = 0;
  EXPECT_FALSE(WallRoofHeightAt(r, TVec3{0, 250, 0}, 0, h));
  EXPECT_FALSE(WallRoofHeightAt(w, TVec3{0, 250, 0}, 0, h));
}

TEST_F(WallRoofTest, VolumeAndFaceAreaFollowTheRoof) {
  TEntRec w = Wall(0, 0, 1000, 0);
  float v = 0;
  ASSERT_TRUE(WallVolume(w, v));
  EXPECT_FLOAT_EQ(v, 1000.0f * 100 * 300);
  AddRoof(w, 0, 500, 0.2f, 0, -1, 100);  // rises from 100 to 200
  AddRoof(w, 500, 600, 0, 0, 1, 0);      // drops to the base
  ASSERT_TRUE(WallVolume(w, v));
  // Side area times width: 500 long at a mean height of 150 gives 75000, the stretch at the base
  // gives 0, and the last 400 keep the full 300.
  EXPECT_NEAR(v, 100.0 * (75000 + 0 + 400 * 300), 1.0);
  uint8_t roofed = 9;
  float area = 0, height = 0;
  // The range may be given backwards. From 400 to 500 the roof rises from 180 to 200, so that
  // stretch is 100 * 190 = 19000, and 600 to 700 adds 100 * 300.
  ASSERT_TRUE(WallFaceArea(w, 700, 400, roofed, area, height));
  EXPECT_NEAR(area, 19000 + 0 + 30000, 0.1);
  EXPECT_FLOAT_EQ(height, 300);
  EXPECT_EQ(roofed, 1);
  ASSERT_TRUE(WallFaceArea(w, 700, 900, roofed, area, height));
  EXPECT_NEAR(area, 60000, 0.1);
  EXPECT_EQ(roofed, 0);
  // A roof above the top and one crossing it: the top holds where the roof is higher.
  TEntRec u = Wall(0, 2000, 1000, 2000);
  AddRoof(u, 0, 1000, 0.5f, 0, -1, 0);  // z = x / 2: meets the top 300 at 600
  ASSERT_TRUE(WallVolume(u, v));
  // Up to 600 the area is a triangle, 600 * 300 / 2 = 90000. Beyond that the roof is above the
  // wall, so the top of 300 counts for the last 400.
  EXPECT_NEAR(v, 100.0 * (0.25 * 600 * 600 + 400 * 300), 1.0);
  TEntRec line;
  EntInit(line, VXEntLin);
  EXPECT_FALSE(WallVolume(line, v));
  EXPECT_FALSE(WallFaceArea(line, 0, 1, roofed, area, height));
}

}  // namespace
