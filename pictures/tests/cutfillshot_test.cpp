// Cut and fill of a POF picture compared with reviewed pictures: a
// pentagon cut out of a colour gradient (the rest of its box in palette
// entry 0) and the same pentagon filled into a copy.

#include <gtest/gtest.h>

#include <QImage>

#include "pictures/cutfill.h"
#include "pictures/pof/pof.h"
#include "platform/text/codepage.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"

namespace {

TEST(CutFillShot, PentagonCutAndFillMatchTheReviewedPictures) {
  TestTempDir dir;
  image::TRaster r;
  image::Allocate(r, 64, 48, 8);
  for (int i = 0; i < 256; ++i) {
    r.palette[size_t(3 * i)] = uint8_t(i);
    r.palette[size_t(3 * i + 1)] = uint8_t(255 - i);
    r.palette[size_t(3 * i + 2)] = uint8_t(i == 0 ? 0 : 128);
  }
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) r.pixels[size_t(y * 64 + x)] = uint8_t(1 + (x * 3 + y * 2) % 255);
  const std::string src = dir.file("zdroj.pof");
  ASSERT_EQ(pof::PofWriteFile(src, r), image::kOk);
  // The picture over (0,0)-(640,480): ten drawing units a pixel.
  PictureSlot slot;
  slot.used = true;
  slot.lowerLeft = TVec3{0, 0, 0};
  slot.upperRight = TVec3{640, 480, 0};
  const TVec3 pentagon[5] = {{320, 440, 0}, {560, 270, 0}, {470, 40, 0}, {170, 40, 0}, {80, 270, 0}};
  const std::string cut = dir.file("výřez.pof"), filled = dir.file("výplň.pof");
  ASSERT_EQ(PofPolygonCutFill(plat::Utf8ToAnsi(src), slot, plat::Utf8ToAnsi(cut), true, 0, 5, pentagon), kCutFillOk);
  ASSERT_EQ(PofPolygonCutFill(plat::Utf8ToAnsi(src), slot, plat::Utf8ToAnsi(filled), false, 0, 5, pentagon),
            kCutFillOk);
  for (const auto& [pofPath, ref] : {std::pair{cut, "cutfill_cut.png"}, std::pair{filled, "cutfill_fill.png"}}) {
    const std::string png = pofPath + ".png";
    ASSERT_EQ(pof::PofToPng(pofPath, png), image::kOk);
    QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(testimage::ImageMatchesReference(img, (std::string(AD_TEST_DATA_DIR) + "/") + ref));
  }
}

}  // namespace
