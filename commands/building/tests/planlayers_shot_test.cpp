// The plan layers of a small plan of two zones, generated through the input
// gate for each zone in turn: only the generated layers are drawn as the
// work window shows them and compared with a reviewed reference.
//
// Zone A: a room of four walls 300 wide joined at their corners round
// 0,0 .. 6000,4000, an inner wall 150 wide across it at x = 2500, a line and
// a closed polyline of kind 3 (a shaft) in the room. Zone B: one wall 300
// wide from 0,5500 to 6000,5500 in another pen.
#include "commands/building/planlayers/planlayers.h"
#include "commands/building/tests/wall_session.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/tests/pline_support.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/walljoin.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"
#include "testing/imagecompare.h"

namespace {

constexpr int kW = 420, kH = 320;
constexpr int16_t kShiftF9 = 348, kExit = 349;

class PlanLayersShotTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    RegisterPlanLayersCommand();
    ASSERT_TRUE(shot_.Start(kW, kH));
  }
  void TearDown() override {
    shot_.Stop();
    WallSession::TearDown();
  }
  void ZoneA() {
    AddJoinedRoom(Dwg()->pen, 6000, 4000, 300, 3000);
    AddWall(Dwg()->pen, 2500, 150, 2500, 3850, 150, 0, 3000);
    Line(2500, 2000, 6000, 2000);
    TEntRec pl = AddClosedPline({{4000, 500, 0}, {5200, 500, 0}, {5200, 1500, 0}, {4000, 1500, 0}});
    pl.pln.Typ = 3;
    ASSERT_TRUE(EntUpdate(pl));
  }
  TLglAddr ZoneB() {
    TLyrRec b{};
    EXPECT_EQ(LyrAddNew(-1, b), kLyrAddOk);
    EXPECT_TRUE(LyrSetZone(b, ShortStr<8>("B").b, ShortStr<3>("CON").b, ShortStr<8>("").b));
    DwgSetCurLayer(b.own);
    TLineAttr pen = Dwg()->pen;
    pen.color = 12;
    AddWall(pen, 0, 5500, 6000, 5500, 300, 0, 3000);
    DwgSetCurLayer(con);
    return b.own;
  }
  // The zone's plan, generated with the current layer on its construction.
  void Generate(const TLglAddr& layer) {
    DwgSetCurLayer(layer);
    ScriptedSession s;
    s.Start(kCmdPlanLayers);
    ASSERT_TRUE(s.Run());
    s.Key(kShiftF9).Run();
    s.Key(kExit).Run();
  }
  // The entities on the zone's four target layers.
  std::vector<TEntRec> Generated(const char* zone) {
    std::vector<TLglAddr> targets;
    for (const char* g : {"PL2", "PLA", "PLH", "PLS"}) {
      TLyrRec l;
      if (ZoneLyrGet(ShortStr<8>(zone), ShortStr<3>(g), false, l)) targets.push_back(l.own);
    }
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      for (const TLglAddr& t : targets)
        if (LglAddrEqual(e.layer, t)) out.push_back(e);
    return out;
  }
  TWorkShot shot_;
};

TEST_F(PlanLayersShotTest, TheGeneratedLayersOfATwoZonePlan) {
  Dwg()->pen.color = 15;
  ZoneA();
  const TLglAddr b = ZoneB();
  Generate(con);
  Generate(b);
  const auto a = Generated("A"), bb = Generated("B");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(bb.empty());
  // Each zone's plan holds its own construction only: B's lies round y = 5500.
  for (const TEntRec& e : bb) {
    if (e.kind != VXEntLin) continue;
    EXPECT_NEAR(e.lin.pt1.y, 5500, 200);
    EXPECT_NEAR(e.lin.pt2.y, 5500, 200);
  }
  for (const TEntRec& e : a) {
    if (e.kind != VXEntLin) continue;
    EXPECT_LE(e.lin.pt1.y, 4200);
    EXPECT_LE(e.lin.pt2.y, 4200);
  }

  SetWorldWindow(-1000, -1000, -1000 + 25.0f * (kW - 1), -1000 + 25.0f * (kH - 1));
  KernelGlobals->PixelSize = 25;
  shot_.Clear();
  for (TEntRec e : a) DrawEntPlain(e, 1);
  for (TEntRec e : bb) DrawEntPlain(e, 1);
  EXPECT_TRUE(testimage::ImageMatchesReference(shot_.Shot(), (std::string(AD_TEST_DATA_DIR) + "/plan_layers.png")));
}

}  // namespace
