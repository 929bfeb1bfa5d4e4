// Plan curves of the stairs built from a plan line: stations at joints and
// ends, crossings with lines, profile heights, the even distribution and
// the conversion to curve segments.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "randkurve.h"

using namespace fitout;

namespace {

constexpr double kPi = 3.141592653589793;

std::vector<std::string> g_messages;

// A 10 long line along +x, then a left quarter arc of radius 10.
RANDKURVE LinieUndBogen() {
  RANDKURVE k;
  k.lAnzahl = 2;
  k.e[0].lArt = KURVE_GERADE;
  k.e[0].dLaenge = 10;
  k.e[1].lArt = KURVE_BOGEN;
  k.e[1].dX = 10;
  k.e[1].dStation = 10;
  k.e[1].dRadius = 10;
  k.e[1].dWinkel = 90;
  k.e[1].dLaenge = 5 * kPi;
  k.dLaenge = 10 + 5 * kPi;
  return k;
}

class EdgeCurves : public ::testing::Test {
 protected:
  void SetUp() override {
    g_messages.clear();
    kq_set_sink([](int32_t, const char* text, int32_t, int32_t, const char*, int32_t) {
      g_messages.push_back(text);
      return 1;
    });
  }
  void TearDown() override { kq_set_sink(nullptr); }
};

}  // namespace

TEST_F(EdgeCurves, PointsAndDirections) {
  const RANDKURVE k = LinieUndBogen();
  struct Case {
    double s;
    int ok;
    double x, y, dir;
  } cases[] = {
      {10, 1, 10, 0, 0},                     // the joint belongs to the line
      {5, 1, 5, 0, 0},
      {10 + 2.5 * kPi, 1, 10 + 10 * std::sin(kPi / 4), 10 - 10 * std::cos(kPi / 4), 45},
      {10 + 5 * kPi + 0.9e-6, 1, 20, 10, 90},  // just beyond the end: still on it
      {10 + 5 * kPi + 1e-5, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    double x = -1, y = -1, d = -1;
    EXPECT_EQ(bKurvenPunkt(k, c.s, &x, &y), c.ok) << c.s;
    EXPECT_EQ(bKurvenRichtung(k, c.s, &d), c.ok) << c.s;
    EXPECT_NEAR(x, c.x, 1e-5) << c.s;
    EXPECT_NEAR(y, c.y, 1e-5) << c.s;
    EXPECT_NEAR(d, c.dir, 1e-4) << c.s;
  }
  // The perpendicular points to the curve's right.
  double p[2], q[2];
  int32_t e = 7;
  KurvenLot(5, 0, 5, k, p, q, &e);
  EXPECT_EQ(e, 0);
  EXPECT_NEAR(q[0], 5, 1e-9);
  EXPECT_NEAR(q[1], -5, 1e-9);
  KurvenLot(100, 0, 5, k, p, q, &e);
  EXPECT_EQ(e, -1);
  EXPECT_NEAR(dElementMitte(1, k), 10 + 2.5 * kPi, 1e-12);
  EXPECT_EQ(dElementMitte(5, k), -1.0);  // an element of no kind
  EXPECT_EQ(dElementMitte(11, k), -1.0);
  EXPECT_EQ(g_messages.back(), "Chyba: lENr je p\xF8\xEDli\x9A velk\xE9");
  EXPECT_EQ(dElementMitte(-1, k), -1.0);
  EXPECT_EQ(g_messages.back(), "Chyba: lENr je p\xF8\xEDli\x9A mal\xE9");
  RANDKURVE zuViele = k;
  zuViele.lAnzahl = 11;
  double x = 0, y = 0;
  EXPECT_EQ(bKurvenPunkt(zuViele, 1, &x, &y), 0);
  EXPECT_EQ(g_messages.back(), "Chyba");
}

TEST_F(EdgeCurves, LineCrossings) {
  // Two line elements: the crossing nearest to the middle of P1 and P2.
  RANDKURVE zwei;
  zwei.lAnzahl = 2;
  zwei.e[0].lArt = KURVE_GERADE;
  zwei.e[0].dLaenge = 10;
  zwei.e[1].lArt = KURVE_GERADE;
  zwei.e[1].dX = 10;
  zwei.e[1].dRichtung = 90;
  zwei.e[1].dStation = 10;
  zwei.e[1].dLaenge = 10;
  zwei.dLaenge = 20;
  int32_t e = 9;
  double s = 0, x = 0, y = 0;
  const double p1[2] = {4, 6}, p2[2] = {12, -2};  // x + y = 10: (10, 0) on both, middle (8, 2)
  KurveGeradeSchneiden(zwei, p1, p2, &e, &s, &x, &y);
  EXPECT_EQ(e, 0);  // on the joint: the first one, a later one only when nearer
  EXPECT_NEAR(x, 10, 1e-9);
  const double q1[2] = {0, 3}, q2[2] = {20, 3};
  KurveGeradeSchneiden(zwei, q1, q2, &e, &s, &x, &y);
  EXPECT_EQ(e, 1);
  EXPECT_NEAR(s, 13, 1e-9);
  // A line element crossed first, an arc later: the arc's crossing wins.
  RANDKURVE k;
  k.lAnzahl = 2;
  k.e[0].lArt = KURVE_GERADE;
  k.e[0].dX = 15;
  k.e[0].dY = -20;
  k.e[0].dRichtung = 180;
  k.e[0].dLaenge = 10;
  k.e[1].lArt = KURVE_BOGEN;
  k.e[1].dX = 10;
  k.e[1].dStation = 10;
  k.e[1].dRadius = 10;
  k.e[1].dWinkel = 180;
  k.e[1].dLaenge = 10 * kPi;
  k.dLaenge = 10 + 10 * kPi;
  const double v1[2] = {12, -30}, v2[2] = {12, 30};
  KurveGeradeSchneiden(k, v1, v2, &e, &s, &x, &y);
  EXPECT_EQ(e, 1);
  EXPECT_NEAR(x, 12, 1e-9);
  // On the arc's chord of at most 5 degrees, not on the circle itself.
  EXPECT_NEAR(y, 10 - std::sqrt(96.0), 10 * (1 - std::cos(2.5 * kPi / 180)));
  // Its station is measured along the arc.
  const double psi = std::atan2(y - 10, x - 10) * 180 / kPi + 90;
  EXPECT_NEAR(s, 10 + psi * 10 * kPi / 180, 1e-9);
  const double f1[2] = {100, -30}, f2[2] = {100, 30};
  KurveGeradeSchneiden(k, f1, f2, &e, &s, &x, &y);
  EXPECT_EQ(e, -1);
}

TEST_F(EdgeCurves, ProfileHeightAndDistribution) {
  const double profil[] = {0, 0, 100, 50, 200, 50};
  EXPECT_NEAR(dProfilHoehe(50, 3, profil), 25, 1e-9);
  EXPECT_NEAR(dProfilHoehe(150, 3, profil), 50, 1e-9);
  EXPECT_EQ(dProfilHoehe(300, 3, profil), 0.0);
  const double leer[] = {2e29, 0, 3e29, 10};
  EXPECT_EQ(dProfilHoehe(2.5e29, 2, leer), 0.0);
  EXPECT_EQ(dProfilHoehe(0, 1, profil), 0.0);

  RANDKURVE a = LinieUndBogen(), b = LinieUndBogen();
  b.dLaenge = 30;
  AUFTRITT sa[5], sb[5];
  sb[2].lFest = 1;
  StufenGleichmaessigVerteilen(5, &a, nullptr, &b, sa, nullptr, sb);
  EXPECT_NEAR(a.dAuftritt, (10 + 5 * kPi) / 5, 1e-12);
  EXPECT_EQ(sb[4].dStation, 24);
  EXPECT_EQ(sb[2].dAuftritt, 6);
  EXPECT_EQ(sb[2].lFest, 0);
}

TEST(EdgeCurveArcs, OneConversionToCurveSegments) {
  const RANDKURVE k = LinieUndBogen();
  const KurvenBogen b = BogenAusElement(k.e[1]);
  EXPECT_LT(b.radius, 0);  // counterclockwise
  double x = 0, y = 0, kx = 0, ky = 0;
  for (double d : {0.0, 3.0, 5 * kPi}) {
    b.bPunktBeiStation(10 + d, &x, &y);
    bKurvenPunkt(k, 10 + d, &kx, &ky);
    EXPECT_NEAR(x, kx, 1e-9) << d;
    EXPECT_NEAR(y, ky, 1e-9) << d;
  }
  const KURVENELEMENT e = ElementAusBogen(b);
  EXPECT_EQ(e.lArt, KURVE_BOGEN);
  EXPECT_NEAR(e.dWinkel, 90, 1e-12);
  EXPECT_NEAR(e.dRadius, 10, 1e-12);
  KurvenBogen cw = b;
  cw.radius = 10;
  EXPECT_EQ(ElementAusBogen(cw).lArt, 0u);
}
