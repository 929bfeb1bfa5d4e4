// Tests of drawing through the device contexts: lines, clipping,
// exclusive-or, polygons and rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/gdi/gdi.h"

using namespace gdi;

namespace {

// Draws through the public device context calls on small windows and memory bitmaps and reads the
// pixels back with GetPixel. The drawing tests share a fixture that provides a window, its DC and
// a selected red pen. Expected results are either written as coordinates and counts or computed by
// a plain per-pixel model beside the real drawing. Two tests at the end use windows of their own
// for font data and for object lifetimes.
constexpr COLORREF kRed = RGB(255, 0, 0);

// Several tests expect 0 at pixels they never painted, so they rely on a new window starting out
// black.
class GdiDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    win = CreateWindow("test", 40, 30);
    dc = GetDC(win);
    pen = CreatePen(PS_SOLID, 1, kRed);
    old = SelectObject(dc, pen);
  }
  void TearDown() override {
    // The old pen goes back first, because DeleteObject refuses a pen that is still selected.
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(win, dc);
    DestroyWindow(win);
  }
  // The loops repeat the 40 x 30 size given in SetUp; changing one means changing the other, here
  // and in Snapshot.
  int Count(COLORREF c) {
    int n = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) n += GetPixel(dc, x, y) == c;
    return n;
  }
  // Pixels come row by row, so (x, y) sits at index y * 40 + x, which the block transfer test
  // relies on.
  std::vector<COLORREF> Snapshot() {
    std::vector<COLORREF> v;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) v.push_back(GetPixel(dc, x, y));
    return v;
  }
  HWND win;
  HDC dc;
  HPEN pen;
  HGDIOBJ old;
};

TEST_F(GdiDraw, LineLeavesOutEndPoint) {
  // The pixel count is the longer of the two distances, as the end point stays out. For (0,0) to
  // (10,3) that is 10, and the last pixel is (9,3) because 9 * 3 / 10 = 2.7 rounds to 3.
  struct Case { int x0, y0, x1, y1, pixels; POINT first, lastDrawn, notDrawn; };
  const Case cases[] = {
      {0, 0, 10, 0, 10, {0, 0}, {9, 0}, {10, 0}},
      {10, 5, 0, 5, 10, {10, 5}, {1, 5}, {0, 5}},
      {3, 2, 3, 12, 10, {3, 2}, {3, 11}, {3, 12}},
      {0, 0, 8, 8, 8, {0, 0}, {7, 7}, {8, 8}},
      {0, 0, 10, 3, 10, {0, 0}, {9, 3}, {10, 3}},
  };
  for (const Case& c : cases) {
    RECT all{0, 0, 40, 30};
    // Clears the previous line, since Count looks at the whole window.
    FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
    MoveToEx(dc, c.x0, c.y0, nullptr);
    LineTo(dc, c.x1, c.y1);
    EXPECT_EQ(Count(kRed), c.pixels) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    EXPECT_EQ(GetPixel(dc, c.first.x, c.first.y), kRed);
    EXPECT_EQ(GetPixel(dc, c.lastDrawn.x, c.lastDrawn.y), kRed);
    EXPECT_EQ(GetPixel(dc, c.notDrawn.x, c.notDrawn.y), 0u);
  }
  EXPECT_TRUE(TakeWindowDirty(win));
  // Taking the flag also resets it, so a second call with no drawing in between finds nothing.
  EXPECT_FALSE(TakeWindowDirty(win));
}

// A batch of polylines gives the pixels of the same lines drawn one after
// the other, under a clip of two rectangles, and leaves the position alone.
TEST_F(GdiDraw, DrawingOnTheWindowAsksOnceToBeShownUntilItIs) {
  int asks = 0;
  // A lambda without captures is needed for a plain function pointer, so the counter travels
  // through the context argument.
  SetUpdateProc(win, [](HWND, void* n) { ++*static_cast<int*>(n); }, &asks);
  // Starts from a clean flag: the request is made when the window turns dirty, so one left set
  // would swallow the first.
  TakeWindowDirty(win);
  MoveToEx(dc, 1, 1, nullptr);
  LineTo(dc, 20, 1);
  LineTo(dc, 20, 20);
  EXPECT_EQ(asks, 1) << "one request for many primitives";
  EXPECT_TRUE(TakeWindowDirty(win));  // shown
  SetPixel(dc, 3, 3, kRed);
  EXPECT_EQ(asks, 2) << "the next change asks again";
  // The counter is a local variable, so the callback is taken off before it goes out of scope and
  // TearDown destroys the window.
  SetUpdateProc(win, nullptr, nullptr);
}

TEST_F(GdiDraw, PolyPolylineDrawsAsLinesInTurn) {
  const POINT pts[] = {{0, 0}, {39, 29}, {0, 29}, {3, 3}, {30, 3}, {5, 25}, {5, 2}, {6, 2}};
  // Splits the eight points into polylines of 3, 2 and 3, matching the LineTo chains below.
  const uint32_t counts[] = {3, 2, 3};
  HRGN clip = CreateRectRgn(0, 0, 12, 30);
  HRGN right = CreateRectRgn(20, 0, 40, 30);
  // The joined clip leaves columns 12 to 19 out, so lines crossing them must be interrupted.
  CombineRgn(clip, clip, right, RGN_OR);
  SelectClipRgn(dc, clip);
  MoveToEx(dc, 7, 7, nullptr);
  RECT all{0, 0, 40, 30};
  FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 39, 29);
  LineTo(dc, 0, 29);
  MoveToEx(dc, 3, 3, nullptr);
  LineTo(dc, 30, 3);
  MoveToEx(dc, 5, 25, nullptr);
  LineTo(dc, 5, 2);
  LineTo(dc, 6, 2);
  SelectClipRgn(dc, nullptr);
  auto oneByOne = Snapshot();
  // The line from (3,3) to (30,3) passes here, but column 15 lies in the gap of the clip.
  EXPECT_EQ(GetPixel(dc, 15, 3), 0u);  // outside the clip
  FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
  SelectClipRgn(dc, clip);
  // A position that is no point of the batch, so the check below shows whether PolyPolyline moved
  // it.
  MoveToEx(dc, 7, 7, nullptr);
  ASSERT_TRUE(PolyPolyline(dc, pts, counts, 3));
  SelectClipRgn(dc, nullptr);
  EXPECT_EQ(Snapshot(), oneByOne);
  POINT at{};
  // MoveToEx hands back the position it replaces, which is how the test reads it.
  MoveToEx(dc, 0, 0, &at);
  EXPECT_EQ(at.x, 7);
  EXPECT_EQ(at.y, 7);
  // The second polyline has a single point, which makes the whole call fail.
  const uint32_t bad[] = {2, 1};
  EXPECT_FALSE(PolyPolyline(dc, pts, bad, 2));
  DeleteObject(clip);
  DeleteObject(right);
}

TEST_F(GdiDraw, FarLinesAreClippedNotWalked) {
  // The two ends are 4,000,000,000 apart, more than a 32-bit signed integer holds, so the distance
  // needs wider arithmetic. The line must also be cut to the image instead of being stepped pixel
  // by pixel; 40 is one full row.
  MoveToEx(dc, -2000000000, 10, nullptr);
  LineTo(dc, 2000000000, 10);
  EXPECT_EQ(Count(kRed), 40);
}

TEST_F(GdiDraw, ExclusiveOrTwiceRestoresTheImage) {
  HBRUSH b = CreateSolidBrush(RGB(10, 200, 30));
  RECT r{5, 5, 25, 20};
  FillRect(dc, &r, b);
  DeleteObject(b);
  auto before = Snapshot();
  // SetROP2 returns the mode it replaces, which shows that a new DC starts with R2_COPYPEN.
  EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
  for (int pass = 0; pass < 2; ++pass) {
    MoveToEx(dc, 0, 0, nullptr);
    // The two lines meet at (39,29). The first leaves out its end point, so that corner is
    // inverted once per pass and not twice.
    LineTo(dc, 39, 29);
    LineTo(dc, 0, 29);
    if (pass == 0) {
      // This pixel lies outside the filled rectangle, and red combined with black by exclusive-or
      // is red.
      EXPECT_EQ(GetPixel(dc, 10, 29), kRed);
      EXPECT_NE(Snapshot(), before);
    }
  }
  EXPECT_EQ(Snapshot(), before);
  SetROP2(dc, R2_NOT);
  MoveToEx(dc, 0, 1, nullptr);
  LineTo(dc, 4, 1);
  // R2_NOT inverts what is there and ignores the pen: black becomes white although the pen is red.
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 255, 255));
}

TEST_F(GdiDraw, PolygonEvenOddLeavesHole) {
  // Without an outline the counts below come from the fill alone.
  SelectObject(dc, GetStockObject(NULL_PEN));
  HBRUSH b = CreateSolidBrush(kRed);
  HGDIOBJ ob = SelectObject(dc, b);
  // An outer square of 20 and an inner one of 10, both running in the same direction.
  POINT pts[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {5, 5}, {15, 5}, {15, 15}, {5, 15}};
  int32_t counts[] = {4, 4};
  PolyPolygon(dc, pts, counts, 2);
  EXPECT_EQ(GetPixel(dc, 2, 2), kRed);
  EXPECT_EQ(GetPixel(dc, 10, 10), 0u);
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
  EXPECT_EQ(GetPixel(dc, 19, 19), kRed);
  EXPECT_EQ(GetPixel(dc, 20, 10), 0u);  // right and bottom edges stay out
  // Even-odd filling leaves the inner square empty: 400 - 100 = 300 pixels.
  EXPECT_EQ(Count(kRed), 20 * 20 - 10 * 10);
  SetPolyFillMode(dc, WINDING);
  PolyPolygon(dc, pts, counts, 2);
  // Both squares run the same way round, so the inner area has winding number 2, which is not
  // zero, and is filled.
  EXPECT_EQ(GetPixel(dc, 10, 10), kRed);
  SelectObject(dc, ob);
  DeleteObject(b);
}

TEST_F(GdiDraw, RectangleAndClip) {
  HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ ob = SelectObject(dc, b);
  // Right and bottom are exclusive: the red outline runs along rows and columns 2 and 5, and the
  // blue inside covers 3 and 4.
  Rectangle(dc, 2, 2, 6, 6);
  EXPECT_EQ(GetPixel(dc, 2, 2), kRed);
  EXPECT_EQ(GetPixel(dc, 5, 5), kRed);
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 6, 6), 0u);
  HRGN clip = CreateRectRgn(10, 10, 20, 20);
  SelectClipRgn(dc, clip);
  // Deleting the region right after selecting it shows that the DC keeps its own copy of the clip.
  DeleteObject(clip);
  RECT all{0, 0, 40, 30};
  // The fill covers the whole window but may reach only pixels 10 to 19 each way.
  FillRect(dc, &all, b);
  SelectClipRgn(dc, nullptr);
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 19, 19), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 20, 20), 0u);
  EXPECT_EQ(GetPixel(dc, 9, 15), 0u);
  SelectObject(dc, ob);
  DeleteObject(b);
}

TEST_F(GdiDraw, PaletteIndexColours) {
  // With 272 entries the palette is larger than the 256 a byte could index.
  PALETTEENTRY e[272] = {};
  e[20] = {1, 2, 3, PC_NOCOLLAPSE};
  HPALETTE pal = CreatePalette(0x300, 272, e);
  HPALETTE prev = SelectPalette(dc, pal, false);
  // The pen holds an index, not a colour; it turns into entry 20 of the palette selected into the
  // DC.
  HPEN p = CreatePen(PS_SOLID, 1, PALETTEINDEX(20));
  SelectObject(dc, p);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 3, 0);
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(1, 2, 3));
  PALETTEENTRY back;
  ASSERT_EQ(GetPaletteEntries(pal, 20, 1, &back), 1u);
  EXPECT_EQ(back.peBlue, 3);
  // Entry 20 is off by 1 in blue alone, while the other entries are black and differ in all three
  // channels.
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(1, 2, 4)), 20u);
  SelectObject(dc, pen);
  DeleteObject(p);
  SelectPalette(dc, prev, false);
  DeleteObject(pal);
}

TEST_F(GdiDraw, BlitBetweenMemoryAndWindow) {
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, 40, 30);
  HGDIOBJ ob = SelectObject(mem, bmp);
  SetPixel(mem, 3, 4, kRed);
  EXPECT_TRUE(BitBlt(dc, 0, 0, 40, 30, mem, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(dc, 3, 4), kRed);
  // The source starts at (0,2), so the dot at (3,4) lands at (10 + 3, 10 + 2) = (13,12), where
  // exclusive-or with black leaves it red.
  EXPECT_TRUE(BitBlt(dc, 10, 10, 5, 5, mem, 0, 2, SRCINVERT));
  EXPECT_EQ(GetPixel(dc, 13, 12), kRed);
  // Doubling the size spreads the dot at (3,4) over columns 6 and 7 and rows 8 and 9; the checks
  // take two opposite corners of that block.
  EXPECT_TRUE(StretchBlt(mem, 0, 0, 20, 20, dc, 0, 0, 10, 10, SRCCOPY));
  EXPECT_EQ(GetPixel(mem, 6, 8), kRed);
  EXPECT_EQ(GetPixel(mem, 7, 9), kRed);
  SelectObject(mem, ob);
  DeleteObject(bmp);
  DeleteDC(mem);
}

// Block transfers from a memory picture into the window under a clip of
// two overlapping rectangles: plain copies reaching past the source, moved,
// mirrored and stretched ones, and the raster operations. Each pixel inside
// the clip takes the operation of its source pixel (black outside the
// source) and the pixel it had; the others keep theirs.
TEST_F(GdiDraw, BlitsCopyEveryPixelOnceInsideTheClip) {
  // The picture is smaller than the window, so full-window copies run past its right and bottom
  // edges.
  constexpr int kSw = 24, kSh = 18;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, kSw, kSh);
  HGDIOBJ ob = SelectObject(mem, bmp);
  // Red grows with x and green with y, so no two source pixels are alike and a copy from the wrong
  // place shows.
  for (int y = 0; y < kSh; ++y)
    for (int x = 0; x < kSw; ++x) SetPixel(mem, x, y, RGB(x * 10, y * 13, (x * 7) ^ (y * 3)));
  // The rectangles overlap in columns 20 to 29 and rows 10 to 19. An exclusive-or applied once per
  // rectangle would cancel itself there.
  HRGN clip = CreateRectRgn(2, 3, 30, 20), second = CreateRectRgn(20, 10, 38, 28);
  CombineRgn(clip, clip, second, RGN_OR);
  struct Case {
    int x, y, w, h, sx, sy, sw, sh;
    uint32_t rop;
  };
  const Case cases[] = {
      {0, 0, 40, 30, 0, 0, 40, 30, SRCCOPY},      // past the source's right and bottom
      {5, 4, 20, 15, -3, -2, 20, 15, SRCCOPY},    // starting before the source
      {1, 2, 30, 25, 2, 1, 30, 25, SRCINVERT},
      {3, 3, 20, 16, 0, 0, 20, 16, SRCAND},
      {3, 3, 20, 16, 0, 0, 20, 16, SRCPAINT},
      {3, 3, 20, 16, 0, 0, 20, 16, NOTSRCCOPY},
      {30, 25, -22, -18, 0, 0, 22, 18, SRCCOPY},  // mirrored both ways
      {2, 2, 36, 26, 0, 0, 12, 9, SRCCOPY},       // stretched
      {4, 1, 10, 25, 0, 0, 24, 18, SRCCOPY},      // shrunk across, stretched down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " from " << c.sx << ","
                                    << c.sy << " " << c.sw << "x" << c.sh << " rop " << c.rop);
    // The clip comes off so that the background reaches every pixel, also those the previous case
    // couldn't touch.
    SelectClipRgn(dc, nullptr);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) SetPixel(dc, x, y, RGB(200 - x, 3 * y, 77));
    const std::vector<COLORREF> before = Snapshot();
    SelectClipRgn(dc, clip);
    ASSERT_TRUE(StretchBlt(dc, c.x, c.y, c.w, c.h, mem, c.sx, c.sy, c.sw, c.sh, c.rop));
    SelectClipRgn(dc, nullptr);
    const std::vector<COLORREF> after = Snapshot();
    const int aw = std::abs(c.w), ah = std::abs(c.h), asw = std::abs(c.sw), ash = std::abs(c.sh);
    // A negative size extends to the left or upwards: x = 30 with w = -22 covers columns 8 to 29.
    const int dx0 = c.w < 0 ? c.x + c.w : c.x, dy0 = c.h < 0 ? c.y + c.h : c.y;
    // The picture is mirrored only where the signs differ; two negative sizes cancel out.
    const bool flipX = (c.w < 0) != (c.sw < 0), flipY = (c.h < 0) != (c.sh < 0);
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        COLORREF want = before[size_t(y * 40 + x)];
        const int i = x - dx0, j = y - dy0;
        if (i >= 0 && i < aw && j >= 0 && j < ah && PtInRegion(clip, x, y)) {
          // Rounds down to the source pixel: stretching 12 to 36, i = 35 reads 35 * 12 / 36 = 11;
          // shrinking 24 to 10, i = 9 reads 21.
          int si = i * asw / aw, sj = j * ash / ah;
          // In the mirrored case the leftmost target column, i = 0, reads source column 22 - 1 - 0
          // = 21.
          if (flipX) si = asw - 1 - si;
          if (flipY) sj = ash - 1 - sj;
          const int px = (c.sw < 0 ? c.sx + c.sw : c.sx) + si, py = (c.sh < 0 ? c.sy + c.sh : c.sy) + sj;
          const COLORREF sv = px >= 0 && px < kSw && py >= 0 && py < kSh ? GetPixel(mem, px, py) : 0;
          // The operations work bit by bit, so they can be modelled on whole COLORREF values. The
          // inverted copy masks the top byte, which carries no colour.
          want = c.rop == SRCCOPY ? sv
                 : c.rop == SRCINVERT ? sv ^ want
                 : c.rop == SRCAND ? sv & want
                 : c.rop == SRCPAINT ? sv | want
                                     : ~sv & 0xFFFFFF;
        }
        // Counting the wrong pixels gives one failure per case instead of up to 1200.
        wrong += after[size_t(y * 40 + x)] != want;
      }
    EXPECT_EQ(wrong, 0);
  }
  DeleteObject(second);
  DeleteObject(clip);
  SelectObject(mem, ob);
  DeleteObject(bmp);
  DeleteDC(mem);
}

// Solid fills (a bar, the clearing of a draw area) wait in their image until
// it is used; whatever follows sees them as drawn. Each sequence runs on the
// window and a memory picture, both painted in gradients first, beside a
// model that applies every step at once.
TEST_F(GdiDraw, SolidFillsShowAsDrawnWhateverFollows) {
  constexpr int kW = 40, kH = 30;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, kW, kH);
  HGDIOBJ ob = SelectObject(mem, bmp);
  // A DC together with the pixels it ought to show. The helpers below change both, so each step
  // must go through them or the two drift apart.
  struct TSide {
    HDC dc;
    std::vector<COLORREF> px;
  };
  TSide scr{dc, {}}, pic{mem, {}};
  auto fill = [&](TSide& t, RECT r, COLORREF c, const RECT* clip = nullptr, bool bar = false) {
    HRGN rgn = clip ? CreateRectRgn(clip->left, clip->top, clip->right, clip->bottom) : nullptr;
    if (rgn) SelectClipRgn(t.dc, rgn);
    HBRUSH b = CreateSolidBrush(c);
    if (bar) {  // a bar: pen and brush of one colour
      HPEN p = CreatePen(PS_SOLID, 1, c);
      HGDIOBJ op = SelectObject(t.dc, p), obr = SelectObject(t.dc, b);
      // With pen and brush of one colour, outline and inside merge into the same pixels FillRect
      // would cover.
      Rectangle(t.dc, r.left, r.top, r.right, r.bottom);
      SelectObject(t.dc, obr);
      SelectObject(t.dc, op);
      DeleteObject(p);
    } else {
      FillRect(t.dc, &r, b);
    }
    // The brush goes while the fill may still be waiting, so the waiting fill can't depend on the
    // brush object.
    DeleteObject(b);
    if (rgn) {
      SelectClipRgn(t.dc, nullptr);
      DeleteObject(rgn);
    }
    // The model cuts the rectangle to the image and then to the clip, with right and bottom
    // exclusive.
    for (int y = std::max(0, int(r.top)); y < std::min(kH, int(r.bottom)); ++y)
      for (int x = std::max(0, int(r.left)); x < std::min(kW, int(r.right)); ++x)
        if (!clip || (x >= clip->left && x < clip->right && y >= clip->top && y < clip->bottom))
          t.px[size_t(y * kW + x)] = c;
  };
  // A plain copy of w x h from (sx, sy) of src to (x, y) of dst, stretched
  // from sw x sh when given.
  auto copy = [&](TSide& d, int x, int y, int w, int h, TSide& src, int sx, int sy, int sw = 0, int sh = 0) {
    // A width of 0 for the source means a copy at the same size.
    if (!sw) sw = w, sh = h;
    ASSERT_TRUE(StretchBlt(d.dc, x, y, w, h, src.dc, sx, sy, sw, sh, SRCCOPY));
    // Source and target may be the same side, so the model reads from a copy and never from pixels
    // it has just written.
    const std::vector<COLORREF> from = src.px;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        // The same rounding down as in the block transfer test; target pixels outside the image
        // are skipped, and source pixels outside it count as black.
        const int px = sx + i * sw / w, py = sy + j * sh / h;
        if (x + i < 0 || x + i >= kW || y + j < 0 || y + j >= kH) continue;
        d.px[size_t((y + j) * kW + x + i)] =
            px >= 0 && px < kW && py >= 0 && py < kH ? from[size_t(py * kW + px)] : 0;
      }
  };
  // SetPixel changes the image directly, so a fill still waiting there must be written beneath the
  // dot.
  auto dot = [&](TSide& t, int x, int y, COLORREF c) {
    SetPixel(t.dc, x, y, c);
    t.px[size_t(y * kW + x)] = c;
  };
  const COLORREF kGreen = RGB(0, 200, 0), kBlue = RGB(0, 0, 220);
  const RECT all{0, 0, kW, kH};
  struct TCase {
    const char* what;
    std::function<void()> steps;
  };
  const TCase cases[] = {
      {"a cleared window overwritten by a partly cleared picture",
       [&] {
         fill(pic, {0, 0, 20, 30}, kGreen);
         // The bar covers the whole window and is then overwritten entirely, while the picture is
         // green only in its left half and keeps its gradient in the right.
         fill(scr, all, kRed, nullptr, true);
         copy(scr, 0, 0, kW, kH, pic, 0, 0);
       }},
      {"a copy over a corner of a cleared window", [&] {
         fill(scr, all, kRed);
         copy(scr, 0, 0, 10, 10, pic, 5, 5);
       }},
      {"a fill through a clip, then a copy over part of it", [&] {
         const RECT clip{5, 5, 15, 15};
         fill(scr, all, kRed, &clip);
         fill(pic, all, kBlue);
         // The clipped fill covers 5 to 14 and the copy starts at 10, so it replaces only the
         // lower right 5 x 5 pixels of the fill; the rest must stay red.
         copy(scr, 10, 10, 30, 20, pic, 0, 0);
       }},
      {"a smaller fill over a larger one", [&] {
         fill(scr, all, kRed);
         fill(scr, {0, 0, 10, 10}, kGreen);
       }},
      {"a larger fill over a smaller one", [&] {
         fill(scr, {0, 0, 10, 10}, kGreen);
         // The larger rectangle swallows the earlier green one, so no green may remain.
         fill(scr, {0, 0, 30, 20}, kRed);
       }},
      {"a stretched copy out of a cleared picture", [&] {
         fill(pic, all, kGreen);
         copy(scr, 0, 0, kW, kH, pic, 0, 0, 20, 15);
       }},
      {"a copy within one cleared window", [&] {
         fill(scr, {0, 0, 20, 30}, kRed);
         // Source and target are one image whose left half is a waiting fill; the right half must
         // turn red as well.
         copy(scr, 20, 0, 20, 30, scr, 0, 0);
       }},
      {"a pixel drawn into a cleared picture", [&] {
         fill(pic, all, kBlue);
         dot(pic, 3, 3, kRed);
         copy(scr, 0, 0, kW, kH, pic, 0, 0);
       }},
      {"two frames, the second clearing a corner", [&] {
         fill(pic, all, kBlue);
         copy(scr, 0, 0, kW, kH, pic, 0, 0);
         fill(pic, {0, 0, 10, 10}, kGreen);
         // The second frame has to show blue outside the green corner, so the first copy must not
         // lose the picture's own fill.
         copy(scr, 0, 0, kW, kH, pic, 0, 0);
       }},
      {"a copy past the picture's edge", [&] {
         fill(pic, all, kGreen);
         fill(scr, all, kRed);
         // The shifted copy covers columns 0 to 34 and rows 0 to 24, and the strips to the right
         // and below stay red.
         copy(scr, -5, -5, kW, kH, pic, 0, 0);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (TSide* t : {&scr, &pic}) {
      t->px.assign(size_t(kW * kH), 0);
      // The gradients differ between window and picture in their blue part, so a pixel taken from
      // the wrong side is noticed. Repainting everything also clears what the previous case left.
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) dot(*t, x, y, RGB(x * 6, y * 8, t == &scr ? 90 : 160));
    }
    c.steps();
    // Read first as the shown window and as bitmap pixels, then through the DCs.
    EXPECT_EQ(WindowPixel(win, 0, 0), scr.px[0]);
    std::vector<uint32_t> bits;
    ASSERT_TRUE(GetBitmapPixels(bmp, &bits));
    int wrong = 0;
    // Bitmap pixels are 0x00RRGGBB while the model holds COLORREF, 0x00BBGGRR, so red and blue
    // change places: RGB(1, 2, 3) is 0x030201 and must read 0x010203.
    for (size_t k = 0; k < bits.size(); ++k)
      wrong += bits[k] != (((pic.px[k] & 0xFF) << 16) | (pic.px[k] & 0xFF00) | ((pic.px[k] >> 16) & 0xFF));
    EXPECT_EQ(wrong, 0) << "bitmap pixels";
    for (TSide* t : {&scr, &pic}) {
      wrong = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) wrong += GetPixel(t->dc, x, y) != t->px[size_t(y * kW + x)];
      EXPECT_EQ(wrong, 0) << (t == &scr ? "window" : "picture");
    }
  }
  SelectObject(mem, ob);
  DeleteObject(bmp);
  DeleteDC(mem);
}

TEST_F(GdiDraw, TextExtentAndBaseline) {
  LOGFONT lf;
  // Negative means 20 pixels per em, so the whole cell, ascent and descent together, is expected
  // to be at least that high.
  lf.height = -20;
  std::strcpy(lf.faceName, "DejaVu Sans");
  HFONT f = CreateFontIndirect(lf);
  HGDIOBJ of = SelectObject(dc, f);
  SIZE s1, s2;
  ASSERT_TRUE(GetTextExtentPoint32W(dc, u"i", 1, &s1));
  ASSERT_TRUE(GetTextExtentPoint32W(dc, u"WWWW", 4, &s2));
  // Holds only for a proportional font; in a fixed-width one the two sides would be equal.
  EXPECT_GT(s2.cx, 4 * s1.cx);
  EXPECT_GE(s1.cy, 20);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  // Both calls add the rounded ascent and the rounded descent, so the heights agree exactly.
  EXPECT_EQ(tm.height, s1.cy);
  SetTextColor(dc, kRed);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_BASELINE);
  TextOutW(dc, 2, 25, u"H", 1);
  // Ink of the H stands on row 24 and nothing lies below the baseline.
  int below = 0, above = 0;
  // Comparing with pure red works because the text is drawn without antialiasing and so has no
  // mixed shades.
  for (int x = 0; x < 20; ++x) {
    below += GetPixel(dc, x, 26) == kRed;
    above += GetPixel(dc, x, 24) == kRed;
  }
  EXPECT_EQ(below, 0);
  EXPECT_GT(above, 0);
  SelectObject(dc, of);
  DeleteObject(f);
}

TEST(GdiFont, CharacterMapAndOutline) {
  HWND w = CreateWindow("font", 10, 10);
  HDC dc = GetDC(w);
  LOGFONT lf;
  lf.height = -100;
  std::strcpy(lf.faceName, "DejaVu Sans");
  HFONT f = CreateFontIndirect(lf);
  SelectObject(dc, f);
  const uint32_t cmap = FontTag('c', 'm', 'a', 'p');
  // A null buffer asks for the length only. More than 4 bytes are needed for the two header fields
  // read below.
  int64_t n = GetFontData(dc, cmap, 0, nullptr, 0);
  ASSERT_GT(n, 4);
  std::vector<uint8_t> buf(static_cast<size_t>(n));
  ASSERT_EQ(GetFontData(dc, cmap, 0, buf.data(), uint32_t(n)), n);
  // Font tables store numbers with the high byte first, so the fields are put together by hand.
  EXPECT_EQ(buf[0] * 256 + buf[1], 0);  // version
  EXPECT_GT(buf[2] * 256 + buf[3], 0);  // subtables
  EXPECT_EQ(GetFontData(dc, FontTag('z', 'z', 'z', 'z'), 0, nullptr, 0), -1);
  GLYPHMETRICS gm{};
  uint32_t glyph = 1;
  int64_t size = 0;
  // Looks for the first glyph with a real outline, since an empty glyph returns 0. The increment
  // still runs after the size is found, so the line below steps back to the glyph that was
  // measured.
  for (; glyph < 200 && size <= 16; ++glyph) size = GetGlyphOutlineNative(dc, glyph, &gm, nullptr, 0);
  --glyph;
  ASSERT_GT(size, 16);
  std::vector<uint8_t> out(static_cast<size_t>(size));
  ASSERT_EQ(GetGlyphOutlineNative(dc, glyph, &gm, out.data(), uint32_t(size)), size);
  // Copied out because the byte buffer isn't promised to be aligned for the structure.
  TTPOLYGONHEADER h;
  std::memcpy(&h, out.data(), sizeof h);
  EXPECT_EQ(h.dwType, TT_POLYGON_TYPE);
  // The header's size covers the first contour only, so it may be smaller than the whole outline.
  EXPECT_LE(h.cb, size);
  EXPECT_GT(gm.cellIncX, 0);
  ReleaseDC(w, dc);
  DeleteObject(f);
  DestroyWindow(w);
}

TEST(GdiObjects, CursorsAndDeletion) {
  HCURSOR cross = LoadCursor(IDC_CROSS);
  // The cursor in use is kept and put back below, so the test leaves no cursor of its own behind.
  HCURSOR prev = SetCursor(cross);
  EXPECT_EQ(CursorShape(GetCursor()), IDC_CROSS);
  SetCursor(nullptr);
  EXPECT_EQ(CursorShape(GetCursor()), 0);
  SetCursor(prev);
  // Stock objects are shared, and deleting one is refused.
  EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));
  HWND w = CreateWindow("x", 5, 5);
  HDC dc = GetDC(w);
  HPEN p = CreatePen(PS_SOLID, 1, 0);
  HGDIOBJ o = SelectObject(dc, p);
  EXPECT_FALSE(DeleteObject(p));  // still selected: deleted when released
  // Selecting the old pen releases p, which completes the deletion; p must not be used from here
  // on.
  SelectObject(dc, o);
  EXPECT_EQ(ReleaseDC(w, dc), 1);
  // The first release ended the DC, so a second one reports 0.
  EXPECT_EQ(ReleaseDC(w, dc), 0);
  DestroyWindow(w);
  EXPECT_FALSE(IsWindow(w));
}

}  // namespace
