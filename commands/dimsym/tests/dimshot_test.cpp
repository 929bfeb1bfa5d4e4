// The dimensioned drawing as the work window shows it: a linear dimension
// continued as a chain, a radius and a diameter dimension on leaders made
// through the commands, and a series along a cut line; the picture of every
// entity drawn afresh is checked against a reviewed reference.
#include "commands/dimsym/tests/dimshot_fixture.h"

namespace {

class DimShotTest : public DimShotFixture {
 protected:
  DimShotTest() : DimShotFixture(240, 160) {}
  void SetUp() override {
    DimShotFixture::SetUp();
    if (HasFatalFailure()) return;
    TDimSettings d = DimSettingsGet();
    d.DimCentreMark = 3;
    ASSERT_TRUE(DimSettingsPut(d));
  }
};

// A 60 degree angle with its text in the arc's gap, and the reflex angle of
// two short lines with extension lines and the text placed beside it.
TEST_F(DimShotTest, TheAngularDimensions) {
  Dwg()->pen.color = 15;
  auto line = [this](float x1, float y1, float x2, float y2) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x1, y1, 0};
    e.lin.pt2 = {x2, y2, 0};
    Add(e);
  };
  line(20, 30, 120, 30);
  line(20, 30, 70, 116.60254f);
  line(165, 80, 205, 80);
  line(185, 60, 185, 100);
  Run(302, [](ScriptedSession& s) {
    s.Click(100, 30).Click(55, 91).Click(81, 65).Key(13).Key(349);
    s.Click(200, 80).Click(185, 95).Click(160, 60).Key(13).Click(140, 40);
  });
  ASSERT_EQ(OfKind(VXEntTxt).size(), 2u);
  EXPECT_TRUE(PictureMatches("angular_dimensions.png"));
}

TEST_F(DimShotTest, TheDimensionedDrawing) {
  Dwg()->pen.color = 15;
  AddCircle(60, 110, 30);
  AddCircle(175, 110, 30);
  Run(301, [](ScriptedSession& s) { s.Click(20, 20).Click(100, 20).Click(60, 30).Key(324).Click(150, 20).Click(112, 42); });
  Run(304, [](ScriptedSession& s) { s.Click(81.2f, 131.2f).Key(13).Click(105, 150); });
  Run(303, [](ScriptedSession& s) { s.Click(196.2f, 131.2f).Key(13).Click(215, 150); });
  ASSERT_EQ(OfKind(VXEntDim).size(), 2u);
  ASSERT_EQ(OfKind(VXEntTxt).size(), 2u);
  EXPECT_TRUE(PictureMatches("dimensioned_drawing.png"));
}

// A chain along a cut line across five lines, with its overall dimension
// one increment further out.
TEST_F(DimShotTest, ACutLineSeries) {
  Dwg()->pen.color = 15;
  for (float x : {12.0f, 67.0f, 122.0f, 175.0f, 230.0f}) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x, 10, 0};
    e.lin.pt2 = {x, 70, 0};
    Add(e);
  }
  TDimSettings d = DimSettingsGet();
  d.DimTextSize = 6;  // the values fit between the lines
  ASSERT_TRUE(DimSettingsPut(d));
  Run(301, [](ScriptedSession& s) { s.Key(321).Click(5, 40).Click(235, 40).Click(100, 80); });
  ASSERT_EQ(OfKind(VXEntDim).size(), 5u);
  EXPECT_TRUE(PictureMatches("cutline_series.png"));
}

}  // namespace
