// Hidden lines of drawings as users make them: rooms of four joined walls
// with windows, and houses under a hip roof the roof library computes. Their
// edges are long and slanting in the axonometric view (a wall's length, a
// roof's eaves and hips), where the edges of boxes are short. The lines
// found through the engine's indexes, with joining in the cells and across
// them, are the lines of testing every face group and joining with every
// older line in turn, field by field and in the same order.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commands/building/tests/wall_session.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/hidden/hidlines.h"
#include "kernel/expansion/hidden/hidscene.h"
#include "kernel/expansion/walls/wallexpand.h"
#include "testing/wallhouses.h"

namespace {

class HidWallsTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    WallExpandInstall();
    SetRoofLibPath(AD_ROOFGENX_LIB);
    ASSERT_NE(RoofLib(), nullptr) << AD_ROOFGENX_LIB;
  }
};

struct TNoSink : IHidLineSink {
  void Line(const THidOutLine&) override {}
};

// The run of every cell of the view's grid (one cell without it).
THidRun Compute(THidScene& scene, const THidSceneView& view, const std::vector<TEntRec>& ents,
                const THidLineOptions& o, double tol) {
  THidRun run;
  TNoSink sink;
  for (int16_t c = 0; c < view.columns; ++c)
    for (int16_t r = 0; r < view.rows; ++r) {
      HidBuildScene(scene, view, ents.data(), ents.size(), c, r);
      std::vector<THidGroup> fg, eg;
      EXPECT_TRUE(HidSceneGroups(scene, true, fg) && HidSceneGroups(scene, false, eg));
      TVec3 lo, hi;
      HidCellWindow(view, c, r, lo, hi);
      HidComputeCell(fg, eg, o, tol, lo, hi, c, r, run, sink);
    }
  return run;
}

TEST_F(HidWallsTest, WallsAndRoofsGiveTheLinesOfTestingAndJoiningEveryOneInTurn) {
  std::string error;
  const std::vector<TRoofSlab> roof = wallhouses::HouseRoof(*RoofLib(), error);
  ASSERT_FALSE(roof.empty()) << error;
  const struct {
    const char* name;
    std::function<bool()> make;
  } drawings[] = {
      {"3 x 3 rooms of joined walls with windows", [] { return wallhouses::AddRooms(3); }},
      {"2 x 2 houses under their roofs", [&] { return wallhouses::AddHouses(2, roof); }},
  };
  THidScene scene;
  THidViewFields fields{};
  const std::string store = (dir_ / "hidwalls.tmp").string();
  ASSERT_TRUE(HidSceneStoreOpen(scene, ShortStr<255>(store)));
  scene.fields = &fields;
  for (const auto& d : drawings) {
    SCOPED_TRACE(d.name);
    ASSERT_TRUE(d.make());
    const std::vector<TEntRec> ents = AllEntities();
    TVec3 lo, hi, centre;
    DwgExtents(lo, hi, centre, 0);
    for (int grid = 0; grid < 2; ++grid)
      for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(std::string(grid ? "2 x 2 cells" : "one cell") + (variant ? ", plane cut, hidden drawn" : ""));
        THidSceneView view = wallhouses::AxonometricView(lo, hi);
        view.grid = grid != 0;
        view.columns = view.rows = int16_t(grid ? 2 : 1);
        THidLineOptions o;
        o.grid = view.grid;
        o.columns = view.columns;
        o.rows = view.rows;
        o.windowClip = view.grid;
        o.planeCut = variant != 0;
        o.drawHidden = variant != 0;
        o.joinFlags = int16_t(kHidJoinCell | kHidJoinAcross);
        THidLineOptions brute = o;
        brute.noIndex = true;
        const THidRun indexed = Compute(scene, view, ents, o, 0.35), every = Compute(scene, view, ents, brute, 0.35);
        ASSERT_EQ(indexed.lines.size(), every.lines.size());
        ASSERT_GT(every.lines.size(), 500u);
        size_t dead = 0;
        for (size_t k = 0; k < every.lines.size(); ++k) {
          const THidOutLine &x = indexed.lines[k], &y = every.lines[k];
          const bool same = std::memcmp(&x.a, &y.a, sizeof x.a) == 0 && std::memcmp(&x.b, &y.b, sizeof x.b) == 0 &&
                            x.hidden == y.hidden && x.border == y.border && x.cell == y.cell && x.group == y.group &&
                            x.faces == y.faces && x.dead == y.dead && x.id[0] == y.id[0] && x.id[1] == y.id[1];
          ASSERT_TRUE(same) << "line " << k;
          dead += y.dead ? 1 : 0;
        }
        EXPECT_GT(dead, every.lines.size() / 20) << "the joining joins lines of these drawings";
      }
    TLglAddr roofLayer;
    ASSERT_TRUE(LyrEmpty(con) && RoofDesignLayer(roofLayer) && LyrEmpty(roofLayer));
  }
  HidSceneStoreClose(scene);
}

}  // namespace
