// The 3D image of a small model as a reviewed picture: two boxes, a slab, a
// cylinder and a torus seen in the isometric view, flattened by the 3D image
// onto a new layer, and that layer drawn in the plan.
#include <algorithm>
#include <vector>

#include "commands/view3d/viewcompass.h"
#include "commands/draw3d/create3d.h"
#include "commands/draw3d/tests/draw3d_session.h"
#include "shell/libstubs.h"
#include "kernel/base/keys.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"
#include "testing/imagecompare.h"

namespace {

constexpr int kW = 420, kH = 320;

class ViewImageShotTest : public Draw3DSessionTest {
 protected:
  void SetUp() override {
    Draw3DSessionTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(shot_.Start(kW, kH));
  }
  void TearDown() override {
    WorkingViewReset();
    shot_.Stop();
    Draw3DSessionTest::TearDown();
  }
  static void Add(TEntRec& e) { ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer())); }
  static void AddBox(float x, float y, float dx, float dy) {
    TEntRec e{};
    EntInit(e, 22);
    e.blk.spnt1 = {x, y, 20};
    e.blk.spnt2 = {x + dx, y, 20};
    e.blk.spnt3 = {x, y + dy, 20};
    e.blk.spnt4 = {x, y, 300};
    Add(e);
  }
  std::vector<TEntRec> LinesOf(const TLglAddr& layer) {
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      if (e.kind == VXEntLin && LglAddrEqual(e.layer, layer)) out.push_back(e);
    return out;
  }
  TWorkShot shot_;
};

TEST_F(ViewImageShotTest, TheIsometricViewOfAModelFlattenedOntoANewLayer) {
  AddBox(-500, 0, 400, 300);
  AddBox(800, 0, 300, 300);
  TCreate3DSettings k;
  k.shape = 2;
  k.thickness = 20;
  TEntRec e{};
  ASSERT_TRUE(Rect3DBuild({0, 500, 0}, {900, 700, 0}, k, 20, 300, 1, nullptr, e));
  Add(e);
  k.cylMode = 3;
  CylinderOnArcBuild({1300, 150, 0}, 150, 0, 0, k, 20, 300, nullptr, e);
  Add(e);
  k.tubeRadius = 50;
  TorusBuild({1300, 600, 0}, 200, 0, 0, k, 20, 300, nullptr, e);
  Add(e);
  const size_t model = AllEntities().size();
  const int steps = UndoStepCount();

  // The isometric view of the whole model, made into lines on a new layer
  // (F2), its proposed name kept (Enter) and shown (F5).
  SetWorldWindow(-4000, -3000, 4000, 3000);
  IsometricView();
  ASSERT_TRUE(IsViewKindOne(CurrentViewKind()));
  const int16_t layers = Dwg()->layerCount;
  TByteValueArgRec made{1, 0};
  ScriptedSession s;
  s.Start(1007, &made);
  ASSERT_TRUE(s.Run());
  s.Key(kKeyF1 + 1).Run();
  ASSERT_EQ(s.Prompt(), ScriptedSession::Msg(5585));
  s.Key(13).Run();
  ASSERT_EQ(s.Prompt(), ScriptedSession::Msg(5352));
  s.Key(kKeyF1 + 4).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5192)) << "made on demand: back in the menu";
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
  ASSERT_EQ(Dwg()->layerCount, layers + 1);
  std::vector<TEntRec> image = LinesOf(Dwg()->lastLayer);
  ASSERT_GT(image.size(), 50u);

  // The layer drawn in the plan, the image filling the picture.
  WorkingViewReset();
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (const TEntRec& l : image)
    for (const TVec3& p : {l.lin.pt1, l.lin.pt2}) {
      EXPECT_EQ(p.z, 0);
      lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y);
      hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
    }
  const float units = std::max((hi[0] - lo[0]) / (kW - 40), (hi[1] - lo[1]) / (kH - 40));
  const float left = (lo[0] + hi[0]) / 2 - units * (kW - 1) / 2, bottom = (lo[1] + hi[1]) / 2 - units * (kH - 1) / 2;
  SetWorldWindow(left, bottom, left + units * (kW - 1), bottom + units * (kH - 1));
  KernelGlobals->PixelSize = units;
  shot_.Clear();
  for (TEntRec& l : image) DrawEntPlain(l, 1);
  EXPECT_TRUE(testimage::ImageMatchesReference(shot_.Shot(), (std::string(AD_TEST_DATA_DIR) + "/viewimage_isometric.png")));

  // The image's lines are one undo step; the model stays.
  EXPECT_EQ(UndoStepCount(), steps + 1);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(LinesOf(Dwg()->lastLayer).empty());
  EXPECT_EQ(AllEntities().size(), model);
}

}  // namespace
