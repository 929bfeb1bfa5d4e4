// The linear dimension through the input gate: the dimensioning menu and
// its text settings, single dimensions, baseline and chain series, points
// taken from entities, the exploded form, texts placed by hand, undo; and
// the series and text-angle helpers.
#include <gtest/gtest.h>

#include "testing/packed.h"

#include <cmath>
#include <vector>
#include <numbers>

#include "commands/dimsym/tests/dim_fixture.h"
#include "commands/edit2d/editkit.h"

namespace {

float Deg(double d) { return float(d * std::numbers::pi / 180); }

// ---- Helpers ---------------------------------------------------------------------

TEST(DimHelpers, TextAnglesReadFromBelowOrFromTheRight) {
  // Angles are in radians. 1.5 lies just under a quarter turn and stays, while 1.6 lies just past
  // it and gains half a turn. The turned range reaches slightly beyond 270 degrees: 270.5 still
  // becomes 450.5, but 272 stays as it is. A result can therefore exceed a full turn, so callers
  // must not count on a range of 0 to 2 pi. A negative angle gains a full turn, so -45 degrees
  // gives 315.
  struct Case {
    float in, out;
  } cases[] = {
      {0, 0},
      {1.5f, 1.5f},
      {1.6f, 1.6f + float(std::numbers::pi)},
      {float(std::numbers::pi), float(2 * std::numbers::pi)},
      {float(3 * std::numbers::pi / 2) + Deg(0.5), float(5 * std::numbers::pi / 2) + Deg(0.5)},  // turned, not brought back
      {float(3 * std::numbers::pi / 2) + Deg(2), float(3 * std::numbers::pi / 2) + Deg(2)},
      {-float(std::numbers::pi / 4), float(7 * std::numbers::pi / 4)},
  };
  for (const Case& c : cases) EXPECT_NEAR(DimTextAngleNorm(c.in), c.out, 1e-4) << c.in;
}

TEST(DimHelpers, OfTwoPointsTooCloseTheLaterIsDropped) {
  std::vector<TVec3> p = {{0, 0, 0}, {0, 0.0005f, 0}, {10, 0, 0}};
  // The list is compacted in place and the new count is returned, so only the first two entries
  // are meaningful afterwards. Even with a least distance of 0, points 0.0005 apart count as one.
  ASSERT_EQ(DimPointListClean(p.data(), 3, 0), 2);
  EXPECT_EQ(Val(p[1].x), 10);
  std::vector<TVec3> q = {{0, 0, 0}, {5, 0, 0}, {7, 0, 0}, {20, 0, 0}};
  // With a least distance of 3, the point at 5 stays, the one at 7 goes because it is only 2 away
  // from 5, and 20 moves up into its place.
  ASSERT_EQ(DimPointListClean(q.data(), 4, 3), 3);
  EXPECT_EQ(Val(q[0].x), 0);
  EXPECT_EQ(Val(q[1].x), 5);
  EXPECT_EQ(Val(q[2].x), 20);
  EXPECT_EQ(DimPointListClean(q.data(), 0, 3), 0);
}

TEST(DimHelpers, SeriesPairsOfBaselineAndChain) {
  const TVec3 pts[] = {{0, 0, 0}, {100, 0, 0}, {250, 0, 0}};
  // The index starts at the second point and 2 is the last one, so two calls succeed and the third
  // reports the end. On the second call kind 0 measures from the first point, 0 to 250, and kind 1
  // from the previous one, 100 to 250.
  for (int16_t kind : {0, 1}) {
    TDimSeries s;
    DimSeriesReset(s);
    s.kind = kind;
    int16_t index = 1;
    ASSERT_TRUE(DimSeriesNext(s, pts, index, 2, 768));
    ASSERT_TRUE(DimSeriesNext(s, pts, index, 2, 768));
    EXPECT_EQ(Val(s.pairA.x), kind == 0 ? 0 : 100) << kind;
    EXPECT_EQ(Val(s.pairB.x), 250);
    EXPECT_FALSE(DimSeriesNext(s, pts, index, 2, 768));
  }
  TDimSeries z;
  DimSeriesReset(z);
  z.kind = 0;
  // Starting at the last index leads straight to the pair where the two kinds differ: a start of
  // 100 shows a chain, 0 would show a baseline.
  int16_t index = 2;
  ASSERT_TRUE(DimSeriesNext(z, pts, index, 2, 0));  // no increment: a chain
  EXPECT_EQ(Val(z.pairA.x), 100);
}

TEST(DimHelpers, AChainTakesPointsAlongItsLineOnly) {
  TDimSeries s;
  DimSeriesReset(s);
  s.kind = 1;
  // The last dimension line spans x 0 to 500 at y 100. The points tried below lie off that height,
  // so what decides is their position along the line; beyond either end is accepted.
  s.line1 = {0, 100, 0};
  s.line2 = {500, 100, 0};
  // The next point goes on beyond the last dimension, never back into it.
  EXPECT_TRUE(DimOnSeriesLine(s, {600, -40, 0}, false, 10));
  EXPECT_TRUE(DimOnSeriesLine(s, {-100, 0, 0}, false, 10));
  EXPECT_FALSE(DimOnSeriesLine(s, {250, 0, 0}, false, 10));
  EXPECT_TRUE(DimOnSeriesLine(s, {250, 0, 0}, true, 10));     // moved
  // The line is 500 long, so a pick size of 600 rejects even a point that lies beyond its end.
  EXPECT_FALSE(DimOnSeriesLine(s, {600, 0, 0}, false, 600));  // shorter than the pick size
  s.kind = 0;
  EXPECT_TRUE(DimOnSeriesLine(s, {600, 0, 0}, false, 10));
}

TEST(DimHelpers, TheOverallStepMovesTheLineOutAndLengthensTheOffsets) {
  TDimSeries s;
  DimSeriesReset(s);
  s.kind = 1;
  s.first = {0, 0, 0};
  s.last = {900, 50, 0};
  s.line1 = {0, 300, 0};
  s.line2 = {900, 300, 0};
  s.linePoint = {0, 300, 0};
  // The extension lines point straight up, so the step moves the dimension line along y by the
  // increment, from 300 to 400.
  s.extAngle = float(std::numbers::pi / 2);
  TDimSettings set;
  set.DimLineIncrement = 100;
  set.DimExtOffset = set.DimExtOffset2 = 10;
  TVec3 p1, p2;
  DimBaselineStep(s, set, p1, p2);
  EXPECT_EQ(Val(p1.x), 0);
  EXPECT_EQ(Val(p2.x), 900);
  EXPECT_NEAR(Val(s.line1.y), 400, 1e-3);
  EXPECT_NEAR(Val(s.line2.y), 400, 1e-3);
  // Each offset grows by 300, the old height of the line above the first point: 10 + 300 = 310.
  // The second offset gets the same amount although the last point lies 50 higher.
  EXPECT_NEAR(set.DimExtOffset, 310, 1e-3);
  EXPECT_NEAR(set.DimExtOffset2, 310, 1e-3);
}

// ---- Sessions ---------------------------------------------------------------------

class DimSessionTest : public DimSessionFixture {
 protected:
  // Edits a copy of the settings and stores it back, since a changed copy alone has no effect.
  // Only lambdas without captures convert to this pointer type. A failed ASSERT leaves just this
  // helper, and the calling test runs on.
  void Change(void (*f)(TDimSettings&)) {
    TDimSettings d = DimSettingsGet();
    f(d);
    ASSERT_TRUE(DimSettingsPut(d));
  }
  // A session whose view shows -1000..7000 by -1000..5000.
  static constexpr float kLeft = -1000, kBottom = -1000, kScale = 10;
};

TEST_F(DimSessionTest, TheMenuSwitchesToTheDimensionTextSettingsAndBack) {
  // The drawing gets text values that differ from the ones the menu applies (size 96, weight 1,
  // angle 0). Otherwise the checks after leaving could not tell restored settings from ones left
  // in place.
  TTextParamSet& t = DwgTextParams(0);
  t.size = 50;
  t.aspect = 0;
  t.weight = 3;
  DwgTextAngle() = 0.5f;
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(300);
  s.Run();
  EXPECT_EQ(s.Prompt(), s.Msg(691));
  EXPECT_EQ(s.KeyLabel(1), s.Msg(3302, 8));
  EXPECT_FLOAT_EQ(DwgTextParams(0).size, 96);
  EXPECT_EQ(DwgTextParams(0).weight, 1);
  EXPECT_FLOAT_EQ(DwgTextAngle(), 0);
  s.Key(349);
  // Run returns false once the session has ended, and the drawing's own text settings must be back
  // by then.
  EXPECT_FALSE(s.Run());
  EXPECT_FLOAT_EQ(DwgTextParams(0).size, 50);
  EXPECT_FLOAT_EQ(DwgTextParams(0).aspect, 1.0f);  // an aspect of 0 became 1.0
  EXPECT_EQ(DwgTextParams(0).weight, 3);
  EXPECT_FLOAT_EQ(DwgTextAngle(), 0.5f);
}

TEST_F(DimSessionTest, AHorizontalDimensionFromTheMenuIsOneUndoStep) {
  // Undo steps are counted against this starting value, so the test does not depend on what the
  // fixture has already recorded.
  const int steps0 = UndoStepCount();
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(300);
  s.Key(315).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(422));
  s.Click(0, 0).Click(3000, 400).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1038));
  s.Click(1500, -300).Run();
  const std::vector<TEntRec> dims = OfKind(VXEntDim);
  ASSERT_EQ(dims.size(), 1u);
  const TEntDimPart& m = dims[0].dim;
  // The points differ by 400 in y, yet the length is 3000 because a horizontal dimension measures
  // along x only.
  EXPECT_NEAR(m.dmdis, 3000, 0.01);
  EXPECT_EQ(m.dmtype, 0);
  EXPECT_EQ(Val(m.dmpt1.x), 0);
  EXPECT_EQ(Val(m.dmpt2.x), 3000);
  // The click at y -300 chooses only the side. The distance is a whole increment from the lower
  // point: 0 - 768 = -768.
  EXPECT_NEAR(Val(m.dmpt3.y), -768, 0.5);  // the line lies one increment below the lower point
  EXPECT_EQ(m.dminc, 1);
  EXPECT_EQ(UndoStepCount() - steps0, 1);
  EXPECT_EQ(s.Prompt(), s.Msg(422));  // ready for the next dimension
  // The first key leaves the linear dimension for the menu, the second leaves the menu and ends
  // the session.
  s.Key(349).Key(349);
  EXPECT_FALSE(s.Run());
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(OfKind(VXEntDim).empty());
}

TEST_F(DimSessionTest, PointsTooCloseAlongTheDirectionGiveNoDimension) {
  // Direction 0 measures along x and 1 along y. The second and third cases have points 800 apart,
  // but across the measured direction, so their measured length is still zero.
  struct Case {
    int16_t direction;
    TVec3 p1, p2;
  } cases[] = {{0, {100, 100, 0}, {100, 100, 0}}, {0, {100, 100, 0}, {100, 900, 0}}, {1, {0, 0, 0}, {800, 0, 0}}};
  for (const Case& c : cases) {
    TDimSettings d = DimSettingsGet();
    d.DimDirection = c.direction;
    ASSERT_TRUE(DimSettingsPut(d));
    ScriptedSession s(kLeft, kBottom, kScale);
    s.Start(301);
    s.Click(c.p1.x, c.p1.y).Click(c.p2.x, c.p2.y).Run();
    EXPECT_EQ(s.Info(), s.Msg(724)) << c.direction;
    EXPECT_EQ(s.Prompt(), s.Msg(423));  // the second point is asked again
  }
  EXPECT_TRUE(OfKind(VXEntDim).empty());
}

TEST_F(DimSessionTest, AChainSharesItsLineAndLeavesOutTheSharedExtensionLines) {
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(301);
  s.Click(0, 0).Click(2000, 0).Click(1000, 800).Run();
  s.Key(324).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(725));
  // The two points have different heights, 300 and 100, to show that a chain's line keeps its
  // place whatever the height of the points.
  s.Click(4000, 300).Click(6000, 100).Run();
  std::vector<TEntRec> dims = OfKind(VXEntDim);
  ASSERT_EQ(dims.size(), 3u);
  // The first step after the key draws its first extension line beyond the
  // dimension it starts from; the later ones leave the shared line out.
  EXPECT_EQ(dims[0].dim.dmse1, 0);
  EXPECT_EQ(dims[1].dim.dmse1, 0);
  EXPECT_GT(dims[1].dim.dmexo2, dims[0].dim.dmexo2);
  EXPECT_EQ(dims[2].dim.dmse1, 1);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(Val(dims[i].dim.dmpt1.x), dims[i - 1].dim.dmpt2.x) << i;
    EXPECT_NEAR(Val(dims[i].dim.dmpt3.y), dims[0].dim.dmpt3.y, 0.5) << i;  // the same line
  }
  EXPECT_NEAR(dims[1].dim.dmdis, 2000, 0.01);
  s.Key(349).Run();  // the series ends; the settings are as before it
  EXPECT_EQ(DimSettingsGet().DimSuppressExt1, 0);
  EXPECT_EQ(s.Prompt(), s.Msg(422));
  EXPECT_EQ(s.KeyLabel(11), s.Msg(3703, 8));  // the overall dimension of the chain is offered
  s.Key(340).Run();
  dims = OfKind(VXEntDim);
  ASSERT_EQ(dims.size(), 4u);
  EXPECT_EQ(Val(dims[3].dim.dmpt1.x), 0);
  EXPECT_EQ(Val(dims[3].dim.dmpt2.x), 6000);
  // The overall dimension runs from the first point of the chain to its last, 0 to 6000, and needs
  // its own row so that it does not lie on the chain's line.
  EXPECT_NEAR(Val(dims[3].dim.dmpt3.y), dims[0].dim.dmpt3.y + 768, 0.5);  // one increment further out
  EXPECT_EQ(s.KeyLabel(11), "");  // not after the overall dimension
}

TEST_F(DimSessionTest, ABaselineSeriesStartsEveryDimensionAtTheFirstPoint) {
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(301);
  s.Click(0, 0).Click(2000, 0).Click(1000, 800).Run();
  s.Key(323).Click(3500, 0).Click(5000, 0).Run();
  const std::vector<TEntRec> dims = OfKind(VXEntDim);
  ASSERT_EQ(dims.size(), 3u);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(Val(dims[i].dim.dmpt1.x), 0) << i;
    // The increment number counts rows from the measured points: the single dimension is row 1,
    // and the series adds rows 2 and 3, each 768 above the one before.
    EXPECT_EQ(dims[i].dim.dminc, i + 1) << i;
    EXPECT_NEAR(dims[i].dim.dmpt3.y - dims[i - 1].dim.dmpt3.y, 768, 0.5) << i;
  }
  EXPECT_NEAR(dims[2].dim.dmdis, 5000, 0.01);
  s.Key(349).Run();
  EXPECT_EQ(s.KeyLabel(11), "");  // no overall dimension after a baseline series
}

TEST_F(DimSessionTest, PointsFromALineACircleOrAnArc) {
  TEntRec line;
  EntInit(line, VXEntLin);
  line.lin.pt1 = {0, 3000, 0};
  line.lin.pt2 = {1500, 3000, 0};
  Add(line);
  TEntRec circle;
  EntInit(circle, VXEntCrc);
  circle.arc.Center = {0, 0, 0};
  circle.arc.Radius = 100;
  Add(circle);
  TEntRec arc;
  EntInit(arc, VXEntArc);
  arc.arc.Center = {4000, 0, 0};
  arc.arc.Radius = 500;
  arc.arc.Startang = 0;
  arc.arc.Endang = float(std::numbers::pi / 2);
  Add(arc);
  TEntRec text;
  EntInit(text, VXEntTxt);
  text.text.start = {4000, 3000, 0};
  text.text.txtsiz = 100;
  text.text.aspect = 1;
  StrFromView(text.text.txt, 255, "A");
  Add(text);
  struct Case {
    int16_t direction;
    TVec3 pick;
    TVec3 p1, p2;
  } cases[] = {
      {0, {0, 100, 0}, {100, 0, 0}, {-100, 0, 0}},
      {2, {0, 100, 0}, {0, 100, 0}, {0, -100, 0}},
      {0, {750, 3000, 0}, {0, 3000, 0}, {1500, 3000, 0}},
      {2, {4354, 354, 0}, {4500, 0, 0}, {4000, 500, 0}},
  };
  for (const Case& c : cases) {
    TDimSettings d = DimSettingsGet();
    d.DimDirection = c.direction;
    ASSERT_TRUE(DimSettingsPut(d));
    const size_t before = OfKind(VXEntDim).size();
    ScriptedSession s(kLeft, kBottom, kScale);
    s.Start(301);
    s.Key(320).Run();
    EXPECT_EQ(s.Prompt(), s.Msg(692));
    // The second click places the dimension line, well away from the entity.
    s.Click(c.pick.x, c.pick.y).Click(c.pick.x + 2000, c.pick.y + 2000).Run();
    if (s.Prompt() == s.Msg(757)) s.Key(349).Run();  // a text too wide stays where it was computed
    const std::vector<TEntRec> dims = OfKind(VXEntDim);
    // Dimensions from earlier cases stay in the drawing, so the count is relative and the newest
    // one is read from the back of the list.
    ASSERT_EQ(dims.size(), before + 1) << c.pick.x;
    const TEntDimPart& m = dims.back().dim;
    EXPECT_NEAR(Val(m.dmpt1.x), c.p1.x, 0.01) << c.pick.x;
    EXPECT_NEAR(Val(m.dmpt1.y), c.p1.y, 0.01) << c.pick.x;
    EXPECT_NEAR(Val(m.dmpt2.x), c.p2.x, 0.01) << c.pick.x;
    EXPECT_NEAR(Val(m.dmpt2.y), c.p2.y, 0.01) << c.pick.x;
    EXPECT_EQ(s.Prompt(), s.Msg(692));  // the next entity is asked
  }
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(301);
  // A text has no points to measure, so the pick is answered with a message and the entity prompt
  // stays.
  s.Key(320).Click(4010, 3040).Run();
  EXPECT_EQ(s.Info(), s.Msg(693));
  EXPECT_EQ(s.Prompt(), s.Msg(692));
}

TEST_F(DimSessionTest, TheEntityKeySwitchesToSeparateLinesAndTexts) {
  const int steps0 = UndoStepCount();
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(301);
  s.Key(319).Run();
  EXPECT_EQ(s.Info(), s.Msg(1023));
  EXPECT_EQ(DimSettingsGet().DimAsEntity, 0);
  s.Click(0, 0).Click(3000, 0).Click(1500, 800).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(420));  // the measured length is offered for editing
  // One drawing unit is 0.79375 mm here, so 3000 units read 2381.25 mm.
  EXPECT_EQ(s.EditText(), "2381.25 mm");
  s.Key(13).Run();
  EXPECT_TRUE(OfKind(VXEntDim).empty());
  EXPECT_GE(OfKind(VXEntLin).size(), 3u);  // extension lines and the dimension line
  ASSERT_EQ(OfKind(VXEntTxt).size(), 1u);
  // All the separate pieces of one dimension must share a single undo step, as a dimension entity
  // does.
  EXPECT_EQ(UndoStepCount() - steps0, 1);
  // An edited text takes the place of the measured length.
  s.Click(0, 2000).Click(3000, 2000).Click(1500, 2800).Run();
  // The offered text has 10 characters. Twelve backspaces empty the field, and the surplus ones
  // must do no harm.
  for (int i = 0; i < 12; ++i) s.Key(8);
  s.Line("2,38 m").Run();
  ASSERT_EQ(OfKind(VXEntTxt).size(), 2u);
  EXPECT_EQ(StrView(OfKind(VXEntTxt)[1].text.txt), "2,38 m");
  EXPECT_EQ(UndoStepCount() - steps0, 2);
  s.Key(319).Run();
  EXPECT_EQ(s.Info(), s.Msg(1022));
  s.Key(349);
  EXPECT_FALSE(s.Run());
  while (UndoStepCount() > steps0) ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(OfKind(VXEntLin).empty());
  EXPECT_TRUE(OfKind(VXEntTxt).empty());
}

TEST_F(DimSessionTest, ATextThatDoesNotFitIsPlacedByTheUser) {
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(301);
  // Points 60 units apart leave no room for a text of size 96, so the dimension waits for a text
  // position and is not stored before that.
  s.Click(0, 0).Click(60, 0).Click(30, 800).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(757));
  EXPECT_TRUE(OfKind(VXEntDim).empty());
  s.Click(400, 1000).Run();
  const std::vector<TEntRec> dims = OfKind(VXEntDim);
  ASSERT_EQ(dims.size(), 1u);
  EXPECT_EQ(dims[0].dim.dmman, 1);
  EXPECT_NEAR(Val(dims[0].dim.dmtxtpt.x), 400, 0.01);
  EXPECT_NEAR(Val(dims[0].dim.dmtxtpt.y), 1000 + 48, 0.01);  // half the text size above the point
  // With automatic placing off even a fitting text is placed by the user.
  Change([](TDimSettings& d) { d.DimAutoTextPlace = 0; });
  s.Click(0, 2000).Click(3000, 2000).Click(1500, 2800).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(861));
  s.Key(349).Run();  // the text stays where it was computed
  ASSERT_EQ(OfKind(VXEntDim).size(), 2u);
  // Declining to place the text leaves the manual mark clear, unlike the dimension above whose
  // text was clicked into place.
  EXPECT_EQ(OfKind(VXEntDim)[1].dim.dmman, 0);
}

TEST_F(DimSessionTest, TheMenuReachesTheAngleAndTheLinearKeysTheSettings) {
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(300);
  s.Key(316).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(514));
  s.Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(691));
  s.Key(315).Key(342).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(700));
  EXPECT_EQ(s.KeyLabel(6), s.Msg(3546, 8));  // the linear caller's text keys
  s.Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(422));
}

TEST_F(DimSessionTest, WithStartSeriesTheMenuStartsTheLinearDimensionAtOnce) {
  Change([](TDimSettings& d) { d.DimStartSeries = 1; });
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(300);
  s.Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1033));  // the cut line of a series is asked first
  // The continuing flag is set while the series is being prepared and must be cleared when the cut
  // line is declined, or later dimensions would still be treated as a series.
  EXPECT_EQ(DimSettingsGet().DimContinuing, 1);
  s.Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(422));  // no cut line: single dimensions
  EXPECT_EQ(DimSettingsGet().DimContinuing, 0);
  s.Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(691));
}

}  // namespace

namespace {

TEST_F(DimSessionTest, TheMainMenuReachesTheDimensioningMenuAndEveryStepUndoes) {
  const int steps0 = UndoStepCount();
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(kCmdRoot);
  s.Key(349).Run();                          // page 2 of the main menu
  EXPECT_EQ(s.KeyLabel(8), s.Msg(3253, 8));  // its dimensioning key
  s.Key(322).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(691));
  // One single dimension and two chain steps make three; the overall key below adds the fourth.
  s.Key(315).Click(0, 0).Click(2000, 0).Click(1000, 800).Key(324).Click(4000, 0).Click(5500, 0).Key(349).Run();
  s.Key(340).Run();
  ASSERT_EQ(OfKind(VXEntDim).size(), 4u);
  s.Key(349).Key(349).Run();
  EXPECT_EQ(s.KeyLabel(8), s.Msg(3253, 8));  // back in the main menu
  // Each dimension is its own undo step, and moving between menus or ending the series adds none.
  EXPECT_EQ(UndoStepCount() - steps0, 4);
  while (UndoStepCount() > steps0) ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(OfKind(VXEntDim).empty());
}

}  // namespace

namespace {

TEST_F(DimSessionTest, ALeaderTakesTheTextToItsEnd) {
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(301);
  s.Click(0, 0).Click(60, 0).Click(30, 800).Run();
  ASSERT_EQ(s.Prompt(), s.Msg(757));
  s.Key(317).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(862));
  // Giving up after one point returns to placing the text and stores nothing, so the leader can be
  // started afresh.
  s.Click(30, 900).Key(349).Run();  // one point is no leader: the text is placed again
  EXPECT_EQ(s.Prompt(), s.Msg(757));
  EXPECT_TRUE(OfKind(VXEntDim).empty());
  s.Key(317).Click(30, 900).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(863));
  s.Click(600, 1500).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(864));
  s.Key(349).Run();
  std::vector<TEntRec> dims = OfKind(VXEntDim);
  ASSERT_EQ(dims.size(), 1u);
  EXPECT_EQ(dims[0].dim.dmldr, 1);
  ASSERT_EQ(dims[0].dim.dmlpts, 2);
  EXPECT_EQ(Val(dims[0].dim.dmldrpt[1].x), 600);
  EXPECT_EQ(s.Prompt(), s.Msg(422));

  // Nine points end the leader by themselves; in the exploded form its
  // lines and the text at its end are pieces of the drawing.
  Change([](TDimSettings& d) { d.DimAsEntity = 0; });
  // With separate pieces the measured text is offered for editing first, so it has to be accepted
  // with Enter before the leader key can apply.
  s.Click(0, 2000).Click(60, 2000).Click(30, 2800).Key(13).Key(317).Run();
  // The points zigzag from (100, 3000) to (1700, 3000). No ending key follows, so the return to
  // the first prompt shows that the ninth point closed the leader.
  for (int i = 0; i < 9; ++i) s.Click(100 + 200 * float(i), 3000 + 100 * float(i % 2));
  s.Run();
  EXPECT_EQ(s.Prompt(), s.Msg(422));
  EXPECT_EQ(OfKind(VXEntDim).size(), 1u);
  EXPECT_TRUE(HasLine({100, 3000, 0}, {300, 3100, 0}));
  EXPECT_TRUE(HasLine({1500, 3100, 0}, {1700, 3000, 0}));
  EXPECT_EQ(OfKind(VXEntTxt).size(), 1u);
}

}  // namespace

namespace {

TEST_F(DimSessionTest, ExplodingTurnsOnlyTheDimensionsIntoPiecesOnTheirLayers) {
  const TLglAddr other = NewLayer("DIMS2");
  const TLglAddr current = DwgCurLayer();
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(301);
  s.Click(0, 0).Click(3000, 0).Click(1500, 800).Run();
  // The current layer changes between the two dimensions, so each lies on a layer of its own. The
  // session has already handled the first one by then.
  DwgSetCurLayer(other);
  s.Click(0, 2000).Click(3000, 2000).Click(1500, 2800).Key(349);
  s.Run();
  DwgSetCurLayer(current);
  // Plain lines stand beside the dimensions to show that exploding leaves other entities alone.
  for (int i = 0; i < 3; ++i) {
    TEntRec l;
    EntInit(l, VXEntLin);
    l.lin.pt1 = {0, 4000.0f + 100 * float(i), 0};
    l.lin.pt2 = {1000, 4000.0f + 100 * float(i), 0};
    Add(l);
  }
  ASSERT_EQ(OfKind(VXEntDim).size(), 2u);
  const int steps0 = UndoStepCount();
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, 2);
  // The caller brackets the explosion with the undo step, which makes both dimensions come back
  // with one undo.
  UndoBeginStep();
  EXPECT_EQ(DimExplodeSelection(scan), 2);
  UndoEndStep(4280);
  EXPECT_TRUE(OfKind(VXEntDim).empty());
  EXPECT_EQ(OfKind(VXEntTxt).size(), 2u);
  EXPECT_GT(OfKind(VXEntLin).size(), 3u);
  // The first text lies near y 768 and the second near 2768, so 1000 separates them and tells
  // which layer each must be on.
  for (const TEntRec& t : OfKind(VXEntTxt)) EXPECT_TRUE(LglAddrEqual(t.layer, t.text.start.y > 1000 ? other : current));
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), current));
  EXPECT_EQ(UndoStepCount() - steps0, 1);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(OfKind(VXEntDim).size(), 2u);
  EXPECT_TRUE(OfKind(VXEntTxt).empty());
  // Undo removes the pieces, leaving just the three plain lines.
  EXPECT_EQ(OfKind(VXEntLin).size(), 3u);
}

}  // namespace

namespace {

TEST_F(DimSessionTest, TheExplodeKeySelectsDimensionsAndExplodesThem) {
  // The selection mode is set before the session starts, because the two clicks further down are
  // meant as opposite corners of a window.
  TEditSettings es = EditSettingsGet();
  es.selMode = 2;  // selection by window
  ASSERT_TRUE(EditSettingsPut(es));
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(301);
  s.Click(0, 0).Click(3000, 0).Click(1500, 800).Run();
  ASSERT_EQ(OfKind(VXEntDim).size(), 1u);
  s.Key(346).Run();
  // The selection's prompt reads "... kót k rozložení:", its text once and one colon.
  EXPECT_NE(s.Prompt().find(s.Msg(1250) + ":"), std::string::npos);
  EXPECT_EQ(s.Prompt().find("::"), std::string::npos);
  s.Click(-500, -1500).Click(3500, 1500).Run();  // a window around the dimension
  EXPECT_TRUE(OfKind(VXEntDim).empty());
  EXPECT_EQ(OfKind(VXEntTxt).size(), 1u);
  s.Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(422));
}

}  // namespace
