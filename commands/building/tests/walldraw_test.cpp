// The wall drawing command through the input gate: chains of straight walls
// joined at their corners, walls refused, the axis options, the three
// kinds of arc wall, the back-step, the automatic join at a chain's ends
// (a ring closed on its first point is joined there when the chain ends),
// the zone question, undo and redo, and the Czech texts of its prompts and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/base/lengthinput.h"
#include "kernel/database/undo.h"

#include "commands/building/tests/wall_session.h"
#include "shell/dbstubs.h"
#include "shell/globalescape.h"
#include "shell/kernelwire.h"
#include "commands/edit2d/editkit.h"
#include "commands/building/walls/wallchain.h"
#include "kernel/geometry/waco.h"

namespace {

constexpr int16_t kF1 = 315, kF2 = 316, kF3 = 317, kF6 = 320, kF7 = 321, kF8 = 322, kF10 = 324;
constexpr int16_t kS1 = 340, kS9 = 348, kExit = 349;

class WallDrawTest : public WallSession {};

using Seg = TPlanSeg;

// The plan lines of the walls as the plan draws them.
std::vector<Seg> PlanLines(const std::vector<TEntRec>& walls) {
  std::vector<Seg> out;
  for (const TEntRec& w : walls)
    for (const Seg& l : WallPlanLines(w)) out.push_back(l);
  return out;
}

bool Near(const TVec3& p, const TVec3& q, float tol) {
  return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol;
}

// The plan lines with an end within 150 of the corner c, turned by quarter
// turns about the point m, each as its two ends in x order, sorted.
std::vector<Seg> CornerOutline(const std::vector<Seg>& lines, const TVec3& c, const TVec3& m, int quarters) {
  std::vector<Seg> out;
  auto turn = [&](TVec3 p) {
    for (int k = 0; k < quarters; ++k) p = TVec3{m.x - (p.y - m.y), m.y + (p.x - m.x), 0};
    return TVec3{std::round(p.x), std::round(p.y), 0};
  };
  for (const Seg& l : lines) {
    if (!Near(l.a, c, 150) && !Near(l.b, c, 150)) continue;
    Seg t{turn(l.a), turn(l.b)};
    if (t.b.x < t.a.x || (t.b.x == t.a.x && t.b.y < t.a.y)) std::swap(t.a, t.b);
    out.push_back(t);
  }
  auto less = [](const Seg& p, const Seg& q) {
    return std::tie(p.a.x, p.a.y, p.b.x, p.b.y) < std::tie(q.a.x, q.a.y, q.b.x, q.b.y);
  };
  std::sort(out.begin(), out.end(), less);
  return out;
}

std::string Show(const std::vector<Seg>& v) {
  std::string t;
  for (const Seg& l : v)
    t += "(" + std::to_string(int(l.a.x)) + "," + std::to_string(int(l.a.y)) + ")-(" + std::to_string(int(l.b.x)) +
         "," + std::to_string(int(l.b.y)) + ") ";
  return t;
}

TEST_F(WallDrawTest, AChainOfStraightWallsIsJoinedAtItsCornersOneUndoStepAWall) {
  ScriptedSession s;
  s.Start(kCmdWallDraw);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Utf8(s.Prompt()), "Počáteční bod stěny:");
  s.Click(0, 0).Click(1000, 0).Click(1000, 800).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Další bod stěny:");
  EXPECT_EQ(Utf8(s.KeyLabel(1)), "Střed");
  EXPECT_EQ(Utf8(s.KeyLabel(5)), "Šířka");
  std::vector<TEntRec> w = Walls();
  ASSERT_EQ(w.size(), 2u);
  for (const TEntRec& e : w) {
    EXPECT_EQ(e.wall.Bound.IsArc, 0);
    EXPECT_FLOAT_EQ(e.wall.Bound.Width, 100);
    EXPECT_FLOAT_EQ(e.wall.Bound.Base, 0);
    EXPECT_FLOAT_EQ(e.wall.Bound.Hite, 3000);
    ASSERT_EQ(Juncs(e).size(), 1u);
    EXPECT_EQ(Juncs(e)[0].junc.Kind, 1);  // a mitred corner
  }
  // The first wall's front is carried to the outer corner of the join.
  EXPECT_NEAR(w[0].wall.Bound.Front - w[0].wall.Bound.Back, 1050, 1e-2);
  EXPECT_EQ(UndoStepCount(), 2);

  // The chain ends with Shift+F10, the command with a second one.
  s.Key(kExit).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Počáteční bod stěny:");
  s.Key(kExit);
  EXPECT_FALSE(s.Run());

  // Undo takes the second wall and its corner away; redo brings both back.
  ASSERT_TRUE(UndoStepGlobal());
  w = Walls();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_TRUE(Juncs(w[0]).empty());
  EXPECT_NEAR(w[0].wall.Bound.Front - w[0].wall.Bound.Back, 1000, 1e-2);
  ASSERT_TRUE(RedoStep());
  ASSERT_EQ(Walls().size(), 2u);
  EXPECT_EQ(Juncs(Walls()[0]).size(), 1u);
}

TEST_F(WallDrawTest, WallsBackOverTheLastOneOrWithoutLengthAreRefused) {
  ScriptedSession s;
  s.Start(kCmdWallDraw);
  s.Click(0, 0).Click(0, 0).Run();  // a pick at the chain point: no wall
  EXPECT_TRUE(Walls().empty());
  s.Click(1000, 0).Click(0, 0).Run();  // straight back over the first wall
  EXPECT_EQ(Utf8(s.Info()), "Stěna nesmí vést zpět po předchozí stěně.");
  EXPECT_EQ(Walls().size(), 1u);
  EXPECT_EQ(UndoStepCount(), 1);  // the refused wall left no step
}

TEST_F(WallDrawTest, TheAxisOptionsPutTheWallBesideThePickedLine) {
  struct Case {
    int16_t key;
    float across;  // the axis's offset from the picked line, towards the right of the drawing direction
    const char* info;
  } cases[] = {
      {kF6, 0, "Osa stěny uprostřed."},
      {kF7, 50, "Stěna vpravo od zadané čáry."},
      {kF8, -50, "Stěna vlevo od zadané čáry."},
  };
  float y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ScriptedSession s;
    s.Start(kCmdWallDraw);
    s.Key(c.key).Run();
    EXPECT_EQ(Utf8(s.Info()), c.info);
    s.Click(0, y).Click(2000, y).Key(kExit).Key(kExit);
    s.Run();
    const TEntRec w = Walls().back();
    EXPECT_FLOAT_EQ(w.wall.ExCenter, c.across);
    // Drawn along +x: the right side is -y.
    EXPECT_NEAR(AxisEnd(w, -1).y, y - c.across, 1e-3);
    y += 1000;
  }
}

TEST_F(WallDrawTest, ArcWallsThroughThreePointsAroundACentreAndTangentially) {
  ScriptedSession s;
  s.Start(kCmdWallDraw);
  // Through three points: from (0, 0) to (2000, 0) over (1000, 1000): a half circle clockwise.
  s.Click(0, 0).Key(kF2).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Oblouk, druhý bod:");
  s.Click(2000, 0).Click(1000, 1000).Run();
  std::vector<TEntRec> w = Walls();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].wall.Bound.IsArc, 1);
  EXPECT_NEAR(w[0].wall.Bound.Axis, -1000, 1e-2);  // clockwise: a negative radius
  EXPECT_NEAR(w[0].wall.Bound.Nx, 1000, 1e-2);
  EXPECT_NEAR(w[0].wall.Bound.Front - w[0].wall.Bound.Back, 1000 * float(M_PI), 1);
  // Three points in a line give no arc and ask for the end point again.
  s.Click(4000, 0).Click(3000, 0).Run();
  EXPECT_EQ(Utf8(s.Info()), "Oblouk nelze sestrojit.");
  EXPECT_EQ(Walls().size(), 1u);
  EXPECT_EQ(Utf8(s.Prompt()), "Oblouk, druhý bod:");

  // Back to straight walls, on from (2000, 0) to (2000, -1000).
  s.Key(kExit).Click(2000, -1000).Run();
  ASSERT_EQ(Walls().size(), 2u);
  // Around a centre: centre (3000, -1000), end towards (5000, -1000), counter-clockwise
  // (down and round); F1 makes it clockwise, a second F1 counter-clockwise again.
  s.Key(kF1).Click(3000, -1000).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Oblouk, směr konce:");
  EXPECT_FALSE(FnKeyBar().slot[1].on);
  s.Key(kF1).Run();
  EXPECT_TRUE(FnKeyBar().slot[1].on);
  s.Key(kF1).Run();
  EXPECT_FALSE(FnKeyBar().slot[1].on);
  s.Click(3000, -1000).Run();  // on the centre: asked again
  EXPECT_EQ(Utf8(s.Info()), "Koncový bod nesmí ležet ve středu.");
  s.Click(5000, -1000).Run();
  w = Walls();
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[2].wall.Bound.IsArc, 1);
  EXPECT_NEAR(w[2].wall.Bound.Axis, 1000, 1e-2);
  EXPECT_NEAR(AxisEnd(w[2], 1).x, 4000, 1);  // the end moved onto the circle
  EXPECT_NEAR(AxisEnd(w[2], 1).y, -1000, 1);

  // Tangentially on from the end of that arc at (4000, -1000), running up there.
  s.Key(kExit).Key(kF3).Click(5000, -2000).Run();
  w = Walls();
  ASSERT_EQ(w.size(), 4u);
  const TEntRec& t = w[3];
  EXPECT_EQ(t.wall.Bound.IsArc, 1);
  TVec3 dPrev, dNew;
  const TVec3 joint = AxisEnd(w[2], 1);
  WaCoDirection(w[2].wall.Bound, joint, dPrev);
  WaCoDirection(t.wall.Bound, joint, dNew);
  EXPECT_NEAR(dPrev.x * dNew.x + dPrev.y * dNew.y, 1, 1e-3);  // no kink at the joint
  EXPECT_EQ(Juncs(t).size(), 1u);
  EXPECT_EQ(UndoStepCount(), 4);
}

TEST_F(WallDrawTest, BackStepRemovesTheLastWallsAndGivesThePreviousOneItsLengthBack) {
  ScriptedSession s;
  s.Start(kCmdWallDraw);
  s.Click(0, 0).Click(1000, 0).Click(1000, 1000).Click(0, 1000).Run();
  ASSERT_EQ(Walls().size(), 3u);
  EXPECT_EQ(Utf8(s.KeyLabel(19)), "Zpět");
  s.Key(kS9).Run();
  std::vector<TEntRec> w = Walls();
  ASSERT_EQ(w.size(), 2u);
  // The chain goes on from where the removed wall began.
  s.Click(1000, 2000).Run();
  w = Walls();
  ASSERT_EQ(w.size(), 3u);
  EXPECT_NEAR(AxisEnd(w[2], 1).y, 2000, 1e-2);
  EXPECT_NEAR(AxisEnd(w[2], -1).x, 1000, 1e-2);
  // Three back-steps empty the chain; a fourth deletes the layer's last entity, a fifth finds none.
  s.Key(kS9).Key(kS9).Key(kS9).Run();
  EXPECT_TRUE(Walls().empty());
  Line(0, -500, 500, -500);
  s.Key(kS9).Run();
  EXPECT_TRUE(AllEntities().empty());
  s.Key(kS9).Run();
  EXPECT_EQ(Utf8(s.Info()), "Hladina neobsahuje žádný prvek");
}

// A→B→C joined at B; the back-step over B→C is one undo step labelled
// "Vymazat" that also gives A→B's end back at B; one Zpět puts the drawing
// back as it was before the back-step, A→B's end at its corner again.
TEST_F(WallDrawTest, TheBackStepIsOneUndoStepThatOneZpetTakesBackWhole) {
  WallDeleteSettleInstall();
  TUndoLabels labels;
  UndoSetStatePort(&labels);
  ScriptedSession s;
  s.Start(kCmdWallDraw);
  s.Click(0, 0).Click(2000, 0).Click(2000, 2000).Run();
  ASSERT_EQ(Walls().size(), 2u);
  const std::string before = WallsPicture();
  EXPECT_NEAR(AxisEnd(Walls()[0], 1).x, 2050, 1e-2) << "A→B reaches its outer corner";
  const int steps = UndoStepCount();
  s.Key(kS9).Run();
  EXPECT_EQ(UndoStepCount(), steps + 1);
  EXPECT_EQ(labels.undo, "Vymazat");
  std::vector<TEntRec> w = Walls();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_NEAR(AxisEnd(w[0], 1).x, 2000, 1e-2) << "A→B ends at B again";
  EXPECT_TRUE(Juncs(w[0]).empty());
  s.Key(kExit).Key(kExit);
  EXPECT_FALSE(s.Run());
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(WallsPicture(), before);
  EXPECT_EQ(UndoStepCount(), steps);
  UndoSetStatePort(nullptr);
}

// Every way of deleting B→C of A→B→C (joined at B) takes A→B's junction
// at B away with it, and one Zpět gives back the drawing as it was before
// the delete: B→C, and A→B's end and junction part at B.
TEST_F(WallDrawTest, ZpetAfterAJoinedWallsDeleteGivesTheJoinBack) {
  WallDeleteSettleInstall();
  RegisterGlobalEscape();  // the keys a menu does not read itself
  TEditSettings es;
  EditSettingsDefaults(es);
  es.selMode = 2;  // a window picks what lies inside it
  ASSERT_TRUE(EditSettingsPut(es));
  // Each way starts with the chain A→B→C still open in the wall command.
  // The chain's walls are one group, whose end B→C hands over to A→B when
  // it goes; with A→B ending a group of its own nothing but the settle
  // touches A→B.
  const auto key520 = [](ScriptedSession& s) {
    s.Key(kExit).Key(kExit).Run();
    s.Start(1110);
    s.Key(520).Key(kExit).Run();
  };
  struct Case {
    const char* what;
    void (*remove)(ScriptedSession&);
    bool ownGroups;
  } cases[] = {
      {"the back-step Shift+F9", [](ScriptedSession& s) { s.Key(kS9).Key(kExit).Key(kExit).Run(); }, false},
      {"the delete key 520 in the walls menu", key520, false},
      {"the delete key 520, each wall a group of its own", key520, true},
      {"the erase command",
       [](ScriptedSession& s) {
         s.Key(kExit).Key(kExit).Run();
         s.Start(566);
         s.Click(1800, -200).Click(2200, 2200).Key(kExit).Run();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (TEntRec e : AllEntities()) EntDelete(e);
    ScriptedSession s;
    s.Start(kCmdWallDraw);
    s.Click(0, 0).Click(2000, 0).Click(2000, 2000).Run();
    ASSERT_EQ(Walls().size(), 2u);
    ASSERT_EQ(Juncs(Walls()[0]).size(), 1u);
    if (c.ownGroups) {
      TEntRec first = Walls()[0];
      ASSERT_TRUE(EntEndGroup(first));
    }
    const std::string before = WallsPicture();
    c.remove(s);
    ASSERT_EQ(Walls().size(), 1u) << "B→C deleted";
    EXPECT_TRUE(Juncs(Walls()[0]).empty()) << "A→B keeps no junction naming B→C";
    ASSERT_TRUE(UndoStepGlobal());
    const std::vector<TEntRec> w = Walls();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(Juncs(w[0]).size(), 1u) << "A→B's junction part at B";
    EXPECT_NEAR(AxisEnd(w[0], 1).x, 2050, 1e-2) << "A→B's end at its outer corner";
    EXPECT_EQ(WallsPicture(), before);
  }
}

TEST_F(WallDrawTest, TheChainRingHoldsFortyWalls) {
  TWallChainRing r;
  WallChainRingInit(r);
  EXPECT_TRUE(WallChainRingIsEmpty(r));
  std::vector<TEntRec> made;
  for (int i = 0; i < 41; ++i) {
    made.push_back(AddWall(Dwg()->pen, 0, float(i) * 200, 1000, float(i) * 200));
    WallChainRingPush(r, made.back(), TVec3{0, float(i) * 200, 0});
  }
  TEntRec w;
  for (int i = 40; i >= 1; --i) {
    ASSERT_TRUE(WallChainRingGetWall(r, w)) << i;
    EXPECT_EQ(w.index, made[size_t(i)].index);
    TVec3 p;
    ASSERT_TRUE(WallChainRingGetPoint(r, p));
    EXPECT_FLOAT_EQ(p.y, float(i) * 200);
    WallChainRingPop(r);
  }
  // The oldest entry was overwritten by the 41st push.
  EXPECT_TRUE(WallChainRingIsEmpty(r));
  EXPECT_FALSE(WallChainRingGetWall(r, w));
}

TEST_F(WallDrawTest, TheAutomaticJoinTiesAChainsEndsToWallsFoundThere) {
  TEntRec a = AddWall(Dwg()->pen, 0, 0, 0, 2000);
  TEntRec b = AddWall(Dwg()->pen, 3000, 0, 3000, 2000);
  ScriptedSession s;
  s.Start(kCmdWallDraw);
  s.Run();
  EXPECT_TRUE(FnKeyBar().slot[10].on);  // on in a drawing that has not set it
  s.Click(0, 1000).Click(3000, 1000).Key(kExit).Run();
  a = Reread(a), b = Reread(b);
  ASSERT_EQ(Walls().size(), 3u);
  const TEntRec n = Walls()[2];
  EXPECT_EQ(Juncs(n).size(), 2u);  // both ends on the sides of a and b
  EXPECT_EQ(Juncs(a).size(), 1u);
  EXPECT_EQ(Juncs(b).size(), 1u);
  // Junctions of the side joins take colour 9 unless the switch gives them the wall's.
  for (const TEntRec& j : Juncs(n)) EXPECT_EQ(j.color, 9);
  s.Key(kF10).Run();
  EXPECT_EQ(Utf8(s.Info()), "Automatické napojení stěn vypnuto.");
  EXPECT_EQ(WallSettingsGet().autoJoin, 0);
  EXPECT_FALSE(FnKeyBar().slot[10].on);
  s.Key(kF10).Run();
  EXPECT_EQ(Utf8(s.Info()), "Automatické napojení stěn zapnuto.");
  EXPECT_EQ(WallSettingsGet().autoJoin, 1);
  s.Key(kS1).Run();
  EXPECT_TRUE(JuncWallColour());
  JuncWallColour() = false;
}

TEST_F(WallDrawTest, WithoutAZoneTheZoneIsAskedFirst) {
  TLyrRec l;
  const TLglAddr plain = NewLayer("PLAIN");
  DwgSetCurLayer(plain);
  ScriptedSession s;
  s.Start(kCmdWallDraw);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Utf8(s.Prompt()), "Vyberte zónu:");
  (void)l;
}

TEST_F(WallDrawTest, TypedWidthAndAxisOffset) {
  ScriptedSession s;
  s.Start(kCmdWallDraw);
  s.Key(319).Run();  // F5
  EXPECT_EQ(Utf8(s.Prompt()).find("Zadejte šířku"), 0u);
  s.Line("250").Run();
  double v = 0;
  StrToDis(Str255("250"), v);
  EXPECT_NEAR(Dwg()->WallWidth, v, 1e-3);
  // An offset as large as the width: the factor 1, shown by slot 9.
  s.Key(323).Line("250").Run();
  EXPECT_NEAR(WallSettingsGet().axisFactor, 1, 1e-5);
  EXPECT_TRUE(FnKeyBar().slot[9].on);
  EXPECT_FALSE(FnKeyBar().slot[6].on);
  s.Click(0, 0).Click(3000, 0).Run();
  ASSERT_EQ(Walls().size(), 1u);
  EXPECT_NEAR(Walls()[0].wall.ExCenter, v, 1e-3);
  EXPECT_NEAR(Walls()[0].wall.Bound.Width, v, 1e-3);
  // Without a width the typed offset gives factor 0.
  Dwg()->WallWidth = 0;
  s.Key(kExit).Key(323).Line("100").Run();
  EXPECT_FLOAT_EQ(WallSettingsGet().axisFactor, 0);
}

TEST_F(WallDrawTest, AClosedChainWithoutTheAutomaticJoinLeavesItsFirstCornerOpen) {
  ScriptedSession s;
  s.Start(kCmdWallDraw);
  s.Key(kF10).Run();  // the join switched off
  EXPECT_EQ(Utf8(s.Info()), "Automatické napojení stěn vypnuto.");
  s.Click(0, 0).Click(2000, 0).Click(2000, 2000).Click(0, 2000).Click(0, 0).Key(kExit).Run();
  std::vector<TEntRec> w = Walls();
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(Juncs(w[0]).size(), 1u);  // joined to the second wall only
  EXPECT_EQ(Juncs(w[3]).size(), 1u);
  // With the join on, the chain's last end meets the first wall's start.
  for (TEntRec e : w) EntDelete(e);
  s.Key(kF10).Click(0, 0).Click(2000, 0).Click(2000, 2000).Click(0, 2000).Click(0, 0).Key(kExit).Run();
  w = Walls();
  ASSERT_EQ(w.size(), 4u);
  for (const TEntRec& e : w) EXPECT_EQ(Juncs(e).size(), 2u);
  EXPECT_EQ(Juncs(w[0])[0].junc.Kind, 1);
}

// A square clicked round and closed on its first point: the closing click
// stores the wall with its corner to the wall before it and leaves the
// chain's first corner open (both walls' ends drawn across it); Shift+F10
// ends the chain and joins that corner, one undo step of its own labelled as
// every wall's. Then the closing corner's plan lines are the next corner's
// turned a quarter about the square's centre. The back-step before the
// chain is ended takes the closing wall away and leaves the first wall as
// it was; Zpět after the end takes the join first, then the closing wall.
TEST_F(WallDrawTest, AChainClosedOnItsFirstPointIsJoinedThereWhenTheChainEnds) {
  const TVec3 start{0, 0, 0}, next{2000, 0, 0}, centre{1000, 1000, 0};
  TUndoLabels labels;
  UndoSetStatePort(&labels);
  ScriptedSession s;
  s.Start(kCmdWallDraw);
  s.Click(0, 0).Click(2000, 0).Click(2000, 2000).Click(0, 2000).Run();
  const int steps = UndoStepCount();
  auto joinedSquare = [&](const char* when) {
    SCOPED_TRACE(when);
    const std::vector<TEntRec> w = Walls();
    ASSERT_EQ(w.size(), 4u);
    for (const TEntRec& e : w) {
      EXPECT_EQ(Juncs(e).size(), 2u);
      // Both ends carried 50 to the outer corners.
      EXPECT_NEAR(e.wall.Bound.Front - e.wall.Bound.Back, 2100, 1e-2);
    }
    const std::vector<Seg> lines = PlanLines(w);
    const std::vector<Seg> closing = CornerOutline(lines, start, centre, 1), other = CornerOutline(lines, next, centre, 0);
    EXPECT_FALSE(closing.empty());
    EXPECT_EQ(Show(closing), Show(other));
  };
  // Walls `first` and `last` of an open chain: each with one junction (its
  // free end has none), 2050 long.
  auto freeEnds = [&](const TEntRec& first, const TEntRec& last) {
    EXPECT_EQ(Juncs(first).size(), 1u);
    EXPECT_EQ(Juncs(last).size(), 1u);
    EXPECT_NEAR(first.wall.Bound.Front - first.wall.Bound.Back, 2050, 1e-2);
    EXPECT_NEAR(last.wall.Bound.Front - last.wall.Bound.Back, 2050, 1e-2);
  };
  // The first corner open: the first wall's start and the closing wall's
  // end free at the chain's first point, each wall's end line across it.
  auto openSquare = [&](const char* when) {
    SCOPED_TRACE(when);
    const std::vector<TEntRec> w = Walls();
    ASSERT_EQ(w.size(), 4u);
    freeEnds(w[0], w[3]);
    EXPECT_NEAR(AxisEnd(w[0], -1).x, 0, 1e-2);
    EXPECT_NEAR(AxisEnd(w[0], -1).y, 0, 1e-2);
    EXPECT_NEAR(AxisEnd(w[3], 1).x, 0, 1e-2);
    EXPECT_NEAR(AxisEnd(w[3], 1).y, 0, 1e-2);
    const std::vector<Seg> lines = PlanLines(w);
    auto across = [&](TVec3 p, TVec3 q) {
      return std::any_of(lines.begin(), lines.end(), [&](const Seg& l) {
        return (Near(l.a, p, 0.5f) && Near(l.b, q, 0.5f)) || (Near(l.a, q, 0.5f) && Near(l.b, p, 0.5f));
      });
    };
    EXPECT_TRUE(across({0, -50, 0}, {0, 50, 0})) << Show(lines);   // the first wall's start
    EXPECT_TRUE(across({-50, 0, 0}, {50, 0, 0})) << Show(lines);  // the closing wall's end
  };
  s.Click(0, 0).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Další bod stěny:");  // the chain goes on until it is ended
  openSquare("closed");
  EXPECT_EQ(UndoStepCount(), steps + 1);  // the wall and its corner to the wall before it
  EXPECT_EQ(labels.undo.rfind("Stěna", 0), 0u) << labels.undo;

  // The back-step over the closing wall: the wall before it has its end
  // back, the first wall is as it was.
  s.Key(kS9).Run();
  std::vector<TEntRec> w = Walls();
  ASSERT_EQ(w.size(), 3u);
  freeEnds(w[0], w[2]);
  EXPECT_NEAR(AxisEnd(w[0], -1).x, 0, 1e-2);
  EXPECT_NEAR(AxisEnd(w[2], 1).x, 0, 1e-2);
  EXPECT_NEAR(AxisEnd(w[2], 1).y, 2000, 1e-2);

  // Closed again, then ended: the corner is joined in a step of its own.
  s.Click(0, 0).Run();
  openSquare("closed again");
  const int closedSteps = UndoStepCount();
  labels.undo.clear();
  s.Key(kExit).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Počáteční bod stěny:");
  joinedSquare("ended");
  EXPECT_EQ(UndoStepCount(), closedSteps + 1);
  EXPECT_EQ(labels.undo.rfind("Stěna", 0), 0u) << labels.undo;
  s.Key(kExit);
  EXPECT_FALSE(s.Run());

  // Zpět: the join goes and the corner is open again; a second one takes
  // the closing wall. Obnov brings both back.
  ASSERT_TRUE(UndoStepGlobal());
  openSquare("join undone");
  ASSERT_TRUE(UndoStepGlobal());
  w = Walls();
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(Juncs(w[0]).size(), 1u);
  EXPECT_NEAR(w[0].wall.Bound.Front - w[0].wall.Bound.Back, 2050, 1e-2);
  ASSERT_TRUE(RedoStep());
  openSquare("wall redone");
  ASSERT_TRUE(RedoStep());
  joinedSquare("join redone");
  UndoSetStatePort(nullptr);
}

// With the walls beside the picked lines the ring closes on the picked
// first point all the same, and the chain's end joins it.
TEST_F(WallDrawTest, ARingOfWallsBesideThePickedLinesIsJoinedWhenTheChainEnds) {
  for (const int16_t side : {kF7, kF8}) {
    SCOPED_TRACE(side);
    for (TEntRec e : Walls()) EntDelete(e);
    ScriptedSession s;
    s.Start(kCmdWallDraw);
    s.Key(side).Click(0, 0).Click(2000, 0).Click(2000, 2000).Click(0, 2000).Click(0, 0).Run();
    std::vector<TEntRec> w = Walls();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(Juncs(w[0]).size(), 1u);
    EXPECT_EQ(Juncs(w[3]).size(), 1u);
    s.Key(kF6).Key(kExit).Run();
    for (const TEntRec& e : Walls()) EXPECT_EQ(Juncs(e).size(), 2u);
    s.Key(kExit);
    s.Run();
  }
}

TEST_F(WallDrawTest, TheCallerCanStartTheChainAtItsPoint) {
  TWallStartArgRec arg{TVec3{500, 500, 0}, 1};
  ScriptedSession s;
  s.Start(kCmdWallDraw, &arg);
  s.Click(1500, 500).Run();
  ASSERT_EQ(Walls().size(), 1u);
  EXPECT_NEAR(AxisEnd(Walls()[0], -1).x, 500, 1e-3);
}

}  // namespace
