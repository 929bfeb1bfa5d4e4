// The wall roof command through the input gate: walls under a gable roof
// take the roof's height along their length, a roof below a wall's base
// drops its top to the base, the roof offset, arc walls, removal, fitting
// twice, the walls menu's key, and one undo step per run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "commands/building/tests/wall_session.h"
#include "commands/building/wallroof/wallroofcmd.h"
#include "commands/building/wallroof/wallrooffit.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/wallroof.h"

namespace {

constexpr int16_t kF6 = 320, kShiftF4 = 343, kShiftF6 = 345, kShiftF8 = 347, kShiftF9 = 348, kExit = 349;

class WallRoofFitTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    RegisterWallRoofCommand();
  }
  TLglAddr RoofLayer() {
    TLyrRec l;
    EXPECT_TRUE(ZoneLyrGet(ShortStr<8>("A"), ShortStr<3>("ROF"), true, l));
    return l.own;
  }
  // A roof face (polygon) on the zone's roof layer through the corners.
  TEntRec Face(std::initializer_list<TVec3> pts, int16_t kind = VXEntPly, float thick = 0) {
    TEntRec e;
    EntInit(e, kind);
    e.ply.npnts = int16_t(pts.size());
    int i = 0;
    for (const TVec3& p : pts) e.ply.poly[i] = p, e.ply.isln[i] = 1, ++i;
    e.ply.thick = TVec3{e.ply.poly[0].x, e.ply.poly[0].y, e.ply.poly[0].z + thick};
    SetNil(e.ply.firstHole), SetNil(e.ply.lastHole);
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, RoofLayer()));
    return e;
  }
  // A gable over x -1000..5000: eaves at y -500 and 2500 at 2000 high, the
  // ridge at y 1000 at 4000 high.
  void Gable() {
    Face({{-1000, -500, 2000}, {5000, -500, 2000}, {5000, 1000, 4000}, {-1000, 1000, 4000}});
    Face({{-1000, 1000, 4000}, {5000, 1000, 4000}, {5000, 2500, 2000}, {-1000, 2500, 2000}});
  }
  std::vector<TEntRec> Roofs(const TEntRec& wall) { return Parts(Reread(wall), VXEntWallRoof); }
  // The wall's top over its axis at along-position y: the lowest roof
  // connection there, never above the wall's top nor below its base.
  float TopAt(const TEntRec& wall, float y) {
    const TEntRec w = Reread(wall);
    float top = w.wall.Bound.Hite;
    for (const TEntRec& r : Parts(w, VXEntWallRoof)) {
      float h;
      if (WallRoofHeightAt(r, TVec3{w.wall.Bound.Axis, y, 0}, 0, h)) top = std::min(top, h);
    }
    return std::clamp(top, w.wall.Bound.Base, w.wall.Bound.Hite);
  }
};

TEST_F(WallRoofFitTest, AWallAcrossAGableFollowsBothRoofFacesAndTheUndoGivesItBack) {
  Gable();
  const TEntRec w = AddWall(Dwg()->pen, 2000, 0, 2000, 2000, 100, 0, 3000);
  ScriptedSession s;
  s.Start(kCmdWallRoof);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Utf8(s.Prompt()), "Stěny pod střechou: zvolte funkci");
  EXPECT_EQ(Utf8(s.KeyLabel(19)), "Napojit");
  EXPECT_EQ(Utf8(s.KeyLabel(18)), "Zrušit");
  EXPECT_EQ(s.KeyLabel(18), ScriptedSession::Msg(3167, 8));
  const int steps = UndoStepCount();
  s.Key(kShiftF9).Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(2477));  // the generic "Hotovo." of fillet and solids
  EXPECT_EQ(Utf8(s.Info()), "Hotovo.");
  EXPECT_EQ(UndoStepCount(), steps + 1);
  ASSERT_FALSE(Roofs(w).empty());
  // The roof rises 4/3 per unit from the eaves; it passes the wall's top at
  // 250 from either end.
  const struct {
    float along, top;
  } cases[] = {{0, 2666.67f}, {100, 2800}, {249, 2998.7f}, {1000, 3000}, {1900, 2800}, {2000, 2666.67f}};
  for (const auto& c : cases) EXPECT_NEAR(TopAt(w, c.along), c.top, 1.0f) << c.along;

  s.Key(kShiftF8).Run();
  EXPECT_TRUE(Roofs(w).empty());
  EXPECT_EQ(UndoStepCount(), steps + 2);
  EXPECT_FLOAT_EQ(TopAt(w, 0), 3000);
  EXPECT_TRUE(UndoStepB());
  EXPECT_NEAR(TopAt(w, 0), 2666.67f, 1.0f);
  EXPECT_TRUE(UndoStepB());
  EXPECT_TRUE(Roofs(w).empty());
  EXPECT_FALSE(s.Key(kExit).Run());
}

TEST_F(WallRoofFitTest, FittingAgainGivesTheSamePartsAndWallsAlongTheRidgeStayUnderIt) {
  Gable();
  const TEntRec across = AddWall(Dwg()->pen, 2000, 0, 2000, 2000, 100, 0, 3000);
  // Along the eave side: the roof at 0 + 2666.67 over its whole length.
  const TEntRec along = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
  ASSERT_EQ(WallRoofFitAll(false, 0), kRoofFitDone);
  const size_t n = Roofs(across).size();
  ASSERT_EQ(WallRoofFitAll(false, 0), kRoofFitDone);
  EXPECT_EQ(Roofs(across).size(), n);
  ASSERT_EQ(Roofs(along).size(), 1u);
  for (float y : {0.0f, 2000.0f, 4000.0f}) EXPECT_NEAR(TopAt(along, y), 2666.67f, 1.0f) << y;
  // The offset moves every roof plane down.
  ASSERT_EQ(WallRoofFitAll(false, 100), kRoofFitDone);
  EXPECT_NEAR(TopAt(along, 2000), 2566.67f, 1.0f);
}

TEST_F(WallRoofFitTest, ASlabHangingBelowItsFaceLowersTheTopByItsThickness) {
  // A level slab at 2500 whose body reaches 200 below its face.
  Face({{-500, -500, 2500}, {4500, -500, 2500}, {4500, 500, 2500}, {-500, 500, 2500}}, VXEntSlb, -200);
  const TEntRec w = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
  ASSERT_EQ(WallRoofFitAll(false, 0), kRoofFitDone);
  EXPECT_NEAR(TopAt(w, 2000), 2300, 0.5f);
}

TEST_F(WallRoofFitTest, ARoofBelowTheBaseDropsTheTopToTheBaseOverThatPart) {
  // A shed face over x 0..2000 falling from 0 to -400 below the wall's base.
  Face({{-500, -500, 0}, {2000, -500, -400}, {2000, 500, -400}, {-500, 500, 0}});
  const TEntRec w = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
  ASSERT_EQ(WallRoofFitAll(false, 0), kRoofFitDone);
  const auto parts = Roofs(w);
  ASSERT_FALSE(parts.empty());
  for (const TEntRec& p : parts) {
    EXPECT_FLOAT_EQ(p.roof.plane3, 1);
    EXPECT_FLOAT_EQ(p.roof.plane4, 0);
  }
  EXPECT_FLOAT_EQ(TopAt(w, 1000), 0);
  EXPECT_FLOAT_EQ(TopAt(w, 3000), 3000);
}

TEST_F(WallRoofFitTest, AnArcWallUnderASlopeIsFittedAlongItsLength) {
  // A plane rising 1 in 4 along y over the whole arc.
  Face({{-5000, -5000, 0}, {5000, -5000, 0}, {5000, 5000, 2500}, {-5000, 5000, 2500}});
  TEntRec w;
  EntInit(w, VXEntWall);
  WaCoInit(w.wall.Bound);
  WaCoSetArc(w.wall.Bound, TVec3{0, 0, 0}, 2000, 0, 3.14159265f / 2);
  w.wall.Bound.Width = 100, w.wall.Bound.Base = 0, w.wall.Bound.Hite = 3000;
  SetNil(w.wall.firstChild), SetNil(w.wall.lastChild);
  ASSERT_TRUE(EntAdd(w, Dwg()->pen, DwgCurLayer()));
  ASSERT_EQ(WallRoofFitAll(false, 0), kRoofFitDone);
  const auto parts = Roofs(w);
  ASSERT_FALSE(parts.empty());
  const TWaCo& b = Reread(w).wall.Bound;
  float lo = 1e30f, hi = -1e30f;
  for (const TEntRec& p : parts) lo = std::min(lo, p.roof.Bound.Back), hi = std::max(hi, p.roof.Bound.Front);
  EXPECT_NEAR(lo, std::min(b.Back, b.Front), 2);
  EXPECT_NEAR(hi, std::max(b.Back, b.Front), 2);
  // At the arc's end (0, 2000) the plane stands 1750 high.
  float h = 0;
  ASSERT_TRUE(WallRoofHeightAt(parts.back(), TVec3{b.Axis, std::max(b.Back, b.Front), 0}, 0, h));
  EXPECT_NEAR(h, 1750, 30);
}

TEST_F(WallRoofFitTest, WithoutRoofFacesNothingIsFittedAndTheKeysWork) {
  const TEntRec w = AddWall(Dwg()->pen, 0, 0, 4000, 0, 100, 0, 3000);
  ScriptedSession s;
  s.Start(kCmdWallsMenu);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Utf8(s.KeyLabel(14)), "Střecha");
  s.Key(kShiftF4).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Stěny pod střechou: zvolte funkci");
  s.Key(kShiftF9).Run();
  EXPECT_EQ(Utf8(s.Info()), "Ve střešní hladině zóny nejsou žádné plochy");
  EXPECT_TRUE(Roofs(w).empty());
  const bool before = ScanLayerSearchOn();
  s.Key(kF6).Run();
  EXPECT_NE(ScanLayerSearchOn(), before);
  // The offset is typed as a length: back in the menu afterwards.
  s.Key(kShiftF6).Run();
  s.Line("10").Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Stěny pod střechou: zvolte funkci");
  s.Key(kExit).Run();
}

}  // namespace
