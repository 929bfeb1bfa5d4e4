// Tests of the display list: lists, recording and replay, picks, deletion
// and hidden layers.
#include <gtest/gtest.h>

#include <vector>

#include "../../gfxdrv/tests/screen.h"
#include "displist.h"

namespace {

int16_t g_breakAfter = -1;  // layers to replay before the break check says stop
int16_t BreakCheck() {
  if (g_breakAfter < 0) return 0;
  return g_breakAfter-- == 0 ? 1 : 0;
}

class DisplayList : public Screen {
 protected:
  void SetUp() override {
    Screen::SetUp();
    OPEN();
    SETLEV1("gfxdrv", BreakCheck, slot);
    int32_t n = 0;
    CREATE_DL(&n);
    ASSERT_EQ(n, 0);
    list = n;
    SELECT(&list);
    World(0, 0, kWidth - 1, kHeight - 1);
    g_breakAfter = -1;
  }
  void TearDown() override {
    for (int32_t i = 0; i < 6; ++i) {
      int32_t zero = 0;
      SELECT(&zero);
      CLOSE();
    }
    Screen::TearDown();
  }
  // World window = viewport: world units are pixels.
  void World(int x1, int y1, int x2, int y2) {
    SET_WINVWP(0, x1, y1, x2, y2, 0, 0, kWidth - 1, kHeight - 1, 0);
  }
  void Line(int x1, int y1, int x2, int y2) {
    int16_t pts[] = {int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2)};
    POLYLINE(2, pts);
  }
  int32_t Pick(int x, int y, int r) {
    World(x - r, y - r, x + r, y + r);
    SET_PICKBOX(0, 0, 0, 0);
    int32_t id = 7;
    PICK(&id);
    return id;
  }
  int32_t Next() {
    int32_t id = 7;
    PICK(&id);
    return id;
  }
  int32_t list = -1;
};

TEST_F(DisplayList, SixListsAtMost) {
  for (int i = 1; i < 6; ++i) {
    OPEN();
    SETLEV1("gfxdrv", nullptr, slot);
    int32_t n = 0;
    CREATE_DL(&n);
    EXPECT_EQ(n, i);
  }
  OPEN();  // a seventh is ignored
  int32_t n = 0;
  CREATE_DL(&n);
  EXPECT_EQ(n, 5);
  int32_t six = 6, out = 9;
  SELECT(&six);
  CREATE_WINVWP(&out);
  EXPECT_EQ(out, 9);  // no such list: nothing happens
  SELECT(&list);
  CREATE_WINVWP(&out);
  EXPECT_EQ(out, 0);
}

TEST_F(DisplayList, RecordAndReplay) {
  Clear();
  Line(5, 5, 50, 5);  // not recording: drawn, not kept
  EXPECT_EQ(Memory(20, 5), Colour(0));  // colour 0 at first
  START();
  START_LAYER(7);
  SET_PICKID(42);
  SET_COLOR(5);
  Line(10, 20, 60, 20);
  int32_t counts[] = {4};
  int32_t square[] = {80, 40, 100, 40, 100, 60, 80, 60};
  SET_COLOR(9);
  POLYGON(1, counts, square);
  STOP();
  EXPECT_EQ(Memory(30, 20), Colour(5));
  Clear();
  WINVWP_REPLAY();
  EXPECT_EQ(Memory(10, 20), Colour(5));
  EXPECT_EQ(Memory(60, 20), Colour(5));
  EXPECT_EQ(Window(30, 20), Colour(5));
  EXPECT_EQ(Memory(90, 50), Colour(9));
  EXPECT_EQ(Memory(20, 5), Colour(0));
}

TEST_F(DisplayList, PickDeleteAndMiss) {
  START();
  START_LAYER(7);
  SET_PICKID(42);
  Line(10, 20, 60, 20);
  SET_PICKID(43);
  Line(10, 80, 60, 80);
  EXPECT_EQ(Pick(30, 22, 3), 42);
  EXPECT_EQ(Next(), -1);
  EXPECT_EQ(Pick(30, 50, 3), -1);  // primitives examined, none near: a miss
  EXPECT_EQ(DEL_PICKID(42), 0);
  EXPECT_EQ(Pick(30, 22, 3), -1);
  EXPECT_EQ(Pick(30, 79, 3), 43);
}

TEST_F(DisplayList, PickContinuesInTableOrder) {
  START();
  START_LAYER(1);
  SET_PICKID(100);  // bucket 6
  Line(0, 30, 100, 30);
  SET_PICKID(1);  // bucket 0: first in table order
  Line(0, 31, 100, 31);
  START_LAYER(2);
  SET_PICKID(5);
  Line(0, 32, 100, 32);
  EXPECT_EQ(Pick(50, 31, 4), 5);  // the last registered layer first
  EXPECT_EQ(Next(), 1);
  EXPECT_EQ(Next(), 100);
  EXPECT_EQ(Next(), -1);
  EXPECT_EQ(Next(), -1);
  // A resume position does not outlive a removal.
  EXPECT_EQ(Pick(50, 31, 4), 5);
  EXPECT_EQ(Next(), 1);
  DEL_PICKID(100);
  EXPECT_EQ(Next(), -1);
  EXPECT_EQ(Pick(50, 31, 4), 5);
  CLEAR(0);
  EXPECT_EQ(Next(), -1);
}

TEST_F(DisplayList, HiddenLayers) {
  Clear();
  START();
  START_LAYER(3);
  SET_PICKID(9);
  SET_COLOR(6);
  Line(10, 40, 70, 40);
  SET_COLOR(0);
  int32_t found = -1;
  HIDE_LAYER(3, &found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(Memory(30, 40), Colour(0));  // drawn over in the current colour
  HIDE_LAYER(99, &found);
  EXPECT_EQ(found, 0);
  WINVWP_REPLAY();
  EXPECT_EQ(Memory(30, 40), Colour(0));
  EXPECT_EQ(Pick(30, 40, 2), -1);
  World(0, 0, kWidth - 1, kHeight - 1);
  SHOW_LAYER(3, &found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(Memory(30, 40), Colour(6));
  EXPECT_EQ(Pick(30, 40, 2), 9);
}

TEST_F(DisplayList, ClearForgetsLayers) {
  START();
  START_LAYER(4);
  START_LAYER(5);
  SET_PICKID(1);
  Line(0, 10, 50, 10);
  CLEAR(0);
  Clear();
  WINVWP_REPLAY();
  EXPECT_EQ(Memory(20, 10), Colour(0));
  START_LAYER(7);  // entry 0 again, visible
  SET_PICKID(2);
  SET_COLOR(3);
  Line(0, 12, 50, 12);
  int32_t found = 0;
  HIDE_LAYER(4, &found);
  EXPECT_EQ(found, 0);
  Clear();
  WINVWP_REPLAY();
  EXPECT_EQ(Memory(20, 12), Colour(3));
}

TEST_F(DisplayList, EmptyWorldWindowDrawsNothing) {
  Clear();
  SET_WINVWP(0, 10, 0, 10, 100, 0, 0, kWidth - 1, kHeight - 1, 0);
  SET_COLOR(5);
  Line(0, 20, 100, 20);
  EXPECT_EQ(CountMemory(5), 0);
}

// A world window larger than the viewport, as the drawing program maps its
// list (about 38 list units a pixel): a point lands on the nearest pixel,
// the window's corners on the viewport's, and the line replayed lies where
// it was first drawn.
TEST_F(DisplayList, AWorldWindowMapsToTheNearestPixel) {
  const int wx1 = 1000, wy1 = 2000, span = 159 * 38;
  SET_WINVWP(0, wx1, wy1, wx1 + span, wy1 + 119 * 38, 0, 0, kWidth - 1, kHeight - 1, 0);
  const struct {
    int worldX;
    int pixel;
  } cases[] = {{wx1, 0}, {wx1 + 402, 11}, {wx1 + 398, 10}, {wx1 + span, kWidth - 1}};
  for (const auto& c : cases) {
    Clear();
    SET_COLOR(5);
    START();
    START_LAYER(1);
    SET_PICKID(9);
    Line(c.worldX, wy1 + 40 * 38, c.worldX, wy1 + 80 * 38);
    STOP();
    EXPECT_EQ(Memory(c.pixel, 60), Colour(5)) << c.worldX;
    if (c.pixel > 0) EXPECT_EQ(Memory(c.pixel - 1, 60), Colour(0)) << c.worldX;
    if (c.pixel < kWidth - 1) EXPECT_EQ(Memory(c.pixel + 1, 60), Colour(0)) << c.worldX;
    Clear();
    WINVWP_REPLAY();
    EXPECT_EQ(Memory(c.pixel, 60), Colour(5)) << c.worldX << " replayed";
    CLEAR(0);
  }
}

TEST_F(DisplayList, SixteenBitExtremes) {
  Clear();
  SET_COLOR(4);
  START();
  START_LAYER(1);
  SET_PICKID(77);
  Line(-32768, 15, 32767, 15);
  for (int x : {0, 80, kWidth - 1}) EXPECT_EQ(Memory(x, 15), Colour(4)) << x;
  EXPECT_EQ(Pick(32000, 15, 5), 77);
}

TEST_F(DisplayList, BreakCheckStopsReplay) {
  START();
  SET_COLOR(5);
  START_LAYER(1);
  SET_PICKID(1);
  Line(0, 10, 50, 10);
  START_LAYER(2);
  SET_PICKID(2);
  Line(0, 20, 50, 20);
  Clear();
  g_breakAfter = 1;  // the first layer is drawn, then the check says stop
  WINVWP_REPLAY();
  EXPECT_EQ(Memory(20, 10), Colour(5));
  EXPECT_EQ(Memory(20, 20), Colour(0));
  EXPECT_EQ(Window(20, 10), Colour(5));  // the pass ended all the same
}

TEST_F(DisplayList, FullLayerTableRecordsNothing) {
  OPEN();
  SETLEV1("gfxdrv", nullptr, slot);
  int32_t n = 2;
  CREATE_DL(&n);
  SELECT(&n);
  World(0, 0, kWidth - 1, kHeight - 1);
  START();
  SET_COLOR(5);
  START_LAYER(1);
  START_LAYER(2);
  START_LAYER(3);  // table full: no current layer
  SET_PICKID(1);
  Line(0, 10, 50, 10);
  EXPECT_EQ(Memory(20, 10), Colour(5));  // drawn
  Clear();
  WINVWP_REPLAY();
  EXPECT_EQ(Memory(20, 10), Colour(0));  // not kept
  int32_t used = -1, free = -1;
  STATUS(&used, &free, 0, 0, 0, 0, 0);
  EXPECT_EQ(used, 0);
  EXPECT_GT(free, 0);
  CLOSE();
  SELECT(&list);
}

}  // namespace
