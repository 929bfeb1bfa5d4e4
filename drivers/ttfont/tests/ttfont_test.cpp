// Tests of the TrueType font library: glyph indices, outlines, point counts
// and size queries.
#include <gtest/gtest.h>

#include <vector>

#include "ttfont.h"

namespace {

// Runs the library's exported calls against a live window and checks what they return. For each
// fixture test a 200 by 150 window is created and a font of height -100 selected, and the font is
// released before the window is destroyed because the library holds that window's device context.
// Poly wraps CalcPoly with buffers sized from the capacities under test, so a limit can be tried
// without writing past memory. The last test uses no fixture, since it needs the state without a
// font.
class TrueType : public ::testing::Test {
 protected:
  void SetUp() override {
    window = gdi::CreateWindow("text", 200, 150);
    SetWindowsFont(window, -100, 0, 0, 400, 0, 0, 0, 0, 0, "DejaVu Sans");
  }
  void TearDown() override {
    ReleaseWindowsFont();
    gdi::DestroyWindow(window);
  }
  struct Outline {
    int32_t result = 0, contours = -1, advanceX = 0, advanceY = 0;
    std::vector<int32_t> sizes, points;
  };
  Outline Poly(uint16_t code, int32_t maxContours = 16, int32_t maxPoints = 2000) {
    Outline o;
    // At least one element is allocated for a capacity of 0, so data() is a real pointer and a
    // size query is caused by maxPoints alone.
    o.sizes.assign(size_t(std::max(maxContours, 1)), -1);
    o.points.assign(2 * size_t(std::max(maxPoints, 1)), 0);
    o.result = CalcPoly(&o.contours, maxContours, o.sizes.data(), maxPoints, o.points.data(), code,
                        &o.advanceX, &o.advanceY);
    return o;
  }
  gdi::HWND window = nullptr;
};

TEST_F(TrueType, GlyphIndicesFromTheCharacterMap) {
  uint16_t a = GetGlyphIndex('A'), b = GetGlyphIndex('B');
  EXPECT_NE(a, 0);
  EXPECT_EQ(b, a + 1);  // DejaVu keeps the Latin letters in order
  EXPECT_NE(GetGlyphIndex(0x0161), 0);  // s with caron
  EXPECT_EQ(GetGlyphIndex(0x0001), 0);  // below the first segment
  EXPECT_EQ(GetGlyphIndex(0xE000), 0);  // not in the font
}

TEST_F(TrueType, SpanPointCounts) {
  struct Case { double ax, ay, cx, cy; int32_t k; };
  // 17.9 - 10 is cut to 7, plus 2 gives 9, already odd; a distance of 20 gives 22 and is capped at
  // 15; 0.5 is cut to 0, giving 2 and then 3.
  const Case cases[] = {{0, 0, 3, 0, 5}, {0, 0, 20, 0, 15}, {0, 0, 2, 1, 5}, {0, 0, 0.5, 0.5, 3},
                        {10, 10, 10, 17.9, 9}, {0, 0, -13, 0, 15}};
  for (const Case& c : cases) EXPECT_EQ(ttfont::SplinePointCount(c.ax, c.ay, c.cx, c.cy), c.k) << c.cx << "," << c.cy;
  EXPECT_EQ(ttfont::SplineCoordinate(2.5), 3);
  EXPECT_EQ(ttfont::SplineCoordinate(2.49), 2);
  EXPECT_EQ(ttfont::SplineCoordinate(-2.7), -2);
}

TEST_F(TrueType, RectangleGlyphIsOneClosedContour) {
  Outline o = Poly('I');
  ASSERT_EQ(o.contours, 1);
  ASSERT_EQ(o.result, 5);  // start, three corners, start again
  EXPECT_EQ(o.sizes[0], 5);
  // Exact equality holds here because a line record and the closing point are both cut the same
  // way.
  EXPECT_EQ(o.points[0], o.points[8]);
  EXPECT_EQ(o.points[1], o.points[9]);
  int32_t top = 0;
  for (int i = 0; i < 5; ++i) top = std::max(top, o.points[2 * i + 1]);
  EXPECT_GT(top, 60);  // y upwards from the baseline, cap height of a 100-pixel font
  EXPECT_GT(o.advanceX, 0);
  EXPECT_EQ(o.advanceY, 0);
}

TEST_F(TrueType, CurvedGlyphAndCapacity) {
  Outline o = Poly('o');
  ASSERT_EQ(o.contours, 2);
  EXPECT_EQ(o.sizes[0] + o.sizes[1], o.result);
  EXPECT_GT(o.result, 20);
  // Each contour closes at its start (spline points are rounded, the
  // closing start point is cut: they may differ by one unit).
  for (int c = 0, at = 0; c < 2; at += o.sizes[c], ++c) {
    EXPECT_NEAR(o.points[2 * at], o.points[2 * (at + o.sizes[c] - 1)], 1);
    EXPECT_NEAR(o.points[2 * at + 1], o.points[2 * (at + o.sizes[c] - 1) + 1], 1);
  }
  // Ten points cannot hold this glyph, so the overflow turns the result into -1 and the contour
  // count into 0.
  Outline few = Poly('o', 16, 10);
  EXPECT_EQ(few.result, -1);
  EXPECT_EQ(few.contours, 0);
  // Points suffice here, but the second contour finds no size entry, which counts as overflow too.
  Outline one = Poly('o', 1, 2000);
  EXPECT_EQ(one.result, -1);
  EXPECT_EQ(one.contours, 0);
}

TEST_F(TrueType, SizeQueryAndEmptyGlyph) {
  // Zero points asks for metrics only; the advance comes from the first outline call, made before
  // any buffer is needed.
  Outline q = Poly('o', 16, 0);
  EXPECT_EQ(q.result, 0);
  EXPECT_EQ(q.contours, 0);
  EXPECT_GT(q.advanceX, 0);
  Outline space = Poly(' ');
  EXPECT_EQ(space.result, 0);
  EXPECT_EQ(space.contours, 0);
  EXPECT_GT(space.advanceX, 10);
}

TEST_F(TrueType, TextOnTheBaselineAndExtent) {
  int32_t a[2], b[2];
  ASSERT_NE(GetTextExtent(u"i", a), 0);
  ASSERT_NE(GetTextExtent(u"iiii", b), 0);
  EXPECT_GT(b[0], 3 * a[0]);
  EXPECT_GT(a[1], 100);
  ASSERT_NE(TxtOut(10, 120, u"I", 1), 0);
  const gdi::COLORREF white = gdi::RGB(255, 255, 255);
  // The ascent is subtracted from y, so row 110 lies within the letter above baseline 120.
  EXPECT_EQ(gdi::WindowPixel(window, 20, 110), white);
  EXPECT_NE(gdi::WindowPixel(window, 20, 121), white);  // nothing below the baseline
  MyTxtOut(100, 120, "I", 1);
  EXPECT_EQ(gdi::WindowPixel(window, 110, 110), white);
}

TEST(TrueTypeNoFont, FailureValues) {
  ReleaseWindowsFont();
  EXPECT_EQ(ReleaseWindowsFont(), 0);
  EXPECT_EQ(GetGlyphIndex('A'), 0);
  // Starts non-zero to show that a failing call clears both values.
  int32_t size[2] = {5, 5};
  EXPECT_EQ(GetTextExtent(u"x", size), 0);
  EXPECT_EQ(size[0] | size[1], 0);
  int32_t n = 9, sizes[4], pts[100], ax, ay;
  EXPECT_EQ(CalcPoly(&n, 4, sizes, 50, pts, 'A', &ax, &ay), -1);
  gdi::HWND w = gdi::CreateWindow("x", 10, 10);
  SetWindowsFont(w, -20, 0, 0, 400, 0, 0, 0, 0, 0, "DejaVu Sans");
  EXPECT_EQ(ReleaseWindowsFont(), 1);
  gdi::DestroyWindow(w);
}

}  // namespace
