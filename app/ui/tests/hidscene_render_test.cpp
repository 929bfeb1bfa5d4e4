// The hidden-line scene of a small 3D drawing (a box of six outward faces, a
// standing cylinder with its caps, whose rims the mantle draws, and a 3D line
// behind them) seen from above at a slant: the visible edges of the faces
// turned to the viewer and the single edges are drawn into an image compared
// with a reviewed reference.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/expansion/expport.h"
#include "kernel/expansion/faces.h"
#include "kernel/expansion/hidscene.h"
#include "kernel/geometry/matrix.h"
#include "testing/boxfaces.h"
#include "testing/imagecompare.h"

namespace {

using testfaces::Blank;
using testfaces::Box;

TEST(HidSceneRender, FrontFacesOfASmallDrawing) {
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
  view.winMax = {320, 240, 0};
  THidScene scene;
  const TExpandSwitches saved = ExpandSwitches();
  ExpandSwitches().circlesAsFaces = 1;  // the cylinder gets its caps
  HidBuildScene(scene, view, ents.data(), ents.size(), 0, 0);
  ExpandSwitches() = saved;
  ASSERT_FALSE(scene.breakFlag);
  ASSERT_EQ(scene.faceGroups.size(), 7u);
  ASSERT_EQ(scene.edgeGroups.size(), 1u);

  QImage img(320, 240, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 1));
  auto line2 = [&](const TVec3& a, const TVec3& b) {
    p.drawLine(QPointF(a.x, 239 - a.y), QPointF(b.x, 239 - b.y));  // y up
  };
  int front = 0;
  for (const THidGroup& g : scene.faceGroups)
    for (const THidFace& f : g.faces) {
      if (f.reversed || f.facing == 0) continue;
      ++front;
      for (int i = 0; i < f.n; ++i)
        if (f.flag[i]) line2(f.p[i], f.p[(i + 1) % f.n]);
    }
  for (const THidGroup& g : scene.edgeGroups)
    for (const THidEdge& e : g.edges) line2(e.a, e.b);
  p.end();
  EXPECT_GT(front, 0);
  EXPECT_TRUE(testimage::ImageMatchesReference(img, std::string(AD_TEST_DATA_DIR) + "/hidscene_front_faces.png"));
}

}  // namespace
