// Contour sides from point lists, eaves heights and the working contour.
#include <cmath>
#include <string>
#include <vector>

#include "btlib.h"
#include "contour.h"
#include "faces.h"
#include "gtest/gtest.h"
#include "libs/designcore/include/designcore.h"
#include "roof_fixture.h"

namespace {

struct Punkte {
  std::vector<double> x, y;
};

void anlegen(Dach& d, Punkte p, int32_t* err) {
  int32_t n = int32_t(p.x.size());
  DachKonturAnlegen(p.x.data(), p.y.data(), &n, d.d, err);
}

TEST(Kontur, ClosingPointAndOrientation) {
  Dach a, b, c;
  int32_t err = 1;
  anlegen(a, {{0, 400, 400, 0}, {0, 0, 300, 300}}, &err);
  ASSERT_EQ(err, 0);
  anlegen(b, {{0, 400, 400, 0, 0}, {0, 0, 300, 300, 0}}, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(a->AnzahlKonturseiten, 4);
  ASSERT_EQ(b->AnzahlKonturseiten, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a->Konturseiten[i].X, b->Konturseiten[i].X);
    EXPECT_EQ(a->Konturseiten[i].Y, b->Konturseiten[i].Y);
  }
  // Clockwise, with a point on a side: counter-clockwise, first point first.
  anlegen(c, {{0, 0, 0, 400, 400}, {0, 300, 150, 150, 0}}, &err);
  anlegen(c, {{0, 0, 400, 400, 200}, {0, 300, 300, 0, 0}}, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(c->AnzahlKonturseiten, 4);
  const double ex[4] = {0, 400, 400, 0}, ey[4] = {0, 0, 300, 300};
  for (int i = 0; i < 4; ++i) {
    const Konturseite& s = c->Konturseiten[i];
    EXPECT_EQ(s.X, ex[i]) << i;
    EXPECT_EQ(s.Y, ey[i]) << i;
    EXPECT_EQ(s.X2, s.X);
    EXPECT_EQ(s.Index, i);
    EXPECT_EQ(s.AnzahlKnicke, 1);
    EXPECT_EQ(s.Knicke[0].Index, -1);
  }
}

TEST(Kontur, SidesTakeTheGeneralSlopeOverhangAndEavesHeight) {
  Dach d;
  d->Generelles.Neigung = 38;
  d->Generelles.Ueberstand = 50;
  d->Generelles.Drempelhoehe = 20;
  d->Generelles.DickeEindeckung = 5;
  int32_t err = 1;
  anlegen(d, {{0, 400, 400, 0}, {0, 0, 300, 300}}, &err);
  EXPECT_EQ(d->Konturseiten[2].Ueberstand, 50);
  EXPECT_EQ(d->Konturseiten[2].Knicke[0].Neigung, 38);
  TraufhoehenInitialisieren(d.d, &err);
  EXPECT_EQ(err, 0);
  EXPECT_NEAR(d->Konturseiten[3].Knicke[0].Hoehe, -24.06, 0.005);
  d->Generelles.Neigung = 90;
  TraufhoehenInitialisieren(d.d, &err);
  EXPECT_EQ(d->Konturseiten[0].Knicke[0].Hoehe, 20);
  d->Konturseiten[1].AnzahlKnicke = 0;
  TraufhoehenInitialisieren(d.d, &err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(Meldungen().back(), "Chyba p\xF8i inicializaci okap\xF9 st\xF8" "echy");
  d->Konturseiten[1].AnzahlKnicke = 1;
}

TEST(Kontur, RegularisingOppositeAndCollinearSides) {
  // Opposite sides 399.93 apart become 400; a step of 0.1 vanishes.
  std::vector<double> x = {0, 600, 600, 1000, 1000, 0}, y = {0, 0, 0.1, 0.1, 399.93, 399.93};
  KonturRichtungenRegeln(x.data(), y.data(), 6, 0.2, 0.05);
  EXPECT_NEAR(y[4], 400.0, 1e-9);
  EXPECT_NEAR(y[5], 400.0, 1e-9);
  EXPECT_NEAR(y[2], 0.0, 1e-9);
  EXPECT_NEAR(y[3], 0.0, 1e-9);
  EXPECT_NEAR(x[0], 0.0, 1e-9);
  // A nearly parallel side takes the direction of the earlier one.
  std::vector<double> a = {0, 500, 500, 0}, b = {0, 0, 300, 300.2};
  KonturRichtungenRegeln(a.data(), b.data(), 4, 0.2, 0.05);
  EXPECT_NEAR(b[2], b[3], 1e-9);
}

// A smooth outline of many short sides, turning by a fraction of a degree at
// each corner: the opposite sides' rounding shifts lines by up to half a
// length step, and their meeting points once ran off by metres, so that the
// outline crossed itself. Every corner stays within a centimetre.
TEST(Kontur, RegularisingASmoothOutlineKeepsItsCorners) {
  const int n = 1000;
  std::vector<double> x(n), y(n);
  for (int i = 0; i < n; ++i) {
    const double w = 2 * M_PI * i / n, q = 3000 * (1 + 0.15 * std::sin(3 * w));
    x[size_t(i)] = q * std::cos(w);
    y[size_t(i)] = 1.4 * q * std::sin(w);
  }
  std::vector<double> rx = x, ry = y;
  KonturRichtungenRegeln(rx.data(), ry.data(), n, 0.2, 0.05);
  double weitester = 0;
  for (size_t i = 0; i < x.size(); ++i) weitester = std::fmax(weitester, std::hypot(rx[i] - x[i], ry[i] - y[i]));
  EXPECT_LT(weitester, 1.0);
}

void vorbereitet(Dach& d, Punkte p, double ueberstand = 50) {
  d->Generelles.Ueberstand = ueberstand;
  d->Generelles.Neigung = 45;
  int32_t err = 1;
  anlegen(d, std::move(p), &err);
  ASSERT_EQ(err, 0);
  KonturVorbereiten(1, d.d, &err);
  ASSERT_EQ(err, 0);
}

TEST(Kontur, WorkingContourHasEavesCornersOutsideTheWalls) {
  Dach d;
  vorbereitet(d, {{0, 1000, 1000, 0}, {0, 0, 600, 600}});
  d->Konturseiten[1].Ueberstand = 0;
  int32_t err = 1;
  KonturVorbereiten(1, d.d, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(d->AnzahlHilfskontur, 4);
  struct Ecke {
    double x, y;
  };
  // Side 1 (x = 1000) has no overhang: its wall line is its eaves line.
  const Ecke erwartet[4] = {{-50, -50}, {1000, -50}, {1000, 650}, {-50, 650}};
  for (int i = 0; i < 4; ++i) {
    const Konturseite& h = d->Hilfskontur[i];
    EXPECT_NEAR(h.X2, erwartet[i].x, 1e-9) << i;
    EXPECT_NEAR(h.Y2, erwartet[i].y, 1e-9) << i;
    EXPECT_EQ(h.Index, i);
    EXPECT_NE(h.Knicke, d->Konturseiten[i].Knicke) << "own section array";
  }
}

TEST(Kontur, CollapsingEavesCornersFail) {
  // Pulled in by its inradius, a triangle's three eaves corners fall onto
  // its centre.
  Dach d;
  d->Generelles.Ueberstand = -(800 - 400 * std::sqrt(2.0)) / 2;
  int32_t err = 1;
  anlegen(d, {{0, 400, 0}, {0, 0, 400}}, &err);
  ASSERT_EQ(err, 0);
  KonturVorbereiten(1, d.d, &err);
  EXPECT_EQ(err, 1);
  Dach z;
  anlegen(z, {{0, 100}, {0, 0}}, &err);
  KonturVorbereiten(1, z.d, &err);
  EXPECT_EQ(err, 1) << "fewer than three sides";
}

// The eaves must hold every wall corner of a side that overhangs outward:
// a ground plan whose sides cross leaves corners out and is refused; a side
// without overhang has its corners on the eaves, and eaves pulled inside
// the walls are not checked.
TEST(Kontur, EavesThatLeaveAWallCornerOutFail) {
  struct Fall {
    const char* was;
    Punkte p;
    double ueberstand;
    int32_t fehler;
  };
  const Fall faelle[] = {
      {"sides crossing", {{0, 1000, 0, 1000}, {0, 0, 600, 600}}, 50, 1},
      {"eaves inside the walls", {{0, 1000, 1000, 0}, {0, 0, 600, 600}}, -30, 0},
      {"no overhang", {{0, 1000, 1000, 0}, {0, 0, 600, 600}}, 0, 0},
  };
  for (const Fall& f : faelle) {
    Dach d;
    d->Generelles.Ueberstand = f.ueberstand;
    int32_t err = 1;
    anlegen(d, f.p, &err);
    ASSERT_EQ(err, 0) << f.was;
    Meldungen();
    KonturVorbereiten(1, d.d, &err);
    EXPECT_EQ(err, f.fehler) << f.was;
    const std::vector<std::string> m = Meldungen();
    if (f.fehler) {
      // The user reads the string table's Czech text.
      const std::string text = LoadStringID(9123);
      EXPECT_NE(text, "");
      EXPECT_EQ(m, std::vector<std::string>{text});
    } else {
      EXPECT_EQ(m, std::vector<std::string>{}) << f.was;
    }
  }
}

// A comb of sharp teeth, 30 cm wide and 5 or 10 m tall: the mitred eaves of
// each tip and of each gap reach some 30 m out, across the other teeth's
// eaves.
// The eaves run around them all and hold every wall corner; the sides whose
// eaves turned over in the gaps are gone, and the roof is computed.
TEST(Kontur, SharpTeethKeepEavesAroundEveryCorner) {
  Punkte p{{0, 300, 300}, {0, 0, 200}};
  for (int k = 9; k >= 0; --k) {
    p.x.push_back(30.0 * k + 15);
    p.y.push_back(k % 2 ? 1200 : 700);
    p.x.push_back(30.0 * k);
    p.y.push_back(200);
  }
  Dach d;
  d->Generelles.Ueberstand = 50;
  d->Generelles.Neigung = 45;
  int32_t err = 1;
  anlegen(d, p, &err);
  ASSERT_EQ(err, 0);
  Meldungen();
  KonturVorbereiten(1, d.d, &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(Meldungen(), std::vector<std::string>{});
  const int32_t m = d->AnzahlHilfskontur;
  ASSERT_GE(m, 3);
  EXPECT_LT(m, int32_t(p.x.size()));
  tPolyListe ring{};
  ASSERT_TRUE(bPolyListeAnlegen(m, &ring));
  for (int32_t i = 0; i < m; ++i) {
    ring.pPunkte[i].dX = d->Hilfskontur[i].X2;
    ring.pPunkte[i].dY = d->Hilfskontur[i].Y2;
    EXPECT_GE(d->Hilfskontur[i].Index, 0);
  }
  for (size_t i = 0; i < p.x.size(); ++i) {
    const double q[2] = {p.x[i], p.y[i]};
    EXPECT_TRUE(bPunktInOderAufPoly(q, &ring, 0.01)) << p.x[i] << "," << p.y[i];
  }
  PolyListeFreigeben(&ring);
  DachflaechenBerechnen(d.d, &err);
  EXPECT_EQ(err, 0);
}

TEST(Kontur, HorizontalCutEndsTheSectionsAtTheCutHeight) {
  Dach d;
  d->Generelles.DachHorizontalBegrenzen = 1;
  d->Generelles.SchnittHoehe = 280;
  d->Generelles.Ueberstand = 50;
  int32_t err = 1;
  anlegen(d, {{0, 1000, 1000, 0}, {0, 0, 600, 600}}, &err);
  // Side 0: sections at 0, 150 and 300 with slopes 45, 60 and 30.
  Konturseite& s = d->Konturseiten[0];
  heap_free(s.Knicke);
  s.Knicke = static_cast<Knick*>(heap_calloc(3, sizeof(Knick)));
  s.AnzahlKnicke = 3;
  const double hoehe[3] = {0, 150, 300}, neigung[3] = {45, 60, 30};
  for (int k = 0; k < 3; ++k) {
    s.Knicke[k].Hoehe = hoehe[k];
    s.Knicke[k].Neigung = neigung[k];
  }
  // Side 2 starts at the cut height; side 3 is left alone (kind 5).
  d->Konturseiten[1].Knicke[0].Hoehe = 10;
  d->Konturseiten[2].Knicke[0].Hoehe = 280;
  d->Konturseiten[3].Knicke[0].Art = 5;
  KonturVorbereiten(1, d.d, &err);
  ASSERT_EQ(err, 0);
  const Konturseite& h0 = d->Hilfskontur[0];
  ASSERT_EQ(h0.AnzahlKnicke, 3);
  EXPECT_EQ(h0.Knicke[1].Hoehe, 150);
  EXPECT_EQ(h0.Knicke[2].Hoehe, 280);
  EXPECT_EQ(h0.Knicke[2].Neigung, 5);
  // One section, nothing above: the cut goes into the spare record.
  const Konturseite& h1 = d->Hilfskontur[1];
  ASSERT_EQ(h1.AnzahlKnicke, 2);
  EXPECT_EQ(h1.Knicke[1].Hoehe, 280);
  // Section 0 at the cut height drops to the lowest eaves height.
  const Konturseite& h2 = d->Hilfskontur[2];
  ASSERT_EQ(h2.AnzahlKnicke, 2);
  EXPECT_EQ(h2.Knicke[0].Hoehe, 0);
  EXPECT_EQ(h2.Knicke[1].Hoehe, 280);
  EXPECT_EQ(d->Hilfskontur[3].AnzahlKnicke, 1);
  // The user's sections are untouched.
  EXPECT_EQ(d->Konturseiten[0].AnzahlKnicke, 3);
}

}  // namespace
