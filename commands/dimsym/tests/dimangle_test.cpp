// The angular dimension: the choice of the angle, the ends the extension
// lines start from, the fit of arrows and text in the arc; and sessions
// through the input gate that dimension two lines, the reflex angle and a
// short arc, change the marks through their key, edges of other entities,
// the failures, and undo back to the start.
#include <gtest/gtest.h>

#include "testing/packed.h"

#include <cmath>
#include <string>
#include <vector>
#include <numbers>

#include "commands/dimsym/dimangle.h"
#include "commands/dimsym/dimmarks.h"
#include "commands/dimsym/tests/dim_fixture.h"
#include "kernel/base/angletext.h"
#include "shell/globalescape.h"
#include "kernel/database/dwglink.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/tests/wall_support.h"

namespace {

constexpr float kQuarter = std::numbers::pi_v<float> / 2;

float Deg(float d) { return d * std::numbers::pi_v<float> / 180; }
// The same direction (modulo 2 pi).
::testing::AssertionResult SameAngle(float a, float b) {
  const float d = std::remainder(a - b, kTwoPi);
  if (std::fabs(d) < 1e-3f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " is not " << b;
}

// ---- Geometry ---------------------------------------------------------------------------

TEST(DimAngleGeometry, TheArcPointChoosesTheAngleInEveryQuadrant) {
  struct Case {
    float angle1, angle2, a;  // side directions and the arc point's direction
    float start, sweep;
  } cases[] = {
      {0, kQuarter, Deg(45), 0, kQuarter},                          // inside the right angle
      {0, kQuarter, Deg(225), kQuarter, 3 * kQuarter},              // the opposite 270 degrees
      {Deg(90), Deg(180), Deg(135), Deg(90), kQuarter},            // second quadrant
      {Deg(180), Deg(-90), Deg(225), Deg(180), kQuarter},          // third, directions as atan2 gives them
      {Deg(-90), 0, Deg(-45), Deg(-90), kQuarter},                 // fourth
      {Deg(-90), 0, Deg(100), 0, 3 * kQuarter},                    // fourth's reflex side
      {Deg(30), Deg(150), Deg(90), Deg(30), Deg(120)},             // obtuse, about the y axis
      {Deg(150), Deg(30), Deg(90), Deg(30), Deg(120)},             // the same lines picked the other way
      {Deg(350), Deg(10), 0, Deg(350), Deg(20)},                   // across the zero direction
  };
  for (const Case& c : cases) {
    const TDimAngleSector s = DimAngleSector(c.angle1, c.angle2, c.a);
    EXPECT_TRUE(SameAngle(s.start, c.start)) << c.angle1 << " " << c.angle2 << " " << c.a;
    EXPECT_NEAR(s.sweep, c.sweep, 1e-4) << c.angle1 << " " << c.angle2 << " " << c.a;
    EXPECT_TRUE(SameAngle(s.end, s.start + s.sweep));
  }
}

TEST(DimAngleGeometry, TheExtensionLineStartsAtTheEndOnTheSideOfThePick) {
  const TVec3 o{0, 0, 0};
  struct Case {
    TVec3 side, a, b, want;
  } cases[] = {
      {{500, 0, 0}, {-2000, 0, 0}, {3000, 0, 0}, {3000, 0, 0}},    // crossing: the end on the pick's side
      {{-500, 0, 0}, {-2000, 0, 0}, {3000, 0, 0}, {-2000, 0, 0}},
      {{500, 0, 0}, {800, 0, 0}, {3000, 0, 0}, {3000, 0, 0}},      // both on one side: the farther
      {{500, 0, 0}, {3000, 0, 0}, {800, 0, 0}, {3000, 0, 0}},
      {{500, 0, 0}, {0, 0, 0}, {3000, 0, 0}, {3000, 0, 0}},        // an end at the vertex gives way
      {{0, 500, 0}, {0, 2000, 0}, {0, 0.00001f, 0}, {0, 2000, 0}},
  };
  for (const Case& c : cases) {
    const TVec3 e = DimAngleLineEnd(o, c.side, c.a, c.b);
    EXPECT_NEAR(Val(e.x), c.want.x, 1e-3) << c.side.x << " " << c.a.x << " " << c.b.x;
    EXPECT_NEAR(Val(e.y), c.want.y, 1e-3);
  }
}

TEST(DimAngleGeometry, ArrowsFitInsideWhenTheChordExceedsFourArrows) {
  const TDimSettings s;  // arrows 0.5 x 96 / 2 x 3 = 72 long
  const TVec3 o{0, 0, 0};
  EXPECT_TRUE(DimArcArrowsFit(o, 210, 0, kQuarter, s));   // chord 297
  EXPECT_FALSE(DimArcArrowsFit(o, 200, 0, kQuarter, s));  // chord 283
  EXPECT_FALSE(DimArcArrowsFit(o, 5000, 0, Deg(1), s));
  TDimSettings none = s;
  none.DimMarkSize = 0;
  EXPECT_TRUE(DimArcArrowsFit(o, 10, 0, Deg(1), none));
}

TEST(DimAngleGeometry, TheTextBreaksTheArcWhereTheTangentLeavesItsBox) {
  const TDimSettings s;  // text 96 high
  const TVec3 o{0, 0, 0};
  TVec3 b1{}, b2{};
  // Half circle: the tangent at the top is horizontal and leaves through the sides.
  ASSERT_TRUE(DimArcTextBreak(o, {0, 1000, 0}, std::numbers::pi_v<float>, 400, 1000, 0, std::numbers::pi_v<float>, s, b1, b2));
  EXPECT_NEAR(Val(b1.x), 200, 0.01);  // nearer the start at (1000, 0)
  EXPECT_NEAR(Val(b2.x), -200, 0.01);
  EXPECT_NEAR(Val(b1.y), 1000, 0.01);
  // At 45 degrees the tangent leaves through the top and bottom edges first.
  const TVec3 m{707.1068f, 707.1068f, 0};
  ASSERT_TRUE(DimArcTextBreak(o, m, kQuarter, 400, 1000, 0, kQuarter, s, b1, b2));
  EXPECT_NEAR(Val(b1.y), m.y - 96, 0.05);
  EXPECT_NEAR(Val(b2.y), m.y + 96, 0.05);
  EXPECT_GT(Val(b1.x), Val(b2.x));
  // Limits double the box's height.
  TDimSettings lim = s;
  lim.DimLimits = 1;
  ASSERT_TRUE(DimArcTextBreak(o, m, kQuarter, 400, 1000, 0, kQuarter, lim, b1, b2));
  EXPECT_NEAR(Val(b1.y), m.y - 192, 0.05);
  // Too wide for the chord, or for the radius.
  EXPECT_FALSE(DimArcTextBreak(o, {296.6f, 44.7f, 0}, 0.3f, 400, 300, 0, 0.3f, s, b1, b2));
  EXPECT_FALSE(DimArcTextBreak(o, {0, 150, 0}, std::numbers::pi_v<float>, 400, 150, 0, std::numbers::pi_v<float>, s, b1, b2));
}

// ---- Sessions ----------------------------------------------------------------------------

class DimAngleTest : public DimSessionFixture {
 protected:
  void AddLine(float x1, float y1, float x2, float y2, int16_t kind = VXEntLin) {
    TEntRec e;
    EntInit(e, kind);
    e.lin.pt1 = {x1, y1, 0};
    e.lin.pt2 = {x2, y2, 0};
    Add(e);
  }
  // The two axes crossing at the origin.
  void Cross() {
    AddLine(-2000, 0, 3000, 0);
    AddLine(0, -2000, 0, 3000);
  }
  static std::vector<TEntRec> Arcs() { return OfKind(VXEntArc); }
  // The lines of the drawing that start or end at the point.
  static int LinesAt(const TVec3& p) {
    int n = 0;
    for (const TEntRec& e : OfKind(VXEntLin)) {
      const TVec3 a = e.lin.pt1, b = e.lin.pt2;
      if (std::hypot(a.x - p.x, a.y - p.y) < 0.5f || std::hypot(b.x - p.x, b.y - p.y) < 0.5f) ++n;
    }
    return n;
  }
  static std::string AngleText(float a) {
    ShortStr<255> t;
    FormatAngle(t.b, 255, true, true, a);
    return t.str();
  }
};

TEST_F(DimAngleTest, TwoLinesTheReflexAngleAndAShortArcWithTicksThenUndo) {
  Cross();
  const int steps0 = UndoStepCount();
  ScriptedSession s(-4000, -4000, 10);
  s.Start(302);
  s.Run();
  EXPECT_EQ(s.Prompt(), s.Msg(514));
  EXPECT_EQ(s.KeyLabel(8), s.Msg(3616, 8));

  // The right angle, its text centred in a gap of the arc.
  s.Click(1500, 0).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(515));
  s.Click(0, 1500).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(747));
  s.Click(1000, 1000).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(748));
  EXPECT_EQ(s.EditText(), AngleText(kQuarter));
  s.Key(13).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(749));
  s.Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(514));
  std::vector<TEntRec> arcs = Arcs();
  ASSERT_EQ(arcs.size(), 2u);
  const float r = std::sqrt(2.0f) * 1000;
  for (const TEntRec& a : arcs) {
    EXPECT_NEAR(Val(a.arc.Center.x), 0, 0.5);
    EXPECT_NEAR(Val(a.arc.Radius), r, 0.5);
  }
  EXPECT_TRUE(SameAngle(arcs[0].arc.Startang, 0));
  EXPECT_TRUE(SameAngle(arcs[1].arc.Endang, kQuarter));
  EXPECT_LT(Val(arcs[0].arc.Endang), kQuarter / 2);  // the gap holds the middle
  EXPECT_GT(Val(arcs[1].arc.Startang), kQuarter / 2);
  EXPECT_EQ(LinesAt({r, 0, 0}), 2);  // two arrow strokes at each end
  EXPECT_EQ(LinesAt({0, r, 0}), 2);
  EXPECT_EQ(OfKind(VXEntLin).size(), 2u + 4u);  // the arc stays inside the lines: no extension lines
  std::vector<TEntRec> texts = OfKind(VXEntTxt);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(StrStd(texts[0].text.txt), AngleText(kQuarter));
  const float tw = DimTextWidth(texts[0].text.txt, DimSettingsGet());
  EXPECT_NEAR(Val(texts[0].text.start.x), 1000 - tw / 2, 0.5);  // centred on the arc's middle
  EXPECT_EQ(UndoStepCount() - steps0, 1);

  // The reflex angle on the same picks, beyond the lines' ends: extension
  // lines, one arc, the text where clicked.
  s.Click(1500, 0).Click(0, 1500).Click(-2500, -2500).Key(13).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(749));
  s.Click(-2000, -2000).Run();
  arcs = Arcs();
  ASSERT_EQ(arcs.size(), 3u);
  const TEntRec big = arcs[2];
  EXPECT_NEAR(Val(big.arc.Radius), 2500 * std::sqrt(2.0f), 0.5);
  EXPECT_TRUE(SameAngle(big.arc.Startang, kQuarter));
  EXPECT_NEAR(Val(big.arc.Endang) - Val(big.arc.Startang), 3 * kQuarter, 1e-3);
  const float R = 2500 * std::sqrt(2.0f);
  EXPECT_TRUE(HasLine({3000 + 192, 0, 0}, {R + 96, 0, 0}));
  EXPECT_TRUE(HasLine({0, 3000 + 192, 0}, {0, R + 96, 0}));
  texts = OfKind(VXEntTxt);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(StrStd(texts[1].text.txt), AngleText(3 * kQuarter));
  EXPECT_NEAR(Val(texts[1].text.start.x), -2000, 0.5);
  EXPECT_EQ(UndoStepCount() - steps0, 2);

  // Ticks through the mark settings: the angle draws no marks then, and
  // the short arc takes its outside pieces.
  s.Key(324).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(700));
  EXPECT_EQ(s.KeyLabel(1), "");  // the mark kinds are offered to linear callers
  s.Key(316).Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(514));
  EXPECT_EQ(DimSettingsGet().DimMarkKind, 1);
  const size_t lines0 = OfKind(VXEntLin).size();
  s.Click(1500, 0).Click(0, 1500).Click(100, 100).Key(13).Key(349).Run();
  arcs = Arcs();
  ASSERT_EQ(arcs.size(), 6u);  // the arc and one arrow room before and after it
  const float rs = std::sqrt(2.0f) * 100, w = 0.5f * 96 * 3 / rs;
  EXPECT_TRUE(SameAngle(arcs[3].arc.Startang, 0));
  EXPECT_TRUE(SameAngle(arcs[4].arc.Startang, -w));
  EXPECT_TRUE(SameAngle(arcs[4].arc.Endang, 0));
  EXPECT_TRUE(SameAngle(arcs[5].arc.Startang, kQuarter));
  EXPECT_TRUE(SameAngle(arcs[5].arc.Endang, kQuarter + w));
  EXPECT_EQ(OfKind(VXEntLin).size(), lines0);  // no strokes, no extension lines
  EXPECT_EQ(UndoStepCount() - steps0, 3);

  // Leaving puts the marks back as they were at the start.
  s.Key(349);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(DimSettingsGet().DimMarkKind, 0);
  while (UndoStepCount() > steps0) ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Arcs().empty());
  EXPECT_TRUE(OfKind(VXEntTxt).empty());
  EXPECT_EQ(OfKind(VXEntLin).size(), 2u);
}

TEST_F(DimAngleTest, AngleTolerancesSetThroughTheLineKeysAreWritten) {
  Cross();
  ScriptedSession s(-4000, -4000, 10);
  s.Start(302);
  s.Key(323).Run();  // the line settings as an angle caller
  EXPECT_EQ(s.Prompt(), s.Msg(700));
  s.Key(344).Key(345).Line("1").Key(346).Line("2").Key(349).Run();
  const TDimSettings d = DimSettingsGet();
  EXPECT_EQ(d.DimTolerances, 1);
  EXPECT_NEAR(d.DimAngTolPlus, Deg(1), 1e-5);
  EXPECT_NEAR(d.DimAngTolMinus, Deg(2), 1e-5);
  EXPECT_FLOAT_EQ(d.DimTolPlus, 0);
  s.Click(1500, 0).Click(0, 1500).Click(1000, 1000).Key(13).Key(349).Run();
  std::vector<std::string> texts;
  for (const TEntRec& e : OfKind(VXEntTxt)) texts.push_back(StrStd(e.text.txt));
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1], "-" + AngleText(Deg(2)));
  EXPECT_EQ(texts[2], "+" + AngleText(Deg(1)));
  // Limits in place of the tolerances: the two limit angles.
  s.Key(323).Key(343).Key(349).Run();
  EXPECT_EQ(DimSettingsGet().DimLimits, 1);
  EXPECT_EQ(DimSettingsGet().DimTolerances, 0);
  s.Click(1500, 0).Click(0, 1500).Click(1000, 1000).Key(13).Key(349).Run();
  texts.clear();
  for (const TEntRec& e : OfKind(VXEntTxt)) texts.push_back(StrStd(e.text.txt));
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[3], AngleText(Deg(88)));
  EXPECT_EQ(texts[4], AngleText(Deg(91)));
}

TEST_F(DimAngleTest, PicksThatGiveNoAngle) {
  Cross();
  AddLine(-2000, 1000, 3000, 1000);  // parallel to the first
  AddCircle(-1000, -1000, 300);
  ScriptedSession s(-4000, -4000, 10);
  s.Start(302);
  s.Click(-3500, -3500).Run();  // nothing there
  EXPECT_EQ(s.Prompt(), s.Msg(514));
  EXPECT_TRUE(s.InfoLog().empty());
  s.Click(-700, -1000).Run();  // a circle has no straight edge
  EXPECT_EQ(s.Info(), s.Msg(6511));
  EXPECT_EQ(s.Prompt(), s.Msg(514));
  s.Click(1500, 0).Click(1500, 1000).Run();
  EXPECT_EQ(s.Info(), s.Msg(516));
  EXPECT_EQ(s.Prompt(), s.Msg(514));
  // The vertex itself sets no arc; Shift+F10 steps back to the first pick.
  s.Click(1500, 0).Click(0, 1500).Click(0, 0).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(747));
  s.Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(514));
  EXPECT_TRUE(Arcs().empty());
}

TEST_F(DimAngleTest, KeysOfTheFirstPick) {
  Cross();
  RegisterGlobalEscape();
  ScriptedSession s(-4000, -4000, 10);
  s.Start(302);
  const bool search = ScanLayerSearchOn();
  s.Key(320).Run();  // F6: the layer search
  EXPECT_EQ(ScanLayerSearchOn(), !search);
  EXPECT_EQ(s.Info(), s.Msg(search ? 543 : 542));
  s.Key(320).Run();  // and back, for the tests that follow
  EXPECT_EQ(ScanLayerSearchOn(), search);
  const bool all = KernelGlobals->PickAllLayers != 0;
  s.Key(571).Run();  // a global key, and back to the pick
  EXPECT_EQ(s.Info(), s.Msg(all ? 543 : 542));
  EXPECT_EQ(s.Prompt(), s.Msg(514));
  KernelGlobals->PickAllLayers = all ? 1 : 0;
  s.Click(1500, 0).Key(571).Run();  // the same while the second line is asked
  EXPECT_EQ(s.Prompt(), s.Msg(515));
  s.Key(322).Run();  // F8 is the text settings only at the first pick
  EXPECT_EQ(s.Prompt(), s.Msg(515));
  s.Key(349).Key(322).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(700));
  EXPECT_EQ(s.KeyLabel(6), "");  // an angle caller has no text placement keys
  s.Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(514));
  s.Key(349);
  EXPECT_FALSE(s.Run());
}

TEST_F(DimAngleTest, ATextAnswerThatIsNeitherAPointNorTheExitKeyAsksAgain) {
  Cross();
  ScriptedSession s(-4000, -4000, 10);
  s.Start(302);
  s.Click(1500, 0).Click(0, 1500).Click(1000, 1000).Key(13).Key(315).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(749));
  EXPECT_TRUE(Arcs().empty());
  s.Key(349).Run();
  EXPECT_EQ(Arcs().size(), 2u);
}

TEST_F(DimAngleTest, AShortArcTakesItsArrowsOutsidePointingIn) {
  Cross();
  ScriptedSession s(-4000, -4000, 10);
  s.Start(302);
  s.Click(1500, 0).Click(0, 1500).Click(100, 100).Key(13).Key(349).Run();
  EXPECT_EQ(Arcs().size(), 3u);
  const float r = std::sqrt(2.0f) * 100;
  int below = 0, left = 0;
  for (const TEntRec& e : OfKind(VXEntLin)) {
    const TVec3 a = e.lin.pt1, b = e.lin.pt2;
    if (std::hypot(a.x - r, a.y) < 0.5f && b.y < -1) ++below;  // the start's arrow comes from below
    if (std::hypot(a.x, a.y - r) < 0.5f && b.x < -1) ++left;   // the end's from the left
  }
  EXPECT_EQ(below, 2);
  EXPECT_EQ(left, 2);
}

TEST_F(DimAngleTest, WithoutMarksOnlyTheArcsAreWritten) {
  Cross();
  TDimSettings d = DimSettingsGet();
  d.DimMarkSize = 0;
  ASSERT_TRUE(DimSettingsPut(d));
  ScriptedSession s(-4000, -4000, 10);
  s.Start(302);
  s.Click(1500, 0).Click(0, 1500).Click(1000, 1000).Key(13).Click(900, 900).Run();
  EXPECT_EQ(Arcs().size(), 1u);  // a text placed by hand leaves the arc whole
  EXPECT_EQ(OfKind(VXEntLin).size(), 2u);
}

TEST_F(DimAngleTest, TheStraightEdgesOfOtherEntities) {
  TEntRec pl;
  EntInit(pl, VXEntPln);
  ASSERT_TRUE(EntAdd(pl, Dwg()->pen, CurLayer()));
  const TVec3 pv[3] = {{0, 0, 0}, {2000, 0, 0}, {2000, 2000, 0}};
  for (const TVec3& p : pv) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = p;
    ASSERT_TRUE(PolyvertAdd(v, pl.pln.firstVert, pl.pln.lastVert));
  }
  ASSERT_TRUE(EntUpdate(pl));
  TEntRec pg;
  EntInit(pg, VXEntPly);
  const TVec3 q[4] = {{-3000, -3000, 0}, {-1000, -3000, 0}, {-1000, -1000, 0}, {-3000, -1000, 0}};
  for (int i = 0; i < 4; ++i) pg.ply.poly[i] = q[i], pg.ply.isln[i] = 1;
  pg.ply.npnts = 4;
  Add(pg);
  AddLine(3000, -3000, 3000, 0, VXEntLn3);
  ScriptedSession s(-4000, -4000, 10);
  (void)s;
  struct Case {
    TVec3 pick, a, b;
  } cases[] = {
      {{1000, 20, 0}, {0, 0, 0}, {2000, 0, 0}},              // the polyline's first segment
      {{1980, 1000, 0}, {2000, 0, 0}, {2000, 2000, 0}},      // its second
      {{-1020, -2000, 0}, {-1000, -3000, 0}, {-1000, -1000, 0}},  // a polygon's edge
      {{3010, -1500, 0}, {3000, -3000, 0}, {3000, 0, 0}},    // a 3D line
  };
  // A wall gives the outline line nearest to the pick.
  AddWall(Dwg()->pen, -3000, 1000, -1000, 1000, 100);
  TEntRec side{};
  ASSERT_EQ(DimPickLine({-2000, 1040, 0}, side), TDimLinePick::Line);
  EXPECT_EQ(side.kind, VXEntLin);
  EXPECT_NEAR(Val(side.lin.pt1.y), 1050, 0.01);
  EXPECT_NEAR(Val(side.lin.pt2.y), 1050, 0.01);
  EXPECT_NEAR(std::fabs(Val(side.lin.pt2.x) - Val(side.lin.pt1.x)), 2000, 0.01);
  for (const Case& c : cases) {
    TEntRec line{};
    ASSERT_EQ(DimPickLine(c.pick, line), TDimLinePick::Line) << c.pick.x << " " << c.pick.y;
    EXPECT_EQ(line.kind, VXEntLin);
    EXPECT_NEAR(Val(line.lin.pt1.x), c.a.x, 0.01) << c.pick.x;
    EXPECT_NEAR(Val(line.lin.pt1.y), c.a.y, 0.01) << c.pick.x;
    EXPECT_NEAR(Val(line.lin.pt2.x), c.b.x, 0.01) << c.pick.x;
    EXPECT_NEAR(Val(line.lin.pt2.y), c.b.y, 0.01) << c.pick.x;
  }
}

}  // namespace
