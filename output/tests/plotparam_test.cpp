// Plot parameter files: line codes, the check and the values taken into
// the drawing.

#include "output/plotparam.h"

#include "output/tests/output_fixture.h"

namespace {

// Checks how a line of a parameter file becomes a code with its text, number or pen, and which
// values end up in PlotValues. The tests write small files into the pens folder and read them line
// by line through PlotParamReader, or whole through ReadPlotParamFile, both with the keywords
// loaded in SetUp. PlotValues and the scale count are shared state that outlives a reader.
class PlotParamTest : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    if (HasFatalFailure()) return;
    LoadPlotParamKeywords(kw_);
  }
  std::vector<PlotParamLine> Parse(const std::string& text) {
    WriteAll(Pens("p.txt"), text);
    PlotParamReader r(kw_);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed Open is recorded
    // and the reading goes on.
    EXPECT_TRUE(r.Open(Pens("p.txt")));
    std::vector<PlotParamLine> out;
    for (size_t i = 0, n = Lines(text).size(); i < n; ++i) out.push_back(r.Next());
    return out;
  }
  PlotParamKeywords kw_;
};

TEST_F(PlotParamTest, LineCodes) {
  const std::vector<PlotParamLine> l = Parse(
      "NAZEV = Přízemí domu\r\n"
      "MERITKO = 3\r\n"
      "ZAKLAD = 2.5\r\n"
      "[VYKRES\r\n"
      "[VYKRES 1]\r\n"
      "TEXT_VELIKOST = 5\r\n"
      "MERITKO_TEXTU\r\n"
      "[HLADINY 1]\r\n"
      "STENY\r\n"
      "Nosné zdi 2\r\n"
      "[PERA 1]\r\n"
      "300 = 5\r\n"
      "12 = 999\r\n"
      "12 = 1000\r\n"
      "[KONEC]\r\n");
  // A header without its number and bracket is ignored, and so are pen 300 and the value 1000,
  // while pen 12 with 999 passes.
  const int16_t codes[] = {0, 1, 2, kPpIgnored, kPpSection1, 10, kPpScaleTexts, kPpSection2, kPpText,
                           kPpText, kPpSection3, kPpIgnored, kPpPen, kPpIgnored, kPpEnd};
  ASSERT_GE(l.size(), std::size(codes));
  for (size_t i = 0; i < std::size(codes); ++i) EXPECT_EQ(l[i].code, codes[i]) << "line " << i + 1;
  EXPECT_EQ(l[0].text, "Přízemí domu");
  EXPECT_EQ(l[1].ival, 3);
  EXPECT_FLOAT_EQ(l[2].rval, 2.5f);
  EXPECT_EQ(l[8].text, "STENY");
  EXPECT_EQ(l[9].text, "Nosné zdi 2");
  EXPECT_EQ(l[12].pen, 12);
  EXPECT_EQ(l[12].penValue, 999);
  // Next itself stores the scale: ReadPlotParamFile was not called here.
  EXPECT_EQ(PlotValues().scaleIndex, 3);
}

// Lines end at LF with or without CR before it; the last may have none, and
// after it the file ends (also for an empty file).
TEST_F(PlotParamTest, LineEndsAndTheEndOfTheFile) {
  struct Case {
    std::string text;
    std::vector<int16_t> codes;
  };
  // A last line without LF still counts and a final LF adds no empty line, yet a blank line in
  // between gives kPpIgnored.
  const Case cases[] = {
      {"", {kPpEnd, kPpEnd}},
      {"NAZEV = A\nMERITKO = 3", {0, 1, kPpEnd, kPpEnd}},
      {"NAZEV = A\r\n\r\nMERITKO = 3\n", {0, kPpIgnored, 1, kPpEnd}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteAll(Pens("p.txt"), c.text);
    PlotParamReader r(kw_);
    ASSERT_TRUE(r.Open(Pens("p.txt")));
    for (int16_t code : c.codes) EXPECT_EQ(r.Next().code, code);
    r.Close();
    EXPECT_EQ(r.Next().code, kPpEnd);
  }
  PlotParamReader r(kw_);
  EXPECT_FALSE(r.Open(Pens("chybí.txt")));
  EXPECT_EQ(r.Next().code, kPpEnd);
}

TEST_F(PlotParamTest, ValuesReachTheDrawingWithinTheirRanges) {
  // With ten scales MERITKO = 11 is out of range; starting from 2 makes an unwanted change
  // visible.
  PlotParamSetScaleCount(10);
  PlotValues().scaleIndex = 2;
  WriteAll(Pens("v.txt"), "ZAKLAD = 1\r\nMERITKO = abc\r\nSTRED_X = 120.5\r\nSTRED_Y = -3e2\r\nFORMAT = 40\r\n"
                          "FORMAT = 9\r\nMERITKO = 11\r\n");
  EXPECT_TRUE(ReadPlotParamFile(Pens("v.txt"), kw_));
  EXPECT_EQ(PlotValues().scaleIndex, 2);  // no digits, then out of range: unchanged
  EXPECT_FLOAT_EQ(PlotValues().centreX, 120.5f);
  EXPECT_FLOAT_EQ(PlotValues().centreY, -300);
  EXPECT_EQ(PlotValues().paperIndex, 9);
  // The count is global; a failed EXPECT does not return, so this reset is still reached.
  PlotParamSetScaleCount(0);
}

TEST_F(PlotParamTest, TheCheckRefusesBadFiles) {
  // ZAKLAD has to stand before the first section, so the same two lines pass in one order and fail
  // in the other.
  struct Case {
    const char* what;
    std::string text;
    bool ok;
  } cases[] = {
      {"base value first", "ZAKLAD = 1\r\n[VYKRES 1]\r\n", true},
      {"base value after the first section", "[VYKRES 1]\r\nZAKLAD = 1\r\n", false},
      {"no base value", "NAZEV = x\r\n", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    WriteAll(Pens("c.txt"), c.text);
    EXPECT_EQ(ReadPlotParamFile(Pens("c.txt"), kw_), c.ok) << c.what;
  }
  EXPECT_FALSE(ReadPlotParamFile(Pens("none.txt"), kw_));
  EXPECT_FALSE(ReadPlotParamFile("", kw_));
  EXPECT_FALSE(ReadPlotParamFile((dir_ / "pens").string(), kw_));  // a folder
}

}  // namespace
