// Picture raster output on a recorded canvas: POF scales, clipping,
// packed rows with inversion and a key colour, own palettes, mirroring,
// rows wider than any fixed buffer, cut files, the user break, and the
// bitmap path with stretching, transparency and exclusive-or.

#include <gtest/gtest.h>

#include <map>

#include "pictures/picraster.h"
#include "pictures/pof/pof.h"
#include "testing/tempdir.h"

namespace {

// A window of palette indices (-1: never drawn) and colours, y upwards.
struct Canvas : IPictureSink {
  int32_t w, h;
  // Indices are held as int so that -1, which no uint8_t row value can produce, marks a pixel that
  // was never drawn.
  std::vector<int> px;
  std::vector<uint32_t> rgb;
  std::map<int, uint32_t> palette;
  int rowsPut = 0, breakAfter = -1, realised = 0;
  bool lastXor = false;
  // rgb takes its size from px.size(), so px must stay declared before it: members are initialised
  // in declaration order. The fill 0x123456 is a colour no test draws, which makes untouched
  // window pixels recognisable.
  Canvas(int32_t width, int32_t height) : w(width), h(height), px(size_t(width * height), -1), rgb(px.size(), 0x123456) {}
  int& At(int32_t x, int32_t y) { return px[size_t(y * w + x)]; }
  void PutRow(int32_t x, int32_t y, int32_t n, const uint8_t* v) override {
    // A failed ASSERT_TRUE returns from PutRow only, so a row outside the canvas is reported but
    // neither stored nor counted, and px is not overrun.
    ASSERT_TRUE(x >= 0 && x + n <= w && y >= 0 && y < h) << x << "," << y << " n " << n;
    for (int32_t i = 0; i < n; ++i) At(x + i, y) = v[i];
    ++rowsPut;
  }
  void SetPaletteEntry(int i, uint8_t r, uint8_t g, uint8_t b) override {
    palette[i] = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
  }
  void RealizePalette() override { ++realised; }
  // Overwrites the window and only records x_or; the colours are not combined, so tests can
  // compare them directly.
  void PutRgb(int32_t x, int32_t y, int32_t pw, int32_t ph, const uint32_t* p, bool x_or) override {
    lastXor = x_or;
    // The block arrives top row first while the canvas counts y upwards. With y = 1 and ph = 4,
    // row 0 lands at y 4 and row 3 at y 1.
    for (int32_t r = 0; r < ph; ++r)
      for (int32_t c = 0; c < pw; ++c) rgb[size_t((y + ph - 1 - r) * w + x + c)] = p[r * pw + c];
  }
  // Must use the same row order as PutRgb, or a block read, changed and put back would come out
  // upside down.
  bool GetRgb(int32_t x, int32_t y, int32_t pw, int32_t ph, uint32_t* p) override {
    for (int32_t r = 0; r < ph; ++r)
      for (int32_t c = 0; c < pw; ++c) p[r * pw + c] = rgb[size_t((y + ph - 1 - r) * w + x + c)];
    return true;
  }
  // A negative breakAfter means no break. Otherwise the break is reported as soon as that many
  // rows have been put.
  bool UserBreak() override { return breakAfter >= 0 && rowsPut >= breakAfter; }
};

class PictureRaster : public testing::Test {
 protected:
  // A palette POF whose pixel (c, r) (r from the top) is (c + 10 r) mod 256.
  std::string Palette(int w, int h, const char* leaf = "p.pof") {
    image::TRaster r;
    image::Allocate(r, w, h, 8);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) r.pixels[size_t(y * w + x)] = uint8_t(x + 10 * y);
    // Three bytes per entry, so i / 3 gives entry n the grey (n, n, n).
    for (int i = 0; i < 768; ++i) r.palette[size_t(i)] = uint8_t(i / 3);
    EXPECT_EQ(pof::PofWriteFile(dir / leaf, r), image::kOk);
    return dir / leaf;
  }
  // The modulus matches the uint8_t cast in Palette. Pixel(638, 478) is 638 + 4780 = 5418, and
  // 5418 mod 256 = 42.
  static int Pixel(int c, int r) { return (c + 10 * r) % 256; }
  // The scale s enlarges when positive and takes every |s|-th pixel when negative.
  TPictureRasterArgs Args(const std::string& file, int32_t x, int32_t y, int32_t aw, int32_t ah, int16_t s = 1) {
    TPictureRasterArgs a;
    a.file = file, a.x = x, a.y = y, a.areaWidth = aw, a.areaHeight = ah, a.scale = s;
    return a;
  }
  TestTempDir dir;
};

TEST_F(PictureRaster, ScaleOneAndTwoPutTheTopRowHighest) {
  const std::string f = Palette(4, 3);
  Canvas c(10, 10);
  ASSERT_EQ(DrawPictureRaster(c, Args(f, 1, 2, 10, 10)), 0);
  EXPECT_EQ(c.At(1, 4), Pixel(0, 0));  // top-left pixel at the top row y + h - 1
  EXPECT_EQ(c.At(4, 2), Pixel(3, 2));
  EXPECT_EQ(c.At(5, 2), -1);
  EXPECT_EQ(c.At(1, 5), -1);
  Canvas d(10, 10);
  ASSERT_EQ(DrawPictureRaster(d, Args(f, 0, 0, 10, 10, 2)), 0);
  // Three rows at scale 2 cover y 0 to 5. Window y 5 and 4 show row 0, y 1 and 0 show row 2, hence
  // (5 - y) / 2.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(d.At(x, y), Pixel(x / 2, (5 - y) / 2)) << x << "," << y;
  EXPECT_EQ(d.At(8, 0), -1);
}

TEST_F(PictureRaster, NegativeScaleTakesEveryKthPixelAndRow) {
  const std::string f = Palette(640, 480);
  Canvas c(400, 300);
  ASSERT_EQ(DrawPictureRaster(c, Args(f, 0, 0, 400, 300, -2)), 0);
  // 640 x 480 at -2 gives 320 x 240. The last column, 319, comes from pixel 638, and the bottom
  // row from row 478.
  EXPECT_EQ(c.At(319, 0), Pixel(638, 478));
  EXPECT_EQ(c.At(0, 239), Pixel(0, 0));
  EXPECT_EQ(c.At(320, 0), -1);
  EXPECT_EQ(c.At(0, 240), -1);
  EXPECT_EQ(c.rowsPut, 240);
}

TEST_F(PictureRaster, ScaleAbove27IsDrawnAt27) {
  const std::string f = Palette(2, 1);
  Canvas c(100, 30);
  ASSERT_EQ(DrawPictureRaster(c, Args(f, 0, 0, 100, 30, 30)), 0);
  // Two pixels at 27 cover columns 0 to 53, so column 53 is still pixel 1. At the requested 30 it
  // would be too, but columns 54 to 59 and rows 27 to 29 would also be filled.
  EXPECT_EQ(c.At(53, 26), Pixel(1, 0));
  EXPECT_EQ(c.At(54, 0), -1);
  EXPECT_EQ(c.At(0, 27), -1);
}

TEST_F(PictureRaster, ClipsLeftAndSkipsPicturesOutside) {
  const std::string f = Palette(6, 2);
  Canvas c(4, 4);
  // Three columns fall left of the window, so column 0 shows pixel 3. The two rows lie at y -1 and
  // 0, and only the top one is visible.
  ASSERT_EQ(DrawPictureRaster(c, Args(f, -3, -1, 4, 4)), 0);
  EXPECT_EQ(c.At(0, 0), Pixel(3, 0));  // the bottom row is cut off below
  EXPECT_EQ(c.At(2, 0), Pixel(5, 0));
  EXPECT_EQ(c.At(3, 0), -1);
  EXPECT_EQ(c.rowsPut, 1);
  Canvas d(4, 4);
  // A picture wholly outside counts as success, not as an error: x 4 is the first column past the
  // window, and from y -2 the top row reaches only y -1.
  ASSERT_EQ(DrawPictureRaster(d, Args(f, 4, 0, 4, 4)), 0);
  ASSERT_EQ(DrawPictureRaster(d, Args(f, 0, -2, 4, 4)), 0);
  EXPECT_EQ(d.rowsPut, 0);
}

TEST_F(PictureRaster, PackedRowsInvertedWithTheirKey) {
  // 8 x 1: bits 1011 0010; lowest bit 0, inverted key 1.
  const std::string f = dir.write("k.pof", std::string("\x08\x00\x01\x00\xB2", 5));
  Canvas c(8, 1);
  TPictureRasterArgs a = Args(f, 0, 0, 8, 1);
  a.invert = true, a.transparent = true;
  ASSERT_EQ(DrawPictureRaster(c, a), 0);
  const int want[] = {0, -1, 0, 0, -1, -1, 0, -1};  // inverted 0100 1101, key 1 left out
  for (int x = 0; x < 8; ++x) EXPECT_EQ(c.At(x, 0), want[x]) << x;
}

// Entries below 16 are kept out of the picture's own palette, so index 0 is drawn as 16. On 256
// colours the other 240 entries are set and realised once; on 16 colours the palette is left
// alone.
TEST_F(PictureRaster, OwnPaletteOnSmallAndLargeDevices) {
  const std::string f = Palette(3, 1);
  for (int16_t colours : {16, 256}) {
    Canvas c(3, 1);
    TPictureRasterArgs a = Args(f, 0, 0, 3, 1);
    a.ownPalette = true, a.deviceColours = colours;
    ASSERT_EQ(DrawPictureRaster(c, a), 0);
    EXPECT_EQ(c.At(0, 0), 16);  // below 16 raised to 16
    EXPECT_EQ(c.palette.size(), colours > 16 ? 240u : 0u);
    EXPECT_EQ(c.realised, colours > 16 ? 1 : 0);
  }
}

TEST_F(PictureRaster, MirroredAndPaletteKey) {
  const std::string f = Palette(4, 1);
  Canvas c(4, 1);
  TPictureRasterArgs a = Args(f, 0, 0, 4, 1);
  a.mirror = 1, a.transparent = true;
  ASSERT_EQ(DrawPictureRaster(c, a), 0);
  // Mirroring puts pixel 3 at the left. The key is still taken from the picture's first pixel,
  // value 0, which now falls on column 3 and is left out.
  EXPECT_EQ(c.At(0, 0), Pixel(3, 0));
  EXPECT_EQ(c.At(3, 0), -1);  // the top-left pixel's colour is the key
}

TEST_F(PictureRaster, RowsWiderThan4200PixelsAreDrawnWhole) {
  const std::string f = Palette(5000, 2);
  Canvas c(5200, 2);
  ASSERT_EQ(DrawPictureRaster(c, Args(f, 0, 0, 5200, 2)), 0);
  // Row 1 is the lower one, so it lies at y 0; its last pixel is 4999 + 10 = 5009, and 5009 mod
  // 256 = 145.
  EXPECT_EQ(c.At(4999, 0), Pixel(4999, 1));
}

TEST_F(PictureRaster, CutAndDamagedFilesDrawNothing) {
  const std::string good = Palette(8, 8, "good.pof");
  std::ifstream in(good, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Each case must be refused before the first row reaches the canvas, with a reason given. The
  // "width 0" case replaces just the four header bytes and keeps the good data.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"cut", bytes.substr(0, bytes.size() - 9)},
               {"width 0", std::string("\x00\x00\x08\x00", 4) + bytes.substr(4)},
               {"empty", ""}};
  for (const Case& k : cases) {
    const std::string f = dir.write(std::string(k.what) + ".pof", k.bytes);
    Canvas c(10, 10);
    std::string why;
    EXPECT_EQ(DrawPictureRaster(c, Args(f, 0, 0, 10, 10), &why), -1) << k.what;
    EXPECT_EQ(c.rowsPut, 0) << k.what;
    EXPECT_FALSE(why.empty()) << k.what;
  }
  Canvas c(2, 2);
  EXPECT_EQ(DrawPictureRaster(c, Args(dir / "none.pof", 0, 0, 2, 2)), -1);
}

TEST_F(PictureRaster, UserBreakStopsBetweenRows) {
  const std::string f = Palette(10, 50);
  Canvas c(10, 50);
  c.breakAfter = 5;
  // A break returns 1, distinct from 0 for a finished picture and -1 for a failed one, and the
  // rows already put stay.
  EXPECT_EQ(DrawPictureRaster(c, Args(f, 0, 0, 10, 50)), 1);
  EXPECT_EQ(c.rowsPut, 5);
}

TEST_F(PictureRaster, BitmapStretchedTransparentAndExclusiveOr) {
  image::TRaster b;
  image::Allocate(b, 2, 2, 24);
  // Top row red, green; bottom row white (the key), blue.
  const uint8_t px[] = {255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0, 255};
  std::copy(std::begin(px), std::end(px), b.pixels.begin());
  Canvas c(6, 6);
  TPictureRasterArgs a = Args("pic.bmp", 1, 1, 6, 6);
  // The 2 x 2 bitmap is stretched to 4 x 4 at (1, 1), so it covers 1 to 4 both ways and each
  // source pixel becomes a 2 x 2 block.
  a.bitmap = &b, a.width = 4, a.height = 4, a.transparent = true;
  ASSERT_EQ(DrawPictureRaster(c, a), 0);
  auto at = [&](int x, int y) { return c.rgb[size_t(y * 6 + x)]; };
  EXPECT_EQ(at(1, 4), 0xFF0000u);
  EXPECT_EQ(at(4, 3), 0x00FF00u);
  EXPECT_EQ(at(4, 1), 0x0000FFu);
  EXPECT_EQ(at(1, 1), 0x123456u);  // the window shows through the key colour
  EXPECT_EQ(at(0, 0), 0x123456u);
  EXPECT_FALSE(c.lastXor);
  // On the bitmap path invert asks for exclusive-or output. Mirror 2 swaps left and right here, so
  // green moves to the top left.
  a.transparent = false, a.invert = true, a.mirror = 2;
  ASSERT_EQ(DrawPictureRaster(c, a), 0);
  EXPECT_TRUE(c.lastXor);
  EXPECT_EQ(at(1, 4), 0x00FF00u);
  // Without a bitmap this file name cannot be drawn: nothing has created pic.bmp.
  a.bitmap = nullptr;
  EXPECT_EQ(DrawPictureRaster(c, a), -1);
}

TEST(PictureClip, ClipRangeReportsCuts) {
  int32_t s = -3, e = 12, lo, hi;
  // The range is cut in place and the amounts come back separately: -3..12 within 0..9 loses 3
  // below and 3 above. The result is false when nothing had to be cut.
  EXPECT_TRUE(ClipRange(s, e, 0, 9, lo, hi));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 9);
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, 3);
  s = 2, e = 5;
  EXPECT_FALSE(ClipRange(s, e, 0, 9, lo, hi));
}

}  // namespace
