// The polygon sketch control on a window of the drawing layer (headless):
// snapping, repeated clicks, closing and orienting, fitting the view, and
// the rubber band that leaves the picture as it was; and a picture drawn
// into a device context.
#include <gtest/gtest.h>

#include <vector>

#include "design/dialogs/base/dib.h"
#include "design/dialogs/services/polygonsketch.h"

namespace {

struct Sketch : CPolygonSkizze {
  Sketch() {
    EXPECT_TRUE(Create(200, 100));
    ResetView();
  }
  std::vector<double> Xs() const {
    std::vector<double> v;
    for (int i = 0; i < count; ++i) v.push_back(points[2 * i]);
    return v;
  }
  std::vector<gdi::COLORREF> Image() const {
    std::vector<gdi::COLORREF> v;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) v.push_back(gdi::WindowPixel(window(), x, y));
    return v;
  }
};

TEST(PolygonSketch, ClicksSnapToTheGridAndToTheFirstPoint) {
  Sketch s;  // origin (100, 50), grid 10 pixels, t = 6, h = 3
  const struct { int x, y, wantX, wantY; } rows[] = {
      {112, 48, 110, 50},  // within a third of a step: the grid point
      {115, 55, 115, 55},  // half a step away: as it is
      {98, 41, 100, 40},
  };
  for (const auto& r : rows) {
    const gdi::POINT p = s.Snap(r.x, r.y);
    EXPECT_EQ(p.x, r.wantX) << r.x << "," << r.y;
    EXPECT_EQ(p.y, r.wantY) << r.x << "," << r.y;
  }
  s.OnLButtonDown(123, 37);  // no grid point near: stays
  EXPECT_EQ(s.count, 1);
  const gdi::POINT first = s.Snap(121, 39);  // near the first point, before the grid
  EXPECT_EQ(first.x, 123);
  EXPECT_EQ(first.y, 37);
  s.spacing = 2;  // a step below 3 shows no dots but still snaps
  EXPECT_EQ(s.Snap(152, 52).x, 152);
  s.OnEraseBkgnd();
  s.OnPaint();
  EXPECT_EQ(gdi::WindowPixel(s.window(), 100, 50), 0xffffffu);
  s.spacing = 10;
  s.OnEraseBkgnd();
  s.OnPaint();
  EXPECT_EQ(gdi::WindowPixel(s.window(), 100, 50), 1u);
}

TEST(PolygonSketch, RepeatedClicksAndRemovals) {
  Sketch s;
  s.snap = 0;
  s.OnLButtonDown(120, 60);
  s.OnLButtonDown(120, 60);
  EXPECT_EQ(s.count, 1);
  EXPECT_NEAR(s.points[0], 0.2, 1e-12);  // metres: one pixel is a centimetre
  EXPECT_NEAR(s.points[1], 0.1, 1e-12);
  s.OnRButtonDown();
  EXPECT_EQ(s.count, 0);
  EXPECT_EQ(s.lastX, 120);  // the last pixel stays
  s.OnRButtonDown();
  EXPECT_EQ(s.count, 0);
  for (int i = 0; i < 300; ++i) s.AddPoint((i * 3) % 200, (i * 7) % 100);  // grows in blocks of 128
  EXPECT_EQ(s.count, 300);
  EXPECT_EQ(s.capacity, 384);
}

TEST(PolygonSketch, ClosesAndOrientsOutlines) {
  const struct {
    const char* what;
    std::vector<gdi::POINT> clicks;
    std::vector<double> xs;  // the x of every point after closing
  } rows[] = {
      {"reversed", {{100, 50}, {100, 70}, {140, 70}, {140, 50}}, {0, 0.4, 0.4, 0, 0}},
      {"kept", {{100, 50}, {140, 50}, {140, 70}, {100, 70}}, {0, 0.4, 0.4, 0, 0}},
      {"already closed", {{100, 50}, {140, 50}, {140, 70}, {100, 50}}, {0, 0.4, 0.4, 0}},
  };
  for (const auto& r : rows) {
    Sketch s;
    s.snap = 0;
    for (const gdi::POINT& p : r.clicks) s.OnLButtonDown(p.x, p.y);
    s.CloseAndOrient();
    ASSERT_EQ(s.Xs().size(), r.xs.size()) << r.what;
    for (size_t i = 0; i < r.xs.size(); ++i) EXPECT_NEAR(s.Xs()[i], r.xs[i], 1e-12) << r.what << i;
    EXPECT_EQ(s.points[0], s.points[2 * (s.count - 1)]) << r.what;
    EXPECT_EQ(s.points[1], s.points[2 * (s.count - 1) + 1]) << r.what;
  }
  Sketch s;
  s.snap = 0;
  s.OnLButtonDown(100, 50);
  s.OnLButtonDown(100, 70);
  s.OnLButtonDown(140, 70);
  s.OnLButtonDown(140, 50);
  s.CloseAndOrient();
  EXPECT_NEAR(s.points[2], 0.4, 1e-12);  // the second point is now (140, 50)
  EXPECT_NEAR(s.points[3], 0, 1e-12);
}

TEST(PolygonSketch, FitViewCentresTheOutline) {
  const struct { double size; int zoom; } rows[] = {{0.2, 5}, {1.0, 1}, {5.0, -3}, {50, -25}};
  for (const auto& r : rows) {
    Sketch s;
    s.snap = 0;
    s.OnLButtonDown(100, 50);
    s.AddPoint(101, 51);  // a second point, then moved far away in model units
    s.points[2] = r.size, s.points[3] = r.size / 4;
    s.FitView();
    EXPECT_NEAR(s.points[0], -r.size / 2, 1e-12) << r.size;
    EXPECT_NEAR(s.points[2], r.size / 2, 1e-12) << r.size;
    EXPECT_NE(s.zoom, 0);
    EXPECT_NE(s.zoom, -1);
    EXPECT_EQ(s.zoom, r.zoom) << r.size;
  }
  Sketch one;  // one point alone does not zoom forever
  one.OnLButtonDown(130, 60);
  one.FitView();
  EXPECT_EQ(one.zoom, 1);
}

TEST(PolygonSketch, TheRubberBandLeavesThePictureAsItWas) {
  Sketch s;
  s.snap = 0;
  s.OnLButtonDown(20, 20);
  const std::vector<gdi::COLORREF> before = s.Image();
  s.OnMouseMove(80, 60, false);
  EXPECT_NE(s.Image(), before);
  EXPECT_EQ(s.lineShown, 1);
  s.OnMouseMove(150, 30, false);  // the old line goes, the new one comes
  s.OnKillFocus();
  EXPECT_EQ(s.lineShown, 0);
  EXPECT_EQ(s.Image(), before);
}

TEST(DibBitmap, DrawsIntoADeviceContext) {
  CDibBitmap dib;
  ASSERT_EQ(dib.Create(2, 2), 1);
  const_cast<uint8_t*>(dib.Bits())[0] = 255;  // bottom row, left: white
  gdi::HWND w = gdi::CreateWindow("", 4, 4);
  gdi::HDC dc = gdi::GetDC(w);
  ASSERT_EQ(dib.Draw(dc, 4, 4), 1);
  EXPECT_EQ(gdi::GetPixel(dc, 0, 3), 0xffffffu);
  EXPECT_EQ(gdi::GetPixel(dc, 3, 0), 0u);
  EXPECT_EQ(dib.DrawDib(nullptr, 4, 4), 0);
  gdi::ReleaseDC(w, dc);
  gdi::DestroyWindow(w);
}

}  // namespace
