// The triangular, bat-wing and arched dormers: their defaults, their faces
// in a roof, each kind's rejection codes, and the curves (the bat-wing's
// reverse curves and the arch) checked against their formulas.
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dormer_fixture.h"
#include "gaube_arten.h"
#include "gtest/gtest.h"

namespace {

constexpr double kGrad = M_PI / 180;

TEST(GaubenGebogen, KindDefaults) {
  struct Fall {
    int32_t typ;
    const char* name;
    double neigung, breiteOben, neigungL, traufhoeheL, stich, fluegel;
    int32_t fenster;
  };
  const Fall faelle[] = {
      {GAUBE_DREIECK, "Dreieckgaube", 90, 0, 50, 225, 0, 0, 1},
      {GAUBE_RUND, "Rundgaube", 25, 0, 30, 225, 100, 0, 2},
      {GAUBE_FLEDERMAUS, "Fledermausgaube", 25, 320, 60, 0, 0, 200, 2},
  };
  for (const Fall& c : faelle) {
    GAUBE g = GaubeNeu(c.typ, 0, 0);
    EXPECT_STREQ(g.cName, c.name);
    const double n = g.dNeigung, bo = g.dBreiteOben, nl = g.dNeigungLinks, hl = g.dTraufhoeheLinks;
    const double stich = g.dStich, fl = g.dFluegelbreite, hT = g.dTraufhoehe;
    EXPECT_EQ(n, c.neigung) << c.name;
    EXPECT_EQ(bo, c.breiteOben) << c.name;
    EXPECT_EQ(nl, c.neigungL) << c.name;
    EXPECT_EQ(hl, c.traufhoeheL) << c.name;
    EXPECT_EQ(stich, c.stich) << c.name;
    EXPECT_EQ(fl, c.fluegel) << c.name;
    EXPECT_EQ(g.lAnzahlFenster, c.fenster) << c.name;
    EXPECT_NEAR(hT, dGaubeTraufhoehe(&g), 1e-12) << c.name;
    EXPECT_EQ(g.lReserviert480, 5) << c.name;
    EXPECT_EQ(g.bFluegelAufgesetzt, 1) << c.name;
  }
}

// Each kind with its defaults in the hip roof: its faces by kind, fitted
// and cut into the parent face.
TEST(GaubenGebogen, KindsInTheRoof) {
  struct Fall {
    int32_t typ;
    int32_t tabelle;
    std::map<int32_t, int32_t> arten;
  };
  const Fall faelle[] = {
      {GAUBE_DREIECK, 11,
       {{GF_DECKUNG, 2}, {GF_UNTERSEITE, 2}, {GF_LOCH, 1}, {GF_OEFFNUNG, 1}, {GF_OEFFNUNG_UMGEKEHRT, 1},
        {GF_FRONTWAND_AUSSEN, 1}, {GF_FRONTWAND, 1}, {GF_FENSTER, 1}, {GF_SEITENWAND, 0}}},
      {GAUBE_FLEDERMAUS, 18,
       {{GF_DECKUNG, 1}, {GF_FLUEGEL, 2}, {GF_BAND_FLUEGEL, 2}, {GF_UNTERSEITE, 1}, {GF_LOCH, 1},
        {GF_OEFFNUNG, 1}, {GF_OEFFNUNG_UMGEKEHRT, 1}, {GF_SEITENWAND, 2}, {GF_FRONTWAND_AUSSEN, 1},
        {GF_FRONTWAND, 1}, {GF_FENSTER, 2}}},
      {GAUBE_RUND, 17,
       {{GF_BAND_DECKUNG, 2}, {GF_BAND_UNTERSEITE, 2}, {GF_LOCH, 1}, {GF_OEFFNUNG, 1}, {GF_OEFFNUNG_UMGEKEHRT, 1},
        {GF_SEITENWAND, 2}, {GF_FRONTWAND, 1}, {GF_FENSTER, 2}, {GF_BLENDE, 0}}},
  };
  for (const Fall& c : faelle) {
    Dach sammler;
    DachMitGaube r(GaubeNeu(c.typ, 500, 50));
    ASSERT_EQ(r.ok, 1) << c.typ;
    ASSERT_EQ(r.g().lFehler, 0) << c.typ << " " << Meldungen().size();
    EXPECT_EQ(r.g().bFlaechenOk, 1) << c.typ;
    EXPECT_EQ(r.w().lAnzahl, c.tabelle) << c.typ;
    for (auto [art, n] : c.arten) EXPECT_EQ(r.anzahl(art), n) << c.typ << " kind " << art;
    for (int32_t f : GaubenFlaechen(r.d(), GAUBE_FLAECHE, 0)) EXPECT_EQ(FlaecheEben(r.d(), f), "") << c.typ;
    if (c.typ != GAUBE_FLEDERMAUS) {
      EXPECT_EQ(GaubenFlaechen(r.d(), OEFFNUNG_KONSTRUKTION, 0).size(), 1u) << c.typ;
      EXPECT_GT(r.d()->Eindeckung->Flaechen[r.g().lVaterFlaeche].AnzahlKanten, 4) << c.typ;
    }
    // Every point of every face is finite.
    for (int32_t i = 0; i < r.w().lAnzahl; ++i)
      for (int32_t k = 0; k < r.w().pFlaechen[i].lAnzahlPunkte; ++k)
        for (int j = 0; j < 3; ++j) {
          EXPECT_TRUE(std::isfinite(r.w().pFlaechen[i].pAussen[k][j])) << c.typ << " face " << i;
          EXPECT_TRUE(std::isfinite(r.w().pFlaechen[i].pInnen[k][j])) << c.typ << " face " << i;
        }
  }
}

// The triangular dormer's apex lies tan(50°)·160 above its feet, its window
// tan(50°)·55 above the sill, and a second window is not built.
TEST(GaubenGebogen, TriangularDormerShape) {
  Dach sammler;
  GAUBE g0 = GaubeNeu(GAUBE_DREIECK, 500, 50);
  g0.lAnzahlFenster = 2;
  g0.dBreite = 320;
  DachMitGaube r(g0);
  ASSERT_EQ(r.g().lFehler, 0);
  EXPECT_EQ(r.g().lAnzahlFenster, 1);
  const double fh = r.g().dFensterHoehe, rand = r.g().dFensterRand;
  EXPECT_NEAR(fh, std::tan(50 * kGrad) * 55, 1e-9);
  EXPECT_NEAR(rand, 105, 1e-9);
  const tGaubenFlaeche& dach = r.w().pFlaechen[0];
  const tGaubenFlaeche& haut = r.w().pFlaechen[7];
  ASSERT_EQ(haut.lAnzahlPunkte, 5);
  // Skin: pB, pA, pE, apex, pC; the apex over the middle.
  EXPECT_NEAR(haut.pAussen[3][0], 160, 1e-9);
  EXPECT_NEAR(haut.pAussen[3][2] - haut.pAussen[2][2], std::tan(50 * kGrad) * 160, 1e-6);
  // The roof's front apex at the overhang, upright for dNeigung 90.
  const double ue = r.g().dUeberstand;
  EXPECT_NEAR(dach.pAussen[0][1], -ue, 1e-9);
  const tGaubenFlaeche& fenster = r.w().pFlaechen[9];
  ASSERT_EQ(fenster.lAnzahlPunkte, 3);
  EXPECT_NEAR(fenster.pAussen[1][0], 215, 1e-9);
  EXPECT_NEAR(fenster.pAussen[2][0], 105, 1e-9);
}

// The rejection codes of each kind, each with its cause.
TEST(GaubenGebogen, RejectionCodes) {
  struct Fall {
    const char* was;
    int32_t typ;
    void (*setzen)(GAUBE&);
    int32_t code;
  };
  const Fall faelle[] = {
      {"triangle slope 0.5", GAUBE_DREIECK, [](GAUBE& g) { g.dNeigungLinks = g.dNeigungRechts = 0.5; }, 8},
      {"triangle slope 89.5", GAUBE_DREIECK, [](GAUBE& g) { g.dNeigungLinks = g.dNeigungRechts = 89.5; }, 8},
      {"triangle low apex", GAUBE_DREIECK, [](GAUBE& g) { g.dNeigungLinks = g.dNeigungRechts = 5, g.dUeberstand = -100; }, 13},
      {"triangle windows too wide", GAUBE_DREIECK, [](GAUBE& g) { g.lAnzahlFenster = 3; }, 4},
      {"triangle sill too low", GAUBE_DREIECK, [](GAUBE& g) { g.dBruestungshoehe = -100; }, 5},
      {"bat-wing slope", GAUBE_FLEDERMAUS, [](GAUBE& g) { g.dNeigung = 0.5; }, 8},
      {"bat-wing wing slope", GAUBE_FLEDERMAUS, [](GAUBE& g) { g.dNeigungLinks = 90; }, 7},
      {"bat-wing narrow wing", GAUBE_FLEDERMAUS, [](GAUBE& g) { g.dFluegelbreite = 8; }, 16},
      {"bat-wing steep wing", GAUBE_FLEDERMAUS, [](GAUBE& g) { g.dFluegelbreite = 20; }, 16},
      {"bat-wing no rise", GAUBE_FLEDERMAUS, [](GAUBE& g) { g.dHoehe = -300; }, 3},
      {"bat-wing windows too wide", GAUBE_FLEDERMAUS, [](GAUBE& g) { g.lAnzahlFenster = 3; }, 4},
      {"bat-wing windows too high", GAUBE_FLEDERMAUS, [](GAUBE& g) { g.dFensterHoehe = 200; }, 6},
      {"arch rise too large", GAUBE_RUND, [](GAUBE& g) { g.dStich = 180.5; }, 14},
      {"arch no rise", GAUBE_RUND, [](GAUBE& g) { g.dStich = 0; }, 15},
      {"arch springing low", GAUBE_RUND, [](GAUBE& g) { g.dTraufhoeheLinks = g.dTraufhoeheRechts = -50; }, 13},
      {"arch windows too high", GAUBE_RUND, [](GAUBE& g) { g.dFensterHoehe = 150; }, 6},
      {"arch windows too wide", GAUBE_RUND, [](GAUBE& g) { g.lAnzahlFenster = 3; }, 4},
  };
  for (const Fall& c : faelle) {
    Dach sammler;
    GAUBE g = GaubeNeu(c.typ, 500, 50);
    c.setzen(g);
    if (c.typ == GAUBE_FLEDERMAUS) g.dTraufhoehe = dGaubeTraufhoehe(&g);
    Walmdach dach;
    GaubenSetzen(dach.d(), {g});
    ASSERT_EQ(BerechneDasDachNeu(dach.d(), 0), 1) << c.was;
    const GAUBE& e = Gaube(dach.d(), 0);
    EXPECT_EQ(e.lFehler, c.code) << c.was;
    EXPECT_NE(cGaubenFehlerText(e.lFehler, e.lAnzahlFenster), nullptr) << c.was;
    // A rejected dormer leaves nothing in the roof.
    for (int32_t art : {GAUBE_FLAECHE, OEFFNUNG_EINDECKUNG, OEFFNUNG_KONSTRUKTION})
      EXPECT_TRUE(GaubenFlaechen(dach.d(), art, 0).empty()) << c.was;
  }
}

// The bat-wing curves for 3 to 9 segments (the dormer's 7 among them): each
// run of (N + 1) / 2 points on its arc at the angles of the formulas, both
// arcs spanning half the wing, the left curve the mirror image.
TEST(GaubenGebogen, BatWingCurvesFollowTheirArcs) {
  struct Fall {
    double f, E, traufe, oeffnung, t;
  };
  const Fall faelle[] = {{200, 8, 200, 60, 10}, {120, 4, 150, 40, 0}, {300, 2, 260, 120, 30}, {60, 8, 60, 20, 0}};
  for (int32_t N = 3; N <= 9; N += 2)
  for (const Fall& c : faelle) {
    const double b = 320, sx = 3.5;
    FledermausKurven k{};
    int32_t err = 0;
    ASSERT_EQ(FledermausKurvenRechnen(b, c.f, c.E, c.traufe, c.oeffnung, c.t, sx, N, &k, &err), 1);
    ASSERT_EQ(err, 0);
    const double H = 1.9 * c.E + c.traufe - c.oeffnung + c.t;
    const double th = 2 * std::atan(H / c.f);
    const double R = (std::hypot(c.f, H) / 2) / (2 * std::sin(th / 2));
    EXPECT_NEAR(k.dRadius, R, 1e-9);
    const double halb = c.E / 2;
    const double x1 = c.f + b + sx, z1 = c.oeffnung - c.t - halb + R + 0.5;
    const double x2 = b + sx, z2 = c.traufe - R + halb;
    // Runs of M + 1 = 4 points: lower arc outer edge, upper arc, upper arc
    // other edge, lower arc other edge.
    const double mitte[4][3] = {{x1, z1, R + halb}, {x2, z2, R - halb}, {x2, z2, R + halb}, {x1, z1, R - halb}};
    const double dl = th / N;
    const double start[4] = {1.5 * M_PI, M_PI / 2 - th + dl, M_PI / 2, 1.5 * M_PI - th + dl};
    const double schritt[4] = {-2 * dl, 2 * dl, -2 * dl, 2 * dl};
    const int32_t lauf = (N + 1) / 2;
    for (int32_t i = 0; i < 2 * N + 2; ++i) {
      const double* m = mitte[i / lauf];
      const double w = start[i / lauf] + schritt[i / lauf] * (i % lauf);
      EXPECT_NEAR(k.tRechts[i][0], m[0] + m[2] * std::cos(w), 1e-9) << N << " " << i;
      EXPECT_NEAR(k.tRechts[i][1], m[1] + m[2] * std::sin(w), 1e-9) << N << " " << i;
    }
    // The first point lies below the lower centre, the last of the first
    // edge at the top of the upper arc.
    EXPECT_NEAR(k.tRechts[0][0], x1, 1e-9);
    EXPECT_NEAR(k.tRechts[N][0], x2, 1e-9);
    EXPECT_NEAR(k.tRechts[N][1], z2 + R - halb, 1e-9);
    // Both arcs span the wing width: each reaches half of it sideways.
    EXPECT_NEAR(2 * R * std::sin(th), c.f, 1e-9);
    const double w = std::atan((H - (R - R * std::cos(th / 2))) / (c.f - R * std::sin(th / 2))) / kGrad;
    EXPECT_NEAR(k.dFluegelneigung, w, 1e-9);
    for (int32_t i = 0; i <= N; ++i) {
      EXPECT_NEAR(k.tLinks[i][0], b - k.tRechts[N - i][0], 1e-12);
      EXPECT_NEAR(k.tLinks[N + 1 + i][1], k.tRechts[2 * N + 1 - i][1], 1e-12);
    }
    EXPECT_LT(k.tLinks[0][0], 1e-6 + std::fabs(sx));
  }
  int32_t err = 0;
  FledermausKurven k{};
  EXPECT_EQ(FledermausKurvenRechnen(320, 9.9, 8, 200, 60, 0, 0, 7, &k, &err), 0);
  EXPECT_EQ(err, 16);
  err = 0;
  EXPECT_EQ(FledermausKurvenRechnen(320, 200, 0, 60, 60, 0, 0, 7, &k, &err), 0);
  EXPECT_EQ(err, 3);
  err = 0;
  EXPECT_EQ(FledermausKurvenRechnen(320, 200, 8, 200, 60, 0, 0, 8, &k, &err), 0);
  EXPECT_EQ(err, 1);
}

// The arch for rises and joints that give every segment count from 3 to 9:
// the count from its formula, every point on the circle, the right half from
// the springing to the apex and the left half its mirror image.
TEST(GaubenGebogen, ArchPointsForThreeToNineSegments) {
  std::set<int32_t> gesehen;
  for (double stich : {15.0, 40.0, 100.0, 150.0, 179.999}) {
    for (double E : {8.0, 1.5, 0.8, 0.4, 0.2, 0.1, 0.05, 0.02}) {
      GAUBE g = GaubeNeu(GAUBE_RUND, 0, 0);
      g.dStich = stich;
      g.dEindeckungsdicke = E;
      RundBogen b{};
      int32_t err = 0, m = 0;
      ASSERT_EQ(RundgaubeBogenpunkteRechnen(&g, 0, 0, &b, &m, &err), 1) << stich << " " << E;
      const double a = 360, h = 180;
      const double r = stich > h - 1e-6 ? h - 0.0001 : stich;
      const double alpha = 2 * std::atan(2 * r / a), R = h / std::sin(alpha);
      const double fuge = E < 2 ? E : 2.0;
      const double tau = std::asin(std::sqrt(std::min(1.0, fuge / (2 * R))));
      const int32_t N = std::clamp(int32_t(alpha / (4 * tau) + 0.5), 3, 9);
      EXPECT_EQ(b.lSegmente, N) << stich << " " << E;
      EXPECT_EQ(m, N);
      gesehen.insert(N);
      const double beta = M_PI / 2 - alpha, xc = 160, zc = 225 - std::tan(beta) * 180;
      for (int32_t k = 0; k <= N; ++k) {
        const double th = beta + k * alpha / N;
        EXPECT_NEAR(b.tRechts[k][0], xc + R * std::cos(th), 1e-6) << N << " " << k;
        EXPECT_NEAR(b.tRechts[k][1], zc + R * std::sin(th), 1e-6) << N << " " << k;
        EXPECT_NEAR(b.tLinks[k][0], 320 - b.tRechts[N - k][0], 1e-9);
      }
      EXPECT_NEAR(b.tRechts[0][0], 340, 1e-6);  // the right springing
      EXPECT_NEAR(b.tRechts[0][1], 225, 1e-6);
      EXPECT_NEAR(b.tRechts[N][0], 160, 1e-6);  // the apex
      EXPECT_NEAR(b.tRechts[N][1], 225 + r, 1e-6);
      // Over the width only (clearance = side overhang): from x = 320 on.
      ASSERT_EQ(RundgaubeBogenpunkteRechnen(&g, 0, 20, &b, &m, &err), 1);
      EXPECT_NEAR(b.tRechts[0][0], 320, 1e-6);
      EXPECT_NEAR(std::hypot(b.tRechts[0][0] - xc, b.tRechts[0][1] - zc), R, 1e-6);
    }
  }
  EXPECT_EQ(gesehen, (std::set<int32_t>{3, 4, 5, 6, 7, 8, 9}));
  // The defaults give four segments; a rise of exactly half the span a half
  // circle; 0.5 more is refused.
  GAUBE g = GaubeNeu(GAUBE_RUND, 0, 0);
  RundBogen b{};
  int32_t err = 0;
  ASSERT_EQ(RundgaubeBogenVorbereiten(&g, &b, &err), 1);
  EXPECT_EQ(b.lSegmente, 4);
  g.dStich = 180.5;
  EXPECT_EQ(RundgaubeBogenVorbereiten(&g, &b, &err), 0);
  EXPECT_EQ(err, 14);
  err = 0;
  g.dStich = 0;
  EXPECT_EQ(RundgaubeBogenVorbereiten(&g, &b, &err), 0);
  EXPECT_EQ(err, 15);
}

// The arched dormer's fascia when asked for, and its windows' usable height
// under the arch.
TEST(GaubenGebogen, ArchedDormerFasciaAndWindows) {
  Dach sammler;
  GAUBE g0 = GaubeNeu(GAUBE_RUND, 500, 50);
  g0.bAussenblende = 1;
  DachMitGaube r(g0);
  ASSERT_EQ(r.g().lFehler, 0);
  EXPECT_EQ(r.anzahl(GF_BLENDE), 1);
  const tGaubenFlaeche& blende = r.w().pFlaechen[10];
  EXPECT_EQ(blende.lAnzahlPunkte, 4 * 4 + 2);
  EXPECT_NEAR(blende.pAussen[0][1], -20, 1e-9);
  EXPECT_NEAR(blende.pInnen[0][1], 0, 1e-9);
  // The usable height is the arch 29 cm under the roof at the first window.
  const double hoehe = r.g().dHoehe;
  EXPECT_GT(hoehe, 225);
  EXPECT_LT(hoehe, 325);
}

}  // namespace
