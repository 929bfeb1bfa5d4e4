// The wall cut through the input gate: walls crossed by the cut line keep
// the picked part and lose the openings and junctions beyond it, a pick on
// the side that goes is refused, a wall short of the line is carried up to
// it, the line can be a picked line, undo brings the wall back whole, and a
// cut out of the middle leaves two walls that share the junctions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "commands/building/tests/wall_session.h"
#include "commands/building/walls/wallcut.h"
#include "kernel/database/undo.h"
#include "kernel/database/walljunc.h"
#include "kernel/geometry/walljoin.h"

namespace {

constexpr int16_t kF1 = 315, kF8 = 322, kExit = 349;

// The cut line runs along x = 2000; walls on its right (x > 2000) go.
constexpr float kCutX = 2000;
const TVec3 kSidePoint{3000, 700, 0};

class WallCutTest : public WallSession {
 protected:
  // The cut line by two points and the side point.
  static void GiveLine(ScriptedSession& s) {
    s.Click(kCutX, -1500).Click(kCutX, 1500).Click(kSidePoint.x, kSidePoint.y).Run();
  }
  // Joins the end of `end` nearest the point to the side of `side`.
  static void Tee(TEntRec& end, TEntRec& side, const TVec3& at) {
    ASSERT_TRUE(EntGet(end, end.own) && EntGet(side, side.own));
    ASSERT_TRUE(WallJoinTee(end, side, at, false, true));
    ASSERT_TRUE(EntUpdate(end) && EntUpdate(side));
  }
  // Whether the wall has a junction whose partner is the other wall.
  static bool JoinedTo(const TEntRec& wall, const TEntRec& other) {
    for (const TEntRec& j : ::Juncs(Reread(wall))) {
      TEntRec p, pj;
      if (WallJuncGetPartner(j, p, pj) && LglAddrEqual(p.own, other.own)) return true;
    }
    return false;
  }
};

// A wall from (0, 0) to (4000, 0) with openings on both sides of the line;
// walls are picked at their faces, 50 off the axis.
TEST_F(WallCutTest, TheWallKeepsThePickedSideOrIsLeftAsItWas) {
  struct Case {
    const char* name;
    TVec3 pick;
    float back, front;  // expected along-range
    size_t openings;
    bool refused;
  } cases[] = {
      {"picked on the left: the right part goes", {1000, 50, 0}, 0, kCutX, 1, false},
      {"picked on the side point's side", {3000, 50, 0}, 0, 4000, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    TEntRec w = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
    AddOpening(w, 3, 500, 1300, 900, 2100, 100);
    AddOpening(w, 3, 2800, 3600, 900, 2100, 100);
    const std::string before = Image();
    ScriptedSession s;
    s.Start(kCmdWallCut);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(Utf8(s.Prompt()), "Zadejte první bod hraniční přímky:");
    GiveLine(s);
    EXPECT_EQ(Utf8(s.Prompt()), "Ukažte stěnu na straně, která zůstane:");
    s.Click(c.pick.x, c.pick.y).Run();
    const TEntRec now = Reread(w);
    if (c.refused) {
      EXPECT_EQ(Utf8(s.Info()), "Stěna leží na straně, která se má odříznout.");
      EXPECT_EQ(Image(), before);
    } else {
      EXPECT_EQ(Utf8(s.Info()), "1 prvek vybrán.");
      EXPECT_NEAR(now.wall.Bound.Back, c.back, 0.1f);
      // The end lies on the line, at the near face of the wall laid along it.
      EXPECT_NEAR(AxisEnd(now, 1).x, c.front, 0.1f);
      const auto o = Openings(now);
      ASSERT_EQ(o.size(), c.openings);
      EXPECT_FLOAT_EQ(o[0].wopen.Bound.Back, 500);
      // The end is a tee whose partner, the wall along the line, is gone.
      const auto j = Juncs(now);
      ASSERT_EQ(j.size(), 1u);
      EXPECT_EQ(j[0].junc.Kind, 3);
      EXPECT_EQ(Walls().size(), 1u);
    }
    s.Key(kExit).Run();
  }
}

// A slanting line: the end takes the line's direction.
TEST_F(WallCutTest, TheEndFollowsASlantingLine) {
  TEntRec w = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
  ScriptedSession s;
  s.Start(kCmdWallCut);
  s.Run();
  s.Click(1500, -1500).Click(2500, 1500).Click(3000, 0).Click(1000, 50).Run();
  const auto j = Juncs(Reread(w));
  ASSERT_EQ(j.size(), 1u);
  TVec3 a, b;
  WaCoGetLine(j[0].junc.Surf, a, b);
  // Both ends of the cut lie on x = 2000 + y / 3, the face of the thin wall
  // along the line a few hundredths off it.
  for (const TVec3& p : {a, b}) EXPECT_NEAR(p.x, kCutX + p.y / 3, 0.2f);
  EXPECT_NEAR(std::fabs(a.y - b.y), 100, 0.2f);
  s.Key(kExit).Run();
}

// Shift+F1 at the first point: the new junction in the wall's colour, else
// in colour 9.
TEST_F(WallCutTest, ShiftF1GivesTheJunctionTheWallsColour) {
  constexpr int16_t kS1 = 340;
  for (bool wallColour : {false, true}) {
    SCOPED_TRACE(wallColour);
    ClearDrawing();
    JuncWallColour() = false;
    TEntRec w = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
    ScriptedSession s;
    s.Start(kCmdWallCut);
    s.Run();
    if (wallColour) s.Key(kS1).Run();
    GiveLine(s);
    s.Click(1000, 50).Run();
    const TEntRec now = Reread(w);
    ASSERT_EQ(Juncs(now).size(), 1u);
    ASSERT_NE(now.color, 9);
    EXPECT_EQ(Juncs(now)[0].color, wallColour ? now.color : 9);
    s.Key(kExit).Run();
  }
  JuncWallColour() = false;
}

// A slanting line crossing the axis just before the end: the face of the
// tee reaches past the old end, and still the wall is cut, not split.
TEST_F(WallCutTest, ASlantingLineNearTheEndCutsWithoutASplit) {
  TEntRec w = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
  ScriptedSession s;
  s.Start(kCmdWallCut);
  s.Run();
  s.Click(2490, -1500).Click(5490, 1500).Click(4500, 0).Click(1000, 50).Run();
  ASSERT_EQ(Walls().size(), 1u);
  const TEntRec now = Reread(w);
  EXPECT_NEAR(now.wall.Bound.Back, 0, 0.1f);
  ASSERT_EQ(Juncs(now).size(), 1u);
  TVec3 a, b;
  WaCoGetLine(Juncs(now)[0].junc.Surf, a, b);
  for (const TVec3& p : {a, b}) EXPECT_NEAR(p.x, 3990 + p.y, 0.3f);
  s.Key(kExit).Run();
}

TEST_F(WallCutTest, AWallShortOfTheLineIsCarriedUpToIt) {
  TEntRec w = AddWall(Dwg()->pen, 0, 0, 1500, 0, 100, 0, 3000);
  ScriptedSession s;
  s.Start(kCmdWallCut);
  s.Run();
  GiveLine(s);
  s.Click(300, 50).Run();  // near the end away from the line
  const TEntRec now = Reread(w);
  EXPECT_NEAR(AxisEnd(now, -1).x, 0, 0.1f);
  EXPECT_NEAR(AxisEnd(now, 1).x, kCutX, 0.1f);
  ASSERT_EQ(Juncs(now).size(), 1u);
  EXPECT_EQ(Juncs(now)[0].junc.Kind, 3);
  s.Key(kExit).Run();
}

TEST_F(WallCutTest, JunctionsBeyondTheLineGoOnBothWallsThoseBeforeItStay) {
  TEntRec a = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
  TEntRec beyond = AddWall(Dwg()->pen, 3000, 0, 3000, 2000, 100, 0, 3000);
  TEntRec before = AddWall(Dwg()->pen, 1000, 0, 1000, -2000, 100, 0, 3000);
  Tee(beyond, a, TVec3{3000, 0, 0});
  Tee(before, a, TVec3{1000, 0, 0});
  ASSERT_TRUE(JoinedTo(a, beyond) && JoinedTo(beyond, a));
  ScriptedSession s;
  s.Start(kCmdWallCut);
  s.Run();
  GiveLine(s);
  s.Click(500, 50).Run();
  EXPECT_NEAR(AxisEnd(Reread(a), 1).x, kCutX, 0.1f);
  EXPECT_FALSE(JoinedTo(a, beyond));
  EXPECT_FALSE(JoinedTo(beyond, a));
  EXPECT_TRUE(Juncs(Reread(beyond)).empty());
  EXPECT_TRUE(JoinedTo(a, before));
  EXPECT_TRUE(JoinedTo(before, a));
  // The wall beyond the line was not picked: it stays where it was.
  EXPECT_NEAR(AxisEnd(Reread(beyond), 1).y, 2000, 0.1f);
  s.Key(kExit).Run();
}

TEST_F(WallCutTest, ThePickedLineCutsAndAnotherKindIsRefused) {
  TEntRec w = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
  Line(kCutX, -1500, kCutX, 1500);
  Circle(1000, 1200, 100);
  ScriptedSession s;
  s.Start(kCmdWallCut);
  s.Run();
  EXPECT_EQ(Utf8(s.KeyLabel(1)), "Úsečka");
  s.Key(kF1).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Ukažte hraniční úsečku:");
  s.Click(1100, 1200).Run();
  EXPECT_EQ(Utf8(s.Info()), "Hranicí může být jen úsečka.");
  s.Click(kCutX, 1000).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Ukažte stranu, která se má odříznout:");
  s.Click(kSidePoint.x, kSidePoint.y).Click(1000, 50).Run();
  EXPECT_NEAR(AxisEnd(Reread(w), 1).x, kCutX, 0.1f);
  EXPECT_EQ(CountKind(VXEntLin), 1);  // the line stays
  s.Key(kExit).Run();
}

TEST_F(WallCutTest, UndoBringsTheWallBackWholeAndANewLineCutsOn) {
  TEntRec w = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
  AddOpening(w, 3, 2800, 3600, 900, 2100, 100);
  TEntRec other = AddWall(Dwg()->pen, 0, 2000, 4000, 2000, 100, 0, 3000);
  const int steps = UndoStepCount();
  const std::string whole = Image();
  ScriptedSession s;
  s.Start(kCmdWallCut);
  s.Run();
  GiveLine(s);
  s.Click(1000, 50).Run();
  EXPECT_NEAR(AxisEnd(Reread(w), 1).x, kCutX, 0.1f);
  // F8: a new line at x = 3000 for the second wall, the right part going.
  s.Key(kF8).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Zadejte první bod hraniční přímky:");
  s.Click(3000, 1000).Click(3000, 3000).Click(3500, 2500).Click(500, 2050).Run();
  EXPECT_NEAR(AxisEnd(Reread(other), 1).x, 3000, 0.1f);
  EXPECT_EQ(Utf8(s.Info()), "2 prvky vybrány.");
  s.Key(kExit).Run();
  EXPECT_EQ(UndoStepCount(), steps + 2);
  UndoBackTo(steps, whole);
  EXPECT_EQ(Openings(Reread(w)).size(), 1u);
}

TEST_F(WallCutTest, ExitAtTheFirstPointGoesBackToTheWallsOnceOneWasPicked) {
  TEntRec w = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
  ScriptedSession s;
  s.Start(kCmdWallCut);
  s.Run();
  GiveLine(s);
  s.Click(1000, 50).Run();
  s.Key(kF8).Run();
  s.Key(kExit).Run();  // back to picking walls with the same line
  EXPECT_EQ(Utf8(s.Prompt()), "Ukažte stěnu na straně, která zůstane:");
  s.Key(kExit);
  EXPECT_FALSE(s.Run());  // the command ended
  (void)w;
}

// WallCutRange on its own: the three places a range can take.
TEST_F(WallCutTest, ARangeShortensEitherEndOrSplitsTheWall) {
  struct Case {
    const char* name;
    float from, to;
    std::vector<std::pair<float, float>> walls;  // along-ranges, the wall first
  } cases[] = {
      {"to the front", 2500, 4000, {{0, 2500}}},
      {"from the back", 1500, 0, {{1500, 4000}}},
      {"the middle", 1500, 2500, {{2500, 4000}, {0, 1500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    TEntRec w = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
    AddOpening(w, 3, 500, 1000, 900, 2100, 100);
    AddOpening(w, 3, 1800, 2200, 900, 2100, 100);
    AddOpening(w, 3, 3000, 3500, 900, 2100, 100);
    TEntRec back = AddWall(Dwg()->pen, 1300, 0, 1300, 2000, 100, 0, 3000);
    Tee(back, w, TVec3{1300, 0, 0});
    w = Reread(w);
    UndoBeginStep();
    UndoNoteChanged(w);
    WallCutRange(w, c.from, c.to);
    UndoEndStep(3644);
    auto walls = Walls();
    walls.erase(std::remove_if(walls.begin(), walls.end(),
                               [&](const TEntRec& e) { return LglAddrEqual(e.own, back.own); }),
                walls.end());
    ASSERT_EQ(walls.size(), c.walls.size());
    for (size_t i = 0; i < walls.size(); ++i) {
      SCOPED_TRACE(i);
      const TEntRec& e = i == 0 ? Reread(w) : walls[i];
      if (i > 0) {
        EXPECT_NE(e.index, w.index);
      }
      const float lo = c.walls[i].first, hi = c.walls[i].second;
      EXPECT_FLOAT_EQ(e.wall.Bound.Back, lo);
      EXPECT_FLOAT_EQ(e.wall.Bound.Front, hi);
      for (const TEntRec& o : Openings(e)) {
        EXPECT_GE(o.wopen.Bound.Back, lo);
        EXPECT_LE(o.wopen.Bound.Front, hi);
      }
      // The wall that holds x = 1300 is the one joined to the wall there,
      // both ways.
      EXPECT_EQ(JoinedTo(e, back), lo <= 1300 && 1300 <= hi);
      EXPECT_EQ(JoinedTo(back, e), lo <= 1300 && 1300 <= hi);
    }
    int openings = 0;
    for (const TEntRec& e : walls) openings += int(Openings(Reread(e)).size());
    EXPECT_EQ(openings, 2);  // the one in the range cut away goes
  }
}

}  // namespace
