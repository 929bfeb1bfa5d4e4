// TrueType text through a recording port: superscript runs, widths, the
// outline cache, the colour by draw mode and fills against outline edges.

#include "kernel/expansion/text/tttext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kernel/database/entops.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/tests/expansion_test_util.h"

namespace {

// Every character is a 10-wide box of the selected height, advancing 10
// (character 'e' has no outline); extents are 10 a character.
class TFakeTTPort : public ITrueTypePort {
 public:
  // One font selection, reduced to the values the tests compare.
  struct Font {
    int32_t height, width, escapement;
    std::string face;
  };
  // The last entry acts as the current font, so CalcPoly needs at least one selection before it.
  std::vector<Font> selected;
  // Since calcPolys grows with every request for an outline, it shows whether a character came
  // from the cache or was flattened again.
  int calcPolys = 0, releases = 0;
  // Each entry holds the x, y pairs of one call followed by the colour, so a single box gives nine
  // numbers.
  std::vector<std::vector<int32_t>> fills;
  std::vector<std::vector<int32_t>> edges;
  bool canFill = true;
  int16_t background = 0;

  void SetWindowsFont(int32_t height, int32_t width, int32_t escapement, int32_t, int32_t, int32_t, int32_t,
                      int32_t, int32_t, const std::string& face) override {
    selected.push_back({height, width, escapement, face});
  }
  bool GetTextExtent(const std::u16string& text, int32_t& cx, int32_t& cy) override {
    cx = 10 * int32_t(text.size());
    cy = selected.empty() ? 0 : selected.back().height;
    return true;
  }
  int32_t CalcPoly(int32_t& contours, int32_t, int32_t* counts, int32_t, int32_t* points, uint16_t code,
                   int32_t& ax, int32_t& ay) override {
    ++calcPolys;
    // The advance is set before the test for 'e', so a character without an outline still moves
    // the text on.
    ax = 10;
    ay = 0;
    if (code == 'e') {
      contours = 0;
      return 0;
    }
    const int32_t h = selected.back().height;
    // The box is 8 wide against an advance of 10, so a mix-up of outline width and advance changes
    // the expected numbers.
    const int32_t box[8] = {0, 0, 8, 0, 8, h, 0, h};
    std::copy(box, box + 8, points);
    contours = 1;
    counts[0] = 4;
    return 4;
  }
  void ReleaseWindowsFont() override { ++releases; }
  bool WinFontLookup(const std::string& face, TLogFontA& lf) override {
    if (face != "Wide") return false;
    lf.height = 20;
    lf.width = 10;
    return true;
  }
  // Scale 2 and origin (100, 50): the drawing point (10, 20) lands at (120, 90).
  void ScreenTransform(float& sx, float& sy, float& ox, float& oy) override { sx = 2, sy = 2, ox = 100, oy = 50; }
  void BeginDraw() override {}
  void EndDraw() override {}
  int16_t BackgroundColour() override { return background; }
  bool CanFill() override { return canFill; }
  void FillContours(int32_t contours, const int32_t* counts, const int32_t* points, int16_t colour) override {
    int32_t n = 0;
    // The points of all contours lie in one array, so its length is the sum of the counts, with
    // two numbers for each point.
    for (int32_t i = 0; i < contours; ++i) n += counts[i];
    std::vector<int32_t> v(points, points + 2 * n);
    v.push_back(colour);
    fills.push_back(v);
  }
  void DeviceLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour) override {
    edges.push_back({x1, y1, x2, y2, colour});
  }
};

// Installs the recording port before each test and takes it out again afterwards, so the text code
// is not left with a pointer to a destroyed port.
class TTTextTest : public testing::Test {
 protected:
  void SetUp() override { TTPortSet(&port_); }
  void TearDown() override { TTPortSet(nullptr); }
  static TFontPara Para(int32_t h) {
    TFontPara p;
    p.height = h;
    // Derived from the main height, 100 giving 70, and therefore kept in step with whatever height
    // a test asks for.
    p.superHeight = SuperscriptHeight(h);
    p.face = "Wide";
    return p;
  }
  TFakeTTPort port_;
};

TEST_F(TTTextTest, SuperscriptRuns) {
  // The first byte is the length, so characters count from 1 and the run 202, 203 starts at
  // position 2. Position 0 is free to mean that no run was found.
  const unsigned char text[] = {4, 'm', 202, 203, 'x'};
  int len = 0;
  EXPECT_EQ(FindSuperscriptRun(text, 1, len), 2);
  EXPECT_EQ(len, 2);
  EXPECT_EQ(FindSuperscriptRun(text, 4, len), 0);
  ShortStr<8> digits;
  // The raised zero is 180; 210 is D caron in code page 852.
  const unsigned char raised[] = {4, 201, 209, 180, 210};
  // Codes 201 and 209 become 1 and 9, and 180 becomes 0, while 210 passes through unchanged as
  // byte D2.
  SuperscriptToDigits(raised, digits.b, 8);
  EXPECT_EQ(digits.view(), "190\xD2");
  EXPECT_FALSE(IsSuperscriptCode(210));
  // The runs are measured in their own heights: 100 and 70.
  port_.selected.clear();
  EXPECT_EQ(TTTextWidth(text, Para(100)), 40);
  // Three selections, because the text splits into m, the raised pair and x.
  ASSERT_EQ(port_.selected.size(), 3u);
  EXPECT_EQ(port_.selected[0].height, 100);
  EXPECT_EQ(port_.selected[1].height, 70);
  EXPECT_EQ(port_.selected[2].height, 100);
}

TEST_F(TTTextTest, WidthsInDrawingUnits) {
  TLogFontA lf;
  LogFontClear(lf);
  std::strcpy(lf.faceName, "Wide");
  // Size 500 at the design height: 10 device units a character, per 1000.
  EXPECT_FLOAT_EQ(TextWidthAny(ShortStr<8>("abc").b, 0, true, lf, 1, 500), 500 * 30 / 1000.0f);
  // The width parameter follows the face's ratio and the aspect.
  port_.selected.clear();
  TextWidthAny(ShortStr<8>("a").b, 0, true, lf, 2, 500);
  // The face is 20 high and 10 wide, which gives the ratio 0.79375 * 2 = 1.5875. With aspect 2 the
  // width is 1000 / 3.175, rounded to 315.
  EXPECT_EQ(port_.selected.back().width, int32_t(std::lround(1000 / (2 * 0.79375 * 2))));
  // The port knows only "Wide", so the leading T has to be dropped before the lookup; a face that
  // is not found gets ratio 1.
  EXPECT_FLOAT_EQ(WinFontRatio("TWide", true), 0.79375f * 2);
  EXPECT_FLOAT_EQ(WinFontRatio("Unknown", false), 1.0f);
}

TEST_F(TTTextTest, MRaisedTwoDrawsARaisedSmallTwo) {
  TDrawOpts o = Opts();
  const unsigned char text[] = {2, 'm', 202};
  float dx = 0, dy = 0;
  TTTextOut(o, text, 7, false, Para(100), 0, TVec3{0, 0, 0}, dx, dy, Unit());
  ASSERT_EQ(port_.fills.size(), 2u);
  // m: a box 100 high from the origin; the 2: 70 high, from x 10, raised by 35.
  EXPECT_EQ(port_.fills[0], (std::vector<int32_t>{0, 0, 8, 0, 8, 100, 0, 100, 7}));
  EXPECT_EQ(port_.fills[1], (std::vector<int32_t>{10, 35, 18, 35, 18, 105, 10, 105, 7}));
  // Two advances of 10; the raised character moves the text on by a full one.
  EXPECT_FLOAT_EQ(dx, 20);
  // Without fills the outlines are drawn as their edges.
  port_.canFill = false;
  port_.fills.clear();
  dx = dy = 0;
  TTTextOut(o, text, 7, false, Para(100), 0, TVec3{0, 0, 0}, dx, dy, Unit());
  EXPECT_TRUE(port_.fills.empty());
  // Two boxes of four edges each, including the closing edge back to the first point.
  EXPECT_EQ(port_.edges.size(), 8u);
}

TEST_F(TTTextTest, ACharacterWithoutOutlineStillAdvances) {
  TDrawOpts o = Opts();
  const unsigned char text[] = {3, 'e', 'e', 'x'};
  float dx = 0, dy = 0;
  TTTextOut(o, text, 7, false, Para(100), 0, TVec3{0, 0, 0}, dx, dy, Unit());
  ASSERT_EQ(port_.fills.size(), 1u);
  // The two characters before it advance 10 each, so the only box starts at x 20.
  EXPECT_EQ(port_.fills[0][0], 20);
}

TEST_F(TTTextTest, TheCacheFlattensOnceAndReusesItsLastObject) {
  TDrawOpts o = Opts();
  const unsigned char text[] = {2, 'a', 'a'};
  float dx = 0, dy = 0;
  TTTextOut(o, text, 7, false, Para(100), 0, TVec3{0, 0, 0}, dx, dy, Unit());
  // Both characters are the same letter in the same font, so the second is served from the cache.
  EXPECT_EQ(port_.calcPolys, 1);
  // 100 font keys fill the cache; the 101st takes the 100th object's place,
  // so the first key is still cached and the 100th is not.
  for (int h = 1; h <= kTTCacheFonts; ++h) TTTextOut(o, text, 7, false, Para(100 + h), 0, TVec3{}, dx, dy, Unit());
  port_.calcPolys = 0;
  TTTextOut(o, text, 7, false, Para(100), 0, TVec3{}, dx, dy, Unit());
  EXPECT_EQ(port_.calcPolys, 0);
  // This is height 199, the 100th key counted from height 100; the 101st key, height 200, took its
  // place, so it is flattened again.
  TTTextOut(o, text, 7, false, Para(100 + kTTCacheFonts - 1), 0, TVec3{}, dx, dy, Unit());
  EXPECT_EQ(port_.calcPolys, 1);
  TChrPntCacheClear();
  EXPECT_GE(port_.releases, 1);
  port_.calcPolys = 0;
  TTTextOut(o, text, 7, false, Para(100), 0, TVec3{}, dx, dy, Unit());
  // Clearing drops the outlines too, so even the key that had stayed cached has to be flattened
  // anew.
  EXPECT_EQ(port_.calcPolys, 1);
}

TEST_F(TTTextTest, EntityParametersAndColourByDrawMode) {
  TDrawOpts o = Opts();
  TEntRec e = Ent(VXEntTxt);
  e.text.txtsiz = 40;
  e.text.aspect = 1;
  e.text.ang = float(M_PI / 2);
  port_.background = 3;
  struct Case {
    // Mode 1 uses the pen, except that a pen equal to the background 3 turns into 0 so that the
    // text stays visible. Modes 0 and -1 give the background colour whatever the pen.
    int16_t mode, pen, want;
  } cases[] = {{1, 5, 5}, {1, 3, 0}, {0, 5, 3}, {-1, 3, 3}};
  for (const Case& c : cases) {
    float dx, dy;
    int16_t colour;
    TFontPara p;
    ASSERT_TRUE(TTParamsFromEntity(o, e, TVec3{10, 20, 0}, false, dx, dy, colour, p, c.mode, c.pen));
    EXPECT_EQ(colour, c.want) << c.mode << " " << c.pen;
    EXPECT_EQ(p.height, 100);  // 40 x 1.25 x Sy
    // The escapement is in tenths of a degree, so a quarter turn is 900.
    EXPECT_EQ(p.escapement, 900);
    EXPECT_FLOAT_EQ(dx, 120);
    EXPECT_FLOAT_EQ(dy, 90);
  }
  TEntRec w = Ent(VXEntWallDim);
  w.wdim.TextSize = 20;
  w.wdim.TextRatio = 1;
  // The wall dimension takes its angle from this shared setting and not from its own record, so
  // half a turn gives 1800. The setting outlives the test and is put back to 0 below.
  DwgTextAngle() = float(M_PI);
  {
    float dx, dy;
    int16_t colour;
    TFontPara p;
    ASSERT_TRUE(TTParamsFromEntity(o, w, TVec3{}, false, dx, dy, colour, p, 1, 1));
    // The same rule as for texts: 20 x 1.25 x 2.
    EXPECT_EQ(p.height, 50);
    EXPECT_EQ(p.escapement, 1800);
  }
  DwgTextAngle() = 0;
  e.kind = VXEntLin;
  float dx, dy;
  int16_t colour;
  TFontPara p;
  // A line carries no text, so the parameters are refused.
  EXPECT_FALSE(TTParamsFromEntity(o, e, TVec3{}, false, dx, dy, colour, p, 1, 1));
}

TEST_F(TTTextTest, PolylineLabels) {
  TAtrData a{};
  struct Case {
    const char* name;
    bool known;
    int code;
  } cases[] = {{"PLAB1", true, 5}, {"PLAB2", true, 6}, {"PLAB3", true, 6}, {"PLAB4", true, 4}, {"PLAB5", false, 0}};
  TEntRec pl = Ent(VXEntPln);
  pl.pln.WinFontFlag = 0b011;  // codes 4 and 5 shown
  for (const Case& c : cases) {
    StrFromView(a.name, 12, c.name);
    int code = 0;
    EXPECT_EQ(TTLabelCode(a, code), c.known) << c.name;
    // For an unknown name the code is not compared, as only the return value matters then.
    if (c.known) {
      EXPECT_EQ(code, c.code) << c.name;
    }
    EXPECT_EQ(TTLabelShown(pl, a), c.known && c.code != 6) << c.name;
  }
  StrFromView(a.name, 12, "PLAB4");
  a.positn = TVec3{5, 10, 0};
  a.txtsize = 20;
  a.txtaspect = 1;
  TDrawOpts o = Opts();
  TVec3 pos;
  float dx, dy;
  TFontPara p;
  int16_t colour;
  ASSERT_TRUE(TTParamsFromLabel(o, pl, a, false, pos, dx, dy, p, 1, colour, 6));
  EXPECT_EQ(p.face, "Courier New");  // no font attributes on the polyline
  // 20 x 1.25 x 2, and the position (5, 10) goes through the same screen transform to (110, 70).
  EXPECT_EQ(p.height, 50);
  EXPECT_FLOAT_EQ(dx, 110);
  EXPECT_FLOAT_EQ(dy, 70);
  EXPECT_EQ(colour, 6);
}

// Records what printing sends to the plot. Refusing a fill by returning false is what makes the
// text code fall back to single lines, so canFill selects between the two paths.
class TPlotRecorder : public IPlotSink {
 public:
  bool canFill = false;
  std::vector<std::pair<TVec3, TVec3>> lines;
  std::vector<std::vector<TVec3>> fills;
  void PlotSinkLine(const TVec3& a, const TVec3& b, int16_t, int16_t) override { lines.push_back({a, b}); }
  bool PlotSinkFill(int32_t contours, const int32_t* counts, const TVec3* points, int16_t) override {
    if (!canFill) return false;
    int32_t n = 0;
    for (int32_t i = 0; i < contours; ++i) n += counts[i];
    // The points are whole TVec3 values here, so n of them are copied, not 2 * n as in the port's
    // FillContours.
    fills.emplace_back(points, points + n);
    return true;
  }
};

TEST_F(TTTextTest, PrintingDrawsTheOutlinesIntoThePlotSink) {
  TPlotRecorder plot;
  TDrawOpts o = Opts();
  o.plotSink = 1;
  o.sink = &plot;
  TEntRec e = Ent(VXEntTxt);
  StrFromView(e.text.txt, 255, "ab");
  // The height is 8 x 1.25 = 10 without the screen scale of 2, so the first box reaches from (5,
  // 5) to (13, 15).
  e.text.txtsiz = 8;
  e.text.aspect = 1;
  e.text.start = TVec3{5, 5, 0};
  TLineAttr pen{2, 1, 1, 0, 1, 0};
  TTEntityPrint(o, e, e.text.start, Unit(), pen, 1, LineSink);
  ASSERT_EQ(plot.lines.size(), 8u);  // two boxes in drawing units, 10 high
  EXPECT_TRUE(Near(plot.lines[0].first, TVec3{5, 5, 0}));
  EXPECT_TRUE(Near(plot.lines[1].second, TVec3{13, 15, 0}));
  // Printing must not reach the screen port, even though that port could fill.
  EXPECT_TRUE(port_.fills.empty());
  // A job that fills gets the contours instead.
  plot.lines.clear();
  plot.canFill = true;
  TTEntityPrint(o, e, e.text.start, Unit(), pen, 1, LineSink);
  EXPECT_TRUE(plot.lines.empty());
  ASSERT_EQ(plot.fills.size(), 2u);
  // The second character starts one advance further on, at 5 + 10 = 15.
  EXPECT_TRUE(Near(plot.fills[1][0], TVec3{15, 5, 0}));
}

}  // namespace
