// What the shipped macros build, drawn in a parallel 3D view of the work
// window and compared with reviewed pictures: the roof of the roof macro
// over an L-shaped outline with a dormer fitted and cut in by the dormer
// macro, and two boxes united by the union macro.
#include <algorithm>
#include <vector>

#include "commands/draw2d/viewcompass.h"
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
                                               AD_TEST_DATA_DIR "/roof_dormer.png"));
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
                                               AD_TEST_DATA_DIR "/boxes_united.png"));
}

}  // namespace
