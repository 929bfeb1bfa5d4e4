// Contour and eaves editing on computed roofs: a corner moved and the roof
// recomputed, eaves moved through the contour sides under them (also where
// the working contour dropped sides), the face over a side, the dialog's
// tests, and indices that name no side.
#include <cmath>
#include <vector>

#include "contour_edit.h"
#include "gtest/gtest.h"
#include "roof_checks.h"
#include "roof_fixture.h"
#include "roofgenx.h"

namespace {

// A 10 m x 6 m hip roof at 45 degrees, computed.
void WalmDach(DachHandle& h) {
  const float xy[] = {0, 0, 10, 0, 10, 6, 0, 6};
  ASSERT_EQ(Dach32CreateHandle(4, xy, &h.d), 1);
  for (int32_t i = 0; i < 4; ++i) h.d->Konturseiten[i].Knicke[0].Neigung = 45;
  ASSERT_EQ(BerechneDasDachNeu(h.d, 0), 1);
}

std::vector<double> traufhoehen(const DACH_Struktur* d) {
  std::vector<double> h;
  for (int32_t i = 0; i < d->AnzahlKonturseiten; ++i) h.push_back(d->Konturseiten[i].Knicke[0].Hoehe);
  return h;
}

// z of the first eaves edge over working side `seite`.
double traufeZ(DACH_Struktur* d, int32_t seite) {
  const int32_t alt = d->AktiveKonturseite;
  d->AktiveKonturseite = seite;
  double neigung = 0, z = -1e9;
  EXPECT_EQ(bDach32TraufeUeberGrundrissSeite(d, &neigung, &z), 1) << seite;
  d->AktiveKonturseite = alt;
  return z;
}

// The computed hip roof's geometry replaced by hand-made faces: the front
// face's eaves split in two at x 500 (both over side 0), and with
// `ecke` a third eaves edge round the corner over side 1.
void GeteilteTraufe(DACH_Struktur* d, double z, bool ecke, bool rechts) {
  DachGeometrie& g = *d->Eindeckung;
  g.AnzahlFlaechen = g.AnzahlKanten = g.AnzahlPunkte = 0;
  if (ecke)
    FlaecheAnhaengen(d, {{-50, -50, z}, {500, -50, z}, {1050, -50, z}, {1050, 650, z}, {300, 300, z + 350}}, EINDECKUNG,
                     {TRAUFE, TRAUFE, TRAUFE, GRAT, GRAT});
  else
    FlaecheAnhaengen(d, {{-50, -50, z}, {500, -50, z}, {1050, -50, z}, {700, 300, z + 350}, {300, 300, z + 350}},
                     EINDECKUNG, {TRAUFE, TRAUFE, GRAT, FIRST, GRAT});
  if (rechts)
    FlaecheAnhaengen(d, {{1050, -50, z}, {1050, 650, z}, {700, 300, z + 350}}, EINDECKUNG, {TRAUFE, GRAT, GRAT});
}

TEST(DachKonturBearbeiten, ACornerMovedAndTheRoofRecomputed) {
  struct Fall {
    const char* was;
    float x, y, radius;
    int32_t ergebnis, seite;  // the side whose corner moves
  };
  const Fall faelle[] = {
      {"on the corner", 10, 6, 0.5f, 1, 2},
      {"near the corner", 9.8f, 5.9f, 0.5f, 1, 2},
      {"the nearer of two within the radius", 9, 6, 5, 1, 2},
      {"radius 0", 10, 6, 0, 0, -1},
      {"no corner within the radius", 5, 3, 1, 0, -1},
  };
  for (const Fall& c : faelle) {
    DachHandle h;
    WalmDach(h);
    std::vector<Konturseite> vorher(h.d->Konturseiten, h.d->Konturseiten + 4);
    ASSERT_EQ(h.d->NeuBerechnen, 0) << c.was;
    EXPECT_EQ(Dach32KonturpunktVerschieben(c.x, c.y, 12, 6, c.radius, h.d), c.ergebnis) << c.was;
    for (int32_t i = 0; i < 4; ++i) {
      const Konturseite& s = h.d->Konturseiten[i];
      EXPECT_EQ(s.X, i == c.seite ? 1200 : vorher[size_t(i)].X) << c.was << " " << i;
      EXPECT_EQ(s.Y, vorher[size_t(i)].Y) << c.was << " " << i;
      EXPECT_EQ(s.X2, vorher[size_t(i)].X2) << c.was << " " << i;  // the second point stays
    }
    EXPECT_EQ(h.d->NeuBerechnen, c.ergebnis) << c.was;
  }
  // The recomputed roof covers the new plan: its eaves reach past x 1200.
  DachHandle h;
  WalmDach(h);
  ASSERT_EQ(Dach32KonturpunktVerschieben(10, 6, 12, 6, 0.5f, h.d), 1);
  ASSERT_EQ(BerechneDasDachNeu(h.d, 0), 1);
  EXPECT_EQ(h.d->NeuBerechnen, 0);
  double xMax = -1e9;
  for (int32_t i = 0; i < h.d->Eindeckung->AnzahlPunkte; ++i) xMax = std::fmax(xMax, h.d->Eindeckung->Punkte[i].X);
  EXPECT_GT(xMax, 1200);
  DachPruefenOhneFehler(h.d, 45, "moved corner");
}

TEST(DachKonturBearbeiten, PlanDirectionOfTheSelectedSide) {
  DachHandle h;
  WalmDach(h);
  struct Fall {
    int32_t seite;
    double winkel;
  };
  for (const Fall& c : {Fall{0, 0}, Fall{1, M_PI / 2}, Fall{2, M_PI}, Fall{3, -M_PI / 2}, Fall{-1, 500}, Fall{4, 500}}) {
    h.d->AktiveKonturseite = c.seite;
    EXPECT_NEAR(Dach32HoleGrundrisskantenWinkel(h.d), c.winkel, 1e-9) << c.seite;
  }
  EXPECT_EQ(h.d->AnzahlHilfskontur, 4);  // no entry made by asking past the end
  h.d->AktiveKonturseite = 1;
  h.d->Hilfskontur[1].Index = -1;  // dropped from the working contour
  EXPECT_EQ(Dach32HoleGrundrisskantenWinkel(h.d), 500.0);
  DachHandle roh;
  const float xy[] = {0, 0, 10, 0, 10, 6, 0, 6};
  ASSERT_EQ(Dach32CreateHandle(4, xy, &roh.d), 1);
  EXPECT_EQ(Dach32HoleGrundrisskantenWinkel(roh.d), 500.0) << "not computed";
}

// Each side of the hip roof has its face; the face's eaves edge lies over
// that side (y -50 in front, x 1050 on the right, ...).
TEST(DachKonturBearbeiten, TheFaceOverAContourSide) {
  DachHandle h;
  WalmDach(h);
  const DachGeometrie& g = *h.d->Eindeckung;
  std::vector<int32_t> gesehen;
  for (int32_t s = 0; s < 4; ++s) {
    const int32_t f = Dach32lSucheFlaecheZurKonturseite(s, h.d);
    ASSERT_GE(f, 0) << s;
    ASSERT_LT(f, g.AnzahlFlaechen) << s;
    gesehen.push_back(f);
    const Konturseite &a = h.d->Hilfskontur[s], &b = h.d->Hilfskontur[(s + 1) % 4];
    int32_t ueber = 0;
    for (int32_t k = 0; k < g.Flaechen[f].AnzahlKanten; ++k) {
      const Dachkante& e = g.Kanten[g.Flaechen[f].ErsteKante + k];
      if (e.Typ != TRAUFE) continue;
      const Dachpunkt &p = g.Punkte[e.Anfang], &q = g.Punkte[e.Ende];
      ueber += std::hypot(p.X - a.X2, p.Y - a.Y2) < 0.2 && std::hypot(q.X - b.X2, q.Y - b.Y2) < 0.2;
    }
    EXPECT_EQ(ueber, 1) << s;
  }
  for (int32_t s = 1; s < 4; ++s) EXPECT_NE(gesehen[size_t(s)], gesehen[size_t(s - 1)]);
  for (int32_t s : {-1, 4, 5, 1000}) EXPECT_EQ(Dach32lSucheFlaecheZurKonturseite(s, h.d), -1) << s;
  EXPECT_EQ(h.d->AnzahlHilfskontur, 4);
  Dach fremd;  // not a live roof of the library
  EXPECT_EQ(Dach32lSucheFlaecheZurKonturseite(0, fremd.d), -1);
}

// The slot's overhangs meet: the working contour keeps 4 of the 8 sides, and
// its entries name the contour sides they came from. An eaves move changes
// the side its entry names, not the contour side of the same number.
TEST(DachKonturBearbeiten, EavesMovesMapTheWorkingEntryToItsSide) {
  DachHandle h;
  const float xy[] = {0, 0, 4.5f, 0, 4.5f, 3, 5.5f, 3, 5.5f, 0, 10, 0, 10, 6, 0, 6};
  ASSERT_EQ(Dach32CreateHandle(8, xy, &h.d), 1);
  ASSERT_EQ(BerechneDasDachNeu(h.d, 0), 1);
  ASSERT_EQ(h.d->AnzahlHilfskontur, 4);
  int32_t w = -1;
  for (int32_t i = 0; i < 4 && w < 0; ++i)
    if (h.d->Hilfskontur[i].Index != i) w = i;
  ASSERT_GE(w, 0) << "every entry kept its number";
  const int32_t s = h.d->Hilfskontur[w].Index;
  const std::vector<double> vorher = traufhoehen(h.d);
  bDach32VerschiebeTraufenDieserFlaeche(h.d, w, 30);
  std::vector<double> soll = vorher;
  soll[size_t(s)] += 30;
  EXPECT_EQ(traufhoehen(h.d), soll);
  EXPECT_EQ(h.d->NeuBerechnen, 0) << "the host recomputes";
  // Recomputed, the side's eaves stand 30 higher.
  const double z = traufeZ(h.d, w);
  ASSERT_EQ(Dach32AusmittlungMansarddachVieleck(1, h.d), 1);
  EXPECT_NEAR(traufeZ(h.d, w), z + 30, 1e-6);

  // All eaves at one height: each working entry's side moves once; the
  // dropped sides keep theirs.
  DachHandle g;
  ASSERT_EQ(Dach32CreateHandle(8, xy, &g.d), 1);
  ASSERT_EQ(BerechneDasDachNeu(g.d, 0), 1);
  const double z0 = traufeZ(g.d, 0);
  soll = traufhoehen(g.d);
  for (int32_t i = 0; i < g.d->AnzahlHilfskontur; ++i) soll[size_t(g.d->Hilfskontur[i].Index)] += 20;
  EXPECT_EQ(Dach32TraufenGleicherHoeheVerschieben(g.d, z0, 20), g.d->Eindeckung->AnzahlFlaechen);
  EXPECT_EQ(traufhoehen(g.d), soll);
}

TEST(DachKonturBearbeiten, EavesOfTheSameHeight) {
  DachHandle h;
  LDach(h, 3, 45, 50);  // the wing's inner side 50 higher
  ASSERT_EQ(BerechneDasDachNeu(h.d, 0), 1);
  const double unten = traufeZ(h.d, 0), oben = traufeZ(h.d, 3);
  ASSERT_NEAR(oben - unten, 50, 1e-6);
  const double dicke = h.d->Generelles.DickeEindeckung;
  EXPECT_EQ(bDach32TestTraufenGleicherHoehe(h.d, unten + dicke), 1);
  EXPECT_EQ(bDach32TestTraufenGleicherHoehe(h.d, oben + dicke), 0) << "one face only";
  ASSERT_GT(dicke, 0.1);
  EXPECT_EQ(bDach32TestTraufenGleicherHoehe(h.d, unten), 0) << "the height is given with the covering";
  struct Fall {
    const char* was;
    double hoehe;
    std::vector<int32_t> bewegt;
  };
  const Fall faelle[] = {
      {"the lower eaves", unten, {0, 1, 2, 4, 5}},
      {"0.09 off", unten + 0.09, {0, 1, 2, 4, 5}},
      {"the raised one", oben, {3}},
      {"0.11 off: none", unten + 0.11, {}},
  };
  for (const Fall& c : faelle) {
    DachHandle d;
    LDach(d, 3, 45, 50);
    ASSERT_EQ(BerechneDasDachNeu(d.d, 0), 1);
    std::vector<double> soll = traufhoehen(d.d);
    for (int32_t i : c.bewegt) soll[size_t(i)] += 15;
    EXPECT_EQ(Dach32TraufenGleicherHoeheVerschieben(d.d, c.hoehe, 15), d.d->Eindeckung->AnzahlFlaechen) << c.was;
    EXPECT_EQ(traufhoehen(d.d), soll) << c.was;
  }
  // The front's eaves shared by two faces: side 0 moves once in the run.
  DachHandle w;
  WalmDach(w);
  const double z = traufeZ(w.d, 0);
  DachGeometrie& g = *w.d->Eindeckung;
  g.AnzahlFlaechen = g.AnzahlKanten = g.AnzahlPunkte = 0;
  FlaecheAnhaengen(w.d, {{-50, -50, z}, {500, -50, z}, {500, 300, z + 350}, {300, 300, z + 350}}, EINDECKUNG,
                   {TRAUFE, GRAT, FIRST, GRAT});
  FlaecheAnhaengen(w.d, {{500, -50, z}, {1050, -50, z}, {700, 300, z + 350}, {500, 300, z + 350}}, EINDECKUNG,
                   {TRAUFE, GRAT, FIRST, GRAT});
  std::vector<double> soll = traufhoehen(w.d);
  soll[0] += 15;
  EXPECT_EQ(Dach32TraufenGleicherHoeheVerschieben(w.d, z, 15), 2);
  EXPECT_EQ(traufhoehen(w.d), soll);
  Dach fremd;
  EXPECT_EQ(Dach32TraufenGleicherHoeheVerschieben(fremd.d, unten, 15), 0);
}

// Gable sides keep their eaves; a side under two eaves edges of a face
// moves once.
TEST(DachKonturBearbeiten, EavesOfOneFace) {
  struct Fall {
    const char* was;
    bool geteilt;
    int32_t giebel;  // contour side made a gable after the computation
    double dz0;      // how far side 0 moves
  };
  const Fall faelle[] = {
      {"hip roof", false, -1, 25},
      {"its side a gable", false, 0, 0},
      {"another side a gable", false, 1, 25},
      {"eaves split in two over side 0", true, -1, 25},
  };
  for (const Fall& c : faelle) {
    DachHandle h;
    WalmDach(h);
    if (c.geteilt) GeteilteTraufe(h.d, traufeZ(h.d, 0), false, false);
    if (c.giebel >= 0) h.d->Konturseiten[c.giebel].Knicke[0].Neigung = 90;
    std::vector<double> soll = traufhoehen(h.d);
    soll[0] += c.dz0;
    bDach32VerschiebeTraufenDieserFlaeche(h.d, 0, 25);
    EXPECT_EQ(traufhoehen(h.d), soll) << c.was;
    // A side already moved in this run stays.
    std::vector<char> bewegt(4, 0);
    bewegt[0] = 1;
    ASSERT_EQ(TraufenDerFlaecheVerschieben(h.d, Dach32lSucheFlaecheZurKonturseite(0, h.d), 25, &bewegt), 1);
    EXPECT_EQ(traufhoehen(h.d), soll) << c.was;
  }
  DachHandle h;
  WalmDach(h);
  const std::vector<double> vorher = traufhoehen(h.d);
  for (int32_t s : {-1, 4, 99}) bDach32VerschiebeTraufenDieserFlaeche(h.d, s, 25);
  EXPECT_EQ(traufhoehen(h.d), vorher) << "no side, no move";
  EXPECT_EQ(h.d->AnzahlHilfskontur, 4);
}

// What the eaves dialog offers for the selected side.
TEST(DachKonturBearbeiten, TheDialogsTests) {
  struct Fall {
    const char* was;
    int32_t flaechen;  // 0 computed, 1 split front face, 2 front face round the corner
    int32_t giebel, seite;
    int32_t nurDiese, dieserFlaeche, traufe, gleicheHoehe;
  };
  const Fall faelle[] = {
      {"hip roof", 0, -1, 0, 1, 0, 1, 1},
      {"its side a gable", 0, 0, 0, 0, 0, 1, 1},
      {"split eaves", 1, -1, 0, 1, 1, 1, 0},
      {"round the corner", 2, -1, 0, 1, 1, 1, 0},
      {"round the corner, the other side a gable", 2, 1, 0, 1, 1, 1, 0},
      {"round the corner, this side a gable", 2, 0, 0, 0, 1, 1, 0},
      {"round the corner from side 1, side 0 a gable", 2, 0, 1, 0, 1, 1, 0},
      {"no such side", 0, -1, 4, 0, 0, 0, 1},
      {"no side", 0, -1, -1, 0, 0, 0, 1},
  };
  for (const Fall& c : faelle) {
    DachHandle h;
    WalmDach(h);
    const double z = traufeZ(h.d, 0), dicke = h.d->Generelles.DickeEindeckung;
    if (c.flaechen) GeteilteTraufe(h.d, z, c.flaechen == 2, false);
    if (c.giebel >= 0) h.d->Konturseiten[c.giebel].Knicke[0].Neigung = 90;
    h.d->AktiveKonturseite = c.seite;
    EXPECT_EQ(bDach32TestNurDieseTraufe(h.d), c.nurDiese) << c.was;
    EXPECT_EQ(bDach32TestTraufenDieserFlaeche(h.d), c.dieserFlaeche) << c.was;
    double neigung = 0, hoehe = -1;
    EXPECT_EQ(bDach32TraufeUeberGrundrissSeite(h.d, &neigung, &hoehe), c.traufe) << c.was;
    if (c.traufe) {
      EXPECT_NEAR(hoehe, z, 1e-9) << c.was;
      EXPECT_NEAR(neigung, h.d->Eindeckung->Flaechen[Dach32lSucheFlaecheZurKonturseite(c.seite, h.d)].Neigung, 1e-9);
    } else {
      EXPECT_EQ(neigung, 90.0) << c.was;
    }
    EXPECT_EQ(bDach32TestTraufenGleicherHoehe(h.d, z + dicke), c.gleicheHoehe) << c.was;
  }
  // A face with two eaves edges at the height counts once: with the right
  // face beside it, two faces.
  DachHandle h;
  WalmDach(h);
  const double z = traufeZ(h.d, 0);
  GeteilteTraufe(h.d, z, false, true);
  EXPECT_EQ(bDach32TestTraufenGleicherHoehe(h.d, z + h.d->Generelles.DickeEindeckung), 1);
  Dach fremd;
  double neigung = 0, hoehe = 0;
  EXPECT_EQ(bDach32TraufeUeberGrundrissSeite(fremd.d, &neigung, &hoehe), 0);
  EXPECT_EQ(neigung, 90.0);
  EXPECT_EQ(bDach32TestNurDieseTraufe(fremd.d), 0);
  EXPECT_EQ(bDach32TestTraufenDieserFlaeche(fremd.d), 0);
  EXPECT_EQ(bDach32TestTraufenGleicherHoehe(fremd.d, z), 0);
}

}  // namespace
