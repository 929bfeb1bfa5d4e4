// The measuring (200), area (202) and quantities (201) commands through
// the input gate: picked entities, point distances, angles and distances
// between entities, areas summed with holes, and the filtered quantities.
#include "commands/draw2d/measure/measurecmds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw2d/polyzoomcmds.h"
#include "commands/draw2d/tests/curve_ents.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/angletext.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/geometry/polyvert.h"

namespace {

// Len, Area and Angle build the expected text with the kernel's own formatters, so an expectation
// follows the unit format in force when the helper is called, not a fixed string.
std::string Len(float v) {
  Str255 t;
  LenToStr(t, v);
  return t.str();
}
std::string Area(float v) {
  Str255 t;
  AreaToStr(t, v);
  return t.str();
}
std::string Angle(float v) {
  Str255 t;
  FormatAngle(t, 255, true, false, v);
  return t.str();
}
// Message n as it stands in the message file, trailing blanks kept.
std::string Raw(int16_t n) {
  Str255 t;
  GetMsgText16(n, t, 255);
  return t.str();
}
// Joined first and trimmed afterwards, so the blanks that part the message from the value survive.
std::string Info(int16_t msg, const std::string& value) { return ScriptedSession::Trim(Raw(msg) + value); }

// Turns a menu slot into its key code: 1 to 10 are F1 to F10, from 11 on the shifted keys. F(3) is
// kKeyF1 + 2 and F(16) is kKeyShiftF1 + 5.
int16_t F(int n) { return int16_t(n <= 10 ? kKeyF1 + n - 1 : kKeyShiftF1 + n - 11); }

class MeasureTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    RegisterPolylineAndZoomCommands();
    // TheResultUnitKindChangesOnlyTheResults expects to find this same 7 after its session, so the
    // two must change together.
    KernelGlobals->UnitFormat = 7;
    KernelGlobals->PixelSize = 16;
  }
  // 16 units a pixel around the origin, so that every figure is on the screen.
  ScriptedSession s{-6400, -4800, 16};
};

// One picked entity per mode: the measured value, or the refusal.
struct PickCase {
  const char* name;
  int key;     // the menu slot
  // Also the index into the table of pick points in the test, so the order there must match.
  int entity;  // 0 the line, 1 the circle, 2 the arc
  // In drawing units; not looked at when refusal is set.
  float value;
  // The number of the message shown instead of a value; 0 means the entity is measured.
  int16_t refusal;
};

TEST_F(MeasureTest, APickedEntityIsMeasuredOrRefusedByItsKind) {
  const float r = 256;
  // With r = 256 and a quarter arc, the chord is 2 * 256 * sin(45 degrees) = 362.04 and the arc
  // length 256 * pi / 2 = 402.12. The last four rows pair a mode with an entity of the wrong kind,
  // each with its own message.
  const PickCase cases[] = {
      {"line length", 3, 0, 1280, 0},
      {"circle diameter", 5, 1, 2 * r, 0},
      {"arc radius", 6, 2, r, 0},
      {"arc chord", 7, 2, float(2 * r * std::sin(M_PI / 4)), 0},
      {"arc length", 8, 2, float(r * M_PI / 2), 0},
      {"circumference", 9, 1, float(2 * M_PI * r), 0},
      {"a circle has no chord", 7, 1, 0, 1301},
      {"an arc has no circumference", 9, 2, 0, 1302},
      {"a circle is no line", 3, 1, 0, 773},
      {"a line has no radius", 6, 0, 0, 731},
  };
  AddLineEnt(0, 0, 1280, 0);
  AddCircleEnt(3072, 3072, r);
  AddArcEnt(-3072, 3072, r, 0, float(M_PI / 2));
  // Points on the figures themselves: the middle of the line, the rightmost point of the circle
  // and the arc's end at 90 degrees. A centre would not do, as nothing is drawn there to pick.
  const TVec3 at[] = {{640, 0, 0}, {3072 + r, 3072, 0}, {-3072, 3072 + r, 0}};
  s.Start(kCmdMeasure);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1295));
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    s.Key(F(c.key)).Click(at[c.entity].x, at[c.entity].y).Run();
    if (c.refusal) {
      EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(c.refusal)));
      EXPECT_EQ(s.KeyLabel(1), "") << "no value to write";
    } else {
      EXPECT_EQ(s.Info(), Info(1296, Len(c.value)));
      EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3431, 8));
    }
    // Leaves the mode, so that the next case's key is read as a slot of the measuring menu again.
    s.Key(kKeyShiftF10).Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1295));
  }
}

TEST_F(MeasureTest, AMeasuredLengthIsWrittenAsATextAndTheKeyIsGone) {
  AddLineEnt(0, 0, 1280, 0);
  s.Start(kCmdMeasure);
  s.Key(F(3)).Click(640, 0).Run();
  // Counted after the measuring, so the one step expected below is the writing of the text alone.
  const int steps = UndoStepCount();
  // With a value at hand F1 writes it, and the click gives the place of the text.
  s.Key(kKeyF1).Click(512, 512).Run();
  const auto texts = Ents(VXEntTxt);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Txt(texts[0]), Len(1280));
  ExpectNear(texts[0].text.start, 512, 512, "at the given point");
  EXPECT_EQ(UndoStepCount(), steps + 1);
  EXPECT_EQ(s.KeyLabel(1), "") << "written values are not offered again";
  // Compared over the length of the shown name, which may be shorter than the message.
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(442 + 3247).substr(0, s.MenuName().size()));
}

TEST_F(MeasureTest, TwoPointsGiveTheirDistance) {
  s.Start(kCmdMeasure);
  s.Key(F(4)).Click(0, 0).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1304));
  // A 3-4-5 triangle scaled by 128: 384 across and 512 up give exactly 640.
  s.Click(384, 512).Run();
  EXPECT_EQ(s.Info(), Info(1296, Len(640)));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1303)) << "the next distance";
}

TEST_F(MeasureTest, AnglesBetweenTwoLinesAndTheOtherAngle) {
  AddLineEnt(0, 0, 1280, 0);
  AddLineEnt(0, 0, 0, 1280);
  AddLineEnt(0, 256, 1280, 256);
  s.Start(kCmdMeasure);
  // The picks lie well away from the common corner at (0, 0), so each hits just one of the two
  // lines.
  s.Key(F(11)).Click(1024, 0).Click(0, 1024).Run();
  EXPECT_EQ(s.Info(), Info(1296, Angle(float(M_PI / 2))));
  // The same two lines in the other mode give the rest of the full turn, 360 - 90 = 270 degrees.
  s.Key(kKeyShiftF10).Key(F(12)).Click(1024, 0).Click(0, 1024).Run();
  EXPECT_EQ(s.Info(), Info(1296, Angle(float(3 * M_PI / 2))));
  // No key comes before these clicks: the mode stays on after a result and takes the next pair.
  // The second pick is on the third line, 256 above the first.
  s.Click(1024, 0).Click(1024, 256).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(516))) << "parallel lines have no angle";
}

// Calls the calculation directly with records that are not in the drawing. The lines cross at
// (500, 0), and the side of the crossing on which each pick lies chooses the arm that counts.
// Moving the first pick from x = 900 to x = -900 takes the opposite arm, so 63.4 degrees becomes
// 180 - 63.4 = 116.6.
TEST_F(MeasureTest, TheAngleFollowsTheEndsThePickPointsChoose) {
  TEntRec a{}, b{};
  a.kind = b.kind = 1;
  a.lin = {{-1000, 0, 0}, {1000, 0, 0}};
  b.lin = {{0, -1000, 0}, {1000, 1000, 0}};  // through (500, 0) at 63.4 degrees
  float angle = 0;
  ASSERT_TRUE(MeasureLineAngle(a, {900, 0, 0}, b, {900, 800, 0}, false, angle));
  EXPECT_NEAR(angle, std::atan2(2.0, 1.0), 1e-4);
  ASSERT_TRUE(MeasureLineAngle(a, {-900, 0, 0}, b, {900, 800, 0}, false, angle));
  EXPECT_NEAR(angle, M_PI - std::atan2(2.0, 1.0), 1e-4);
}

TEST_F(MeasureTest, DistancesBetweenParallelLinesAndConcentricCircles) {
  AddLineEnt(0, 0, 1280, 0);
  AddLineEnt(256, 1280, 2048, 1280);
  AddLineEnt(0, 2560, 1280, 3840);
  AddCircleEnt(6144, 1024, 640);
  AddCircleEnt(6144, 1024, 384);
  s.Start(kCmdMeasure);
  // The picks are 1152 apart in x, so the distance between them would be about 1722; the expected
  // 1280 is the distance square to the lines.
  s.Key(F(10)).Click(640, 0).Click(1792, 1280).Run();
  EXPECT_EQ(s.Info(), Info(1296, Len(1280)));
  // The third line rises at 45 degrees and passes through (640, 3200), so this pair is not
  // parallel and is refused with a message.
  s.Click(640, 0).Click(640, 3200).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(2942)));
  // Both circles are picked on their right side; the result is the difference of the radii, 640 -
  // 384 = 256.
  s.Click(6144 + 640, 1024).Click(6144 + 384, 1024).Run();
  EXPECT_EQ(s.Info(), Info(1296, Len(256)));
}

// ---- Area --------------------------------------------------------------------------------

class AreaTest : public MeasureTest {
 protected:
  // A square polygon entered by its corners, ended by the exit key.
  void Square(float x, float y, float side) {
    // Four clicks are enough: the first corner is not repeated, and the exit key closes the ring
    // and brings the result.
    s.Click(x, y).Click(x + side, y).Click(x + side, y + side).Click(x, y + side).Key(kKeyShiftF10).Run();
  }
  // The expected result line, untrimmed: area, three blanks, perimeter. The callers trim it as a
  // whole, as the shown text is trimmed too.
  std::string AreaLine(float area, float perimeter) {
    Str255 t;
    MsgAddDis(t, 255, perimeter);
    return Raw(480) + Area(area) + "   " + Raw(483) + t.str();
  }
};

TEST_F(AreaTest, ASquareGivesAreaPerimeterAndVolume) {
  KernelGlobals->CurBase = 0;
  // 2.5 * 128 = 320 units above a base of 0, the height by which the volume below multiplies the
  // area.
  KernelGlobals->CurHite = 2.5f * 128;
  s.Start(kCmdArea);
  ASSERT_TRUE(s.Run());
  Square(0, 0, 1280);
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(AreaLine(1280 * 1280, 4 * 1280)));
  EXPECT_EQ(s.KeyLabel(4), ScriptedSession::Msg(3837, 8));
  s.Key(F(4)).Run();
  Str255 v;
  VolumeToStr(v, 1280.0f * 1280 * 320);
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(Raw(1514) + v.str()));
  EXPECT_EQ(Ents(VXEntMrk).size(), 0u) << "no marks unless asked";
}

TEST_F(AreaTest, AHoleIsSubtractedAndTheCentroidIsTheRings) {
  s.Start(kCmdArea);
  Square(0, 0, 1280);
  // The key is a toggle: the first press announces the adding, the second takes it back, and the
  // third, further down, sets it again so that the next square joins the sum.
  s.Key(F(15)).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(Raw(1598) + Raw(1600)));
  s.Key(F(15)).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(Raw(1599) + Raw(1600)))
      << "pressed twice the sign is off again";
  s.Key(F(15)).Run();
  Square(0, 0, 1280);
  // The area doubles to 3276800, while the perimeter expected stays that of one square, here and
  // after the hole.
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(AreaLine(2 * 1280 * 1280, 4 * 1280)));
  s.Key(F(16)).Run();
  Square(0, 0, 640);
  // 3276800 - 409600 = 2867200.
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(AreaLine(2 * 1280 * 1280 - 640 * 640, 4 * 1280)));
  // The centroid of the added square less the hole in its corner.
  s.Key(F(7)).Key(F(2)).Run();
  const auto points = Ents(VXEntMrk);
  ASSERT_EQ(points.size(), 1u);
  // Each square's area times its own centre, the hole taken negative, over the net area: (3276800
  // * 640 - 409600 * 320) / 2867200 = 685.7. Both squares lie on the diagonal, so x and y are
  // equal.
  const double A = 2.0 * 1280 * 1280 - 640.0 * 640, c = (2.0 * 1280 * 1280 * 640 - 640.0 * 640 * 320) / A;
  ExpectNear(points[0].mrk.mrkpnt, float(c), float(c), "centroid", 1.0f);
}

TEST_F(AreaTest, TwoPointsAreDroppedAndAPickedCircleIsNotFreed) {
  s.Start(kCmdArea);
  // Two points enclose nothing, so ending the ring here must leave no result and no key that works
  // on one.
  s.Click(0, 0).Click(1280, 0).Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.KeyLabel(6), "") << "no result";
  TEntRec c = AddCircleEnt(4096, 0, 128);
  s.Key(F(9)).Click(4096 + 128, 0).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(AreaLine(float(M_PI * 128 * 128), float(2 * M_PI * 128))));
  // Read again from the drawing, since the record at hand would look the same even if the entity
  // had been deleted.
  TEntRec again;
  ASSERT_TRUE(EntGet(again, c.own));
  EXPECT_EQ(again.kind, VXEntCrc);
}

TEST_F(AreaTest, APickedPolylineKeepsItsVerticesAndEnteredOnesAreMarked) {
  TEntRec pl{};
  EntInit(pl, 25);
  // A right triangle with legs of 1280, so its area is 640 * 1280. The vertices are chained to the
  // record before it is added, so the entity goes in with both ends of its chain set.
  for (TVec3 p : {TVec3{0, 0, 0}, TVec3{1280, 0, 0}, TVec3{1280, 1280, 0}}) {
    TPolyvertRec v{};
    PolyvertInit(v);
    v.point = p;
    ASSERT_TRUE(PolyvertAdd(v, pl.pln.firstVert, pl.pln.lastVert));
  }
  pl.pln.pclos = 1;
  ASSERT_TRUE(EntAdd(pl, Dwg()->pen, DwgCurLayer()));
  s.Start(kCmdArea);
  s.Key(F(9)).Click(1280, 640).Run();
  // Only the area part is compared; the perimeter that follows it is left out.
  EXPECT_EQ(s.Info().substr(0, Raw(480).size() + Area(640 * 1280).size()), Raw(480) + Area(640 * 1280));
  EXPECT_EQ(PolyvertCount(pl.pln.firstVert), 3) << "the polyline's vertices stay";
  // Marking is switched on after the polyline was measured, so the four marks expected are the
  // corners of the square entered next.
  s.Key(F(12)).Run();
  Square(0, 0, 256);
  EXPECT_EQ(Ents(VXEntMrk).size(), 4u) << "every entered vertex is marked";
}

TEST_F(AreaTest, TheResultUnitKindChangesOnlyTheResults) {
  s.Start(kCmdArea);
  // F8 opens the choice of unit, F7 takes one and the exit key returns to entering points.
  s.Key(F(8)).Key(F(7)).Key(kKeyShiftF10).Run();  // metres
  Square(0, 0, 1280);
  const int16_t kept = KernelGlobals->UnitFormat;
  // The global format is switched just long enough to build the expected text and put back before
  // the comparison. The command must show that unit while the global value is still 7.
  KernelGlobals->UnitFormat = 3;
  const std::string metres = ScriptedSession::Trim(AreaLine(1280 * 1280, 4 * 1280));
  KernelGlobals->UnitFormat = kept;
  EXPECT_EQ(s.Info(), metres);
  EXPECT_EQ(KernelGlobals->UnitFormat, 7);
}

// ---- Quantities ------------------------------------------------------------------------------

TEST_F(MeasureTest, QuantitiesSumLengthsAndSurfacesOfTheFilteredEntities) {
  // Lengths count in the plan and the surface is length times the difference in z: 4 * 2.5 = 10
  // here and 6 * 2.5 = 15 for the second line, together 10 and 25. The slanted length of this
  // line, about 4.72, is not used.
  TEntRec a = AddLineEnt(0, 0, 4, 0);
  a.lin.pt2.z = 2.5f;
  ASSERT_TRUE(EntUpdate(a));
  TEntRec b = AddLineEnt(0, 10, 0, 16);
  b.lin.pt1.z = 1;
  b.lin.pt2.z = 3.5f;
  b.color = 5;
  ASSERT_TRUE(EntUpdate(b));
  TQuantityFilter f;
  TQuantityTotals t;
  ASSERT_TRUE(QuantitiesSum(f, t));
  EXPECT_TRUE(t.found);
  EXPECT_NEAR(t.length, 10, 1e-4);
  EXPECT_NEAR(t.surface, 25, 1e-4);
  f.byColour = 1;
  f.colour = 5;
  // The same totals record is passed again: the sum starts afresh, giving 6 and not 16.
  ASSERT_TRUE(QuantitiesSum(f, t));
  EXPECT_NEAR(t.length, 6, 1e-4);
  f.colour = 9;
  // A filter that matches nothing is no failure: the call still returns true, and found tells the
  // difference.
  ASSERT_TRUE(QuantitiesSum(f, t));
  EXPECT_FALSE(t.found);
}

TEST_F(MeasureTest, AnOpenPolylineCountsTwoSegmentsAndAClosedOneThree) {
  TEntRec pl{};
  EntInit(pl, 25);
  for (TVec3 p : {TVec3{0, 0, 0}, TVec3{3, 0, 0}, TVec3{3, 4, 0}}) {
    TPolyvertRec v{};
    PolyvertInit(v);
    v.point = p;
    ASSERT_TRUE(PolyvertAdd(v, pl.pln.firstVert, pl.pln.lastVert));
  }
  // This record is never added to the drawing, so its file is set by hand.
  pl.file = CurDwgFile();
  double l = 0, h = 0;
  ASSERT_TRUE(QuantityOf(pl, l, h));
  EXPECT_NEAR(l, 7, 1e-4);
  pl.pln.pclos = 1;
  // The closing side from (3, 4) back to (0, 0) adds 5 to 3 + 4. The length is set and not added
  // to, or it would be 19.
  ASSERT_TRUE(QuantityOf(pl, l, h));
  EXPECT_NEAR(l, 12, 1e-4);
}

TEST_F(MeasureTest, TheQuantitiesCommandShowsItsTotalsAndWritesThem) {
  AddLineEnt(0, 0, 1280, 0);
  s.Start(kCmdMeasure);
  s.Key(F(16)).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(32));
  // F10 does the summing; after it the key for writing the values is offered.
  s.Key(F(10)).Run();
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(3431, 8));
  s.Key(kKeyF1).Key(F(3)).Click(0, 512).Click(0, 1024).Run();
  const auto texts = Ents(VXEntTxt);
  ASSERT_EQ(texts.size(), 2u) << "the length at the first point, the surface at the second";
  EXPECT_EQ(Txt(texts[0]), Len(1280));
  EXPECT_EQ(Txt(texts[1]), Area(0));
  s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1295)) << "back in the measuring menu";
}

}  // namespace
