// Areas of polygons with holes and outlines of what remains, through the
// tessellator.
#include <cmath>
#include <vector>

#include "gtest/gtest.h"
#include "roof_fixture.h"
#include "tessel.h"

namespace {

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

Liste rechteck(double x0, double y0, double x1, double y1) {
  return Liste({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

TEST(DachTessel, AreaOfARectangleWithHoles) {
  Dach d;  // collects the messages
  Liste a = rechteck(0, 0, 400, 300);
  Liste h = rechteck(100, 100, 200, 200);
  tPolyListe* loecher[] = {&h.l};
  EXPECT_NEAR(std::fabs(dPolygonMitLoechernFlaeche(&a.l, 1, loecher)), 11.0, 1e-6);
  Liste zwei({{10, 10}, {20, 20}});
  tPolyListe* kurz[] = {&zwei.l};
  EXPECT_NEAR(std::fabs(dPolygonMitLoechernFlaeche(&a.l, 1, kurz)), 12.0, 1e-6);
  EXPECT_EQ(Meldungen().back(), "Zu wenig Polygonpunkte!");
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
  EXPECT_EQ(out.lAnzahl, 6);
  // Its area is three quarters of the square.
  EXPECT_NEAR(std::fabs(dPolygonMitLoechernFlaeche(&out, 0, nullptr)), 0.75, 1e-6);
  PolyListeFreigeben(&out);
  // Inside or apart: B does not cut into A, out is left alone.
  Liste innen = rechteck(25, 25, 75, 75);
  Liste weg = rechteck(300, 300, 400, 400);
  EXPECT_EQ(bPolygonAbziehen(&a.l, &innen.l, &out), 0);
  EXPECT_EQ(bPolygonAbziehen(&a.l, &weg.l, &out), 0);
  EXPECT_EQ(out.pPunkte, nullptr);
}

}  // namespace
