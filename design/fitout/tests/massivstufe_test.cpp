// Solid steps: the tread outline between two edge curves cut into triangular
// prism contours that cover it exactly, face up, and stand between the
// sloped underside and the tread.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "massivstufe.h"

using namespace fitout;

namespace {

using Punkte = std::vector<std::array<double, 2>>;

// An edge curve through the points, one tread over its whole length at
// height 50, and a profile rising from 10 to 40 along it.
void Kante(TreppenKurve* k, const Punkte& p) {
  const int n = static_cast<int>(p.size()) - 1;
  ASSERT_EQ(k->SegmenteAnlegen(n), 1);
  for (int i = 0; i < n; ++i)
    ASSERT_EQ(k->GeradeSetzen(i, Strecke2D(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1])), 1);
  ASSERT_EQ(k->StufenAnlegen(1), 1);
  ASSERT_EQ(k->StufenGleichmaessig(k->length, 50), 1);
  ASSERT_EQ(k->ProfilAnlegen(2), 1);
  k->ProfilPunktSetzen(0, 0, 10);
  k->ProfilPunktSetzen(1, k->length, 40);
}

// Corner j of contour c back in the model.
std::array<double, 3> Welt(const Stufenkoerper& s, int c, int j, bool top) {
  const double* p = top ? s.pKonturOben(c, j) : s.pKonturUnten(c, j);
  std::array<double, 3> w{};
  GeoPunktTransformieren(p, &s.pKontur(c)->frame, w.data());
  return w;
}

double Flaeche(const std::array<double, 3>& a, const std::array<double, 3>& b,
               const std::array<double, 3>& c) {
  return ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
}

// The plan area of contour c, positive when it runs counter-clockwise.
double Grundflaeche(const Stufenkoerper& s, int c) {
  return Flaeche(Welt(s, c, 0, true), Welt(s, c, 1, true), Welt(s, c, 2, true));
}

// The triangles of a body as sorted corner lists, to compare two bodies.
std::vector<std::vector<long>> Dreiecke(const Stufenkoerper& s) {
  std::vector<std::vector<long>> out;
  for (int c = 0; c < s.konturCount; ++c) {
    std::vector<long> t;
    for (int j = 0; j < 3; ++j) {
      const auto w = Welt(s, c, j, true);
      t.push_back(std::lround(w[0] * 1000) * 1000000 + std::lround(w[1] * 1000));
    }
    std::sort(t.begin(), t.end());
    out.push_back(t);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SolidSteps, OutlinesBecomeTrianglesThatCoverThem) {
  struct Case {
    const char* what;
    Punkte e1, e2;
    int triangles;
    double area;
    int placedWith;  // the contour's second frame corner
  } cases[] = {
      {"rectangle of 4 points", {{0, 0}, {30, 0}}, {{0, 100}, {30, 100}}, 2, 3000, 2},
      {"L of 6 points", {{0, 0}, {60, 0}, {60, 60}}, {{0, 30}, {30, 30}, {30, 60}}, 4, 2700, 2},
      {"rectangle given clockwise", {{0, 100}, {30, 100}}, {{0, 0}, {30, 0}}, 2, 3000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TreppenKurve e1, e2;
    Kante(&e1, c.e1);
    Kante(&e2, c.e2);
    MassivStufe stufe(0, 4);
    Stufenkoerper& koerper = stufe;  // reached through the step body's slot
    ASSERT_EQ(koerper.StufeErzeugen(0, e1, e2), 1);
    ASSERT_EQ(stufe.konturCount, c.triangles);
    EXPECT_EQ(stufe.umrissX, nullptr);  // the outline is released
    double flaeche = 0;
    for (int k = 0; k < stufe.konturCount; ++k) {
      ASSERT_EQ(stufe.lKonturEckenAnzahl(k), 3);
      // Counter-clockwise seen from above: the top faces outward.
      EXPECT_GT(Grundflaeche(stufe, k), 0);
      flaeche += Grundflaeche(stufe, k);
      for (int j = 0; j < 3; ++j) {
        const auto top = Welt(stufe, k, j, true), bottom = Welt(stufe, k, j, false);
        EXPECT_NEAR(top[2], 46, 1e-9);  // one height for the whole tread
        EXPECT_NEAR(bottom[0], top[0], 1e-9);
        EXPECT_NEAR(bottom[2], dProfilHoeheBeiPunkt(top[0], top[1], e1, e2) - 4, 1e-9);
      }
      // Placed along corner 0 to the corner the outline's turn gives.
      EXPECT_NEAR(stufe.pKonturOben(k, 0)[0], 0, 1e-9);
      EXPECT_NEAR(stufe.pKonturOben(k, c.placedWith)[1], 0, 1e-9);
      EXPECT_GT(stufe.pKonturOben(k, c.placedWith)[0], 0);
    }
    EXPECT_NEAR(flaeche, c.area, 1e-6);
  }
}

TEST(SolidSteps, ClockwiseAndCounterClockwiseGiveTheSameTriangles) {
  TreppenKurve a, b;
  Kante(&a, {{0, 0}, {60, 0}, {60, 60}});
  Kante(&b, {{0, 30}, {30, 30}, {30, 60}});
  MassivStufe links(0, 4), rechts(0, 4);
  ASSERT_EQ(links.StufeErzeugen(0, a, b), 1);
  ASSERT_EQ(rechts.StufeErzeugen(0, b, a), 1);
  EXPECT_EQ(Dreiecke(links), Dreiecke(rechts));
}

TEST(SolidSteps, VolumeFollowsTheSlopedUndersideAndFailuresBuildNothing) {
  // The underside rises with the profile, 6 + x below a top at 46: the body
  // holds 100 x (40 x 30 - 30^2 / 2) = 75000.
  TreppenKurve e1, e2;
  Kante(&e1, {{0, 0}, {30, 0}});
  Kante(&e2, {{0, 100}, {30, 100}});
  MassivStufe stufe(0, 4);
  ASSERT_EQ(stufe.StufeErzeugen(0, e1, e2), 1);
  double volumen = 0;
  for (int k = 0; k < stufe.konturCount; ++k) {
    double hoehe = 0;
    for (int j = 0; j < 3; ++j) hoehe += (Welt(stufe, k, j, true)[2] - Welt(stufe, k, j, false)[2]) / 3;
    volumen += Grundflaeche(stufe, k) * hoehe;
  }
  EXPECT_NEAR(volumen, 75000, 1e-6);
  // A tread the curves do not have, or a curve without treads: no body.
  EXPECT_EQ(stufe.StufeErzeugen(5, e1, e2), 0);
  TreppenKurve leer;
  EXPECT_EQ(stufe.StufeErzeugen(0, leer, e2), 0);
}

}  // namespace
