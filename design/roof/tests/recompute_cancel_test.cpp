// The recomputation under the host's cancel window: announced once, ended
// once, and a run cancelled at any stage leaves the roof as it was.
#include <cstring>
#include <string>
#include <vector>

#include "dormer_fixture.h"
#include "libs/designcore/include/designcore.h"

namespace {

struct Fenster {
  static inline int angezeigt = 0, beendet = 0, fragen = 0, abbrechenBei = 0, zeigenErgebnis = 1;
  static inline std::string text;
  static int32_t Zeigen(const char* t) {
    ++angezeigt;
    text = t ? t : "";
    return zeigenErgebnis;
  }
  static int32_t Beenden() { return ++beendet; }
  static int32_t Abgebrochen() { return ++fragen == abbrechenBei ? 1 : 0; }
  static void Neu(int bei, int ergebnis = 1) {
    angezeigt = beendet = fragen = 0;
    abbrechenBei = bei;
    zeigenErgebnis = ergebnis;
    text.clear();
  }
};

class RecomputeCancelTest : public testing::Test {
 protected:
  void SetUp() override {
    static void* tabelle[3] = {reinterpret_cast<void*>(&Fenster::Zeigen),
                               reinterpret_cast<void*>(&Fenster::Beenden),
                               reinterpret_cast<void*>(&Fenster::Abgebrochen)};
    Dach32SetzeAbbruchCallBacks(tabelle);
  }
  void TearDown() override { Dach32SetzeAbbruchCallBacks(nullptr); }
};

// Everything the recomputation writes, as numbers.
std::vector<double> Stand(DACH_Struktur* d) {
  std::vector<double> v;
  const DachGeometrie& g = *d->Eindeckung;
  v.push_back(g.AnzahlFlaechen);
  for (int32_t i = 0; i < g.AnzahlFlaechen; ++i) {
    const Dachflaeche& f = g.Flaechen[i];
    v.insert(v.end(), {double(f.Typ), double(f.ErsteKante), double(f.AnzahlKanten), double(f.Gaube),
                       double(f.Vater), f.Neigung, f.Flaeche});
  }
  for (int32_t i = 0; i < g.AnzahlKanten; ++i)
    v.insert(v.end(), {double(g.Kanten[i].Typ), double(g.Kanten[i].Anfang), double(g.Kanten[i].Ende)});
  for (int32_t i = 0; i < g.AnzahlPunkte; ++i) v.insert(v.end(), {g.Punkte[i].X, g.Punkte[i].Y, g.Punkte[i].Z});
  v.push_back(d->AnzahlHilfskontur);
  for (int32_t i = 0; i < d->AnzahlHilfskontur; ++i) v.insert(v.end(), {d->Hilfskontur[i].X2, d->Hilfskontur[i].Y2});
  v.push_back(d->AnzahlGrundriss);
  for (int32_t i = 0; i < d->AnzahlKonturseiten; ++i)
    v.insert(v.end(), {d->Konturseiten[i].X, d->Konturseiten[i].Y, d->Konturseiten[i].Knicke[0].Neigung});
  for (int32_t i = 0; i < d->Gauben->Anzahl; ++i) {
    const GAUBE& gb = *d->Gauben->Gauben[i];
    v.insert(v.end(), {double(gb.lVaterFlaeche), double(gb.lFehler), double(gb.bFlaechenOk)});
    v.push_back(d->Gauben->Arbeit && d->Gauben->Arbeit[i] ? d->Gauben->Arbeit[i]->lAnzahl : -1);
  }
  v.push_back(d->NeuBerechnen);
  return v;
}

// Marks the roof out of date with steeper sides.
void Aendern(DACH_Struktur* d) {
  for (int32_t i = 0; i < d->AnzahlKonturseiten; ++i) d->Konturseiten[i].Knicke[0].Neigung = 50;
  d->NeuBerechnen = 1;
}

TEST_F(RecomputeCancelTest, CancelledAtAnyStageLeavesTheRoofAsItWas) {
  // Queries: after the faces, after the dormers, after the edges, at the end.
  for (int bei = 1; bei <= 4; ++bei) {
    DachMitGaube r(GaubeNeu(GAUBE_SCHLEPP, 500, 50));
    ASSERT_EQ(r.ok, 1);
    ASSERT_EQ(r.g().lFehler, 0);
    ASSERT_FALSE(GaubenFlaechen(r.d(), GAUBE_FLAECHE, 0).empty());  // the dormer is built in
    Aendern(r.d());
    const std::vector<double> vorher = Stand(r.d());
    DachGeometrie* tabelle = r.d()->Eindeckung;
    Fenster::Neu(bei);
    EXPECT_EQ(BerechneDasDachNeu(r.d(), 1), 0) << bei;
    EXPECT_EQ(Fenster::fragen, bei);
    EXPECT_EQ(Fenster::angezeigt, 1);
    EXPECT_EQ(Fenster::beendet, 1);
    EXPECT_EQ(Fenster::text, LoadStringID(61833));
    EXPECT_EQ(r.d()->Eindeckung, tabelle) << bei;
    EXPECT_EQ(Stand(r.d()), vorher) << "cancelled at query " << bei;
    // Not cancelled: the new slopes are computed.
    Fenster::Neu(0);
    ASSERT_EQ(BerechneDasDachNeu(r.d(), 1), 1) << bei;
    EXPECT_EQ(Fenster::beendet, 1);
    EXPECT_NE(Stand(r.d()), vorher);
    for (int32_t i = 0; i < r.d()->Eindeckung->AnzahlFlaechen; ++i)
      if (r.d()->Eindeckung->Flaechen[i].Typ == EINDECKUNG)
        EXPECT_NEAR(r.d()->Eindeckung->Flaechen[i].Neigung, 50, 1e-6) << i;
  }
}

TEST_F(RecomputeCancelTest, WithoutAWindowNothingIsAsked) {
  Walmdach r;
  Aendern(r.d());
  // No progress wanted: the window is neither announced nor asked.
  Fenster::Neu(1);
  EXPECT_EQ(BerechneDasDachNeu(r.d(), 0), 1);
  EXPECT_EQ(Fenster::angezeigt + Fenster::fragen + Fenster::beendet, 0);
  // The host refuses the window: the run goes on without asking.
  Aendern(r.d());
  Fenster::Neu(1, 0);
  EXPECT_EQ(BerechneDasDachNeu(r.d(), 1), 1);
  EXPECT_EQ(Fenster::angezeigt, 1);
  EXPECT_EQ(Fenster::fragen + Fenster::beendet, 0);
  // Up to date: nothing is announced.
  Fenster::Neu(1);
  EXPECT_EQ(BerechneDasDachNeu(r.d(), 1), 1);
  EXPECT_EQ(Fenster::angezeigt, 0);
}

}  // namespace
