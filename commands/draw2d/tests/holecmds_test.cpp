// Holes of polygons and slabs through the input gate: the host is picked,
// the selection (a test double of the entity selection) is cut into it as
// one undo step, and a hole is deleted or released by a point near it.
#include "commands/draw2d/hatch/holecmds.h"

#include <gtest/gtest.h>

#include "shell/globalescape.h"
#include "commands/draw2d/polyzoomcmds.h"
#include "commands/draw2d/tests/square_polygon.h"
#include "commands/draw2d/tests/subcmd_doubles.h"
#include "commands/draw2d/tests/text_fixture.h"
#include "kernel/geometry/plinerec.h"

namespace {

class HoleTest : public TextSessionTest {
 protected:
  void SetUp() override {
    TextSessionTest::SetUp();
    RegisterGlobalEscape();
    RegisterPolylineAndZoomCommands();
    SubCmdDoubles::Install();
    HoleMode() = 0;
  }

  TEntRec Reread(const TEntRec& e) {
    TEntRec r;
    EXPECT_TRUE(EntGet(r, e.own));
    return r;
  }
  ScriptedSession s;
};

TEST_F(HoleTest, TheSelectionIsCutIntoTheHostAsOneUndoStep) {
  TEntRec host = AddSquare(VXEntSlb, 0, 0, 1024, 0, 200);
  TEntRec cand = AddSquare(VXEntPly, 256, 256, 256, 100, 200);  // above the host's plane
  TEntRec holed = AddSquare(VXEntSlb, 640, 640, 256, 0, 200);
  TEntRec inner = AddSquare(VXEntPly, 700, 700, 64, 0, 200);
  int16_t n = 0;
  UndoBeginStep();
  ASSERT_TRUE(HoleCutInto(holed, inner, n));
  UndoEndStep(4480);
  holed = Reread(holed);
  const int steps = UndoStepCount();

  s.Start(1023);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5260));
  SubCmdDoubles::Selections().push_back({cand.own, host.own, holed.own});
  s.Click(1024, 128).Run();
  host = Reread(host);
  ASSERT_EQ(HoleCount(host), 1) << "only the plain polygon became a hole";
  TEntRec hole;
  ASSERT_TRUE(HoleGetFrom(hole, host.ply.firstHole, host.file));
  EXPECT_EQ(hole.ply.npnts, 4);
  EXPECT_NEAR(hole.ply.poly[0].z, 0, 1e-3) << "moved onto the host's plane";
  EXPECT_NEAR(hole.ply.thick.z - hole.ply.poly[0].z, 200, 1e-3) << "the host's thickness";
  EXPECT_EQ(Ents(VXEntPly).size(), 0u) << "the candidate is deleted";
  EXPECT_EQ(HoleCount(Reread(holed)), 1) << "a slab with holes of its own stays as it was";
  EXPECT_EQ(UndoStepCount(), steps + 1);

  // Undo gives back the polygon and the host without the hole.
  s.Key(kKeyShiftF10).Key(kKeyShiftF10).Run();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(HoleCount(Reread(host)), 0);
  EXPECT_EQ(Reread(cand).kind, VXEntPly);
}

TEST_F(HoleTest, AHoleIsDeletedOrReleasedByAPointNearIt) {
  TEntRec host = AddSquare(VXEntPly, 0, 0, 1024, 0, 200);
  int16_t n = 0;
  TEntRec a = AddSquare(VXEntPly, 128, 128, 256, 0, 200), b = AddSquare(VXEntPly, 640, 640, 256, 0, 200);
  ASSERT_TRUE(HoleCutInto(host, a, n));
  ASSERT_TRUE(HoleCutInto(host, b, n));
  EXPECT_EQ(n, 2);

  HoleMode() = 2;
  s.Start(1023);
  s.Click(1024, 512).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5311));
  // Far from every hole: nothing.
  s.Click(512, 512).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(5100));
  EXPECT_EQ(HoleCount(Reread(host)), 2);
  // On an edge of the second hole: released as a polygon of its own.
  s.Click(640, 768).Run();
  EXPECT_EQ(HoleCount(Reread(host)), 1);
  int polygons = 0;
  for (const TEntRec& e : Ents(VXEntPly)) polygons += e.ply.poly[0].x == 640 ? 1 : 0;
  EXPECT_EQ(polygons, 1);
  // F9: delete mode; the first hole goes.
  s.Key(kKeyF1 + 8).Run();
  EXPECT_EQ(HoleMode(), 1);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5310));
  s.Click(128, 256).Run();
  EXPECT_EQ(HoleCount(Reread(host)), 0);
}

}  // namespace
