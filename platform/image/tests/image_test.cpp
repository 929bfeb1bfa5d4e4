// The picture codecs: BMP written and read back in every depth, icons with
// their mask, JPEG, PNG and TIFF fixtures, and every reader against cut,
// damaged and oversized files (a clear status, never a partial picture).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/image/image.h"
#include "testing/tempdir.h"

namespace {

using image::TRaster;

// Checks the picture codecs and file helpers from outside, through their status and the pixels
// they return. Pictures are either built in memory by Palette and Allocate, or loaded by Fixture
// from the test data folder; ReadPpm supplies reference pixels for the less common kinds. Damage
// tests take a good file, cut or patch a copy and read it into a raster, expecting a refusal to
// leave no pixels behind. A fixture that cannot be loaded is reported by name and yields an empty
// vector.
std::vector<uint8_t> Fixture(const char* name) {
  std::vector<uint8_t> v;
  EXPECT_EQ(image::ReadWholeFile(std::string(AD_TEST_DATA_DIR) + "/" + name, v), image::kOk) << name;
  return v;
}

// Builds a predictable palette picture. Palette bytes run 0, 5, 10 and wrap at 256. The monochrome
// form keeps only entry 0 black and entry 1 white, and its pixels repeat 1, 0, 0, because i * 7
// divides by 3 just when i does.
TRaster Palette(int32_t w, int32_t h, bool mono) {
  TRaster r;
  EXPECT_EQ(image::Allocate(r, w, h, 8), image::kOk);
  r.monochrome = mono;
  for (int i = 0; i < 768; ++i) r.palette[size_t(i)] = uint8_t(i * 5);
  if (mono) r.palette = {}, r.palette[3] = r.palette[4] = r.palette[5] = 255;
  for (size_t i = 0; i < r.pixels.size(); ++i) r.pixels[i] = uint8_t(mono ? (i * 7) % 3 == 0 : i * 11);
  return r;
}

TEST(Bmp, RoundTripsEveryDepth) {
  TRaster rgb;
  ASSERT_EQ(image::Allocate(rgb, 5, 3, 24), image::kOk);
  for (size_t i = 0; i < rgb.pixels.size(); ++i) rgb.pixels[i] = uint8_t(i * 13);
  // The widths 7, 9 and 5 all leave BMP rows that need padding to four bytes: 7 bytes become 8, 9
  // one-bit pixels take 2 bytes and become 4, and 5 x 3 = 15 bytes become 16. A reader or writer
  // that forgot the padding would shift each row after the first.
  for (const TRaster& src : {Palette(7, 4, false), Palette(9, 3, true), rgb}) {
    const auto file = image::WriteBmp(src);
    TRaster back;
    ASSERT_EQ(image::ReadBmp(file.data(), file.size(), back), image::kOk);
    EXPECT_EQ(back.width, src.width);
    EXPECT_EQ(back.height, src.height);
    EXPECT_EQ(back.bits, src.bits);
    EXPECT_EQ(back.monochrome, src.monochrome);
    EXPECT_EQ(back.pixels, src.pixels);
    if (src.bits == 8 && !src.monochrome) {
      EXPECT_EQ(back.palette, src.palette);
    }
  }
}

TEST(Bmp, RefusesDamagedFiles) {
  const auto good = image::WriteBmp(Palette(6, 5, false));
  // Overwrites bytes of a copy in place, so good stays intact for the next case. The offsets are
  // those of the BMP headers, low byte first: 10 is where the pixels start, 14 the header size, 18
  // the width, 28 the bit depth and 30 the compression.
  auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    auto v = good;
    size_t i = at;
    for (uint8_t b : bytes) v[i++] = b;
    return v;
  };
  // Each case spoils one thing, so the status tells which check caught it. The row cut takes three
  // bytes because a row of 6 pixels ends in 2 padding bytes, and the third reaches a real pixel.
  // The run-length case writes four bytes at 28, setting depth 24 and compression 1 together.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    image::TStatus want;
  } cases[] = {
      {"empty", {}, image::kShort},
      {"not a bitmap", {'P', 'K', 3, 4}, image::kBadHeader},
      {"cut in the rows", std::vector<uint8_t>(good.begin(), good.end() - 3), image::kShort},
      {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 20), image::kShort},
      {"offset past the end", patched(10, {0xFF, 0xFF, 0, 0}), image::kShort},
      {"header size 7", patched(14, {7, 0, 0, 0}), image::kBadHeader},
      {"width 0", patched(18, {0, 0, 0, 0}), image::kBadHeader},
      {"huge", patched(18, {0xFF, 0xFF, 0xFF, 0x0F}), image::kTooLarge},
      {"JPEG inside", patched(30, {4, 0, 0, 0}), image::kUnsupported},
      {"run-length coded at 24 bits", patched(28, {24, 0, 1, 0}), image::kUnsupported},
      {"16 bits", patched(28, {16, 0}), image::kUnsupported},
  };
  for (const Case& c : cases) {
    TRaster r;
    EXPECT_EQ(image::ReadBmp(c.bytes.data(), c.bytes.size(), r), c.want) << c.what;
    EXPECT_TRUE(r.pixels.empty()) << c.what;
  }
}

TEST(Ico, ReadsTheLargestImageWithItsColour) {
  const auto f = Fixture("red.ico");
  TRaster r;
  ASSERT_EQ(image::ReadIco(f.data(), f.size(), r), image::kOk);
  EXPECT_EQ(r.width, 16);
  EXPECT_EQ(r.height, 16);
  uint8_t red, g, b;
  r.Rgb(3, 3, red, g, b);
  EXPECT_EQ(red, 250);
  EXPECT_EQ(g, 0);
}

TEST(Ico, MaskedPixelsAreWhiteAndCutFilesRefused) {
  // One 2 x 2 image of 24 bits: a DIB of height 4, colour rows then mask rows.
  std::vector<uint8_t> f = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 22, 0, 0, 0};
  std::vector<uint8_t> dib(40, 0);
  dib[0] = 40, dib[4] = 2, dib[8] = 4, dib[12] = 1, dib[14] = 24;
  // A row is two pixels of blue, green, red plus two padding bytes, 8 in all. Both pixels are 0,
  // 0, 200, a plain red of 200.
  for (int row = 0; row < 2; ++row)
    for (uint8_t b : {uint8_t(0), uint8_t(0), uint8_t(200), uint8_t(0), uint8_t(0), uint8_t(200), uint8_t(0), uint8_t(0)})
      dib.push_back(b);
  // Mask: bottom row clear, top row's left pixel masked.
  for (uint8_t b : {0, 0, 0, 0, 0x80, 0, 0, 0}) dib.push_back(b);
  const uint32_t size = uint32_t(dib.size());
  // The DIB has 40 header, 16 colour and 8 mask bytes, 64 together, so the low byte of the size
  // field is enough.
  f[14] = uint8_t(size);
  f.insert(f.end(), dib.begin(), dib.end());
  TRaster r;
  ASSERT_EQ(image::ReadIco(f.data(), f.size(), r), image::kOk);
  uint8_t red, g, b;
  r.Rgb(0, 0, red, g, b);
  EXPECT_EQ(red, 255);
  EXPECT_EQ(b, 255);
  r.Rgb(1, 0, red, g, b);
  EXPECT_EQ(red, 200);
  EXPECT_EQ(b, 0);
  // Removing 5 bytes cuts only into the mask and leaves the colour rows whole, yet the file must
  // still be refused. The raster still holds the picture read before, so the check also proves
  // that a failed read clears old pixels.
  f.resize(f.size() - 5);
  EXPECT_EQ(image::ReadIco(f.data(), f.size(), r), image::kShort);
  EXPECT_TRUE(r.pixels.empty());
}

TEST(Codecs, ReadFixturesOfEachLibrary) {
  struct Case {
    const char* file;
    image::TStatus (*read)(const uint8_t*, size_t, TRaster&);
    // 0 asks for the exact colour of the last pixel; any other value asks only for rough colours
    // at two corners, since JPEG does not keep exact values.
    int tolerance;
  } cases[] = {{"green.png", image::ReadPng, 0}, {"green.tif", image::ReadTiff, 0}, {"gradient.jpg", image::ReadJpeg, -1}};
  for (const Case& c : cases) {
    const auto f = Fixture(c.file);
    TRaster r;
    ASSERT_EQ(c.read(f.data(), f.size(), r), image::kOk) << c.file;
    EXPECT_EQ(r.width, 8) << c.file;
    EXPECT_EQ(r.height, 6) << c.file;
    EXPECT_EQ(r.bits, 24);
    uint8_t red, g, b;
    r.Rgb(7, 5, red, g, b);
    if (c.tolerance == 0) {
      EXPECT_EQ(red, 10) << c.file;
      EXPECT_EQ(g, 200) << c.file;
      EXPECT_EQ(b, 30) << c.file;
    } else {
      EXPECT_GT(b, 150) << c.file;  // the gradient ends in blue at the bottom
      r.Rgb(0, 0, red, g, b);
      EXPECT_GT(red, 150) << c.file;
    }
  }
}

TEST(Codecs, CutAndDamagedFilesAreRefusedWhole) {
  struct Case {
    const char* file;
    image::TStatus (*read)(const uint8_t*, size_t, TRaster&);
  } cases[] = {{"green.png", image::ReadPng}, {"green.tif", image::ReadTiff}, {"gradient.jpg", image::ReadJpeg},
               {"red.ico", image::ReadIco}};
  for (const Case& c : cases) {
    const auto f = Fixture(c.file);
    // A TIFF keeps its directory after the rows; cutting into the
    // directory's last values can leave the picture whole.
    const size_t late = std::string(c.file).ends_with(".tif") ? f.size() / 3 : f.size() - 20;
    // Three bytes are less than any signature here, half a file usually reaches the picture data,
    // and the late cut tests a file that is almost complete.
    for (size_t cut : {size_t(3), f.size() / 2, late}) {
      TRaster r;
      EXPECT_NE(c.read(f.data(), cut, r), image::kOk) << c.file << " cut at " << cut;
      EXPECT_TRUE(r.pixels.empty()) << c.file << " cut at " << cut;
    }
    auto flipped = f;
    for (size_t i = flipped.size() / 3; i < flipped.size(); i += 5) flipped[i] ^= 0x5A;
    TRaster r;
    // Flipped bytes may still decode to some picture, so success is accepted; only a failure that
    // leaves pixels behind is wrong.
    if (c.read(flipped.data(), flipped.size(), r) != image::kOk) {
      EXPECT_TRUE(r.pixels.empty()) << c.file;
    }
  }
}

TEST(Codecs, PngRoundTripsPaletteAndColour) {
  TRaster rgb;
  ASSERT_EQ(image::Allocate(rgb, 3, 2, 24), image::kOk);
  for (size_t i = 0; i < rgb.pixels.size(); ++i) rgb.pixels[i] = uint8_t(i * 40);
  const TRaster pal = Palette(5, 4, false);
  for (const TRaster* src : std::initializer_list<const TRaster*>{&rgb, &pal}) {
    std::vector<uint8_t> png;
    ASSERT_EQ(image::WritePng(*src, png), image::kOk);
    TRaster back;
    ASSERT_EQ(image::ReadPng(png.data(), png.size(), back), image::kOk);
    // The palette picture is compared in colour form, because ReadPng is expected to deliver red,
    // green, blue even for a palette file.
    EXPECT_EQ(back.pixels, src->ToRgb().pixels);
  }
}

TEST(ImageFiles, ChoosesTheReaderByEndingAndKeepsCzechNames) {
  EXPECT_EQ(image::FormatOfName("a/b.JpG"), image::kFmtJpeg);
  EXPECT_EQ(image::FormatOfName("a.jpeg"), image::kFmtUnknown);
  EXPECT_EQ(image::FormatOfName("a.tiff"), image::kFmtTiff);
  EXPECT_EQ(image::FormatOfName("x.d/noext"), image::kFmtUnknown);
  EXPECT_EQ(image::FormatOfName("plan.Pof"), image::kFmtPof);
  TestTempDir dir;
  const std::string name = dir / "Příliš žluťoučký kůň úpěl ďábelské ódy.bmp";
  ASSERT_EQ(image::WriteWholeFile(name, image::WriteBmp(Palette(4, 4, false))), image::kOk);
  TRaster r;
  ASSERT_EQ(image::ReadImageFile(name, r), image::kOk);
  EXPECT_EQ(r.width, 4);
  EXPECT_EQ(image::ReadImageFile(dir / "chybí.png", r), image::kNoFile);
  // This file does not exist either, but the ending is judged before the disk is touched, so the
  // answer is not kNoFile.
  EXPECT_EQ(image::ReadImageFile(dir / "x.wmf", r), image::kUnsupported);
  // Missing folders are not created, so opening the temporary file already fails.
  EXPECT_EQ(image::WriteWholeFile(dir / "no/such/folder.bmp", {1, 2}), image::kWriteFailed);
}

}  // namespace

// ---- Valid files of the less common kinds, against ImageMagick's pixels ----
namespace {

// A binary PPM as ImageMagick writes it (make-fixtures.sh).
bool ReadPpm(const std::vector<uint8_t>& v, int32_t& w, int32_t& h, std::vector<uint8_t>& rgb) {
  // The copy gives sscanf a terminated string; 64 bytes are enough for the short header.
  std::string head(v.begin(), v.begin() + std::min<size_t>(v.size(), 64));
  int maxval = 0, used = 0;
  if (std::sscanf(head.c_str(), "P6 %d %d %d%n", &w, &h, &maxval, &used) != 3 || maxval != 255) return false;
  // %n stores the characters read up to the end of maxval, and one whitespace byte follows before
  // the pixels. For "P6", "8 6" and "255" on three lines, used is 10, the pixels start at 11, and
  // 8 x 6 x 3 = 144 bytes must follow.
  const size_t at = size_t(used) + 1, n = size_t(w) * size_t(h) * 3;
  if (v.size() < at + n) return false;
  rgb.assign(v.begin() + long(at), v.begin() + long(at + n));
  return true;
}

}  // namespace

TEST(Codecs, LessCommonKindsMatchImageMagickWithinOnePercent) {
  for (const char* name : {"cmyk.jpg", "tiled.tif", "cmyk16.tif", "cmyk16-tiled.tif", "rle8.bmp", "rle4.bmp"}) {
    TRaster r;
    ASSERT_EQ(image::ReadImageFile(std::string(AD_TEST_DATA_DIR) + "/" + name, r), image::kOk) << name;
    int32_t w = 0, h = 0;
    std::vector<uint8_t> want;
    ASSERT_TRUE(ReadPpm(Fixture((std::string(name) + ".ppm").c_str()), w, h, want)) << name;
    ASSERT_EQ(r.width, w) << name;
    ASSERT_EQ(r.height, h) << name;
    // Run-length bitmaps come back as palette indices, so all pictures are brought to colour form
    // before the bytes are compared.
    const TRaster rgb = r.ToRgb();
    // Every channel of every pixel within 1 % of the full scale.
    int worst = 0;
    for (size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::abs(int(rgb.pixels[i]) - int(want[i])));
    // One percent of 255 is 2.55, rounded up to 3 whole steps.
    EXPECT_LE(worst, 3) << name;
  }
}

TEST(Codecs, RunLengthBitmapsKeepTheirPalette) {
  for (const char* name : {"rle8.bmp", "rle4.bmp"}) {
    const auto v = Fixture(name);
    TRaster r;
    ASSERT_EQ(image::ReadBmp(v.data(), v.size(), r), image::kOk) << name;
    // The 4-bit file must also give 8, since decoding spreads its packed indices to one byte per
    // pixel.
    EXPECT_EQ(r.bits, 8) << name;
  }
}

TEST(Codecs, DamagedRunLengthBitmapsAreRefusedWhole) {
  const auto good = Fixture("rle4.bmp");
  // Two bytes of the pixel offset are enough for a small fixture; the patches below replace the
  // first codes found there.
  const uint32_t offset = uint32_t(good[10]) | uint32_t(good[11]) << 8;
  auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    auto v = good;
    for (uint8_t b : bytes) v[at++] = b;
    return v;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    image::TStatus want;
  } cases[] = {
      {"cut before the picture end", std::vector<uint8_t>(good.begin(), good.end() - 4), image::kShort},
      {"a run past the row's end", patched(offset, {200, 0x11}), image::kDecode},
      {"a jump below the picture", patched(offset, {0, 2, 0, 50}), image::kDecode},
      {"an absolute run past the row's end", patched(offset, {0, 250}), image::kDecode},
  };
  for (const Case& c : cases) {
    TRaster r;
    EXPECT_EQ(image::ReadBmp(c.bytes.data(), c.bytes.size(), r), c.want) << c.what;
    EXPECT_TRUE(r.pixels.empty()) << c.what;
  }
}

TEST(Codecs, PngWiderThanTheLimitIsTooLargeNotDamaged) {
  const auto v = Fixture("wide.png");
  TRaster r;
  // The limit is this program's own rule, so the status has to tell an intact but oversized
  // picture from a broken one.
  EXPECT_EQ(image::ReadPng(v.data(), v.size(), r), image::kTooLarge);
  EXPECT_TRUE(r.pixels.empty());
}
