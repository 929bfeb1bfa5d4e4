// Corners, fillets and chamfers of lines, circles and arcs: the geometry
// routines, the corner (543), fillet (541) and chamfer (542) commands driven
// through the input gate, and the trim menu (540) reached from the root menu.
#include <gtest/gtest.h>

#include "testing/packed.h"

#include <cmath>
#include <functional>
#include <vector>
#include <numbers>

#include "shell/cmdloop.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/select/choicecmds.h"
#include "commands/edit2d/trim/cornergeom.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "kernel/base/globals.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/geometry/vecmath.h"

namespace {

// The constants step by one from F1 = 315, so key n is 314 + n. The bare 318 and 320 in the tests
// below are F4 and F6 by the same count.
constexpr int16_t kSF10 = 349, kF1 = 315, kF2 = 316, kF3 = 317, kF5 = 319;

// Each test starts from the same trim settings: radius 0, trimming on and both chamfer distances
// 0. A test that needs others calls Settings before it picks.
class TrimTest : public EditFixture {
 protected:
  // The base fixture comes first, because Settings reads the stored record and writes it back.
  void SetUp() override {
    EditFixture::SetUp();
    Settings(0, true);
  }
  // Reads the stored record, replaces these four fields and keeps the rest. The distances default
  // to 0, so a call with just a radius and a trim flag also clears a chamfer set before.
  void Settings(float radius, bool trim, float d1 = 0, float d2 = 0) {
    TTrimSettings ts = TrimSettingsGet();
    ts.filletRadius = radius;
    ts.filletTrim = trim ? 1 : 0;
    ts.chamfer1 = d1;
    ts.chamfer2 = d2;
    ASSERT_TRUE(TrimSettingsPut(ts));
  }
};

// ---- Geometry ------------------------------------------------------------------------

TEST_F(TrimTest, AngleHelpersAndThePlaceOfAPointOnASegment) {
  // Angles are expected in the range from 0 to 2 pi: straight down is 3 pi / 2, not -pi / 2, and
  // -1 comes back as about 5.283.
  EXPECT_NEAR(DirAngle(0, -1), 3 * std::numbers::pi_v<float> / 2, 1e-6);
  EXPECT_NEAR(AngleReduce2Pi(-1), 2 * std::numbers::pi_v<float> - 1, 1e-6);
  EXPECT_NEAR(AngleReduce2Pi(2 * std::numbers::pi_v<float> + 1), 1, 1e-5);
  float a = 1;
  AngleLiftAbove(a, 1.0005f);  // within the tolerance: not lifted
  EXPECT_EQ(a, 1);
  // The loose variant treats the same gap of 0.0005 the other way: it adds a whole turn, so 1
  // becomes about 7.283. The two are not interchangeable for nearly equal angles.
  AngleLiftAboveLoose(a, 1.0005f);
  EXPECT_NEAR(a, 1 + 2 * std::numbers::pi_v<float>, 1e-5);
  // P and A are the ends of the segment and B is the point being placed. The codes are distinct
  // for B on an end and B outside, so a caller can tell touching from passing.
  struct Case {
    TVec3 P, A, B;
    int16_t side;
  };
  // (4, 3) lies off the segment but projects to x = 4, between 0 and 10, and gives 0. The end
  // cases give -1 or 1, while points outside give -2 or 2.
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, -1},   // B on P
      {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, 1},   // A on B
      {{0, 0, 0}, {10, 0, 0}, {4, 3, 0}, 0},    // projects between
      {{0, 0, 0}, {10, 0, 0}, {12, 0, 0}, 2},   // ahead of A
      {{0, 0, 0}, {10, 0, 0}, {-2, 0, 0}, -2},  // behind P
  };
  for (const Case& c : cases) EXPECT_EQ(PointSegmentSide(c.P, c.A, c.B), c.side);
}

TEST_F(TrimTest, TheLineCornerKeepsThePickedSidesAndRefusesParallelAndShortLines) {
  // l1 and l2 meet at (20, 0), beyond the ends of both, so the corner comes from the infinite
  // lines. l3 is parallel to l1, and tiny is 0.5 long.
  TEntRec l1 = Line(0, 0, 10, 0), l2 = Line(20, 5, 20, 20), l3 = Line(0, 5, 10, 5), tiny = Line(30, 0, 30.5f, 0);
  TLineCorner c{};
  ASSERT_TRUE(CornerLineLine(l1, l2, {2, 0, 0}, {20, 15, 0}, c));
  EXPECT_NEAR(Val(c.corner.x), 20, 1e-4);
  EXPECT_NEAR(Val(c.corner.y), 0, 1e-4);
  EXPECT_TRUE(c.side1);   // picked on the start side of the corner
  EXPECT_FALSE(c.side2);  // picked beyond the corner on line 2's direction
  EXPECT_NEAR(c.angle1, 0, 1e-5);
  EXPECT_NEAR(c.angle2, 3 * std::numbers::pi_v<float> / 2, 1e-5);
  ScriptedSession s;  // collects the info line
  // tiny also runs along l1, so it would count as parallel too. The empty info line shows that the
  // length test wins and stays silent.
  EXPECT_FALSE(CornerLineLine(l1, tiny, {2, 0, 0}, {30.2f, 0, 0}, c));
  EXPECT_EQ(s.Info(), "");  // too short: no message
  EXPECT_FALSE(CornerLineLine(l1, l3, {2, 0, 0}, {2, 5, 0}, c));
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(451));
}

TEST_F(TrimTest, TheLineFilletAddsTheTangentArcAndReportsItsOwnOutcome) {
  struct Case {
    float radius;
    bool trim;
    std::vector<Want> want;
  };
  // A Want starts with the entity kind: 1 is a line with two ends, 2 a circle, 4 an arc with
  // centre, radius, start and end angle. With radius 2 and the corner at (20, 0), the tangent
  // points are (18, 0) and (20, 2) and the centre is (18, 2). Without trimming the same arc is
  // added, but the lines keep their ends.
  const Case cases[] = {
      {2, true, {{1, 0, 0, 18, 0}, {1, 20, 2, 20, 20}, {4, 18, 2, 2, 3 * std::numbers::pi_v<float> / 2, 2 * std::numbers::pi_v<float>}}},
      {2, false, {{1, 0, 0, 10, 0}, {1, 20, 5, 20, 20}, {4, 18, 2, 2, 3 * std::numbers::pi_v<float> / 2, 2 * std::numbers::pi_v<float>}}},
      {0, true, {{1, 0, 0, 20, 0}, {1, 20, 0, 20, 20}}},  // joined, no arc
  };
  for (const Case& c : cases) {
    // The trace numbers are 12, 2 and 10, so a failure names its case.
    SCOPED_TRACE(c.radius + 10 * c.trim);
    ClearDrawing();
    Settings(c.radius, c.trim);
    TEntRec l1 = Line(0, 0, 10, 0), l2 = Line(20, 5, 20, 20);
    EXPECT_EQ(FilletLineLine(l1, l2, {2, 0, 0}, 0, false, {20, 15, 0}), kFilletDone);
    ExpectDrawing(c.want);
  }
  ClearDrawing();
  TEntRec a = Line(0, 0, 10, 0), b = Line(0, 5, 10, 5);
  EXPECT_EQ(FilletLineLine(a, b, {2, 0, 0}, 0, false, {2, 5, 0}), kFilletNoCorner);
  // The refused pair gets no arc, so the drawing still holds just the two lines.
  EXPECT_EQ(AllEntities().size(), 2u);
  // A drawing that takes no new entity: failure, and nothing is cut.
  ClearDrawing();
  Settings(2, true);
  TEntRec l1 = Line(0, 0, 10, 0), l2 = Line(20, 5, 20, 20);
  // The lines are drawn before the current layer is taken away, since afterwards the drawing
  // accepts no entity.
  const std::string before = Image();
  const TLglAddr layer = CurLayer();
  DwgSetCurLayer(TLglAddr{});
  // A fillet whose arc cannot be stored must leave both lines as they were, although trimming is
  // on. Cutting first and then failing to add the arc would show up in the image.
  EXPECT_EQ(FilletLineLine(l1, l2, {2, 0, 0}, 0, false, {20, 15, 0}), kFilletNotAdded);
  // The saved layer goes back before the comparison, so the two images are taken with the same
  // current layer.
  DwgSetCurLayer(layer);
  EXPECT_EQ(Image(), before);
}

TEST_F(TrimTest, TheCurveFilletTakesTheCandidateOnThePicksSide) {
  Settings(2, true);
  // A fillet of radius 2 outside a circle of radius 2 has its centre 4 from that circle's centre.
  // With centres 6 apart this gives x = 3 and y = +-sqrt(16 - 9), about +-2.646. The sign of the
  // pick's y selects the candidate.
  TEntRec c1 = Circle(0, 0, 2), c2 = Circle(6, 0, 2);
  // Circles of 4 about both centres cross at (3, +-sqrt(7)).
  ASSERT_TRUE(FilletArcArc(c1, c2, {3, 3, 0}));
  ASSERT_TRUE(FilletArcArc(c1, c2, {3, -3, 0}));
  // The indices below rely on creation order: the circles are 0 and 1, the fillet picked above is
  // 2 and the one picked below is 3.
  const std::vector<TEntRec> all = AllEntities();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_NEAR(Val(all[2].arc.Center.y), std::sqrt(7.0f), 1e-4);
  EXPECT_NEAR(Val(all[3].arc.Center.y), -std::sqrt(7.0f), 1e-4);
  EXPECT_NEAR(all[2].arc.Radius, 2, 1e-6);
  // The arc faces the segment between the centres.
  EXPECT_TRUE(BetweenAngle(3 * std::numbers::pi_v<float> / 2, all[2].arc.Startang, all[2].arc.Endang));
  Settings(10, true);
  ScriptedSession s;
  // The offset circles have radius 2 + 10 = 12, together 24, but the centres are 30 apart. They
  // never meet, so there is no centre for the arc.
  EXPECT_FALSE(FilletArcArc(c1, Circle(30, 0, 2), {15, 3, 0}));
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(451));
}

// ---- Corner --------------------------------------------------------------------------

TEST_F(TrimTest, TheCornerJoinsEveryKindPairAndUndoGivesTheEntitiesBack) {
  using Make = std::function<void()>;
  // The circles cross at (4, +-3), and atan2(3, 4) is this angle seen from the first centre. From
  // the second centre the crossings lie at pi - t and pi + t.
  const float t = 0.6435011f;  // the crossing angle of the two radius-5 circles 8 apart
  struct Case {
    const char* name;
    // The table is built once, while the drawing is cleared for each case, so a case carries the
    // code that draws its entities, not the entities themselves.
    Make make;
    TVec3 p1, p2;
    std::vector<Want> want;
    // False leaves the message unchecked; it does not demand that the report is absent.
    bool made;  // the "corner made" report
  };
  // The part under the pick survives. In "line circle" the line reaches the near crossing (8, 0),
  // and the pick (10, 2) keeps the upper half, from 0 to pi. In "circle circle" the pick (13, 0)
  // lies at angle 0, so the kept arc runs through it and its end 3 pi - t exceeds 2 pi. "arc
  // twice" closes the arc into a full circle, while "line twice" is refused.
  const Case cases[] = {
      {"line line", [&] { Line(0, 0, 10, 0), Line(20, 5, 20, 20); }, {5, 0, 0}, {20, 15, 0},
       {{1, 0, 0, 20, 0}, {1, 20, 0, 20, 20}}, true},
      {"line circle", [&] { Line(0, 0, 5, 0), Circle(10, 0, 2); }, {2, 0, 0}, {10, 2, 0},
       {{1, 0, 0, 8, 0}, {4, 10, 0, 2, 0, std::numbers::pi_v<float>}}, true},
      {"line arc", [&] { Line(0, 0, 5, 0), Arc(10, 0, 2, std::numbers::pi_v<float> / 2, 3 * std::numbers::pi_v<float> / 2); }, {2, 0, 0}, At(10, 0, 2, 3 * std::numbers::pi_v<float> / 4),
       {{1, 0, 0, 8, 0}, {4, 10, 0, 2, std::numbers::pi_v<float> / 2, std::numbers::pi_v<float>}}, true},
      {"circle line", [&] { Circle(10, 0, 2), Line(0, 0, 5, 0); }, At(10, 0, 2, 3 * std::numbers::pi_v<float> / 4), {2, 0, 0},
       {{4, 10, 0, 2, 0, std::numbers::pi_v<float>}, {1, 0, 0, 8, 0}}, false},
      {"arc line", [&] { Arc(10, 0, 2, std::numbers::pi_v<float> / 2, 3 * std::numbers::pi_v<float> / 2), Line(0, 0, 5, 0); }, At(10, 0, 2, 3 * std::numbers::pi_v<float> / 4), {2, 0, 0},
       {{4, 10, 0, 2, std::numbers::pi_v<float> / 2, std::numbers::pi_v<float>}, {1, 0, 0, 8, 0}}, false},
      {"circle circle", [&] { Circle(0, 0, 5), Circle(8, 0, 5); }, {-5, 0, 0}, {13, 0, 0},
       {{4, 0, 0, 5, t, 2 * std::numbers::pi_v<float> - t}, {4, 8, 0, 5, std::numbers::pi_v<float> + t, 3 * std::numbers::pi_v<float> - t}}, false},
      {"circle arc", [&] { Circle(0, 0, 5), Arc(8, 0, 5, std::numbers::pi_v<float> / 2, 3 * std::numbers::pi_v<float> / 2); }, {-5, 0, 0}, {3, 0, 0},
       {{4, 0, 0, 5, t, 2 * std::numbers::pi_v<float> - t}, {4, 8, 0, 5, std::numbers::pi_v<float> - t, 3 * std::numbers::pi_v<float> / 2}}, false},
      {"arc circle", [&] { Arc(0, 0, 5, 3 * std::numbers::pi_v<float> / 2, 0.3f), Circle(8, 0, 5); }, At(0, 0, 5, 5.8f), {13, 0, 0},
       {{4, 0, 0, 5, 2 * std::numbers::pi_v<float> - t, 2 * std::numbers::pi_v<float> + 0.3f}, {4, 8, 0, 5, std::numbers::pi_v<float> + t, 3 * std::numbers::pi_v<float> - t}}, false},
      {"arc arc", [&] { Arc(0, 0, 5, 3 * std::numbers::pi_v<float> / 2, 0.3f), Arc(8, 0, 5, std::numbers::pi_v<float> / 2, 3 * std::numbers::pi_v<float> / 2); }, At(0, 0, 5, 5.8f),
       {3, 0, 0}, {{4, 0, 0, 5, 2 * std::numbers::pi_v<float> - t, 2 * std::numbers::pi_v<float> + 0.3f}, {4, 8, 0, 5, std::numbers::pi_v<float> / 2, std::numbers::pi_v<float> + t}}, false},
      {"arc twice", [&] { Arc(0, 0, 5, 0, std::numbers::pi_v<float> / 2); }, At(0, 0, 5, 0.5f), At(0, 0, 5, 1.0f), {{2, 0, 0, 5, 0, 0}}, false},
      {"line twice", [&] { Line(0, 0, 10, 0); }, {2, 0, 0}, {8, 0, 0}, {{1, 0, 0, 10, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    c.make();
    const std::string before = Image();
    // Read after the entities are drawn, so the counts below measure the command alone.
    const int steps = UndoStepCount();
    ScriptedSession s(-20, -20, 0.05f);  // fine picks: the entities lie close together
    s.Start(543);
    // Run after the first click stops at the second prompt, which can then be checked before the
    // second pick is sent.
    s.Click(c.p1.x, c.p1.y).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(936));
    s.Click(c.p2.x, c.p2.y).Run();
    ExpectDrawing(c.want);
    // The command loops: after a corner, or a refusal, it waits for a first entity again.
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(935));
    const std::string info = s.Info();
    if (c.made) {
      EXPECT_EQ(info, ScriptedSession::Msg(2895));
    }
    if (std::string(c.name) == "arc twice") {
      EXPECT_EQ(info, ScriptedSession::Msg(2896));
    }
    if (std::string(c.name) == "line twice") {
      EXPECT_EQ(info, ScriptedSession::Msg(776));
      // A refused pair must not leave an empty undo step. Every other case here, closing an arc
      // included, is exactly one step.
      EXPECT_EQ(UndoStepCount(), steps);
    } else {
      EXPECT_EQ(UndoStepCount(), steps + 1);
    }
    // The command's selection set must be empty again, or the picks would carry over into the next
    // pair.
    EXPECT_EQ(SelSetCount(10), 0);
    s.Key(kSF10);
    EXPECT_FALSE(s.Run());
    // Undoes down to the earlier count and compares with the earlier image. For "line twice" the
    // count is already there.
    UndoBackTo(steps, before);
  }
}

TEST_F(TrimTest, TheCornerLeavesApartEntitiesAndAnEndAtTheTargetUnchanged) {
  TEntRec l = Line(0, 0, 5, 0), c = Circle(10, 10, 2);
  const std::string before = Image();
  ScriptedSession s;
  s.Start(543);
  // The circle's lowest point is y = 8, so the line y = 0 misses it even when lengthened without
  // limit.
  s.Click(2, 0).Click(10, 12).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(451));
  EXPECT_EQ(Image(), before);
  // A line touching the circle: only the line moves, the circle stays whole.
  TEntRec touch = Line(0, 8, 4, 8);
  // The line y = 8 touches the circle at the single point (10, 8). The line's end moves from x = 4
  // to 10, but one contact cannot divide the circle.
  s.Click(2, 8).Click(10, 12).Run();
  EXPECT_NEAR(Val(Get(touch).lin.pt2.x), 10, 1e-3);
  EXPECT_EQ(Get(c).kind, 2);
  // A target on the line's end leaves it as it is.
  TEntRec t = Line(40, 0, 50, 0);
  LineEndToPoint(t, {45, 0, 0}, {50, 0, 0});
  EXPECT_NEAR(Val(Get(t).lin.pt2.x), 50, 1e-6);
  // F6 flips the layer search and back; a series member is refused.
  const bool search = ScanLayerSearchOn();
  s.Key(320).Run();
  EXPECT_NE(ScanLayerSearchOn(), search);
  s.Key(320).Run();
  EXPECT_EQ(ScanLayerSearchOn(), search);
  // l is the record as first drawn. The picks above left that line alone, so writing it back
  // changes nothing but user0.
  l.user0 = 100;
  ASSERT_TRUE(EntUpdate(l));
  // The refusal comes at the first pick, before a second entity is asked for, and the command
  // keeps waiting.
  s.Click(2, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2245));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(935));
}

// ---- Fillet --------------------------------------------------------------------------

TEST_F(TrimTest, TheFilletCommandRoundsLinesAndCurvesEachInOneStep) {
  Settings(2, true);
  Line(0, 0, 10, 0), Line(20, 5, 20, 20);
  const std::string start = Image();
  const int steps = UndoStepCount();
  ScriptedSession s;
  s.Start(541);
  s.Click(2, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(450));
  s.Click(20, 15).Run();
  ExpectDrawing({{1, 0, 0, 18, 0}, {1, 20, 2, 20, 20}, {4, 18, 2, 2, 3 * std::numbers::pi_v<float> / 2, 2 * std::numbers::pi_v<float>}});
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2477));
  EXPECT_EQ(UndoStepCount(), steps + 1);
  // The fillet is undone before more is drawn, so the arc counted further down can only come from
  // the circles.
  UndoBackTo(steps, start);
  // Parallel lines report their own failure, not the fillet before.
  Line(0, 40, 10, 40), Line(0, 45, 10, 45);
  // The info line must be replaced here: the earlier success message would otherwise stand for a
  // pair that got no arc.
  s.Click(5, 40).Click(5, 45).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(451));
  // The same line twice.
  s.Click(5, 40).Click(8, 40).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(776));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(449));
  // Two circles ask for the side, then the arc is made.
  Circle(100, 0, 2), Circle(106, 0, 2);
  // The picks lie on the outer sides of the circles and do not say whether the arc goes above or
  // below. That is why a third point is asked for.
  s.Click(98, 0).Click(108, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(869));
  s.Click(103, 3).Run();
  // Trimming is on, yet there is one arc in the drawing: the circles stay circles and are not cut
  // into arcs.
  EXPECT_EQ(CountKind(4), 1);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2477));
  s.Key(kSF10).Run();
}

TEST_F(TrimTest, TheFilletKeysSetTheRadiusAndNeverTrimInCircleMode) {
  Settings(0, true);
  ScriptedSession s;
  s.Start(541);
  s.Key(kF1).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(446));
  s.Line("3").Run();
  // The typed number is converted to the drawing's unit, so the test checks that it is positive
  // instead of expecting 3.
  const float three = TrimSettingsGet().filletRadius;  // 3 in the drawing's length unit
  EXPECT_GT(three, 0);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(449));
  // F3 with trimming on: trimming off, circle mode on; F2: trimming on again.
  s.Key(kF3).Run();
  EXPECT_EQ(TrimSettingsGet().filletTrim, 0);
  // F2 undoes what F3 did to trimming, which shows that the two keys share the stored trim flag.
  s.Key(kF2).Run();
  EXPECT_NE(TrimSettingsGet().filletTrim, 0);
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(197));
  // Radius 0 with trimming: the lines are joined, no arc.
  Settings(0, true);
  Line(0, 0, 10, 0), Line(20, 5, 20, 20);
  s.Click(2, 0).Click(20, 15).Run();
  ExpectDrawing({{1, 0, 0, 20, 0}, {1, 20, 0, 20, 20}});
  // Shift+F10 at the second pick returns to the first, at the first ends.
  s.Click(2, 0).Key(kSF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(449));
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

// ---- Chamfer -------------------------------------------------------------------------

TEST_F(TrimTest, TheChamferCutsTheCornerAtItsTwoDistances) {
  struct Case {
    float d;
    bool trim;
    std::vector<Want> want;
  };
  // The corner is (20, 0). A distance of 2 on each line gives (18, 0) and (20, 2), joined by a
  // third line. Without trimming that line is still added, but it floats clear of the old ends.
  // With distance 0 the lines just meet and no line of zero length is added.
  const Case cases[] = {
      {2, true, {{1, 0, 0, 18, 0}, {1, 20, 2, 20, 20}, {1, 18, 0, 20, 2}}},
      {2, false, {{1, 0, 0, 10, 0}, {1, 20, 5, 20, 20}, {1, 18, 0, 20, 2}}},
      {0, true, {{1, 0, 0, 20, 0}, {1, 20, 0, 20, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d + 10 * c.trim);
    ClearDrawing();
    Settings(0, c.trim, c.d, c.d);
    Line(0, 0, 10, 0), Line(20, 5, 20, 20);
    const std::string before = Image();
    const int steps = UndoStepCount();
    RunCommand(542, [](ScriptedSession& s) { s.Click(2, 0).Click(20, 15); });
    ExpectDrawing(c.want);
    // Two cut lines and one added line are a single step, so one undo takes the whole chamfer
    // back.
    EXPECT_EQ(UndoStepCount(), steps + 1);
    UndoBackTo(steps, before);
  }
  // F1 asks for both distances, the second proposed equal to the first.
  ScriptedSession s;
  s.Start(542);
  s.Key(kF1).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(933));
  s.Line("3").Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(934));
  const float three = TrimSettingsGet().chamfer1;  // 3 in the drawing's length unit
  EXPECT_GT(three, 0);
  // The second distance is already stored when its prompt appears, so leaving there still gives an
  // equal chamfer.
  EXPECT_EQ(TrimSettingsGet().chamfer2, three);
  s.Line("4").Run();
  // The unit's size is not known here, but 4 typed in the same unit must be 4/3 of the stored 3.
  EXPECT_NEAR(TrimSettingsGet().chamfer2, three * 4 / 3, 1e-3);
  EXPECT_EQ(TrimSettingsGet().chamfer1, three);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(931));
  // The message is searched for inside the line, since other text may stand around it.
  EXPECT_NE(s.Info().find(ScriptedSession::Msg(952)), std::string::npos);
  // A circle is refused; the command still waits for the first line.
  Circle(100, 100, 5);
  s.Click(105, 100).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(447));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(931));
}

// ---- Trim menu -----------------------------------------------------------------------

TEST_F(TrimTest, TheRootMenuReachesTheTrimMenuWhichStartsTheCornerAndHoldsTheZakSwitch) {
  Line(0, 0, 10, 0), Line(20, 5, 20, 20);
  ScriptedSession s;
  // A failed assertion inside the helper returns from the helper alone. This wrapper ends the test
  // as well, so no keys go to the wrong menu.
  ASSERT_NO_FATAL_FAILURE(OpenTrimMenuFromRoot(s));
  EXPECT_EQ(s.KeyLabel(5), ScriptedSession::Msg(3645, 8));
  // RootIdle is 0 while a menu runs under the root. The refusal below goes with that state and
  // must leave the drawing's zak field at 0.
  EXPECT_EQ(KernelGlobals->RootIdle, 0);
  EXPECT_EQ(EnsureZakOn(), 0);  // refused while the menu runs
  EXPECT_EQ(Dwg()->zak, 0);
  s.Key(kF5).Click(5, 0).Click(20, 15).Run();
  ExpectDrawing({{1, 0, 0, 20, 0}, {1, 20, 0, 20, 20}});
  s.Key(kSF10).Run();  // back to the trim menu
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3292, 8));
  // F4 starts the trim to a line; leaving it brings the menu back.
  s.Key(318).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(937));
  s.Key(kSF10).Run();
  EXPECT_EQ(s.KeyLabel(5), ScriptedSession::Msg(3645, 8));
  s.Key(kSF10).Run();
  // Leaving the trim menu must also set RootIdle back to 1, or the switch would stay refused.
  EXPECT_EQ(s.Command(), 3);  // the root menu waits again
  EXPECT_EQ(KernelGlobals->RootIdle, 1);
}

}  // namespace

namespace {

// ---- Join two lines ------------------------------------------------------------------

TEST_F(TrimTest, TwoLinesJoinIntoOneAtOnceOrAfterTheQuestion) {
  // The slots of the yes and no keys are looked up and turned into key codes, so the test does not
  // depend on where the answers sit.
  int16_t yes = 0, no = 0;
  AnswerSlots(yes, no);
  struct Case {
    const char* name;
    float bx1, by1, bx2, by2;
    int16_t answer;  // 0 joined at once, else the key that answers
    bool joined;
    float x2, y2;  // the joined line's second end
  };
  // The first line always runs from (0, 0) to (5, 0). The joined line ends at the second line's
  // outer end, whichever way that was drawn. With the second line at y = 1 the result is slanted,
  // from (0, 0) to (10, 1), hence the question. In the "no" case x2 and y2 are not used.
  const Case cases[] = {
      {"on one line", 6, 0, 10, 0, 0, true, 10, 0},
      {"drawn backwards", 10, 0, 6, 0, 0, true, 10, 0},
      {"off the line, yes", 6, 1, 10, 1, int16_t(FnKeyCode(yes)), true, 10, 1},
      {"off the line, no", 6, 1, 10, 1, int16_t(FnKeyCode(no)), false, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    Line(0, 0, 5, 0), Line(c.bx1, c.by1, c.bx2, c.by2);
    const std::string before = Image();
    const int steps = UndoStepCount();
    ScriptedSession s(-5, -5, 0.05f);
    s.Start(544);
    // Both ends of the second line have the same y, so the mean is on the line, and x = 8 is its
    // middle.
    s.Click(2, 0).Click(8, (c.by1 + c.by2) / 2).Run();
    if (c.answer) {
      EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(484));
      s.Key(c.answer).Run();
    }
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(771));
    if (c.joined) {
      ExpectDrawing({{1, 0, 0, c.x2, c.y2}});
      EXPECT_EQ(UndoStepCount(), steps + 1);
    } else {
      EXPECT_EQ(Image(), before);
      // Answering no must leave neither a change nor an undo step.
      EXPECT_EQ(UndoStepCount(), steps);
    }
    EXPECT_EQ(SelSetCount(15), 0);
    s.Key(kSF10);
    EXPECT_FALSE(s.Run());
    UndoBackTo(steps, before);
  }
  // The same line twice: no change; nothing at the point: message 773.
  ClearDrawing();
  Line(0, 0, 5, 0);
  const std::string before = Image();
  ScriptedSession s;
  s.Start(544);
  // A miss is reported and the command stays at its first prompt, so the next picks go into the
  // same session.
  s.Click(300, 300).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(773));
  s.Click(2, 0).Click(4, 0).Run();
  EXPECT_EQ(Image(), before);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(771));
}

}  // namespace

namespace {

// ---- Line with circle or arc ---------------------------------------------------------

TEST_F(TrimTest, TheLineCurveFilletCoversTheApartInsideAndCircleModeCases) {
  struct Case {
    const char* name;
    float radius;
    bool trim, circleMode, arc;
    TVec3 PL, PC;
    int16_t code;
    std::vector<Want> want;
    // The radius the routine should hand back, or 0 where it should leave the caller's value
    // alone.
    float proposal;
  };
  // Centres of the fillet arcs. Outside the circle at (0, 3.5), the centre is at y = 1 and 2 + 1 =
  // 3 from it, so x = sqrt(9 - 6.25), about 1.658. Inside the arc of radius 5, it is at y = -1 and
  // 5 - 1 = 4 from the origin, so xi = sqrt(16 - 1), about 3.873.
  const float x = std::sqrt(3.0f * 3.0f - 2.5f * 2.5f), xi = std::sqrt(15.0f);
  // The gap between line and circle is 3.5 - 2 = 1.5. A circle of radius 0.5 cannot touch both, so
  // circle mode draws the one that just fits, radius 0.75 at (0, 0.75), and proposes that radius.
  // Radius 0 is refused outright, unlike two lines, which are then joined.
  const Case cases[] = {
      {"apart", 1, true, false, false, {5, 0, 0}, {0, 1.5f, 0}, kFilletDone,
       {{1, x, 0, 10, 0}, {2, 0, 3.5f, 2, 0}, {4, x, 1, 1, DirAngle(-x, 2.5f), 3 * std::numbers::pi_v<float> / 2}}, 0},
      {"apart, no trim", 1, false, false, false, {5, 0, 0}, {0, 1.5f, 0}, kFilletDone,
       {{1, -10, 0, 10, 0}, {2, 0, 3.5f, 2, 0}, {4, x, 1, 1, DirAngle(-x, 2.5f), 3 * std::numbers::pi_v<float> / 2}}, 0},
      {"circle mode proposes", 0.5f, true, true, false, {5, 0, 0}, {0, 1.5f, 0}, kFilletDone,
       {{1, -10, 0, 10, 0}, {2, 0, 3.5f, 2, 0}, {2, 0, 0.75f, 0.75f, 0}}, 0.75f},
      {"radius 0", 0, true, false, false, {5, 0, 0}, {0, 1.5f, 0}, kFilletTooSmall,
       {{1, -10, 0, 10, 0}, {2, 0, 3.5f, 2, 0}}, 0},
      {"inside an arc", 1, true, false, true, {3, 0, 0}, {0, -5, 0}, kFilletDone,
       {{1, -10, 0, xi, 0}, {4, 0, 0, 5, std::numbers::pi_v<float>, DirAngle(xi, -1)}, {4, xi, -1, 1, DirAngle(xi, -1), std::numbers::pi_v<float> / 2}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    Settings(c.radius, c.trim);
    TEntRec l = Line(-10, 0, 10, 0);
    TEntRec k = c.arc ? Arc(0, 0, 5, std::numbers::pi_v<float>, 2 * std::numbers::pi_v<float>) : Circle(0, 3.5f, 2);
    // Starts at 0, so a case that writes no proposal compares equal to its expected 0.
    float proposal = 0;
    ScriptedSession s(-20, -20, 0.05f);
    EXPECT_EQ(c.arc ? FilletLineCurve(l, k, c.PL, c.PC, 1, c.circleMode, &proposal, false, 0)
                    : FilletLineCircle(l, k, c.PL, c.PC, 1, c.circleMode, &proposal),
              c.code);
    ExpectDrawing(c.want);
    EXPECT_NEAR(proposal, c.proposal, 1e-5);
  }
}

TEST_F(TrimTest, TheFilletCommandRoundsALineWithACircleAndTakesTheProposal) {
  Settings(1, true);
  Line(-10, 0, 10, 0), Circle(0, 3.5f, 2);
  const std::string before = Image();
  const int steps = UndoStepCount();
  ScriptedSession s(-20, -20, 0.05f);
  s.Start(541);
  s.Click(5, 0).Click(0, 1.5f).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2477));
  EXPECT_EQ(CountKind(4), 1);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  UndoBackTo(steps, before);
  // Circle mode (F3 with trimming on) and a radius too small for the gap:
  // the proposal becomes the drawing's radius; nothing is cut.
  Settings(0.5f, true);
  // The circle is picked first this time and the line second; the fillet accepts either order.
  s.Key(kF3).Click(0, 1.5f).Click(5, 0).Run();
  EXPECT_NEAR(TrimSettingsGet().filletRadius, 0.75f, 1e-5);
  // rfind with position 0 tests for a prefix: the message must open the line, and text may follow
  // it.
  EXPECT_EQ(s.Info().rfind(ScriptedSession::Msg(448), 0), 0u);
  ExpectDrawing({{1, -10, 0, 10, 0}, {2, 0, 3.5f, 2, 0}, {2, 0, 0.75f, 0.75f, 0}});
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

}  // namespace

namespace {

// ---- Trim and extend to a line -------------------------------------------------------

TEST_F(TrimTest, TrimmingToALineCutsLengthensAndSplitsByTheSidePoint) {
  using Make = std::function<void()>;
  // S marks the side to cut away and Q is the point where the entity was picked. selMode 1 stands
  // for a pick and 2 for an area selection, which matters for arcs.
  struct Case {
    const char* name;
    float bx;  // the boundary is the vertical line x = bx
    TVec3 S, Q;
    int16_t selMode;
    Make make;
    std::vector<Want> want;
  };
  // The boundary x = 0.5 crosses the unit circle at cos a = 0.5, so at pi / 3 and 5 pi / 3.
  const float p3 = std::numbers::pi_v<float> / 3;
  // For the half arc from 0 to pi, the right part goes. A pick leaves the far end at pi, while an
  // area selection also lengthens it to the second crossing, 5 pi / 3. The split arc runs from 2
  // nearly all the way round to 1.717 and meets both crossings, so two arcs remain. A line wholly
  // on the cut side stays as it is.
  const Case cases[] = {
      {"line cut", 4, {8, 1, 0}, {}, 1, [&] { Line(0, 0, 10, 0); }, {{1, 0, 0, 4, 0}}},
      {"line lengthened", 12, {20, 0, 0}, {}, 1, [&] { Line(0, 0, 10, 0); }, {{1, 0, 0, 12, 0}}},
      {"line on the cut side", 12, {5, 3, 0}, {}, 1, [&] { Line(0, 0, 10, 0); }, {{1, 0, 0, 10, 0}}},
      {"line ending on the boundary", 4, {8, 1, 0}, {}, 1, [&] { Line(0, 0, 4, 0); }, {{1, 0, 0, 4, 0}}},
      {"circle", 3, {10, 0, 0}, {}, 1, [&] { Circle(0, 0, 5); }, {{4, 0, 0, 5, std::atan2(4.0f, 3.0f), 2 * std::numbers::pi_v<float> - std::atan2(4.0f, 3.0f)}}},
      {"arc by pick", 0.5f, {2, 0, 0}, {0.5f, 0.87f, 0}, 1, [&] { Arc(0, 0, 1, 0, std::numbers::pi_v<float>); }, {{4, 0, 0, 1, p3, std::numbers::pi_v<float>}}},
      {"arc by area", 0.5f, {2, 0, 0}, {0.5f, 0.87f, 0}, 2, [&] { Arc(0, 0, 1, 0, std::numbers::pi_v<float>); }, {{4, 0, 0, 1, p3, 5 * p3}}},
      {"arc split", 0.5f, {2, 0, 0}, {std::cos(1.717f), std::sin(1.717f), 0}, 1, [&] { Arc(0, 0, 1, 2, 1.717f); },
       {{4, 0, 0, 1, 2, 5 * p3}, {4, 0, 0, 1, p3, 1.717f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    c.make();
    const std::string before = Image();
    const int steps = UndoStepCount();
    TEntRec b;
    // The boundary is a bare record that is never added to the drawing, so ExpectDrawing sees just
    // the trimmed entity.
    EntInit(b, 1);
    b.lin.pt1 = {c.bx, -10, 0};
    b.lin.pt2 = {c.bx, 10, 0};
    ScriptedSession s(-20, -20, 0.05f);
    // The routine is called directly here, not through a command, so the test opens and closes the
    // undo step that UndoBackTo relies on.
    UndoBeginStep();
    TEntRec e = AllEntities()[0];
    TrimEntityToLine(e, b, c.Q, c.S, c.selMode);
    UndoEndStep(3644);
    ExpectDrawing(c.want);
    UndoBackTo(steps, before);
  }
}

TEST_F(TrimTest, TheTrimCommandKeepsItsBoundaryForEverySelection) {
  TEditSettings es = EditSettingsGet();
  es.selMode = 2;  // area selections
  ASSERT_TRUE(EditSettingsPut(es));
  Line(0, 0, 10, 0), Line(0, 20, 10, 20);
  const std::string before = Image();
  const int steps = UndoStepCount();
  ScriptedSession s(-20, -20, 0.1f);
  s.Start(546);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(937));
  // Two points give the boundary x = 4 and the third, (8, 1), the side to cut. None of them is
  // asked for again.
  s.Click(4, -5).Click(4, 30).Click(8, 1).Run();
  // The first line by a window, then the second against the same boundary.
  s.Click(-1, -1).Click(11, 1).Run();
  ExpectDrawing({{1, 0, 0, 4, 0}, {1, 0, 20, 10, 20}});
  s.Click(-1, 19).Click(11, 21).Run();
  ExpectDrawing({{1, 0, 0, 4, 0}, {1, 0, 20, 4, 20}});
  // Each selection is a step of its own, although both belong to one run of the command.
  EXPECT_EQ(UndoStepCount(), steps + 2);
  // Shift+F10 at the selection ends the command.
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  UndoBackTo(steps, before);
}

}  // namespace

namespace {

// The ZAK switch is free again however the trim menu ends, also when the
// command loop leaves every command at once.
TEST_F(TrimTest, TheZakSwitchIsFreeAgainWhenEveryCommandIsLeft) {
  ScriptedSession s;
  s.Start(540);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3292, 8));
  EXPECT_EQ(KernelGlobals->RootIdle, 0);
  // Leaves the commands without their exit key, so the menu's own handling of Shift+F10 cannot be
  // what frees the switch.
  UnwindCommands();
  EXPECT_EQ(KernelGlobals->RootIdle, 1);
  // The same call that is refused inside the menu now succeeds and sets the drawing's field.
  EXPECT_EQ(EnsureZakOn(), 1);
  EXPECT_EQ(Dwg()->zak, 1);
}

}  // namespace

namespace {

// A session through the root menu's trim menu: a fillet, a chamfer, a corner,
// a join and a trim, checked field by field, then every step undone.
TEST_F(TrimTest, ASessionThroughTheTrimMenuThenUndoGivesTheDrawingBack) {
  TEditSettings es = EditSettingsGet();
  es.selMode = 2;
  ASSERT_TRUE(EditSettingsPut(es));
  Settings(2, true, 1, 1);
  // Each command gets its own place in the drawing, so no pick can catch another pair's entities.
  Line(0, 0, 10, 0), Line(20, 5, 20, 20);    // fillet
  Line(0, 30, 10, 30), Line(20, 35, 20, 38);  // chamfer
  Line(30, 0, 35, 0), Circle(40, 0, 2);       // corner
  Line(30, 10, 35, 10), Line(36, 10, 40, 10);  // join
  Line(30, 20, 40, 20);                        // trim
  // Counted after drawing, so that the five commands are the only steps measured.
  const int steps = UndoStepCount();
  ScriptedSession s(-20, -20, 0.1f);
  ASSERT_NO_FATAL_FAILURE(OpenTrimMenuFromRoot(s));
  const TVec3 onCircle = At(40, 0, 2, 3 * std::numbers::pi_v<float> / 4);
  // Each step's drawing, for the undo afterwards (the first as the menus
  // found it).
  std::vector<std::string> images{Image()};
  // The closing Shift+F10 returns to the trim menu, where the next function key has to start its
  // command.
  s.Key(kF1).Click(2, 0).Click(20, 15).Key(kSF10).Run();
  images.push_back(Image());
  s.Key(kF2).Click(2, 30).Click(20, 37).Key(kSF10).Run();
  images.push_back(Image());
  s.Key(kF5).Click(32, 0).Click(onCircle.x, onCircle.y).Key(kSF10).Run();
  images.push_back(Image());
  // The boundary is x = 34, the side point is (38, 21), and the window from (29, 19) to (41, 21)
  // encloses the line, which is cut from 40 back to 34.
  s.Key(318).Click(34, 15).Click(34, 25).Click(38, 21).Click(29, 19).Click(41, 21).Key(kSF10).Run();
  images.push_back(Image());
  s.Key(321).Click(32, 10).Click(38, 10).Key(kSF10).Run();
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3292, 8));  // the trim menu again
  // Nine entities were drawn. The join removes one, while the fillet arc and the chamfer line add
  // two, which makes ten.
  ExpectDrawing({{1, 0, 0, 18, 0},
                 {1, 20, 2, 20, 20},
                 {1, 0, 30, 19, 30},
                 {1, 20, 31, 20, 38},
                 {1, 30, 0, 38, 0},
                 {4, 40, 0, 2, 0, std::numbers::pi_v<float>},
                 {1, 30, 10, 40, 10},
                 {1, 30, 20, 34, 20},
                 {4, 18, 2, 2, 3 * std::numbers::pi_v<float> / 2, 2 * std::numbers::pi_v<float>},
                 {1, 19, 30, 20, 31}});
  EXPECT_EQ(UndoStepCount(), steps + 5);
  s.Key(kSF10).Run();
  // images holds the states before each of the five commands; the final state was checked above
  // instead. The first undo takes back the join and must give images[4], the last one images[0].
  for (int i = 4; i >= 0; --i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(UndoStepGlobal());
    EXPECT_EQ(Image(), images[size_t(i)]);
  }
  EXPECT_EQ(UndoStepCount(), steps);
}

}  // namespace
