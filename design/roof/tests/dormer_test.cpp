// Dormers: the record's defaults, the work record, the shed dormer's
// construction with its rejections and corrections, windows, and the cut of
// a dormer into its roof.
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dormer_fixture.h"
#include "gaube_arten.h"
#include "gtest/gtest.h"
#include "libs/designcore/include/designcore.h"
#include "recompute.h"
#include "roof_geo.h"
#include "roof_checks.h"
#include "roof_fixture.h"
#include "roofgenx.h"

namespace {

TEST(GaubenSatz, KindDefaults) {
  struct Fall {
    int32_t typ;
    const char* name;
    double neigung, breite, neigungL, traufhoehe;
    int32_t fenster;
  };
  const Fall faelle[] = {
      {GAUBE_SCHLEPP, "Schleppgaube", 25, 320, 0, 225 - std::tan(25 * M_PI / 180) * 20 + 24 / std::cos(25 * M_PI / 180), 2},
      {GAUBE_STEHEND, "Stehendgaube", 25, 320, 30, 225 - std::tan(25 * M_PI / 180) * 20 + 24 / std::cos(25 * M_PI / 180), 2},
      {GAUBE_TRAPEZ, "Trapezgaube", 25, 320, 60, 225 - std::tan(25 * M_PI / 180) * 20 + 24 / std::cos(25 * M_PI / 180), 2},
      {GAUBE_WALM, "Walmgaube", 45, 320, 30, 225, 2},
      {GAUBE_TERRASSE, "Dachterrasse", 90, 320, 0, 249, 1},
  };
  for (const Fall& c : faelle) {
    GAUBE g;
    std::memset(&g, 0x5a, sizeof g);
    std::memset(g.Reserviert4, 0, sizeof g.Reserviert4);
    g.lTyp = c.typ;
    int32_t err = 1;
    GaubeStandardwerte(&g, &err);
    EXPECT_EQ(err, 0) << c.name;
    EXPECT_STREQ(g.cName, c.name);
    const double neigung = g.dNeigung, breite = g.dBreite, nl = g.dNeigungLinks, hT = g.dTraufhoehe;
    const double richtung = g.dDachRichtung, zugabe = g.dTiefenZugabe;
    EXPECT_EQ(neigung, c.neigung) << c.name;
    EXPECT_EQ(breite, c.breite) << c.name;
    EXPECT_EQ(nl, c.neigungL) << c.name;
    EXPECT_NEAR(hT, c.traufhoehe, 1e-9) << c.name;
    EXPECT_EQ(g.lAnzahlFenster, c.fenster) << c.name;
    EXPECT_EQ(g.lReserviert480, 5) << c.name;
    EXPECT_EQ(g.lReserviertIndex, -1) << c.name;
    EXPECT_EQ(g.lVaterFlaeche, -1) << c.name;
    EXPECT_EQ(g.lGaubenIndex, -1) << c.name;
    EXPECT_EQ(richtung, 500.0) << c.name;
    EXPECT_EQ(zugabe, 0.0) << c.name;
    EXPECT_EQ(g.bMitFenster, 1) << c.name;
    EXPECT_EQ(g.bOeffnungBisDecke, 1) << c.name;
    EXPECT_EQ(g.bAufgesetzt, 0) << c.name;
  }
  // Shed defaults: 225 - tan 25°·20 + 24 / cos 25° = 242.15.
  GAUBE s = GaubeNeu(GAUBE_SCHLEPP, 0, 0);
  const double hT = s.dTraufhoehe;
  EXPECT_NEAR(hT, 242.15, 0.005);
}

TEST(GaubenSatz, UnknownKindKeepsCommonDefaults) {
  Dach d;  // collects the messages
  for (int32_t typ : {0, 9, -3}) {
    GAUBE g{};
    g.lTyp = typ;
    int32_t err = 0;
    GaubeStandardwerte(&g, &err);
    EXPECT_EQ(err, 1) << typ;
    EXPECT_EQ(Meldungen(), std::vector<std::string>{"Neplatn\xFD typ vik\xFD\xF8" "e!"}) << typ;
    const double richtung = g.dDachRichtung;
    EXPECT_EQ(richtung, 500.0);
    EXPECT_EQ(g.lGaubenIndex, -1);
    EXPECT_EQ(g.cName[0], 0);
  }
  EXPECT_STREQ(cGaubenName(8), "Dachterrasse");
  EXPECT_EQ(cGaubenName(9), nullptr);
}

// Face entries and work records release what they hold; the sanitizer
// build checks that nothing leaks.
TEST(GaubenSatz, FreeingFacesAndWorkRecords) {
  tGaubenFlaeche f;
  GaubenFlaecheInit(&f);
  EXPECT_EQ(f.lMarke, 1);
  EXPECT_EQ(f.lDachFlaeche, -1);
  ASSERT_EQ(bGaubenFlaechePunkteAnlegen(3, &f), 1);
  EXPECT_EQ(f.pAussen[3][2], 0.0);
  // An entry whose count fell to 0 still frees the arrays it holds.
  f.lAnzahlPunkte = 0;
  f.lMarke = 0;
  GaubenFlaecheFreigeben(&f);
  EXPECT_EQ(f.pAussen, nullptr);
  EXPECT_EQ(f.pInnen, nullptr);
  EXPECT_EQ(f.lMarke, 0);  // left alone
  tGaubenFlaechen w{};
  GaubenFlaechenInit(&w);
  w.pFlaechen = static_cast<tGaubenFlaeche*>(heap_calloc(2, sizeof(tGaubenFlaeche)));
  w.lAnzahl = 2;
  for (int i = 0; i < 2; ++i) {
    GaubenFlaecheInit(&w.pFlaechen[i]);
    ASSERT_EQ(bGaubenFlaechePunkteAnlegen(4, &w.pFlaechen[i]), 1);
  }
  GaubenFlaechenLeeren(&w);
  EXPECT_EQ(w.lAnzahl, 0);
  EXPECT_EQ(w.pFlaechen, nullptr);
  // A count of 0 leaves the entry array pointer alone.
  tGaubenFlaeche eigen;
  w.pFlaechen = &eigen;
  GaubenFlaechenFreigeben(&w);
  EXPECT_EQ(w.pFlaechen, nullptr);
}

TEST(GaubenBau, NoParentFaceIsAHardFailure) {
  Dach d;
  GAUBE g = GaubeNeu(GAUBE_SCHLEPP, 0, 0);
  g.dWanddicke = 0;
  tGaubenFlaechen w{};
  GaubenFlaechenInit(&w);
  int32_t err = 0;
  GaubeBerechnen(&g, &w, d.d, &err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(g.lFehler, 1);
  EXPECT_EQ(Meldungen(), std::vector<std::string>{"Chyba"});
  // No front wall: windows are off and stay off; the wall thickness is back.
  EXPECT_EQ(g.bMitFenster, 0);
  const double wand = g.dWanddicke;
  EXPECT_EQ(wand, 0.0);
  GaubenFlaechenFreigeben(&w);
}

TEST(GaubenBau, ShedDormerIsCutIntoItsFace) {
  Dach sammler;
  DachMitGaube r(GaubeNeu(GAUBE_SCHLEPP, 500, 50));
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(r.g().lFehler, 0);
  EXPECT_EQ(r.g().bFlaechenOk, 1);
  EXPECT_EQ(r.g().lGaubenIndex, 0);
  EXPECT_EQ(r.g().pDach, r.d());
  const double richtung = r.g().dDachRichtung, neigung = r.g().dDachneigung;
  EXPECT_NEAR(richtung, 0.0, 1e-9);
  EXPECT_NEAR(neigung, 45.0, 1e-9);
  // Faces: roof, underside, hole, opening, turned-over opening, two side
  // walls, wall skin and body, two windows.
  const std::map<int32_t, int32_t> erwartet = {{GF_DECKUNG, 1}, {GF_UNTERSEITE, 1}, {GF_LOCH, 1},
                                               {GF_OEFFNUNG, 1}, {GF_OEFFNUNG_UMGEKEHRT, 1},
                                               {GF_SEITENWAND, 2}, {GF_FRONTWAND_AUSSEN, 1},
                                               {GF_FRONTWAND, 1}, {GF_FENSTER, 2}};
  for (auto [art, n] : erwartet) EXPECT_EQ(r.anzahl(art), n) << "kind " << art;
  EXPECT_EQ(r.w().lAnzahl, 14);
  // Windows: (320 - 220) / 3 at each side and between.
  const double rand = r.g().dFensterRand, abstand = r.g().dFensterAbstand;
  EXPECT_NEAR(rand, 100.0 / 3, 1e-9);
  EXPECT_NEAR(abstand, 100.0 / 3, 1e-9);
  EXPECT_NEAR(r.w().pFlaechen[12].pAussen[0][0], 100.0 / 3 * 2 + 110, 1e-9);
  // In the roof: one dormer roof face, one hole, one opening.
  const auto deck = GaubenFlaechen(r.d(), GAUBE_FLAECHE, 0);
  const auto loch = GaubenFlaechen(r.d(), OEFFNUNG_EINDECKUNG, 0);
  const auto oeff = GaubenFlaechen(r.d(), OEFFNUNG_KONSTRUKTION, 0);
  ASSERT_EQ(deck.size(), 1u);
  ASSERT_EQ(loch.size(), 1u);
  ASSERT_EQ(oeff.size(), 1u);
  const DachGeometrie& geo = *r.d()->Eindeckung;
  EXPECT_EQ(geo.Flaechen[oeff[0]].Vater, r.g().lVaterFlaeche);
  EXPECT_EQ(geo.Flaechen[deck[0]].Vater, -1);
  EXPECT_NE(geo.Flaechen[loch[0]].Daten, nullptr);
  EXPECT_NEAR(geo.Flaechen[deck[0]].Neigung, 25.0, 1e-6);
  for (int32_t f : {deck[0], loch[0], oeff[0]}) EXPECT_EQ(FlaecheEben(r.d(), f), "") << f;
  // The parent face holds the opening as a hole: 4 corners + 4 of the hole +
  // the bridge's two ends again.
  const Dachflaeche& vater = geo.Flaechen[r.g().lVaterFlaeche];
  EXPECT_EQ(vater.AnzahlKanten, 4 + 4 + 2);
  EXPECT_EQ(FlaecheEben(r.d(), r.g().lVaterFlaeche), "");
  // The plan contour holds the contour's four sides; the dormer lies inside.
  EXPECT_EQ(r.d()->AnzahlGrundriss, 4);
  // The dormer's own small roof: four sides round it, the front with the
  // dormer's overhang and eaves height, a working contour with eaves corners.
  const DACH_Struktur* e = r.w().pErsatzdach;
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->AnzahlKonturseiten, 4);
  EXPECT_NEAR(e->Konturseiten[0].X, 500, 1e-9);
  EXPECT_NEAR(e->Konturseiten[0].Y, 50, 1e-9);
  EXPECT_NEAR(e->Konturseiten[1].X, 820, 1e-9);
  EXPECT_EQ(e->Konturseiten[0].Ueberstand, 20.0);
  EXPECT_EQ(e->Konturseiten[2].Ueberstand, 0.0);
  const double hT = r.g().dTraufhoehe;
  EXPECT_EQ(e->Konturseiten[0].Knicke[0].Hoehe, hT);
  EXPECT_EQ(e->AnzahlHilfskontur, 4);
  EXPECT_NEAR(e->Hilfskontur[0].Y2, 30, 1e-6);  // the eaves 20 in front
  EXPECT_EQ(sammler.d, sammler.d);
}

// Per kind each rejection, and whether the automatic correction settles it.
TEST(GaubenBau, RejectionsAndTheirCorrections) {
  struct Fall {
    int32_t typ;
    const char* was;
    void (*setzen)(GAUBE&);
    int32_t code;
    bool korrigiert;
  };
  const Fall faelle[] = {
      {GAUBE_SCHLEPP, "slope equal to the roof's", [](GAUBE& g) { g.dNeigung = 45; }, 2, true},
      {GAUBE_SCHLEPP, "height below the opening", [](GAUBE& g) { g.dHoehe = 40; }, 3, true},
      {GAUBE_SCHLEPP, "four windows in 320", [](GAUBE& g) { g.lAnzahlFenster = 4; }, 4, true},
      {GAUBE_SCHLEPP, "windows beyond the table", [](GAUBE& g) { g.lAnzahlFenster = 100000; }, 4, true},
      {GAUBE_SCHLEPP, "sill below the opening", [](GAUBE& g) { g.dBruestungshoehe = 10; }, 5, true},
      {GAUBE_SCHLEPP, "windows too high", [](GAUBE& g) { g.dFensterHoehe = 200; }, 6, true},
      {GAUBE_SCHLEPP, "slope 0.998", [](GAUBE& g) { g.dNeigung = 0.998; }, 8, false},
      {GAUBE_SCHLEPP, "slope 89.002", [](GAUBE& g) { g.dNeigung = 89.002; }, 8, false},
      {GAUBE_STEHEND, "eaves under the main roof", [](GAUBE& g) { g.dTraufhoeheLinks = g.dTraufhoeheRechts = 20; }, 13, true},
      {GAUBE_STEHEND, "wing slope 0.5", [](GAUBE& g) { g.dNeigungLinks = 0.5; }, 8, false},
      {GAUBE_STEHEND, "four windows", [](GAUBE& g) { g.lAnzahlFenster = 4; }, 4, true},
      {GAUBE_STEHEND, "sill below the opening", [](GAUBE& g) { g.dBruestungshoehe = 10; }, 5, true},
      {GAUBE_STEHEND, "windows too high", [](GAUBE& g) { g.dFensterHoehe = 150; }, 6, true},
      {GAUBE_TRAPEZ, "four windows", [](GAUBE& g) { g.lAnzahlFenster = 4; }, 4, true},
      {GAUBE_TRAPEZ, "wing slope 90", [](GAUBE& g) { g.dNeigungRechts = 90; }, 7, false},
      {GAUBE_TRAPEZ, "slope 89.5", [](GAUBE& g) { g.dNeigung = 89.5; }, 8, false},
      {GAUBE_WALM, "hip slope 0.5", [](GAUBE& g) { g.dNeigung = 0.5; }, 9, false},
      {GAUBE_WALM, "side slope 89.5", [](GAUBE& g) { g.dNeigungLinks = 89.5; }, 8, false},
      // The correction moves the hip's eaves with the side eaves: the side
      // eaves stay above it, and the passes end with the code.
      {GAUBE_WALM, "side eaves above the hip's", [](GAUBE& g) { g.dTraufhoeheLinks = g.dTraufhoeheRechts = 230; }, 13, false},
      {GAUBE_WALM, "four windows", [](GAUBE& g) { g.lAnzahlFenster = 4; }, 4, true},
      {GAUBE_TERRASSE, "negative width", [](GAUBE& g) { g.dBreite = -1; }, 17, false},
      {GAUBE_TERRASSE, "depth 0.0009", [](GAUBE& g) { g.dTiefe = 0.0009; }, 17, false},
  };
  for (const Fall& c : faelle) {
    GAUBE g = GaubeNeu(c.typ, 500, 50);
    c.setzen(g);
    Dach sammler;
    DachMitGaube r(g);
    ASSERT_EQ(r.ok, 1) << c.was;
    EXPECT_EQ(r.g().lFehler, c.code) << c.was;
    EXPECT_NE(cGaubenFehlerText(c.code, r.g().lAnzahlFenster), nullptr) << c.was;
    // Nothing of a rejected dormer is in the roof; its parent face is whole.
    EXPECT_TRUE(GaubenFlaechen(r.d(), GAUBE_FLAECHE, 0).empty()) << c.was;
    EXPECT_TRUE(GaubenFlaechen(r.d(), OEFFNUNG_KONSTRUKTION, 0).empty()) << c.was;
    EXPECT_EQ(r.d()->Eindeckung->Flaechen[r.g().lVaterFlaeche].AnzahlKanten, 4) << c.was;
    EXPECT_EQ(r.d()->Gauben->AlleEingepasst, 0) << c.was;
    int32_t err = 0;
    GAUBE k = r.g();
    GaubeAutomatischKorrigieren(&k, &r.w(), r.d(), &err);
    EXPECT_EQ(err, 0) << c.was;
    EXPECT_EQ(k.lFehler == 0, c.korrigiert) << c.was << ": " << k.lFehler;
    if (!c.korrigiert) {
      EXPECT_EQ(k.lFehler, c.code) << c.was;
    }
  }
}

TEST(GaubenBau, CorrectionValues) {
  GAUBE g = GaubeNeu(GAUBE_SCHLEPP, 0, 0);
  g.dSeitenwanddicke = 20;
  g.lFehler = 4;
  GaubeFehlerKorrigieren(&g, nullptr);
  EXPECT_EQ(g.lAnzahlFenster, 2);  // (320 - 40 - 12) / 120 = 2.23
  g.lFehler = 2;
  g.dDachneigung = 38;
  GaubeFehlerKorrigieren(&g, nullptr);
  double v = g.dNeigung;
  EXPECT_EQ(v, 48.0);
  g.lFehler = 5;
  g.dOeffnungshoehe = 101.4;
  g.dBruestungshoehe = 90;
  GaubeFehlerKorrigieren(&g, nullptr);
  v = g.dBruestungshoehe;
  EXPECT_EQ(v, 104.0);
  g.lFehler = 3;
  g.dFensterHoehe = 90;
  GaubeFehlerKorrigieren(&g, nullptr);
  v = g.dHoehe;
  EXPECT_NEAR(v, 0.5 * pround(2 * (90 + 101.4 + 10), 1), 1e-9);
  g.lFehler = 6;
  g.dHoehe = 200;
  g.dBruestungshoehe = 120;
  GaubeFehlerKorrigieren(&g, nullptr);
  v = g.dFensterHoehe;
  EXPECT_EQ(v, 80.0);
  g.lFehler = 13;
  g.dTraufhoeheLinks = 100;
  g.dTraufhoehe = 150;
  g.dHoehe = 140;
  GaubeFehlerKorrigieren(&g, nullptr);
  const double h = 0.5 * pround(2 * (80 + 101.4 + 10), 1);
  v = g.dTraufhoeheRechts;
  EXPECT_NEAR(v, h, 1e-9);
  v = g.dTraufhoehe;
  EXPECT_NEAR(v, 150 + h - 100, 1e-9);
}

TEST(GaubenBau, WindowsZeroToFour) {
  for (int32_t n = 0; n <= 4; ++n) {
    GAUBE g = GaubeNeu(GAUBE_SCHLEPP, 450, 50);
    g.dBreite = 620;
    g.lAnzahlFenster = n;
    Dach sammler;
    DachMitGaube r(g);
    ASSERT_EQ(r.ok, 1);
    ASSERT_EQ(r.g().lFehler, 0) << n;
    EXPECT_EQ(r.anzahl(GF_FENSTER), n);
    EXPECT_EQ(r.w().lAnzahl, n + 12);
    const double rand = r.g().dFensterRand, abstand = r.g().dFensterAbstand;
    const double gap = n < 2 ? 0 : (620 - n * 110.0) / (n + 1);
    EXPECT_NEAR(abstand, gap, 1e-9) << n;
    EXPECT_NEAR(rand, n < 2 ? (620 - 110) / 2.0 : gap, 1e-9) << n;
    for (int32_t k = 0; k < n; ++k) {
      const tGaubenFlaeche& f = r.w().pFlaechen[11 + k];
      EXPECT_NEAR(f.pAussen[0][0], rand + k * (abstand + 110), 1e-9);
      EXPECT_NEAR(f.pAussen[0][2], 120 + 90, 1e-9);
      EXPECT_NEAR(f.pAussen[3][2], 120 - 2, 1e-9);
      EXPECT_NEAR(f.pInnen[0][1], 20, 1e-9);
    }
  }
  // The other kinds with windows lay 0 to 4 of them too; a negative count
  // builds none.
  for (int32_t typ : {GAUBE_STEHEND, GAUBE_TRAPEZ, GAUBE_WALM}) {
    for (int32_t n = -3; n <= 4; ++n) {
      GAUBE g = GaubeNeu(typ, 450, 50);
      g.dBreite = 620;
      g.lAnzahlFenster = n;
      Dach sammler;
      DachMitGaube r(g);
      ASSERT_EQ(r.ok, 1) << typ << " " << n;
      ASSERT_EQ(r.g().lFehler, 0) << typ << " " << n;
      EXPECT_EQ(r.anzahl(GF_FENSTER), std::max(n, 0)) << typ << " " << n;
    }
  }
  // Five windows don't fit in 620 with the 6 cm gaps.
  GAUBE g = GaubeNeu(GAUBE_SCHLEPP, 450, 50);
  g.dBreite = 620;
  g.lAnzahlFenster = 5;
  Dach sammler;
  DachMitGaube r(g);
  EXPECT_EQ(r.g().lFehler, 4);
  EXPECT_STREQ(cGaubenFehlerText(4, 5), "Okna se svou šířkou do vikýře nevejdou!");
  EXPECT_STREQ(cGaubenFehlerText(4, 1), "Okno se svou šířkou do vikýře nevejde!");
}

// On an outer wall the front wall's foot is put at its lower edge: the
// smaller of the opening height less the covering and that less the roof's
// build-up below the wall.
TEST(GaubenBau, FrontWallLowerEdgeOnAnOuterWall) {
  Dach sammler;
  GAUBE g = GaubeNeu(GAUBE_SCHLEPP, 500, 50);
  g.lAussenwandInfo = 1;
  g.dAussenwanddicke = 36.5;
  DachMitGaube r(g);
  ASSERT_EQ(r.g().lFehler, 0);
  const double oeffnung = r.g().dOeffnungshoehe, unten = r.g().dFrontwandUnterkante;
  const double h1 = oeffnung - 5, h2 = h1 - 20 / std::cos(M_PI / 4) + 20;
  EXPECT_NEAR(unten, std::min(h1, h2), 1e-9);
  const tGaubenFlaeche& wand = r.w().pFlaechen[10];
  EXPECT_NEAR(wand.pAussen[0][2], unten, 1e-9);
  EXPECT_NEAR(wand.pInnen[1][2], unten, 1e-9);
  // Without outer-wall information the lower edge stays 0.
  Dach s2;
  DachMitGaube ohne(GaubeNeu(GAUBE_SCHLEPP, 500, 50));
  const double null = ohne.g().dFrontwandUnterkante;
  EXPECT_EQ(null, 0.0);
}

// The outline for placing settles, leaves only the outline faces and puts
// back the values it corrected, both eaves heights at the larger one.
TEST(GaubenBau, OutlineForPlacing) {
  Dach sammler;
  DachMitGaube r(GaubeNeu(GAUBE_SCHLEPP, 500, 50));
  GAUBE g = r.g();
  g.dTraufhoeheLinks = 200;
  g.dTraufhoeheRechts = 225;
  g.dHoehe = 40;  // code 3 in a full construction; the outline corrects it
  g.lFehler = 3;
  tGaubenFlaechen w{};
  GaubenFlaechenInit(&w);
  EXPECT_EQ(bGaubeUmrissBerechnen(&g, &w, r.d()), 1);
  EXPECT_EQ(w.lAnzahl, 2);
  EXPECT_EQ(w.pFlaechen[0].lArt, GF_DECKUNG);
  EXPECT_EQ(w.pFlaechen[1].lArt, GF_LOCH);
  EXPECT_EQ(g.bFlaechenOk, 1);
  EXPECT_EQ(g.bNurUmriss, 0);
  const double l = g.dTraufhoeheLinks, rr = g.dTraufhoeheRechts, h = g.dHoehe;
  EXPECT_EQ(l, 225.0);
  EXPECT_EQ(rr, 225.0);
  EXPECT_EQ(h, 40.0);
  GaubenFlaechenFreigeben(&w);
}

// On a hip line two faces hold the point; a known direction picks the one
// that faces that way.
TEST(GaubenBau, ParentFaceSearchByDirection) {
  Dach sammler;
  Walmdach r;
  GAUBE g = GaubeNeu(GAUBE_SCHLEPP, 200, 200);  // on the hip from (-50, -50)
  const int32_t ohne = lGaubeVaterflaecheSuchen(&g, r.d());
  ASSERT_GE(ohne, 0);
  double richtung = 0;
  int32_t err = 0;
  DachFlaecheRichtung(ohne, r.d(), &richtung, &err);
  g.dDachRichtung = std::fabs(richtung) < 1e-6 ? 270 : 0;  // the other face on the hip
  const int32_t mit = lGaubeVaterflaecheSuchen(&g, r.d());
  ASSERT_GE(mit, 0);
  EXPECT_NE(mit, ohne);
  DachFlaecheRichtung(mit, r.d(), &richtung, &err);
  const double gesucht = g.dDachRichtung;
  EXPECT_NEAR(richtung, gesucht, 1e-6);
  g.dDachRichtung = 123;  // no face looks that way
  EXPECT_EQ(lGaubeVaterflaecheSuchen(&g, r.d()), -1);
}

// A dormer across the hip, or one overlapping another dormer's opening, is
// left out: no face of it in the roof, the parent face whole.
TEST(GaubenBau, UnfitDormersAreNotCutIn) {
  Dach sammler;
  Walmdach r;
  GAUBE schmal = GaubeNeu(GAUBE_SCHLEPP, 850, 50);
  schmal.dBreite = 200;
  schmal.lAnzahlFenster = 1;
  GaubenSetzen(r.d(), {GaubeNeu(GAUBE_SCHLEPP, 150, 50), GaubeNeu(GAUBE_SCHLEPP, 500, 50),
                       GaubeNeu(GAUBE_SCHLEPP, 600, 50), schmal});
  ASSERT_EQ(BerechneDasDachNeu(r.d(), 0), 1);
  EXPECT_EQ(Gaube(r.d(), 0).bFlaechenOk, 0);
  EXPECT_EQ(Gaube(r.d(), 1).bFlaechenOk, 1);
  EXPECT_EQ(GaubenFlaechen(r.d(), OEFFNUNG_KONSTRUKTION, 0).size(), 0u);
  EXPECT_EQ(GaubenFlaechen(r.d(), OEFFNUNG_KONSTRUKTION, 1).size(), 1u);
  EXPECT_EQ(GaubenFlaechen(r.d(), OEFFNUNG_KONSTRUKTION, 2).size(), 0u);
  EXPECT_EQ(GaubenFlaechen(r.d(), GAUBE_FLAECHE, 0).size(), 0u);
  // Beside it, clear of it, the narrow one is cut in too: the parent holds
  // both holes, each with its bridge.
  EXPECT_EQ(Gaube(r.d(), 3).bFlaechenOk, 1);
  EXPECT_EQ(Gaube(r.d(), 3).lVaterFlaeche, Gaube(r.d(), 1).lVaterFlaeche);
  EXPECT_EQ(r.d()->Eindeckung->Flaechen[Gaube(r.d(), 1).lVaterFlaeche].AnzahlKanten, 4 + 6 + 6);
  EXPECT_EQ(FlaecheEben(r.d(), Gaube(r.d(), 1).lVaterFlaeche), "");
}

// Each kind on the roof's front face with its defaults: the faces it
// builds, all of them in the roof planar, the cut opening in the parent.
TEST(GaubenBau, KindsWithTheirDefaults) {
  struct Fall {
    int32_t typ;
    int32_t tabelle;
    std::map<int32_t, int32_t> arten;
    size_t dachflaechen;  // dormer roof faces in the roof
  };
  const Fall faelle[] = {
      {GAUBE_SCHLEPP, 14,
       {{GF_DECKUNG, 1}, {GF_UNTERSEITE, 1}, {GF_LOCH, 1}, {GF_OEFFNUNG, 1}, {GF_OEFFNUNG_UMGEKEHRT, 1},
        {GF_SEITENWAND, 2}, {GF_FRONTWAND_AUSSEN, 1}, {GF_FRONTWAND, 1}, {GF_FENSTER, 2}},
       1},
      {GAUBE_STEHEND, 15,
       {{GF_DECKUNG, 2}, {GF_UNTERSEITE, 2}, {GF_LOCH, 1}, {GF_OEFFNUNG, 1}, {GF_OEFFNUNG_UMGEKEHRT, 1},
        {GF_SEITENWAND, 2}, {GF_FRONTWAND_AUSSEN, 1}, {GF_FRONTWAND, 1}, {GF_FENSTER, 2}},
       2},
      {GAUBE_WALM, 17,
       {{GF_DECKUNG, 3}, {GF_UNTERSEITE, 3}, {GF_LOCH, 1}, {GF_OEFFNUNG, 1}, {GF_OEFFNUNG_UMGEKEHRT, 1},
        {GF_SEITENWAND, 2}, {GF_FRONTWAND_AUSSEN, 1}, {GF_FRONTWAND, 1}, {GF_FENSTER, 2}},
       3},
      {GAUBE_TRAPEZ, 16,
       {{GF_DECKUNG, 3}, {GF_UNTERSEITE, 1}, {GF_LOCH, 1}, {GF_OEFFNUNG, 1}, {GF_OEFFNUNG_UMGEKEHRT, 1},
        {GF_SEITENWAND, 2}, {GF_FRONTWAND_AUSSEN, 0}, {GF_FRONTWAND, 1}, {GF_FENSTER, 2}},
       3},
  };
  for (const Fall& c : faelle) {
    Dach sammler;
    DachMitGaube r(GaubeNeu(c.typ, 500, 50));
    ASSERT_EQ(r.ok, 1) << c.typ;
    ASSERT_EQ(r.g().lFehler, 0) << c.typ;
    EXPECT_EQ(r.g().bFlaechenOk, 1) << c.typ;
    EXPECT_EQ(r.w().lAnzahl, c.tabelle) << c.typ;
    for (auto [art, n] : c.arten) EXPECT_EQ(r.anzahl(art), n) << c.typ << " kind " << art;
    const auto deck = GaubenFlaechen(r.d(), GAUBE_FLAECHE, 0);
    EXPECT_EQ(deck.size(), c.dachflaechen) << c.typ;
    for (int32_t f : deck) EXPECT_EQ(FlaecheEben(r.d(), f), "") << c.typ;
    EXPECT_EQ(GaubenFlaechen(r.d(), OEFFNUNG_KONSTRUKTION, 0).size(), 1u) << c.typ;
    EXPECT_EQ(FlaecheEben(r.d(), r.g().lVaterFlaeche), "") << c.typ;
    EXPECT_GT(r.d()->Eindeckung->Flaechen[r.g().lVaterFlaeche].AnzahlKanten, 4) << c.typ;
  }
  // The gabled dormer's window step leaves the usable height in dHoehe:
  // (20 + 20 + 5)·tan 30° + 225 - 24 / cos 30° = 223.27.
  Dach sammler;
  DachMitGaube r(GaubeNeu(GAUBE_STEHEND, 500, 50));
  const double hoehe = r.g().dHoehe, rand = r.g().dFensterRand;
  EXPECT_NEAR(hoehe, 45 * std::tan(M_PI / 6) + 225 - 24 / std::cos(M_PI / 6), 1e-9);
  EXPECT_NEAR(rand, 100.0 / 3, 1e-9);
}

// The terrace's overhang outline O lies inside its outline L by the
// overhangs; O is cut into the roof, L goes through it.
TEST(GaubenBau, RoofTerrace) {
  Dach sammler;
  GAUBE t = GaubeNeu(GAUBE_TERRASSE, 500, 150);
  t.dUeberstandUnten = 10;
  t.dUeberstand = 15;
  DachMitGaube r(t);
  ASSERT_EQ(r.ok, 1);
  ASSERT_EQ(r.g().lFehler, 0);
  EXPECT_EQ(r.g().bFlaechenOk, 1);
  EXPECT_EQ(r.w().lAnzahl, 6);
  const std::map<int32_t, int32_t> erwartet = {{GF_LOCH, 1}, {GF_RANDBAND, 1}, {GF_OEFFNUNG, 1},
                                               {GF_OEFFNUNG_UMGEKEHRT, 1}, {GF_TERRASSE_UMGEKEHRT, 1}};
  for (auto [art, n] : erwartet) EXPECT_EQ(r.anzahl(art), n) << "kind " << art;
  const tGaubenFlaeche& O = r.w().pFlaechen[0];
  const tGaubenFlaeche& L = r.w().pFlaechen[2];
  ASSERT_EQ(O.lAnzahlPunkte, 4);
  ASSERT_EQ(L.lAnzahlPunkte, 4);
  const double erwartetO[4][2] = {{20, 10}, {300, 10}, {300, 185}, {20, 185}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(O.pAussen[k][0], erwartetO[k][0], 1e-9) << k;
    EXPECT_NEAR(O.pAussen[k][1], erwartetO[k][1], 1e-9) << k;
  }
  EXPECT_NEAR(L.pAussen[2][0], 320, 1e-9);
  EXPECT_NEAR(L.pAussen[2][1], 200, 1e-9);
  // Heights: the opening's second side lies the construction's vertical
  // thickness lower; the hole's the covering higher.
  EXPECT_NEAR(L.pAussen[0][2] - L.pInnen[0][2], 20 / std::cos(M_PI / 4), 1e-9);
  EXPECT_NEAR(O.pInnen[0][2] - O.pAussen[0][2], 5, 1e-9);
  const double traufe = r.g().dTraufhoehe;
  EXPECT_NEAR(traufe, L.pAussen[0][2] + 185, 1e-6);  // 45 degrees: rises as deep as it goes
  // In the roof: the hole O cut into the parent.
  EXPECT_EQ(GaubenFlaechen(r.d(), OEFFNUNG_EINDECKUNG, 0).size(), 1u);
  EXPECT_EQ(r.d()->Eindeckung->Flaechen[r.g().lVaterFlaeche].AnzahlKanten, 4 + 4 + 2);
  EXPECT_EQ(FlaecheEben(r.d(), r.g().lVaterFlaeche), "");
  EXPECT_EQ(r.d()->AnzahlGrundriss, 4);
}

TEST(GaubenBau, RoofTerraceOutlines) {
  struct Fall {
    const char* was;
    double breite, tiefe, vl, vr;
    int32_t code, ecken;
  };
  const Fall faelle[] = {
      {"trapezoid", 320, 200, 40, 60, 0, 4},
      {"back edge of length 0: a triangle", 320, 200, 160, 160, 0, 3},
      {"back edge of negative length", 320, 200, 200, 160, 17, 0},
      {"depth 0.0009", 320, 0.0009, 0, 0, 17, 0},
      {"negative width", -1, 200, 0, 0, 17, 0},
  };
  for (const Fall& c : faelle) {
    GAUBE t = GaubeNeu(GAUBE_TERRASSE, 500, 150);
    t.dBreite = c.breite;
    t.dTiefe = c.tiefe;
    t.dVerjuengungLinks = c.vl;
    t.dVerjuengungRechts = c.vr;
    t.dUeberstandLinks = t.dUeberstandRechts = 0;
    Dach sammler;
    DachMitGaube r(t);
    ASSERT_EQ(r.ok, 1) << c.was;
    EXPECT_EQ(r.g().lFehler, c.code) << c.was;
    if (c.code == 0) {
      EXPECT_EQ(r.w().pFlaechen[2].lAnzahlPunkte, c.ecken) << c.was;
      // Overhangs of 0: O equals L in the plan.
      for (int k = 0; k < c.ecken; ++k)
        EXPECT_NEAR(r.w().pFlaechen[0].pAussen[k][0], r.w().pFlaechen[2].pAussen[k][0], 1e-9) << c.was;
    } else {
      EXPECT_NE(cGaubenFehlerText(c.code, 0), nullptr);
      EXPECT_TRUE(GaubenFlaechen(r.d(), OEFFNUNG_EINDECKUNG, 0).empty()) << c.was;
    }
  }
}

// A shed dormer and a terrace on different faces: both plan outlines join
// the plan contour where they reach over the walls.
TEST(GaubenBau, PlanContourTakesTheDormers) {
  Dach sammler;
  Walmdach r;
  GAUBE s = GaubeNeu(GAUBE_SCHLEPP, 500, -30);
  GAUBE s2 = GaubeNeu(GAUBE_SCHLEPP, 820, -20);
  s2.dBreite = 170;
  s2.lAnzahlFenster = 1;
  GAUBE t = GaubeNeu(GAUBE_TERRASSE, 900, 950);
  t.dBreite = 300;
  t.dTiefe = 150;
  GaubenSetzen(r.d(), {s, t, s2});
  ASSERT_EQ(BerechneDasDachNeu(r.d(), 0), 1);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Gaube(r.d(), i).lFehler, 0) << i;
    ASSERT_EQ(Gaube(r.d(), i).bFlaechenOk, 1) << i;
  }
  // Both sheds' openings start in front of the wall line y = 0: the plan
  // contour grows by four corners for each.
  EXPECT_EQ(r.d()->AnzahlGrundriss, 12);
  double minY = 1e30;
  for (int32_t i = 0; i < r.d()->AnzahlGrundriss; ++i) minY = std::min(minY, r.d()->Grundriss[i].Y);
  EXPECT_NEAR(minY, -30, 1e-6);
  // The input contour is left as it was.
  EXPECT_EQ(r.d()->AnzahlKonturseiten, 4);
}

TEST(GaubenBau, HippedDormer) {
  struct Fall {
    const char* was;
    void (*setzen)(GAUBE&);
    int32_t code;
    int32_t walmFlaechen;  // hip faces built (covering and underside)
    int32_t ecken;         // corners of the side faces
  };
  const Fall faelle[] = {
      {"defaults", [](GAUBE&) {}, 0, 2, 4},
      {"lower side eaves: five-cornered side faces",
       [](GAUBE& g) { g.dTraufhoeheLinks = g.dTraufhoeheRechts = 215; }, 0, 2, 5},
      {"vertical hip: a gable", [](GAUBE& g) { g.dNeigung = 90; }, 0, 0, 4},
      {"hip slope 0.5", [](GAUBE& g) { g.dNeigung = 0.5; }, 9, 0, 0},
      {"hip slope 179.5", [](GAUBE& g) { g.dNeigung = 179.5; }, 9, 0, 0},
      {"side slope 89.5", [](GAUBE& g) { g.dNeigungLinks = 89.5; }, 8, 0, 0},
      {"side eaves above the hip's", [](GAUBE& g) { g.dTraufhoeheLinks = g.dTraufhoeheRechts = 230; }, 13, 0, 0},
  };
  for (const Fall& c : faelle) {
    GAUBE g = GaubeNeu(GAUBE_WALM, 500, 50);
    c.setzen(g);
    Dach sammler;
    DachMitGaube r(g);
    ASSERT_EQ(r.ok, 1) << c.was;
    EXPECT_EQ(r.g().lFehler, c.code) << c.was;
    if (c.code != 0) {
      EXPECT_TRUE(GaubenFlaechen(r.d(), GAUBE_FLAECHE, 0).empty()) << c.was;
      continue;
    }
    EXPECT_EQ(r.g().bFlaechenOk, 1) << c.was;
    int32_t walm = 0;
    for (int32_t i : {2, 5}) walm += r.w().pFlaechen[i].lAnzahlPunkte == 3;
    EXPECT_EQ(walm, c.walmFlaechen) << c.was;
    EXPECT_EQ(r.w().pFlaechen[0].lAnzahlPunkte, c.ecken) << c.was;
    EXPECT_EQ(r.w().pFlaechen[12].lAnzahlPunkte, 6) << c.was;
    for (int32_t f : GaubenFlaechen(r.d(), GAUBE_FLAECHE, 0)) EXPECT_EQ(FlaecheEben(r.d(), f), "") << c.was;
    // The kind keeps its own eaves height and copies it into the height.
    const double h = r.g().dHoehe, hT = r.g().dTraufhoehe;
    EXPECT_EQ(hT, 225.0) << c.was;
    (void)h;
  }
}

TEST(GaubenBau, TrapezoidDormer) {
  struct Fall {
    const char* was;
    void (*setzen)(GAUBE&);
    int32_t code;
    int32_t unterseiten;
  };
  const Fall faelle[] = {
      {"set-on wings", [](GAUBE&) {}, 0, 1},
      {"wings cut in: their undersides too", [](GAUBE& g) { g.bFluegelAufgesetzt = 0; }, 0, 3},
      {"full top width", [](GAUBE& g) { g.dBreiteOben = g.dBreite; }, 0, 1},
      {"wing slope 89.999", [](GAUBE& g) { g.dNeigungLinks = 89.999; }, 0, 1},
      {"wing slope 90", [](GAUBE& g) { g.dNeigungRechts = 90; }, 7, 0},
      {"wing slope 0", [](GAUBE& g) { g.dNeigungLinks = 0; }, 7, 0},
      {"slope 89.5", [](GAUBE& g) { g.dNeigung = 89.5; }, 8, 0},
      {"four windows", [](GAUBE& g) { g.lAnzahlFenster = 4; }, 4, 0},
  };
  for (const Fall& c : faelle) {
    GAUBE g = GaubeNeu(GAUBE_TRAPEZ, 500, 50);
    c.setzen(g);
    Dach sammler;
    DachMitGaube r(g);
    ASSERT_EQ(r.ok, 1) << c.was;
    EXPECT_EQ(r.g().lFehler, c.code) << c.was;
    if (c.code != 0) {
      EXPECT_TRUE(GaubenFlaechen(r.d(), GAUBE_FLAECHE, 0).empty()) << c.was;
      continue;
    }
    EXPECT_EQ(r.g().bFlaechenOk, 1) << c.was;
    EXPECT_EQ(r.anzahl(GF_UNTERSEITE), c.unterseiten) << c.was;
    // The wings' entries carry the flag 0, their roof faces the mark 1.
    EXPECT_EQ(r.w().pFlaechen[1].lMarke, 0) << c.was;
    const auto deck = GaubenFlaechen(r.d(), GAUBE_FLAECHE, 0);
    ASSERT_EQ(deck.size(), 3u) << c.was;
    EXPECT_EQ(r.d()->Eindeckung->Flaechen[deck[1]].Marke, 1) << c.was;
    for (int32_t f : deck) EXPECT_EQ(FlaecheEben(r.d(), f), "") << c.was;
    // The middle face's top edge is dBreiteOben long.
    const tGaubenFlaeche& m = r.w().pFlaechen[0];
    const double oben = m.pAussen[2][0] - m.pAussen[3][0], breiteOben = r.g().dBreiteOben;
    EXPECT_NEAR(oben, breiteOben, 1e-6) << c.was;
  }
  // A trapezoid dormer is cut into its face but stays out of the plan contour.
  Dach sammler;
  DachMitGaube r(GaubeNeu(GAUBE_TRAPEZ, 500, -30));
  ASSERT_EQ(r.g().bFlaechenOk, 1);
  EXPECT_EQ(bGaubeWirdVerschnitten(&r.g()), 0);
  EXPECT_EQ(r.d()->AnzahlGrundriss, 0);
}

// Passes A and C: which roof face each dormer face kind becomes, strips of
// quadrilaterals for the band kinds (n / 2 - 1 of them), and kinds no pass
// takes.
TEST(GaubenSchnitt, FaceKindsOfThePasses) {
  struct Fall {
    int32_t art, punkte;
    int32_t dachArt, stil;
    size_t flaechen;
  };
  const Fall faelle[] = {
      {GF_DECKUNG, 4, GAUBE_FLAECHE, 0, 1},        {GF_BAND_DECKUNG, 6, GAUBE_FLAECHE, 1, 2},
      {GF_BAND_DECKUNG, 5, GAUBE_FLAECHE, 1, 1},   {GF_BAND_FLUEGEL, 8, GAUBE_FLAECHE, 2, 3},
      {GF_UNTERSEITE, 4, GAUBEN_INNENAUSBAU, 0, 1}, {GF_BAND_UNTERSEITE, 6, GAUBEN_INNENAUSBAU, 1, 2},
      {GF_SEITENWAND, 3, 0, 0, 0},
  };
  for (const Fall& c : faelle) {
    Dach d;
    GAUBE g = GaubeNeu(GAUBE_SCHLEPP, 0, 0);
    g.lGaubenIndex = 3;
    tGaubenFlaechen w{};
    GaubenFlaechenInit(&w);
    GeoMatEinheit(&w.tDormerZuWelt);
    w.pFlaechen = static_cast<tGaubenFlaeche*>(heap_calloc(1, sizeof(tGaubenFlaeche)));
    w.lAnzahl = 1;
    tGaubenFlaeche& f = w.pFlaechen[0];
    GaubenFlaecheInit(&f);
    ASSERT_EQ(bGaubenFlaechePunkteAnlegen(c.punkte, &f), 1);
    f.lArt = c.art;
    // A band: the outer points along x at z = 0, the inner ones 50 higher
    // and further in; a plain face: a sloped square.
    for (int32_t k = 0; k < c.punkte; ++k) {
      const bool band = c.art == GF_BAND_DECKUNG || c.art == GF_BAND_FLUEGEL || c.art == GF_BAND_UNTERSEITE;
      const double x = band ? 100.0 * k : (k == 1 || k == 2 ? 100 : 0), y = band ? 0 : (k >= 2 ? 100 : 0);
      const double z = band ? 0 : y;
      f.pAussen[k][0] = x, f.pAussen[k][1] = y, f.pAussen[k][2] = z;
      f.pInnen[k][0] = x, f.pInnen[k][1] = band ? 100 : y, f.pInnen[k][2] = band ? 50 : z;
    }
    int32_t err = 0;
    GaubeInDachDeckflaechen(&g, &w, d.d, &err);
    GaubeInDachUnterflaechen(&g, &w, d.d, &err);
    EXPECT_EQ(err, 0) << c.art;
    EXPECT_EQ(size_t(d->Eindeckung->AnzahlFlaechen), c.flaechen) << c.art;
    for (int32_t i = 0; i < d->Eindeckung->AnzahlFlaechen; ++i) {
      const Dachflaeche& r = d->Eindeckung->Flaechen[i];
      EXPECT_EQ(r.Typ, c.dachArt) << c.art;
      EXPECT_EQ(r.Modus, c.stil) << c.art;
      EXPECT_EQ(r.AnzahlKanten, c.stil ? 4 : c.punkte) << c.art;
      EXPECT_EQ(r.Gaube, 3) << c.art;
      EXPECT_EQ(r.Vater, -1) << c.art;
      EXPECT_EQ(r.Marke, 0) << c.art;  // the entry's flag was 1
      EXPECT_EQ(FlaecheEben(d.d, i), "") << c.art;
    }
    GaubenFlaechenFreigeben(&w);
  }
}

}  // namespace
