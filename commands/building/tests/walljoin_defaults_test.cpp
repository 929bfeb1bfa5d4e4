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

#include "commands/building/tests/wall_session.h"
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

namespace {

using Seg = TPlanSeg;

// True when a plan line passes through the point (within one unit).
bool Covered(const std::vector<Seg>& lines, float x, float y) {
  for (const Seg& s : lines) {
    const float dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, len2 = dx * dx + dy * dy;
    if (len2 < 1e-6f) continue;
    const float t = ((x - s.a.x) * dx + (y - s.a.y) * dy) / len2;
    if (t < 0 || t > 1) continue;
    const float px = s.a.x + t * dx - x, py = s.a.y + t * dy - y;
    if (px * px + py * py <= 1) return true;
  }
  return false;
}

}  // namespace

// An inner wall drawn to end on an outer wall, or started on it, is joined
// to it: its sides run to the outer wall's face and stop there, and the
// outer wall's face is opened over its width (the side junction takes the
// junction colour, not the wall's). An opening beside the join keeps its place.
TEST_F(WallDefaultsTest, AnInnerWallEndingOnAnOuterWallOpensItsFace) {
  constexpr float kFace = 189;  // 300 mm walls: the outer wall's faces lie 189 units off its axis
  struct Case {
    const char* name;
    Chain inner;
    float width;      // of the inner wall, in mm
    bool opening;     // a window from 3000 to 4500 in the outer wall first
  } cases[] = {
      {"ending on the inner face", {{2000, 3000}, {2000, kFace}}, 300, false},
      {"ending on the axis", {{2000, 3000}, {2000, 0}}, 300, false},
      {"started on the axis", {{2000, 0}, {2000, 3000}}, 300, false},
      {"started on the inner face", {{2000, kFace}, {2000, 3000}}, 300, false},
      {"thinner inner wall", {{2000, 3000}, {2000, 0}}, 150, false},
      {"beside a window", {{2500, 3000}, {2500, 0}}, 300, true},
  };
  bool zoneMade = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (TEntRec e : AllEntities()) EntDelete(e);
    {
      ScriptedSession s;
      if (!zoneMade) {
        StartInNewZone(s);
        if (HasFatalFailure()) return;
        zoneMade = true;
      } else {
        s.Start(kCmdWallDraw);
        s.Key(kF5).Line("300").Run();
      }
      s.Click(0, 0).Click(6000, 0).Key(kExit).Key(kExit);
      s.Run();
    }
    float openBack = 0, openFront = 0;
    if (c.opening) {
      ScriptedSession o;
      o.Start(kCmdWallOpening);
      o.Key(kF2).Click(3000, kFace).Click(4500, kFace).Click(3500, 1000).Key(kExit);
      o.Run();
      ASSERT_EQ(Walls().size(), 1u);
      const std::vector<TEntRec> open = Parts(Walls()[0], VXEntWallOpen);
      ASSERT_EQ(open.size(), 1u);
      openBack = open[0].wopen.Bound.Back, openFront = open[0].wopen.Bound.Front;
    }
    {
      ScriptedSession s;
      s.Start(kCmdWallDraw);
      s.Key(kF5).Line(std::to_string(int(c.width))).Run();
      for (const Pick& p : c.inner) {
        s.Click(p.x, p.y).Run();
        EXPECT_EQ(Utf8(s.Info()).find("nelze"), std::string::npos) << Utf8(s.Info());
      }
      s.Key(kExit).Run();
      EXPECT_EQ(Utf8(s.Info()).find("nelze"), std::string::npos) << Utf8(s.Info());
      s.Key(kExit);
      s.Run();
    }
    const std::vector<TEntRec> w = Walls();
    ASSERT_EQ(w.size(), 2u);
    const TEntRec& outer = w[0];
    const TEntRec& inner = w[1];
    EXPECT_EQ(JuncKinds(outer), std::vector<int>{4});
    EXPECT_EQ(JuncKinds(inner), std::vector<int>{3});
    for (const TEntRec& j : Parts(outer, VXEntWallJunc)) EXPECT_NE(j.color, outer.color);

    const float x = c.inner[0].x, half = c.width * kMm * 0.5f;
    // The inner wall's sides end on the outer wall's face.
    float low = 1e9f;
    for (const Seg& s : WallPlanLines(inner)) low = std::min({low, s.a.y, s.b.y});
    EXPECT_NEAR(low, kFace, 1);
    // The outer wall's inner face is open between the inner wall's sides
    // and runs on beyond them; its outer face runs through.
    const std::vector<Seg> lines = WallPlanLines(outer);
    EXPECT_FALSE(Covered(lines, x, kFace));
    EXPECT_FALSE(Covered(lines, x - half + 5, kFace));
    EXPECT_FALSE(Covered(lines, x + half - 5, kFace));
    EXPECT_TRUE(Covered(lines, x - half - 50, kFace));
    EXPECT_TRUE(Covered(lines, x + half + 50, kFace));
    EXPECT_TRUE(Covered(lines, x, -kFace));
    if (c.opening) {
      const std::vector<TEntRec> open = Parts(outer, VXEntWallOpen);
      ASSERT_EQ(open.size(), 1u);
      EXPECT_FLOAT_EQ(open[0].wopen.Bound.Back, openBack);
      EXPECT_FLOAT_EQ(open[0].wopen.Bound.Front, openFront);
    }
  }
}
