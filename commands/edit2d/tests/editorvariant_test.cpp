// The editing units in the 2D editor component's build: the steps they
// report, erase and stretch starting over while the host keeps a step, and
// the selection without wall parts.
#include <gtest/gtest.h>

#include "shell/dbstubs.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/editorvariant.h"
#include "commands/edit2d/tests/bridge_double.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/wallparts.h"

namespace {

constexpr int16_t kSF10 = 349;

class EditorVariantTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    EditorBridgeInstall(&bridge_);
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;
    EditSettingsPut(es);
  }
  void TearDown() override {
    EditorBridgeInstall(nullptr);
    EditFixture::TearDown();
  }
  TBridgeDouble bridge_;
};

TEST_F(EditorVariantTest, TheSelectionReportsItsStepsAndTakesNoWallParts) {
  WallWithOpening(0, 0, 100, 0, 10, 20, 40);
  bridge_.command = 1;
  TEntScan scan{};
  TVec3 fence[36]{};
  TSelectMsgArgRec rec{};
  rec.prompt = 323;
  rec.scan = &scan;
  rec.fence = fence;
  rec.option[0] = rec.option[1] = rec.option[2] = 1;
  ScriptedSession s;
  s.Start(503, &rec);
  s.Run();
  EXPECT_EQ(BtGetStep(), 2);
  s.Click(-20, -20).Run();
  EXPECT_EQ(BtGetStep(), 3);
  s.Click(120, 20);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(BtGetStep(), 5);
  EXPECT_EQ(SelSetCount(8), 1);  // the wall alone
  // A function key that ends the selection reports 1.
  ScriptedSession s2;
  s2.Start(503, &rec);
  s2.Key(322);
  EXPECT_FALSE(s2.Run());
  EXPECT_EQ(BtGetStep(), 1);
}

TEST_F(EditorVariantTest, EraseStartsOverWhileTheHostKeepsAStep) {
  ErasStepSet(3);  // the selection reports to another editor command
  ScriptedSession s;
  s.Start(566);
  s.Key(kSF10);
  EXPECT_TRUE(s.Run());  // back at the selection
  EXPECT_EQ(ErasStepGet(), 1);
  ErasStepSet(0);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
}

TEST_F(EditorVariantTest, EraseModeFourStartsWithThePartialErase) {
  ErasStepSet(6);
  ASSERT_EQ(ErasModeGet(), 4);
  ScriptedSession s;
  s.Start(566);
  s.Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(318));
}

TEST_F(EditorVariantTest, ThePartialErasePickEndsWithStepOneAndLeavesTwo) {
  ErasStepSet(1);
  ScriptedSession s;
  s.Start(581);
  s.Run();
  EXPECT_EQ(ErasStepGet(), 6);  // shown: the host sees the partial erase
  ErasStepSet(1);
  s.Key(kSF10);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(ErasStepGet(), 2);
  EXPECT_EQ(ErasModeGet(), 1);
}

TEST_F(EditorVariantTest, StretchReturnsToTheBasePointWhileTheHostKeepsAStep) {
  bridge_.command = kEditorCmdStretch;
  StretchStepSet(2);
  ScriptedSession s;
  s.Start(563);
  s.Click(0, 0).Click(10, 0).Run();
  EXPECT_EQ(StretchStepGet(), 2);
  s.Key(kSF10).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(339));
  s.Click(0, 0).Click(10, 0).Click(-5, -5).Run();
  EXPECT_EQ(StretchStepGet(), 3);
}

TEST_F(EditorVariantTest, StepsGoToTheCurrentCommandOnly) {
  bridge_.command = 20;
  BtSetStep(7);
  EXPECT_EQ(BtGetStep(), 0);
  bridge_.command = 3;
  BtSetStep(7);
  EXPECT_EQ(BtGetStep(), 7);
}

}  // namespace
