// The drawing's pictures on the real work window: a palette POF at pixel
// scale 2 and a stretched BMP with its white drawn transparent over a
// filled bar, checked against a reviewed picture; in an elevation view the
// slots become crossed outlines.

#include "kernel/expansion/redraw/workview.h"
#include "pictures/picdisplay.h"
#include "pictures/tests/picture_fixture.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "testing/workshot.h"

#include "testing/imagecompare.h"

namespace {

constexpr int kW = 200, kH = 120;

class PictureShotTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    ASSERT_TRUE(shot_.Start(kW, kH));
    ASSERT_EQ(Open("Shot"), kDwgOk);
    // A POF of 20 x 15: colour bands of the 16 basic colours.
    image::TRaster pof;
    image::Allocate(pof, 20, 15, 8);
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 20; ++x) pof.pixels[size_t(y * 20 + x)] = uint8_t((x / 4 + y / 5 * 5) % 15 + 1);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(pof::PofWrite(pof, bytes), image::kOk);
    const std::string pofName = Make("pásy.pof", bytes);
    // A BMP of 4 x 4: white with a red and a blue quarter.
    image::TRaster bmp;
    image::Allocate(bmp, 4, 4, 24);
    std::fill(bmp.pixels.begin(), bmp.pixels.end(), uint8_t(255));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) {
        uint8_t* p = &bmp.pixels[size_t((y * 4 + x) * 3)];
        p[1] = p[2] = 0;
        uint8_t* q = &bmp.pixels[size_t(((y + 2) * 4 + x + 2) * 3)];
        q[0] = q[1] = 0;
      }
    const std::string bmpName = Make("čtverec.bmp", image::WriteBmp(bmp));
    SetPictureSlot(*slots_, 1, Str255(pofName), false, false, false, 0, 0);
    slots_->slot[0].pixelScale = 2;
    MoveDrawingPicture(*slots_, 1, {10, 10, 0}, {50, 40, 0});
    SetPictureSlot(*slots_, 2, Str255(bmpName), false, true, false, 0, 0);
    MoveDrawingPicture(*slots_, 2, {110, 20, 0}, {190, 100, 0});
    slots_->slot[1].bitmap = std::make_unique<image::TRaster>(bmp);
  }
  void TearDown() override {
    WorkingView().kind = 0;
    shot_.Stop();
    PictureTest::TearDown();
  }
  TWorkShot shot_;
};

TEST_F(PictureShotTest, PicturesUnderTheDrawing) {
  shot_.Clear();
  GdtBar(100, 50, 199, 70, 14);  // a bar the transparent white shows
  RedrawDrawingPictures(*slots_);
  EXPECT_TRUE(testimage::ImageMatchesReference(shot_.Shot(), (std::string(AD_TEST_DATA_DIR) + "/pictures_plan.png")));
}

TEST_F(PictureShotTest, OutlinesOutsidePlanViews) {
  shot_.Clear();
  WorkingView().kind = 5;
  RedrawDrawingPictures(*slots_);
  EXPECT_TRUE(testimage::ImageMatchesReference(shot_.Shot(), (std::string(AD_TEST_DATA_DIR) + "/pictures_outline.png")));
}

}  // namespace
