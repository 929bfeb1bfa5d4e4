// Tests of the shaded-fill library: request codes, spans filled row by row
// and the depth test.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "shadefill.h"

namespace {

struct SpanRun { int32_t first, last, row, colour; };
std::vector<SpanRun> g_runs;
std::map<std::pair<int32_t, int32_t>, int32_t> g_pixels;

void Span(int32_t f, int32_t l, int32_t row, int32_t c) { g_runs.push_back({f, l, row, c}); }
void Pixel(int32_t x, int32_t row, int32_t c) { g_pixels[{x, row}] = c; }

int32_t Request(int16_t code, void* data = nullptr) {
  TShadeRequest r{107, 24, code, 0, 12345, 0, data};
  lev3_zf(&r);
  return r.status;
}

struct Pt { int x, y, z; };

TShadePolygon Poly(std::vector<Pt> pts, uint8_t flags = 0, uint8_t fill = 1, uint8_t edge = 2) {
  TShadePolygon p{};
  p.count = int32_t(pts.size());
  p.flags = flags;
  p.fillColour = fill;
  p.edgeColour = edge;
  for (size_t i = 0; i < pts.size() && i < size_t(kShadeMaxVertices); ++i) p.v[i] = {pts[i].x, pts[i].y, pts[i].z, 0};
  p.edgeMask[0] = p.edgeMask[1] = p.edgeMask[2] = p.edgeMask[3] = p.edgeMask[4] = 0xFF;
  return p;
}

int32_t Fill(TShadePolygon p) { return Request(kShadePolygon, &p); }

// A square from (x0, y0) to (x1, y1) at one depth.
TShadePolygon Square(int x0, int y0, int x1, int y1, int z, uint8_t flags = 0, uint8_t fill = 1) {
  return Poly({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, flags, fill);
}

int CountPixels(int32_t colour) {
  int n = 0;
  for (const SpanRun& r : g_runs)
    if (r.colour == colour) n += r.last - r.first + 1;
  return n;
}

class Shade : public ::testing::Test {
 protected:
  void SetUp() override {
    TShadeRequest init{100, 16, 0, 0, 0, 0, nullptr};
    lev3_init(&init);
    ASSERT_EQ(init.status, 256);
    static TShadeCallbacks cb{Pixel, Span};
    ASSERT_EQ(Request(kShadeSetCallbacks, &cb), 7);
    int32_t view[4] = {0, 0, 99, 99};
    ASSERT_EQ(Request(kShadeSetView, view), 0);
    ASSERT_EQ(Request(kShadeClearBuffer), 0);
    g_runs.clear();
    g_pixels.clear();
  }
  void TearDown() override {
    Request(kShadeFreeBuffer);
    Request(kShadeEndView);
  }
};

TEST_F(Shade, RequestCodesAndOtherEntries) {
  EXPECT_EQ(Request(64), -1001);
  TShadeRequest r{107, 24, 0, 0, 0, 0, nullptr};
  _dumdum(&r);
  EXPECT_EQ(r.status, -1000);
  r.argument = 1;
  r.status = 5;
  lev3_init_inter(&r);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Shade_findGDT(), 1);
}

TEST_F(Shade, FillsASquareRowByRowCountedDownwards) {
  EXPECT_EQ(Fill(Square(10, 10, 20, 20, 100)), 0);
  // Rows 10..19 (the top row is left open), columns 10..20.
  ASSERT_EQ(g_runs.size(), 10u);
  for (const SpanRun& r : g_runs) {
    EXPECT_EQ(r.first, 10);
    EXPECT_EQ(r.last, 20);
    EXPECT_EQ(r.colour, 1);
  }
  EXPECT_EQ(g_runs.front().row, 99 - 10);
  EXPECT_EQ(g_runs.back().row, 99 - 19);
}

TEST_F(Shade, EqualDepthDrawsOverNearerHidesFarther) {
  Fill(Square(10, 10, 30, 30, 100, 0, 1));
  Fill(Square(10, 10, 30, 30, 100, 0, 2));  // ties draw
  EXPECT_EQ(CountPixels(2), CountPixels(1));

  g_runs.clear();
  Fill(Square(15, 10, 20, 30, 200, 0, 3));  // nearer strip in the middle
  Fill(Square(10, 12, 30, 13, 150, 0, 4));  // farther than the strip, nearer than the rest
  // One row of the farther polygon, split into two runs around the strip.
  std::vector<SpanRun> row;
  for (const SpanRun& r : g_runs)
    if (r.colour == 4) row.push_back(r);
  ASSERT_EQ(row.size(), 2u);
  EXPECT_EQ(row[0].first, 10);
  EXPECT_EQ(row[0].last, 14);
  EXPECT_EQ(row[1].first, 21);
  EXPECT_EQ(row[1].last, 30);
}

TEST_F(Shade, ProtectedPixelsTakeNothingUntilCleared) {
  Fill(Square(10, 10, 20, 20, 0, 0x20));  // mark, draws nothing
  EXPECT_TRUE(g_runs.empty());
  Fill(Square(10, 10, 20, 20, 30000, 0, 5));
  EXPECT_EQ(CountPixels(5), 0);
  Fill(Square(10, 10, 20, 20, 0, 0x40));  // clear the marks
  Fill(Square(10, 10, 20, 20, 30000, 0, 6));
  EXPECT_EQ(CountPixels(6), 11 * 10);
}

TEST_F(Shade, DepthsAreClampedToTheBufferRange) {
  Fill(Square(10, 10, 20, 20, 32767, 0, 1));  // 32767.5 is stored as 32767
  Fill(Square(10, 10, 20, 20, 32766, 0, 2));  // farther: hidden
  Fill(Square(10, 10, 20, 20, 32767, 0, 3));  // a tie at the top of the range draws
  EXPECT_EQ(CountPixels(2), 0);
  EXPECT_EQ(CountPixels(3), CountPixels(1));
  Fill(Square(40, 40, 50, 50, -500, 0, 4));  // below 0 draws as 0 over an empty buffer
  EXPECT_GT(CountPixels(4), 0);
  Fill(Square(40, 40, 50, 50, -100, 0, 5));  // also 0: a tie
  EXPECT_EQ(CountPixels(5), CountPixels(4));
}

TEST_F(Shade, EdgeOnAndRefusedPolygonsDrawNothing) {
  // All corners on one line in x and y, at different depths: the polygon stands edge-on.
  EXPECT_EQ(Fill(Poly({{10, 10, 0}, {20, 20, 100}, {30, 30, 0}})), 0);
  EXPECT_TRUE(g_runs.empty());

  std::vector<Pt> many;
  for (int i = 0; i < 38; ++i) many.push_back({i, i % 2 ? 50 : 10, 5});
  TShadePolygon p = Poly(many);
  p.count = 38;
  EXPECT_EQ(Request(kShadePolygon, &p), -1);
  p.count = 0;
  EXPECT_EQ(Request(kShadePolygon, &p), -1);
  EXPECT_EQ(Request(kShadePolygon, nullptr), -1);
  EXPECT_TRUE(g_runs.empty());
}

TEST_F(Shade, EdgesIncludeBothEndPixels) {
  TShadePolygon p = Square(10, 10, 20, 20, 100, 0x80);
  Fill(p);
  EXPECT_EQ(g_pixels[std::make_pair(10, 89)], 2);
  EXPECT_EQ(g_pixels[std::make_pair(20, 89)], 2);
  EXPECT_EQ(g_pixels[std::make_pair(20, 79)], 2);
  EXPECT_EQ(g_pixels.size(), 40u);  // the outline of an 11 x 11 square
}

TEST_F(Shade, ABadViewLeavesNoBuffer) {
  int32_t bad[4] = {10, 10, 5, 5};
  EXPECT_EQ(Request(kShadeSetView, bad), -1);
  Fill(Square(10, 10, 20, 20, 100));
  EXPECT_TRUE(g_runs.empty());
  int32_t view[4] = {0, 0, 99, 99};
  EXPECT_EQ(Request(kShadeSetView, view), 0);  // a later view works again
  Fill(Square(10, 10, 20, 20, 100));
  EXPECT_FALSE(g_runs.empty());
}

}  // namespace
