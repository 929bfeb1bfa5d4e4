// Dimension texts placed by hand with the text above the line (the default
// settings): moved with the change command or placed in the linear
// dimension, the text is drawn, picked, boxed and exploded where the user
// put it.
#include <gtest/gtest.h>

#include "testing/packed.h"

#include <cmath>
#include <vector>

#include "shell/globalescape.h"
#include "commands/dimsym/tests/dim_fixture.h"
#include "commands/edit2d/editkit.h"

namespace {

class DimTextPlaceTest : public DimSessionFixture {
 protected:
  // A session whose view shows -1000..7000 by -1000..5000.
  static constexpr float kLeft = -1000, kBottom = -1000, kScale = 10;
  void SetUp() override {
    DimSessionFixture::SetUp();
    ASSERT_EQ(DimSettingsGet().DimTextAbove, 1);
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;  // selection by window
    ASSERT_TRUE(EditSettingsPut(es));
    RegisterGlobalEscape();
  }
  // The one text the exploded dimension left: its start and angle.
  static void ExpectOneTextAt(const TVec3& at, float angle) {
    const std::vector<TEntRec> texts = OfKind(VXEntTxt);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(Val(texts[0].text.start.x), at.x, 0.01);
    EXPECT_NEAR(Val(texts[0].text.start.y), at.y, 0.01);
    EXPECT_NEAR(Val(texts[0].text.ang), angle, 1e-5);
  }
};

TEST_F(DimTextPlaceTest, ATextMovedWithTheChangeCommandIsDrawnPickedAndExplodedWhereItWasPut) {
  {
    ScriptedSession s(kLeft, kBottom, kScale);
    s.Start(301);
    s.Click(0, 0).Click(3000, 0).Click(1500, 800).Key(349).Run();
  }
  ASSERT_EQ(OfKind(VXEntDim).size(), 1u);
  const TEntRec before = OfKind(VXEntDim)[0];
  EXPECT_EQ(before.dim.dmman, 0);

  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(314);
  s.Key(341).Click(1500, 800).Run();  // text position; the dimension picked on its line
  EXPECT_EQ(s.Prompt(), s.Msg(1775));
  s.Click(2600, 1500).Run();
  TEntRec d = OfKind(VXEntDim)[0];
  EXPECT_EQ(d.dim.dmman, 1);
  EXPECT_EQ(d.dim.dmtad, 1);
  const TVec3 at{2600, 1500, 0};  // the text starts at the point
  EXPECT_NEAR(Val(d.dim.dmtxtpt.x), at.x, 0.01);
  EXPECT_NEAR(Val(d.dim.dmtxtpt.y), at.y, 0.01);
  EXPECT_EQ(s.Prompt(), s.Msg(1607));
  // A pick in the middle of the moved text, far from the dimension's lines,
  // finds the dimension: the text is drawn there.
  s.Click(3000, at.y + 48).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1775));
  s.Click(2600, 1500).Run();  // put it back at the same place
  EXPECT_EQ(s.Prompt(), s.Msg(1607));
  s.Key(349).Key(349).Key(349).Run();

  ScriptedSession x(kLeft, kBottom, kScale);
  x.Start(311);
  // A window around the lines leaves out the text: the dimension is not in it.
  x.Click(-500, -500).Click(3500, 1200).Run();
  EXPECT_EQ(OfKind(VXEntDim).size(), 1u);
  x.Click(-500, -500).Click(4500, 2500).Run();  // a window around the dimension and its text
  EXPECT_TRUE(OfKind(VXEntDim).empty());
  ExpectOneTextAt(at, Val(d.dim.dmtang));
  x.Key(349).Run();
}

TEST_F(DimTextPlaceTest, ATextPlacedByHandInTheLinearDimensionIsExplodedWhereItWasPut) {
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(301);
  s.Click(0, 0).Click(60, 0).Click(30, 800).Run();  // too short for its text
  EXPECT_EQ(s.Prompt(), s.Msg(757));
  s.Click(400, 1000).Run();
  ASSERT_EQ(OfKind(VXEntDim).size(), 1u);
  const TEntRec d = OfKind(VXEntDim)[0];
  EXPECT_EQ(d.dim.dmman, 1);
  EXPECT_EQ(d.dim.dmtad, 1);
  s.Key(346).Click(-500, -500).Click(2500, 1500).Run();  // the explode key and a window
  EXPECT_TRUE(OfKind(VXEntDim).empty());
  ExpectOneTextAt(TVec3{400, 1000 + 48, 0}, 0);
  s.Key(349).Run();
}

}  // namespace
