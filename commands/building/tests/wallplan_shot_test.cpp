// A small plan drawn through the wall commands: a closed room of four walls
// joined at every corner (the last corner by the automatic join), an inner
// wall meeting it, and a window and a door inserted; drawn
// as the work window shows it and compared with a reviewed reference.
#include "commands/building/tests/wall_session.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"
#include "testing/imagecompare.h"

namespace {

constexpr int kW = 420, kH = 320;
constexpr int16_t kF2 = 316, kExit = 349;

class WallPlanShotTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(shot_.Start(kW, kH));
  }
  void TearDown() override {
    shot_.Stop();
    WallSession::TearDown();
  }
  // The window's world from (-500, -500), 20 units a pixel.
  void PlanView() {
    SetWorldWindow(-500, -500, -500 + 20.0f * (kW - 1), -500 + 20.0f * (kH - 1));
    KernelGlobals->PixelSize = 20;
  }
  // White walls 300 wide, seen in the plan view; the picture cleared.
  void StartInPlanView() {
    Dwg()->pen.color = 15;
    Dwg()->WallWidth = 300;
    PlanView();
    shot_.Clear();
  }
  TWorkShot shot_;
};

TEST_F(WallPlanShotTest, ARoomWithAnInnerWallAWindowAndADoor) {
  Dwg()->pen.color = 15;
  Dwg()->WallWidth = 300;
  {
  ScriptedSession s(-1000, -1000, 10);
  s.Start(kCmdWallDraw);
  // The room, closed at its first corner by the automatic join (on in a
  // drawing that has not set it).
  s.Click(0, 0).Click(6000, 0).Click(6000, 4000).Click(0, 4000).Click(0, 0).Key(kExit).Run();
  // An inner wall 150 wide from the lower wall to the upper one.
  Dwg()->WallWidth = 150;
  s.Click(2500, 150).Click(2500, 3850).Key(kExit).Key(kExit).Run();
  }
  ASSERT_EQ(Walls().size(), 5u);
  for (const TEntRec& w : Walls()) EXPECT_GE(Juncs(w).size(), 2u);

  {
  ScriptedSession o(-1000, -1000, 10);
  o.Start(kCmdWallOpening);
  o.Key(kF2).Click(3500, 150).Click(5000, 150).Click(4000, 800).Run();  // a window in the lower wall
  o.Key(315).Click(2500 - 80, 1000).Click(2500 - 80, 1900).Click(2000, 1200).Run();  // a door in the inner wall
  o.Key(kExit);
  o.Run();
  }
  int openings = 0;
  for (const TEntRec& w : Walls()) openings += int(Openings(w).size());
  ASSERT_EQ(openings, 2);

  PlanView();
  shot_.Clear();
  for (TEntRec e : AllEntities()) DrawEntPlain(e, 1);
  EXPECT_TRUE(testimage::ImageMatchesReference(shot_.Shot(), (std::string(AD_TEST_DATA_DIR) + "/wall_plan.png")));
}

// What the work window shows while the walls are drawn is what a fresh
// drawing of them shows: the walls met at a chain's closing corner and by
// an inner wall's ends are drawn anew as their ends and faces change, and
// keep no old end across the corner or face across the tee.
TEST_F(WallPlanShotTest, TheWallsMetByAChainsEndAreDrawnAnewAsTheyJoin) {
  StartInPlanView();
  {
  ScriptedSession s(-1000, -1000, 10);
  s.Start(kCmdWallDraw);
  PlanView();
  s.Click(0, 0).Click(6000, 0).Click(6000, 4000).Click(0, 4000).Click(0, 0).Key(kExit).Run();
  s.Click(2500, 0).Click(2500, 4000).Key(kExit).Key(kExit).Run();
  }
  ASSERT_EQ(Walls().size(), 5u);
  const QImage drawn = shot_.Shot();
  shot_.Clear();
  for (TEntRec e : AllEntities()) DrawEntPlain(e, 1);
  const QImage fresh = shot_.Shot();
  ASSERT_EQ(drawn.size(), fresh.size());
  int differ = 0;
  for (int y = 0; y < fresh.height(); ++y)
    for (int x = 0; x < fresh.width(); ++x) differ += drawn.pixel(x, y) != fresh.pixel(x, y);
  EXPECT_LE(differ, 4) << "pixels that differ between the walls as drawn and drawn afresh";
}

// The click that closes a chain on its first point leaves that corner open
// until the chain is ended, and draws the chain's first wall again with the
// closing wall: the window is wiped before that click, and afterwards shows
// the first wall, the closing wall and the wall before it (drawn again with
// its new corner) as a fresh drawing of those three does, each end across
// the open corner.
TEST_F(WallPlanShotTest, TheClosingClickDrawsTheFirstWallAgainWithTheOpenCorner) {
  StartInPlanView();
  ScriptedSession s(-1000, -1000, 10);
  s.Start(kCmdWallDraw);
  PlanView();
  s.Click(0, 0).Click(6000, 0).Click(6000, 4000).Click(0, 4000).Run();
  shot_.Clear();
  s.Move(300, 300).Click(0, 0).Run();
  const std::vector<TEntRec> w = Walls();
  ASSERT_EQ(w.size(), 4u);
  ASSERT_EQ(Juncs(w[0]).size(), 1u);  // open until the chain ends
  DragClear();
  const QImage drawn = shot_.Shot();
  shot_.Clear();
  for (size_t i : {0u, 2u, 3u}) {
    TEntRec e = w[i];
    DrawEntPlain(e, 1);
  }
  const QImage fresh = shot_.Shot();
  ASSERT_EQ(drawn.size(), fresh.size());
  int differ = 0, lit = 0;
  for (int y = 0; y < fresh.height(); ++y)
    for (int x = 0; x < fresh.width(); ++x) {
      differ += drawn.pixel(x, y) != fresh.pixel(x, y);
      lit += fresh.pixel(x, y) != fresh.pixel(0, 0);
    }
  EXPECT_GT(lit, 500);
  EXPECT_LE(differ, 4) << "pixels that differ between the walls drawn by the closing click and drawn afresh";
  s.Key(kExit).Key(kExit);
  s.Run();
}

}  // namespace
