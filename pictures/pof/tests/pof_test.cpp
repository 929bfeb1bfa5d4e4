// The POF format: both forms, the form rule, header checks against short
// and hostile files, round trips, TPofBitmap's bitmap image and the PNG
// export.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "pictures/pof/pof.h"
#include "testing/tempdir.h"

namespace {

using image::TRaster;

// Builds small POF files in memory or in a temporary directory, runs them through the readers,
// writers and TPofBitmap, and compares statuses, pixels and palettes with values worked out by
// hand. PaletteFile supplies the palette-form input for most tests: its pixels count up from a
// chosen start, so a misplaced row or column shows up as a wrong number. Packed files are spelled
// out byte by byte or made by PofWriteFile. The tests share no state and can run in any order.
std::vector<uint8_t> PaletteFile(uint16_t w, uint16_t h, uint8_t first = 0) {
  std::vector<uint8_t> v(772 + size_t(w) * h);
  v[0] = uint8_t(w), v[1] = uint8_t(w >> 8), v[2] = uint8_t(h), v[3] = uint8_t(h >> 8);
  // Red rises, green falls and blue is constant, so mixed-up channels would be noticed; entry 12
  // is 12, 243, 7.
  for (int i = 0; i < 256; ++i) v[4 + i * 3] = uint8_t(i), v[5 + i * 3] = uint8_t(255 - i), v[6 + i * 3] = 7;
  for (size_t i = 0; i < size_t(w) * h; ++i) v[772 + i] = uint8_t(first + i);
  return v;
}

TEST(PofFormat, FormRuleTellsPackedFromPalette) {
  EXPECT_TRUE(pof::PofIsPacked(4 + 20, 16, 10));
  // The smallest complete palette file: 160 / 16 equals the height, and the rule asks for less.
  EXPECT_FALSE(pof::PofIsPacked(772 + 160, 16, 10));
  EXPECT_FALSE(pof::PofIsPacked(1000, 0, 10));  // width 0 never divides
}

TEST(PofFormat, ReadsPaletteForm) {
  const auto f = PaletteFile(3, 2, 10);
  TRaster r;
  ASSERT_EQ(pof::PofRead(f.data(), f.size(), r), image::kOk);
  EXPECT_EQ(r.width, 3);
  EXPECT_EQ(r.height, 2);
  EXPECT_EQ(r.bits, 8);
  EXPECT_FALSE(r.monochrome);
  EXPECT_EQ(r.pixels, (std::vector<uint8_t>{10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(r.palette[12 * 3 + 1], 255 - 12);
}

TEST(PofFormat, ReadsPackedFormHighestBitFirst) {
  // 10 x 2: rows of two bytes; pixel 0 is bit 7 of byte 0, pixel 9 bit 6 of byte 1.
  std::vector<uint8_t> f = {10, 0, 2, 0, 0x80, 0x40, 0x01, 0x80};
  TRaster r;
  ASSERT_EQ(pof::PofRead(f.data(), f.size(), r), image::kOk);
  EXPECT_TRUE(r.monochrome);
  // In the second row 0x01 and 0x80 set pixels 7 and 8, the two on either side of the byte
  // boundary.
  const std::vector<uint8_t> want = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
  EXPECT_EQ(r.pixels, want);
  EXPECT_EQ(r.palette[3], 255);
  EXPECT_EQ(r.palette[0], 0);
}

TEST(PofFormat, RefusesBadAndShortFiles) {
  // Complete at 932 bytes. Cut by 40 it gives 120 / 16 = 7, below 10, so it is taken for packed
  // and then refused for being longer than the 24 bytes packed rows need.
  auto palette = PaletteFile(16, 10);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    image::TStatus want;
  } cases[] = {
      {"empty", {}, image::kShort},
      {"half a header", {1, 0}, image::kShort},
      {"width 0", {0, 0, 5, 0, 1, 2, 3, 4}, image::kBadHeader},
      {"height 0", {4, 0, 0, 0}, image::kBadHeader},
      {"packed rows cut", {16, 0, 10, 0, 1, 2, 3}, image::kShort},
      {"palette rows cut", std::vector<uint8_t>(palette.begin(), palette.end() - 40), image::kShort},
      {"too wide", {0xFF, 0xFF, 0xFF, 0xFF}, image::kTooLarge},
  };
  // Several cases depend on the order of checks: the "too wide" file has no rows either, but its
  // dimensions are refused before its length is compared.
  for (const Case& c : cases) {
    TRaster r;
    EXPECT_EQ(pof::PofRead(c.bytes.data(), c.bytes.size(), r), c.want) << c.what;
    EXPECT_TRUE(r.pixels.empty()) << c.what;
    EXPECT_EQ(r.width, 0) << c.what;
  }
}

TEST(PofFormat, RoundTripsBothFormsThroughCzechNamedFiles) {
  TestTempDir dir;
  TRaster pal;
  // Width 37 is no multiple of 4 or 8, so row padding added by mistake would shift the pixels.
  ASSERT_EQ(image::Allocate(pal, 37, 5, 8), image::kOk);
  for (size_t i = 0; i < pal.pixels.size(); ++i) pal.pixels[i] = uint8_t(i * 7);
  for (int i = 0; i < 768; ++i) pal.palette[size_t(i)] = uint8_t(i * 3);
  TRaster mono;
  ASSERT_EQ(image::Allocate(mono, 13, 3, 8), image::kOk);
  mono.monochrome = true;
  // The packed form stores no palette and PofRead makes entry 1 white, so the source needs the
  // same entry for the palette comparison to hold.
  mono.palette[3] = mono.palette[4] = mono.palette[5] = 255;
  for (size_t i = 0; i < mono.pixels.size(); ++i) mono.pixels[i] = uint8_t(i % 3 == 0);
  // Both pictures use one name, so the 10-byte packed file must fully replace the 957-byte palette
  // file; leftover bytes would change the form the size implies.
  for (TRaster* src : {&pal, &mono}) {
    const std::string name = dir / "Příliš žluťoučký kůň úpěl ďábelské ódy.pof";
    ASSERT_EQ(pof::PofWriteFile(name, *src), image::kOk);
    pof::TPofInfo info;
    ASSERT_EQ(pof::PofProbeFile(name, info), image::kOk);
    EXPECT_EQ(info.packed, src->monochrome);
    EXPECT_EQ(info.width, src->width);
    TRaster back;
    ASSERT_EQ(pof::PofReadFile(name, back), image::kOk);
    EXPECT_EQ(back.pixels, src->pixels);
    EXPECT_EQ(back.palette, src->palette);
    EXPECT_EQ(back.monochrome, src->monochrome);
  }
  TRaster rgb;
  ASSERT_EQ(image::Allocate(rgb, 2, 2, 24), image::kOk);
  std::vector<uint8_t> out;
  EXPECT_EQ(pof::PofWrite(rgb, out), image::kUnsupported);
}

TEST(PofFormat, ProbeOfMissingAndShortFiles) {
  TestTempDir dir;
  pof::TPofInfo info;
  EXPECT_EQ(pof::PofProbeFile(dir / "none.pof", info), image::kNoFile);
  // The explicit length keeps the zero byte, which would otherwise end the string after one
  // character.
  const std::string shortFile = dir.write("short.pof", std::string("\x10\x00", 2));
  EXPECT_EQ(pof::PofProbeFile(shortFile, info), image::kShort);
  const std::string packed = dir.write("p.pof", std::string("\x10\x00\x0a\x00", 4) + std::string(20, '\xff'));
  ASSERT_EQ(pof::PofProbeFile(packed, info), image::kOk);
  EXPECT_TRUE(info.packed);
  EXPECT_EQ(info.width, 16);
  EXPECT_EQ(info.height, 10);
  EXPECT_EQ(info.dataOffset, 4);
}

TEST(PofBitmap, BuildsBottomUpPaddedBitmapWithSwappedColourTable) {
  auto f = PaletteFile(3, 3);
  f[4] = 255, f[5] = 0, f[6] = 0;  // entry 0 pure red
  std::istringstream in(std::string(f.begin(), f.end()));
  pof::TPofBitmap b;
  ASSERT_EQ(b.LoadFromStream(in), image::kOk);
  EXPECT_EQ(b.width, 3);
  EXPECT_EQ(b.height, 3);
  const auto& d = b.Dib();
  // Each row of 3 pixels takes 4 bytes after the 1078 bytes of headers and colour table.
  ASSERT_EQ(d.size(), 1078u + 3 * 4);
  EXPECT_EQ(d[0], 'B');
  EXPECT_EQ(d[10], 0x36);  // 1078 = 0x436
  EXPECT_EQ(d[11], 0x04);
  EXPECT_EQ(d[14], 40);
  // Colour table entry 0: blue, green, red, 0.
  EXPECT_EQ(d[54], 0);
  EXPECT_EQ(d[55], 0);
  EXPECT_EQ(d[56], 255);
  EXPECT_EQ(d[57], 0);
  // Odd height: rows 0 and 2 swapped, the middle row stays.
  EXPECT_EQ(d[1078], 6);
  EXPECT_EQ(d[1078 + 4], 3);
  EXPECT_EQ(d[1078 + 8], 0);
  image::TRaster r;
  ASSERT_EQ(b.ToRaster(r), image::kOk);
  // Reading back undoes both the row flip and the padding, giving the POF's own order.
  EXPECT_EQ(r.pixels, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(r.palette[0], 255);
}

TEST(PofBitmap, RefusesCutStreams) {
  auto f = PaletteFile(5, 4);
  // The cuts fall in the header, in the palette and one byte before the end; in the last case
  // three whole rows were read, and the bitmap must still be empty.
  for (size_t cut : {size_t(2), size_t(300), f.size() - 1}) {
    std::istringstream in(std::string(f.begin(), f.begin() + std::ptrdiff_t(cut)));
    pof::TPofBitmap b;
    EXPECT_EQ(b.LoadFromStream(in), image::kShort) << cut;
    EXPECT_TRUE(b.Dib().empty());
  }
}

TEST(PofFormat, ExportsPng) {
  TestTempDir dir;
  const auto f = PaletteFile(4, 3, 40);
  const std::string src = dir.write("ü.pof", std::string(f.begin(), f.end()));
  ASSERT_EQ(pof::PofToPng(src, dir / "ü.png"), image::kOk);
  TRaster png, want;
  ASSERT_EQ(image::ReadImageFile(dir / "ü.png", png), image::kOk);
  ASSERT_EQ(pof::PofRead(f.data(), f.size(), want), image::kOk);
  // The expected picture is expanded to RGB first, so colours are compared rather than palette
  // indexes.
  EXPECT_EQ(png.pixels, want.ToRgb().pixels);
  EXPECT_EQ(pof::PofToPng(dir / "missing.pof", dir / "x.png"), image::kNoFile);
}

}  // namespace
