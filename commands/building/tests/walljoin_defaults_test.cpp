// Walls and openings on a new drawing as the station leaves it, nothing set
// by hand: the wall command asks for a zone, a new zone is made with the
// heights it is offered, and chains of walls drawn in it are joined at
// every corner and to the walls found at their ends (L, T, X, a closed
// rectangle, walls of two widths, a chain ending on a wall); a door and a
// window fit such a wall with their default sill and head, the door drawn
// with its leaf and its swing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/building/walls/wallcmds.h"
#include "commands/database/dbcmds.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/walls/walllines.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kF1 = 315, kF2 = 316, kF5 = 319, kS2 = 341, kS8 = 347, kExit = 349;
constexpr float kMm = 1 / 0.79375f;  // internal units are 1/32 inch

std::string Utf8(const std::string& s) { return plat::OemToUtf8(s); }

class WallDefaultsTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterDbCommands();
    RegisterWallCommands();
    KernelGlobals->UnitFormat = 7;  // millimetres, as the station's new drawing
  }

  // The wall command started as a newcomer does on a layer of no zone: the
  // zone is asked for, a new zone 1 is made with the heights it is offered.
  void StartInNewZone(ScriptedSession& s) {
    s.Start(kCmdWallDraw);
    ASSERT_TRUE(s.Run());
    ASSERT_EQ(Utf8(s.Prompt()), "Vyberte zónu:");
    s.Key(kS8).Run();
    ASSERT_EQ(Utf8(s.Prompt()), "Číslo nové zóny:");
    s.Line("1").Run();
    ASSERT_EQ(Utf8(s.Prompt()).find("Z-báze nové zóny"), 0u);
    s.Key(13).Run();
    ASSERT_EQ(Utf8(s.Prompt()).find("Z-výška nové zóny"), 0u);
    s.Key(13).Run();
    ASSERT_EQ(Utf8(s.Prompt()), "Počáteční bod stěny:");
    s.Key(kF5).Line("300").Run();
  }

  std::vector<TEntRec> Walls() {
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      if (e.kind == VXEntWall) out.push_back(e);
    return out;
  }
  std::vector<TEntRec> Parts(const TEntRec& wall, int16_t kind) {
    std::vector<TEntRec> out;
    TEntRec p;
    int guard = 0;
    for (TLglAddr a = wall.wall.firstChild; !IsNil(a) && guard < 1000 && EntGet(p, a); a = p.next, ++guard)
      if (p.kind == kind) out.push_back(p);
    return out;
  }
  // The kinds of the wall's junctions, in order.
  std::vector<int> JuncKinds(const TEntRec& wall) {
    std::vector<int> k;
    for (const TEntRec& j : Parts(wall, VXEntWallJunc)) k.push_back(j.junc.Kind);
    std::sort(k.begin(), k.end());
    return k;
  }
};

// A click of a chain; a width above 0 is typed (F5) before it.
struct Pick {
  float x, y, width = 0;
};
using Chain = std::vector<Pick>;

TEST_F(WallDefaultsTest, ChainsOfWallsAreJoinedAtEveryCornerAndToTheWallsAtTheirEnds) {
  struct Case {
    const char* name;
    std::vector<Chain> chains;  // each ended with Shift+F10
    std::vector<std::vector<int>> kinds;  // the junction kinds of each wall, in drawing order
  } cases[] = {
      {"L", {{{0, 0}, {4000, 0}, {4000, 3000}}}, {{1}, {1}}},
      {"closed rectangle, its closing corner too",
       {{{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}, {0, 0}}},
       {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
      {"T: a chain starting on a wall", {{{0, 0}, {4000, 0}}, {{2000, 0}, {2000, 3000}}}, {{4}, {3}}},
      {"X: two chains ending on a wall from either side",
       {{{0, 0}, {4000, 0}}, {{2000, 3000}, {2000, 0}}, {{2000, -3000}, {2000, 0}}},
       {{4, 4}, {3}, {3}}},
      {"walls of two widths", {{{0, 0}, {4000, 0}, {4000, 3000, 150}}}, {{1}, {1}}},
      {"a chain ending on a wall",
       {{{0, 0}, {0, 4000}}, {{3000, 3000}, {3000, 2000}, {0, 2000}}},
       {{4}, {1}, {1, 3}}},
  };
  bool zoneMade = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (TEntRec e : AllEntities()) EntDelete(e);
    ScriptedSession s;
    if (!zoneMade) {
      StartInNewZone(s);
      if (HasFatalFailure()) return;
      zoneMade = true;
    } else {
      s.Start(kCmdWallDraw);
      s.Key(kF5).Line("300").Run();
    }
    for (const Chain& chain : c.chains) {
      for (const Pick& p : chain) {
        if (p.width > 0) s.Key(kF5).Line(std::to_string(int(p.width))).Run();
        s.Click(p.x, p.y).Run();
        EXPECT_EQ(Utf8(s.Info()).find("nelze"), std::string::npos) << Utf8(s.Info());
      }
      s.Key(kExit).Run();
      EXPECT_EQ(Utf8(s.Info()).find("nelze"), std::string::npos) << Utf8(s.Info());
    }
    s.Key(kExit);
    EXPECT_FALSE(s.Run());

    const std::vector<TEntRec> w = Walls();
    ASSERT_EQ(w.size(), c.kinds.size());
    for (size_t i = 0; i < w.size(); ++i) {
      SCOPED_TRACE(i);
      // The zone's offered heights: from 0 up 2500 mm.
      EXPECT_FLOAT_EQ(w[i].wall.Bound.Base, 0);
      EXPECT_NEAR(w[i].wall.Bound.Hite, 2500 * kMm, 1e-2);
      EXPECT_EQ(JuncKinds(w[i]), c.kinds[i]);
    }
  }
}

TEST_F(WallDefaultsTest, ADoorAndAWindowFitTheWallWithTheirDefaultsAndTheDoorHasItsLeaf) {
  {
    ScriptedSession s;
    StartInNewZone(s);
    if (HasFatalFailure()) return;
    s.Click(0, 0).Click(6000, 0).Key(kExit).Key(kExit);
    s.Run();
  }
  ASSERT_EQ(Walls().size(), 1u);
  ScriptedSession o;
  o.Start(kCmdWallOpening);
  // A door from 1000 to 1900 opening to the side of +y; a window from 3000 to 4500.
  // Picked on the wall's face (300 mm wide: 189 units off its axis).
  o.Key(kF1).Click(1000, 189).Click(1900, 189).Click(1000, 1000).Run();
  const std::string door = Utf8(o.Info());
  o.Key(kF2).Click(3000, 189).Click(4500, 189).Click(3500, 1000).Run();
  const std::string window = Utf8(o.Info());
  o.Key(kExit);
  o.Run();
  for (const std::string& info : {door, window}) {
    EXPECT_FALSE(info.empty());
    EXPECT_EQ(info.find("přesahuje"), std::string::npos) << info;
  }
  const TEntRec wall = Walls()[0];
  const std::vector<TEntRec> openings = Parts(wall, VXEntWallOpen);
  ASSERT_EQ(openings.size(), 2u);
  EXPECT_NEAR(openings[1].wopen.Bound.Base, 900 * kMm, 1e-2);  // the window's sill
  EXPECT_NEAR(openings[1].wopen.Bound.Hite, 2100 * kMm, 1e-2);
  EXPECT_NEAR(openings[0].wopen.Bound.Hite, 2100 * kMm, 1e-2);  // the door's head

  // The door's plan: its leaf, a line as long as the door is wide (900)
  // standing out of the wall's face at the hinge, and its swing.
  TWallLines r;
  WallLinesInit(wall, r);
  TEntRec e;
  bool leaf = false, swing = false;
  for (int n = 0; n < 200 && WallLinesNext(wall, r, e, false); ++n) {
    if (e.kind == VXEntLin) {
      const float dx = e.lin.pt2.x - e.lin.pt1.x, dy = e.lin.pt2.y - e.lin.pt1.y;
      if (std::fabs(dx) < 1 && std::fabs(std::fabs(dy) - 900) < 1) leaf = true;
    }
    if (e.kind == VXEntArc && std::fabs(e.arc.Radius - 900) < 1) swing = true;
  }
  EXPECT_TRUE(leaf);
  EXPECT_TRUE(swing);
}

TEST_F(WallDefaultsTest, HeightsThatDoNotWorkAreNamedWithWhereTheyAreSet) {
  // A zone of an older drawing without height: the wall command says so on
  // entry, and a corner it cannot join names both walls' heights.
  TLyrRec old;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("2").b, ShortStr<3>("CON").b, true, old));
  ASSERT_TRUE(LyrSetWorkspace(old, 0, 0));
  DwgSetCurLayer(old.own);
  {
    ScriptedSession s;
    s.Start(kCmdWallDraw);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(Utf8(s.Info()).rfind("Zóna 2 nemá výšku (Z-báze 0 mm, Z-výška 0 mm)", 0), 0u) << Utf8(s.Info());
    EXPECT_NE(Utf8(s.Info()).find("Úpravy > Změnit vlastnosti > Zóny"), std::string::npos);
    s.Click(0, 0).Click(4000, 0).Click(4000, 3000).Run();
    EXPECT_EQ(Utf8(s.Info()).rfind("Stěny nemají společnou výšku", 0), 0u) << Utf8(s.Info());
    s.Key(kExit).Key(kExit);
    s.Run();
  }
  // A zone made 2000 mm high: a door's head of 2100 mm does not fit, and
  // the warning says by how much and where either is changed.
  for (TEntRec e : AllEntities()) EntDelete(e);
  {
    ScriptedSession s;
    s.Start(kCmdWallDraw);
    s.Key(kS2).Run();  // another zone
    ASSERT_EQ(Utf8(s.Prompt()), "Vyberte zónu:");
    s.Key(kS8).Line("3").Run();  // a further zone can be made here too
    s.Key(13).Run();             // the base as offered
    s.Line("2000").Run();
    ASSERT_EQ(Utf8(s.Prompt()), "Počáteční bod stěny:") << Utf8(s.Info());
    s.Click(0, 0).Click(6000, 0).Key(kExit).Key(kExit);
    s.Run();
  }
  const std::vector<TEntRec> w = Walls();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_NEAR(w[0].wall.Bound.Hite - w[0].wall.Bound.Base, 2000 * kMm, 1e-2);
  ScriptedSession o;
  o.Start(kCmdWallOpening);
  o.Key(kF1).Click(1000, 189).Click(1900, 189).Click(1000, 1000).Run();
  const std::string info = Utf8(o.Info());
  EXPECT_NE(info.find("Otvor přesahuje stěnu"), std::string::npos) << info;
  EXPECT_NE(info.find("Stěna je vysoká 2000 mm, nadpraží 2100 mm"), std::string::npos) << info;
  o.Key(kExit);
  o.Run();
  ASSERT_EQ(Parts(Walls()[0], VXEntWallOpen).size(), 1u);  // made, with the warning
}

}  // namespace
