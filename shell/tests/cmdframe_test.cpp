// Tests of the command frame: the size query, entering, a step that asks
// again and one that ends, leaving (with and without its Leave), an Enter
// that ends at once, and a row without Step.
#include "shell/cmdframe.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/base/globals.h"

namespace {

struct TCountState {
  int32_t state;
  int32_t popped, asked, answers, left;
};

std::string g_log;

void EnterCount(TCountState& s) {
  s.popped = 1;
  g_log += "E";
}
bool StepCount(TCountState& s) {
  g_log += "S";
  return ++s.answers >= 2;  // the second answer ends
}
void AskCount(TCountState& s, int16_t& result) {
  ++s.asked;
  g_log += "A";
  result = 530;
}
void LeaveCount(TCountState& s) {
  ++s.left;
  g_log += "L";
}

constexpr TCmdFrame<TCountState> kCount{4001, "count", EnterCount, StepCount, AskCount, LeaveCount};
constexpr TCmdFrame<TCountState> kOnce{4002, "once", EnterCount, nullptr, AskCount};
constexpr TCmdFrame<TCountState> kNothingToAsk{4003, "nothing to ask", [](TCountState& s) { s.state = 0; }, StepCount,
                                               AskCount};

class CmdFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    g_log.clear();
  }
  TCountState s{};
};

TEST_F(CmdFrameTest, QueryAnswersTheStateSize) {
  KernelGlobals->CmdStateSize = 0;
  EXPECT_EQ(CmdFrameHandler<kCount>(kModeQuery, nullptr, nullptr), 0);
  EXPECT_EQ(KernelGlobals->CmdStateSize, int16_t(sizeof(TCountState)));
}

TEST_F(CmdFrameTest, AsksUntilStepSaysDone) {
  EXPECT_EQ(RunCmdFrame(kCount, kModeEnter, &s), 530);
  EXPECT_EQ(s.state, 1);
  EXPECT_EQ(RunCmdFrame(kCount, kModeStep, &s), 530);  // asked again
  EXPECT_EQ(RunCmdFrame(kCount, kModeStep, &s), kResultDone);
  EXPECT_EQ(s.state, 0);
  EXPECT_EQ(g_log, "EASAS");
  EXPECT_EQ(s.left, 0);
}

TEST_F(CmdFrameTest, LeaveGivesBackAndEnds) {
  RunCmdFrame(kCount, kModeEnter, &s);
  EXPECT_EQ(RunCmdFrame(kCount, kModeLeave, &s), kResultDone);
  EXPECT_EQ(s.state, 0);
  EXPECT_EQ(g_log, "EAL");
  // A row without Leave only ends.
  g_log.clear();
  RunCmdFrame(kOnce, kModeEnter, &s);
  EXPECT_EQ(RunCmdFrame(kOnce, kModeLeave, &s), kResultDone);
  EXPECT_EQ(g_log, "EA");
}

TEST_F(CmdFrameTest, NoStepEndsAtTheFirstAnswerAndAnEnterMayEndAtOnce) {
  RunCmdFrame(kOnce, kModeEnter, &s);
  EXPECT_EQ(RunCmdFrame(kOnce, kModeStep, &s), kResultDone);
  EXPECT_EQ(s.asked, 1);
  TCountState t{};
  g_log.clear();
  EXPECT_EQ(RunCmdFrame(kNothingToAsk, kModeEnter, &t), kResultDone);
  EXPECT_EQ(t.asked, 0);
  EXPECT_EQ(g_log, "");
}

}  // namespace
