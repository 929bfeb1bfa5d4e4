// A construction session through the root menu: the construction menu makes
// an offset copy, divides a circle, marks an intersection and draws an
// auxiliary line along a segment; the link command groups two lines. The
// result is checked field by field and against a reviewed reference
// picture, then every step is undone back to the starting entities.
#include <cmath>
#include <string>
#include <vector>

#include "commands/edit2d/construct/constructcmds.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/edit2d/tests/menukeys.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/workview.h"
#include "testing/packed.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"
#include "testing/imagecompare.h"

namespace {

constexpr int kW = 240, kH = 160;
constexpr int16_t kF1 = 315, kF2 = 316, kF3 = 317, kF5 = 319, kSF10 = 349;

class ConstructShotTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    ASSERT_TRUE(shot_.Start(kW, kH));
    TEditSettings es = EditSettingsGet();
    es.selMode = 1;
    EditSettingsPut(es);
    TConstructSettings cs = ConstructSettingsGet();
    cs.offsetDistance = 10;
    cs.divisions = 6;
    ConstructSettingsPut(cs);
    SetNil(AuxLayer());
  }
  void TearDown() override {
    shot_.Stop();
    EditFixture::TearDown();
  }
  TWorkShot shot_;
};

TEST_F(ConstructShotTest, ASessionOfConstructionsThenUndoGivesTheDrawingBack) {
  Dwg()->pen.color = 15;
  TEntRec base = Line(20, 20, 120, 20);
  Line(90, 0, 130, 80);
  Line(140, 20, 220, 20);
  Circle(180, 100, 30);
  Arc(60, 120, 25, 0, 3.14159f);
  const int steps = UndoStepCount();
  ScriptedSession s;
  ASSERT_TRUE(OpenConstructionMenu(s));
  // Each step's drawing, for the undo afterwards (the first as the menus found it).
  const std::string start = Image();
  std::vector<std::string> images{start};
  // Offset: the base line 10 higher.
  s.Key(kF3).Key(kF5).Click(50, 20).Click(50, 40).Key(kSF10).Run();
  images.push_back(Image());
  // Six division points of the circle from its top.
  s.Key(kF1).Key(kF3).Click(180, 130).Key(kSF10).Key(kSF10).Run();
  images.push_back(Image());
  // The intersection of the base line's copy and the slanted line.
  s.Key(kF2).Click(40, 30).Click(120, 60).Key(kSF10).Run();
  images.push_back(Image());
  // An auxiliary line along the slanted line.
  s.Key(kF5).Key(kF2).Click(125, 70).Key(kSF10).Run();
  images.push_back(Image());
  s.Key(kSF10).Run();  // the root menu, page 2
  s.Key(kSF10).Run();  // page 1
  const int16_t link = KeyLabelled(s, 3259);
  ASSERT_NE(link, 0);
  s.Key(link).Click(140, 20).Click(50, 20).Key(kSF10).Key(kSF10).Run();
  images.push_back(Image());
  EXPECT_EQ(UndoStepCount(), steps + 5);

  // Field by field.
  const std::vector<TEntRec> all = AllEntities();
  std::vector<TEntRec> lines, markers, aux;
  for (const TEntRec& e : all) {
    if (e.kind == VXEntLin) lines.push_back(e);
    if (e.kind == VXEntMrk) markers.push_back(e);
    if (e.kind == VXEntAuxLine) aux.push_back(e);
  }
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NEAR(Val(lines[1].lin.pt1.y), 30, 1e-3);  // the copy, then the grouped pair at the end
  EXPECT_NEAR(Val(lines[1].lin.pt2.x), 120, 1e-3);
  EXPECT_TRUE(LglAddrEqual(lines[3].own, base.own));
  EXPECT_EQ(Val(lines[2].last), 0);
  EXPECT_EQ(Val(lines[3].last), 1);
  ASSERT_EQ(markers.size(), 7u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const float a = float(M_PI) / 2 + float(i) * float(M_PI) / 3;
    EXPECT_NEAR(Val(markers[size_t(i)].mrk.mrkpnt.x), 180 + 30 * std::cos(a), 1e-3);
    EXPECT_NEAR(Val(markers[size_t(i)].mrk.mrkpnt.y), 100 + 30 * std::sin(a), 1e-3);
  }
  EXPECT_NEAR(Val(markers[6].mrk.mrkpnt.x), 105, 1e-3);  // y = 30 on the line from (90, 0) to (130, 80)
  EXPECT_NEAR(Val(markers[6].mrk.mrkpnt.y), 30, 1e-3);
  ASSERT_EQ(aux.size(), 1u);
  EXPECT_NEAR(Val(aux[0].lin.pt1.x), 90, 1e-3);
  EXPECT_NEAR(Val(aux[0].lin.pt2.y), 80, 1e-3);

  // The work window's extent, across which auxiliary lines are drawn.
  const TWorkingView view = WorkingView();
  WorkingView().winMin = TVec3{0, 0, 0};
  WorkingView().winMax = TVec3{kW - 1, kH - 1, 0};
  shot_.Clear();
  for (TEntRec e : all) DrawEntPlain(e, 1);
  WorkingView() = view;
  EXPECT_TRUE(testimage::ImageMatchesReference(shot_.Shot(), (std::string(AD_TEST_DATA_DIR) + "/constructions.png")));

  for (size_t i = images.size() - 1; i > 0; --i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(UndoStepGlobal());
    EXPECT_EQ(Image(), images[i - 1]);
  }
  EXPECT_EQ(Image(), start);
  EXPECT_EQ(UndoStepCount(), steps);
}

}  // namespace
