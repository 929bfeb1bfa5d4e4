// Windows-font texts and dimensions changed to the vector font for output
// that cannot carry them.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/textfonts.h"
#include "kernel/expansion/redraw/redraw.h"

namespace {

class VectorFont : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_EQ(Open("VFONT"), 0);
  }
};

TEST_F(VectorFont, WindowsFontTextsBecomeRoman) {
  TEntRec t;
  EntInit(t, VXEntTxt);
  StrFromView(t.text.txt, 255, "A");
  t.text.WinFontNum = 1;
  t.width = 2;
  ASSERT_TRUE(EntAdd(t, Dwg()->pen, CurLayer()));
  TLogFontA lf;
  LogFontClear(lf);
  lf.weight = 700;
  lf.italic = 1;
  ASSERT_TRUE(TextFontAttrSet(t, true, "", lf, "Arial"));
  TextToVectorFont(t);
  EXPECT_EQ(StrStd(t.text.font), "Roman");
  EXPECT_EQ(t.text.WinFontNum, 0);
  EXPECT_NEAR(t.text.slant, 15 * M_PI / 180, 1e-6);
  EXPECT_EQ(t.width, 3);

  // A text in the vector font already, and a plain dimension, stay.
  TEntRec v;
  EntInit(v, VXEntTxt);
  StrFromView(v.text.font, 8, "Simplex");
  TextToVectorFont(v);
  EXPECT_EQ(StrStd(v.text.font), "Simplex");
  TEntRec d;
  EntInit(d, VXEntDim);
  d.dim.WinFont = 1;
  d.width = 5;
  TextToVectorFont(d);  // no font attributes: weight 400, upright
  EXPECT_EQ(StrStd(d.dim.dmfont), "Roman");
  EXPECT_EQ(d.dim.WinFont, 0);
  EXPECT_EQ(d.width, 1);
}

}  // namespace
