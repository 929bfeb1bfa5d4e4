// Areas of polygons with holes and outlines of what remains, through the
// tessellator.
#include <cmath>
#include <vector>

#include "gtest/gtest.h"
#include "roof_fixture.h"
#include "tessel.h"

namespace {

// Owns a point list for the length of a test and releases it at the end. It must not be copied:
// two holders would release the same points. rechteck returns a temporary that is built directly
// in its target, so no copy arises there.
struct Liste {
  tPolyListe l{};
  explicit Liste(std::vector<std::pair<double, double>> ecken) {
    bPolyListeAnlegen(int32_t(ecken.size()), &l);
    for (size_t i = 0; i < ecken.size(); ++i) {
      l.pPunkte[i].dX = ecken[i].first;
      l.pPunkte[i].dY = ecken[i].second;
    }
  }
  ~Liste() { PolyListeFreigeben(&l); }
};

// Corners run counter-clockwise when x0 < x1 and y0 < y1.
Liste rechteck(double x0, double y0, double x1, double y1) {
  return Liste({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

TEST(DachTessel, AreaOfARectangleWithHoles) {
  Dach d;  // collects the messages
  Liste a = rechteck(0, 0, 400, 300);
  Liste h = rechteck(100, 100, 200, 200);
  tPolyListe* loecher[] = {&h.l};
  // Input is in cm, the result in m²: 400 x 300 is 12, less 1 for the hole.
  EXPECT_NEAR(std::fabs(dPolygonMitLoechernFlaeche(&a.l, 1, loecher)), 11.0, 1e-6);
  // Two corners make no hole: it is left out with a message and the full 12 m² remain. As the
  // outer polygon, the same list gives 0 (last check).
  Liste zwei({{10, 10}, {20, 20}});
  tPolyListe* kurz[] = {&zwei.l};
  EXPECT_NEAR(std::fabs(dPolygonMitLoechernFlaeche(&a.l, 1, kurz)), 12.0, 1e-6);
  EXPECT_EQ(Meldungen().back(), "P\xF8\xEDli\x9A m\xE1lo bod\xF9 polygonu!");
  // A hole crossing the outline takes away only what lies inside.
  Liste quer = rechteck(300, 100, 500, 200);
  tPolyListe* q[] = {&quer.l};
  EXPECT_NEAR(std::fabs(dPolygonMitLoechernFlaeche(&a.l, 1, q)), 11.0, 1e-6);
  EXPECT_EQ(dPolygonMitLoechernFlaeche(&zwei.l, 0, nullptr), 0.0);
}

TEST(DachTessel, SubtractingASquareCornerLeavesAnL) {
  Dach d;
  Liste a = rechteck(0, 0, 100, 100);
  Liste b = rechteck(50, 50, 150, 150);
  tPolyListe out{};
  ASSERT_EQ(bPolygonAbziehen(&a.l, &b.l, &out), 1);
  // The corners are (0,0), (100,0), (100,50), (50,50), (50,100) and (0,100).
  EXPECT_EQ(out.lAnzahl, 6);
  // Its area is three quarters of the square.
  EXPECT_NEAR(std::fabs(dPolygonMitLoechernFlaeche(&out, 0, nullptr)), 0.75, 1e-6);
  // Releasing also sets the pointer to null, which the last check relies on to show that the two
  // refused calls left out alone.
  PolyListeFreigeben(&out);
  // Inside or apart: B does not cut into A, out is left alone.
  Liste innen = rechteck(25, 25, 75, 75);
  Liste weg = rechteck(300, 300, 400, 400);
  EXPECT_EQ(bPolygonAbziehen(&a.l, &innen.l, &out), 0);
  EXPECT_EQ(bPolygonAbziehen(&a.l, &weg.l, &out), 0);
  EXPECT_EQ(out.pPunkte, nullptr);
}

// Signed shoelace area in cm², positive for counter-clockwise; dPolygonMitLoechernFlaeche gives m²
// instead.
double flaeche(const tPolyListe& l) {
  double s = 0;
  for (int32_t i = 0; i < l.lAnzahl; ++i) {
    const tPolyPunkt& a = l.pPunkte[i];
    const tPolyPunkt& b = l.pPunkte[(i + 1) % l.lAnzahl];
    s += a.dX * b.dY - b.dX * a.dY;
  }
  return s / 2;
}

TEST(DachTessel, CuttingSeveralHolesKeepsHeightsAndMarks) {
  Dach d;
  Liste a = rechteck(0, 0, 100, 100);
  // Gives every corner its own height and mark, (0,0) getting 10 and 1, so that a mix-up would
  // show in the result.
  for (int32_t i = 0; i < 4; ++i) {
    a.l.pPunkte[i].dVersatz = 10.0 * (i + 1);
    a.l.pPunkte[i].lKennung = i + 1;
  }
  Liste ecke = rechteck(50, 50, 150, 150);   // cuts the corner (100, 100)
  Liste amRand = rechteck(0, 20, 30, 40);    // a corner on A's outline
  Liste weg = rechteck(300, 0, 400, 100);    // apart
  tPolyListe* loecher[] = {&ecke.l, &amRand.l, &weg.l};
  // Remembered because a hole that is not taken must keep its state, while the one taken has it
  // set to 0.
  const int32_t zustand = amRand.l.lAngelegt;
  tPolyListe out{};
  ASSERT_EQ(bPolygonLoecherAbziehen(&a.l, 3, loecher, &out, 0.01), 1);
  EXPECT_EQ(out.lAnzahl, 6);
  // Only the corner square of 50 x 50 is gone; had amRand been cut as well, 6900 would remain.
  EXPECT_NEAR(std::fabs(flaeche(out)), 7500, 1e-6);
  EXPECT_EQ(ecke.l.lAngelegt, 0) << "the hole taken is used up";
  EXPECT_EQ(amRand.l.lAngelegt, zustand);
  // The corner (0, 0) keeps its height and mark.
  bool gefunden = false;
  for (int32_t i = 0; i < out.lAnzahl; ++i)
    if (out.pPunkte[i].dX == 0 && out.pPunkte[i].dY == 0) {
      gefunden = true;
      EXPECT_EQ(out.pPunkte[i].dVersatz, 10);
      EXPECT_EQ(out.pPunkte[i].lKennung, 1);
    }
  EXPECT_TRUE(gefunden);
  // A hole that cuts A in two gives no single outline: out is emptied.
  Liste quer({{-10, 45}, {50, 44}, {110, 45}, {110, 55}, {50, 56}, {-10, 55}});
  tPolyListe* zwei[] = {&quer.l};
  EXPECT_EQ(bPolygonLoecherAbziehen(&a.l, 1, zwei, &out, 0.01), 0);
  EXPECT_EQ(out.lAnzahl, 0);
  EXPECT_EQ(out.pPunkte, nullptr);
}

TEST(DachTessel, HoleJoinedByABridge) {
  Dach d;
  Liste a = rechteck(0, 0, 100, 100);
  Liste h = rechteck(40, 40, 60, 60);
  tPolyListe out{};
  ASSERT_EQ(bPolygonMitLochVerbinden(&a.l, &h.l, &out), 1);
  // Four corners each, plus two because the bridge is walked there and back and both its ends
  // occur twice. It encloses no area, so only the hole's 400 is missing.
  EXPECT_EQ(out.lAnzahl, 10);
  EXPECT_NEAR(std::fabs(flaeche(out)), 10000 - 400, 1e-6);
  // Every corner of both polygons is on the joined outline.
  for (const Liste* l : {&a, &h})
    for (int32_t i = 0; i < l->l.lAnzahl; ++i) {
      bool da = false;
      for (int32_t k = 0; k < out.lAnzahl; ++k)
        da = da || (out.pPunkte[k].dX == l->l.pPunkte[i].dX &&
                    out.pPunkte[k].dY == l->l.pPunkte[i].dY);
      EXPECT_TRUE(da);
    }
  PolyListeFreigeben(&out);
  // A hole crossing the outline cannot be joined by a bridge and is refused.
  Liste quer = rechteck(80, 40, 120, 60);
  EXPECT_EQ(bPolygonMitLochVerbinden(&a.l, &quer.l, &out), 0);
  Liste zwei({{10, 10}, {20, 20}});
  EXPECT_EQ(bPolygonMitLochVerbinden(&a.l, &zwei.l, &out), 0);
  EXPECT_EQ(Meldungen().back(), "P\xF8\xEDli\x9A m\xE1lo bod\xF9 polygonu!");
}

TEST(DachTessel, UnionOfAContourWithOutlines) {
  Dach d;
  Liste a = rechteck(0, 0, 100, 100);
  Liste b = rechteck(50, 50, 150, 150);
  Liste c = rechteck(100, 0, 200, 20);  // touches A along an edge
  tPolyListe* umrisse[] = {&b.l, &c.l};
  tPolyListe out{};
  ASSERT_EQ(bPolygoneVereinigen(&a.l, 2, umrisse, &out, 0.001), 1);
  // b adds 7500 beyond the quarter it shares with a, and c adds its whole 100 x 20. The area is
  // compared with its sign, so the direction is tested too.
  EXPECT_NEAR(flaeche(out), 10000 + 7500 + 2000, 1e-6) << "counter-clockwise";
  PolyListeFreigeben(&out);
  // Separate pieces have no common outline, so the call returns 0 and out stays empty.
  Liste weg = rechteck(300, 300, 400, 400);
  tPolyListe* getrennt[] = {&weg.l};
  EXPECT_EQ(bPolygoneVereinigen(&a.l, 1, getrennt, &out, 0.001), 0);
  EXPECT_EQ(out.pPunkte, nullptr);
}

}  // namespace
