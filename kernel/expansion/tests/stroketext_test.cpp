// Stroke text expansion: the character transform, the stroke codes, passes,
// boxes and windows, sub-glyphs and their limits.

#include "kernel/expansion/text/stroketext.h"

#include <cmath>

#include "kernel/database/entops.h"
#include "kernel/expansion/tests/expansion_test_util.h"
#include "kernel/expansion/tests/font_fixture.h"
#include "kernel/expansion/tests/line_sink.h"
#include "kernel/expansion/text/tttext.h"

namespace {

constexpr uint8_t kUp = 2, kDown = 1;

class StrokeTextTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    std::vector<uint8_t> longGlyph(300, 0x10);
    longGlyph.push_back(0);
    font_ = MakeFont("test", 8, 2,
                     {{' ', 3, {kUp, 0x30, 0}},
                      {'I', 2, {0x44, kUp, 8, 2, uint8_t(-4), 0}},
                      {'O', 4, {kUp, 0x40, kDown, 10, 2, 0x00, kUp, 0}},
                      {'S', 1, {12, 13, 14, 15, 0x14, 0}},
                      {'P', 6, {kUp, 5, 0x10, 5, 0x10, 5, 0x10, 5, 0x10, 5, 0x10, 6, kDown, 0x14, 0}},
                      {'L', 300, longGlyph},
                      {'X', 1, {7, 'X', 0x10, 0}},
                      {'Y', 3, {kUp, 7, 'I', 0x10, 0}},
                      {'Z', 1, {7, 'Z', 7, 'Z', 7, 'Z', 0x10, 0}}});
    ASSERT_EQ(font_, 0);
    TTInstallTextMeasures();
    Got().Clear();
  }
  void TearDown() override {
    TextFontSetPort(nullptr);
    FontTest::TearDown();
  }

  TEntRec Text(const std::string& s, float size = 10, float angle = 0, float aspect = 1) {
    TEntRec e = Ent(VXEntTxt);
    StrFromView(e.text.txt, 255, s);
    e.text.txtsiz = size;
    e.text.ang = angle;
    e.text.aspect = aspect;
    e.text.fontNum = font_;
    e.width = 1;
    return e;
  }
  void Expand(TEntRec e, TDrawOpts o = Opts()) { ExpandText(o, e, 1, Unit(), LineSink, MarkSink); }

  int16_t font_ = -1;
};

TEST_F(StrokeTextTest, TheTransformFollowsSizeAngleAndAspect) {
  struct Case {
    float size, angle, aspect;
    TVec3 a, b;
  } cases[] = {
      {10, 0, 1, {0, 0, 0}, {0, 4, 0}},                         // 1 drawing unit per font unit
      {20, 0, 0, {0, 0, 0}, {0, 8, 0}},                         // aspect 0 counts as 1
      {10, float(M_PI / 2), 1, {0, 0, 0}, {-4, 0, 0}},          // up turns with the text
  };
  for (const Case& c : cases) {
    Got().Clear();
    Expand(Text("I", c.size, c.angle, c.aspect));
    ASSERT_EQ(Got().segs.size(), 1u) << c.size;
    EXPECT_TRUE(Near(Got().segs[0].a, c.a, 1e-3f) && Near(Got().segs[0].b, c.b, 1e-3f)) << c.size;
  }
  // The aspect divides the widths: the second I starts 2 / 2 further on.
  Got().Clear();
  Expand(Text("II", 10, 0, 2));
  ASSERT_EQ(Got().segs.size(), 2u);
  EXPECT_NEAR(Got().segs[1].a.x, 1.0f, 1e-4f);
}

TEST_F(StrokeTextTest, StrokeCodes) {
  // A full circle of radius 2 around (2, 0): closed, every point on it.
  Expand(Text("O"));
  ASSERT_GT(Got().segs.size(), 4u);
  EXPECT_TRUE(Near(Got().segs.front().a, Got().segs.back().b, 1e-3f));
  for (const TSeg& s : Got().segs) EXPECT_NEAR(std::hypot(s.a.x - 2, s.a.y), 2.0f, 1e-3f);
  // Codes 12..15 take no operands.
  Got().Clear();
  Expand(Text("S"));
  ASSERT_EQ(Got().segs.size(), 1u);
  EXPECT_TRUE(Near(Got().segs[0].b, TVec3{0, 1, 0}));
  // Five pushes and one pop give the fifth position back.
  Got().Clear();
  Expand(Text("P"));
  ASSERT_EQ(Got().segs.size(), 1u);
  EXPECT_TRUE(Near(Got().segs[0].a, TVec3{4, 0, 0}));
  // A glyph longer than 254 bytes goes on across the pieces.
  Got().Clear();
  Expand(Text("L"));
  ASSERT_EQ(Got().segs.size(), 300u);
  EXPECT_TRUE(Near(Got().segs.back().b, TVec3{300, 0, 0}));
}

TEST_F(StrokeTextTest, SubGlyphsKeepTheirPenChangesAndNestAtMostFourDeep) {
  // Y draws I with the pen up: nothing is drawn, but the moves come back.
  Expand(Text("YI"));
  ASSERT_EQ(Got().segs.size(), 1u);
  EXPECT_TRUE(Near(Got().segs[0].a, TVec3{3, 0, 0}));
  // A glyph that draws itself ends: levels 0..4 each draw their one stroke.
  Got().Clear();
  Expand(Text("X"));
  EXPECT_EQ(Got().segs.size(), size_t(kSubGlyphDepth + 1));
  // Three self-references a level end as well (1 + 3 + ... + 3^4 runs).
  Got().Clear();
  Expand(Text("Z"));
  EXPECT_EQ(Got().segs.size(), 121u);
}

TEST_F(StrokeTextTest, PassesShowTheLineWeight) {
  TDrawOpts o = Opts();
  o.weightSwitch = 1;
  o.pixelY = 0.5f;
  TEntRec e = Text("II");
  e.width = 3;
  Expand(e, o);
  ASSERT_EQ(Got().segs.size(), 6u);
  const float d = 0.5f * std::sqrt(0.5f);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(Got().segs[size_t(i)].a, TVec3{d * i, d * i, 0}, 1e-4f)) << i;
  // The second character starts where pass 0 of the first ended.
  EXPECT_TRUE(Near(Got().segs[3].a, TVec3{2, 0, 0}, 1e-4f));
  // A weight of 0 or below draws one stroke, as lines do (dimension texts
  // take the dimension's text weight, which records may hold as 0).
  for (int16_t w : {0, -2}) {
    Got().Clear();
    e.width = w;
    Expand(e, o);
    ASSERT_EQ(Got().segs.size(), 2u) << w;
    EXPECT_TRUE(Near(Got().segs[0].a, TVec3{0, 0, 0}, 1e-4f)) << w;
  }
}

TEST_F(StrokeTextTest, BoxesAndWindows) {
  TDrawOpts o = Opts();
  o.winMin = TVec3{-100, -100, 0};
  o.winMax = TVec3{100, 100, 0};
  // Wholly right of the window: nothing, although strokes might cross it.
  TEntRec far = Text("I");
  far.text.start = TVec3{150, 0, 0};
  Expand(far, o);
  EXPECT_TRUE(Got().segs.empty());
  // Lower than the threshold of pixels: the box's four edges.
  o.textBoxPixels = 8;
  o.pixelX = 2;
  Expand(Text("II"), o);
  ASSERT_EQ(Got().segs.size(), 4u);
  EXPECT_TRUE(Near(Got().segs[0].b, TVec3{4, 0, 0}));
  EXPECT_TRUE(Near(Got().segs[1].b, TVec3{4, 10, 0}));
  // With the threshold at 0 a text is never a box.
  Got().Clear();
  o.textBoxPixels = 0;
  o.pixelX = 1000;
  Expand(Text("II"), o);
  EXPECT_EQ(Got().segs.size(), 2u);
  // A text without height draws nothing.
  Got().Clear();
  Expand(Text("II", 0));
  EXPECT_TRUE(Got().segs.empty());
}

TEST_F(StrokeTextTest, AWindowsFontTextNeverUsesTheStrokes) {
  TEntRec e = Text("IIII");
  e.text.WinFontNum = 1;
  Expand(e);  // no TrueType port: nothing at all
  EXPECT_TRUE(Got().segs.empty());
}

TEST_F(StrokeTextTest, PropertiesDrawTheirTextInThePlainStyle) {
  DwgTextParams(0).font = "test";
  DwgTextParams(0).aspect = 1;
  TEntRec p = Ent(VXEntPrp);
  p.prp.prop_str[0] = 2;
  p.prp.prop_str[1] = 'I';
  p.prp.prop_str[2] = 'I';
  p.prp.prop_strt = TVec3{10, 20, 0};
  p.prp.prop_size = 10;
  TDrawOpts o = Opts();
  ExpandProperty(o, p, 1, Unit(), LineSink, MarkSink);
  ASSERT_EQ(Got().segs.size(), 2u);
  EXPECT_TRUE(Near(Got().segs[1].a, TVec3{12, 20, 0}));
}

TEST_F(StrokeTextTest, CharDrawAtAdvancesThePosition) {
  TDrawOpts o = Opts();
  float x = 5, y = 5;
  TLineAttr pen{1, 1, 1, 0, 1, 0};
  CharDrawAt(o, 'I', x, y, LineSink, pen, Unit(), true, font_, 1, 0, 1, 1, 0, 10);
  EXPECT_FLOAT_EQ(x, 7);
  EXPECT_FLOAT_EQ(y, 5);
  ASSERT_EQ(Got().segs.size(), 1u);
}

TEST_F(StrokeTextTest, TheCursorMarkIsAnIBeamOnTheScreen) {
  TLineRecorder rec;
  DrawSinkSet(&rec);
  TextCursorMark(font_, -1, 0, 10, 0, 1, 20, 30);
  DrawSinkSet(nullptr);
  ASSERT_EQ(rec.lines.size(), 5u);
  // The stem from E down to D, in exclusive-or mode.
  const TRecLine& stem = rec.lines[2];
  EXPECT_EQ(stem.mode, -1);
  EXPECT_NEAR(stem.x1, 21.5f, 1e-4f);
  EXPECT_NEAR(stem.y1, 39.0f, 1e-4f);
  EXPECT_NEAR(stem.x2, 21.5f, 1e-4f);
  EXPECT_NEAR(stem.y2, 31.0f, 1e-4f);
}

}  // namespace
