// The shading renderer with the real shading library: faces of a drawing's
// polygons projected into the drawing area, the nearer face winning where
// two overlap, the edges in their colour, and the ways it refuses to run.
#include "kernel/expansion/hidden/shaderender.h"

#include <gtest/gtest.h>

#include <string>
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
