// What the shipped macros build, drawn in a parallel 3D view of the work
// window and compared with reviewed pictures: the roof of the roof macro
// over an L-shaped outline with a dormer fitted and cut in by the dormer
// macro, and two boxes united by the union macro; and one user's session
// through the input gate that does all of that and builds two terrains, one
// from contour lines and one from a points file, checks what each step
// made, compares the view of the whole with a reviewed picture and undoes
// back to where it started.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "shell/dialoghooks.h"
#include "commands/view3d/viewcompass.h"
#include "commands/model3d/terrain.h"
#include "commands/model3d/terraincmd.h"
#include "kernel/base/keys.h"
#include "kernel/database/attributes.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "macro/tests/shippedmacro_session.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"
#include "testing/imagecompare.h"

namespace {

constexpr int kW = 400, kH = 300;

class ShippedMacroShotTest : public ShippedMacroSessionTest {
 protected:
  void TearDown() override {
    WorkingViewReset();
    shot_.Stop();
    ShippedMacroSessionTest::TearDown();
  }
  // The entities in the parallel view the compass gives for a tilt and an
  // angle, the drawing's extents fitted into the picture with a margin of
  // ten pixels.
  QImage ParallelShot(std::vector<TEntRec> ents, float tilt, float angle) {
    if (!shot_.Start(kW, kH)) return {};
    ViewSaveWorking();
    ViewFromCompass(tilt, angle);
    EXPECT_EQ(CurrentViewKind(), 1);
    TVec3 mn, mx, centre;
    DwgExtents(mn, mx, centre, 1);
    TVec3 lo{1e30f, 1e30f, 0}, hi{-1e30f, -1e30f, 0};
    for (int i = 0; i < 8; ++i) {
      TVec3 p{i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z};
      MatrixTransformCopy(p, WorkingView().active);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
    }
    const float zoom = std::min((kW - 20) / (hi.x - lo.x), (kH - 20) / (hi.y - lo.y));
    WorkViewSetPanZoom((lo.x + hi.x) / 2 - kW / 2 / zoom, (lo.y + hi.y) / 2 - kH / 2 / zoom, zoom, 0);
    ViewUpdateScreenMap();
    shot_.Clear();
    for (TEntRec& e : ents) DrawEnt(e, 1, 0);
    return shot_.Shot();
  }
  TWorkShot shot_;
};

TEST_F(ShippedMacroShotTest, TheRoofOverAnLWithADormerCutIn) {
  Dwg()->pen.color = 15;
  TEntRec outline = LOutline();
  ASSERT_TRUE(EntAssignCadid(outline));
  RoofOverL();
  if (HasFatalFailure()) return;
  DormerOutline();
  RunMacro("VIKYR", DormerInputs, 8794);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();
  EXPECT_TRUE(testimage::ImageMatchesReference(ParallelShot(Entities(DwgCurLayer()), -1.0f, 3.9f),
                                               (std::string(AD_TEST_DATA_DIR) + "/roof_dormer.png")));
}

TEST_F(ShippedMacroShotTest, TwoBoxesUnited) {
  Dwg()->pen.color = 15;
  TwoOverlappingBoxes();
  if (HasFatalFailure()) return;
  const size_t boxes = Entities(DwgCurLayer()).size();
  RunMacro("SJEDNOT", UnionInputs, 8770);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();
  // The united solid alone: the boxes' faces stay where they were.
  std::vector<TEntRec> united = Entities(DwgCurLayer());
  ASSERT_GT(united.size(), boxes);
  united.erase(united.begin(), united.begin() + boxes);
  EXPECT_TRUE(testimage::ImageMatchesReference(ParallelShot(united, -1.2f, 3.4f),
                                               (std::string(AD_TEST_DATA_DIR) + "/boxes_united.png")));
}

// ---- One session through the gate ---------------------------------------------------

// The file the user picks in the open dialog of the terrain's points file.
std::string g_pointsFile;
bool PickPointsFile(TFileDialogRequest& r, std::string& chosen) {
  if (g_pointsFile.empty()) return false;
  chosen = g_pointsFile;
  r.filterIndex = 1;  // "X Y Z"
  return true;
}

class MacroJourneyTest : public ShippedMacroShotTest {
 protected:
  void SetUp() override {
    ShippedMacroShotTest::SetUp();
    RegisterTerrainCommand();
    DialogHooks().runFileDialog = &PickPointsFile;
    TTerrainSettings t;
    t.rows = t.cols = 4;
    t.base = 0;
    TerrainSettingsWrite(Dwg()->view, t);
  }
  void TearDown() override {
    DialogHooks() = TDialogHooks{};
    g_pointsFile.clear();
    ShippedMacroShotTest::TearDown();
  }
  // The heights of the triangles' corners inside a plan rectangle, by position.
  std::map<std::pair<int, int>, float> Nodes(float x0, float y0, float x1, float y1) {
    std::map<std::pair<int, int>, float> out;
    for (const TEntRec& e : Entities(DwgCurLayer()))
      if (e.kind == VXEntPly && e.ply.npnts == 3)
        for (int i = 0; i < 3; ++i) {
          const TVec3& p = e.ply.poly[i];
          if (p.x >= x0 - 1 && p.x <= x1 + 1 && p.y >= y0 - 1 && p.y <= y1 + 1)
            out[{int(std::lround(p.x)), int(std::lround(p.y))}] = p.z;
        }
    return out;
  }
};

// The L's roof, a dormer fitted and cut in, two boxes right of the L
// united, a terrain from two contour lines above the boxes and one from a
// points file further right: each step one undo step, five steps back give
// the drawing as it was.
TEST_F(MacroJourneyTest, RoofDormerUnionAndTwoTerrainsInOneSessionThenUndoneToTheStart) {
  Dwg()->pen.color = 15;
  TEntRec outline = LOutline();
  ASSERT_TRUE(EntAssignCadid(outline));
  const TEntRec dormer = DormerOutline();
  TwoOverlappingBoxes(1280);  // also windows for selections, off the snap grid
  if (HasFatalFailure()) return;
  // Two contour lines drawn up to their heights, 100 and 400, over 2 by 2 feet.
  for (float z : {100.f, 400.f}) {
    TEntRec l;
    EntInit(l, VXEntLin);
    const float y = z == 100 ? 640 : 1408;
    l.lin.pt1 = {1280, y, 0};
    l.lin.pt2 = {2048, y, z};
    ASSERT_TRUE(EntAdd(l, Dwg()->pen, DwgCurLayer()));
  }
  // Four points in feet: x 6 to 8, y 0 to 2, heights of 3, 6, 9 and 12 inches.
  g_pointsFile = (dir_ / "body.txt").string();
  std::ofstream(g_pointsFile) << "X Y Z\n6 0 0.25\n8 0 0.5\n6 2 0.75\n8 2 1\n";
  const std::vector<TEntRec> start = Entities(DwgCurLayer());
  const int steps = UndoStepCount();
  const auto count = [&](int16_t kind, auto keep) {
    int n = 0;
    for (const TEntRec& e : Entities(DwgCurLayer())) n += e.kind == kind && keep(e);
    return n;
  };
  const auto any = [](const TEntRec&) { return true; };

  // The roof over the L: six faces.
  RoofOverL();
  if (HasFatalFailure()) return;
  EXPECT_EQ(count(VXEntSlb, any), 6);
  EXPECT_GE(count(VXEntLn3, any), 6);
  // The dormer fitted and cut in: one roof face has its footprint as a hole.
  RunMacro("VIKYR", DormerInputs, 8794);
  if (HasFatalFailure()) return;
  EXPECT_EQ(count(VXEntSlb, [](const TEntRec& e) { return HoleCount(e) > 0; }) +
                count(VXEntPly, [](const TEntRec& e) { return HoleCount(e) > 0; }),
            1);
  // The boxes united: a solid of twelve faces added, each box's three outer
  // faces whole and its three others notched where the other box stood.
  const size_t beforeUnion = Entities(DwgCurLayer()).size();
  RunMacro(
      "SJEDNOT",
      [](ScriptedSession& s) { s.Click(1270, -10).Click(1546, 266).Click(1398, 118).Click(1674, 394).Run(); },
      8770);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Entities(DwgCurLayer()).size(), beforeUnion + 12);
  EXPECT_EQ(UndoStepCount(), steps + 3);

  // The terrains (Kreslení 3D > Terén): the contour lines chosen by a
  // window, Shift+F8 builds over them; Shift+F9 lets the selection go and
  // Shift+F8 asks for the points file, whose terrain it builds.
  ScriptedSession s;
  s.Start(kCmdTerrain);
  ASSERT_TRUE(s.Run());
  s.Click(1270, 630).Click(2058, 1418).Run();
  EXPECT_EQ(SelSetCount(kHighlightSetNo), 2);
  s.Key(kKeyShiftF1 + 7).Run();
  auto contour = Nodes(1280, 640, 2048, 1408);
  ASSERT_EQ(contour.size(), 25u) << s.Info();
  EXPECT_NEAR((contour[{1280, 640}]), 100, 1e-3) << "a line's base takes its top height";
  EXPECT_NEAR((contour[{2048, 640}]), 100, 1e-3);
  EXPECT_NEAR((contour[{1280, 1408}]), 400, 1e-3);
  EXPECT_NEAR((contour[{2048, 1408}]), 400, 1e-3);
  s.Key(kKeyShiftF1 + 8).Run();
  EXPECT_EQ(SelSetCount(kHighlightSetNo), 0);
  s.Key(kKeyShiftF1 + 7).Run();
  auto points = Nodes(2304, 0, 3072, 768);
  ASSERT_EQ(points.size(), 25u) << s.Info();
  EXPECT_NEAR((points[{2304, 0}]), 96, 1e-2);
  EXPECT_NEAR((points[{3072, 0}]), 192, 1e-2);
  EXPECT_NEAR((points[{2304, 768}]), 288, 1e-2);
  EXPECT_NEAR((points[{3072, 768}]), 384, 1e-2);
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  EXPECT_EQ(count(VXEntPly, [](const TEntRec& e) { return e.ply.npnts == 3; }), 2 * 2 * 4 * 4);
  EXPECT_EQ(UndoStepCount(), steps + 5) << "one undo step a terrain";
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();

  // The whole drawing in a parallel view from the front left.
  EXPECT_TRUE(testimage::ImageMatchesReference(ParallelShot(Entities(DwgCurLayer()), -1.0f, 3.9f),
                                               (std::string(AD_TEST_DATA_DIR) + "/macro_session.png")));

  // Five steps back: the entities of the start, the outlines as they were.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(UndoStepGlobal()) << i;
  EXPECT_EQ(UndoStepCount(), steps);
  const std::vector<TEntRec> now = Entities(DwgCurLayer());
  ASSERT_EQ(now.size(), start.size());
  for (size_t i = 0; i < now.size(); ++i) {
    EXPECT_EQ(now[i].kind, start[i].kind) << i;
    EXPECT_TRUE(LglAddrEqual(now[i].own, start[i].own)) << i;
    EXPECT_EQ(now[i].user0, start[i].user0) << i;
    EXPECT_EQ(HoleCount(now[i]), 0) << i;
  }
  TEntRec back;
  ASSERT_TRUE(EntGet(back, dormer.own));
  EXPECT_TRUE(IsNil(back.firstAtr)) << "the dormer's outline is plain again";
}

}  // namespace
