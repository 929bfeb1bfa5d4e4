// The stair's 2D plan symbol: symbol type bits, the lines of the straight,
// landing and ramp symbols in the four symbol types, the result record's
// arrays, and drawings of the symbols through the platform's GDI.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "design/fitout/include/treppe.h"
#include "fitout_fixture.h"
#include "gdi_image.h"
#include "platform/gdi/gdi.h"
#include "ersatz2d_intern.h"
#include "stair_test_util.h"
#include "symbol_drawing.h"
#include "stairs_intern.h"
#include "design/fitout/include/treppeninfo.h"
#include "testing/imagecompare.h"

using namespace fitout;

namespace {

// An L stair with landing, two flights of 8 risers, by hand (its builder is
// not part of this library yet; the symbol needs only the record).
TREPPE LPodest(int32_t art) {
  TREPPE t{};
  t.lTreppenart = art;
  t.lBauart = 4;
  t.dLaufbreite = t.dGesamtbreite = 100;
  t.dEinpassmasse[0] = 300;
  TreppeSlotSetzen(&t, 264, 8);
  TreppeSlotSetzen(&t, 272, 8);
  TreppeSlotSetzen(&t, 280, 28);
  TreppeSlotSetzen(&t, 200, 7 * 28);
  TreppeSlotSetzen(&t, 208, 7 * 28);
  TreppeSlotSetzen(&t, art == 2 ? 312 : 328, 17.5);
  TreppeSlotSetzen(&t, 256, 100);
  if (art == 3) TreppeSlotSetzen(&t, 320, 226);
  return t;
}

TREPPE Rampe() {
  TREPPE t{};
  t.lTreppenart = 8;
  t.lBauart = 4;
  t.dLaufbreite = t.dGesamtbreite = 120;
  TreppeSlotSetzen(&t, 224, 400);
  TreppeSlotSetzen(&t, 304, 60);
  return t;
}

class StairSymbolTest : public FitoutTest {
 protected:
  void SetUp() override {
    FitoutTest::SetUp();
    TreppenZustandZuruecksetzen();
    ASSERT_EQ(Treppen32CreateHandle(0, &gerade_, 0, 0, 0), 1);
    TreppeSlotSetzen(gerade_, 248, 16);
  }
  void TearDown() override {
    Treppen32FreeHandle(gerade_);
    TreppenZustandZuruecksetzen();
    FitoutTest::TearDown();
  }
  TREPPE* gerade_ = nullptr;
};

}  // namespace

TEST(StairSymbolType, BitsInTheFlags) {
  TREPPE t{};
  t.ulFlags = 0x27;
  ASSERT_EQ(TreppeErsatz2D_SetTyp(2, &t), 1);
  EXPECT_EQ(t.ulFlags, 0x13u);
  EXPECT_EQ(TreppeErsatz2D_GetTyp(&t), 2);
  TreppeErsatz2D_SetTyp(7, &t);
  EXPECT_EQ(t.ulFlags, 0x07u);
  EXPECT_EQ(TreppeErsatz2D_GetTyp(&t), 0);
  t.ulFlags = 8 | 32;
  EXPECT_EQ(TreppeErsatz2D_GetTyp(&t), 1);
  t.ulFlags = 0;
  EXPECT_EQ(TreppeErsatz2D_GetTyp(&t), 0);
  TREPPE_ERSATZ2D r{};
  EXPECT_EQ(TreppeErsatz2D_HeapFree(&r), 1);
  EXPECT_EQ(TreppeErsatz2D_Erzeugen(nullptr, &r), 0);
}

TEST_F(StairSymbolTest, StraightStairWhole) {
  Symbol s;
  ASSERT_EQ(TreppeErsatz2D_Erzeugen(gerade_, &s.r), 1);
  EXPECT_EQ(s.r.lTyp, 0);
  EXPECT_EQ(s.r.lLinien, 39);  // 3 curves, 16 treads, the end, 16 chords, 3 arrow lines
  EXPECT_EQ(s.r.lPunkte, 78);
  EXPECT_EQ(s.Pen(kA), 39);
  EXPECT_EQ(s.r.lStufen, 16);
  EXPECT_FLOAT_EQ(s.r.fAuftritt, static_cast<float>(TreppeSlot(gerade_, 368) / 15 * 0.01));
  EXPECT_EQ(s.r.pPunkteJeLinie[0], 2);
  EXPECT_EQ(s.r.pPunkteJeLinie[39], 0);
  // The foot circle: its first chord starts 14 cm from the foot, across the
  // placed flight, and its last chord ends there.
  const float* first = s.Line(3);
  const float* last = s.Line(18);
  EXPECT_NEAR(first[0] - s.r.fFussX, 0, 1e-6);
  EXPECT_NEAR(first[1] - s.r.fFussY, -0.14, 1e-6);
  EXPECT_NEAR(last[2], first[0], 1e-6);
  EXPECT_NEAR(last[3], first[1], 1e-6);
  // The arrowhead: 1.5 goings wide, 2 cm shorter than a going.
  const float* base = s.Line(20);
  const double g = s.r.fAuftritt;
  EXPECT_NEAR(std::hypot(base[2] - base[0], base[3] - base[1]), 1.5 * g, 1e-5);
  // Drawing the symbol again frees the arrays it held.
  ASSERT_EQ(TreppeErsatz2D_Erzeugen(gerade_, &s.r), 1);
  EXPECT_EQ(s.r.lLinien, 39);
  TreppeErsatz2D_HeapFree(&s.r);
  EXPECT_EQ(s.r.pKoordinaten, nullptr);
  EXPECT_EQ(TreppeErsatz2D_HeapFree(&s.r), 1);
  // An angled end fans the tread lines out; the count stays.
  TreppeSlotSetzen(gerade_, 360, 30);
  MittellinieAusLauflaenge(gerade_);
  Symbol winkel;
  ASSERT_EQ(TreppeErsatz2D_Erzeugen(gerade_, &winkel.r), 1);
  EXPECT_EQ(winkel.r.lLinien, 39);
  const float* letzte = winkel.Line(3 + 16 + 3 + 14);  // the last tread's front edge
  EXPECT_GT(std::fabs(letzte[0] - letzte[2]), 1e-3);  // no longer square to the run
}

TEST_F(StairSymbolTest, StraightStairCutTypes) {
  Symbol whole;
  ASSERT_EQ(TreppeErsatz2D_Erzeugen(gerade_, &whole.r), 1);
  // Type 2: beyond the cut in pen B, the cut line in pen A.
  TreppeErsatz2D_SetTyp(2, gerade_);
  Symbol zwei;
  ASSERT_EQ(TreppeErsatz2D_Erzeugen(gerade_, &zwei.r), 1);
  EXPECT_EQ(zwei.r.lTyp, 2);
  EXPECT_GT(zwei.Pen(kB), 5);
  EXPECT_EQ(zwei.r.pStifte[zwei.r.lLinien - 1], kA);
  // Type 3: only what lies before the cut, and the cut line.
  TreppeErsatz2D_SetTyp(3, gerade_);
  Symbol drei;
  ASSERT_EQ(TreppeErsatz2D_Erzeugen(gerade_, &drei.r), 1);
  EXPECT_EQ(drei.Pen(kB), 0);
  EXPECT_EQ(drei.r.lLinien, zwei.Pen(kA));
  EXPECT_LT(drei.r.lLinien, whole.r.lLinien);
  // Type 1: the 15 cm band is cut out and its two lines added.
  TreppeErsatz2D_SetTyp(1, gerade_);
  Symbol eins;
  ASSERT_EQ(TreppeErsatz2D_Erzeugen(gerade_, &eins.r), 1);
  EXPECT_EQ(eins.Pen(kB), 0);
  EXPECT_GT(eins.r.lLinien, drei.r.lLinien);
  // Drawing a symbol leaves the stair as it was.
  TREPPE vorher = *gerade_;
  Symbol nochmal;
  ASSERT_EQ(TreppeErsatz2D_Erzeugen(gerade_, &nochmal.r), 1);
  EXPECT_EQ(std::memcmp(&vorher, gerade_, sizeof vorher), 0);
}

TEST_F(StairSymbolTest, LandingStairsAndRamp) {
  struct Case {
    const char* what;
    TREPPE t;
    int32_t lines;
    int32_t steps;
  } cases[] = {
      {"L landing", LPodest(2), 6 + 2 + 16 + 3 + 7 + 7, 16},
      {"U landing", LPodest(3), 8 + 3 + 16 + 3 + 7 + 7, 16},
      {"ramp: no circle, no arrowhead", Rampe(), 4 + 2, 1},
  };
  for (Case& c : cases) {
    Symbol s;
    ASSERT_EQ(TreppeErsatz2D_Erzeugen(&c.t, &s.r), 1) << c.what;
    EXPECT_EQ(s.r.lLinien, c.lines) << c.what;
    EXPECT_EQ(s.r.lStufen, c.steps) << c.what;
    for (int32_t typ = 1; typ <= 3; ++typ) {
      TreppeErsatz2D_SetTyp(typ, &c.t);
      Symbol cut;
      ASSERT_EQ(TreppeErsatz2D_Erzeugen(&c.t, &cut.r), 1) << c.what << typ;
      EXPECT_EQ(cut.Pen(kB) > 0, typ == 2) << c.what << typ;
    }
  }
  // Kinds whose symbols come with their builders give an empty symbol.
  for (int32_t art : {4, 5, 6, 7, 9, 10, 11}) {
    TREPPE t{};
    t.lTreppenart = art;
    Symbol s;
    EXPECT_EQ(TreppeErsatz2D_Erzeugen(&t, &s.r), 0) << art;
    EXPECT_EQ(s.r.lLinien, 0);
  }
}


TEST_F(StairSymbolTest, Drawings) {
  TREPPE l = LPodest(2), u = LPodest(3), r = Rampe();
  TREPPE *lw = nullptr, *uw = nullptr, *sp = nullptr, *bo = nullptr;
  ASSERT_EQ(Treppen32CreateHandle(6, &lw, 0, 0, 0), 1);
  ASSERT_EQ(Treppen32CreateHandle(10, &uw, 0, 0, 0), 1);
  ASSERT_EQ(Treppen32CreateHandle(12, &sp, 0, 0, 0), 1);
  ASSERT_EQ(Treppen32CreateHandle(8, &bo, 0, 0, 0), 1);
  struct Case {
    const char* name;
    TREPPE* t;
  } cases[] = {{"symbol_straight", gerade_}, {"symbol_l_landing", &l},
               {"symbol_u_landing", &u},     {"symbol_ramp", &r},
               {"symbol_l_winder", lw},      {"symbol_u_winder", uw},
               {"symbol_spiral", sp},        {"symbol_curved", bo}};
  for (const Case& c : cases) {
    const QImage img = Zeichnen(c.t);
    EXPECT_TRUE(testimage::ImageMatchesReference(
        img, std::string(AD_TEST_DATA_DIR) + "/" + c.name + ".png"))
        << c.name;
  }
  for (TREPPE* t : {lw, uw, sp, bo}) Treppen32FreeHandle(t);
}

// The symbols of the stairs along plan curves: their lines by type, the
// chords of an arc, and the placing of the curved kinds.
TEST_F(StairSymbolTest, CurvedKinds) {
  {
    // An L winder of 16 risers, type 0: 15 tread lines, the closing line,
    // the walking line (two legs and six 15-degree chords of its quarter
    // arc), both edges of two lines each, 16 circle chords and 3 arrow lines.
    TREPPE* t = nullptr;
    ASSERT_EQ(Treppen32CreateHandle(6, &t, 0, 0, 0), 1);
    TreppeSlotSetzen(t, 272, 16);
    TreppeErsatz2D_SetTyp(0, t);
    Symbol s;
    ASSERT_EQ(TreppeErsatz2D_Erzeugen(t, &s.r), 1);
    EXPECT_EQ(s.r.lStufen, 16);
    EXPECT_EQ(s.r.lLinien, 15 + 1 + 8 + 4 + 16 + 3);
    EXPECT_EQ(s.Pen(kA), s.r.lLinien);
    // Type 2 marks what lies beyond the cut for pen B and adds the cut line;
    // type 3 drops it.
    TreppeErsatz2D_SetTyp(2, t);
    Symbol b;
    ASSERT_EQ(TreppeErsatz2D_Erzeugen(t, &b.r), 1);
    EXPECT_GT(b.Pen(kB), 0);
    TreppeErsatz2D_SetTyp(3, t);
    Symbol c;
    ASSERT_EQ(TreppeErsatz2D_Erzeugen(t, &c.r), 1);
    EXPECT_EQ(c.Pen(kB), 0);
    EXPECT_LT(c.r.lLinien, b.r.lLinien);
    Treppen32FreeHandle(t);
  }
  {
    // A quarter arc of radius 100 in 15-degree chords: 6 of them, the sixth
    // ending at the arc's end.
    RANDKURVE k;
    k.lAnzahl = 1;
    k.e[0].lArt = KURVE_BOGEN;
    k.e[0].dX = 100;
    k.e[0].dRichtung = 90;
    k.e[0].dRadius = 100;
    k.e[0].dWinkel = 90;
    k.e[0].dLaenge = k.dLaenge = 50 * 3.141592653589793;
    ersatz::Liste l(50);
    ersatz::KurveLinien(k, 15, &l);
    ASSERT_EQ(l.L().size(), 6u);
    EXPECT_NEAR(l.L().back().x2, 0, 1e-4);
    EXPECT_NEAR(l.L().back().y2, 100, 1e-4);
  }
  // Every kind in every type gives lines in metres inside its area.
  for (int32_t typ : {6, 7, 8, 9, 10, 11, 12}) {
    TREPPE* t = nullptr;
    ASSERT_EQ(Treppen32CreateHandle(typ, &t, 0, 0, 0), 1);
    for (int32_t art = 0; art < 4; ++art) {
      SCOPED_TRACE(std::to_string(typ) + " " + std::to_string(art));
      TreppeErsatz2D_SetTyp(art, t);
      Symbol s;
      ASSERT_EQ(TreppeErsatz2D_Erzeugen(t, &s.r), 1);
      EXPECT_GT(s.r.lLinien, 16);
      EXPECT_EQ(s.r.lPunkte, 2 * s.r.lLinien);
      for (int32_t i = 0; i < 4 * s.r.lLinien; ++i) {
        EXPECT_GT(s.r.pKoordinaten[i], -0.5f);
        EXPECT_LT(s.r.pKoordinaten[i], 5.0f);
      }
    }
    Treppen32FreeHandle(t);
  }
}

namespace {

// A polygonal spiral stair of the given plan (centimetres), plan line in the
// middle of the flight.
TREPPE* PolygonTreppe(const std::vector<std::pair<float, float>>& plan, int32_t typ = 14) {
  TREPPE* t = PolygonalStair(typ, plan);
  if (t) TreppeSlotIntSetzen(t, 460, 1);
  return t;
}

const std::vector<std::pair<float, float>> kPolyL = {{0, 0}, {300, 0}, {300, 300}};
const std::vector<std::pair<float, float>> kPolyU = {{0, 0}, {300, 0}, {300, 250}, {0, 250}};

}  // namespace

TEST_F(StairSymbolTest, PolygonalStairLinesInEachType) {
  TREPPE* t = PolygonTreppe(kPolyU);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(Treppen32TestTreppeTypPolyOK(t), 0);  // writes the walking length
  size_t whole = 0;
  for (int32_t typ = 0; typ < 4; ++typ) {
    SCOPED_TRACE(typ);
    TreppeErsatz2D_SetTyp(typ, t);
    Symbol s;
    ASSERT_EQ(TreppeErsatz2D_Erzeugen(t, &s.r), 1);
    // Four plan points leave room for 30 x 4 + 50 lines.
    EXPECT_LE(s.r.lLinien, 170);
    EXPECT_EQ(s.r.lPunkte, 2 * s.r.lLinien);
    EXPECT_EQ(s.r.lStufen, 16);
    EXPECT_NEAR(s.r.fSteigung, 0.175f, 1e-6);
    EXPECT_NEAR(s.r.fAuftritt * 15, TreppeSlotFloat(t, 468) * 0.01f, 1e-4);
    // The foot lies on the walking line's start, in the middle of the flight.
    EXPECT_NEAR(s.r.fFussX, 0.0f, 1e-4);
    EXPECT_NEAR(s.r.fFussY, 0.0f, 1e-4);
    EXPECT_EQ(s.Pen(kB) > 0, typ == 2);
    if (typ == 0) whole = static_cast<size_t>(s.r.lLinien);
    if (typ == 3) EXPECT_LT(static_cast<size_t>(s.r.lLinien), whole);
  }
  Treppen32FreeHandle(t);
  // A plan of one point gives no symbol.
  t = PolygonTreppe({{0, 0}});
  Symbol s;
  EXPECT_EQ(TreppeErsatz2D_Erzeugen(t, &s.r), 0);
  EXPECT_EQ(s.r.lLinien, 0);
  Treppen32FreeHandle(t);
}

TEST_F(StairSymbolTest, PolygonalStairDrawings) {
  struct Case {
    const char* name;
    const std::vector<std::pair<float, float>>* plan;
    int32_t typ;
  } cases[] = {{"symbol_polygonal_l", &kPolyL, 14}, {"symbol_polygonal_u", &kPolyU, 15}};
  for (const Case& c : cases) {
    TREPPE* t = PolygonTreppe(*c.plan, c.typ);
    ASSERT_NE(t, nullptr);
    const QImage img = Zeichnen(t);
    EXPECT_TRUE(testimage::ImageMatchesReference(
        img, std::string(AD_TEST_DATA_DIR) + "/" + c.name + ".png"))
        << c.name;
    Treppen32FreeHandle(t);
  }
}
