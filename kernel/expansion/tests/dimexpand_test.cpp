// Dimension expansion and the dimension text fit: feet and length, the
// readable text angle, tolerance texts, colours, suppressed extension
// lines, and the fit's box edges.

#include "kernel/expansion/dimexpand.h"

#include <cmath>
#include <vector>

#include "kernel/database/entops.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/text/stroketext.h"
#include "kernel/expansion/transform.h"
#include "kernel/expansion/tests/dimrecord.h"
#include "kernel/expansion/tests/expansion_test_util.h"
#include "kernel/expansion/tests/font_fixture.h"
#include "libs/geomcore/dimgeom.h"

using geo::DimTextFit;
using geo::TDimTextFit;
#include "kernel/database/drawing.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/textfonts.h"
#include "kernel/database/entities.h"

namespace {

std::vector<TEntRec>& Pieces() {
  static std::vector<TEntRec> p;
  return p;
}
void Capture(const TEntRec& e, const char*) { Pieces().push_back(e); }

class DimExpandTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    MakeFont("test", 8, 2, {{' ', 3, {2, 0x30, 0}}, {'1', 4, {0x44, 0}}});
    TextExpandInstall();
    KernelGlobals->UnitFormat = 7;
    Pieces().clear();
    Got().Clear();
  }
  void TearDown() override {
    ExpandSwitches().explodeOutput = 0;
    DimSetDxfWriter(nullptr);
    TextFontSetPort(nullptr);
    FontTest::TearDown();
  }

  static TEntRec Dim() {
    TEntRec e = Ent(VXEntDim);
    e.color = 4;
    LinearDimSet(e.dim, 0, {0, 0, 0}, {100, 50, 0}, {0, 80, 0}, 10, 5, 2, "test");
    e.dim.arratio = 3;
    e.dim.dmtic = 1;
    return e;
  }
  // The pieces by output mode 2 (handed to the export writer).
  static void Explode(TEntRec& e, TDrawOpts o = Opts()) {
    ExpandSwitches().explodeOutput = 2;
    DimSetDxfWriter(Capture);
    ExpandDimension(o, e, 1, Unit(), LineSink, MarkSink);
  }
  static std::vector<TEntRec> OfKind(int16_t kind) {
    std::vector<TEntRec> out;
    for (const TEntRec& e : Pieces())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
};

TEST_F(DimExpandTest, FeetLengthAndTheRecordWrittenBack) {
  TEntRec e = Dim();
  TDrawOpts o = Opts();
  ExpandDimension(o, e, 1, Unit(), LineSink, MarkSink);
  EXPECT_FLOAT_EQ(e.dim.dmdis, 100);
  EXPECT_TRUE(Near(e.dim.dmpt3, TVec3{0, 80, 0}));
  EXPECT_FLOAT_EQ(e.dim.dmangl, 0);
  EXPECT_FALSE(Got().segs.empty());  // expanded through the caller's procedures
  // Aligned with the measured points: their true distance.
  TEntRec a = Dim();
  a.dim.dmtype = 2;
  ExpandDimension(o, a, 1, Unit(), LineSink, MarkSink);
  EXPECT_NEAR(a.dim.dmdis, std::hypot(100.0f, 50.0f), 1e-3f);
}

TEST_F(DimExpandTest, TextAnglesAreMadeReadable) {
  const double deg = M_PI / 180;
  struct Case {
    double in, out;
  } cases[] = {{180, 360}, {95, 275}, {45, 45}, {271.5, 271.5}, {-90, 450}};
  for (const Case& c : cases) {
    float a = float(c.in * deg);
    DimTextReadable(a);
    EXPECT_NEAR(a, c.out * deg, 1e-4) << c.in;
  }
}

TEST_F(DimExpandTest, ToleranceTexts) {
  struct Case {
    float plus, minus;
    size_t texts;
  } cases[] = {{0.5f, 0.5f, 2}, {0.5f, 0.2f, 3}};
  for (const Case& c : cases) {
    Pieces().clear();
    TEntRec e = Dim();
    e.dim.dmtol = 1;
    e.dim.dmtolp = c.plus;
    e.dim.dmtolm = c.minus;
    Explode(e);
    const std::vector<TEntRec> texts = OfKind(VXEntTxt);
    ASSERT_EQ(texts.size(), c.texts) << c.minus;
    if (c.texts == 2) {
      EXPECT_EQ(texts[1].text.txt[1], 128);  // the plus-minus sign first
    } else {
      EXPECT_EQ(texts[1].text.txt[1], '-');
      EXPECT_EQ(texts[2].text.txt[1], '+');
    }
  }
}

TEST_F(DimExpandTest, TextColourAndSuppressedExtensionLines) {
  for (int16_t clr : {0, 16, 5}) {
    Pieces().clear();
    TEntRec e = Dim();
    e.dim.txtclr = clr;
    Explode(e);
    const std::vector<TEntRec> texts = OfKind(VXEntTxt);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].color, clr == 5 ? 5 : 4) << clr;
  }
  // Extension lines run along x = 0 and x = 100; dmse1 takes the first away,
  // and with the point switch its measured point too.
  auto extensionAt = [&](float x) {
    int n = 0;
    for (const TEntRec& l : OfKind(VXEntLin))
      if (std::fabs(l.lin.pt1.x - x) < 1e-3f && std::fabs(l.lin.pt2.x - x) < 1e-3f && l.lin.pt2.y > 80) ++n;
    return n;
  };
  Pieces().clear();
  TEntRec e = Dim();
  Explode(e);
  EXPECT_EQ(extensionAt(0), 1);
  EXPECT_EQ(extensionAt(100), 1);
  Pieces().clear();
  Got().Clear();
  e = Dim();
  e.dim.dmse1 = 1;
  TDrawOpts o = Opts();
  o.dimPoints = 1;
  Explode(e, o);
  EXPECT_EQ(extensionAt(0), 0);
  EXPECT_EQ(extensionAt(100), 1);
  ASSERT_EQ(Got().marks.size(), 1u);
  EXPECT_TRUE(Near(Got().marks[0].p, TVec3{100, 50, 0}));
}

TEST_F(DimExpandTest, ATextThatDoesNotFitStandsBeyondTheFartherFoot) {
  TEntRec e = Dim();
  e.dim.dmpt2 = {12, 50, 0};  // 12 units: no room for ticks and text
  Explode(e);
  EXPECT_GT(e.dim.dmtxtpt.x, 12);
  // One whole dimension line (no gap); slashes stay at the feet.
  int whole = 0;
  for (const TEntRec& l : OfKind(VXEntLin))
    if (Near(l.lin.pt1, TVec3{0, 80, 0}) && Near(l.lin.pt2, TVec3{12, 80, 0})) ++whole;
  EXPECT_EQ(whole, 1);
  EXPECT_EQ(OfKind(VXEntLin).size(), 5u);
  ASSERT_EQ(OfKind(VXEntTxt).size(), 1u);
}

TEST_F(DimExpandTest, ALeaderEndsInItsText) {
  TEntRec e = Dim();
  e.dim.dmldr = 1;
  e.dim.dmtoh = 1;
  e.dim.dmse1 = e.dim.dmse2 = 1;
  e.dim.dmlpts = 3;
  e.dim.dmldrpt[0] = {0, 0, 0};
  e.dim.dmldrpt[1] = {50, 50, 0};
  e.dim.dmldrpt[2] = {100, 50, 0};
  Explode(e);
  // The text starts a blank after the leader's end, its middle on the leader.
  EXPECT_TRUE(Near(e.dim.dmtxtpt, TVec3{103, 45, 0}, 1e-3f));
  EXPECT_FLOAT_EQ(e.dim.dmtang, 0);
  int leaderLines = 0, arrowLines = 0;
  for (const TEntRec& l : OfKind(VXEntLin)) {
    if (Near(l.lin.pt1, TVec3{0, 0, 0}) || Near(l.lin.pt1, TVec3{50, 50, 0})) ++leaderLines;
    if (Near(l.lin.pt2, TVec3{0, 0, 0})) ++arrowLines;
  }
  EXPECT_EQ(leaderLines, 2);
  EXPECT_EQ(arrowLines, 2);
  EXPECT_EQ(OfKind(VXEntTxt).size(), 1u);
}

// Where the text is drawn, by text mode: a text placed by hand stands at
// its stored point and angle above the line and in it (only a leader takes
// it to its own end); an automatic text is centred on the dimension line's
// middle, above the line by the text offset or centred on the line. The
// record gets the drawn point back, and the line is whole unless an
// automatic text interrupts it.
TEST_F(DimExpandTest, TheTextStandsWhereItsModePutsIt) {
  std::vector<TGlyphDef> glyphs;
  for (char c : std::string("0123456789. m")) glyphs.push_back({c, 5, {0x44, 0}});
  MakeFont("digits", 8, 2, glyphs);
  const float rot = float(30 * M_PI / 180);
  const TVec3 byHand{40, 140, 0};
  const float handAngle = 0.3f;
  struct Case {
    const char* what;
    int16_t type;
    uint8_t above, horizontal, manual, leader;
  } cases[] = {
      {"automatic, above the line", 0, 1, 0, 0, 0},
      {"automatic, in the line", 0, 0, 0, 0, 0},
      {"automatic, horizontal text above", 0, 1, 1, 0, 0},
      {"automatic, rotated, above the line", 3, 1, 0, 0, 0},
      {"automatic, rotated, in the line", 3, 0, 0, 0, 0},
      {"by hand, above the line", 0, 1, 0, 1, 0},
      {"by hand, in the line", 0, 0, 0, 1, 0},
      {"by hand, horizontal text above", 0, 1, 1, 1, 0},
      {"by hand, rotated, above the line", 3, 1, 0, 1, 0},
      {"by hand, rotated, in the line", 3, 0, 0, 1, 0},
      {"by hand, rotated, horizontal text in the line", 3, 0, 1, 1, 0},
      {"by hand on a leader", 0, 1, 0, 1, 1},
  };
  for (const Case& c : cases) {
    Pieces().clear();
    TEntRec e = Dim();
    e.dim.dmpt2 = {300, 50, 0};
    StrFromView(e.dim.dmfont, 8, "digits");
    e.dim.dmtype = c.type;
    e.dim.dmang = rot;
    e.dim.dmtad = c.above;
    e.dim.dmtih = c.horizontal;
    e.dim.dmman = c.manual;
    e.dim.dmtxtpt = byHand;
    e.dim.dmtang = handAngle;
    if (c.leader) {
      e.dim.dmldr = 1;
      e.dim.dmtoh = 1;
      e.dim.dmlpts = 3;
      e.dim.dmldrpt[0] = {0, 0, 0};
      e.dim.dmldrpt[1] = {50, 50, 0};
      e.dim.dmldrpt[2] = {100, 50, 0};
    }
    Explode(e);
    const std::vector<TEntRec> texts = OfKind(VXEntTxt);
    ASSERT_EQ(texts.size(), 1u) << c.what;
    const TEntTextPart& t = texts[0].text;
    // The record keeps the point and angle the text was drawn at.
    EXPECT_TRUE(Near(e.dim.dmtxtpt, TVec3{t.start.x, t.start.y, 0}, 1e-3f)) << c.what;
    EXPECT_NEAR(e.dim.dmtang, t.ang, 1e-5) << c.what;

    // The dimension line through (0, 80) at the dimension's direction.
    const double D = c.type == 3 ? rot : 0;
    const double ux = std::cos(D), uy = std::sin(D);
    auto along = [&](const TVec3& p) { return (p.x - 0) * ux + (p.y - 80) * uy; };
    auto across = [&](const TVec3& p) { return -(p.x - 0) * uy + (p.y - 80) * ux; };
    const double mid = (along({0, 0, 0}) + along({300, 50, 0})) / 2;
    int onLine = 0;
    for (const TEntRec& l : OfKind(VXEntLin))
      if (std::fabs(across(l.lin.pt1)) < 1e-2 && std::fabs(across(l.lin.pt2)) < 1e-2) ++onLine;

    if (c.leader) {
      // A blank (5) after the leader's end, the text's middle on it.
      EXPECT_TRUE(Near(TVec3{t.start.x, t.start.y, 0}, TVec3{105, 45, 0}, 1e-3f)) << c.what;
      EXPECT_FLOAT_EQ(t.ang, 0) << c.what;
    } else if (c.manual) {
      EXPECT_TRUE(Near(TVec3{t.start.x, t.start.y, 0}, byHand, 1e-3f)) << c.what;
      EXPECT_NEAR(t.ang, handAngle, 1e-5) << c.what;
      EXPECT_EQ(onLine, 1) << c.what;  // the line is not interrupted
    } else {
      // The middle of the text's base line, from its box.
      TVec3 box[4];
      EntTextBox(texts[0], box);
      const TVec3 base{(box[0].x + box[1].x) / 2, (box[0].y + box[1].y) / 2, 0};
      const double a = c.horizontal ? 0 : D;
      EXPECT_NEAR(t.ang, a, 1e-5) << c.what;
      EXPECT_NEAR(along(base), mid, 1e-2) << c.what;
      EXPECT_NEAR(across(base), c.above ? e.dim.txtoff : -e.dim.dmtxtsz / 2, 1e-2) << c.what;
      EXPECT_EQ(onLine, c.above ? 1 : 2) << c.what;
    }
  }
}

// A turned dimension with its text above the line keeps the text where it
// was drawn, turned with it: the turn makes the text one placed by hand,
// from the point it was drawn at, whatever text point the record held.
TEST_F(DimExpandTest, ATurnedDimensionTakesItsDrawnTextAlong) {
  TEntRec e = Dim();
  e.dim.dmpt2 = {300, 50, 0};
  e.dim.dmtad = 1;
  e.dim.dmtxtpt = {0, 0, 0};  // as stored, never drawn
  TEntRec drawn = e;
  Explode(drawn);
  ASSERT_EQ(OfKind(VXEntTxt).size(), 1u);
  const TEntTextPart before = OfKind(VXEntTxt)[0].text;
  const float turn = 0.5f;
  TRotateRec r;
  RotateRecInit(r, 10, 20, turn);
  EntRotate(e, r);
  EXPECT_EQ(e.dim.dmman, 1);
  Pieces().clear();
  Explode(e);
  ASSERT_EQ(OfKind(VXEntTxt).size(), 1u);
  const TEntTextPart after = OfKind(VXEntTxt)[0].text;
  const double x = before.start.x - 10, y = before.start.y - 20;
  const TVec3 want{float(10 + x * std::cos(turn) - y * std::sin(turn)), float(20 + x * std::sin(turn) + y * std::cos(turn)),
                   0};
  EXPECT_TRUE(Near(TVec3{after.start.x, after.start.y, 0}, want, 1e-2f));
  EXPECT_NEAR(after.ang, before.ang + turn, 1e-5);
}

TEST(DimTextFit, BoxEdgesMeetTheDimensionLine) {
  TEntDimPart d{};
  d.dmtxtsz = 10;
  d.dmarrsz = 1;
  d.arratio = 3;
  TVec3 scratch;
  TDimTextFit fit;
  // A horizontal line and a horizontal text: the top and bottom edges are
  // parallel to it, so the left and right edges give the gap.
  const bool fits = DimTextFit(100, d, TVec3{0, 0, 0}, TVec3{100, 0, 0}, 0, 0, 20, 1, 2, scratch, fit);
  EXPECT_TRUE(fits);
  EXPECT_TRUE(Near(fit.mid, TVec3{50, 0, 0}));
  EXPECT_NEAR(fit.e.x, 40, 1e-3f);
  EXPECT_NEAR(fit.f.x, 60, 1e-3f);
  EXPECT_NEAR(fit.width, 20 + 30 + 4, 1e-3f);  // gap + tick space + 2 blanks
  EXPECT_NEAR(fit.textX, 40, 1e-3f);
  EXPECT_NEAR(fit.textY, -5, 1e-3f);
  EXPECT_EQ(fit.outside, 1);
  // Too short: the arrows go outside.
  EXPECT_FALSE(DimTextFit(50, d, TVec3{0, 0, 0}, TVec3{50, 0, 0}, 0, 0, 20, 1, 2, scratch, fit));
  EXPECT_EQ(fit.outside, 0);
  // A zero width factor with proportional text: no tick space, ticks inside.
  d.arratio = 0;
  DimTextFit(10, d, TVec3{0, 0, 0}, TVec3{10, 0, 0}, 0, 0, 0, 1, 0, scratch, fit);
  EXPECT_EQ(fit.outside, 1);
  EXPECT_NEAR(fit.width, 0, 1e-3f);
}

}  // namespace

namespace {

// Output modes 1 and 3 add the pieces to the current layer.
class DimCreateTest : public DimExpandTest {
 protected:
  void SetUp() override {
    DimExpandTest::SetUp();
    ASSERT_TRUE(DwgSettingsAlloc());
    DwgSettingsDefaults();
    ASSERT_EQ(DwgWorkFileCreate(ShortStr<255>(dir_.path() + "/work.tmp")), 0);
    ASSERT_TRUE(DwgFirstLayerCreate());
  }
  void TearDown() override {
    if (Dwg() && Dwg()->file) {
      PageFileClose(Dwg()->file, true);
      PageFileFree(Dwg()->file);
    }
    DwgSettingsFree();
    DimExpandTest::TearDown();
  }
  static std::map<int16_t, int> KindsOnTheLayer() {
    std::map<int16_t, int> n;
    TEntScan s;
    ScanInitDefault(s);
    TEntRec e;
    for (TLglAddr a = ScanFirst(s); !IsNil(a); a = ScanNext(e, s)) {
      if (!ScanReadEnt(s.file, a, e)) break;
      ++n[e.kind];
    }
    return n;
  }
};

TEST_F(DimCreateTest, ModeThreeCreatesLinesAndTicksButNoTexts) {
  for (int16_t mode : {3, 1}) {
    TEntRec e = Dim();
    ExpandSwitches().explodeOutput = mode;
    TDrawOpts o = Opts();
    const std::map<int16_t, int> before = KindsOnTheLayer();
    ExpandDimension(o, e, 1, Unit(), LineSink, MarkSink);
    std::map<int16_t, int> after = KindsOnTheLayer();
    // Two extension lines, two pieces of the dimension line, two slashes.
    EXPECT_EQ(after[VXEntLin] - (before.count(VXEntLin) ? before.at(VXEntLin) : 0), 6) << mode;
    EXPECT_EQ(after[VXEntTxt] - (before.count(VXEntTxt) ? before.at(VXEntTxt) : 0), mode == 3 ? 0 : 1) << mode;
  }
}

TEST_F(DimCreateTest, AWindowsFontDimensionCreatesItsTextWithTheFont) {
  LoadTestMessages(dir_.path() + "/t2.msg", FontStoreTextsWithTrueType(), 6789);
  TEntRec e = Dim();
  e.dim.WinFont = 1;
  TLineAttr pen{4, 1, 1, 0, 1, 0};
  ASSERT_TRUE(EntAdd(e, pen, DwgCurLayer()));
  TLogFontA lf;
  LogFontClear(lf);
  lf.weight = 700;
  std::strcpy(lf.faceName, "Arial");
  ASSERT_TRUE(TextFontAttrSet(e, true, "Kota", lf, "TArial"));
  const TLglAddr at = e.own;
  ASSERT_TRUE(EntGet(e, at));
  ExpandSwitches().explodeOutput = 1;
  TDrawOpts o = Opts();
  ExpandDimension(o, e, 1, Unit(), LineSink, MarkSink);
  int texts = 0;
  TEntScan sc;
  ScanInitDefault(sc);
  TEntRec t;
  for (TLglAddr a = ScanFirst(sc); !IsNil(a); a = ScanNext(t, sc)) {
    if (!ScanReadEnt(sc.file, a, t) || t.kind != VXEntTxt) continue;
    ++texts;
    EXPECT_EQ(t.text.WinFontNum, 1);
    EXPECT_EQ(EntFontName(t), "Arial");
    EXPECT_TRUE(TextFontIsBold(t));
  }
  EXPECT_EQ(texts, 1);
}

}  // namespace
