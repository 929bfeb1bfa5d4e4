// The 3D preview (3013) and the single run of command 1001 (3015) in a
// user's session: each does its one job and ends, leaving the command that
// started it waiting again.
#include <gtest/gtest.h>

#include "commands/draw2d/tests/session_fixture.h"
#include "commands/model3d/menu3d.h"
#include "commands/model3d/smallcmds.h"

#include <vector>

#include "shell/dispatch.h"
#include "shell/linkcommands.h"
#include "kernel/base/cmdnumbers.h"

namespace {

int g_previews = 0;
void FakePreview() { ++g_previews; }

// Command 1001 as a stand-in: it waits for one key and ends; the log notes
// its enter and its end.
std::vector<int> g_log;
int16_t StandIn1001(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(4);
  auto& waited = StateOf<int32_t>(state);
  if (mode == kModeEnter) {
    g_log.push_back(1);
    waited = 0;
    return kResultWait;
  }
  if (mode == kModeStep && waited == 0) {
    g_log.push_back(2);
    waited = 1;
  }
  return kResultDone;
}

// A caller that starts the command under test at its first step (a key) and
// waits at every later one, counting its steps.
int g_callerSteps = 0;
int16_t g_target = 0;
int16_t Caller(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  if (mode == kModeEnter) return kResultWait;
  if (mode != kModeStep) return kResultDone;
  return ++g_callerSteps == 1 ? g_target : int16_t(kResultWait);
}

class SmallCommandsTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    RegisterModelMenuCommands();
    RegisterCommand(kCmdView, StandIn1001);
    RegisterCommand(3712, Caller);
    saved_ = LinkCommands().preview3d;
    g_previews = g_callerSteps = 0;
    g_log.clear();
  }
  void TearDown() override {
    LinkCommands().preview3d = saved_;
    RegisterCommand(kCmdView, nullptr);
    RegisterCommand(3712, nullptr);
    SessionFixture::TearDown();
  }
  // The caller waits; one key starts the command, which runs to its end.
  void RunFromCaller(int16_t command, ScriptedSession& s) {
    g_target = command;
    s.Start(3712);
    ASSERT_TRUE(s.Run());
    s.Key(13).Run();
  }
  void (*saved_)() = nullptr;
};

TEST_F(SmallCommandsTest, ThePreviewShowsOnceAndEnds) {
  LinkCommands().preview3d = &FakePreview;
  ScriptedSession s;
  RunFromCaller(kCmdParvoPreview, s);
  EXPECT_EQ(g_previews, 1);
  EXPECT_EQ(s.Command(), 3712) << "the caller waits again";
  EXPECT_EQ(g_callerSteps, 2);
}

TEST_F(SmallCommandsTest, ThePreviewWithoutItsLinkSaysSoAndEnds) {
  LinkCommands().preview3d = nullptr;
  ScriptedSession s;
  RunFromCaller(kCmdParvoPreview, s);
  EXPECT_EQ(g_previews, 0);
  ASSERT_FALSE(s.InfoLog().empty());
  EXPECT_NE(s.InfoLog().back().find("3013"), std::string::npos) << s.InfoLog().back();
  EXPECT_EQ(s.Command(), 3712);
}

TEST_F(SmallCommandsTest, CommandRunsCommand1001OnceAndEndsWithIt) {
  ScriptedSession s;
  RunFromCaller(kCmdRun1001, s);
  EXPECT_EQ(g_log, std::vector<int>{1}) << "1001 waits for its key";
  EXPECT_EQ(s.Command(), kCmdView);
  s.Key(13).Run();
  EXPECT_EQ(g_log, (std::vector<int>{1, 2}));
  EXPECT_EQ(s.Command(), 3712) << "3015 ended with 1001";
  EXPECT_EQ(g_callerSteps, 2);
}

TEST_F(SmallCommandsTest, BothAreCommandsOfThisBuild) {
  EXPECT_TRUE(CommandBuilt(kCmdParvoPreview));
  EXPECT_TRUE(CommandBuilt(kCmdRun1001));
}

}  // namespace
