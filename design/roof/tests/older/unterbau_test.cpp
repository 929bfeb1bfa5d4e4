// The interior-finish faces of the older library: the covering lowered by
// the construction thickness, to the wall line or to the eaves.
#include <algorithm>
#include <cmath>
#include <vector>

#include <cstring>

#include "dach_modell.h"
#include "gaube_schnittstelle.h"
#include "ini_fixture.h"
#include "roofgen.h"
#include "unterbau.h"

namespace {

class LiningTest : public OlderIniTest {
 protected:
  void TearDown() override {
    if (roof_) Dach32FreeHandle(&roof_);
    OlderIniTest::TearDown();
  }
  // A 10 x 8 m hip roof, every side one kink of 45 degrees, overhang 50,
  // construction 20 cm; a mansard roof with a second kink of 30 degrees.
  DACH_Struktur* Roof(bool mansard = false) {
    if (roof_) Dach32FreeHandle(&roof_);
    const float xy[8] = {0, 0, 10, 0, 10, 8, 0, 8};
    EXPECT_EQ(Dach32CreateHandle(4, xy, &roof_), 1);
    roof_->Generelles.DickeKonstruktion = 20;
    for (int32_t i = 0; i < 4; ++i) {
      Konturseite& s = roof_->Konturseiten[i];
      s.Ueberstand = 50;
      s.Knicke[0].Neigung = mansard ? 60 : 45;
      s.Knicke[0].Hoehe = 300;
      if (mansard) {
        auto* k = static_cast<Knick*>(heap_calloc(3, sizeof(Knick)));
        k[0] = s.Knicke[0];
        k[1] = s.Knicke[0];
        k[1].Neigung = 30;
        k[1].Hoehe = 500;
        heap_free(s.Knicke);
        s.Knicke = k;
        s.AnzahlKnicke = 2;
      }
    }
    roof_->NeuBerechnen = 1;
    return roof_;
  }
  static double Lowest(const DachGeometrie& g) {
    double z = 1e30;
    for (int32_t i = 0; i < g.AnzahlPunkte; ++i) z = std::min(z, g.Punkte[i].Z);
    return z;
  }
  DACH_Struktur* roof_ = nullptr;
};

TEST_F(LiningTest, CoveringLoweredByTheThickness) {
  struct Fall {
    const char* was;
    int32_t bisTraufe;
    double unten;  // the lining's lowest height
  } faelle[] = {
      // At the wall line, 50 in from the eaves: 300 + 50 tan 45 - 20 / cos 45.
      {"to the wall line", 0, 300 + 50 - 20 / std::cos(M_PI / 4)},
      {"to the eaves", 1, 300 - 20 / std::cos(M_PI / 4)},
  };
  for (const Fall& f : faelle) {
    DACH_Struktur* d = Roof();
    d->InnenausbauBisTraufe = f.bisTraufe;
    ASSERT_EQ(BerechneDasDachNeu(d, 0), 1) << f.was;
    d->InnenausbauBisTraufe = f.bisTraufe;  // the polygon cache's reset clears it
    int32_t err = 1;
    DachUnterbauBerechnen(d, &err);
    ASSERT_EQ(err, 0) << f.was;
    const DachGeometrie& innen = *d->Innenausbau;
    ASSERT_EQ(innen.AnzahlFlaechen, d->Eindeckung->AnzahlFlaechen) << f.was;
    EXPECT_NEAR(Lowest(innen), f.unten, 1e-6) << f.was;
    // Every lining face lies 20 below a covering face of its slope.
    for (int32_t i = 0; i < innen.AnzahlFlaechen; ++i) {
      const Dachflaeche& a = innen.Flaechen[i];
      EXPECT_EQ(a.Typ, INNENAUSBAU);
      EXPECT_NEAR(a.Neigung, 45, 1e-6);
      const Dachpunkt& p = innen.Punkte[innen.Kanten[a.ErsteKante].Anfang];
      bool gefunden = false;
      for (int32_t j = 0; j < d->Eindeckung->AnzahlFlaechen && !gefunden; ++j) {
        const Dachflaeche& b = d->Eindeckung->Flaechen[j];
        const Dachpunkt& q = d->Eindeckung->Punkte[d->Eindeckung->Kanten[b.ErsteKante].Anfang];
        const double dist = (q.X - p.X) * b.Normale[0] + (q.Y - p.Y) * b.Normale[1] + (q.Z - p.Z) * b.Normale[2];
        gefunden = std::fabs(a.Normale[0] - b.Normale[0]) + std::fabs(a.Normale[1] - b.Normale[1]) < 1e-6 &&
                   std::fabs(std::fabs(dist) - 20) < 1e-6;
      }
      EXPECT_TRUE(gefunden) << f.was << " face " << i;
    }
  }
}

TEST_F(LiningTest, MansardAndCasesWithoutLining) {
  DACH_Struktur* d = Roof(true);
  ASSERT_EQ(BerechneDasDachNeu(d, 0), 1);  // the recomputation builds it too
  const DachGeometrie& innen = *d->Innenausbau;
  ASSERT_EQ(innen.AnzahlFlaechen, d->Eindeckung->AnzahlFlaechen);
  std::vector<double> neigungen;
  for (int32_t i = 0; i < innen.AnzahlFlaechen; ++i) neigungen.push_back(std::round(innen.Flaechen[i].Neigung));
  EXPECT_EQ(std::count(neigungen.begin(), neigungen.end(), 60.0), 4);
  EXPECT_EQ(std::count(neigungen.begin(), neigungen.end(), 30.0), 4);

  // No thickness or a transparent covering: the lining stays as it was.
  for (int fall = 0; fall < 2; ++fall) {
    const int32_t vorher = d->Innenausbau->AnzahlFlaechen;
    DachGeometrie* tabelle = d->Innenausbau;
    if (fall == 0) d->Generelles.DickeKonstruktion = 0;
    else d->Generelles.EindeckungTransparent = 1;
    int32_t err = 1;
    DachUnterbauBerechnen(d, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(d->Innenausbau, tabelle);
    EXPECT_EQ(d->Innenausbau->AnzahlFlaechen, vorher);
  }
}

TEST_F(LiningTest, DormersAreCutIntoTheLining) {
  DACH_Struktur* d = Roof();
  ASSERT_EQ(BerechneDasDachNeu(d, 0), 1);
  const int32_t ohne = d->Innenausbau->AnzahlFlaechen;
  for (int32_t i = 0; i < ohne; ++i) EXPECT_LT(d->Innenausbau->Flaechen[i].Gaube, 0);
  // A shed dormer on the front face, through the dormer handle entries.
  int32_t front = -1;
  for (int32_t i = 0; i < d->Eindeckung->AnzahlFlaechen && front < 0; ++i)
    if (std::fabs(d->Eindeckung->Flaechen[i].Normale[0]) < 1e-9 && d->Eindeckung->Flaechen[i].Normale[1] < 0) front = i;
  ASSERT_GE(front, 0);
  tGaubenSetup s = GaubenSetup(0, front, 3.5f, 6.5f, 0.5f, d);
  GAUBE* g = nullptr;
  ASSERT_EQ(GaubenCreateHandle(&s, &g), 1);
  ASSERT_EQ(Dach32SetzeGauben(d, 1, &g), 1);
  GaubenFreeHandle(g);
  ASSERT_EQ(BerechneDasDachNeu(d, 0), 1);
  // The lining has the dormer's faces and its opening as the covering has.
  EXPECT_GT(d->Innenausbau->AnzahlFlaechen, ohne);
  int32_t gaube = 0;
  for (int32_t i = 0; i < d->Innenausbau->AnzahlFlaechen; ++i) gaube += d->Innenausbau->Flaechen[i].Gaube >= 0;
  EXPECT_GT(gaube, 0);
}

}  // namespace
