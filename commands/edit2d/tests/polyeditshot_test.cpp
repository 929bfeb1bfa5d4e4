// A polyline as the work window shows it after the polyline editing
// command rounded one corner and bevelled another, with a hole added
// through the holes command: checked against a reviewed reference.
#include "commands/edit2d/trim/cornergeom.h"
#include "commands/edit2d/poly/polyedit.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "kernel/expansion/redraw/drawprims.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"
#include "testing/imagecompare.h"

namespace {

constexpr int kW = 240, kH = 160;
constexpr int16_t kSF6 = 345, kSF7 = 346, kSF10 = 349;

class PolyEditShotTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    ASSERT_TRUE(shot_.Start(kW, kH));
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;
    EditSettingsPut(es);
  }
  void TearDown() override {
    shot_.Stop();
    EditFixture::TearDown();
  }
  void Pline(std::initializer_list<TVec3> pts) {
    TEntRec e;
    EntInit(e, VXEntPln);
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    e.pln.pclos = 1;
    for (TVec3 p : pts) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = p;
      ASSERT_TRUE(PolyvertAdd(v, e.pln.firstVert, e.pln.lastVert));
    }
    ASSERT_TRUE(EntUpdate(e));
  }
  TWorkShot shot_;
};

TEST_F(PolyEditShotTest, AFilletedAndChamferedPolylineWithAHole) {
  Dwg()->pen.color = 15;
  Pline({{20, 20, 0}, {220, 20, 0}, {220, 140, 0}, {20, 140, 0}});
  Pline({{90, 60, 0}, {150, 60, 0}, {120, 110, 0}});
  TTrimSettings ts = TrimSettingsGet();
  ts.filletRadius = 40;
  ts.chamfer1 = 30;
  ts.chamfer2 = 50;
  ts.filletTrim = 1;
  ASSERT_TRUE(TrimSettingsPut(ts));
  PlineHoleModePut(0);
  {
    ScriptedSession s;
    s.Start(20);
    s.Click(120, 20).Click(80, 50).Click(160, 120).Key(kSF10).Key(kSF10);
    s.Run();
  }
  {
    ScriptedSession s;
    s.Start(19);
    s.Key(kSF6).Click(150, 20).Click(220, 80);        // the lower right corner rounded
    s.Key(kSF10).Key(kSF7).Click(20, 100).Click(60, 140);  // the upper left corner bevelled
    s.Key(kSF10).Key(kSF10);
    s.Run();
  }
  const std::vector<TEntRec> all = AllEntities();
  ASSERT_EQ(all.size(), 1u);
  shot_.Clear();
  for (TEntRec e : all) DrawEntPlain(e, 1);
  EXPECT_TRUE(testimage::ImageMatchesReference(shot_.Shot(), (std::string(AD_TEST_DATA_DIR) + "/polyline_corners.png")));
}

}  // namespace
