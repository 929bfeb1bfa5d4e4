// The ceiling in a room closed by walls, as a new user makes it: the walls
// drawn as one chain round the room with the wall command, then a click
// anywhere inside the room. The ceiling's outline is the room's inner
// faces, whether the walls are joined at the corners (the zone's heights
// set) or merely overlap there (heights 0, as in a drawing without zone
// heights); a click outside any room or in a wall says so, and the values
// are shown with their unit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/building/ceilings/ceilingcmd.h"
#include "commands/building/tests/wall_session.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/base/lengthinput.h"
#include "kernel/geometry/polyvert.h"

namespace {

constexpr int16_t kF2 = 316, kExit = 349;

struct TRoomCase {
  const char* name;
  float top;                  // the zone's top height; 0: the walls do not join
  std::vector<TVec3> chain;   // the wall axes, drawn as one chain
  TVec3 click;                // inside the room
  std::vector<TVec3> inner;   // the room's inner faces' corners (walls 100 wide)
};

class CeilingRoomTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    RegisterCeilingCommand();
  }
  // The zone's heights as a new zone gets them (its "CON" layer's workspace).
  void ZoneHeights(float base, float top) {
    TLyrRec l;
    ASSERT_TRUE(GetLyr(con, l));
    ASSERT_TRUE(LyrSetWorkspace(l, base, top));
  }
  // The chain drawn with the wall command, clicked point after point.
  void DrawWalls(const std::vector<TVec3>& chain) {
    ScriptedSession w(-1000, -1000, 10);
    w.Start(kCmdWallDraw);
    for (const TVec3& p : chain) w.Click(p.x, p.y);
    w.Key(kExit).Key(kExit).Run();
  }
  std::vector<TEntRec> Ceilings() {
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      if (e.kind == VXEntPln && e.pln.Typ == 2) out.push_back(e);
    return out;
  }
  // The outline's corners: points repeated or lying on a straight run
  // between their neighbours left out.
  static std::vector<TVec3> Corners(const TEntRec& pl) {
    std::vector<TVec3> pts;
    TPolyvertRec v;
    int guard = 0;
    for (TLglAddr a = pl.pln.firstVert; !IsNil(a) && guard++ < 1000; a = v.next) {
      if (!PolyvertGetFrom(v, a, pl.pln.firstVert, pl.file)) break;
      if (pts.empty() || std::hypot(pts.back().x - v.point.x, pts.back().y - v.point.y) > 0.5f)
        pts.push_back(v.point);
      if (v.last) break;
    }
    if (pts.size() > 1 && std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y) <= 0.5f)
      pts.pop_back();
    for (bool again = true; again && pts.size() > 3;) {
      again = false;
      for (size_t i = 0; i < pts.size(); ++i) {
        const TVec3& a = pts[(i + pts.size() - 1) % pts.size()];
        const TVec3& b = pts[i];
        const TVec3& c = pts[(i + 1) % pts.size()];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::fabs(cross) < 0.5f * std::hypot(c.x - a.x, c.y - a.y)) {
          pts.erase(pts.begin() + long(i));
          again = true;
          break;
        }
      }
    }
    return pts;
  }
  static bool Near(const TVec3& a, const TVec3& b) { return std::hypot(a.x - b.x, a.y - b.y) < 0.5f; }
};

const std::vector<TRoomCase> kRooms = {
    {"RectangleJoined", MmUnits(2800), {{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {0, 3000, 0}, {0, 0, 0}},
     {2000, 1500, 0}, {{50, 50, 0}, {3950, 50, 0}, {3950, 2950, 0}, {50, 2950, 0}}},
    {"RectangleOverlapping", 0, {{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {0, 3000, 0}, {0, 0, 0}},
     {2000, 1500, 0}, {{50, 50, 0}, {3950, 50, 0}, {3950, 2950, 0}, {50, 2950, 0}}},
    {"LShapeJoined", MmUnits(2800),
     {{0, 0, 0}, {4000, 0, 0}, {4000, 2000, 0}, {2000, 2000, 0}, {2000, 3000, 0}, {0, 3000, 0}, {0, 0, 0}},
     {1000, 2500, 0},
     {{50, 50, 0}, {3950, 50, 0}, {3950, 1950, 0}, {1950, 1950, 0}, {1950, 2950, 0}, {50, 2950, 0}}},
    {"LShapeOverlapping", 0,
     {{0, 0, 0}, {4000, 0, 0}, {4000, 2000, 0}, {2000, 2000, 0}, {2000, 3000, 0}, {0, 3000, 0}, {0, 0, 0}},
     {3000, 1000, 0},
     // Unjoined, the walls at the inner corner end in their end faces, which
     // leave a notch of half a wall's width each way between the faces.
     {{50, 50, 0}, {3950, 50, 0}, {3950, 1950, 0}, {2000, 1950, 0}, {2000, 2000, 0}, {1950, 2000, 0},
      {1950, 2950, 0}, {50, 2950, 0}}},
};

class CeilingRoomCase : public CeilingRoomTest, public ::testing::WithParamInterface<TRoomCase> {};

TEST_P(CeilingRoomCase, AClickInsideTheWalledRoomFillsItsInnerFaces) {
  const TRoomCase& c = GetParam();
  ZoneHeights(0, c.top);
  DrawWalls(c.chain);
  ASSERT_EQ(Walls().size(), c.chain.size() - 1);
  size_t joins = 0;
  for (const TEntRec& w : Walls()) joins += Juncs(w).size();
  if (c.top > 0)
    EXPECT_GT(joins, 0u) << "the walls are joined at their corners";
  else
    EXPECT_EQ(joins, 0u) << "the walls merely overlap at their corners";
  ScriptedSession s(-1000, -1000, 10);
  s.Start(kCmdCeiling);
  ASSERT_TRUE(s.Run());
  s.Click(c.click.x, c.click.y).Run();
  const auto ceilings = Ceilings();
  ASSERT_EQ(ceilings.size(), 1u) << Utf8(s.Info());
  const TEntRec& e = ceilings[0];
  EXPECT_EQ(e.pln.pclos, 1);
  EXPECT_EQ(e.pln.Cover, 1);
  // The slab from the zone's top up by the ceiling's thickness.
  EXPECT_NEAR(e.pln.base, c.top, 1e-2);
  EXPECT_NEAR(e.pln.hite, c.top + MmUnits(180), 1e-2);
  const std::vector<TVec3> got = Corners(e);
  std::string corners;
  for (const TVec3& p : got) corners += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
  ASSERT_EQ(got.size(), c.inner.size()) << corners;
  for (const TVec3& want : c.inner) {
    bool found = false;
    for (const TVec3& p : got) found = found || Near(p, want);
    EXPECT_TRUE(found) << "no corner at " << want.x << ", " << want.y;
  }
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5926));
  EXPECT_NE(Utf8(s.Info()).find("Tloušťka: 180 mm"), std::string::npos) << Utf8(s.Info());
  s.Key(kExit).Run();
}

INSTANTIATE_TEST_SUITE_P(Rooms, CeilingRoomCase, ::testing::ValuesIn(kRooms),
                         [](const auto& info) { return std::string(info.param.name); });

// The ceiling is kept with the drawing: saved and opened again, it has its
// outline and heights.
TEST_F(CeilingRoomTest, TheCeilingComesBackWithTheSavedDrawing) {
  const TRoomCase& c = kRooms[0];
  ZoneHeights(0, c.top);
  DrawWalls(c.chain);
  {
    ScriptedSession s(-1000, -1000, 10);
    s.Start(kCmdCeiling);
    ASSERT_TRUE(s.Run());
    s.Click(c.click.x, c.click.y).Key(kExit).Run();
  }
  ASSERT_EQ(Ceilings().size(), 1u);
  ASSERT_EQ(DwgSave(), kDwgOk);
  UndoJournalsClose();
  CloseDrawingOnExit();
  ASSERT_EQ(Open("Edit"), kDwgOk);
  const auto ceilings = Ceilings();
  ASSERT_EQ(ceilings.size(), 1u);
  EXPECT_EQ(ceilings[0].pln.Cover, 1);
  EXPECT_NEAR(ceilings[0].pln.base, c.top, 1e-2);
  EXPECT_NEAR(ceilings[0].pln.hite, c.top + MmUnits(180), 1e-2);
  const std::vector<TVec3> got = Corners(ceilings[0]);
  ASSERT_EQ(got.size(), c.inner.size());
  for (const TVec3& want : c.inner) {
    bool found = false;
    for (const TVec3& p : got) found = found || Near(p, want);
    EXPECT_TRUE(found) << "no corner at " << want.x << ", " << want.y;
  }
}

// Outside the building, in a wall, or with no thickness: nothing is drawn
// and the info line says why and what to do.
TEST_F(CeilingRoomTest, AClickWithoutARoomOrInAWallSaysWhatToDo) {
  ZoneHeights(0, MmUnits(2800));
  DrawWalls({{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {0, 3000, 0}, {0, 0, 0}});
  const int walls_steps = UndoStepCount();  // the walls and their joins
  ScriptedSession s(-1000, -1000, 10);
  s.Start(kCmdCeiling);
  ASSERT_TRUE(s.Run());
  s.Click(6000, 1500).Run();  // beside the building
  EXPECT_EQ(Utf8(s.Info()),
            "Zde není místnost uzavřená stěnami: klikněte do místnosti nebo F7 Obrys.");
  s.Click(30000, 30000).Run();  // far from everything
  EXPECT_EQ(Utf8(s.Info()).find("Zde není místnost uzavřená stěnami"), 0u) << Utf8(s.Info());
  s.Click(2000, 20).Run();  // in the first wall
  EXPECT_EQ(Utf8(s.Info()), "Bod leží ve stěně: klikněte dovnitř místnosti uzavřené stěnami.");
  EXPECT_TRUE(Ceilings().empty());
  s.Key(kF2).Line("0").Run();
  s.Click(2000, 1500).Run();
  EXPECT_EQ(Utf8(s.Info()), "Strop má nulovou tloušťku: zadejte tloušťku stropu (F2).");
  EXPECT_TRUE(Ceilings().empty());
  EXPECT_EQ(UndoStepCount(), walls_steps);  // no step of the ceiling
  s.Key(kExit).Run();
}

TEST_F(CeilingRoomTest, TheValuesAreShownWithTheirUnit) {
  ZoneHeights(0, MmUnits(2800));
  {
    ScriptedSession s;
    s.Start(kCmdCeiling);
    ASSERT_TRUE(s.Run());
    Str255 base, top, thick;
    DisToStr(base.b, MmUnits(2800));
    DisToStr(top.b, MmUnits(2800) + MmUnits(180));
    DisToStr(thick.b, MmUnits(180));
    EXPECT_EQ(Utf8(s.Info()), "Spodní plocha: " + base.str() + " mm   Horní plocha: " + top.str() +
                                  " mm   Tloušťka: " + thick.str() + " mm");
    s.Key(kF2).Run();
    EXPECT_EQ(Utf8(s.Prompt()), "Tloušťka stropu (mm):");
    s.Line("250").Run();
    EXPECT_NE(Utf8(s.Info()).find("Tloušťka: 250 mm"), std::string::npos) << Utf8(s.Info());
    s.Key(315).Run();  // F1, the base
    EXPECT_EQ(Utf8(s.Prompt()), "Výška spodní plochy stropu (mm):");
    s.Key(kExit).Run();
    s.Key(318).Run();  // F4, the offset
    EXPECT_EQ(Utf8(s.Prompt()), "Odsazení obrysu stropu, kladné ven (mm):");
    s.Line("20").Run();
    EXPECT_NE(Utf8(s.Info()).find("Odsazení: 20 mm"), std::string::npos) << Utf8(s.Info());
    s.Key(kExit).Run();
  }
  // In metres the values and the prompt say metres.
  KernelGlobals->UnitFormat = 3;
  ScriptedSession m;
  m.Start(kCmdCeiling);
  ASSERT_TRUE(m.Run());
  const std::string info = Utf8(m.Info());
  EXPECT_EQ(info.substr(info.size() - 2), " m") << info;
  m.Key(kF2).Run();
  EXPECT_EQ(Utf8(m.Prompt()), "Tloušťka stropu (m):");
  m.Key(kExit).Key(kExit).Run();
  KernelGlobals->UnitFormat = 7;
}

}  // namespace
