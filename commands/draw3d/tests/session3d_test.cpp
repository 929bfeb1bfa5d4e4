// One user's 3D session through the input gate: boxes, a cylinder, a torus
// and a slab made in the 3D view, one box moved and one mirrored, the
// hidden lines of the isometric view kept on a new layer, and every step
// undone back to the drawing the session started from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/draw2d/shapes3d/skewboxcmd.h"
#include "commands/draw3d/create3d.h"
#include "commands/view3d/views3d.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "commands/draw3d/tests/draw3d_session.h"
#include "kernel/base/keys.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/entities.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/pick/selecttests.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/matrix.h"

namespace {

constexpr int16_t kF1 = kKeyF1, kSF1 = kKeyShiftF1, kSF10 = kKeyShiftF10;

void ExpectPoint(const TVec3& p, float x, float y, float z, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-3) << what;
  EXPECT_NEAR(p.y, y, 1e-3) << what;
  EXPECT_NEAR(p.z, z, 1e-3) << what;
}

class Session3DWorkTest : public Draw3DSessionTest {
 protected:
  void SetUp() override {
    Draw3DSessionTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterSkewBoxCommand();
    SkewBoxSettings() = TSkewBoxSettings{};
    TEditSettings es;
    EditSettingsDefaults(es);
    es.selMode = 2;  // window selection: a box takes what lies inside it
    ASSERT_TRUE(EditSettingsPut(es));
  }
  void TearDown() override {
    SkewBoxSettings() = TSkewBoxSettings{};
    WorkingViewReset();
    Draw3DSessionTest::TearDown();
  }
  // The lines of one layer.
  static std::vector<TEntRec> LinesOf(const TLglAddr& layer) { return LayerLineEntities(layer); }
  // The box whose corner point lies at x (within a unit).
  TEntRec BoxAt(float x) {
    for (const TEntRec& e : OfKind(22))
      if (std::fabs(e.blk.spnt1.x - x) < 1) return e;
    ADD_FAILURE() << "no box at x " << x;
    return {};
  }
};

TEST_F(Session3DWorkTest, ModelMoveMirrorHiddenLinesToALayerAndUndoAll) {
  Line(-1000, -1000, 2000, -1000);  // what was drawn before
  const std::string start = EntityImage();
  const int steps = UndoStepCount();
  const int16_t layers = Dwg()->layerCount;
  ScriptedSession s;

  // The 3D view, its plan preset: clicks are drawing points.
  s.Start(1003);
  ASSERT_TRUE(s.Run());
  s.Key(kF1 + 6).Run();
  ASSERT_TRUE(IsViewKindOne(CurrentViewKind()));
  EXPECT_FALSE(s.Key(kSF10).Run());

  // Two vertical boxes from the base height 20 to the top height 300.
  s.Start(1014);
  ASSERT_TRUE(s.Run());
  s.Key(kF1 + 3).Key(kF1 + 7).Run();
  ASSERT_TRUE(SkewBoxSettings().vertical);
  ASSERT_EQ(SkewBoxSettings().heightMode, 2);
  s.Click(0, 0).Click(400, 300).Click(600, 0).Click(900, 300).Run();
  ASSERT_EQ(OfKind(22).size(), 2u);
  EXPECT_FALSE(s.Key(kSF10).Run());

  // A slab 20 thick on the base height.
  Create3DSettings().shape = 2;
  Create3DSettings().thickness = 20;
  s.Start(1010);
  ASSERT_TRUE(s.Run());
  s.Click(0, 500).Click(900, 700).Run();
  ASSERT_EQ(OfKind(VXEntSlb).size(), 1u);
  EXPECT_FALSE(s.Key(kSF10).Run());

  // A vertical cylinder from the base to the top height (Shift+F3) on a
  // circle of a centre and a point (F5 of the circle input).
  s.Start(1016);
  ASSERT_TRUE(s.Run());
  s.Key(kSF1 + 2).Run();
  ASSERT_EQ(Create3DSettings().cylMode, 3);
  s.Key(kF1 + 4).Click(1300, 150).Click(1450, 150).Run();
  ASSERT_EQ(OfKind(VXEntCyl).size(), 1u);
  EXPECT_FALSE(s.Key(kSF10).Run());

  // A torus on the base height from the entity menu (Shift+F2).
  Create3DSettings().tubeRadius = 50;
  s.Start(1008);
  ASSERT_TRUE(s.Run());
  s.Key(kSF1 + 1).Run();
  s.Key(kF1 + 4).Click(1300, 600).Click(1500, 600).Run();
  ASSERT_EQ(OfKind(VXEntTor).size(), 1u);
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(UndoStepCount(), steps + 5) << "one undo step per made entity";

  // The second box moved 200 to the right: two picks, then a window round it.
  s.Start(1027);
  ASSERT_TRUE(s.Run());
  s.Click(0, 0).Click(200, 0).Run();
  s.Click(590, -10).Click(910, 310).Run();
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());
  // The first box mirrored about the vertical line x = -50.
  s.Start(1044);
  ASSERT_TRUE(s.Run());
  s.Click(-50, 0).Click(-50, 100).Run();
  s.Click(-10, -10).Click(410, 310).Run();
  s.Key(kSF10).Key(kSF10);
  EXPECT_FALSE(s.Run());

  // The entities as made, moved and mirrored.
  ASSERT_EQ(OfKind(22).size(), 2u);
  const TEntRec moved = BoxAt(800);
  ExpectPoint(moved.blk.spnt1, 800, 0, 20, "moved corner");
  ExpectPoint(moved.blk.spnt2, 1100, 0, 20, "moved x edge");
  ExpectPoint(moved.blk.spnt3, 800, 300, 20, "moved y edge");
  ExpectPoint(moved.blk.spnt4, 800, 0, 300, "moved height");
  const TEntRec mirrored = BoxAt(-100);
  ExpectPoint(mirrored.blk.spnt1, -100, 0, 20, "mirrored corner");
  ExpectPoint(mirrored.blk.spnt2, -500, 0, 20, "mirrored x edge");
  ExpectPoint(mirrored.blk.spnt3, -100, 300, 20, "mirrored y edge");
  ExpectPoint(mirrored.blk.spnt4, -100, 0, 300, "mirrored height");
  const TEntRec slab = OfKind(VXEntSlb).front();
  ASSERT_EQ(slab.ply.npnts, 4);
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (int i = 0; i < 4; ++i) {
    const TVec3& p = slab.ply.poly[i];
    lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y), lo[2] = std::min(lo[2], p.z);
    hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y), hi[2] = std::max(hi[2], p.z);
  }
  ExpectPoint({lo[0], lo[1], lo[2]}, 0, 500, 20, "slab's low corner");
  ExpectPoint({hi[0], hi[1], hi[2]}, 900, 700, 20, "slab's high corner");
  EXPECT_NEAR(slab.ply.thick.z - lo[2], 20, 1e-3) << "the slab's thickness";
  const TEntRec cyl = OfKind(VXEntCyl).front();
  EXPECT_NEAR(cyl.sol.rad, 150, 1e-2);
  EXPECT_NEAR(cyl.sol.len, 280, 1e-3) << "from the base height to the top";
  EXPECT_NEAR(cyl.sol.modmat.m[12], 1300, 1e-2);
  EXPECT_NEAR(cyl.sol.modmat.m[13], 150, 1e-2);
  EXPECT_NEAR(cyl.sol.modmat.m[14], 20, 1e-3);
  const TEntRec torus = OfKind(VXEntTor).front();
  EXPECT_NEAR(torus.sol.rad1, 200, 1e-2);
  EXPECT_FLOAT_EQ(torus.sol.rad2, 50);
  EXPECT_NEAR(torus.sol.modmat.m[12], 1300, 1e-2);
  EXPECT_NEAR(torus.sol.modmat.m[13], 600, 1e-2);
  EXPECT_NEAR(torus.sol.modmat.m[14], 20, 1e-3);
  EXPECT_EQ(UndoStepCount(), steps + 7);

  // The isometric view (F1 of the 3D view), then the hidden lines kept on
  // a layer (F3, F1); the 3D image takes them onto a new layer (F2, Enter).
  s.Start(1003);
  ASSERT_TRUE(s.Run());
  s.Key(kF1).Run();
  EXPECT_FALSE(s.Key(kSF10).Run());
  TVec3 up{0, 0, 100};
  MatrixTransformCopy(up, WorkingView().active);
  ASSERT_GT(std::fabs(up.y), 10) << "the view looks at the model from aside";
  s.Start(1033);
  ASSERT_TRUE(s.Run());
  s.Key(kF1 + 2).Run();
  ASSERT_TRUE(HiddenLineSettings().toLayer);
  s.Key(kF1).Run();
  ASSERT_EQ(s.Prompt(), ScriptedSession::Msg(5192));
  s.Key(kF1 + 1).Run();
  ASSERT_EQ(s.Prompt(), ScriptedSession::Msg(5585));
  s.Key(13).Run();
  ASSERT_EQ(s.Prompt(), ScriptedSession::Msg(5352));
  s.Key(kF1 + 4).Run();  // F5: yes, shown
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(5007)) << "back in the hidden-line view";
  EXPECT_FALSE(s.Key(kSF10).Run());
  ASSERT_EQ(Dwg()->layerCount, layers + 1);
  TLyrRec kept{};
  ASSERT_TRUE(GetLyr(Dwg()->lastLayer, kept));
  EXPECT_EQ(kept.Visible, 1);
  const std::vector<TEntRec> hidden = LinesOf(Dwg()->lastLayer);
  ASSERT_GT(hidden.size(), 20u) << "the visible edges of five solids";
  for (const TEntRec& l : hidden) {
    EXPECT_EQ(l.lin.pt1.z, 0);
    EXPECT_EQ(l.lin.pt2.z, 0);
  }
  EXPECT_EQ(OfKind(22).size(), 2u) << "the model stays as it was";
  EXPECT_EQ(UndoStepCount(), steps + 8) << "the kept lines are one undo step";

  // Undone step by step: exactly the entities the session started with.
  UndoBackToEntities(steps, start);
  EXPECT_TRUE(LinesOf(Dwg()->lastLayer).empty());
  EXPECT_EQ(OfKind(VXEntLin).size(), 1u);
}

}  // namespace

namespace {

// A window selects a solid by where it is placed, in the plan and in the 3D
// view: one round the solid takes it, one round the drawing's origin (where
// the solid's own coordinates start) does not, nor does a crossing window
// there.
TEST_F(Session3DWorkTest, AWindowSelectsASolidWhereItIsPlaced) {
  TCreate3DSettings k;
  k.cylMode = 3;
  k.tubeRadius = 50;
  struct Case {
    const char* what;
    void (*build)(const TCreate3DSettings&, TEntRec&);
  } cases[] = {
      {"cylinder", [](const TCreate3DSettings& k, TEntRec& e) {
         CylinderOnArcBuild({1300, 150, 0}, 150, 0, 0, k, 20, 300, nullptr, e);
       }},
      {"cone", [](const TCreate3DSettings& k, TEntRec& e) {
         ConeBuild({1300, 150, 20}, 150, 0, 0, {0, 0, 280}, k, nullptr, e);
       }},
      {"torus", [](const TCreate3DSettings& k, TEntRec& e) {
         TorusBuild({1300, 150, 0}, 100, 0, 0, k, 20, 300, nullptr, e);
       }},
      {"dome", [](const TCreate3DSettings& k, TEntRec& e) {
         DomeBuild({1300, 150, 0}, 150, 0, 0, k, 20, 300, nullptr, e);
       }},
  };
  for (int view = 0; view < 2; ++view) {
    if (view) SetPlanView3D();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (view ? " in the 3D view" : " in the plan"));
      TEntRec e{};
      c.build(k, e);
      EXPECT_TRUE(EntInWindow(e, {1000, -200, 0}, {1600, 500, 0}, false, false));
      EXPECT_FALSE(EntInWindow(e, {-200, -200, 0}, {410, 310, 0}, false, false));
      EXPECT_FALSE(EntInWindow(e, {-200, -200, 0}, {410, 310, 0}, false, true));
    }
  }
}

}  // namespace
