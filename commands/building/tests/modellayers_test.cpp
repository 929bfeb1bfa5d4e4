// The 3D layers command through the input gate: the model of zone A's
// construction on PL3 and SM3 in one undo step, the wall planes, the facade
// of a closed storey, the names of the targets and the parts of arc walls.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "commands/building/modellayers/modellayers.h"
#include "commands/building/tests/wall_session.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/walljoin.h"

namespace {

constexpr int16_t kF8 = 322, kF9 = 323, kYes = 319, kShiftF9 = 348, kExit = 349;
constexpr float kMetre = 1000.0f / 0.79375f;

class ModelLayersTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    RegisterModelLayersCommand();
  }
  // Four walls round 4000 x 2000, joined at their corners, and a wall inside.
  void Storey() {
    TEntRec w[4] = {AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000),
                    AddWall(Dwg()->pen, 4000, 0, 4000, 2000, 100, 0, 3000),
                    AddWall(Dwg()->pen, 4000, 2000, 0, 2000, 100, 0, 3000),
                    AddWall(Dwg()->pen, 0, 2000, 0, 0, 100, 0, 3000)};
    const TVec3 corners[4] = {{4000, 0, 0}, {4000, 2000, 0}, {0, 2000, 0}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
      TEntRec& a = w[i];
      TEntRec& b = w[(i + 1) % 4];
      a = Reread(a), b = Reread(b);
      ASSERT_TRUE(WallJoinCorner(a, b, corners[i], false));
      ASSERT_TRUE(EntUpdate(a) && EntUpdate(b));
    }
    AddWall(Dwg()->pen, 2000, 50, 2000, 1950, 100, 0, 3000);
  }
};

TEST_F(ModelLayersTest, TheModelOfTheZoneGoesOntoItsLayersInOneUndoStep) {
  TEntRec w = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
  AddOpening(w, 2, 1000, 1900, 900, 2400, 100);
  Line(0, 500, 4000, 500);
  const int before = int(AllEntities().size());
  ScriptedSession s;
  s.Start(kCmdModelLayers);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Utf8(s.Prompt()), "Cíl: hladiny zóny APL3, ASM3.");
  s.Key(kShiftF9).Run();
  const TLglAddr pl3 = ZoneLayer("PL3"), sm3 = ZoneLayer("SM3");
  ASSERT_FALSE(IsNil(pl3));
  ASSERT_FALSE(IsNil(sm3));
  EXPECT_FALSE(LyrIsOn(pl3));  // made switched off
  const auto faces = On(pl3);
  // Six faces, the window's three pieces a side and its four reveals.
  EXPECT_EQ(faces.size(), 16u);
  for (const TEntRec& f : faces) EXPECT_EQ(f.kind, VXEntPly);
  ASSERT_EQ(On(sm3).size(), 1u);
  EXPECT_EQ(On(sm3)[0].kind, VXEntLin);
  EXPECT_EQ(UndoStepCount(), 1);
  // Again: the question first, then the same.
  s.Key(kShiftF9).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Obsah cílových vrstev bude nahrazen. Pokračovat?");
  s.Key(kYes).Run();
  EXPECT_EQ(On(pl3).size(), 16u);
  s.Key(kExit).Run();
  ASSERT_TRUE(UndoStepGlobal());
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(int(AllEntities().size()), before);
}

TEST_F(ModelLayersTest, WallPlanesAreOnePolygonAWallUnderItsRoof) {
  TEntRec w = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
  TEntRec r;
  EntInit(r, VXEntWallRoof);
  r.roof.Bound = w.wall.Bound;
  r.roof.Bound.Back = 2000, r.roof.Bound.Front = 4000;
  r.roof.plane1 = 0.5f, r.roof.plane2 = 0, r.roof.plane3 = 1, r.roof.plane4 = -4000;
  ASSERT_TRUE(WallPartAdd(r, w));
  ASSERT_TRUE(EntUpdate(w));
  ScriptedSession s;
  s.Start(kCmdModelLayers);
  ASSERT_TRUE(s.Run());
  s.Key(kF9).Run();
  EXPECT_EQ(Utf8(s.Info()), "Generují se i roviny stěn.");
  s.Key(kShiftF9).Run();
  const auto planes = On(ZoneLayer("PG3"));
  ASSERT_EQ(planes.size(), 1u);
  const TEntRec& p = planes[0];
  // Base, then the top back from the end: down to 2000 under the roof.
  ASSERT_EQ(p.ply.npnts, 5);
  const float tops[3] = {2000, 3000, 3000};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.ply.poly[2 + i].z, tops[i], 1e-2) << i;
  for (int i = 0; i < p.ply.npnts; ++i) EXPECT_NEAR(p.ply.poly[i].y, 0, 1e-2);  // in the axis plane
  s.Key(kExit).Run();
}

TEST_F(ModelLayersTest, ArcWallsArePlanesInPartsOfAQuarterMetre) {
  const struct {
    float metres;
    int parts;
  } cases[] = {{20, 80}, {1, 12}, {300, 1000}, {2.1f, 12}, {3.1f, 12}, {3.3f, 13}};
  for (const auto& c : cases) {
    TEntRec w;
    EntInit(w, VXEntWall);
    WaCoInit(w.wall.Bound);
    const float radius = 100 * kMetre;
    WaCoSetArc(w.wall.Bound, TVec3{0, 0, 0}, radius, 0, c.metres * kMetre / radius);
    EXPECT_EQ(WallPlaneCount(w), c.parts) << c.metres;
  }
  TEntRec straight = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
  EXPECT_EQ(WallPlaneCount(straight), 1);
}

TEST_F(ModelLayersTest, TargetNamesFitInEightCharacters) {
  const struct {
    const char* zone;
    const char* typed;
    uint8_t mode;
    int product;
    const char* name;
  } cases[] = {
      {"AB", "NAMEX", 1, kModelSM3, "ABNAMES3"},  // 7 + 2: the name gives way
      {"AB", "NAME", 1, kModelPL3, "ABNAMEP3"},
      {"ZONE1234", "X", 0, kModelFAC, "ZONE12F3"},
      {"A", "", 0, kModelPG3, "AG3"},
      {"Q", "", 1, kModelPL3, "QPL3"},  // no layer yet: the zone layer's name
  };
  for (const auto& c : cases) {
    TModelTargets t;
    t.typed = c.typed;
    t.mode = c.mode;
    EXPECT_EQ(ModelTargetName(c.zone, t, c.product), c.name) << c.zone << " " << c.typed;
  }
}

TEST_F(ModelLayersTest, TheFacadeHasOnlyTheOuterFacesOfTheOuterWalls) {
  Storey();
  ScriptedSession s;
  s.Start(kCmdModelLayers);
  ASSERT_TRUE(s.Run());
  s.Key(kF8).Run();
  EXPECT_EQ(Utf8(s.Info()), "Generuje se fasáda.");
  s.Key(kShiftF9).Run();
  EXPECT_EQ(Utf8(s.Info()), "Obrys budovy nalezen.");
  const auto faces = On(ZoneLayer("FAC"));
  // Each outer wall: its outer side, top and bottom; the inner wall nothing.
  EXPECT_EQ(faces.size(), 12u);
  int outside = 0;
  for (const TEntRec& f : faces) {
    bool vertical = true;
    for (int i = 1; i < f.ply.npnts; ++i)
      vertical = vertical && (std::fabs(f.ply.poly[i].x - f.ply.poly[0].x) < 1e-2 ||
                              std::fabs(f.ply.poly[i].y - f.ply.poly[0].y) < 1e-2);
    const TVec3& p = f.ply.poly[0];
    const bool onOutline = std::fabs(p.x + 50) < 1e-2 || std::fabs(p.x - 4050) < 1e-2 ||
                           std::fabs(p.y + 50) < 1e-2 || std::fabs(p.y - 2050) < 1e-2;
    if (std::fabs(f.ply.poly[0].z - f.ply.poly[1].z) > 1 || std::fabs(f.ply.poly[1].z - f.ply.poly[2].z) > 1) {
      EXPECT_TRUE(vertical && onOutline) << p.x << " " << p.y;
      ++outside;
    }
  }
  EXPECT_EQ(outside, 4);
  s.Key(kExit).Run();
}

TEST_F(ModelLayersTest, ALayerOfNoZoneGivesNoModel) {
  TLyrRec l{};
  ASSERT_EQ(LyrAddNew(-1, l), kLyrAddOk);
  EXPECT_EQ(ModelLayersBuild(l.own, TModelTargets{}, false), kModelNoSource);
  EXPECT_TRUE(IsNil(ZoneLayer("PL3")));
}

}  // namespace
