// Zoom steps for pictures: display values snapped to whole ratios of step
// 9, a missing step file keeping the values with "--------" labels, a mode
// 4 above the stored one only stored, a step file read, and the normal
// steps back.

#include "kernel/database/attributes.h"
#include "kernel/database/dwgkept.h"
#include "kernel/expansion/pictureport.h"
#include "pictures/picdisplay.h"
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/paths.h"
#include "kernel/database/viewhelp.h"
#include "pictures/picslots.h"
#include "pictures/piczoom.h"

namespace {

TEST(PictureZoomSteps, DisplayValuesSnapToWholeRatios) {
  struct { float d; float want; } cases[] = {
      {10.0f / 2.6f, 10.0f / 3}, {10.0f / 0.4f, 20}, {10, 10}, {10.0f / 2.5f, 5}, {10.0f / 1.4f, 10}, {0, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(SnapZoomStepDisplay(10, c.d), c.want) << c.d;
}

class PictureZoomTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    SetConfigPath(6, dir_.string() + "/");
    PictureState() = TPictureState{};
    PictureState().pixelSize = 1;
    for (int16_t i = 1; i <= 18; ++i) SetScaleEntry(i, 2.0f * float(i) + 0.6f);
  }
  std::string Label(int i) { return std::string(Dwg()->window.names[i - 1], 8); }
  float Display(int i) { return Dwg()->window.scaleTable[i - 1].get(); }
};

TEST_F(PictureZoomTest, MissingStepFileKeepsSnappedValuesWithDashedLabels) {
  ZoomStepsSetMode(1);
  // One picture pixel a window pixel at step 9; whole ratios of it elsewhere.
  const float d9 = Display(9);
  EXPECT_FLOAT_EQ(Dwg()->window.zoomFactors[8].get(), 1.0f / PictureState().pixelSize);
  EXPECT_EQ(PictureState().zoomMode, 1);
  for (int i = 1; i <= 18; ++i) {
    EXPECT_EQ(Label(i), "--------");
    const double r = double(d9) / Display(i);
    EXPECT_NEAR(r >= 1 ? r : 1 / r, std::nearbyint(r >= 1 ? r : 1 / r), 1e-4) << i;
  }
  // The stored mode plus 4 changes nothing but the mode word.
  const float before = Display(3);
  std::memcpy(Dwg()->window.names[0], "ABCDEFGH", 8);
  ZoomStepsSetMode(5);
  EXPECT_EQ(PictureState().zoomMode, 5);
  EXPECT_EQ(Display(3), before);
  EXPECT_EQ(Label(1), "ABCDEFGH");
}

TEST_F(PictureZoomTest, StepFilesOfBothModesAreRead) {
  std::ofstream(dir_ / "OBRKROKY.LST") << "Kroky obrazku\n12\nOBR 1\n24\nOBR 2\n-1\n";
  std::ofstream(dir_ / "MERITKA.LST") << "Meritka\n120\n1:10\n1200\n1:100\n-1\n";
  ZoomStepsSetMode(1);
  EXPECT_EQ(Label(1), "OBR 1   ");
  EXPECT_EQ(Label(2), "OBR 2   ");
  ZoomStepsSetMode(0);
  EXPECT_EQ(PictureState().zoomMode, 0);
  EXPECT_EQ(Label(2), "1:100   ");
  EXPECT_FLOAT_EQ(Display(2), 32.0f / 100);
  EXPECT_FLOAT_EQ(Dwg()->window.zoomFactors[2].get(), 0);  // after the last pair: unset
}


// The mode word is kept with the drawing: a save writes the current word
// into the kept views block, and the opened drawing's picture steps come
// back through the picture port once its view is set up; a drawing stored
// before the word was kept (35 bytes) opens in the normal steps.
TEST_F(PictureZoomTest, TheModeWordIsKeptWithTheDrawingAndAppliedAtOpen) {
  PicturesInstall();
  ZoomStepsSetMode(2);
  DwgKeptPut(*Dwg());
  PictureState().zoomMode = 0;
  DwgKeptGet(*Dwg());
  EXPECT_EQ(DwgKeptZoomMode(), 2);
  PicturePort()->DrawingOpened();
  EXPECT_EQ(PictureState().zoomMode, 2);
  uint8_t older[35] = {};
  uint8_t version = 0;
  ASSERT_TRUE(IdBlockGet(kKeptViewsBlock, older, int(sizeof older), version));
  ASSERT_TRUE(IdBlockPut(kKeptViewsBlock, older, int(sizeof older), 1));
  DwgKeptGet(*Dwg());
  EXPECT_EQ(DwgKeptZoomMode(), 0);
  PicturePort()->DrawingOpened();
  EXPECT_EQ(PictureState().zoomMode, 0);
  PicturesRemove();
}

}  // namespace
