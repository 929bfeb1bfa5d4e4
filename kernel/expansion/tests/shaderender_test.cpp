// The shading renderer with the real shading library: faces of a drawing's
// polygons projected into the drawing area, the nearer face winning where
// two overlap, the edges in their colour, and the ways it refuses to run.
#include "kernel/expansion/hidden/shaderender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "drivers/include/shadefill.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/tests/picture_screen.h"
#include "kernel/expansion/redraw/workview.h"

namespace {

// The shading library, called directly.
struct LibraryPort : IShadeLibPort {
  int32_t Request(int16_t code, void* data) override {
    TShadeRequest r{107, 24, code, 0, 0, 0, data};
    lev3_zf(&r);
    return r.status;
  }
};

using Picture = PictureScreen<64, 48>;

struct BreakingPort : TNullExpandPort {
  int16_t CheckUserBreak() override { return 1; }
};

class ShadeRender : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg", DwgTexts({}), 5100));
    ASSERT_EQ(Open("SHADE"), 0);
    ScreenPortSet(&screen_);
    ShadeLibSetPort(&lib_);
    TShadeRequest init{100, 16, 0, 0, 0, 0, nullptr};
    lev3_init(&init);
    ASSERT_TRUE(ShadeInit());
    WorkingViewReset();
    TWorkingView& v = WorkingView();
    v.winMin = TVec3{0, 0, 0};
    v.winMax = TVec3{64, 48, 0};
    v.pixelX = v.pixelY = 1;
  }
  void TearDown() override {
    ShadeLibSetPort(nullptr);
    ScreenPortSet(nullptr);
    ExpandPortSet(nullptr);
    DrawingDbTest::TearDown();
  }
  // A square polygon entity from (x, y) of side a at height z.
  void Square(float x, float y, float a, float z, int16_t colour) {
    TEntRec e{};
    EntInit(e, 14);
    e.ply.npnts = 4;
    const TVec3 p[4] = {{x, y, z}, {x + a, y, z}, {x + a, y + a, z}, {x, y + a, z}};
    for (int i = 0; i < 4; ++i) e.ply.poly[i] = p[i], e.ply.isln[i] = 1;
    TLineAttr pen = Dwg()->pen;
    pen.color = colour;
    ASSERT_TRUE(EntAdd(e, pen, CurLayer()));
  }
  // A face of kind `kind` (a polygon, or a slab thick by `thick`) through
  // the points, its edges drawn or not, in colour 7.
  void Face(std::vector<TVec3> p, uint8_t edges = 1, int16_t kind = 14, TVec3 thick = {0, 0, 0}) {
    TEntRec e{};
    EntInit(e, kind);
    e.ply.npnts = int16_t(p.size());
    for (size_t i = 0; i < p.size(); ++i) e.ply.poly[i] = p[i], e.ply.isln[i] = edges;
    if (kind == VXEntSlb) e.ply.thick = TVec3{p[0].x + thick.x, p[0].y + thick.y, p[0].z + thick.z};
    TLineAttr pen = Dwg()->pen;
    pen.color = 7;
    ASSERT_TRUE(EntAdd(e, pen, CurLayer()));
  }
  TEntScan AllOnLayer() {
    TEntScan scan{};
    ScanInit(scan);
    return scan;
  }
  Picture screen_;
  LibraryPort lib_;
};

TEST_F(ShadeRender, TheNearerFaceCoversTheFartherOne) {
  Square(4, 4, 30, 0, 3);     // low
  Square(20, 20, 30, 100, 5);  // high: nearer to a viewer looking down
  TEntScan scan = AllOnLayer();
  ASSERT_EQ(ShadeDrawing(scan, 0, 0, 0, 0, 0), kShadeOk);
  EXPECT_EQ(screen_.At(10, 10), 3);
  EXPECT_EQ(screen_.At(27, 27), 5) << "the overlap shows the higher square";
  EXPECT_EQ(screen_.At(45, 40), 5);
  EXPECT_EQ(screen_.At(60, 5), -1) << "outside both nothing is drawn";
  EXPECT_EQ(KernelGlobals->ShadingRunning, 0);
}

TEST_F(ShadeRender, OptionsChooseTheFillAndEdgeColours) {
  Square(4, 4, 30, 0, 3);
  TEntScan scan = AllOnLayer();
  // One colour for all faces (7), white edges (15) drawn.
  ASSERT_EQ(ShadeDrawing(scan, 2, 1, 0, 0, 1), kShadeOk);
  EXPECT_EQ(screen_.At(15, 15), 7);
  EXPECT_EQ(screen_.At(4, 15), 15) << "the left edge";
}

// Two faces of one colour meeting at a ridge, as a roof's planes do: with
// the edges on, the ridge between them is drawn in the edge colour whichever
// face comes last, as the hidden-line view draws it.
TEST_F(ShadeRender, TheEdgeBetweenTwoFacesOfOneColourIsDrawn) {
  // The ridge along y = 24 at height 40, the eaves at y = 4 and 44 at 0.
  Face({{4, 4, 0}, {60, 4, 0}, {60, 24, 40}, {4, 24, 40}});
  Face({{4, 24, 40}, {60, 24, 40}, {60, 44, 0}, {4, 44, 0}});
  TEntScan scan = AllOnLayer();
  ASSERT_EQ(ShadeDrawing(scan, 0, 0, 0, 0, 1), kShadeOk);
  EXPECT_EQ(screen_.At(30, 14), 7) << "inside the first face";
  EXPECT_EQ(screen_.At(30, 34), 7) << "inside the second face";
  EXPECT_EQ(screen_.At(30, 24), 0) << "the ridge";
  EXPECT_EQ(screen_.At(4, 14), 0) << "the first face's outer edge";
}

// The same ridge between two roof slabs, each thick along its own normal
// as a roof's covering is: their top faces cross above the ridge, and the
// ridge shows where they meet.
TEST_F(ShadeRender, TheRidgeBetweenTwoThickSlabsIsDrawn) {
  Face({{4, 4, 0}, {60, 4, 0}, {60, 24, 20}, {4, 24, 20}}, 1, VXEntSlb, {0, -1.4f, 1.4f});
  Face({{4, 24, 20}, {60, 24, 20}, {60, 44, 0}, {4, 44, 0}}, 1, VXEntSlb, {0, 1.4f, 1.4f});
  TEntScan scan = AllOnLayer();
  ASSERT_EQ(ShadeDrawing(scan, 0, 0, 0, 0, 1), kShadeOk);
  EXPECT_EQ(screen_.At(30, 14), 7) << "inside the first face";
  EXPECT_EQ(screen_.At(30, 34), 7) << "inside the second face";
  std::string column;
  for (int y = 18; y <= 30; ++y) column += std::to_string(screen_.At(30, y)) + " ";
  EXPECT_NE(column.find("0 "), std::string::npos) << "no ridge: " << column;
}

// A face handed over after another in the same plane (a wall's face around
// a window's reveal) does not paint over the first one's edges.
TEST_F(ShadeRender, AFaceInTheSamePlaneHandedOverLaterKeepsTheEdgesOfTheFirst) {
  Square(20, 14, 20, 0, 7);
  Face({{4, 4, 0}, {60, 4, 0}, {60, 44, 0}, {4, 44, 0}}, 0);
  TEntScan scan = AllOnLayer();
  ASSERT_EQ(ShadeDrawing(scan, 0, 0, 0, 0, 1), kShadeOk);
  EXPECT_EQ(screen_.At(10, 10), 7) << "the wall's face";
  EXPECT_EQ(screen_.At(30, 24), 7) << "inside the small face";
  EXPECT_EQ(screen_.At(20, 24), 0) << "the small face's left edge";
  EXPECT_EQ(screen_.At(30, 14), 0) << "the small face's lower edge";
  // Without edges nothing of them is drawn.
  ASSERT_EQ(ShadeDrawing(scan, 0, 0, 0, 0, 0), kShadeOk);
  EXPECT_EQ(screen_.At(20, 24), 7);
}

TEST_F(ShadeRender, ItRefusesWithoutLibraryFacesOrAreaAndStopsAtTheBreakKey) {
  TEntScan scan = AllOnLayer();
  EXPECT_EQ(ShadeDrawing(scan, 0, 0, 0, 0, 0), kShadeNoFaces);
  Square(4, 4, 30, 0, 3);
  BreakingPort breaking;
  ExpandPortSet(&breaking);
  scan = AllOnLayer();
  EXPECT_EQ(ShadeDrawing(scan, 0, 0, 0, 0, 0), kShadeBreak);
  EXPECT_EQ(screen_.At(10, 10), -1) << "nothing drawn after a break";
  ExpandPortSet(nullptr);
  ShadeLibSetPort(nullptr);
  scan = AllOnLayer();
  EXPECT_EQ(ShadeDrawing(scan, 0, 0, 0, 0, 0), kShadeNoLibrary);
}

}  // namespace

#include "kernel/geometry/matrix.h"

namespace {

// A hip roof as the roof designer puts it in (four covering slabs of 38
// degrees that share their hips and ridge, each 30 mm thick upwards, and
// the hip tiles over two hips), seen from the south-east and 35 degrees
// above as the isometric view sees it: every hip shows as an edge. The
// hip between the two faces turned to the viewer is drawn between them;
// the south-west and north-east hips part those faces from the north and
// west ones, steeper than the view and so turned away: there they are the
// roof's outline.
TEST_F(ShadeRender, EveryHipOfADesignedHipRoofShowsInTheIsometricView) {
  // At the scale of a house on the screen: 25 pixels a metre.
  PictureScreen<400, 300> big;
  ScreenPortSet(&big);
  WorkingView().winMax = TVec3{400, 300, 0};
  const float k = 25;
  auto at = [k](float x, float y, float z) { return TVec3{x * k, y * k, z * k}; };
  const TVec3 sw = at(-0.5f, -0.5f, 2.82f), se = at(6.8f, -0.5f, 2.82f), ne = at(6.8f, 5.8f, 2.82f),
              nw = at(-0.5f, 5.8f, 2.82f), re = at(3.65f, 2.65f, 5.281f), rw = at(2.65f, 2.65f, 5.281f);
  const TVec3 up{0, 0, 0.03f * k};
  Face({sw, se, re, rw}, 1, VXEntSlb, up);
  Face({re, se, ne}, 1, VXEntSlb, up);
  Face({ne, nw, rw, re}, 1, VXEntSlb, up);
  Face({rw, nw, sw}, 1, VXEntSlb, up);
  // The hip tiles along the south-east and the south-west hips, as the
  // library gives them: an arched section carried along the hip.
  auto tile = [&](std::vector<TVec3> m, TVec3 along) {
    std::vector<TVec3> p;
    for (const TVec3& q : m) p.push_back(at(q.x, q.y, q.z));
    Face(p, 1, VXEntSlb, TVec3{along.x * k, along.y * k, along.z * k});
  };
  tile({{6.688f, -0.488f, 2.818f}, {6.667f, -0.509f, 2.898f}, {6.688f, -0.488f, 2.979f}, {6.738f, -0.438f, 3.013f},
        {6.788f, -0.388f, 2.979f}, {6.809f, -0.367f, 2.898f}, {6.788f, -0.388f, 2.818f}, {6.738f, -0.438f, 2.898f}},
       {-3.026f, 3.026f, 2.364f});
  tile({{-0.488f, -0.388f, 2.818f}, {-0.509f, -0.367f, 2.898f}, {-0.488f, -0.388f, 2.979f}, {-0.438f, -0.438f, 3.013f},
        {-0.388f, -0.488f, 2.979f}, {-0.367f, -0.509f, 2.898f}, {-0.388f, -0.488f, 2.818f}, {-0.438f, -0.438f, 2.898f}},
       {3.026f, 3.026f, 2.364f});
  // The view: turned so that the south-east corner comes to the front,
  // tilted 55 degrees towards the viewer, its middle in the picture's.
  TWorkingView& v = WorkingView();
  MatrixUnit(v.active);
  MatrixCatTrans(v.active, -3.15f * k, -2.65f * k, -4 * k);
  MatrixCatRotate(v.active, 2, -3.14159265f / 4);
  MatrixCatRotate(v.active, 0, -55 * 3.14159265f / 180);
  MatrixCatTrans(v.active, 200, 150, 0);
  auto pixel = [&](const TVec3& p) {
    TVec3 q;
    float w;
    MatrixTransform4(p, 1.0f, v.active, q, w);
    return std::pair<int, int>{int(std::lround(q.x)), int(std::lround(q.y))};
  };
  TEntScan scan = AllOnLayer();
  ASSERT_EQ(ShadeDrawing(scan, 0, 0, 0, 0, 1), kShadeOk);
  const struct {
    const char* name;
    TVec3 a, b;
  } hips[] = {{"south-east", se, re}, {"south-west", sw, rw}, {"north-east", ne, re}};
  for (const auto& h : hips) {
    // Along the hip's middle half, the edge colour within a pixel.
    int found = 0, tried = 0;
    for (int i = 1; i <= 7; ++i) {
      const float t = 0.25f + 0.5f * float(i) / 8;
      const TVec3 m{h.a.x + (h.b.x - h.a.x) * t, h.a.y + (h.b.y - h.a.y) * t, h.a.z + (h.b.z - h.a.z) * t + up.z};
      const auto [x, y] = pixel(m);
      bool edge = false;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) edge = edge || big.At(x + dx, y + dy) == 0;
      found += edge ? 1 : 0;
      ++tried;
    }
    EXPECT_EQ(found, tried) << "the " << h.name << " hip";
  }
  ScreenPortSet(&screen_);
}

}  // namespace
