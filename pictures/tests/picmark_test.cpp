// The mark box: saved once and put back, never at the drawing area's edge;
// the drag width rule.

#include <gtest/gtest.h>

#include "kernel/expansion/redraw/screenport.h"
#include "pictures/picmark.h"

namespace {

struct Screen : TNullScreenPort {
  std::vector<uint8_t> px = std::vector<uint8_t>(50 * 50, 3);
  uint8_t& At(int x, int y) { return px[size_t(y * 50 + x)]; }
  void AreaSize(int16_t& w, int16_t& h) override { w = h = 50; }
  void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t c) override {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) At(x, y) = uint8_t(c);
  }
  void GetBits(int16_t x1, int16_t y, int16_t x2, int16_t, uint8_t* b) override {
    for (int x = x1; x <= x2; ++x) *b++ = At(x, y);
  }
  void PutBits(int16_t x1, int16_t y, int16_t x2, int16_t, const uint8_t* b) override {
    for (int x = x1; x <= x2; ++x) At(x, y) = *b++;
  }
};

TEST(PictureMark, DrawnOverSavedPixelsAndTakenAway) {
  Screen sc;
  sc.At(20, 20) = 9;
  const auto before = sc.px;
  PictureSlots t;
  SetPictureMark({1, 2, 0}, t, 1);
  EXPECT_TRUE(t.slot[0].markShown);
  EXPECT_FALSE(t.slot[0].markSaved);
  DrawPictureMark(sc, t, 1, 20, 20, 12);
  EXPECT_TRUE(t.slot[0].markSaved);
  EXPECT_EQ(sc.At(16, 16), 12);
  EXPECT_EQ(sc.At(17, 20), 12);  // the inner frame
  EXPECT_EQ(sc.At(20, 20), 9);   // the middle stays
  // A redraw draws it again but keeps the first saved pixels.
  DrawPictureMark(sc, t, 1, 20, 20, 12);
  RemovePictureMark(sc, t, 1, 20, 20);
  EXPECT_EQ(sc.px, before);
  EXPECT_FALSE(t.slot[0].markShown);
  // At the edge nothing is saved or drawn; removing only clears the flags.
  SetPictureMark({0, 0, 0}, t, 2);
  DrawPictureMark(sc, t, 2, 4, 30, 12);
  EXPECT_FALSE(t.slot[1].markSaved);
  EXPECT_EQ(sc.px, before);
  RemovePictureMark(sc, t, 2, 4, 30);
  EXPECT_FALSE(t.slot[1].markShown);
}

TEST(PictureMark, DragWidthToAMultipleOfFour) {
  EXPECT_EQ(PictureDragWidth(101), 100);
  EXPECT_EQ(PictureDragWidth(102), 100);
  EXPECT_EQ(PictureDragWidth(103), 104);
  EXPECT_EQ(PictureDragWidth(100), 100);
}

}  // namespace
