// The roof's side of its dormers: parent faces all or none, fitting again,
// the opening outlines and which kinds cut the plan.
#include <cmath>

#include "dormer_fixture.h"
#include "roof_dormers.h"

namespace {

TEST(DachGauben, OpeningsPerKind) {
  for (int32_t typ = 1; typ <= 8; ++typ) {
    GAUBE g{};
    g.lTyp = typ;
    EXPECT_EQ(GaubeHatOeffnung(&g), typ == GAUBE_TRAPEZ || typ == GAUBE_FLEDERMAUS ? 0 : 1) << typ;
  }
  EXPECT_EQ(GaubeHatOeffnung(nullptr), 0);
}

// Trapezoid and bat-wing dormers leave the plan contour as it is; a shed
// dormer in front of the wall grows it.
TEST(DachGauben, KindsWithoutOpeningsLeaveThePlan) {
  struct Fall {
    const char* was;
    int32_t typ;
    double y;
    bool grundriss;
  };
  for (const Fall& c : {Fall{"trapezoid", GAUBE_TRAPEZ, 50, false}, Fall{"bat-wing", GAUBE_FLEDERMAUS, 50, false},
                        Fall{"shed", GAUBE_SCHLEPP, -30, true}}) {
    Dach sammler;
    Walmdach r;
    GaubenSetzen(r.d(), {GaubeNeu(c.typ, 500, c.y)});
    ASSERT_EQ(BerechneDasDachNeu(r.d(), 0), 1) << c.was;
    ASSERT_EQ(Gaube(r.d(), 0).lFehler, 0) << c.was << " " << Gaube(r.d(), 0).bFlaechenOk;
    EXPECT_EQ(r.d()->AnzahlGrundriss > 0, c.grundriss) << c.was;
  }
}

// The terrace's outline comes from its lengths: four corners with their
// overhangs, none when the back edge would run backwards.
TEST(DachGauben, TerraceOpeningOutline) {
  struct Fall {
    const char* was;
    double vl, vr;
    int32_t ecken;
  };
  for (const Fall& c : {Fall{"trapezoid", 40, 60, 4}, Fall{"triangle", 160, 160, 3}, Fall{"backwards", 200, 160, 0}}) {
    Dach sammler;
    GAUBE t = GaubeNeu(GAUBE_TERRASSE, 500, 150);
    t.dBreite = 320;
    t.dTiefe = 200;
    t.dTiefenZugabe = 0;
    t.dVerjuengungLinks = c.vl;
    t.dVerjuengungRechts = c.vr;
    DachMitGaube r(t);
    ASSERT_EQ(r.ok, 1) << c.was;
    tPolyListe u{};
    GAUBE g = r.g();
    g.dVerjuengungLinks = c.vl;
    g.dVerjuengungRechts = c.vr;
    EXPECT_EQ(bGaubeOeffnungsUmriss(&g, &r.w(), &u), c.ecken > 0 ? 1 : 0) << c.was;
    EXPECT_EQ(u.lAnzahl, c.ecken) << c.was;
    if (c.ecken == 4) {
      // The first corner is the frame's origin with the front overhang.
      EXPECT_NEAR(u.pPunkte[0].dX, r.w().tDormerZuWelt.dT[0], 1e-9);
      EXPECT_NEAR(u.pPunkte[0].dY, r.w().tDormerZuWelt.dT[1], 1e-9);
      EXPECT_EQ(u.pPunkte[0].dVersatz, g.dUeberstandUnten);
      EXPECT_EQ(u.pPunkte[2].dVersatz, g.dUeberstand);
    }
    PolyListeFreigeben(&u);
  }
}

// Parent faces are taken all at once: the second dormer on a face and the
// first on none leave both as they were, and the recomputation fails.
TEST(DachGauben, ParentFacesAllOrNone) {
  Dach sammler;
  Walmdach r;
  EXPECT_EQ(Dach32lVaterFlaechenAktualisieren(r.d()), 0);
  EXPECT_EQ(Dach32bTestGaubeAnpassen(r.d()), 0);
  EXPECT_EQ(Dach32bGaubenEventuellAnpassen(r.d()), 0);
  GaubenSetzen(r.d(), {GaubeNeu(GAUBE_SCHLEPP, -5000, -5000), GaubeNeu(GAUBE_SCHLEPP, 500, 50)});
  Gaube(r.d(), 0).lVaterFlaeche = 7;
  Gaube(r.d(), 1).lVaterFlaeche = 9;
  EXPECT_EQ(Dach32lVaterFlaechenAktualisieren(r.d()), 1);
  EXPECT_EQ(Gaube(r.d(), 0).lVaterFlaeche, 7);
  EXPECT_EQ(Gaube(r.d(), 1).lVaterFlaeche, 9);
  Gaube(r.d(), 0).lVaterFlaeche = -1;
  EXPECT_EQ(BerechneDasDachNeu(r.d(), 0), 0);
  EXPECT_EQ(r.d()->NeuBerechnen, 1);
}

// A dormer that does not fit is found and fitted again: four windows too
// wide for it become as many as fit, and the next recomputation builds it.
TEST(DachGauben, FittingAgain) {
  Dach sammler;
  GAUBE g = GaubeNeu(GAUBE_SCHLEPP, 500, 50);
  g.lAnzahlFenster = 4;
  DachMitGaube r(g);
  ASSERT_EQ(r.ok, 1);
  ASSERT_EQ(r.g().lFehler, 4);
  EXPECT_EQ(Dach32bTestGaubeAnpassen(r.d()), 1);
  EXPECT_EQ(Dach32bGaubenEventuellAnpassen(r.d()), 1);
  EXPECT_EQ(r.d()->NeuBerechnen, 1);
  ASSERT_EQ(BerechneDasDachNeu(r.d(), 0), 1);
  EXPECT_EQ(r.g().lFehler, 0);
  EXPECT_EQ(r.g().bFlaechenOk, 1) << r.g().dNeigung;
  EXPECT_EQ(Dach32bTestGaubeAnpassen(r.d()), 0);
  EXPECT_FALSE(GaubenFlaechen(r.d(), GAUBE_FLAECHE, 0).empty());
}

}  // namespace

namespace {

// The timber's strip over a dormer's opening: from the dormer's frame
// origin along its width and 1000 m up the slope; an opening of no dormer
// is an error.
TEST(DachGauben, OpeningStripForTheTimber) {
  Dach sammler;
  DachMitGaube r(GaubeNeu(GAUBE_SCHLEPP, 500, 50));
  ASSERT_EQ(r.ok, 1);
  const auto oeffnung = GaubenFlaechen(r.d(), OEFFNUNG_KONSTRUKTION, 0);
  ASSERT_FALSE(oeffnung.empty());
  tPolyListe l{};
  int32_t err = 0;
  GaubenOeffnungsRechteck(oeffnung[0], r.d(), &l, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(l.lAnzahl, 4);
  const tGeoTrans& t = r.w().tDormerZuWelt;
  EXPECT_NEAR(l.pPunkte[0].dX, t.dT[0], 1e-9);
  EXPECT_NEAR(l.pPunkte[0].dY, t.dT[1], 1e-9);
  EXPECT_NEAR(std::hypot(l.pPunkte[1].dX - l.pPunkte[0].dX, l.pPunkte[1].dY - l.pPunkte[0].dY), r.g().dBreite, 1e-6);
  EXPECT_NEAR(std::hypot(l.pPunkte[3].dX - l.pPunkte[0].dX, l.pPunkte[3].dY - l.pPunkte[0].dY), 100000, 1e-6);
  PolyListeFreigeben(&l);
  r.d()->Eindeckung->Flaechen[oeffnung[0]].Gaube = -1;
  GaubenOeffnungsRechteck(oeffnung[0], r.d(), &l, &err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(l.lAnzahl, 0);
}

}  // namespace
