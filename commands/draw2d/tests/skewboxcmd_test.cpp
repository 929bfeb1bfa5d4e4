// The skew box command (1014) through the input gate: a vertical box on a
// rectangle base with its surface and volume, a box with a rising edge of
// its own, a degenerate box refused, and undo back to the start.
#include "commands/draw2d/shapes3d/skewboxcmd.h"

#include <gtest/gtest.h>

#include "commands/draw2d/polyzoomcmds.h"
#include "commands/draw2d/tests/curve_ents.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "libs/vxformat/le.h"

namespace {

class SkewBoxTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    SkewBoxSettings() = TSkewBoxSettings{};
    KernelGlobals->CurBase = 0;
    KernelGlobals->CurHite = 0;
  }
  ScriptedSession s{-6400, -4800, 16};
};

TEST_F(SkewBoxTest, AVerticalBoxOnARectangleReportsItsSurfaceAndVolume) {
  SkewBoxSettings().vertical = 1;
  SkewBoxSettings().boxHeight = 3 * 128;
  const int steps = UndoStepCount();
  s.Start(1014);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5054));
  s.Click(0, 0).Click(1280, 640).Run();
  const auto boxes = Ents(VXEntBlk);
  ASSERT_EQ(boxes.size(), 1u);
  const TEntRec& b = boxes[0];
  EXPECT_FLOAT_EQ(b.blk.spnt2.x, 1280);
  EXPECT_FLOAT_EQ(b.blk.spnt2.y, 0);
  EXPECT_FLOAT_EQ(b.blk.spnt3.y, 640);
  EXPECT_FLOAT_EQ(b.blk.spnt4.z, 384);
  Str255 t, a;
  GetMsgText16(6153, t, 255);
  MsgAddArea(t, 255, 190.0f * 128 * 128);
  MsgAdd(t, 255, 6154);
  MsgAddVolume(t, 255, 150.0f * 128 * 128 * 128);
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(t.str()));
  EXPECT_EQ(UndoStepCount(), steps + 1);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5054)) << "the next box";
  s.Key(kKeyShiftF10).Run();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Ents(VXEntBlk).empty()) << "undo takes the box away";
}

TEST_F(SkewBoxTest, AParallelogramBaseWithARisingEdge) {
  SkewBoxSettings().baseMode = 1;
  SkewBoxSettings().heightMode = 2;
  KernelGlobals->CurHite = 256;
  s.Start(1014);
  s.Click(0, 0).Click(1280, 0).Click(256, 640).Click(128, 128).Run();
  const auto boxes = Ents(VXEntBlk);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FLOAT_EQ(boxes[0].blk.spnt3.x, 256);
  EXPECT_FLOAT_EQ(boxes[0].blk.spnt4.x, 128);
  EXPECT_FLOAT_EQ(boxes[0].blk.spnt4.z, 256) << "up to the top height";
}

TEST_F(SkewBoxTest, ABoxWithoutHeightIsRefused) {
  SkewBoxSettings().vertical = 1;
  SkewBoxSettings().heightMode = 2;  // base and top height both 0
  s.Start(1014);
  s.Click(0, 0).Click(1280, 640).Run();
  EXPECT_TRUE(Ents(VXEntBlk).empty());
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(5347)));
}

}  // namespace

namespace {

// One session through the input gate: a line's length measured and
// written, an area summed with a hole, the isometric view and back, a skew
// box and a slab; then every step undone back to the drawing with the line alone.
TEST_F(SkewBoxTest, ASessionMeasuresSumsTurnsBuildsAndUndoesToTheStart) {
  AddLineEnt(0, 0, 1280, 0);
  const int start = UndoStepCount();
  s.Start(kCmdMeasure);
  s.Key(kKeyF1 + 2).Click(640, 0).Key(kKeyF1).Click(0, 256).Run();
  ASSERT_EQ(Ents(VXEntTxt).size(), 1u) << "the length is written";
  s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run();
  // The area: a square of 1280 with a hole of 640 subtracted.
  RegisterPolylineAndZoomCommands();
  s.Start(kCmdArea);
  s.Click(0, 512).Click(1280, 512).Click(1280, 1792).Click(0, 1792).Key(kKeyShiftF10).Run();
  s.Key(kKeyShiftF1 + 5).Click(256, 768).Click(896, 768).Click(896, 1408).Click(256, 1408).Key(kKeyShiftF10).Run();
  Str255 a;
  AreaToStr(a, 1280.0f * 1280 - 640.0f * 640);
  EXPECT_NE(s.Info().find(a.str()), std::string::npos) << s.Info();
  s.Key(kKeyShiftF10).Run();
  // The isometric view and back to the plan.
  s.Start(kCmdView);
  s.Key(kKeyF1 + 5).Run();
  EXPECT_EQ(CurrentViewKind(), 1);
  s.Key(kKeyF1).Run();
  EXPECT_EQ(CurrentViewKind(), 0);
  s.Key(kKeyShiftF10).Run();
  // A vertical box.
  SkewBoxSettings().vertical = 1;
  s.Start(1014);
  s.Click(2560, 0).Click(3840, 640).Key(kKeyShiftF10).Run();
  ASSERT_EQ(Ents(VXEntBlk).size(), 1u);
  // A slab: the object mode word asks for slabs, a parallelogram face.
  PutLeI16(Dwg()->view + kVsObjectMode, 2);
  s.Start(1015);
  s.Click(0, 2560).Click(1280, 2560).Click(256, 3200).Key(kKeyShiftF10).Run();
  ASSERT_EQ(Ents(VXEntSlb).size(), 1u);
  // Undo back to the start.
  while (UndoStepCount() > start) ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(Ents(VXEntBlk).empty());
  EXPECT_TRUE(Ents(VXEntSlb).empty());
  EXPECT_TRUE(Ents(VXEntTxt).empty());
  EXPECT_EQ(Ents().size(), 1u) << "the line alone";
}

}  // namespace
