// The radius dimension through the input gate: the text on the radius line
// when it fits, outside on a leader when it does not, the fixed-length
// radius line, entities without an arc (radius and diameter), and undo.
#include <gtest/gtest.h>

#include "testing/packed.h"

#include <cmath>
#include <vector>

#include "commands/dimsym/dimmarks.h"
#include "commands/dimsym/tests/dim_fixture.h"

namespace {

class DimRadiusTest : public DimSessionFixture {};

TEST_F(DimRadiusTest, ALargeCircleGetsItsTextOnTheRadiusLine) {
  AddCircle(0, 0, 2000);
  const int steps0 = UndoStepCount();
  ScriptedSession s(-3000, -3000, 10);
  s.Start(304);
  s.Run();
  EXPECT_EQ(s.Prompt(), s.Msg(728));
  s.Click(2000, 0).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(745));
  EXPECT_EQ(s.EditText().substr(0, 1), "R");
  s.Key(13).Run();
  const std::vector<TEntRec> texts = OfKind(VXEntTxt);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(StrView(texts[0].text.txt).substr(0, 1), "R");
  EXPECT_NEAR(texts[0].text.txtsiz, 96, 1e-3);
  // Centred on the middle of the radius line.
  EXPECT_NEAR(texts[0].text.start.x + DimTextWidth(texts[0].text.txt, DimSettingsGet()) / 2, 1000, 0.01);
  EXPECT_NEAR(Val(texts[0].text.start.y), -48, 0.01);
  EXPECT_TRUE(HasLine({-96, 0, 0}, {96, 0, 0}));  // the centre cross
  EXPECT_TRUE(HasLine({0, -96, 0}, {0, 96, 0}));
  EXPECT_TRUE(OfKind(VXEntDim).empty());  // always separate pieces
  EXPECT_EQ(UndoStepCount() - steps0, 1);
  EXPECT_EQ(s.Prompt(), s.Msg(728));
  s.Key(349);
  EXPECT_FALSE(s.Run());
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(OfKind(VXEntTxt).empty());
  EXPECT_EQ(OfKind(VXEntLin).size(), 0u);
}

TEST_F(DimRadiusTest, ASmallCircleAsksForTheTextOutside) {
  AddCircle(0, 0, 50);
  ScriptedSession s(-3000, -3000, 10);
  s.Start(304);
  s.Click(50, 0).Key(13).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(730));
  EXPECT_TRUE(OfKind(VXEntTxt).empty());
  s.Click(600, 400).Run();
  const std::vector<TEntRec> texts = OfKind(VXEntTxt);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_GT(Val(texts[0].text.start.x), 50);  // right of the leader's end
  EXPECT_EQ(s.Prompt(), s.Msg(728));
}

TEST_F(DimRadiusTest, AFixedLengthOfZeroBecomesTwiceTheSquaredPixelSize) {
  AddCircle(0, 0, 2000);
  ScriptedSession s(-3000, -3000, 10);
  s.Start(304);
  s.Key(340).Line("0").Run();
  s.Click(2000, 0).Key(13).Run();
  EXPECT_TRUE(HasLine({2000, 0, 0}, {1800, 0, 0}));  // 2 x 10 x 10 from the circle
  EXPECT_FALSE(HasLine({-96, 0, 0}, {96, 0, 0}));    // no centre cross
}

TEST_F(DimRadiusTest, RadiusAndDiameterRefuseAnEntityWithoutAnArc) {
  TEntRec e;
  EntInit(e, VXEntLin);
  e.lin.pt1 = {0, 0, 0};
  e.lin.pt2 = {1000, 0, 0};
  Add(e);
  for (int16_t cmd : {304, 303}) {
    ScriptedSession s(-3000, -3000, 10);
    s.Start(cmd);
    s.Click(500, 0).Run();
    EXPECT_EQ(s.Info(), s.Msg(6496)) << cmd;
    if (cmd == 303) {  // the diameter names the missing circle first
      ASSERT_GE(s.InfoLog().size(), 2u);
      EXPECT_EQ(s.InfoLog()[s.InfoLog().size() - 2], s.Msg(731));
    }
    EXPECT_EQ(s.Prompt(), s.Msg(728)) << cmd;
  }
}

}  // namespace
