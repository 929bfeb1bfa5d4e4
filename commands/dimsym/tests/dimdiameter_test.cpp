// The diameter dimension through the input gate: across the circle with
// the text at the centre, outside on a leader with or without a shoulder,
// the leader's least length, the offered text, and undo.
#include <gtest/gtest.h>

#include "testing/packed.h"

#include <string>
#include <vector>

#include "commands/dimsym/tests/dim_fixture.h"

namespace {

class DimDiameterTest : public DimSessionFixture {};

constexpr float kArrows2 = 0.5f * 96 * 3;  // two arrow lengths at the default settings

TEST_F(DimDiameterTest, ALargeCircleIsDimensionedAcrossWithTheTextAtTheCentre) {
  AddCircle(0, 0, 2000);
  const int steps0 = UndoStepCount();
  ScriptedSession s(-3000, -3000, 10);
  s.Start(303);
  s.Click(2000, 0).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(729));
  ASSERT_FALSE(s.EditText().empty());
  EXPECT_EQ(static_cast<unsigned char>(s.EditText()[0]), 176);  // the diameter sign of message 1317
  s.Key(13).Run();
  const std::vector<TEntRec> texts = OfKind(VXEntTxt);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(static_cast<unsigned char>(texts[0].text.txt[1]), 176);
  bool fromNear = false, toFar = false;
  for (const TEntRec& e : OfKind(VXEntLin)) {
    for (const TVec3* p : {&e.lin.pt1, &e.lin.pt2}) {
      fromNear |= std::fabs(p->x - 2000) < 0.5f && std::fabs(p->y) < 0.5f;
      toFar |= std::fabs(p->x + 2000) < 0.5f && std::fabs(p->y) < 0.5f;
    }
  }
  EXPECT_TRUE(fromNear);
  EXPECT_TRUE(toFar);
  EXPECT_FALSE(HasLine({2000, 0, 0}, {-2000, 0, 0}));  // a gap for the text
  EXPECT_EQ(UndoStepCount() - steps0, 1);
  EXPECT_EQ(s.Prompt(), s.Msg(728));
  s.Key(349);
  EXPECT_FALSE(s.Run());
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(OfKind(VXEntTxt).empty());
  EXPECT_TRUE(OfKind(VXEntLin).empty());
}

TEST_F(DimDiameterTest, WithoutAutomaticPlacingTheLeaderPointIsAsked) {
  AddCircle(0, 0, 2000);
  TDimSettings d = DimSettingsGet();
  d.DimAutoTextPlace = 0;
  ASSERT_TRUE(DimSettingsPut(d));
  ScriptedSession s(-3000, -3000, 10);
  s.Start(303);
  s.Click(2000, 0).Key(13).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(730));
  EXPECT_TRUE(OfKind(VXEntTxt).empty());
}

TEST_F(DimDiameterTest, LeadersOfASmallCircle) {
  struct Case {
    float x, y;
    bool shoulder;
  } cases[] = {
      {600, 0, false},    // right, horizontal
      {-600, 30, false},  // left, just above the horizontal
      {-600, -30, true},  // left, just below: the direction lies near -pi
      {400, 400, true},
  };
  for (const Case& c : cases) {
    for (const TEntRec& e : OfKind(VXEntLin)) {
      TEntRec r = e;
      EntDelete(r);
    }
    for (const TEntRec& e : OfKind(VXEntTxt)) {
      TEntRec r = e;
      EntDelete(r);
    }
    AddCircle(0, 0, 50);
    ScriptedSession s(-3000, -3000, 10);
    s.Start(303);
    s.Click(50, 0).Key(13).Run();
    ASSERT_EQ(s.Prompt(), s.Msg(730)) << c.x;
    s.Click(c.x, c.y).Run();
    const float d = std::atan2(c.y, c.x);
    const TVec3 nearPt{50 * std::cos(d), 50 * std::sin(d), 0};
    const TVec3 end{c.x, c.y, 0};
    EXPECT_TRUE(HasLine(nearPt, end)) << c.x << " " << c.y;  // one leader from the circle
    const bool right = nearPt.x > 0;
    EXPECT_EQ(HasLine(end, {end.x + (right ? 1 : -1) * kArrows2 / 2, end.y, 0}), c.shoulder) << c.x << " " << c.y;
    ASSERT_EQ(OfKind(VXEntTxt).size(), 1u);
    if (right) {
      EXPECT_GE(Val(OfKind(VXEntTxt)[0].text.start.x), end.x);
    }
    EXPECT_TRUE(HasLine({-96, 0, 0}, {96, 0, 0}));  // the centre mark
    for (const TEntRec& e : OfKind(VXEntCrc)) {
      TEntRec r = e;
      EntDelete(r);
    }
  }
}

TEST_F(DimDiameterTest, ALeaderIsAtLeastTwoArrowsLong) {
  AddCircle(0, 0, 50);
  ScriptedSession s(-3000, -3000, 10);
  s.Start(303);
  s.Click(50, 0).Key(13).Click(60, 0).Run();
  EXPECT_TRUE(HasLine({50, 0, 0}, {50 + kArrows2, 0, 0}));
}

}  // namespace
