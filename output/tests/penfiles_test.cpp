// Pen tables, palettes, display colour files and the driver's TEMP.PEN
// against text fixtures.

#include "output/penfiles.h"

#include "app/ui/backcolour.h"

#include "output/printsettings.h"
#include "output/tests/output_fixture.h"

namespace {

class PenFilesTest : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Open("Perotab"), kDwgOk);
  }
  static std::string PaletteText(int lines, const std::string& each = "1 2 3") {
    std::string t;
    for (int i = 0; i < lines; ++i) t += each + "\r\n";
    return t;
  }
  // A pen file: the given pen lines (the rest plain) and colour lines.
  std::string PenFileText(const std::map<int, std::string>& pens, bool withColours,
                          const std::map<int, int>& assign = {}) {
    // Unlisted pens become "RW0.25;100" and unlisted colours go to pen 1. With kPens at 255 the
    // file has 255 lines, or 510 with the colour half.
    std::string t;
    for (int n = 1; n <= kPens; ++n) {
      auto it = pens.find(n);
      t += (it == pens.end() ? std::string("RW0.25;100") : it->second) + "\r\n";
    }
    if (withColours)
      for (int c = 1; c <= kPens; ++c) {
        auto it = assign.find(c);
        t += ColourLineText(c, it == assign.end() ? 1 : it->second) + "\r\n";
      }
    return t;
  }
};

TEST_F(PenFilesTest, PaletteFilesFallBackToTheDefaults) {
  TPalette defaults;
  PaletteSetDefaultWith(defaults, 16);
  struct Case {
    const char* what;
    std::string text;
    bool defaults;  // the whole palette reset
  } cases[] = {
      {"257 lines", PaletteText(257), true},
      {"empty", "", true},
      {"a letter in the middle", "1 2 3\r\n4 x 6\r\n", true},
  };
  for (const Case& c : cases) {
    // Entry 0 is spoiled before each load, so equality with the defaults shows that the load reset
    // the palette and did not just leave it alone.
    Palette->c[0] = {9, 9, 9};
    WriteAll(Pens("bad.RGB"), c.text);
    LoadPaletteFileFrom(Pens("bad.RGB"));
    EXPECT_EQ(Palette->c[0].red, defaults.c[0].red) << c.what;
    EXPECT_EQ(Palette->c[0].green, defaults.c[0].green) << c.what;
  }
  // Ten lines change colours 0..9; a line of two numbers keeps its colour;
  // a value of 300 keeps its low byte.
  PaletteSetDefaultWith(*Palette, 16);
  std::string t = PaletteText(10, "10 20 30");
  // The first line, "10 20 30", is eight characters long and is replaced whole; 300 then loads as
  // 300 - 256 = 44.
  t.replace(0, 8, "300 0 1");
  WriteAll(Pens("ten.RGB"), t + "5 5\r\n");
  // Taken before the load, because the eleventh line, "5 5", belongs to this entry and must not
  // change it. Entry 11 has no line at all and stays at its default.
  const TPaletteEntry before10 = Palette->c[10];
  LoadPaletteFileFrom(Pens("ten.RGB"));
  EXPECT_EQ(Palette->c[0].red, 44);
  EXPECT_EQ(Palette->c[9].blue, 30);
  EXPECT_EQ(Palette->c[10].red, before10.red);
  EXPECT_EQ(Palette->c[11].red, defaults.c[11].red);
}

TEST_F(PenFilesTest, PaletteRoundTrip) {
  // Each entry gets values that can be worked out from its index: 3 gives 3, 252 and 21. The blue
  // value wraps at a byte, so entry 255 holds 1785 - 6 * 256 = 249.
  for (int c = 0; c < 256; ++c) Palette->c[c] = {uint8_t(c), uint8_t(255 - c), uint8_t(c * 7)};
  ASSERT_TRUE(SavePaletteFile(Pens("my.RGB")));
  const std::vector<std::string> lines = Lines(ReadAll(Pens("my.RGB")));
  ASSERT_EQ(lines.size(), 256u);
  EXPECT_EQ(lines[3], "3 252 21");
  EXPECT_NE(ReadAll(Pens("my.RGB")).find("\r\n"), std::string::npos);
  PaletteSetDefaultWith(*Palette, 16);
  LoadPaletteFileFrom(Pens("my.RGB"));
  EXPECT_EQ(Palette->c[200].green, 55);
  EXPECT_EQ(Palette->c[255].blue, uint8_t(255 * 7));
}

TEST_F(PenFilesTest, AFailedWriteLeavesNoFileAndSaysSo) {
  // This device can be opened but fails each write as a full disk does, so the savers must check
  // the writes, not just the open.
  EXPECT_FALSE(SavePenFile("/dev/full"));
  EXPECT_FALSE(SaveDisplayColours("/dev/full"));
}

TEST_F(PenFilesTest, DisplayColours) {
  DisplayColourTable()[5] = 12;
  ASSERT_TRUE(SaveDisplayColours(Pens("s.PAL")));
  DisplayColoursDefault();
  LoadDisplayColours(Pens("s.PAL"));
  EXPECT_EQ(DisplayColourTable()[5], 12);
  // Two lines stop short of entry 5, and the 12 set again below must not survive the load: a short
  // file does not leave the old table in place.
  WriteAll(Pens("short.PAL"), "1\r\n2\r\n");
  DisplayColourTable()[5] = 12;
  LoadDisplayColours(Pens("short.PAL"));
  EXPECT_NE(DisplayColourTable()[5], 12);
}

TEST_F(PenFilesTest, PenLines) {
  // A width is the text between RW and the semicolon, kept as it stands even with '-' or ':' in
  // it; without a semicolon it stays empty. A minus after the semicolon turns the colour on, with
  // clBlack where no name is given. A density that is no usable number or is too large becomes
  // 100, so "-1e300" gives 100 while "-80" gives 80.
  struct Case {
    const char* line;
    const char* width;
    const char* density;
    int hasColour;
    const char* colour;
  } cases[] = {
      {"RW0.35;-80:clRed", "0.35", "80", 1, "clRed"},
      {"RW0.35;-80", "0.35", "80", 1, "clBlack"},
      {"RW0.35;", "0.35", "100", 0, nullptr},
      {"RW0.5;150", "0.5", "100", 0, nullptr},
      {"RW0.5;abc", "0.5", "100", 0, nullptr},
      {"RW0.7;-40:$000080FF", "0.7", "40", 1, "$000080FF"},
      {"RW1.0", "", "100", 0, nullptr},
      {"RW0-;100", "0-", "100", 0, nullptr},
      {"RW0.35-:x;-80:clRed", "0.35-:x", "80", 1, "clRed"},
      {"RW0.5;100-", "0.5", "100", 0, nullptr},
      {"RW0.5;-nan:clRed", "0.5", "100", 1, "clRed"},
      {"RW0.5;-1e300", "0.5", "100", 1, "clBlack"},
  };
  for (const Case& c : cases) {
    // A new table for each line, so no value left from the case before can satisfy this one.
    PenTableData t;
    ReadPenLine(c.line, 3, t);
    EXPECT_EQ(t.Width[3], c.width) << c.line;
    EXPECT_EQ(t.Density[3], c.density) << c.line;
    EXPECT_EQ(t.HasColour[3], c.hasColour) << c.line;
    if (c.colour) {
      EXPECT_EQ(t.ColourName[3], c.colour) << c.line;
    }
  }
}

// The pen fuzz target's fixture: a NUL byte in a pen line, a '-' and a ':'
// in widths. Its table is saved and read back unchanged.
TEST_F(PenFilesTest, APenTableWithNulBytesAndSignsInWidthsKeepsItsPensThroughASave) {
  ASSERT_TRUE(LoadPenFile(std::string(AD_SOURCE_DIR) + "/fuzz/stationtables/seeds/nul_in_pen_line.pen"));
  EXPECT_EQ(PenLineText(PenTable(), 1), "RW;100");  // the text ends at the NUL byte
  EXPECT_EQ(PenLineText(PenTable(), 2), "RW0.35-:x;-80:clRed");
  EXPECT_EQ(PenLineText(PenTable(), 3), "RW0.5;100");
  // The texts are taken before the save, pen n at index n - 1, to be compared once the table has
  // been cleared and read back.
  std::vector<std::string> first;
  for (int n = 1; n <= kPens; ++n) first.push_back(PenLineText(PenTable(), n));
  ASSERT_TRUE(SavePenFile(Pens("nul.pen")));
  PenTable() = PenTableData{};
  ASSERT_TRUE(LoadPenFile(Pens("nul.pen")));
  for (int n = 1; n <= kPens; ++n) EXPECT_EQ(PenLineText(PenTable(), n), first[size_t(n - 1)]) << "pen " << n;
  EXPECT_EQ(ReadAll(Pens("nul.pen")).find('\0'), std::string::npos);
}

TEST_F(PenFilesTest, PenFileRoundTripWithCzechColourNames) {
  // The ten characters of the name field give way to a name with two accented letters. Each takes
  // two bytes in UTF-8, so the line is two bytes longer than a plain one and must still come back
  // unchanged.
  const std::string czechList = ColourLineText(1, 5).replace(0, 10, "Žlutá     ");
  PenTableData& t = PenTable();
  ReadPenLine("RW0.35;-80:clRed", 2, t);
  t.ColourList[1] = czechList;
  t.ColourList[16] = ColourLineText(16, 200);
  ASSERT_TRUE(SavePenFile(Pens("a.pen")));
  const std::vector<std::string> lines = Lines(ReadAll(Pens("a.pen")));
  ASSERT_EQ(lines.size(), 510u);
  EXPECT_EQ(lines[1], "RW0.35;-80:clRed");
  // Colour lines follow the 255 pen lines, so colour 16 is at index 255 + 15 = 270.
  EXPECT_EQ(lines[255 + 15], "Barva 16  = Nr. [200]");
  PenTable() = PenTableData{};
  ASSERT_TRUE(LoadPenFile(Pens("a.pen")));
  EXPECT_EQ(PenTable().ColourName[2], "clRed");
  EXPECT_EQ(PenTable().ColourList[1], czechList);
  // A file that ends after its pen lines gets the default assignment.
  WriteAll(Pens("short.pen"), PenFileText({}, false));
  // The default assignment is taken from this kernel table: colour 3 must show the 7 set here,
  // while colour 100 still has pen 1 from set-up.
  ColourToPen()[3] = 7;
  ASSERT_TRUE(LoadPenFile(Pens("short.pen")));
  int pen = 0;
  ASSERT_TRUE(ColourLinePen(PenTable().ColourList[3], pen));
  EXPECT_EQ(pen, 7);
  ASSERT_TRUE(ColourLinePen(PenTable().ColourList[100], pen));
  EXPECT_EQ(pen, 1);
}

TEST_F(PenFilesTest, KernelAssignmentsAndBadColourLines) {
  ASSERT_TRUE(SetPenTableAttr(Pens("k.pen")));
  // Colour 30 asks for pen 999 and so keeps the pen 1 it had from set-up; a number out of range
  // does not make the load fail.
  WriteAll(Pens("k.pen"), PenFileText({}, true, {{1, 4}, {20, 9}, {30, 999}}));
  ASSERT_TRUE(LoadKernelPenAssignments());
  EXPECT_EQ(ColourToPen()[1], 4);
  EXPECT_EQ(ColourToPen()[20], 9);
  EXPECT_EQ(ColourToPen()[30], 1);  // outside 1..255: kept
  std::string text = PenFileText({}, true);
  // Spoils the number of the first colour line without changing its length. Unlike 999, text that
  // is no number makes the whole load fail.
  text.replace(text.find("= Nr. [  1]"), 11, "= Nr. [ xy]");
  WriteAll(Pens("k.pen"), text);
  EXPECT_FALSE(LoadKernelPenAssignments());
  EXPECT_TRUE(SetPenTableAttr(Pens("missing.pen")));
  EXPECT_FALSE(LoadKernelPenAssignments());
}

TEST_F(PenFilesTest, TempPenLinesSitAtTheDriversColumns) {
  ASSERT_TRUE(SetPenTableAttr(Pens("t.pen")));
  // Pen 7 has no colour, pen 8 has one, and pen 9 is too wide, so its 12.5 is written as 9.99.
  // Colour 250 goes to pen 8 to show that the print colour table is looked up by colour and holds
  // that pen's red.
  WriteAll(Pens("t.pen"), PenFileText({{7, "RW0.5;100"}, {8, "RW0.35;-80:clRed"}, {9, "RW12.5;100"}}, true,
                                      {{250, 8}}));
  ASSERT_TRUE(WriteTempPen(true));
  const std::vector<std::string> lines = Lines(ReadAll(TempPenPath()));
  ASSERT_EQ(lines.size(), 255u);
  EXPECT_EQ(lines[6], "007  0.50 000 000 000 4 4 99");
  EXPECT_EQ(lines[7], "008  0.35 255 000 000 4 4 99");
  EXPECT_EQ(lines[8], "009  9.99 000 000 000 4 4 99");  // widths kept within the columns
  EXPECT_EQ(PrintColourTable()[250].pen, 8);
  EXPECT_EQ(PrintColourTable()[250].red, 255);
  // With false the colours are left out: pen 8 keeps its width but its red becomes 000.
  ASSERT_TRUE(WriteTempPen(false));
  EXPECT_EQ(Lines(ReadAll(TempPenPath()))[7], "008  0.35 000 000 000 4 4 99");
  // A missing pen file leaves TEMP.PEN as it was.
  const std::string before = ReadAll(TempPenPath());
  ASSERT_TRUE(SetPenTableAttr(Pens("gone.pen")));
  EXPECT_FALSE(WriteTempPen(true));
  EXPECT_EQ(ReadAll(TempPenPath()), before);
}

TEST_F(PenFilesTest, TempRgbTakesThePenColours) {
  ASSERT_TRUE(SetPenTableAttr(Pens("r.pen")));
  WriteAll(Pens("r.pen"), PenFileText({{1, "RW0.25;-100:clBlue"}, {250, "RW0.25;-100:clLime"}}, true));
  // Both colours are on pen 1, but of their own two pens only pen 250 has a colour in the file;
  // pen 200 is plain.
  ColourToPen()[250] = 1;
  ColourToPen()[200] = 1;
  const std::string path = WriteTempRgb(true);
  ASSERT_FALSE(path.empty());
  const std::vector<std::string> lines = Lines(ReadAll(path));
  ASSERT_EQ(lines.size(), 256u);
  EXPECT_EQ(lines[0], "255 255 255");
  EXPECT_EQ(lines[1], "0 0 0 ");
  EXPECT_EQ(lines[250], "0 255 0 ");  // colour 250 on pen 1 takes pen 250's colour
  EXPECT_EQ(lines[200], "0 0 255 ");  // colour 200 takes pen 1's
  ASSERT_TRUE(SetPenTableAttr(Pens("gone.pen")));
  EXPECT_EQ(WriteTempRgb(true), "");
}

TEST_F(PenFilesTest, PaletteConvertsIntoAPenFile) {
  std::string t = "255 255 255\r\n0 0 0\r\n";
  // Line c holds colour c, counted from 0, while the pen lines start at pen 1, so colour 6 comes
  // out at index 5.
  for (int c = 2; c < 256; ++c) t += c == 5 ? "0 0 0\r\n" : c == 6 ? "255 0 0\r\n" : "10 20 30\r\n";
  WriteAll(Pens("conv.RGB"), t);
  const std::string out = ConvertRgbToPen(Pens("conv.RGB"), true);
  ASSERT_EQ(out, Pens("conv.pen"));
  const std::vector<std::string> lines = Lines(ReadAll(out));
  ASSERT_EQ(lines.size(), 510u);
  EXPECT_EQ(lines[0], "RW0.25;100");
  EXPECT_EQ(lines[4], "RW0.25;100");  // colour 5 is black
  EXPECT_EQ(lines[5], "RW0.25;-100:clRed");
  // The bytes stand as blue, green, red: 1E is 30, 14 is 20 and 0A is 10.
  EXPECT_EQ(lines[6], "RW0.25;-100:$001E140A");
  // An existing target is kept unless overwritten.
  WriteAll(out, "mine");
  // The path comes back even though nothing was written, so it does not show that a conversion
  // took place.
  EXPECT_EQ(ConvertRgbToPen(Pens("conv.RGB"), false), out);
  EXPECT_EQ(ReadAll(out), "mine");
}

// A number is taken off the text together with the blank after it. The last one has no blank and
// stays in the text, so a caller cannot wait for the text to run empty. A result of 0 may also
// mean that no number could be read, as with "x1 2".
TEST(TakeNumber, LeadingNumbers) {
  std::string l = "12 34 5";
  EXPECT_EQ(TakeNumber(l), 12);
  EXPECT_EQ(l, "34 5");
  EXPECT_EQ(TakeNumber(l), 34);
  EXPECT_EQ(TakeNumber(l), 5);
  EXPECT_EQ(l, "5");
  std::string longer = "12345";
  EXPECT_EQ(TakeNumber(longer), 0);
  std::string bad = "x1 2";
  EXPECT_EQ(TakeNumber(bad), 0);
}

}  // namespace

// The pen tables the station ships: STANDARD.PEN, the one every drawing
// without its own prints with, holds the plain pens (0.25 mm, colour n on pen
// n for the fifteen named colours), so a first print draws what the
// defaults draw and finds its table; CSN.PEN grades the widths from 0.13 to
// 1 mm. Both are whole files the pen table editor reads back.
TEST_F(PenFilesTest, TheShippedPenTablesLoad) {
  const std::string folder = std::string(AD_SOURCE_DIR) + "/data/init/";
  const struct {
    const char* name;
    std::map<int, std::string> widths;
  } cases[] = {
      {"STANDARD.PEN", {{1, "0.25"}, {7, "0.25"}, {15, "0.25"}, {200, "0.25"}}},
      {"CSN.PEN", {{1, "0.25"}, {2, "0.18"}, {5, "0.13"}, {7, "1.00"}, {15, "0.35"}, {200, "0.25"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadPenFile(folder + c.name));
    const PenTableData& t = PenTable();
    for (const auto& [pen, width] : c.widths) {
      EXPECT_EQ(t.Width[pen], width) << "pen " << pen;
      EXPECT_EQ(t.Density[pen], "100") << "pen " << pen;
    }
    for (int colour = 1; colour <= kPens; ++colour) {
      int pen = 0;
      ASSERT_TRUE(ColourLinePen(t.ColourList[colour], pen)) << t.ColourList[colour];
      // Both tables use the assignment that set-up uses: colours 1 to 15 on their own pen, the
      // others on pen 1.
      EXPECT_EQ(pen, colour <= 15 ? colour : 1) << "colour " << colour;
    }
  }
}
