// The pixel-zoom window: its settings, the rectangle rules, the magnified
// drawing on a recorded screen, the screen kept under it, and command 1094
// in a scripted session.

#include <gtest/gtest.h>

#include <map>

#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/screenport.h"
#include "pictures/picdisplay.h"
#include "pictures/pixzoom.h"
#include "testing/tempdir.h"

namespace {

// A screen of palette bytes, y upwards.
struct Screen : TNullScreenPort {
  int16_t w, h;
  std::vector<uint8_t> px;
  int boxes = 0;
  Screen(int16_t width, int16_t height) : w(width), h(height), px(size_t(width * height), 0) {}
  uint8_t& At(int x, int y) { return px[size_t(y * w + x)]; }
  void AreaSize(int16_t& aw, int16_t& ah) override { aw = w, ah = h; }
  void Box(int16_t, int16_t, int16_t, int16_t, int16_t) override { ++boxes; }
  void GetBits(int16_t x1, int16_t y1, int16_t x2, int16_t, uint8_t* b) override {
    for (int x = x1; x <= x2; ++x) *b++ = x >= 0 && x < w && y1 >= 0 && y1 < h ? At(x, y1) : 0;
  }
  void PutBits(int16_t x1, int16_t y1, int16_t x2, int16_t, const uint8_t* b) override {
    for (int x = x1; x <= x2; ++x, ++b)
      if (x >= 0 && x < w && y1 >= 0 && y1 < h) At(x, y1) = *b;
  }
};

TEST(PixelZoomSettings, MissingCornerGivesTheDefaultsAndTheyRoundTrip) {
  TestTempDir dir;
  const std::string cfg = dir.write("voxt.cfg", "[ROOT]\r\nPIXELZOOM_LEFT=10\r\nPIXELZOOM_BOTTOM=20\r\nPIXELZOOM_TOP=90\r\n"
                                                "PIXELZOOM_ZOOMSCALE=4\r\nPIXELZOOM_ON=TRUE\r\n");
  PixelZoomRec z;
  PixelZoomLoad(z, cfg);
  EXPECT_EQ(z.left, 150);
  EXPECT_EQ(z.top, 220);
  EXPECT_EQ(z.zoomScale, 1);
  EXPECT_FALSE(z.on);
  EXPECT_TRUE(z.sizeLimit);
  z.left = 5, z.bottom = 6, z.right = 55, z.top = 56, z.zoomScale = 3, z.on = true;
  ASSERT_TRUE(PixelZoomSave(z, cfg));
  PixelZoomRec back;
  PixelZoomLoad(back, cfg);
  EXPECT_EQ(back.left, 5);
  EXPECT_EQ(back.top, 56);
  EXPECT_EQ(back.zoomScale, 3);
  EXPECT_TRUE(back.on);
}

TEST(PixelZoomSettings, RectanglesAreLimitedAndSquared) {
  PixelZoomRec z;
  z.sizeLimit = true;
  PixelZoomSetRect(z, 0, 0, 500, 200, 800, 600);
  EXPECT_EQ(z.right, 200);
  EXPECT_EQ(z.top, 200);
  PixelZoomSetRect(z, 0, 0, 700, 500, 800, 600);
  EXPECT_EQ(z.right, 339);  // limited to 339, then squared
  EXPECT_EQ(z.top, 339);
  PixelZoomSetRect(z, 700, 0, 900, 100, 800, 600);  // beyond the screen
  EXPECT_EQ(z.left, 150);
  EXPECT_EQ(z.right, 250);
  EXPECT_EQ(z.bottom, 120);
}

TEST(PixelZoomDrawing, MagnifiesWithACrossHairAndKeepsTheScreenUnderIt) {
  Screen sc(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) sc.At(x, y) = uint8_t(x + 2 * y);
  PixelZoomRec z;
  z.left = 60, z.bottom = 60, z.right = 90, z.top = 90, z.zoomScale = 3;
  const std::vector<uint8_t> before = sc.px;
  PixelZoomSaveBackground(sc, z);
  PixelZoomDraw(sc, 20, 20, z, 7, 15);
  EXPECT_EQ(sc.boxes, 2);
  // 10 x 10 source pixels about (20, 20): the first is (15, 15), each 3 x 3.
  EXPECT_EQ(sc.At(60, 60), uint8_t(15 + 2 * 15));
  EXPECT_EQ(sc.At(62, 62), uint8_t(15 + 2 * 15));
  EXPECT_EQ(sc.At(63, 60), uint8_t(16 + 2 * 15));
  EXPECT_EQ(sc.At(75, 61), 15);  // the middle column: source column 5
  EXPECT_EQ(sc.At(61, 75), 15);  // the middle row
  EXPECT_EQ(sc.At(90, 60), before[size_t(60 * 100 + 90)]);  // the right edge is not drawn over
  PixelZoomRestoreBackground(sc, z);
  EXPECT_EQ(sc.px, before);
  EXPECT_TRUE(z.background.empty());
  // Near the edge the pixels beyond the area are colour 0; scale 30 draws at 27.
  // 4 x 4 source pixels from column -2: the first two lie outside.
  z.left = 0, z.bottom = 0, z.right = 108, z.top = 108, z.zoomScale = 30;
  PixelZoomDraw(sc, 0, 50, z, 7, 15);
  EXPECT_EQ(sc.At(10, 0), 0);
  EXPECT_EQ(sc.At(30, 0), 0);
  EXPECT_EQ(sc.At(60, 0), 15);  // the middle column, 27 pixels wide from 54
  EXPECT_EQ(sc.At(81, 0), uint8_t(1 + 2 * 48));
  z.zoomScale = 0;
  sc.boxes = 0;
  PixelZoomDraw(sc, 50, 50, z, 7, 15);
  EXPECT_EQ(sc.boxes, 0);
}

class PixelZoomCmdTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    PicturesInstall();
    ScreenPortSet(&screen_);
    PixelZoom() = PixelZoomRec{};
    PixelZoom().sizeLimit = true;
    // No snap grid: corners exactly where clicked.
    TLyrRec l;
    ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
    l.snapgrid = 0;
    ASSERT_TRUE(PutLyr(l));
  }
  void TearDown() override {
    ScreenPortSet(nullptr);
    PicturesRemove();
    SessionFixture::TearDown();
  }
  Screen screen_{800, 600};
};

TEST_F(PixelZoomCmdTest, TwoCornersInAnyOrderPlaceASquareAndExitReturns) {
  ScriptedSession s;
  s.Start(kCmdPixelZoomRect);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2095));
  float x1, y1, x2, y2;
  ASSERT_TRUE(s.Click(400, 300).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2096));
  ASSERT_TRUE(s.Click(100, 200).Run());
  WorldToScreen(100, 200, x1, y1);
  WorldToScreen(400, 300, x2, y2);
  const PixelZoomRec& z = PixelZoom();
  const int side = int(std::lround(std::fabs(y2 - y1)));
  EXPECT_EQ(z.left, int(std::lround(std::min(x1, x2))));
  EXPECT_EQ(z.top, int(std::lround(std::max(y1, y2))));
  EXPECT_EQ(z.right - z.left, side);
  EXPECT_EQ(z.top - z.bottom, side);
  // Exit at the second corner goes back to the first; at the first it ends.
  ASSERT_TRUE(s.Click(10, 10).Key(349).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2095));
  EXPECT_FALSE(s.Key(349).Run());
}

}  // namespace

#include "commands/draw2d/views/zoomwindow.h"

namespace {

TEST_F(PixelZoomCmdTest, ZoomWindowOffersThePixelZoomOnF5ToF7) {
  RegisterZoomWindow();
  PicturesInstall();  // the pictures' commands win over "not available"
  ScriptedSession s;
  s.Start(512);
  ASSERT_TRUE(s.Run());
  EXPECT_TRUE(FnKeyBar().slot[5].show);
  EXPECT_FALSE(FnKeyBar().slot[7].show);
  ASSERT_TRUE(s.Key(kKeyF1 + 4).Run());
  EXPECT_TRUE(PixelZoom().on);
  const auto& log = s.InfoLog();
  EXPECT_NE(std::find(log.begin(), log.end(), ScriptedSession::Msg(2612)), log.end());
  EXPECT_TRUE(FnKeyBar().slot[7].show);
  ASSERT_TRUE(s.Key(kKeyF1 + 6).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(2095));
  ASSERT_TRUE(s.Key(349).Run());  // back in the zoom window
  ASSERT_TRUE(s.Key(kKeyF1 + 4).Run());
  EXPECT_FALSE(PixelZoom().on);
}

}  // namespace

#include "commands/draw2d/snap/cursorfig.h"

namespace {

// While it is on, the window follows the cursor: drawing the cursor puts
// the magnified pixels about it into the window, taking the cursor away
// puts back the screen that was under the window.
TEST_F(PixelZoomCmdTest, TheWindowFollowsTheCursorAndGivesTheScreenBack) {
  PixelZoomRec& z = PixelZoom();
  z.left = 10, z.bottom = 10, z.right = 40, z.top = 40, z.zoomScale = 3, z.on = true;
  screen_.At(301, 201) = 9;
  screen_.At(20, 20) = 5;  // under the window
  const std::vector<uint8_t> before = screen_.px;
  CursorDraw(kCursorArrow, 300, 200);
  // The pixel at the cursor is the window's middle (under the cross-hair);
  // the one up and right of it 3 x 3 pixels beside.
  for (int dx = 0; dx < 3; ++dx)
    for (int dy = 0; dy < 3; ++dy) EXPECT_EQ(screen_.At(10 + 18 + dx, 10 + 18 + dy), 9);
  EXPECT_EQ(screen_.At(25, 25), kPixelZoomCursorColour);  // the cross-hair
  EXPECT_NE(screen_.At(20, 20), 5);
  CursorErase(kCursorArrow, 300, 200);
  EXPECT_EQ(screen_.px, before);
  // Off: the cursor draws nothing into the window.
  z.on = false;
  CursorDraw(kCursorArrow, 300, 200);
  EXPECT_EQ(screen_.At(20, 20), 5);
  CursorErase(kCursorArrow, 300, 200);
}

}  // namespace
