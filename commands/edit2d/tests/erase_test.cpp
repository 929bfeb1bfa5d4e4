// Erase and partial erase: the pieces the cut points leave of lines, 3D
// lines, circles, arcs and ellipses, the refusals, the split that cannot
// make its second piece, and the commands through the input gate.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "commands/edit2d/transform/erasecmds.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/expansion/hatch/hatching.h"

namespace {

constexpr int16_t kSF10 = 349;

class EraseTest : public EditFixture {};

TEST_F(EraseTest, LinePiecesByWhereTheCutPointsFall) {
  struct Case {
    const char* what;
    TVec3 c1, c2;
    int lines;
    float ax, bx;  // the first line's ends afterwards
  } cases[] = {
      {"both beyond one end", {-10, 1, 0}, {-5, 0, 0}, 1, 0, 100},
      {"one at each end", {0, 0, 0}, {100, 0, 0}, 1, 0, 100},
      {"one beyond, one inside", {-10, 0, 0}, {40, 3, 0}, 1, 40, 100},
      {"inside and beyond the far end", {60, 0, 0}, {120, 0, 0}, 1, 0, 60},
      {"both inside: split", {70, 2, 0}, {30, -2, 0}, 2, 0, 30},
  };
  for (const Case& c : cases) {
    ClearDrawing();
    TEntRec l = Line(0, 0, 100, 0);
    UndoBeginStep();
    ASSERT_TRUE(PartialEraseEntity(l, c.c2, c.c1, TVec3{}));
    UndoEndStep(3403);
    EXPECT_EQ(CountKind(VXEntLin), c.lines) << c.what;
    const TEntRec r = Get(l);
    EXPECT_NEAR(r.lin.pt1.x, c.ax, 1e-3) << c.what;
    EXPECT_NEAR(r.lin.pt2.x, c.bx, 1e-3) << c.what;
    if (c.lines == 2) {
      // The second piece is right behind the first, in its group.
      TEntRec second{};
      ASSERT_TRUE(EntGet(second, r.next));
      EXPECT_NEAR(second.lin.pt1.x, 70, 1e-3);
      EXPECT_NEAR(second.lin.pt2.x, 100, 1e-3);
      // Undo brings back one line.
      ASSERT_TRUE(UndoStepGlobal());
      EXPECT_EQ(CountKind(VXEntLin), 1);
      EXPECT_NEAR(Get(l).lin.pt2.x, 100, 1e-3);
    }
  }
}

TEST_F(EraseTest, ASplit3DLineGetsTheZOfItsCut) {
  TEntRec e;
  EntInit(e, VXEntLn3);
  e.lin.pt1 = {0, 0, 0};
  e.lin.pt2 = {100, 0, 40};
  ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  ASSERT_TRUE(PartialEraseEntity(e, TVec3{50, 0, 0}, TVec3{50, 0, 0}, TVec3{}));
  EXPECT_NEAR(Get(e).lin.pt2.z, 20, 1e-3);
  TEntRec second{};
  ASSERT_TRUE(EntGet(second, Get(e).next));
  EXPECT_NEAR(second.lin.pt1.z, 20, 1e-3);
}

TEST_F(EraseTest, CirclesOpenAndArcsShortenOrSplit) {
  TEntRec c = Circle(0, 0, 10);
  // Cuts at 0 and pi/2, the third point at pi/4: that quarter goes.
  ASSERT_TRUE(PartialEraseEntity(c, TVec3{0, 10, 0}, TVec3{10, 0, 0}, TVec3{7, 7, 0}));
  TEntRec r = Get(c);
  EXPECT_EQ(r.kind, VXEntArc);
  EXPECT_NEAR(r.arc.Startang, std::numbers::pi_v<float> / 2, 1e-4);
  EXPECT_NEAR(r.arc.Endang, 2 * std::numbers::pi_v<float>, 1e-4);
  TEntRec c2 = Circle(50, 0, 10);
  ASSERT_TRUE(PartialEraseEntity(c2, TVec3{50, 10, 0}, TVec3{60, 0, 0}, TVec3{40, 0, 0}));
  r = Get(c2);
  EXPECT_NEAR(r.arc.Startang, 0, 1e-4);
  EXPECT_NEAR(r.arc.Endang, std::numbers::pi_v<float> / 2, 1e-4);

  // Both cuts outside the arc: it stays as it was.
  TEntRec a = Arc(0, 100, 10, 0, std::numbers::pi_v<float> / 2);
  ASSERT_TRUE(PartialEraseEntity(a, TVec3{-10, 100, 0}, TVec3{0, 90, 0}, TVec3{-7, 93, 0}));
  EXPECT_NEAR(Get(a).arc.Endang, std::numbers::pi_v<float> / 2, 1e-5);
  // Cut in its middle: two arcs with one centre, the second from the later cut.
  const int before = CountKind(VXEntArc);
  const float a1 = std::numbers::pi_v<float> / 8, a2 = 3 * std::numbers::pi_v<float> / 8;
  ASSERT_TRUE(PartialEraseEntity(a, TVec3{10 * std::cos(a2), 100 + 10 * std::sin(a2), 0},
                                 TVec3{10 * std::cos(a1), 100 + 10 * std::sin(a1), 0},
                                 TVec3{10 * std::cos(std::numbers::pi_v<float> / 4), 100 + 10 * std::sin(std::numbers::pi_v<float> / 4), 0}));
  EXPECT_EQ(CountKind(VXEntArc), before + 1);
  r = Get(a);
  EXPECT_NEAR(r.arc.Endang, a1, 1e-4);
  TEntRec second{};
  ASSERT_TRUE(EntGet(second, r.next));
  EXPECT_NEAR(second.arc.Startang, a2, 1e-4);
  EXPECT_NEAR(second.arc.Endang, std::numbers::pi_v<float> / 2, 1e-4);
  EXPECT_NEAR(second.arc.Center.y, 100, 1e-4);
}

TEST_F(EraseTest, AFullEllipseOpensAndAnEllipticArcSplitsWithNormalisedAngles) {
  TEntRec e;
  EntInit(e, VXEntEll);
  e.ell.cent = {0, 0, 0};
  e.ell.rads = {20, 10, 0};
  e.ell.ang1 = 0;
  e.ell.ang2 = 2 * std::numbers::pi_v<float>;
  ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
  // Cuts on the x and y axes, the third point between them: that quarter goes.
  ASSERT_TRUE(PartialEraseEntity(e, TVec3{0, 10, 0}, TVec3{20, 0, 0}, TVec3{10, 5, 0}));
  TEntRec r = Get(e);
  EXPECT_NEAR(r.ell.ang1, std::numbers::pi_v<float> / 2, 1e-4);
  EXPECT_NEAR(r.ell.ang2, 2 * std::numbers::pi_v<float>, 1e-4);
  // An elliptic arc through direction 0, cut twice after it: the second
  // piece's angles come back normalised.
  TEntRec a;
  EntInit(a, VXEntEll);
  a.ell.cent = {100, 0, 0};
  a.ell.rads = {20, 20, 0};
  a.ell.ang1 = 3 * std::numbers::pi_v<float> / 2;
  a.ell.ang2 = 5 * std::numbers::pi_v<float> / 2;
  ASSERT_TRUE(EntAdd(a, Dwg()->pen, CurLayer()));
  const float c1 = std::numbers::pi_v<float> / 8, c2 = std::numbers::pi_v<float> / 4;
  ASSERT_TRUE(PartialEraseEntity(a, TVec3{100 + 20 * std::cos(c2), 20 * std::sin(c2), 0},
                                 TVec3{100 + 20 * std::cos(c1), 20 * std::sin(c1), 0},
                                 TVec3{100 + 20 * std::cos(0.6f), 20 * std::sin(0.6f), 0}));
  TEntRec second{};
  ASSERT_TRUE(EntGet(second, Get(a).next));
  EXPECT_EQ(second.kind, VXEntEll);
  EXPECT_LT(second.ell.ang1, 2 * std::numbers::pi_v<float>);
  EXPECT_GE(second.ell.ang2, second.ell.ang1);
  EXPECT_NEAR(second.ell.ang1, c2, 1e-4);
}

TEST_F(EraseTest, ASplitWhoseSecondPieceCannotBeMadeChangesNothing) {
  TEntRec l = Line(0, 0, 100, 0);
  // The layer refuses new entities: the copy fails.
  TLyrRec lyr;
  ASSERT_TRUE(GetLyr(CurLayer(), lyr));
  TEntRec e = Get(l);
  const TLglAddr layer = e.layer;
  e.layer = TLglAddr{0xFFFF, 0};  // a copy onto no layer cannot be made
  EXPECT_FALSE(PartialEraseEntity(e, TVec3{70, 0, 0}, TVec3{30, 0, 0}, TVec3{}));
  (void)layer;
  EXPECT_EQ(CountKind(VXEntLin), 1);
  EXPECT_NEAR(Get(l).lin.pt1.x, 0, 1e-4);
  EXPECT_NEAR(Get(l).lin.pt2.x, 100, 1e-4);
  EXPECT_EQ(ShellStatus().info, ScriptedSession::Msg(5041));
}

TEST_F(EraseTest, TheAngleHelpers) {
  EXPECT_NEAR(AngleNormalize(-std::numbers::pi_v<float> / 2), 3 * std::numbers::pi_v<float> / 2, 1e-5);
  EXPECT_NEAR(AngleNormalize(5 * std::numbers::pi_v<float>), std::numbers::pi_v<float>, 1e-4);
  float s = 7, e = 1;
  ArcAnglesNormalize(s, e);
  EXPECT_LT(s, 2 * std::numbers::pi_v<float>);
  EXPECT_GE(e, s);
  float a = 0;
  AngleRaiseTo(a, -1, 0);
  EXPECT_NEAR(a, 2 * std::numbers::pi_v<float> - 1, 1e-5);
}

TEST_F(EraseTest, TheEraseCommandDeletesEachSelectionInOneStepAndF9LeadsToThePartialErase) {
  TEditSettings es;
  EditSettingsDefaults(es);
  es.selMode = 2;
  ASSERT_TRUE(EditSettingsPut(es));
  TEntRec a = Line(0, 0, 10, 0), b = Line(0, 20, 10, 20);
  (void)a, (void)b;
  ScriptedSession s;
  s.Start(566);
  s.Click(-1, -1).Click(11, 1).Run();
  EXPECT_EQ(CountKind(VXEntLin), 1);
  s.Click(-1, 19).Click(11, 21).Run();
  EXPECT_EQ(CountKind(VXEntLin), 0);
  EXPECT_EQ(UndoStepCount(), 2);
  // F9: partial erase of a new line, Shift+F10 back to erase, again to leave.
  TEntRec l = Line(0, 50, 100, 50);
  s.Key(323).Click(50, 50).Click(20, 50).Click(80, 50).Run();
  EXPECT_EQ(CountKind(VXEntLin), 2);
  EXPECT_EQ(SelSetCount(10), 0);  // the highlight is off again
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
  (void)l;
}

TEST_F(EraseTest, ThePartialEraseRefusesOtherKindsAndSeriesMembers) {
  TEntRec t = Text(0, 0, "x");
  TEntRec p;
  EntInit(p, VXEntMrk);
  p.mrk.mrkpnt = {200, 200, 0};
  ASSERT_TRUE(EntAdd(p, Dwg()->pen, CurLayer()));
  TEntRec l = Line(0, 100, 100, 100);
  l.user0 = 100;
  ASSERT_TRUE(EntUpdate(l));
  ScriptedSession s;
  s.Start(581);
  s.Click(200, 200).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(319));
  s.Click(50, 100).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2245));
  // F6 twice leaves the layer search as it was, with both messages.
  const bool search = ScanLayerSearchOn();
  s.Key(320).Run();
  s.Key(320).Run();
  EXPECT_EQ(ScanLayerSearchOn(), search);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(318));
  (void)t;
}

}  // namespace
