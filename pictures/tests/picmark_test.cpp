// The mark box: saved once and put back, never at the drawing area's edge;
// the drag width rule.

#include <gtest/gtest.h>

#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/tests/line_sink.h"
#include "pictures/picdisplay.h"
#include "pictures/picmark.h"
#include "pictures/picsets.h"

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

// The control points' markers: a cross in the control-point colour at each
// point of a used, named slot; none for a slot without a name.
TEST(PictureMark, EveryControlPointOfANamedPictureHasItsMarker) {
  TLineRecorder sink;
  DrawSinkSet(&sink);
  PhotoSettings().value[2] = 12;
  PictureSlots t;
  PictureSlot& s = t.slot[1];
  s.used = true;
  s.fileName = Str255("fotka.pof");
  s.controlCount = 2;
  s.control[0].picture = {20, 20, 0};
  s.control[1].picture = {40, 32, 0};
  DrawControlPointMarkers(t, 2);
  // Two strokes a cross, each through its point.
  ASSERT_EQ(sink.lines.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const TRecLine& l = sink.lines[i];
    const TVec3& p = s.control[i / 2].picture;
    EXPECT_EQ(l.colour, 12);
    EXPECT_FLOAT_EQ((l.x1 + l.x2) / 2, p.x);
    EXPECT_FLOAT_EQ((l.y1 + l.y2) / 2, p.y);
  }
  sink.lines.clear();
  s.fileName = Str255();
  DrawControlPointMarkers(t, 2);
  DrawControlPointMarkers(t, 1);  // an unused slot
  EXPECT_TRUE(sink.lines.empty());
  DrawSinkSet(nullptr);
}

}  // namespace
