// The hidden-line scene of a small 3D drawing (a box of six outward faces, a
// standing cylinder with its caps, whose rims the mantle draws, and a 3D line
// behind them) seen from above at a slant, its records read back from the
// scene store: the visible edges of the faces turned to the viewer and the
// single edges are drawn through the work window's device path (screen
// sink, device call layer, graphics driver) into its picture, compared with
// a reviewed reference.

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "shell/tests/shell_support.h"
#include "app/ui/tests/workpicture.h"
#include "kernel/database/pagestore.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/faces/faces.h"
#include "kernel/expansion/hidden/hidscene.h"
#include "kernel/geometry/matrix.h"
#include "testing/boxfaces.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"

namespace {

using testfaces::Blank;
using testfaces::Box;

constexpr int kW = 320, kH = 240;

class HidSceneRender : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(PageCacheCreate(64), 0);
    ASSERT_TRUE(HidSceneStoreOpen(scene_, ShortStr<255>(tmp_.file("scene.tmp"))));
    scene_.fields = &fields_;
    // The scene's view coordinates are pixels.
    ASSERT_NO_FATAL_FAILURE(picture_.Start(kW, kH, 1, {{255, 255, 255}}));
  }
  void TearDown() override {
    picture_.Stop();
    HidSceneStoreClose(scene_);
    PageCacheFree();
  }

  shelltest::KernelEnv env_;
  TestTempDir tmp_{"hidscenerender"};
  TWorkPicture picture_;
  THidScene scene_;
  THidViewFields fields_{};
};

TEST_F(HidSceneRender, FrontFacesOfASmallDrawing) {
  ExpandPortSet(nullptr);
  SimplePolygonsInstall();
  std::vector<TEntRec> ents;
  Box(ents, 0, 0, 0, 40, 30, 20);
  TEntRec cyl = Blank(VXEntCrc);
  cyl.arc.Center = {70, 15, 0};
  cyl.arc.Radius = 12;
  cyl.arc.base = 0;
  cyl.arc.hite = 35;
  ents.push_back(cyl);
  TEntRec line = Blank(VXEntLn3);
  line.lin.pt1 = {-10, 45, 0};
  line.lin.pt2 = {90, 45, 0};
  ents.push_back(line);

  // Turned 30 degrees about z, tilted 55 degrees, 2.5 pixels a unit.
  THidSceneView view;
  MatrixSetRotate(view.view, 2, 0.5236f);
  MatrixCatRotate(view.view, 0, -0.96f);
  MatrixCatScale(view.view, 2.5f, 2.5f, 2.5f);
  MatrixCatTrans(view.view, 60, 60, 0);
  view.winMin = {0, 0, 0};
  view.winMax = {kW, kH, 0};
  const TExpandSwitches saved = ExpandSwitches();
  ExpandSwitches().circlesAsFaces = 1;  // the cylinder gets its caps
  HidBuildScene(scene_, view, ents.data(), ents.size(), 0, 0);
  ExpandSwitches() = saved;
  ASSERT_FALSE(fields_.breakFlag);
  std::vector<THidGroup> faces, edges;
  ASSERT_TRUE(HidSceneGroups(scene_, true, faces));
  ASSERT_TRUE(HidSceneGroups(scene_, false, edges));
  ASSERT_EQ(faces.size(), 7u);
  ASSERT_EQ(edges.size(), 1u);

  IDrawSink& sink = DrawSink();
  sink.BeginDraw();
  auto line2 = [&](const TVec3& a, const TVec3& b) { sink.ScreenLine(9, 1, a.x, a.y, b.x, b.y); };
  int front = 0;
  for (const THidGroup& g : faces)
    for (const THidFace& f : g.faces) {
      if (f.reversed || f.facing == 0) continue;
      ++front;
      for (int i = 0; i < f.n; ++i)
        if (f.flag[i]) line2(f.p[i], f.p[(i + 1) % f.n]);
    }
  for (const THidGroup& g : edges)
    for (const THidEdge& e : g.edges) line2(e.a, e.b);
  sink.EndDraw();
  EXPECT_GT(front, 0);
  EXPECT_TRUE(
      testimage::ImageMatchesReference(picture_.Picture(), std::string(AD_TEST_DATA_DIR) + "/hidscene_front_faces.png"));
}

}  // namespace
