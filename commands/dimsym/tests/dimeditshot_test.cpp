// The picture of an edited chain: a chain of three dimensions made through
// the linear dimension, its middle dimension split, the chain extended past
// its end and the right part changed to tick marks; every entity drawn
// afresh is checked against a reviewed reference.
#include "commands/dimsym/tests/dimshot_fixture.h"
#include "commands/edit2d/editkit.h"

namespace {

class DimEditShotTest : public DimShotFixture {
 protected:
  DimEditShotTest() : DimShotFixture(240, 100) {}
  void SetUp() override {
    DimShotFixture::SetUp();
    if (HasFatalFailure()) return;
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;  // selection by window
    ASSERT_TRUE(EditSettingsPut(es));
  }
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
  EXPECT_TRUE(PictureMatches("edited_chain.png"));
}

}  // namespace
