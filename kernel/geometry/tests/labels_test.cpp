// Numbered labels on a room polyline of a scratch drawing: refresh from the
// measured length and area, held labels, deletion, text values and the
// placement along the nearest segment.
#include "kernel/geometry/labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/measures.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entops.h"
#include "kernel/database/entities.h"
#include "kernel/geometry/tests/open_drawing.h"
#include "kernel/geometry/polyvert.h"
#include "testing/infopanels.h"

namespace {


float Mm(double mm) { return float(mm / double(kMmPerUnit)); }

class LabelsTest : public OpenDrawingTest {
 protected:
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = OpenDrawingTest::Messages();
    m[91] = "m";
    m[92] = "cm";
    m[93] = "mm";
    m[1331] = " m2";
    m[2143] = "#, #, #, #, #, #, #, #, #, #, #, #, ABS, ATN, SIN, COS, TAN, LN, EXP, SQR, SQRT";
    m[2144] = ", PI, #, #, INT, FRAC, LOG, SA, SB, SC, BX, BY, BZ, ZAKLAD, VYSKA, SD, SE";
    m[2145] = ", PLOCHA, DELKA,";
    m[4681] = "@POPIS";
    m[2795] = "L ";
    m[6153] = " A ";
    m[6028] = "V ";
    m[6029] = " A ";
    m[1517] = " m3";
    return m;
  }
  void SetUp() override {
    OpenDrawingTest::SetUp();
    ASSERT_TRUE(ExprValuesInit());
    KernelGlobals->UnitFormat = 3;
  }
  void TearDown() override {
    ExprValuesFree();
    OpenDrawingTest::TearDown();
  }

  // A closed room polyline w x h millimetres from the zero point, stored.
  TEntRec Room(double w, double h) {
    TEntRec e;
    EntInit(e, VXEntPln);
    SetNil(e.pln.firstVert), SetNil(e.pln.lastVert);
    SetNil(e.pln.firstHole), SetNil(e.pln.lastHole);
    e.pln.pclos = 1;
    e.pln.Typ = 1;
    const TVec3 pts[4] = {{0, 0, 0}, {Mm(w), 0, 0}, {Mm(w), Mm(h), 0}, {0, Mm(h), 0}};
    for (const TVec3& p : pts) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = p;
      EXPECT_TRUE(PolyvertAdd(v, e.pln.firstVert, e.pln.lastVert));
    }
    TLineAttr pen{};
    EntGetProps(e, pen);
    EXPECT_TRUE(EntAdd(e, pen, DwgCurLayer()));
    return e;
  }
  void AddLabel(TEntRec& e, int16_t n, const char* text, uint8_t state = 0) {
    TAtrRec atr{};
    atr.file = e.file;
    AtrNumberedBuild(atr, n, Str255(text), 0.5f, 3, TVec3{10, 20, 0}, Str255("romanc"), 0.8f,
                     0.1f, 200);
    atr.state = state;
    ASSERT_TRUE(AtrAdd(atr, e.firstAtr, e.lastAtr));
    ASSERT_TRUE(EntUpdateEx(e, 2));
    ASSERT_TRUE(EntGet(e, e.own));
  }
  std::string Text(const TEntRec& e, int16_t n) {
    Str255 t;
    AtrNumberedText(e, n, t);
    return t.str();
  }
};

TEST_F(LabelsTest, RoomLabelsFollowTheMeasures) {
  TEntRec room = Room(4000, 3000);
  AddLabel(room, 1, "Kuchyne");
  AddLabel(room, 2, "O={dis:DELKA|old}");
  AddLabel(room, 3, "P={area:PLOCHA|}");
  RoomLabelsRefresh(room, Mm(14000), float(double(Mm(1000)) * Mm(1000) * 12));
  EXPECT_EQ(Text(room, 1), "Kuchyne");
  EXPECT_EQ(Text(room, 2), "O={dis:DELKA|14.00 m}");
  EXPECT_EQ(Text(room, 3), "P={area:PLOCHA|12.00 m2}");  // square metres, two decimals
  // The rebuilt label keeps its place and its own text values.
  TAtrRec atr{};
  ASSERT_TRUE(AtrFindNumbered(room, 2, atr));
  EXPECT_FLOAT_EQ(atr.positn.x, 10);
  EXPECT_FLOAT_EQ(atr.positn.y, 20);
  EXPECT_FLOAT_EQ(atr.txtsize, 200);
  EXPECT_FLOAT_EQ(atr.txtang, 0.5f);
  EXPECT_EQ(StrStd(atr.s.font), "romanc");
  EXPECT_EQ(atr.visible, 1);
  // The measures of the polyline itself expand a tag the same way.
  Str255 out;
  PlineAreaLabel(room, Str255("{area:PLOCHA|}"), out);
  EXPECT_EQ(out.str(), "{area:PLOCHA|12.00 m2}");
  PlineLengthLabel(room, Str255("{dis:DELKA|}"), out);
  EXPECT_EQ(out.str(), "{dis:DELKA|14.00 m}");
}

TEST_F(LabelsTest, HeldLabelsAndMissingOnes) {
  TEntRec room = Room(2000, 2000);
  AddLabel(room, 2, "{dis:DELKA|5.00 m}", 1);  // held: not refreshed
  RoomLabelsRefresh(room, Mm(8000), 0);
  EXPECT_EQ(Text(room, 2), "{dis:DELKA|5.00 m}");
  EXPECT_EQ(Text(room, 3), "");
  EXPECT_FALSE(AtrNumberedDelete(room.own, 3));
  EXPECT_TRUE(AtrNumberedDelete(room.own, 2));
  ASSERT_TRUE(EntGet(room, room.own));
  EXPECT_EQ(Text(room, 2), "");
  float a = 1;
  AtrNumberedAngle(room, 2, a);
  EXPECT_EQ(a, 0);
}

TEST_F(LabelsTest, TextValuesOfALabel) {
  TEntRec room = Room(2000, 2000);
  AddLabel(room, 4, "x");
  TLabelParams p;
  LabelParams(room, 4, p);
  EXPECT_FLOAT_EQ(p.size, 200);
  EXPECT_FLOAT_EQ(p.angle, 0.5f);
  EXPECT_EQ(p.font.str(), "romanc");
  // Without the label its group's settings (or the drawing's text values).
  LabelParams(room, 1, p);
  EXPECT_GT(p.size, 0);
  EXPECT_EQ(p.angle, 0);
  LabelParams(room, 7, p);  // no group: the drawing's plain text values
  EXPECT_FLOAT_EQ(p.size, DwgTextParams(0).size);
  EXPECT_EQ(p.factor, 1);
}

TEST_F(LabelsTest, InfoTexts) {
  InfoPanelsDouble panels;
  SetInfoPromptPort(&panels);
  const float m = Mm(1000);
  InfoLengthArea(14 * m, -12 * m * m);  // the area shows without its sign
  InfoVolumeArea(12 * m * m, 36 * m * m * m);
  SetInfoPromptPort(nullptr);
  ASSERT_EQ(panels.info.size(), 2u);
  EXPECT_EQ(panels.info[0], "L 14.00 m A 12 m2");
  EXPECT_EQ(panels.info[1], "V 36 m3 A 12 m2");
}

TEST_F(LabelsTest, UprightAnglesAndPlacement) {
  const TVec3 a{0, 0, 0}, b{10, 0, 0};
  struct Case {
    float in, out;
  } const kCases[] = {
      {0.3f, 0.3f}, {-0.3f, 2 * std::numbers::pi_v<float> - 0.3f}, {std::numbers::pi_v<float> / 2, std::numbers::pi_v<float> / 2}, {std::numbers::pi_v<float>, 0}, {3 * std::numbers::pi_v<float> / 2, 3 * std::numbers::pi_v<float> / 2},
      {2 * std::numbers::pi_v<float> + 0.3f, 0.3f},
  };
  for (const Case& c : kCases) {
    float v = c.in;
    AngleUpright(v, b, a);  // flipped angles point from a to b
    EXPECT_NEAR(v, c.out, 1e-5) << c.in;
  }
  // The top edge of a room runs right to left; a label near it turns to 0.
  TEntRec room = Room(4000, 3000);
  TVec3 corners[4] = {{100, 100, 0}, {300, 100, 0}, {300, 150, 0}, {100, 150, 0}};
  float angle = LabelAlignToSegment(room, TVec3{Mm(2000), Mm(2900), 0}, corners, std::numbers::pi_v<float> / 2);
  EXPECT_NEAR(angle, 0, 1e-5);
  EXPECT_NEAR(corners[1].x, 100, 1e-3);  // turned by -pi/2 about the first corner
  EXPECT_NEAR(corners[1].y, -100, 1e-3);
  // The right edge runs upwards: pi/2 stays.
  angle = LabelAlignToSegment(room, TVec3{Mm(3900), Mm(1500), 0}, corners, 0);
  EXPECT_NEAR(angle, std::numbers::pi_v<float> / 2, 1e-5);
}

}  // namespace
