// The picture of an edited chain: a chain of three dimensions made through
// the linear dimension, its middle dimension split, the chain extended past
// its end and the right part changed to tick marks; every entity drawn
// afresh is checked against a reviewed reference.
#include "commands/dimsym/tests/dim_fixture.h"
#include "commands/edit2d/editkit.h"
#include "kernel/expansion/drawprims.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"
#include "testing/imagecompare.h"

namespace {

constexpr int kW = 240, kH = 100;

class DimEditShotTest : public DimSessionFixture {
 protected:
  void SetUp() override {
    DimSessionFixture::SetUp();
    ASSERT_TRUE(shot_.Start(kW, kH));
    // Settings in the scale of the small picture.
    TDimSettings d = DimSettingsGet();
    d.textSize = 8;
    d.extOffset = d.extOffset2 = 2;
    d.extBeyond = 4;
    d.lineIncrement = 16;
    d.textOffset = 2;
    ASSERT_TRUE(DimSettingsPut(d));
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;  // selection by window
    ASSERT_TRUE(EditSettingsPut(es));
  }
  void TearDown() override {
    shot_.Stop();
    DimSessionFixture::TearDown();
  }
  void Run(int16_t cmd, const std::function<void(ScriptedSession&)>& script) {
    ScriptedSession s;
    s.Start(cmd);
    script(s);
    s.Key(349).Key(349).Key(349);
    s.Run();
  }
  TWorkShot shot_;
};

TEST_F(DimEditShotTest, AnEditedChain) {
  Dwg()->pen.color = 15;
  Run(301, [](ScriptedSession& s) {
    s.Click(20, 20).Click(80, 20).Click(50, 40).Key(324).Click(140, 20).Click(200, 20);
  });
  ASSERT_EQ(OfKind(VXEntDim).size(), 3u);
  Run(318, [](ScriptedSession& s) { s.Key(315).Click(110, 36).Click(110, 20).Click(225, 20); });
  ASSERT_EQ(OfKind(VXEntDim).size(), 5u);
  Run(314, [](ScriptedSession& s) {
    s.Key(324).Key(316).Key(349).Click(135, 5).Click(235, 80);  // tick marks on the right two
  });
  shot_.Clear();
  for (TEntRec e : OfKind(0)) DrawEntPlain(e, 1);
  EXPECT_TRUE(testimage::ImageMatchesReference(shot_.Shot(), AD_TEST_DATA_DIR "/edited_chain.png"));
}

}  // namespace
