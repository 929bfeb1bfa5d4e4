// Tests of the graphics driver's drawing into its memory image: slots, dots,
// lines, colours, boxes, bars and polygons.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "screen.h"

namespace {

using Gfx = Screen;

TEST_F(Gfx, SlotNumbers) {
  EXPECT_EQ(SETDRIVERNUM(2), 1);
  EXPECT_EQ(GETDRIVERNUM(), 2);
  SETDRIVERNUM(slot);
  EXPECT_EQ(GETDRIVERNUM(), slot);
}

TEST_F(Gfx, SlotWithoutContextDrawsNothing) {
  gdi::HWND other = gdi::CreateWindow("other", 50, 50);
  int32_t n = GDT_setGDTInfo(other, 0);
  GDT_setGDTActRect(n);
  SETDRIVERNUM(n);
  LN(0, 0, 40, 40, 5);
  BAR(0, 0, 40, 40, 5);
  int32_t m = 7;
  QDRWMODE(&m);
  EXPECT_EQ(m, 7);
  EXPECT_EQ(STRETCHBITBLT(1, 0, 0, 1, 1, nullptr, 0, 0, 1, 1, gdi::SRCCOPY), 0);
  EXPECT_EQ(gdi::WindowPixel(other, 20, 30), 0u);
  GDT_ReleaseGDTInfo(n);
  gdi::DestroyWindow(other);
  SETDRIVERNUM(slot);
}

TEST_F(Gfx, DotsAndHorizontalLines) {
  Clear();
  DOT(0, 0, 3);
  EXPECT_EQ(Memory(0, 0), Colour(3));
  EXPECT_EQ(gdi::GetPixel(Record()->hdcMemory, 0, kHeight - 1), Colour(3));  // bottom-left
  DOT(1, 1, 3);
  EXPECT_EQ(Window(1, 1), Colour(3));
  Clear();
  HLN(5, 9, 7, 4);
  EXPECT_EQ(CountMemory(4), 5);
  EXPECT_EQ(Memory(5, 7), Colour(4));
  EXPECT_EQ(Memory(9, 7), Colour(4));
}

TEST_F(Gfx, LineEndPixels) {
  struct Case { int x1, y1, x2, y2; std::vector<std::pair<int, int>> set, unset; };
  const Case cases[] = {
      {0, 0, 10, 0, {{0, 0}, {10, 0}}, {{11, 0}}},
      {10, 0, 0, 0, {{0, 0}, {10, 0}}, {{11, 0}}},
      {0, 0, 0, 5, {{0, 0}, {0, 4}}, {{0, 5}}},       // upwards: the top pixel stays out
      {0, 5, 0, 0, {{0, 0}, {0, 5}}, {{0, 6}}},
      {2, 2, 12, 7, {{2, 2}, {12, 7}}, {{13, 7}}},
  };
  for (const Case& c : cases) {
    Clear();
    LN(c.x1, c.y1, c.x2, c.y2, 6);
    for (auto [x, y] : c.set) EXPECT_EQ(Memory(x, y), Colour(6)) << c.x1 << "," << c.y1 << " " << x << "," << y;
    for (auto [x, y] : c.unset) EXPECT_EQ(Memory(x, y), Colour(0)) << c.x1 << "," << c.y1 << " " << x << "," << y;
  }
  Clear();
  LN(0, 0, 10, 0, 6);
  EXPECT_EQ(CountMemory(6), 11);
}

// Both pictures (window and memory), row by row.
std::vector<gdi::COLORREF> Pictures(gdi::HWND window, TGdiInfo* r, int w, int h) {
  std::vector<gdi::COLORREF> v;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      v.push_back(gdi::WindowPixel(window, x, y));
      v.push_back(gdi::GetPixel(r->hdcMemory, x, y));
    }
  return v;
}

// A batch of lines gives the pixels of LN called for each in turn: every
// direction, runs of colours, one colour for all, exclusive-or drawing and
// a clipped, counted pass.
TEST_F(Gfx, LineBatchesDrawAsSingleLines) {
  std::vector<int16_t> xy;
  std::vector<int16_t> colours;
  uint32_t seed = 5;
  auto next = [&](int m) { return int16_t((seed = seed * 1103515245u + 12345u) >> 16) % m; };
  for (int i = 0; i < 700; ++i) {  // more than one run of the driver's batch
    int16_t x = next(kWidth), y = next(kHeight);
    int kind = i % 4;  // slanted, horizontal, vertical, a point
    int16_t x2 = kind == 2 || kind == 3 ? x : next(kWidth), y2 = kind == 1 || kind == 3 ? y : next(kHeight);
    xy.insert(xy.end(), {x, y, x2, y2});
    colours.push_back(int16_t(i / 3 % 16));
  }
  const int32_t n = int32_t(colours.size());
  struct Case { const char* what; int drawMode; bool perLineColour; bool clippedPass; };
  const Case cases[] = {{"colours", 0, true, false}, {"one colour", 0, false, false},
                        {"exclusive or", 1, true, false}, {"clipped pass", 0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<gdi::COLORREF> pictures[2];
    for (int batch = 0; batch < 2; ++batch) {
      Clear();
      BAR(30, 30, 60, 60, 4);
      if (c.clippedPass) {
        CREATECLIPRECT(10, 20, 109, 69);
        BEGINDRAW();
      }
      SDRWMODE(c.drawMode);
      if (batch) {
        LINES(n, xy.data(), c.perLineColour ? colours.data() : nullptr, 9);
      } else {
        for (int32_t i = 0; i < n; ++i)
          LN(xy[4 * i], xy[4 * i + 1], xy[4 * i + 2], xy[4 * i + 3], c.perLineColour ? colours[i] : 9);
      }
      SDRWMODE(0);
      if (c.clippedPass) ENDDRAW();
      pictures[batch] = Pictures(window, Record(), kWidth, kHeight);
    }
    EXPECT_EQ(pictures[1], pictures[0]);
  }
}

// The flush rule counts every line of a batch: the picture is copied after
// the same line as with LN.
TEST_F(Gfx, LineBatchesKeepTheFlushRule) {
  Clear();
  WriteSettings("[GDI]\r\nDLFlush=2\r\n");  // a copy after 10,000 primitives
  SETDC2MEM();
  std::vector<int16_t> xy;
  for (int i = 0; i < 10000; ++i) xy.insert(xy.end(), {int16_t(i % 100), 20, int16_t(i % 100), 21});
  LINES(10000, xy.data(), nullptr, 2);
  EXPECT_EQ(Memory(5, 20), Colour(2));
  EXPECT_EQ(Window(5, 20), Colour(0));  // not shown yet
  const int16_t one[] = {0, 100, 3, 100};
  LINES(1, one, nullptr, 2);  // primitive 10,001
  EXPECT_EQ(Window(5, 20), Colour(2));
  SETDC2SCR();
}

// A line starting one pixel right of where the last line ended starts at its
// own start point, not where the other entries left the pen.
TEST_F(Gfx, ALineAlwaysStartsAtItsStart) {
  Clear();
  LN(50, 10, 50, 40, 5);  // vertical
  LN(51, 40, 70, 60, 6);
  std::vector<gdi::COLORREF> both = Pictures(window, Record(), kWidth, kHeight);
  Clear();
  LN(50, 10, 50, 40, 5);
  DOT(0, 0, 0);  // moves the pen elsewhere
  LN(51, 40, 70, 60, 6);
  EXPECT_EQ(Pictures(window, Record(), kWidth, kHeight), both);
  EXPECT_EQ(Memory(51, 40), Colour(6));
  EXPECT_EQ(Memory(50, 39), Colour(5));
}

TEST_F(Gfx, ColourRules) {
  Clear();
  LN(0, 3, 20, 3, 300);  // above 256: colour 1
  EXPECT_EQ(Memory(10, 3), Colour(1));
  // Colours above the 16 pens take the extra pen, line after line.
  LN(0, 5, 20, 5, 20);
  LN(0, 6, 20, 6, 21);
  LN(0, 7, 20, 7, 20);
  EXPECT_EQ(Memory(10, 5), Colour(20));
  EXPECT_EQ(Memory(10, 6), Colour(21));
  EXPECT_EQ(Memory(10, 7), Colour(20));
  // A changed palette colour gives its pen the new colour.
  SPALRGB(5, 1, 2, 3);
  LN(0, 8, 20, 8, 5);
  EXPECT_EQ(Memory(10, 8), gdi::RGB(1, 2, 3));
  SPALRGB(300, 9, 8, 7);
  EXPECT_EQ(Colour(1), gdi::RGB(9, 8, 7));
  gdi::COLORREF last = Colour(271);
  SPALRGB(272, 1, 1, 1);
  SPALRGB(-1, 1, 1, 1);
  EXPECT_EQ(Colour(271), last);
  int32_t cap[5];
  QPALCAP(&cap[0], &cap[1], &cap[2], &cap[3], &cap[4]);
  EXPECT_EQ(std::vector<int32_t>(cap, cap + 5), (std::vector<int32_t>{2, 256, 255, 255, 255}));
}

TEST_F(Gfx, BoxesBarsAndPolygons) {
  Clear();
  BAR(0, 0, 3, 3, 7);
  EXPECT_EQ(CountMemory(7), 16);
  Clear();
  BOX(10, 10, 20, 15, 8);
  EXPECT_EQ(CountMemory(8), 2 * 11 + 2 * 4);
  EXPECT_EQ(Memory(15, 12), Colour(0));
  Clear();
  // A square with a square hole, twice from the same array.
  std::vector<int32_t> counts{4, 4};
  std::vector<int32_t> pts{10, 10, 50, 10, 50, 50, 10, 50, 20, 20, 40, 20, 40, 40, 20, 40};
  const auto original = pts;
  POLYGN(2, counts.data(), pts.data(), 9, 0);
  EXPECT_EQ(pts, original);
  EXPECT_EQ(Memory(15, 30), Colour(9));
  EXPECT_EQ(Memory(30, 30), Colour(0));
  int once = CountMemory(9);
  EXPECT_EQ(once, 40 * 40 - 20 * 20);
  POLYGN(2, counts.data(), pts.data(), 9, 0);
  EXPECT_EQ(CountMemory(9), once);  // the same place again, not mirrored
}

TEST_F(Gfx, ExclusiveOrRubberBand) {
  Clear();
  BAR(30, 30, 60, 60, 4);
  std::vector<gdi::COLORREF> before;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) before.push_back(Window(x, y));
  SDRWMODE(1);
  int32_t m = 0;
  QDRWMODE(&m);
  EXPECT_EQ(m, 1);
  LN(0, 10, 100, 10, 5);
  EXPECT_EQ(Window(50, 10), Colour(5));  // over background 0 it shows colour 5
  EXPECT_EQ(gdi::GetCursor(), nullptr);  // the cursor is off while rubber bands draw
  LN(0, 0, 100, 90, 5);
  LN(0, 0, 100, 90, 5);
  LN(0, 10, 100, 10, 5);
  SDRWMODE(0);
  QDRWMODE(&m);
  EXPECT_EQ(m, 0);
  std::vector<gdi::COLORREF> after;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) after.push_back(Window(x, y));
  EXPECT_EQ(after, before);
}

// DLFlush=2 copies the memory image to the window after 10,000 primitives;
// every other value (and none) after 2,000,000.
TEST_F(Gfx, FlushCapacityFromSettings) {
  struct Case { const char* text; bool shownAfter10001; };
  const Case cases[] = {{"[GDI]\r\nDLFlush=0\r\n", false}, {"[GDI]\r\nDLFlush=1\r\n", false},
                        {"[GDI]\r\nDLFlush=401\r\n", false}, {"[GDI]\r\n", false},
                        {"[GDI]\r\nDLFlush=2\r\n", true}, {"[GDI]\r\nDLFlush=400\r\n", false}};
  for (const Case& c : cases) {
    Clear();
    WriteSettings(c.text);
    SETDC2MEM();
    for (int i = 0; i < 10001; ++i) DOT(i % 100, 20, 2);
    EXPECT_EQ(Window(5, 20) == Colour(2), c.shownAfter10001) << c.text;
    SETDC2SCR();
  }
}

TEST_F(Gfx, CountedModeCopiesAfterCapacity) {
  Clear();
  WriteSettings("[GDI]\r\nDLFlush=2\r\n");
  SETDC2MEM();
  EXPECT_EQ(Record()->hdcTarget, Record()->hdcMemory);
  for (int i = 0; i < 10000; ++i) DOT(i % 100, 20 + i / 100 % 50, 2);
  EXPECT_EQ(Memory(5, 20), Colour(2));
  EXPECT_EQ(Window(5, 20), Colour(0));  // not shown yet
  DOT(0, 100, 2);                        // primitive 10,001
  EXPECT_EQ(Window(5, 20), Colour(2));
  // The count starts again after the copy.
  for (int i = 0; i < 10000; ++i) DOT(i % 100, 80, 4);
  EXPECT_EQ(Window(5, 80), Colour(0));
  DOT(0, 101, 4);
  EXPECT_EQ(Window(5, 80), Colour(4));
  // Drawing to both goes to the window at once.
  SETDC2SCR();
  DOT(1, 1, 2);
  EXPECT_EQ(Window(1, 1), Colour(2));
}

TEST_F(Gfx, ClippedDrawingPass) {
  // A line across the whole width drawn in one pass: which of its ends the
  // window (one pixel narrower than the active width) shows after the pass.
  auto passShowsEnds = [this](int row) {
    BEGINDRAW();
    HLN(0, kWidth - 1, row, 3);
    ENDDRAW();
    return std::make_pair(Window(0, row) == Colour(3), Window(kWidth - 2, row) == Colour(3));
  };
  Clear();
  // Nothing prepared, or a clip one pixel wide: no clip.
  EXPECT_EQ(passShowsEnds(5), std::make_pair(true, true));
  Clear();
  CREATECLIPRECT(10, 20, 10, 69);
  EXPECT_EQ(passShowsEnds(5), std::make_pair(true, true));
  Clear();
  CREATECLIPRECT(10, 20, 109, 69);
  BEGINDRAW();
  CREATECLIPRECT(0, 0, 5, 5);  // ignored during the pass
  // The pass is 100 x 50 and its rows count from its own height: y = -10 is
  // device row 50 - 1 + 10 = 59, within the clip's device rows 50 to 99.
  HLN(0, kWidth - 1, -10, 3);
  ENDDRAW();
  const int row = 59;
  EXPECT_EQ(gdi::WindowPixel(window, 9, row), Colour(0));
  EXPECT_EQ(gdi::WindowPixel(window, 10, row), Colour(3));
  EXPECT_EQ(gdi::WindowPixel(window, 109, row), Colour(3));
  EXPECT_EQ(gdi::WindowPixel(window, 110, row), Colour(0));
  // After the pass the whole window is active again.
  Clear();
  HLN(0, kWidth - 1, 5, 3);
  EXPECT_EQ(Window(0, 5), Colour(3));
  EXPECT_EQ(Window(kWidth - 2, 5), Colour(3));
  // A viewport up to the top row: the pass's rows (clip height 100) meet the
  // clip rectangle's rows.
  CREATECLIPRECT(10, 20, 109, 119);
  BEGINDRAW();
  HLN(0, kWidth - 1, 30, 3);  // device row 100 - 1 - 30 = 69
  EXPECT_EQ(gdi::WindowPixel(window, 50, 69), Colour(0));  // not shown before the end
  ENDDRAW();
  EXPECT_EQ(gdi::WindowPixel(window, 9, 69), Colour(0));
  EXPECT_EQ(gdi::WindowPixel(window, 10, 69), Colour(3));
  EXPECT_EQ(gdi::WindowPixel(window, 109, 69), Colour(3));
  EXPECT_EQ(gdi::WindowPixel(window, 110, 69), Colour(0));
  EXPECT_EQ(Record()->hdcTarget, Record()->hdcWindow);
}

TEST_F(Gfx, TextFontsAndExtents) {
  // The lowest row the standard font's "HHH" inks when written at row 40.
  auto lowestInk = [this](int colour) {
    Clear();
    TXT(10, 40, "HHH", colour, 0, 0, 0);
    int lowest = kHeight;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < 60; ++x)
        if (Memory(x, y) == Colour(colour)) lowest = std::min(lowest, y);
    return lowest;
  };
  // The standard font's size is "Groesse" in points, held to 5..13; its
  // baseline is raised by a third of its height in pixels (96 per inch).
  WriteSettings("[GDI]\r\nGroesse=20\r\n");
  STXT(0);
  EXPECT_EQ(lowestInk(5), 40 + (13 * 96 / 72) / 3);
  WriteSettings("[GDI]\r\nGroesse=3\r\n");
  STXT(0);
  EXPECT_EQ(lowestInk(5), 40 + (5 * 96 / 72) / 3);
  WriteSettings("[GDI]\r\nGroesse=10\r\n");
  STXT(0);
  int32_t a[2], b[2];
  GETTEXTEXTENTW(u"l", a);
  GETTEXTEXTENTW(u"MMMM", b);
  EXPECT_GT(b[0], 4 * a[0]);
  EXPECT_GT(a[1], 8);
  int32_t w = 0, h = 0;
  QTXTRES(0, &w, &h);
  EXPECT_GT(w, 0);
  EXPECT_EQ(h, a[1]);
  EXPECT_EQ(lowestInk(5), 40 + (10 * 96 / 72) / 3);
  EXPECT_GT(CountMemory(5), 10);
  SETWINDOWSFONT(-30, 0, 0, 700, 0, 0, 0, 0, 0, "DejaVu Sans");
  GETTEXTEXTENTW(u"l", b);
  EXPECT_GT(b[1], a[1]);
  Clear();
  TXT(10, 40, "HHH", 6, 0, 0, 1);
  int lowest = kHeight;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < 100; ++x)
      if (Memory(x, y) == Colour(6)) lowest = std::min(lowest, y);
  EXPECT_EQ(lowest, 40);  // the Windows font stands on the baseline
  TXT(10, 40, nullptr, 6, 0, 0, 1);
}

TEST_F(Gfx, BitsRoundTrip) {
  Clear();
  BAR(0, 0, 3, 1, 11);
  DOT(2, 2, 12);
  int32_t n = 0;
  CALCBITS(0, 0, 3, 2, &n);
  ASSERT_EQ(n, 12);
  std::vector<uint8_t> bits(12, 0xEE);
  GETBITS(0, 2, 3, 0, bits.data());
  EXPECT_EQ(bits, (std::vector<uint8_t>{11, 11, 11, 11, 11, 11, 11, 11, 0, 0, 12, 0}));
  // Rows bottom-up, padded to 4 bytes: put them elsewhere.
  PUTBITS(50, 52, 53, 50, bits.data());
  EXPECT_EQ(Memory(50, 50), Colour(11));
  EXPECT_EQ(Memory(52, 52), Colour(12));
  EXPECT_EQ(Window(53, 51), Colour(11));
  int32_t l, t, r, b;
  QPGRES(0, &l, &t, &r, &b);
  EXPECT_EQ(r, 320);
  EXPECT_EQ(b, 240);
}

TEST_F(Gfx, CursorsAndMessages) {
  CHCUR(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(gdi::CursorShape(gdi::GetCursor()), gdi::IDC_CROSS);
  ARROWCUR(0, 0, 0);
  EXPECT_EQ(gdi::CursorShape(gdi::GetCursor()), gdi::IDC_ARROW);
  int32_t v = 5;
  testing::internal::CaptureStderr();
  QPGCAP(&v);
  LNCUR();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(v, 0);
  EXPECT_NE(err.find("Zpráva: qx_gdi: qpgcap je jen prototyp!\n"), std::string::npos);
  EXPECT_NE(err.find("\r(qx_gdi, lncur) lncur není implementováno!\n"), std::string::npos);
}

}  // namespace
