// The digitizer calibration: the two-point check, the least-squares fit and
// how it is stored, and both commands through the input gate with a tablet
// reader stand-in that stores the raw position as the real reader does.
#include "commands/draw2d/settings/digitizercmds.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "shell/fnkeys.h"

namespace {

TEST(DigitizerMaths, TwoPairsNeedLengthAndACosine) {
  struct Case {
    int32_t r1[2], r2[2];
    float d1[2], d2[2];
    bool usable;
  };
  const Case cases[] = {
      {{0, 0}, {1000, 0}, {100, 100}, {600, 100}, true},
      {{0, 0}, {1000, 0}, {100, 100}, {100, 600}, false},  // a quarter turn: cosine 0
      {{5, 5}, {5, 5}, {100, 100}, {600, 100}, false},     // one point on the tablet
      {{0, 0}, {1000, 0}, {100, 100}, {100, 100}, false},  // one point in the drawing
      {{0, 0}, {1000, 0}, {600, 100}, {100, 100}, true},   // a half turn
  };
  for (const Case& c : cases) EXPECT_EQ(DigitizerPairsUsable(c.r1, c.r2, c.d1, c.d2), c.usable);
}

TEST(DigitizerMaths, TheFitOfExactPointsHasNoResidual) {
  // x = 0.5 X + 100, y = 0.5 Y + 100: distances halved, shifted by (100, 100).
  const float raw[3][2] = {{0, 0}, {1000, 0}, {0, 1000}};
  const float dwg[3][2] = {{100, 100}, {600, 100}, {100, 600}};
  const uint8_t used[3] = {1, 1, 1};
  TDigitizerFit f;
  float res[3] = {9, 9, 9};
  ASSERT_EQ(DigitizerFitSolve(raw, dwg, used, 3, f, res), 0);
  EXPECT_NEAR(f.a, 0.5, 1e-5);
  EXPECT_NEAR(f.b, 0, 1e-5);
  EXPECT_NEAR(f.tx, 100, 1e-3);
  EXPECT_NEAR(f.ty, 100, 1e-3);
  for (float r : res) EXPECT_NEAR(r, 0, 1e-3);
}

TEST(DigitizerMaths, ALeftOutPointAndTooFewPoints) {
  // A quarter turn with scale 2; the third point is off by 10 and left out.
  const float raw[3][2] = {{0, 0}, {100, 0}, {0, 100}};
  const float dwg[3][2] = {{0, 0}, {0, -200}, {210, 0}};
  uint8_t used[3] = {1, 1, 0};
  TDigitizerFit f;
  float res[3] = {0, 0, 0};
  ASSERT_EQ(DigitizerFitSolve(raw, dwg, used, 3, f, res), 0);
  EXPECT_NEAR(f.a, 0, 1e-5);
  EXPECT_NEAR(f.b, 2, 1e-5);
  used[2] = 1;
  ASSERT_EQ(DigitizerFitSolve(raw, dwg, used, 3, f, res), 0);
  EXPECT_GT(res[2], 1) << "the bad point shows its residual";
  used[1] = used[2] = 0;
  EXPECT_EQ(DigitizerFitSolve(raw, dwg, used, 3, f, res), 2) << "one used point";
  const uint8_t all[2] = {1, 1};
  const float same[2][2] = {{5, 5}, {5, 5}};
  EXPECT_EQ(DigitizerFitSolve(same, dwg, all, 2, f, res), 2) << "coinciding raw points";
  const float zeros[2][2] = {{0, 0}, {0, 0}};
  EXPECT_EQ(DigitizerFitSolve(raw, zeros, all, 2, f, res), 1) << "every point at the origin";
}

class DigitizerCmdTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    RegisterDigitizerCommands();
    TKernelGlobals& g = *KernelGlobals;
    g.DigCalibrated = 0;
    g.DigCalibStep = 0;
  }
  // The tablet reader: the raw position of a tablet point goes to the raw
  // reference of the direct-pick value, then the point reaches the gate.
  void TabletPoint(int32_t x, int32_t y) {
    TKernelGlobals& g = *KernelGlobals;
    int32_t* t = g.DigCalibStep == 2.0f ? g.DigT2 : g.DigT1;
    ASSERT_TRUE(g.DigCalibStep == 1.0f || g.DigCalibStep == 2.0f) << "no tablet point is asked";
    t[0] = x, t[1] = y;
    g.DigPointTaken = 1;
    s.Click(0, 0).Run();
  }
  void Type(const char* v) { s.Text(v).Key(13).Run(); }
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(DigitizerCmdTest, TwoPointsGiveTheCalibration) {
  s.Start(105);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(568));
  EXPECT_EQ(s.KeyLabel(1), "") << "only the exit key";
  TabletPoint(0, 0);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(570));
  EXPECT_EQ(KernelGlobals->DigCalibStep, 1.0f) << "cleared only after x";
  Type("1");
  EXPECT_EQ(KernelGlobals->DigCalibStep, 0.0f);
  Type("1");
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(569));
  TabletPoint(1000, 0);
  Type("6");
  Type("1");
  TKernelGlobals& g = *KernelGlobals;
  EXPECT_EQ(g.DigCalibrated, 1);
  EXPECT_EQ(g.DigT2[0], 1000);
  EXPECT_GT(g.DigD2[0], g.DigD1[0]);
  EXPECT_FLOAT_EQ(g.DigD2[1], g.DigD1[1]);
  EXPECT_EQ(g.DigCalibStep, 0.0f);
  EXPECT_NE(s.Prompt(), ScriptedSession::Msg(568)) << "the command has ended";
}

TEST_F(DigitizerCmdTest, AMousePointAndShiftF10AtTheSecondPointAndABadPairKeepTheOld) {
  TKernelGlobals& g = *KernelGlobals;
  g.DigCalibrated = 1;
  g.DigD1[0] = 7;
  s.Start(105);
  s.Click(0, 0).Run();  // with the mouse: the reader stored nothing
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(8407)));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(568));
  TabletPoint(0, 0);
  Type("1");
  Type("1");
  s.Key(kKeyShiftF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(568)) << "back to the first point";
  TabletPoint(0, 0);
  Type("1");
  Type("1");
  TabletPoint(1000, 0);
  Type("1");
  Type("6");  // the drawing vector is a quarter turn from the tablet's
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(591)));
  EXPECT_EQ(g.DigCalibrated, 1) << "the old calibration stays";
  EXPECT_FLOAT_EQ(g.DigD1[0], 7);
}

TEST_F(DigitizerCmdTest, TheFitCommandTakesPointsLeavesOneOutAndFits) {
  s.Start(108);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2775));
  const int32_t raw[3][2] = {{0, 0}, {1000, 0}, {0, 1000}};
  const char* dwg[3][2] = {{"1", "1"}, {"6", "1"}, {"1", "7"}};
  for (int i = 0; i < 3; ++i) {
    TabletPoint(raw[i][0], raw[i][1]);
    Type(dwg[i][0]);
    Type(dwg[i][1]);
  }
  EXPECT_EQ(s.KeyLabel(3), "   3") << "the number from the fourth character on";
  EXPECT_EQ(s.KeyLabel(19), "Aktion");
  s.Key(kKeyShiftF1 + 8).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(2771)));
  EXPECT_NE(FnKeyBar().slot[3].hint.find(ScriptedSession::Trim(ScriptedSession::Msg(2770))), std::string::npos)
      << "the residual on the key";
  // The third point is off: left out, the fit is exact again.
  s.Key(kKeyF1 + 2).Key(kKeyShiftF1 + 8).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(2771)));
  s.Key(kKeyF1 + 1).Key(kKeyShiftF1 + 8).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(2772))) << "one point left";
  s.Key(kKeyShiftF10).Run();
  TKernelGlobals& g = *KernelGlobals;
  EXPECT_EQ(g.DigCalibrated, 1) << "the last successful fit stays";
  EXPECT_EQ(g.DigT1[0], 0);
  EXPECT_EQ(g.DigT2[0], 1000);
  EXPECT_GT(g.DigD2[0], g.DigD1[0]);
  EXPECT_NEAR(g.DigD2[1], g.DigD1[1], 1e-2) << "directions kept";
  EXPECT_EQ(g.DigCalibStep, 0.0f);
}

}  // namespace
