// The palette and the colour map.
#include "kernel/base/palette.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/msgbox.h"
#include "testing/tempdir.h"

namespace {

// Texts of the boxes shown during one test, in order. It is global because the handler is a plain
// function, so SetUp has to clear it.
std::vector<std::string> gBoxes;

// Keeps the box's text and answers IDOK at once, so a range error can be counted without anyone
// pressing a button.
int RecordBox(const std::string& text, const std::string&, unsigned) {
  gBoxes.push_back(text);
  return plat::IDOK;
}

class PaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PaletteAlloc());
    ASSERT_TRUE(ColorMapAlloc());
    gBoxes.clear();
    // The handler is set for the whole program, so the one it replaces is kept and TearDown puts
    // it back for the tests that follow.
    previous = plat::SetMessageBoxHandler(RecordBox);
  }
  void TearDown() override {
    plat::SetMessageBoxHandler(previous);
    PaletteFree();
    ColorMapFree();
  }
  static void Rgb(int c, int r, int g, int b) {
    uint8_t R, G, B;
    PaletteGetRGB(c, R, G, B);
    EXPECT_EQ(R, r) << "colour " << c;
    EXPECT_EQ(G, g) << "colour " << c;
    EXPECT_EQ(B, b) << "colour " << c;
  }
  plat::MessageBoxHandler previous = nullptr;
};

TEST_F(PaletteTest, DefaultColoursAndShades) {
  Rgb(5, 0, 0, 0);  // black after allocation
  // With 16 colours each base colour from 1 to 15 gets a run of 14 shades, and the runs fill
  // 16..225. Yellow, colour 15, has the last run, which starts at 16 + 14 * 14 = 212 and ends at
  // 225.
  PaletteSetDefaultWith(*Palette, 16);
  Rgb(0, 0, 0, 0);
  Rgb(7, 250, 120, 0);
  Rgb(15, 255, 255, 85);
  // White's shades 16..29, red's 30..43, darkest first.
  Rgb(16, 15, 15, 15);
  Rgb(29, 255, 255, 255);
  Rgb(30, 15, 0, 0);
  Rgb(43, 255, 0, 0);
  Rgb(225, 255, 255, 85);  // the last shade is yellow itself
  Rgb(226, 255, 255, 255);
  Rgb(227, 0, 0, 0);       // 227..255 keep what they held
  PaletteSetDefaultWith(*Palette, 256);
  // With 256 colours the runs are flat: every entry of run b repeats base colour b instead of
  // shading it.
  for (int b = 1; b <= 15; ++b)
    for (int j = 0; j < kPaletteShades; ++j)
      EXPECT_EQ(PaletteRGB(16 + (b - 1) * kPaletteShades + j), PaletteRGB(b));
  PaletteSetDefaultWith(*Palette, 999);  // clamped to 256
  EXPECT_EQ(PaletteRGB(16), PaletteRGB(1));
  // Red lies in the lowest byte: 0xFA = 250, 0x78 = 120 and blue 0 are the parts of colour 7.
  EXPECT_EQ(PaletteRGB(7), 0x000078FAu);
}

TEST_F(PaletteTest, RangeChecks) {
  PaletteSetDefaultWith(*Palette, 16);
  EXPECT_TRUE(PaletteCheck(0, 1));
  EXPECT_TRUE(PaletteCheck(255, 2));
  EXPECT_TRUE(gBoxes.empty());
  // Reading outside 0..255 raises a box and then answers for colour 1, which is why writing 10 to
  // colour 1 shows up when -5 is read.
  EXPECT_EQ(PaletteRed(300), 255) << "white's red";
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_NE(gBoxes[0].find("slo barvy z palety je neplatn"), std::string::npos) << gBoxes[0];
  PaletteSetRed(1, 10);
  EXPECT_EQ(PaletteRed(-5), 10);
  // Writing outside the range also raises a box but changes nothing; the loop below finds no entry
  // that took the 99.
  PaletteSetBlue(-1, 99);
  ASSERT_EQ(gBoxes.size(), 3u);
  EXPECT_NE(gBoxes[2].find("-1."), std::string::npos) << gBoxes[2];
  EXPECT_EQ(gBoxes[2].find("%s"), std::string::npos);
  PaletteSetGreen(256, 1);
  for (int c = 0; c < 256; ++c) EXPECT_NE(PaletteBlue(c), 99);
  PaletteSetGreen(3, 77);
  EXPECT_EQ(PaletteGreen(3), 77);
  EXPECT_EQ(ScreenBackColor(), 0);
}

TEST_F(PaletteTest, ColourMapFile) {
  TestTempDir dir("k2pal");
  // The map's file is named by a full path (a short string, as every
  // caller passes it), wherever the scratch folder lies.
  const std::string name = dir / "map.txt";
  ASSERT_LE(name.size(), size_t(Str255::cap));
  std::ofstream(name, std::ios::binary) << "7\r\n7 ignored\r\n7\r\n";
  // A stale value that the file's three lines do not reach, to show that loading resets the whole
  // map first.
  ColorMap[5] = 9;
  Str255 fileName(name);
  EXPECT_TRUE(ColorMapLoad(fileName));
  EXPECT_EQ(ColorMap[0], 7);
  EXPECT_EQ(ColorMap[1], 7);
  EXPECT_EQ(ColorMap[2], 7);
  EXPECT_EQ(ColorMap[3], 3);
  EXPECT_EQ(ColorMap[5], 5) << "the map starts from the identity";
  // Line i gives entry i, kept in one byte, so 300 becomes 44. "9z" stops the reading, yet the
  // load still reports success and the valid third line is not used.
  std::ofstream(name, std::ios::binary) << "300\r\n9z\r\n9\r\n";
  EXPECT_TRUE(ColorMapLoad(fileName));
  EXPECT_EQ(ColorMap[0], 300 & 0xFF);
  EXPECT_EQ(ColorMap[1], 1) << "the walk ends at the first bad line";
  EXPECT_EQ(ColorMap[2], 2);
  std::remove(name.c_str());
  EXPECT_FALSE(ColorMapLoad(fileName));
  ColorMapReset();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(ColorMap[i], i);
}

}  // namespace
